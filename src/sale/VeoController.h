#pragma once
// The sale controller: the one owner of the checkout's state (the bazaar
// record with this run's sales, the active bazaar's articles, the vendors,
// the current sale). Every checkout command ends in one of its operations.
//
// It asks the dialogs and reports through TVeoControllerPartner and tells
// the checkout window and the reports through its signals (connected
// directly, so the window is drawn before the operation goes on), so it runs
// without a display in tests. Whoever creates it owns it; it has no parent.
// Failures of the tables are reported by the data layer; the in-memory state
// reached before a failed save stays, and the next save writes it.

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoOffenerVerkauf.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "data/VeoStartLesen.h"
#include "platform/Modalergebnis.h"

#include <QChar>
#include <QObject>

#include <cstdint>
#include <memory>

// The states of the checkout window.
enum TVeZustand
{
    Bereit = 0,
    VerkaufLaeuft = 1,
    KeineBoerse = 2
};

// What the controller asks while one of its operations runs. It only asks,
// and never notifies: every call is synchronous and returns the answer the
// operation goes on with (a dialog's modal result, the number typed into the
// code display, whether a print reached the spooler). What the controller
// has to tell, it tells through its signals.
class TVeoControllerPartner
{
public:
    virtual ~TVeoControllerPartner() = default;

    // Administrator login: 1 only after the right password.
    virtual int AdministratorLogin() = 0;
    // Bazaar start dialog: 1 after Titel, BoersenDatum and the levies were set.
    virtual int BoersenStart(TVeoBoersenInfo& info) = 0;
    // Article code display with the first digit; returns the digits read
    // ("0" for an empty field; more than six for a code too long for a label).
    virtual QString ArtikelCodeLesen(int32_t ersteZiffer) = 0;

    // Label dialog: 10 new sheet, 11 partly used sheet, 12 user-defined,
    // anything else: print nothing.
    virtual int EtikettenDialog() = 0;
    // Number of used places: 1 (OK) and the number, or another result.
    virtual int AnzahlEtikettenDialog(int32_t& anzahl) = 0;
    // True when the job was handed to the print spooler; false when it was
    // refused (after a message) or cancelled before that.
    virtual bool EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz) = 0;
    // The amount handed over for a sale of this total: 1 (OK) and the amount.
    virtual int GegebenLesen(double total, double& betrag) = 0;
    // The till whose cash box is handed over, from those that sold in the
    // bazaar (vorgabe: this one); empty when cancelled.
    virtual QString KasseWaehlen(const QStringList& kassen, const QString& vorgabe) = 0;
    // True when the slip of the ended shift reached the print spooler.
    virtual bool SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht) = 0;
    // Final settlement dialog: 1 to go on ending the bazaar.
    virtual int Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
    // True when the closing report was handed to the print spooler.
    virtual bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
    // The same for the short closing report, one line per vendor.
    virtual bool KurzabschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
};

class TVeoController : public QObject
{
    Q_OBJECT

public:
    // Loads the active bazaar, its articles and all vendors and links them.
    // The partner is not owned and must outlive the controller.
    // Reads and writes the tables through db (not owned: the data module's).
    // vorab: the articles and vendors being read already (the program's
    // start), taken instead of reading them when they are complete.
    TVeoController(TVeoDatenbank& db, TVeoControllerPartner& partner,
                   std::unique_ptr<TVeoStartLesen> vorab = nullptr);
    ~TVeoController() override;
    TVeoController(const TVeoController&) = delete;
    TVeoController& operator=(const TVeoController&) = delete;

    // The database the controller works through: the windows hand it to
    // the rules of what they show.
    TVeoDatenbank& Datenbank() { return m_Db; }

    std::unique_ptr<TVeoPersonenListe> AnbieterListe;
    TVeoArtikelListe* Verkauf = nullptr;                // the open or last closed sale; not owned
    std::unique_ptr<TVeoArtikelBestand> BoersenArtikel; // owns the bazaar's articles
    std::unique_ptr<TVeoBoersenInfo> BoersenInfo;
    bool VerkaufOffen = false;
    // What the customer handed over for the last closed sale; 0 until the
    // cashier enters it, and again from the next sale's first article.
    double Gegeben = 0.0;
    // The receipt number of the last closed sale; 0 until one is closed.
    int32_t Beleg = 0;
    std::unique_ptr<TVeoRegistry> Registry;
    // Why the data could not be read at start (names the file or folder);
    // empty when they were. While set, selling, entering and starting or
    // ending a bazaar are refused: their figures would be wrong.
    QString Ladefehler;

    // One typed character: a digit starts the entry of an article code.
    void ArtikelVerkaufen(QChar zeichen);
    // A scanned code that is no label of this bazaar (too long, or a
    // control code read short) is refused with what was read.
    void CodeAbweisen(const QString& code);
    void VerkaufAbschliessen();
    void LetztenArtikelEntfernen();
    // Takes back the article at index (in the order scanned) of the open sale.
    void ArtikelEntfernen(int32_t index);
    void QuittungAusgeben();
    // The customer hands over money: F6 asks the amount, a note's control
    // code adds it to what was handed over already. An open sale is closed
    // first, as the customer pays for it.
    void GegebenErfassen();
    void Bezahlen(double betrag);
    // The cash box is handed over (after the administrator login): the
    // chosen till's shift ends, its slip is printed, the next one begins.
    void KasseWechseln();
    // Reads the takings of this till's running shift and shows them.
    void KassenstandLesen();
    void BoerseStarten();
    void BoerseBeenden();
    // Prints the labels of the stored articles of the list; articles not
    // stored yet (number 0) have no code and are named in a message.
    void EtikettenAusgeben(TVeoArtikelListe& artikel);
    // True when the closing report (the long one, or the short one)
    // reached the print spooler.
    bool AbschlussdatenDrucken();
    bool KurzabschlussDrucken();
    void AbschlussdatenVorschau();
    // Puts the window into the state of the checkout: the open sale with its
    // subtotal whenever a sale is open, else ready or no bazaar.
    void ZustandAnzeigen();
    // False (after the message) while a sale is open.
    bool BeendenMoeglich();
    // False (after the message) when the data could not be read at start:
    // vendors and articles are then not entered or edited.
    bool ErfassenMoeglich();

    // Another place on the shared server changed "boerse" (started or
    // ended a bazaar), "anbieter" or "artikel": this till takes it over.
    void AnderswoGeaendert(const QString& was);

signals:
    // The checkout window takes this state.
    void ZustandGeaendert(TVeZustand zustand);
    // The current sale changed: its lines with the subtotal, or with the
    // "Total" once it is closed.
    void VerkaufGeaendert(bool abgeschlossen);
    // A scanned code was refused (the number, or the code as read): the
    // window keeps it in sight until the next good scan, which sends an
    // empty code.
    void CodeAbgewiesen(const QString& code);
    // The last article of the open sale was taken back: the sale display empties.
    void VerkaufGeleert();
    // The receipt of the current sale is to be printed on the default
    // printer, with the amount handed over (0: none entered).
    void QuittungAngefordert(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf, double gegeben,
                             int32_t beleg);
    // A sale was taken back elsewhere, or another till closed one: lists
    // of the sales show them anew.
    void VerkaeufeGeaendert();
    // What this till took in its running shift ("Kasse 2: sFr. 1234.50
    // seit 12:00"); empty without an active bazaar.
    void KassenstandGeaendert(const QString& text);
    // The amount handed over for the closed sale changed (0: none).
    void ZahlungGeaendert(double total, double gegeben);
    // Vendors or articles changed elsewhere were taken over: lists that show
    // them show them anew.
    void AnderswoAufgefrischt();
    // The closing report is to be shown in the preview.
    void AbschlussVorschauAngefordert(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

private:
    bool beimStartLaden();
    // False (after the message) when there is no sale to be paid; closes
    // an open one.
    bool zahlbarerVerkauf();
    void abweisen(const QString& meldung, const QString& code);
    // A sold article for the refusal: number, description, and where it
    // went ("000123 Jacke – verkauft an Kasse 2 um 14:32").
    QString verkauftText(int32_t nummer) const;
    bool ladefehlerMelden();
    void abschlussZuruecknehmen(const QString& meldung);
    // The open sale as the journal is to keep it.
    TVeoVerkaufsbeleg beleg() const;
    // Takes an article out of the open sale; an emptied sale ends.
    void herausnehmen(TVeoArtikel* artikel);
    // Tells the other tills on a shared server whether this one has a sale
    // open, and keeps the open sale in its file (or removes the file).
    void kasseMelden();
    // The sale that was open when the program ended last: closed after all,
    // or opened again.
    void offenenVerkaufWiederherstellen();
    // On a shared server: refuses (after the message) while another till
    // has a sale open, else brings every article up to date.
    bool andereKassenAbgeschlossen();

    TVeoDatenbank& m_Db;
    TVeoControllerPartner& m_Partner;
    QString m_VerkaufsId; // of the open sale: every attempt to close it uses the same
    std::unique_ptr<TVeoOffenerVerkauf> m_OffenerVerkauf; // none without a data module
    std::unique_ptr<TVeoStartLesen> m_Vorab;              // until the start has taken its lists
    int m_GemeldetOffen = -1; // the open state the till's row has; -1: not reported yet
    TVeoSchicht m_Schicht;    // this till's running shift, as last read and counted on
    void kassenstandZeigen();
};
