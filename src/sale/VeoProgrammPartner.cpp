#include "VeoProgrammPartner.h"

#include "masterdata/VedAbout.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VedEinstellungen.h"
#include "reports/VedAnzahlEtiketten.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepQuittung.h"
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

void TVeoProgrammPartner::QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf)
{
    if (Quittung)
        Quittung->QuittungDrucken(info, verkauf);
}

int TVeoProgrammPartner::EtikettenDialog()
{
    return EtikettenDialogFenster ? EtikettenDialogFenster->exec() : mrAbbrechen;
}

int TVeoProgrammPartner::AnzahlEtikettenDialog(int32_t& anzahl)
{
    if (!AnzahlEtiketten)
        return mrAbbrechen;
    const int ergebnis = AnzahlEtiketten->exec();
    anzahl = AnzahlEtiketten->AnzahlLesen();
    return ergebnis;
}

bool TVeoProgrammPartner::EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz)
{
    return EtikettenReport && EtikettenReport->EtikettenDrucken(artikel, startPlatz);
}

int TVeoProgrammPartner::Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return SchlussabrechnungDialog ? SchlussabrechnungDialog->Anzeigen(info, artikel) : mrAbbrechen;
}

bool TVeoProgrammPartner::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return Abschlussdaten && Abschlussdaten->AbschlussDrucken(info, artikel);
}

void TVeoProgrammPartner::AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    if (Abschlussdaten)
        Abschlussdaten->AbschlussVorschau(info, artikel);
}

int TVeoProgrammPartner::PasswortAendern()
{
    return Passwort ? Passwort->exec() : mrAbbrechen;
}

void TVeoProgrammPartner::AnbieterUebersicht(int modus, TVeoPersonenListe& anbieter)
{
    if (AnbieterUebersichtDialog)
        AnbieterUebersichtDialog->Ausfuehren(modus, anbieter);
}

void TVeoProgrammPartner::ArtikelUebersicht(TVeoPersonenListe& anbieter,
                                            TVeoArtikelBestand& artikel, TVeoBoersenInfo& info)
{
    if (ArtikelUebersichtDialog)
        ArtikelUebersichtDialog->Ausfuehren(anbieter, artikel, info);
}

void TVeoProgrammPartner::Einstellungen()
{
    if (EinstellungenDialog)
        EinstellungenDialog->exec();
}

void TVeoProgrammPartner::Info()
{
    if (About)
        About->exec();
}
