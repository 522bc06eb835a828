#pragma once
// The sale controller: the one owner of the checkout's state (the bazaar
// record with this run's sales, the active bazaar's articles, the vendors,
// the current sale). Every checkout command ends in one of its operations.
//
// The controller reaches the checkout window, the dialogs and the reports
// through TVeoControllerPartner, so it runs without a display in tests.
// Failures of the tables are reported by the data layer; the in-memory state
// reached before a failed save stays, and the next save writes it.

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/Modalergebnis.h"

#include <QChar>

#include <cstdint>
#include <memory>

// The states of the checkout window.
enum TVeZustand
{
    Bereit = 0,
    VerkaufLaeuft = 1,
    KeineBoerse = 2
};

// What the controller needs of the checkout window, the dialogs and the
// reports. All calls are synchronous; dialogs return their modal result.
class TVeoControllerPartner
{
public:
    virtual ~TVeoControllerPartner() = default;

    // Checkout window.
    virtual void ZustandSetzen(TVeZustand zustand) = 0;
    virtual void VerkaufAnzeigen(bool abgeschlossen) = 0;
    virtual void AnzeigeLeeren() = 0;

    // Administrator login: 1 only after the right password.
    virtual int AdministratorLogin() = 0;
    // Bazaar start dialog: 1 after Titel, BoersenDatum and the levies were set.
    virtual int BoersenStart(TVeoBoersenInfo& info) = 0;
    // Article code display with the first digit; returns the whole number
    // entered (0 for an empty field).
    virtual int32_t ArtikelCodeLesen(int32_t ersteZiffer) = 0;

    // Receipt of a closed sale on the default printer.
    virtual void QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf) = 0;
    // Label dialog: 10 new sheet, 11 partly used sheet, 12 user-defined,
    // anything else: print nothing.
    virtual int EtikettenDialog() = 0;
    // Number of used places: 1 (OK) and the number, or another result.
    virtual int AnzahlEtikettenDialog(int32_t& anzahl) = 0;
    // True when the job was handed to the print spooler; false when it was
    // refused (after a message) or cancelled before that.
    virtual bool EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz) = 0;
    // Final settlement dialog: 1 to go on ending the bazaar.
    virtual int Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
    // True when the closing report was handed to the print spooler.
    virtual bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
    virtual void AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) = 0;
};

class TVeoController
{
public:
    // Loads the active bazaar, its articles and all vendors and links them.
    // The partner is not owned and must outlive the controller.
    explicit TVeoController(TVeoControllerPartner& partner);
    ~TVeoController();
    TVeoController(const TVeoController&) = delete;
    TVeoController& operator=(const TVeoController&) = delete;

    std::unique_ptr<TVeoPersonenListe> AnbieterListe;
    TVeoArtikelListe* Verkauf = nullptr;                // the open or last closed sale; not owned
    std::unique_ptr<TVeoArtikelBestand> BoersenArtikel; // owns the bazaar's articles
    std::unique_ptr<TVeoBoersenInfo> BoersenInfo;
    bool VerkaufOffen = false;
    std::unique_ptr<TVeoRegistry> Registry;
    // Why the data could not be read at start (names the file or folder);
    // empty when they were. While set, selling, entering and starting or
    // ending a bazaar are refused: their figures would be wrong.
    QString Ladefehler;

    // One typed character: a digit starts the entry of an article code.
    void ArtikelVerkaufen(QChar zeichen);
    void VerkaufAbschliessen();
    void LetztenArtikelEntfernen();
    void QuittungAusgeben();
    void BoerseStarten();
    void BoerseBeenden();
    // Prints the labels of the stored articles of the list; articles not
    // stored yet (number 0) have no code and are named in a message.
    void EtikettenAusgeben(TVeoArtikelListe& artikel);
    // True when the closing report reached the print spooler.
    bool AbschlussdatenDrucken();
    void AbschlussdatenVorschau();
    // Puts the window into the state of the checkout: the open sale with its
    // subtotal whenever a sale is open, else ready or no bazaar.
    void ZustandAnzeigen();
    // False (after the message) while a sale is open.
    bool BeendenMoeglich();
    // False (after the message) when the data could not be read at start:
    // vendors and articles are then not entered or edited.
    bool ErfassenMoeglich();

private:
    bool beimStartLaden();
    bool ladefehlerMelden();
    void abschlussZuruecknehmen(const QString& meldung);

    TVeoControllerPartner& m_Partner;
};
