// The program's start-up sequence.

#include "data/VebDmo.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoRegistry.h"
#include "data/VeoStartLesen.h"
#include "data/VeoVerbindungswaechter.h"
#include "masterdata/VedAbout.h"
#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VedEinstellungen.h"
#include "masterdata/VedImport.h"
#include "masterdata/VedSplasScreen.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/Anwendung.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"
#include "reports/VedAnbieterDateien.h"
#include "reports/VedAnzahlEtiketten.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedFruehereBoersen.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VedStatistik.h"
#include "reports/VedVerkaeufe.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepKurzabschluss.h"
#include "reports/VepQuittung.h"
#include "reports/VepSchichtzettel.h"
#include "reports/VepSteuerCodes.h"
#include "reports/VepStornobeleg.h"
#include "sale/VedAdministratorLogin.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedGegeben.h"
#include "sale/VedPasswortAendern.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"
#include "sale/VewMain.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>
#include <QTime>

#include <memory>

namespace {

// Every dialog and report exists once for the whole run and is reused. The
// dialogs are owned by the checkout window, their Qt parent; the reports,
// which are no widgets, are owned here.
struct Dialoge
{
    TVeDlgAnbieter* anbieter = nullptr;
    TVeDlgArtikel* artikel = nullptr;
    TVeDlgArtikelCodeAnzeige* codeAnzeige = nullptr;
    TVeDlgAdministratorLogin* login = nullptr;
    TVeDlgPasswortAendern* passwort = nullptr;
    TVeDlgArtikelUebersicht* artikelUebersicht = nullptr;
    TVeDlgEtikettenDrucken* etikettenDrucken = nullptr;
    TVeDlgAnzahlEtiketten* anzahlEtiketten = nullptr;
    TVeDlgSchlussabrechnung* schlussabrechnung = nullptr;
    TVeDlgFruehereBoersen* fruehereBoersen = nullptr;
    TVeDlgStatistik* statistik = nullptr;
    TVeDlgBoersenStart* boersenStart = nullptr;
    TVeDlgGegeben* gegeben = nullptr;
    TVeDlgAnbieterUebersicht* anbieterUebersicht = nullptr;
    std::unique_ptr<TVepQrEtikettenReport> etikettenReport;
    std::unique_ptr<TVepQrSteuerCodes> steuerCodes;
    TVeDlgEinstellungen* einstellungen = nullptr;
    std::unique_ptr<TVeQrpQuittung> quittung;
    std::unique_ptr<TVeQrpAbschlussdaten> abschlussdaten;
    std::unique_ptr<TVeQrpKurzabschluss> kurzabschluss;
    std::unique_ptr<TVeQrpSchichtzettel> schichtzettel;
    TVeDlgArtikelImport* artikelImport = nullptr;
    TVeDlgAnbieterImport* anbieterImport = nullptr;
    std::unique_ptr<TVeAnbieterDateien> anbieterDateien;
    TVeDlgVerkaeufe* verkaeufe = nullptr;
    std::unique_ptr<TVeQrpStornobeleg> stornobeleg;
};

// Step 7 of the start-up, in its order; hands to the partner the dialogs and
// reports that answer the controller's questions.
void dialogeAnlegen(Dialoge& d, TVeWinMain& fenster, TVeoProgrammPartner& partner)
{
    d.anbieter = new TVeDlgAnbieter(&fenster);
    d.artikel = new TVeDlgArtikel(&fenster);
    d.codeAnzeige = new TVeDlgArtikelCodeAnzeige(&fenster);
    d.login = new TVeDlgAdministratorLogin(&fenster);
    d.passwort = new TVeDlgPasswortAendern(&fenster);
    d.artikelUebersicht = new TVeDlgArtikelUebersicht(*d.anbieter, *d.artikel, &fenster);
    d.etikettenDrucken = new TVeDlgEtikettenDrucken(&fenster);
    d.anzahlEtiketten = new TVeDlgAnzahlEtiketten(&fenster);
    d.schlussabrechnung = new TVeDlgSchlussabrechnung(&fenster);
    d.boersenStart = new TVeDlgBoersenStart(&fenster);
    d.gegeben = new TVeDlgGegeben(&fenster);
    d.anbieterUebersicht = new TVeDlgAnbieterUebersicht(*d.anbieter, &fenster);
    d.etikettenReport = std::make_unique<TVepQrEtikettenReport>();
    d.etikettenReport->Eltern = &fenster;
    d.steuerCodes = std::make_unique<TVepQrSteuerCodes>();
    d.steuerCodes->Eltern = &fenster;
    d.einstellungen = new TVeDlgEinstellungen(&fenster);
    d.quittung = std::make_unique<TVeQrpQuittung>();
    d.quittung->Eltern = &fenster;
    d.abschlussdaten = std::make_unique<TVeQrpAbschlussdaten>();
    d.abschlussdaten->Eltern = &fenster;
    d.kurzabschluss = std::make_unique<TVeQrpKurzabschluss>();
    d.kurzabschluss->Eltern = &fenster;
    d.fruehereBoersen = new TVeDlgFruehereBoersen(&fenster);
    d.fruehereBoersen->Abschlussdaten = d.abschlussdaten.get();
    d.statistik = new TVeDlgStatistik(&fenster);
    d.fruehereBoersen->Statistik = d.statistik;
    d.schichtzettel = std::make_unique<TVeQrpSchichtzettel>();
    d.schichtzettel->Eltern = &fenster;
    d.artikelImport = new TVeDlgArtikelImport(*d.anbieter, &fenster);
    d.anbieterImport = new TVeDlgAnbieterImport(&fenster);
    d.anbieterDateien = std::make_unique<TVeAnbieterDateien>(&fenster, *d.etikettenReport);
    d.stornobeleg = std::make_unique<TVeQrpStornobeleg>();
    d.stornobeleg->Eltern = &fenster;
    d.verkaeufe = new TVeDlgVerkaeufe(&fenster);
    d.verkaeufe->Quittung = d.quittung.get();
    d.verkaeufe->Stornobeleg = d.stornobeleg.get();
    d.verkaeufe->Kasse = Installation::aktuell().Kasse();
    d.verkaeufe->Anmelden = [&partner] { return partner.AdministratorLogin() == mrOk; };
    d.fruehereBoersen->Verkaeufe = d.verkaeufe;

    partner.CodeAnzeige = d.codeAnzeige;
    partner.Login = d.login;
    partner.EtikettenDialogFenster = d.etikettenDrucken;
    partner.AnzahlEtiketten = d.anzahlEtiketten;
    partner.SchlussabrechnungDialog = d.schlussabrechnung;
    partner.Start = d.boersenStart;
    partner.GegebenDialog = d.gegeben;
    partner.EtikettenReport = d.etikettenReport.get();
    partner.Abschlussdaten = d.abschlussdaten.get();
    partner.Kurzabschluss = d.kurzabschluss.get();
    partner.Schichtzettel = d.schichtzettel.get();
    partner.Fenster = &fenster;
}

// Who tells whom: the controller tells the checkout window and the reports,
// the window and the dialogs ask for what they open or print. Direct
// connections: what the user sees follows in the order of the calls.
void verbinden(Dialoge& d, TVeWinMain& fenster, TVeoController& controller, TVeDlgAbout& about)
{
    QObject::connect(&controller, &TVeoController::ZustandGeaendert, &fenster,
                     &TVeWinMain::ZustandSetzen);
    QObject::connect(&controller, &TVeoController::VerkaufGeaendert, &fenster,
                     &TVeWinMain::VerkaufAnzeigen);
    QObject::connect(&controller, &TVeoController::VerkaufGeleert, &fenster,
                     &TVeWinMain::AnzeigeLeeren);
    QObject::connect(&controller, &TVeoController::CodeAbgewiesen, &fenster,
                     &TVeWinMain::AbgewiesenAnzeigen);
    QObject::connect(
        &controller, &TVeoController::QuittungAngefordert, &fenster,
        [&d](TVeoBoersenInfo& info, TVeoArtikelListe& verkauf, double gegeben, int32_t beleg) {
            d.quittung->QuittungDrucken(info, verkauf, gegeben, beleg);
        });
    QObject::connect(&controller, &TVeoController::ZahlungGeaendert, &fenster,
                     &TVeWinMain::ZahlungAnzeigen);
    QObject::connect(&controller, &TVeoController::KassenstandGeaendert, &fenster,
                     &TVeWinMain::KassenstandAnzeigen);
    QObject::connect(&controller, &TVeoController::AbschlussVorschauAngefordert, &fenster,
                     [&d](TVeoBoersenInfo& info, TVeoArtikelListe& artikel) {
                         d.abschlussdaten->AbschlussVorschau(info, artikel);
                     });

    QObject::connect(&fenster, &TVeWinMain::AnbieterUebersichtAngefordert, d.anbieterUebersicht,
                     &TVeDlgAnbieterUebersicht::Ausfuehren);
    QObject::connect(&fenster, &TVeWinMain::ArtikelUebersichtAngefordert, d.artikelUebersicht,
                     &TVeDlgArtikelUebersicht::Ausfuehren);
    QObject::connect(d.anbieterUebersicht, &TVeDlgAnbieterUebersicht::ArtikelAngefordert, &fenster,
                     &TVeWinMain::ArtikelZeigen);
    QObject::connect(&fenster, &TVeWinMain::PasswortAendernAngefordert, d.passwort, &QDialog::exec);
    QObject::connect(&fenster, &TVeWinMain::EinstellungenAngefordert, d.einstellungen,
                     &QDialog::exec);
    QObject::connect(&fenster, &TVeWinMain::InfoAngefordert, &about, &QDialog::exec);
    QObject::connect(&fenster, &TVeWinMain::FruehereBoersenAngefordert, d.fruehereBoersen,
                     &TVeDlgFruehereBoersen::Ausfuehren);
    QObject::connect(&fenster, &TVeWinMain::StatistikAngefordert, d.statistik,
                     [&d](TVeoDatenbank& db) { d.statistik->Ausfuehren(db); });

    QObject::connect(&fenster, &TVeWinMain::VerkaeufeAngefordert, d.verkaeufe,
                     &TVeDlgVerkaeufe::Ausfuehren);
    QObject::connect(&controller, &TVeoController::VerkaeufeGeaendert, d.verkaeufe,
                     &TVeDlgVerkaeufe::Auffrischen);
    QObject::connect(&controller, &TVeoController::VerkaeufeGeaendert, d.statistik,
                     &TVeDlgStatistik::Auffrischen);
    QObject::connect(&fenster, &TVeWinMain::ArtikelImportAngefordert, d.artikelImport,
                     &TVeDlgArtikelImport::Ausfuehren);
    QObject::connect(&fenster, &TVeWinMain::AnbieterImportAngefordert, d.anbieterImport,
                     &TVeDlgAnbieterImport::Ausfuehren);
    QObject::connect(
        &fenster, &TVeWinMain::VorlagenAngefordert, &fenster,
        [&d](TVeoPersonenListe& anbieter) { d.anbieterDateien->VorlagenSchreiben(anbieter); });
    QObject::connect(&fenster, &TVeWinMain::EtikettenPdfAngefordert, &fenster,
                     [&d](TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                          TVeoArtikelBestand& artikel, int32_t boersenNummer) {
                         d.anbieterDateien->EtikettenPdfSchreiben(db, anbieter, artikel,
                                                                  boersenNummer);
                     });
    QObject::connect(d.artikelUebersicht, &TVeDlgArtikelUebersicht::EtikettenAngefordert,
                     &controller, &TVeoController::EtikettenAusgeben);
    QObject::connect(d.anbieterUebersicht, &TVeDlgAnbieterUebersicht::EtikettenAngefordert,
                     &controller, &TVeoController::EtikettenAusgeben);
    QObject::connect(d.schlussabrechnung, &TVeDlgSchlussabrechnung::VorschauAngefordert,
                     &controller, &TVeoController::AbschlussdatenVorschau);
    QObject::connect(d.einstellungen, &TVeDlgEinstellungen::SteuercodesAngefordert, &fenster,
                     [&d] { d.steuerCodes->Drucken(); });
}

} // namespace

int main(int argc, char* argv[])
{
    // 1. Initialise the application.
    QApplication app(argc, argv);
    Anwendung::Einrichten(app);

    // 2. The data module creates the data folder and any missing table (on
    // the server, when vek.conf names one). A second program on the same
    // folder would overwrite this one's numbers.
    const Installation& installation = Installation::aktuell();
    auto datenModul = std::make_unique<TVeObDatenModul>(
        installation.Datenordner(), true, installation.Server(), installation.Kasse(), true);
    for (const TVeoFehler& fehler : datenModul->StartFehler())
        MeldungFehler(fehler);
    if (datenModul->Abgewiesen())
        return 1;
    // Every amount from now on in the region's way of writing money.
    TVeoFehler regionFehler;
    TVeoFormat::RegionSetzen(TVeoRegistry().RegionLesen(&regionFehler));
    if (!regionFehler.Leer())
        MeldungFehler(regionFehler);

    // A single till's articles and vendors are read on a connection of
    // their own while the window is built and the start message shows.
    std::unique_ptr<TVeoStartLesen> vorab;
    if (!datenModul->Server())
        vorab = std::make_unique<TVeoStartLesen>(datenModul->AngeschlosseneDateien());

    // 3. The checkout window, the program's main window.
    auto fenster = std::make_unique<TVeWinMain>();
    TVeoProgrammPartner partner;

    // 4. The information dialog, owned by the window.
    auto* about = new TVeDlgAbout(fenster.get());

    // 5. The controller loads the active bazaar (its message comes before any window).
    auto controller =
        std::make_unique<TVeoController>(datenModul->Datenbank(), partner, std::move(vorab));
    fenster->ControllerSetzen(controller.get());
    fenster->PartnerSetzen(&partner);

    // 6. The splash window, shown while the dialogs are created.
    auto splash = std::make_unique<TVeDlgSplash>();
    splash->show();
    app.processEvents();

    // 7. Every dialog and report, once for the whole run.
    Dialoge dialoge;
    dialogeAnlegen(dialoge, *fenster, partner);
    verbinden(dialoge, *fenster, *controller, *about);

    // A till on a shared server: its name and the link in the status bar,
    // and what the other places change.
    std::unique_ptr<TVeoVerbindungswaechter> waechter;
    if (Serverspeicher* server = datenModul->Server()) {
        fenster->KasseAnzeigen(installation.Kasse());
        waechter =
            std::make_unique<TVeoVerbindungswaechter>(installation.Server(), installation.Kasse());
        QObject::connect(waechter.get(), &TVeoVerbindungswaechter::VerbindungGeaendert,
                         fenster.get(), &TVeWinMain::VerbindungAnzeigen);
        // The log tells the organisers afterwards when a till lost the link.
        QObject::connect(waechter.get(), &TVeoVerbindungswaechter::VerbindungGeaendert,
                         [server, kasse = installation.Kasse()](bool verbunden) {
                             server->LeitungGestoert(!verbunden);
                             qInfo().noquote()
                                 << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                                 << kasse + QStringLiteral(": ") +
                                        (verbunden ? QStringLiteral("Verbunden")
                                                   : QStringLiteral("Keine Verbindung zum Server"));
                         });
        QObject::connect(waechter.get(), &TVeoVerbindungswaechter::AnderswoGeaendert,
                         controller.get(), &TVeoController::AnderswoGeaendert);
        QObject::connect(controller.get(), &TVeoController::AnderswoAufgefrischt,
                         dialoge.anbieterUebersicht, &TVeDlgAnbieterUebersicht::Auffrischen);
        QObject::connect(controller.get(), &TVeoController::AnderswoAufgefrischt,
                         dialoge.artikelUebersicht, &TVeDlgArtikelUebersicht::Auffrischen);
    }

    // 8. The splash goes before the event loop.
    splash->close();
    splash.reset();

    // 9. Run until the checkout window is closed. (Without a window manager
    // "maximised" means nothing, so the window also takes the screen's size.)
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        fenster->setGeometry(bildschirm->availableGeometry());
    fenster->showMaximized();
    const int ergebnis = app.exec();

    // 10. Free the controller, then the window with its dialogs, before the
    // reports they print with. Nothing is written at exit: every change was
    // saved when it was made.
    fenster->ControllerSetzen(nullptr);
    controller.reset();
    fenster.reset();
    return ergebnis;
}
