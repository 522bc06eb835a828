#pragma once
// The article overview "Artikelübersicht": the vendors on top, below the
// articles of the vendor selected there ("Artikel von " and the initials, or
// "Kein Anbieter selektiert" with the article actions disabled). The article
// pane follows the vendor selection through the vendor frame's
// AnbieterGewaehlt, connected queued, so it reads the selection once it has
// settled.
// "&Schliessen" is the default and the cancel button; Enter on a focused
// button presses that button.
// Beside the vendors, "Artikelnummer:" finds an article by its number, typed
// (Enter) or scanned (six digits, with or without the scanner's Enter), and
// selects its vendor and the article; Enter there never closes the dialog.

#include "masterdata/VedBaseDialog.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class TVeoDatenbank;
class TVeoArtikel;
class TVeDlgAnbieterWahl;
class TFrmAnbieterUebersicht;
class TFrmArtikelUebersicht;
class TVeDlgAnbieter;
class TVeDlgArtikel;
class TVeoArtikelBestand;
class TVeoArtikelListe;
class TVeoBoersenInfo;
class TVeoPersonen;
class TVeoPersonenListe;

class TVeDlgArtikelUebersicht : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    // The two entry dialogs are not owned; they outlive the overview.
    TVeDlgArtikelUebersicht(TVeDlgAnbieter& anbieterEingabe, TVeDlgArtikel& artikelEingabe,
                            QWidget* parent = nullptr);
    ~TVeDlgArtikelUebersicht() override;

    // anbieterGewaehlt: the vendor chosen when it opens (from the vendor
    // overview), or nullptr.
    int Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel,
                   TVeoBoersenInfo& info, TVeoPersonen* anbieterGewaehlt = nullptr);
    void AnbieterWechsel();
    // The selected article goes to a vendor chosen in TVeDlgAnbieterWahl;
    // a sold one is refused. When labels show the initials, a new label is
    // offered.
    void ActAnderemAnbieterZuordnenExecute();

    void reject() override;
    // Shows the lists anew while open (another place changed them).
    void Auffrischen();

signals:
    // The article frame asks for labels of the articles of the list.
    void EtikettenAngefordert(TVeoArtikelListe& artikel);

protected:
    void FormShow() override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void anbieterUebernehmen(); // the article pane's title and actions follow the vendor
    // Looks up the number in m_EdtArtikelNummer; says why when it finds nothing.
    void EdtArtikelNummerSuchen();
    void EdtArtikelNummerChange();
    // Selects the article's vendor, then the article.
    void artikelZeigen(TVeoArtikel* artikel);
    // Selects the vendor, also one the search hides.
    void anbieterZeigen(TVeoPersonen* anbieter);
    // After a move: the old label names the wrong vendor when labels show
    // the initials, so a new one is offered (the controller's label flow).
    void neuesEtikettAnbieten(TVeoArtikel* artikel);

    TVeoPersonenListe* m_Anbieter = nullptr;    // not owned
    TVeoDatenbank* m_Db = nullptr;              // not owned
    TVeoArtikelBestand* m_Artikel = nullptr;    // not owned
    TVeoBoersenInfo* m_Info = nullptr;          // not owned
    TVeoPersonen* m_AnbieterGewaehlt = nullptr; // not owned

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpAnbieter;
    TFrmAnbieterUebersicht* m_FrmAnbieterUebersicht;
    QGroupBox* m_GrpArtikel;
    TFrmArtikelUebersicht* m_FrmArtikelUebersicht;
    QPushButton* m_BtnNeu;
    QPushButton* m_BtnKopieren;
    QPushButton* m_BtnBearbeiten;
    QPushButton* m_BtnLoeschen;
    QPushButton* m_BtnEtikettenDrucken;
    QPushButton* m_BtnZuordnen;
    QLabel* m_LblArtikelNummer;
    QLineEdit* m_EdtArtikelNummer;
    // A scanner that sends no Enter: six digits are looked up after a pause.
    QTimer* m_TimArtikelNummer;
    bool m_NummerGesucht = false; // the field's text was looked up already
    // A window of its own (not a child: its vendor list is not this
    // dialog's).
    std::unique_ptr<TVeDlgAnbieterWahl> m_DlgAnbieterWahl;
};
