// Usage (Release): cmake --build build --target bench_verkaeufe &&
//                  build/bench/bench_verkaeufe [dir]
//
// The sales list of a bazaar with 20,000 closed sales (20,000 articles of
// 350 vendors, one or two per sale, six tills, receipt numbers) and 200
// cancelled articles, in SQLite files opened as the program opens them
// (rollback journal, synchronous=EXTRA). Two figures, each within one frame
// (16 ms): opening the list (the journal and the cancellations read, the
// list's model filled and shown unfiltered) and a search by an article's
// number (the sale found and its articles read for the lower list). Runs
// repeated after warm-ups; min, median and max, with the load average
// before and after.

#include "BenchDaten.h"
#include "BenchMessen.h"

#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "reports/VedVerkaeufe.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

constexpr int kArtikel = 20000;
constexpr int kAnbieter = 350;
constexpr int kVerkaeufe = 20000;
constexpr int kStornos = 200;
constexpr int kWarmlaeufe = 3;
constexpr int kLaeufe = 25;

// 20,000 sales over the active bazaar's articles: sale i holds article
// i + 1 and every fourth sale also the one 10,000 further on.
void verkaufen(const QString& ordner)
{
    sqlite3* journal = dateiOeffnen(ordner, "Verkaeufe");
    sqlite3* stornos = dateiOeffnen(ordner, "Stornos");
    const int64_t erster = int64_t{kBoersen - 1} * kArtikel + 1;
    exec(journal, "BEGIN");
    Befehl neu(journal, "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, "
                        "Artikel, Beleg) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int v = 0; v < kVerkaeufe; ++v) {
        std::string nummern = std::to_string(erster + v % kArtikel);
        if (v % 4 == 0)
            nummern += " " + std::to_string(erster + (v + kArtikel / 2) % kArtikel);
        const int sekunde = 9 * 3600 + v * 7 * 3600 / kVerkaeufe;
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "2024-03-14T%02d:%02d:%02d.%03d", sekunde / 3600,
                      sekunde / 60 % 60, sekunde % 60, v % 1000);
        neu.text(1, "v" + std::to_string(v))
            .text(2, "Kasse " + std::to_string(1 + v % 6))
            .text(3, zeit)
            .zahl(4, kBoersen)
            .real(5, 4.5)
            .text(6, nummern)
            .zahl(7, v + 1)
            .ausfuehren();
    }
    exec(journal, "COMMIT");
    exec(stornos, "BEGIN");
    Befehl storno(stornos, "INSERT INTO Stornos VALUES (?, ?, ?, 4.5, 'Kasse 1', "
                           "'2024-03-14T15:30:00.000', ?, NULL)");
    for (int s = 0; s < kStornos; ++s)
        storno.text(1, "s" + std::to_string(s))
            .text(2, "v" + std::to_string(s * 50 + 1))
            .zahl(3, erster + s * 50 + 1)
            .zahl(4, kBoersen)
            .ausfuehren();
    exec(stornos, "COMMIT");
    for (sqlite3* db : {journal, stornos})
        sqlite3_close(db);
}

void zeile(const char* name, const Verteilung& v)
{
    std::printf("  %-44s min %6.2f  median %6.2f  max %6.2f ms  (%s)\n", name, v.quantil(0.0),
                v.median(), v.max(), urteil(v.median(), kFrameMs));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KonsolenMeldungen protokoll;
    Meldungen::setzen(&protokoll);
    QTemporaryDir temp;
    const QString ordner =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    QDir().mkpath(ordner);
    Installation::setzen(Installation::mitWerten(ordner, QStringLiteral("123456")));
    std::printf("bench_verkaeufe: Qt %s, folder %s%s\n", qVersion(), qPrintable(ordner),
                aufTmpfs(ordner) ? " (tmpfs: no disk syncs)" : "");
    {
        TVeObDatenModul modul(ordner); // every table file
    }
    sqlite3* db = rohOeffnen(ordner, false);
    exec(db, "BEGIN");
    boersenErzeugen(db);
    personenErzeugen(db, kAnbieter);
    artikelErzeugen(db, kArtikel, kAnbieter);
    exec(db, "COMMIT");
    sqlite3_close(db);
    verkaufen(ordner);

    TVeObDatenModul modul(ordner);
    TVeoDatenbank& datenbank = modul.Datenbank();
    const int64_t erster = int64_t{kBoersen - 1} * kArtikel + 1;
    Verteilung oeffnen, alle, suchen;
    const double lastVorher = lastDurchschnitt();
    for (int i = 0; i < kWarmlaeufe + kLaeufe; ++i) {
        TVeVerkaufsModell modell;
        std::vector<TVeoVerkauf> verkaeufe;
        std::vector<TVeoStornoZeile> stornos;
        // The first frame: the newest sales, as the dialog reads them first.
        const auto t0 = Uhr::now();
        if (!datenbank.VerkaeufeLesen(kBoersen, verkaeufe, stornos, nullptr, 200) ||
            verkaeufe.size() != 200)
            abbrechen("the newest sales could not be read");
        modell.Setzen(std::move(verkaeufe), std::move(stornos));
        modell.Filtern(QString(), QString());
        const auto t1 = Uhr::now();
        // Then all of them, while the window is already up.
        if (!datenbank.VerkaeufeLesen(kBoersen, verkaeufe, stornos) ||
            verkaeufe.size() != size_t(kVerkaeufe))
            abbrechen("the sales could not be read");
        modell.Setzen(std::move(verkaeufe), std::move(stornos));
        modell.Filtern(QString(), QString());
        const auto t2 = Uhr::now();
        const QString nummer =
            QStringLiteral("%1").arg(erster + (i * 7919) % kArtikel, 6, 10, QLatin1Char('0'));
        if (modell.Filtern(QString(), nummer) < 1)
            abbrechen("an article's sale was not found");
        std::vector<TVeoArtikelZeile> zeilen;
        if (!datenbank.ArtikelZeilenLesen(modell.Verkauf(0)->Artikel, zeilen))
            abbrechen("the articles of the sale could not be read");
        const auto t3 = Uhr::now();
        if (i >= kWarmlaeufe) {
            oeffnen.add(ms(t0, t1));
            alle.add(ms(t1, t2));
            suchen.add(ms(t2, t3));
        }
    }
    const double lastNachher = lastDurchschnitt();
    std::printf("\nSales list, %d sales, %d runs after %d warm-ups (load average %.2f before, "
                "%.2f after), target one frame (%.0f ms):\n",
                kVerkaeufe, kLaeufe, kWarmlaeufe, lastVorher, lastNachher, kFrameMs);
    zeile("open: the newest 200 sales shown", oeffnen);
    zeile("search by article number + its articles", suchen);
    std::printf("  %-44s min %6.2f  median %6.2f  max %6.2f ms  (after the window is up)\n",
                "then all sales read and filled", alle.quantil(0.0), alle.median(), alle.max());
    return 0;
}
