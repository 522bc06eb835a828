#pragma once
// "Verkäufe": the closed sales of a bazaar, newest first, with their receipt
// number, till, time, count, sum and whether they were cancelled; a till
// filter; a search by receipt number or article number (typed, or scanned
// from a receipt or a label); the chosen sale's articles below. A copy of
// the chosen sale's receipt is printed without login; cancelling needs the
// administrator and is possible only in the active bazaar.

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TVeListenAnsicht;
class TVeQrpQuittung;
class TVeQrpStornobeleg;
class TVeoArtikelBestand;
class TVeoBoersenInfo;

// The sales of one bazaar as the list shows them: all of them read once,
// filtered and searched in memory.
class TVeVerkaufsModell : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes the journal's sales (newest first) and cancelled articles.
    void Setzen(std::vector<TVeoVerkauf> verkaeufe, std::vector<TVeoStornoZeile> stornos);
    // Shows the sales of one till (empty: all) that match the search (see
    // Suchen); returns how many match.
    int Filtern(const QString& kasse, const QString& suche);
    // The sales that a search text finds: "B" and digits (a receipt's
    // barcode) a receipt number; six digits (a label) an article number;
    // other digits either. Indices into Verkaeufe(), newest first.
    std::vector<int> Suchen(const QString& suche) const;

    const std::vector<TVeoVerkauf>& Verkaeufe() const { return m_Verkaeufe; }
    // The sale shown in row zeile; nullptr for none.
    const TVeoVerkauf* Verkauf(int zeile) const;
    int Zeile(const QString& verkaufsId) const; // -1 when not shown
    // The cancelled articles of a sale.
    std::vector<const TVeoStornoZeile*> Stornos(const QString& verkaufsId) const;
    QStringList Kassen() const;
    // Sum and count of the rows shown, and the amount cancelled of them.
    double GezeigteSumme(double* storniert) const;

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;

private:
    QString zustand(const TVeoVerkauf& v) const;

    std::vector<TVeoVerkauf> m_Verkaeufe;
    std::vector<TVeoStornoZeile> m_Stornos;
    QMultiHash<int32_t, int> m_NachArtikel; // article -> sales holding it
    QHash<int32_t, int> m_NachBeleg;
    QMultiHash<QString, int> m_StornosNachVerkauf; // sale -> its rows in m_Stornos
    std::vector<int> m_Gezeigt;
    TVeoFormat m_Format;
};

class TVeDlgVerkaeufe : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgVerkaeufe(QWidget* parent = nullptr);
    ~TVeDlgVerkaeufe() override;

    // The receipt and the cancellation slip it prints; not owned.
    TVeQrpQuittung* Quittung = nullptr;
    TVeQrpStornobeleg* Stornobeleg = nullptr;
    // Asks for the administrator's password; true after the right one.
    std::function<bool()> Anmelden;
    // The till this program is (it writes the cancellations).
    QString Kasse;

    // Shows the sales of the bazaar modally. bestand: the active bazaar's
    // articles in memory (cancelled ones become unsold there), or nullptr
    // for an earlier bazaar (nothing can be cancelled). Nothing is shown
    // when the sales cannot be read (after the message).
    int Ausfuehren(TVeoDatenbank& db, TVeoBoersenInfo& info, TVeoArtikelBestand* bestand);

public slots:
    // Reads the sales again (other tills closed or cancelled some), keeping
    // the chosen sale; nothing while the dialog is not shown.
    void Auffrischen();

private:
    bool lesen(int hoechstens);
    void kassenFuellen();
    void filtern();
    void gewaehltAnzeigen();
    void BtnQuittungClick();
    void BtnStornierenClick();
    const TVeoVerkauf* gewaehlt() const;
    void auswaehlen(int zeile);
    void sucheFokussieren();

    TVeoDatenbank* m_Db = nullptr;               // not owned
    TVeoBoersenInfo* m_Info = nullptr;           // not owned
    TVeoArtikelBestand* m_Bestand = nullptr;     // not owned
    std::vector<TVeoArtikelZeile> m_Artikel;     // of the chosen sale
    std::unique_ptr<TVeoArtikelBestand> m_Kopie; // the articles of the last copy printed
    bool m_Vollstaendig = false; // all sales read, not only the newest
    TVeoFormat m_Format;

    // Components, owned through their Qt parent.
    TVeVerkaufsModell* m_Modell;
    QComboBox* m_CbxKasse;
    QLineEdit* m_EdtSuche;
    QLabel* m_LblTreffer;
    QTableView* m_TbvVerkaeufe;
    TVeListenAnsicht* m_LivArtikel;
    QLabel* m_LblSumme;
    QPushButton* m_BtnQuittung;
    QPushButton* m_BtnStornieren;
    QPushButton* m_BtnSchliessen;
};
