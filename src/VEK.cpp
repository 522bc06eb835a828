// The program's start-up sequence.

#include "data/VebDmo.h"
#include "platform/Anwendung.h"
#include "platform/Installation.h"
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

int main(int argc, char* argv[])
{
    // 1. Initialise the application.
    QApplication app(argc, argv);
    Anwendung::Einrichten(app);

    // 2. The data module creates the data folder and any missing table.
    auto datenModul = std::make_unique<TVeObDatenModul>(Installation::aktuell().Datenordner());

    // 3. The checkout window, the program's main window.
    auto fenster = std::make_unique<TVeWinMain>();
    TVeoProgrammPartner partner;
    partner.Fenster = fenster.get();

    // 5. The controller loads the active bazaar (its message comes before any window).
    auto controller = std::make_unique<TVeoController>(partner);
    fenster->ControllerSetzen(controller.get());
    fenster->DialogeSetzen(&partner);

    // 7. Every dialog exists once for the whole run.
    auto codeAnzeige = std::make_unique<TVeDlgArtikelCodeAnzeige>(fenster.get());
    partner.CodeAnzeige = codeAnzeige.get();
    auto login = std::make_unique<TVeDlgAdministratorLogin>(fenster.get());
    partner.Login = login.get();
    auto passwort = std::make_unique<TVeDlgPasswortAendern>(fenster.get());
    partner.Passwort = passwort.get();
    auto etikettenDialog = std::make_unique<TVeDlgEtikettenDrucken>(fenster.get());
    partner.EtikettenDialogFenster = etikettenDialog.get();
    auto anzahlEtiketten = std::make_unique<TVeDlgAnzahlEtiketten>(fenster.get());
    partner.AnzahlEtiketten = anzahlEtiketten.get();
    auto schlussabrechnung = std::make_unique<TVeDlgSchlussabrechnung>(fenster.get());
    schlussabrechnung->VorschauAnfordern = [&] { controller->AbschlussdatenVorschau(); };
    partner.SchlussabrechnungDialog = schlussabrechnung.get();
    auto start = std::make_unique<TVeDlgBoersenStart>(fenster.get());
    partner.Start = start.get();
    auto etikettenReport = std::make_unique<TVepQrEtikettenReport>();
    etikettenReport->Eltern = fenster.get();
    partner.EtikettenReport = etikettenReport.get();
    auto steuerCodes = std::make_unique<TVepQrSteuerCodes>();
    steuerCodes->Eltern = fenster.get();
    auto quittung = std::make_unique<TVeQrpQuittung>();
    quittung->Eltern = fenster.get();
    partner.Quittung = quittung.get();
    auto abschlussdaten = std::make_unique<TVeQrpAbschlussdaten>();
    abschlussdaten->Eltern = fenster.get();
    partner.Abschlussdaten = abschlussdaten.get();

    // 9. Run until the checkout window is closed. (Without a window manager
    // "maximised" means nothing, so the window also takes the screen's size.)
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        fenster->setGeometry(bildschirm->availableGeometry());
    fenster->showMaximized();
    const int ergebnis = app.exec();

    // 10. Nothing is written at exit: every change was saved when it was made.
    fenster->ControllerSetzen(nullptr);
    controller.reset();
    return ergebnis;
}
