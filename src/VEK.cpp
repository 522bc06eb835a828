// The program's start-up sequence.

#include "data/VebDmo.h"
#include "masterdata/VedAbout.h"
#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VedEinstellungen.h"
#include "masterdata/VedSplasScreen.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/Anwendung.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "reports/VedAnzahlEtiketten.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepQuittung.h"
#include "reports/VepSteuerCodes.h"
#include "sale/VedAdministratorLogin.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedPasswortAendern.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"
#include "sale/VewMain.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace {

// Every dialog and report exists once for the whole run and is reused.
struct Dialoge
{
    std::unique_ptr<TVeDlgAnbieter> anbieter;
    std::unique_ptr<TVeDlgArtikel> artikel;
    std::unique_ptr<TVeDlgArtikelCodeAnzeige> codeAnzeige;
    std::unique_ptr<TVeDlgAdministratorLogin> login;
    std::unique_ptr<TVeDlgPasswortAendern> passwort;
    std::unique_ptr<TVeDlgArtikelUebersicht> artikelUebersicht;
    std::unique_ptr<TVeDlgEtikettenDrucken> etikettenDrucken;
    std::unique_ptr<TVeDlgAnzahlEtiketten> anzahlEtiketten;
    std::unique_ptr<TVeDlgSchlussabrechnung> schlussabrechnung;
    std::unique_ptr<TVeDlgBoersenStart> boersenStart;
    std::unique_ptr<TVeDlgAnbieterUebersicht> anbieterUebersicht;
    std::unique_ptr<TVepQrEtikettenReport> etikettenReport;
    std::unique_ptr<TVepQrSteuerCodes> steuerCodes;
    std::unique_ptr<TVeDlgEinstellungen> einstellungen;
    std::unique_ptr<TVeQrpQuittung> quittung;
    std::unique_ptr<TVeQrpAbschlussdaten> abschlussdaten;
};

// Step 7 of the start-up, in its order; hands each to the partner.
void dialogeAnlegen(Dialoge& d, TVeWinMain& fenster, TVeoController& controller,
                    TVeoProgrammPartner& partner)
{
    d.anbieter = std::make_unique<TVeDlgAnbieter>(&fenster);
    d.artikel = std::make_unique<TVeDlgArtikel>(&fenster);
    d.codeAnzeige = std::make_unique<TVeDlgArtikelCodeAnzeige>(&fenster);
    d.login = std::make_unique<TVeDlgAdministratorLogin>(&fenster);
    d.passwort = std::make_unique<TVeDlgPasswortAendern>(&fenster);
    d.artikelUebersicht =
        std::make_unique<TVeDlgArtikelUebersicht>(*d.anbieter, *d.artikel, &fenster);
    d.artikelUebersicht->m_FrmArtikelUebersicht->EtikettenAusgeben =
        [&controller](TVeoArtikelListe& liste) { controller.EtikettenAusgeben(liste); };
    d.etikettenDrucken = std::make_unique<TVeDlgEtikettenDrucken>(&fenster);
    d.anzahlEtiketten = std::make_unique<TVeDlgAnzahlEtiketten>(&fenster);
    d.schlussabrechnung = std::make_unique<TVeDlgSchlussabrechnung>(&fenster);
    d.schlussabrechnung->VorschauAnfordern = [&controller] { controller.AbschlussdatenVorschau(); };
    d.boersenStart = std::make_unique<TVeDlgBoersenStart>(&fenster);
    d.anbieterUebersicht = std::make_unique<TVeDlgAnbieterUebersicht>(*d.anbieter, &fenster);
    d.etikettenReport = std::make_unique<TVepQrEtikettenReport>();
    d.etikettenReport->Eltern = &fenster;
    d.steuerCodes = std::make_unique<TVepQrSteuerCodes>();
    d.steuerCodes->Eltern = &fenster;
    d.einstellungen = std::make_unique<TVeDlgEinstellungen>(&fenster);
    d.einstellungen->SteuercodesDrucken = [&d] { d.steuerCodes->Drucken(); };
    d.quittung = std::make_unique<TVeQrpQuittung>();
    d.quittung->Eltern = &fenster;
    d.abschlussdaten = std::make_unique<TVeQrpAbschlussdaten>();
    d.abschlussdaten->Eltern = &fenster;

    partner.CodeAnzeige = d.codeAnzeige.get();
    partner.Login = d.login.get();
    partner.Passwort = d.passwort.get();
    partner.ArtikelUebersichtDialog = d.artikelUebersicht.get();
    partner.EtikettenDialogFenster = d.etikettenDrucken.get();
    partner.AnzahlEtiketten = d.anzahlEtiketten.get();
    partner.SchlussabrechnungDialog = d.schlussabrechnung.get();
    partner.Start = d.boersenStart.get();
    partner.AnbieterUebersichtDialog = d.anbieterUebersicht.get();
    partner.EtikettenReport = d.etikettenReport.get();
    partner.EinstellungenDialog = d.einstellungen.get();
    partner.Quittung = d.quittung.get();
    partner.Abschlussdaten = d.abschlussdaten.get();
}

} // namespace

int main(int argc, char* argv[])
{
    // 1. Initialise the application.
    QApplication app(argc, argv);
    Anwendung::Einrichten(app);

    // 2. The data module creates the data folder and any missing table. A
    // second program on the same folder would overwrite this one's numbers.
    auto datenModul =
        std::make_unique<TVeObDatenModul>(Installation::aktuell().Datenordner(), true);
    for (const TVeoFehler& fehler : datenModul->StartFehler())
        MeldungFehler(fehler);
    if (datenModul->Abgewiesen())
        return 1;

    // 3. The checkout window, the program's main window.
    auto fenster = std::make_unique<TVeWinMain>();
    TVeoProgrammPartner partner;
    partner.Fenster = fenster.get();

    // 4. The information dialog.
    auto about = std::make_unique<TVeDlgAbout>(fenster.get());
    partner.About = about.get();

    // 5. The controller loads the active bazaar (its message comes before any window).
    auto controller = std::make_unique<TVeoController>(partner);
    fenster->ControllerSetzen(controller.get());
    fenster->DialogeSetzen(&partner);

    // 6. The splash window, shown while the dialogs are created.
    auto splash = std::make_unique<TVeDlgSplash>();
    splash->show();
    app.processEvents();

    // 7. Every dialog and report, once for the whole run.
    Dialoge dialoge;
    dialogeAnlegen(dialoge, *fenster, *controller, partner);

    // 8. The splash goes before the event loop.
    splash->close();
    splash.reset();

    // 9. Run until the checkout window is closed. (Without a window manager
    // "maximised" means nothing, so the window also takes the screen's size.)
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        fenster->setGeometry(bildschirm->availableGeometry());
    fenster->showMaximized();
    const int ergebnis = app.exec();

    // 10. Free the controller. Nothing is written at exit: every change was
    // saved when it was made.
    fenster->ControllerSetzen(nullptr);
    controller.reset();
    return ergebnis;
}
