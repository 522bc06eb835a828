#pragma once
// The controller's partner in tests. It is the program's partner with every
// call written to a protocol and its answers preparable, so that one class
// stands in for all of the checkout window, the dialogs and the reports, or
// for a few of them beside the real ones:
//  - A prepared answer is given whether or not the real counterpart is set.
//  - Without one, a call goes to the real counterpart the test handed over
//    as the program does (Fenster, CodeAnzeige, Abschlussdaten, ...).
//  - Without either, a dialog is cancelled (mrAbbrechen), the code display
//    returns 0 (an empty field), labels and the closing report count as
//    handed to the spooler.
// Every call is written to the protocol as one line, in the order the calls
// came ("Login", "Code 0: 123", "Zustand: Bereit"); the checkout window's
// three calls only while no real window is set, which the test reads itself.
// The real counterparts and the controller are not owned.

#include "platform/Modalergebnis.h"
#include "sale/VeoProgrammPartner.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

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

    // The controller, once it exists. Its current sale is named in the
    // window's sale lines, and a call given records other than the
    // controller's own is marked " (fremde Daten)".
    const TVeoController* Controller = nullptr;

    // Prepared answers of the dialogs.
    std::optional<int> LoginErgebnis;
    std::optional<int> StartErgebnis;
    std::optional<int> EtikettenErgebnis;
    std::optional<int> AnzahlErgebnis;
    std::optional<int> AbrechnungErgebnis;
    std::optional<int> PasswortErgebnis;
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
    // The closing report does not reach the spooler.
    bool AbschlussFehler = false;

    // One entry per label run: its article numbers ("11,12,13").
    QStringList Gedruckt;
    // The sold articles the final settlement saw; -1 before it was shown.
    int32_t VerkauftBeiAbrechnung = -1;

    // TVeoControllerPartner
    void ZustandSetzen(TVeZustand zustand) override;
    void VerkaufAnzeigen(bool abgeschlossen) override;
    void AnzeigeLeeren() override;
    int AdministratorLogin() override;
    int BoersenStart(TVeoBoersenInfo& info) override;
    int32_t ArtikelCodeLesen(int32_t ersteZiffer) override;
    void QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf) override;
    int EtikettenDialog() override;
    int AnzahlEtikettenDialog(int32_t& anzahl) override;
    bool EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz) override;
    int Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    void AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;

    // TVeWinMainDialoge
    int PasswortAendern() override;
    void AnbieterUebersicht(int modus, TVeoPersonenListe& anbieter) override;
    void ArtikelUebersicht(TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel,
                           TVeoBoersenInfo& info) override;
    void Einstellungen() override;
    void Info() override;

private:
    void notieren(const QString& aufruf);
    // " (fremde Daten)" when the records are not the controller's own.
    QString fremd(const TVeoBoersenInfo& info, const TVeoArtikelListe* artikel = nullptr) const;

    QStringList m_Eigenes;
    QStringList* m_Protokoll;
};
