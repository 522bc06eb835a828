#pragma once
// The controller's partner in tests. It is the program's partner with every
// question written to a protocol and its answers preparable, and it takes
// the controller's and the checkout window's signals, so that one class
// stands in for all of the checkout window, the dialogs and the reports, or
// for a few of them beside the real ones:
//  - A prepared answer is given whether or not the real counterpart is set.
//  - Without one, a question goes to the real counterpart the test handed
//    over as the program does (CodeAnzeige, Abschlussdaten, ...).
//  - Without either, a dialog is cancelled (mrAbbrechen), the code display
//    returns 0 (an empty field), labels and the closing report count as
//    handed to the spooler.
// Every question and signal is written to the protocol as one line, in the
// order they came ("Login", "Code 0: 123", "Zustand: Bereit"); the
// controller's three signals to the checkout window only while no real
// window is set (they then go to the window, which the test reads itself).
// The real counterparts, the window and the controller are not owned.

#include "platform/Modalergebnis.h"
#include "sale/VeoProgrammPartner.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TVeWinMain;

class TestPartner : public TVeoProgrammPartner
{
public:
    // With a protocol of its own (Abholen).
    TestPartner();
    // Writing into the given protocol, e.g. one the messages are written
    // into too, so that the test sees one order.
    explicit TestPartner(QStringList& protokoll);
    TestPartner(const TestPartner&) = delete;
    TestPartner& operator=(const TestPartner&) = delete;

    // The protocol so far, then forgets it.
    QStringList Abholen();

    // Takes the controller's signals as the program's start-up connects
    // them, and when Fenster is set the window's requests for the windows it
    // opens ("AnbieterUebersicht 1", "Info"). The controller's current sale
    // is named in the window's sale lines, and a call given records other
    // than the controller's own is marked " (fremde Daten)".
    void Verbinden(TVeoController& controller);

    // The real checkout window, when the test shows one; set before Verbinden.
    TVeWinMain* Fenster = nullptr;

    // Prepared answers of the dialogs.
    std::optional<int> LoginErgebnis;
    std::optional<int> StartErgebnis;
    std::optional<int> EtikettenErgebnis;
    std::optional<int> AnzahlErgebnis;
    std::optional<int> AbrechnungErgebnis;
    // The till chosen for a shift change (none: the offered one).
    std::optional<QString> GewaehlteKasse;
    // The slips of the shift changes ("Kasse 2 #1: 3 Verkäufe 45.50"), and
    // how many of the next ones fail to print.
    QStringList Schichtzettel;
    int SchichtzettelFehler = 0;
    // The amount typed into the "Gegeben" dialog (none: cancelled).
    std::optional<double> GegebenBetrag;
    // What the start dialog takes in when StartErgebnis is mrOk.
    QString StartTitel;
    QDate StartDatum;
    double StartAbgabeProzent = 0.0;
    double StartAbgabeBetrag = 0.0;
    // The number of used places entered when AnzahlErgebnis is mrOk.
    int32_t AnzahlWert = 0;
    // The numbers the code display returns, in turn.
    QList<int32_t> Codes;
    // Label printing fails after the printer's message.
    bool DruckFehler = false;
    // The closing report (long or short) does not reach the spooler.
    bool AbschlussFehler = false;

    // One entry per label run: its article numbers ("11,12,13").
    QStringList Gedruckt;
    // The sold articles the final settlement saw; -1 before it was shown.
    int32_t VerkauftBeiAbrechnung = -1;

    // TVeoControllerPartner
    int AdministratorLogin() override;
    int BoersenStart(TVeoBoersenInfo& info) override;
    QString ArtikelCodeLesen(int32_t ersteZiffer) override;
    int GegebenLesen(double total, double& betrag) override;
    QString KasseWaehlen(const QStringList& kassen, const QString& vorgabe) override;
    bool SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht) override;
    int EtikettenDialog() override;
    int AnzahlEtikettenDialog(int32_t& anzahl) override;
    bool EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz) override;
    int Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    bool KurzabschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;

private:
    void fensterVerbinden();
    void notieren(const QString& aufruf);
    // " (fremde Daten)" when the records are not the controller's own.
    QString fremd(const TVeoBoersenInfo& info, const TVeoArtikelListe* artikel = nullptr) const;

    const TVeoController* m_Controller = nullptr;
    QStringList m_Eigenes;
    QStringList* m_Protokoll;
    QObject m_Verbindungen; // ends the connections with the partner
};
