// The floor of bench_start: the least a Qt Widgets program must do to show a
// window with the bazaar the checkout loads. It reads the same rows with the
// same statements as the program's start through the SQLite C API or libpq
// (BodenLesen.h) and shows a window titled "Boden". Run by bench_start,
// not by hand:
//   bench_start_boden dateien <data folder>
//   bench_start_boden server <libpq connection string>

#include "BodenLesen.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

using namespace boden;


int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        abbrechen("usage: bench_start_boden dateien <folder> | server <connection string>");
    const std::string art = argv[1];
    Bestand bestand;
    if (art == "dateien") {
        sqlite3* db = dateienOeffnen(argv[2]);
        dateienLesen(db, bestand);
        sqlite3_close(db);
    } else {
        PGconn* pg = PQconnectdb(argv[2]);
        if (PQstatus(pg) != CONNECTION_OK)
            abbrechen(PQerrorMessage(pg));
        serverLesen(pg, bestand);
        PQfinish(pg);
    }
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Boden"));
    fenster.setCentralWidget(new QLabel(QStringLiteral("%1: %2 Artikel, %3 Anbieter")
                                            .arg(bestand.titel)
                                            .arg(bestand.artikel.size())
                                            .arg(bestand.personen.size())));
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        fenster.setGeometry(bildschirm->availableGeometry());
    fenster.showMaximized();
    return app.exec();
}
