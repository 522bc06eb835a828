#include "VeoProgrammPartner.h"

#include "sale/VedAdministratorLogin.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedPasswortAendern.h"

void TVeoProgrammPartner::ZustandSetzen(TVeZustand zustand)
{
    if (Fenster)
        Fenster->ZustandSetzen(zustand);
}

void TVeoProgrammPartner::VerkaufAnzeigen(bool abgeschlossen)
{
    if (Fenster)
        Fenster->VerkaufAnzeigen(abgeschlossen);
}

void TVeoProgrammPartner::AnzeigeLeeren()
{
    if (Fenster)
        Fenster->AnzeigeLeeren();
}

int TVeoProgrammPartner::AdministratorLogin()
{
    return Login ? Login->exec() : mrAbbrechen;
}

int TVeoProgrammPartner::BoersenStart(TVeoBoersenInfo& info)
{
    return Start ? Start->Ausfuehren(info) : mrAbbrechen;
}

int32_t TVeoProgrammPartner::ArtikelCodeLesen(int32_t ersteZiffer)
{
    if (!CodeAnzeige)
        return ersteZiffer;
    CodeAnzeige->Ausfuehren(ersteZiffer);
    return CodeAnzeige->Nummer();
}

void TVeoProgrammPartner::QuittungDrucken(TVeoBoersenInfo&, TVeoArtikelListe&) {}

int TVeoProgrammPartner::EtikettenDialog()
{
    return mrAbbrechen;
}

int TVeoProgrammPartner::AnzahlEtikettenDialog(int32_t&)
{
    return mrAbbrechen;
}

void TVeoProgrammPartner::EtikettenDrucken(TVeoArtikelListe&, int32_t) {}

int TVeoProgrammPartner::Schlussabrechnung(TVeoBoersenInfo&, TVeoArtikelListe&)
{
    return mrAbbrechen;
}

void TVeoProgrammPartner::AbschlussDrucken(TVeoBoersenInfo&, TVeoArtikelListe&) {}

void TVeoProgrammPartner::AbschlussVorschau(TVeoBoersenInfo&, TVeoArtikelListe&) {}

int TVeoProgrammPartner::PasswortAendern()
{
    return Passwort ? Passwort->exec() : mrAbbrechen;
}

void TVeoProgrammPartner::AnbieterUebersicht(int, TVeoPersonenListe&) {}

void TVeoProgrammPartner::ArtikelUebersicht(TVeoPersonenListe&, TVeoArtikelListe&, TVeoBoersenInfo&)
{
}

void TVeoProgrammPartner::Einstellungen() {}

void TVeoProgrammPartner::Info() {}
