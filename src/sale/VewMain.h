#pragma once
// The checkout window: the program's main window and the cashier's screen.
//
// It shows the current sale in large type with its subtotal, the bazaar's
// title and the checkout's state, and turns keys into commands: the digits of
// a scanned or typed article code go to the controller, six-digit numbers
// beginning with 9 are control codes (900001-900004; 910001 takes back the
// newest article, 920005-920100 the notes a customer hands over), function
// keys, the
// toolbar and the menu run the other commands. It sees every key before the
// focused control does. It holds no sale data of its own.

#include "data/VeoFormat.h"
#include "sale/VeoController.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class TVeoDatenbank;
class TVeoPersonen;
class TVeoPersonenListe;

class TVeWinMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TVeWinMain(QWidget* parent = nullptr);
    ~TVeWinMain() override;

    // Set once by the start-up, after the controller has been created; none
    // is owned. The partner is asked for the administrator login before the
    // password and the settings dialogs.
    void ControllerSetzen(TVeoController* controller) { m_Controller = controller; }
    void PartnerSetzen(TVeoControllerPartner* partner) { m_Partner = partner; }

    TVeoFormat m_Format;
    QString m_Steuercode; // digits of a control code collected so far

public slots:
    // The controller's notifications.
    void ZustandSetzen(TVeZustand zustand);
    void VerkaufAnzeigen(bool abgeschlossen);
    void AnzeigeLeeren();
    // A till on a shared server: its name and whether the server answers,
    // in the status bar (a single till shows neither).
    void KasseAnzeigen(const QString& name);
    void VerbindungAnzeigen(bool verbunden);
    // The last refused code stays in the status bar until a good scan
    // (an empty code) clears it.
    void AbgewiesenAnzeigen(const QString& code);
    // "Gegeben" and "Rückgeld" in large type under the total (hidden while
    // nothing was handed over).
    void ZahlungAnzeigen(double total, double gegeben);
    // The takings of this till's shift, at the right of the title line.
    void KassenstandAnzeigen(const QString& text);
    // The article overview, on the given vendor (nullptr: as it opens from
    // the menu); refused with the reason while no bazaar is active.
    void ArtikelZeigen(TVeoPersonen* anbieter);

signals:
    // The windows it opens besides the controller's commands, each once its
    // command is allowed. The vendor overview opens to browse (modus 0) or to
    // start entering a new vendor at once (1).
    void AnbieterUebersichtAngefordert(int modus, TVeoDatenbank& db, TVeoPersonenListe& anbieter);
    void ArtikelUebersichtAngefordert(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                                      TVeoArtikelBestand& artikel, TVeoBoersenInfo& info,
                                      TVeoPersonen* anbieterGewaehlt);
    void PasswortAendernAngefordert();
    void EinstellungenAngefordert();
    void FruehereBoersenAngefordert(TVeoDatenbank& db);
    // The sales list of the active bazaar, whose articles in memory a
    // cancellation makes unsold again.
    void VerkaeufeAngefordert(TVeoDatenbank& db, TVeoBoersenInfo& info,
                              TVeoArtikelBestand* artikel);
    // The statistics of the active bazaar (else of the newest).
    void StatistikAngefordert(TVeoDatenbank& db);
    // What organisers hand out to vendors and take back from them.
    void VorlagenAngefordert(TVeoPersonenListe& anbieter);
    void EtikettenPdfAngefordert(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                                 TVeoArtikelBestand& artikel, int32_t boersenNummer);
    void ArtikelImportAngefordert(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                                  TVeoArtikelBestand& artikel, TVeoBoersenInfo& info);
    void AnbieterImportAngefordert(TVeoDatenbank& db, TVeoPersonenListe& anbieter);
    void InfoAngefordert();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void komponentenAnlegen();
    void aktionenAnlegen();
    void menueAnlegen();
    QToolButton* knopfAnlegen(const QString& name, const QString& beschriftung,
                              const QString& bild);

    void FormKeyDown(int taste);
    void FormKeyPress(QChar zeichen, ulong zeit);
    void TimZeitTimer();
    void TimEingabeTimer();
    void SteuercodeAusfuehren(int64_t code);
    // Up and Down move the selection through the sale's lines; Delete takes
    // back the selected article, without a selection the newest.
    void AuswahlBewegen(int schritt);
    void GewaehltenArtikelEntfernen();
    // A scanned control code is judged when its burst ends (its Enter, or
    // no further digit within the burst's gap): six digits run, a code of
    // another length is refused. True when there was one to judge.
    bool steuercodeBeenden(ulong zeit);
    void steuercodeAuswerten();
    void ArtikelVerkaufen(QChar zeichen);

    void ActStartBoerseExecute();
    void ActAnbieterUebersichtExecute();
    void ActQuittungDruckenExecute();
    void ActAnbieterNeuExecute();
    void ActArtikelUebersichtExecute();
    void ActPasswortAendernExecute();
    void ActEndBoerseExecute();
    void ActEinstellungenExecute();
    // The amounts on screen written again, after the region may have changed.
    void BetraegeNeuAnzeigen();
    void ActFruehereBoersenExecute();
    void ActVerkaeufeExecute();
    void ActStatistikExecute();
    void ActDateienPruefenExecute();
    void ActVerkaufAbschliessenExecute();
    void ActGegebenExecute();
    void ActKassenwechselExecute();
    void ActVorlagenExecute();
    void ActEtikettenPdfExecute();
    void ActArtikelImportExecute();
    void ActAnbieterImportExecute();
    // True when articles can be shown: the tables were read and a bazaar is
    // active (otherwise the user is told why not).
    bool artikelMoeglich();
    void MnuInfoClick();

    void StatuszeileSetzen(TVeZustand zustand);
    void ZeitAnzeigen();
    void AbschliessenFokussieren();

    // Components, owned through their Qt parent (the window or one of its
    // panels); each carries its member's name as object name.
    QWidget* m_PanFUebersicht;
    QToolButton* m_BtnVerkaufAbschliessen;
    QToolButton* m_BtnQuittung;
    QToolButton* m_BtnAnbieterErfassen;
    QToolButton* m_BtnArtikel;
    QToolButton* m_BtnBoerseStart;
    QToolButton* m_BtnBoerseStop;
    QToolButton* m_BtnGegeben;
    QWidget* m_PanBoersenTitel;
    QLabel* m_LblBoersenTitel;
    QLabel* m_LblKassenstand;
    QTreeWidget* m_LivArtikelliste;
    QTreeWidget* m_LivTotal;
    QLabel* m_LblAnzahl;   // how many articles the sale holds, beside its total
    QWidget* m_PanZahlung; // what was handed over, under the total
    QLabel* m_LblGegeben;
    QLabel* m_LblRueckgeld;
    QLabel* m_StbStatusZustand; // first status panel
    QLabel* m_StbStatusZeit;    // second status panel
    QLabel* m_StbKasse;         // the till and the server's state; hidden for a single till
    QLabel* m_StbAbgewiesen;    // the last refused code; hidden after a good scan
    QString m_Kasse;
    QTimer* m_TimZeit;
    QTimer* m_TimEingabe;
    QTimer* m_TimBuendel;              // the burst of a scanned control code has ended
    ulong m_SteuercodeZeit = 0;        // time stamp of its last digit
    bool m_SteuercodeGescannt = false; // its digits came as one scanner burst

    QAction* m_ActStartBoerse;
    QAction* m_ActAnbieterUebersicht;
    QAction* m_ActQuittungDrucken;
    QAction* m_ActAnbieterNeu;
    QAction* m_ActArtikelUebersicht;
    QAction* m_ActPasswortAendern;
    QAction* m_ActEndBoerse;
    QAction* m_ActEinstellungen;
    QAction* m_ActFruehereBoersen;
    QAction* m_ActVerkaeufe;
    QAction* m_ActDateienPruefen;
    QAction* m_ActStatistik;
    QAction* m_ActVerkaufAbschliessen;
    QAction* m_ActGegeben;
    QAction* m_ActKassenwechsel;
    QAction* m_ActVorlagen;
    QAction* m_ActEtikettenPdf;
    QAction* m_ActArtikelImport;
    QAction* m_ActAnbieterImport;
    QAction* m_MnuBeenden;
    QAction* m_MnuInfo;

    TVeoController* m_Controller = nullptr;
    TVeoControllerPartner* m_Partner = nullptr;
    bool m_Gezeigt = false;
    bool m_CodeWirdGelesen = false;     // an article code is being read and looked up
    bool m_SchliessenAngefragt = false; // the window was to close meanwhile
};
