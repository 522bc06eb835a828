// The program's start-up sequence.

#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "platform/Anwendung.h"
#include "platform/Installation.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    // 1. Initialise the application.
    QApplication app(argc, argv);
    Anwendung::Einrichten(app);

    // 2. The data module creates the data folder and any missing table.
    auto datenModul = std::make_unique<TVeObDatenModul>(Installation::aktuell().Datenordner());

    // The remaining steps (main window, controller, dialogs) follow as they
    // are built; loading the active bazaar shows that the tables can be read.
    TVeoBoersenInfo info;
    info.Laden();
    TVeoArtikelListe artikel;
    artikel.Laden(info.BoersenNummer);
    TVeoPersonenListe personen;
    personen.Laden();
    TVeoDatenbank().AnbieterZuordnen(artikel, personen);
    artikel.Leeren();
    personen.Leeren();
    return 0;
}
