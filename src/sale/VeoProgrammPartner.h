#pragma once
// Joins the controller and the checkout window to the program's real
// windows, dialogs and reports. The start-up creates each of them once and
// hands it over here; none is owned. A dialog that does not exist (yet)
// answers Cancel.

#include "sale/VeoController.h"
#include "sale/VewMain.h"

class TVeDlgAdministratorLogin;
class TVeDlgArtikelCodeAnzeige;
class TVeDlgBoersenStart;
class TVeDlgPasswortAendern;
class TVeDlgEtikettenDrucken;
class TVeDlgAnzahlEtiketten;
class TVeDlgSchlussabrechnung;
class TVeQrpQuittung;
class TVepQrEtikettenReport;
class TVeQrpAbschlussdaten;
class TVeDlgAnbieterUebersicht;
class TVeDlgArtikelUebersicht;
class TVeDlgEinstellungen;
class TVeDlgAbout;

class TVeoProgrammPartner : public TVeoControllerPartner, public TVeWinMainDialoge
{
public:
    TVeWinMain* Fenster = nullptr;
    TVeDlgArtikelCodeAnzeige* CodeAnzeige = nullptr;
    TVeDlgAdministratorLogin* Login = nullptr;
    TVeDlgPasswortAendern* Passwort = nullptr;
    TVeDlgBoersenStart* Start = nullptr;
    TVeDlgEtikettenDrucken* EtikettenDialogFenster = nullptr;
    TVeDlgAnzahlEtiketten* AnzahlEtiketten = nullptr;
    TVeDlgSchlussabrechnung* SchlussabrechnungDialog = nullptr;
    TVeQrpQuittung* Quittung = nullptr;
    TVepQrEtikettenReport* EtikettenReport = nullptr;
    TVeQrpAbschlussdaten* Abschlussdaten = nullptr;
    TVeDlgAnbieterUebersicht* AnbieterUebersichtDialog = nullptr;
    TVeDlgArtikelUebersicht* ArtikelUebersichtDialog = nullptr;
    TVeDlgEinstellungen* EinstellungenDialog = nullptr;
    TVeDlgAbout* About = nullptr;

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
};
