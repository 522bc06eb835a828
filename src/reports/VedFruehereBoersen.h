#pragma once
// "Frühere Börsen": every bazaar of the tables with its dates and turnover;
// for the chosen one the final settlement's figures, and its closing report
// in the preview or on the printer, made from the tables as at its end;
// its payout list in the preview and its export as CSV files; its short
// closing report in the preview and the statements of chosen vendors.
// What it reads stays apart from the controller's lists: the active
// bazaar's articles and vendors in memory are not touched.

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "data/VeoFruehereBoerse.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TVeDlgVerkaeufe;
class TVeListenAnsicht;
class TVeQrpAbschlussdaten;
class TVeQrpAuszahlungsliste;
class TVeQrpKurzabschluss;
class TVeDlgStatistik;

class TVeDlgFruehereBoersen : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgFruehereBoersen(QWidget* parent = nullptr);
    ~TVeDlgFruehereBoersen() override;

    // The closing report it previews and prints; not owned.
    TVeQrpAbschlussdaten* Abschlussdaten = nullptr;
    // The list of the chosen bazaar's sales; not owned.
    TVeDlgVerkaeufe* Verkaeufe = nullptr;
    // The statistics dialog it opens for the chosen bazaar; not owned.
    // Without one it makes its own, as its child.
    TVeDlgStatistik* Statistik = nullptr;

    // Reads the bazaars and shows the dialog modally, the newest chosen.
    // Nothing is shown when they cannot be read (after the message).
    int Ausfuehren(TVeoDatenbank& db);

private:
    void LivBoersenSelectItem();
    void DatenAnzeigen();
    void BtnVorschauClick();
    void BtnDruckenClick();
    void BtnAuszahlungClick();
    void BtnExportierenClick();
    QPushButton* knopf(const char* name, const QString& text);

    std::vector<TVeoBoersenZeile> m_Boersen;
    TVeoDatenbank* m_Db = nullptr;                  // not owned
    std::unique_ptr<TVeoFruehereBoerse> m_Gewaehlt; // none while nothing could be read
    TVeoFormat m_Format;
    std::unique_ptr<TVeQrpAuszahlungsliste> m_Auszahlungsliste;
    std::unique_ptr<TVeQrpKurzabschluss> m_Kurzabschluss;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    TVeListenAnsicht* m_LivBoersen;
    QGroupBox* m_GrpAbschluss;
    QLabel* m_LblProzent;
    QLabel* m_LblBetrag;
    QLabel* m_LblUmsatz;
    QLabel* m_LblGewinn;
    QLabel* m_LblAngeboten;
    QLabel* m_LblVerkauft;
    QLabel* m_LblNichtVerkauft;
    QVBoxLayout* m_Knopfspalte;
    QPushButton* m_BtnVorschau;
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnKurz;
    QPushButton* m_BtnAuszahlung;
    QPushButton* m_BtnAbrechnungen;
    QComboBox* m_CbxReihenfolge;
    QPushButton* m_BtnExportieren;
    QPushButton* m_BtnVerkaeufe;
    QPushButton* m_BtnStatistik;
    QPushButton* m_BtnSchliessen;
};
