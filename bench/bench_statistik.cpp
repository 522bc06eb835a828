// Usage (Release): cmake --build build --target bench_statistik &&
//                  build/bench/bench_statistik [dir]
//
// The statistics of a bazaar of 20,000 articles of 350 vendors with about
// 12,000 sales (14,000 articles sold, 1 or 2 per sale, at 6 tills from 9 to
// 16 o'clock) and 200 cancelled articles, in SQLite files (four earlier
// bazaars of the same size beside it, as in a real data folder), opened as
// the program opens them (rollback journal, synchronous=EXTRA). One run is
// what the statistics dialog does: compute the figures from the tables
// (journal aggregates, articles, vendors), lay out the pages and draw every
// page into a QImage at screen resolution (target: within 200 ms). The three
// steps are timed within each run, runs repeated after warm-ups; min,
// median and max, with the load average before and after. dir (default: a
// temporary folder) receives the table files; with a second argument the
// pages are written there as a PDF, to look at.

#include "BenchDaten.h"
#include "BenchMessen.h"

#include "data/VeoStatistik.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "reports/VepStatistik.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

constexpr int kArtikel = 20000;
constexpr int kAnbieter = 350;
constexpr int kKassen = 6;
constexpr int kStornos = 200;
constexpr int kWarmlaeufe = 3;
constexpr int kLaeufe = 25;
constexpr double kZielMs = 200.0;
constexpr double kBildschirmDpi = 96.0;

// The active bazaar (the last) sells 7 of 10 articles: mostly one per
// sale, every sixth sale two; the till and the time follow the sale.
void verkaufen(const QString& ordner)
{
    sqlite3* artikel = dateiOeffnen(ordner, "Artikel");
    sqlite3* journal = dateiOeffnen(ordner, "Verkaeufe");
    sqlite3* stornos = dateiOeffnen(ordner, "Stornos");
    const int64_t erster = int64_t{kBoersen - 1} * kArtikel + 1;
    exec(artikel, "UPDATE Artikel SET Verkauft = 1 WHERE BoersenNummer = " +
                      std::to_string(kBoersen) + " AND ArtikelNummer % 10 < 7");
    std::vector<std::pair<int64_t, double>> verkauft;
    {
        Befehl lesen(artikel, "SELECT ArtikelNummer, Preis FROM Artikel WHERE BoersenNummer = " +
                                  std::to_string(kBoersen) + " ORDER BY ArtikelNummer");
        while (sqlite3_step(lesen.stmt()) == SQLITE_ROW) {
            const int64_t nummer = sqlite3_column_int64(lesen.stmt(), 0);
            if (nummer % 10 < 7)
                verkauft.emplace_back(nummer, sqlite3_column_double(lesen.stmt(), 1));
        }
    }
    exec(journal, "BEGIN");
    Befehl neu(journal, "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, "
                        "Artikel) VALUES (?, ?, ?, ?, ?, ?)");
    int verkauf = 0;
    for (size_t i = 0; i < verkauft.size(); ++verkauf) {
        const size_t anzahl = (verkauf % 6 == 5 && i + 1 < verkauft.size()) ? 2 : 1;
        double summe = 0.0;
        std::string nummern;
        for (size_t j = 0; j < anzahl; ++j, ++i) {
            summe += verkauft[i].second;
            nummern += (j ? " " : "") + std::to_string(verkauft[i].first);
        }
        const int sekunde = 9 * 3600 + verkauf * 7 * 3600 / 12000;
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "2024-03-14T%02d:%02d:%02d.000", sekunde / 3600,
                      sekunde / 60 % 60, sekunde % 60);
        neu.text(1, "v" + std::to_string(verkauf))
            .text(2, "Kasse " + std::to_string(1 + verkauf % kKassen))
            .text(3, zeit)
            .zahl(4, kBoersen)
            .real(5, summe)
            .text(6, nummern)
            .ausfuehren();
    }
    exec(journal, "COMMIT");
    exec(stornos, "BEGIN");
    Befehl storno(stornos, "INSERT INTO Stornos VALUES (?, ?, ?, 4.5, 'Kasse 1', "
                           "'2024-03-14T15:30:00.000', ?, NULL)");
    for (int s = 0; s < kStornos; ++s)
        storno.text(1, "s" + std::to_string(s))
            .text(2, "v" + std::to_string(s * 50))
            .zahl(3, erster + s * 10 + 8) // unsold again
            .zahl(4, kBoersen)
            .ausfuehren();
    exec(stornos, "COMMIT");
    std::printf("generated: %d articles of %d vendors in the active bazaar, %d sales, %d "
                "cancelled articles\n",
                kArtikel, kAnbieter, verkauf, kStornos);
    for (sqlite3* db : {artikel, journal, stornos})
        sqlite3_close(db);
}

void erzeugen(const QString& ordner)
{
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
}

struct Zeiten
{
    Verteilung rechnen, aufbauen, zeichnen, gesamt;
};

void einLauf(TVeoDatenbank& db, const TVeoBoersenZeile& boerse, Zeiten* zeiten)
{
    TVeoStatistik statistik(db);
    TVeQrpStatistik report;
    TBerichtDokument dokument;
    const auto t0 = Uhr::now();
    if (!statistik.Berechnen(boerse))
        abbrechen("the statistics could not be computed");
    const auto t1 = Uhr::now();
    dokument = report.Dokument(statistik);
    const auto t2 = Uhr::now();
    const double k = kBildschirmDpi / 25.4;
    QImage bild(int(210 * k), int(297 * k), QImage::Format_RGB32);
    bild.setDotsPerMeterX(qRound(k * 1000));
    bild.setDotsPerMeterY(qRound(k * 1000));
    for (int i = 0; i < int(dokument.seiten.size()); ++i) {
        bild.fill(Qt::white);
        QPainter maler(&bild);
        dokument.zeichnen(maler, i, kBildschirmDpi);
    }
    const auto t3 = Uhr::now();
    if (zeiten) {
        zeiten->rechnen.add(ms(t0, t1));
        zeiten->aufbauen.add(ms(t1, t2));
        zeiten->zeichnen.add(ms(t2, t3));
        zeiten->gesamt.add(ms(t0, t3));
    }
}

void zeile(const char* name, const Verteilung& v)
{
    std::printf("  %-34s min %7.1f  median %7.1f  max %7.1f ms\n", name, v.quantil(0.0), v.median(),
                v.max());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // real fonts, no display
    QApplication app(argc, argv);
    KonsolenMeldungen protokoll;
    Meldungen::setzen(&protokoll);
    QTemporaryDir temp;
    const QString ordner =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    QDir().mkpath(ordner);
    Installation::setzen(Installation::mitWerten(ordner, QStringLiteral("123456")));
    std::printf("bench_statistik: Qt %s, folder %s%s\n", qVersion(), qPrintable(ordner),
                aufTmpfs(ordner) ? " (tmpfs: no disk syncs)" : "");
    erzeugen(ordner);

    TVeObDatenModul modul(ordner); // the files as the program opens them
    std::vector<TVeoBoersenZeile> boersen;
    if (!modul.Datenbank().BoersenLaden(boersen) || boersen.empty())
        abbrechen("no bazaar");
    const TVeoBoersenZeile aktiv = boersen.back();
    const double lastVorher = lastDurchschnitt();
    Zeiten zeiten;
    for (int i = 0; i < kWarmlaeufe + kLaeufe; ++i)
        einLauf(modul.Datenbank(), aktiv, i < kWarmlaeufe ? nullptr : &zeiten);
    const double lastNachher = lastDurchschnitt();

    std::printf("\nStatistics of the active bazaar, %d runs after %d warm-ups (load average "
                "%.2f before, %.2f after):\n",
                kLaeufe, kWarmlaeufe, lastVorher, lastNachher);
    zeile("compute (tables -> figures)", zeiten.rechnen);
    zeile("lay out the pages", zeiten.aufbauen);
    zeile("draw all pages into a QImage", zeiten.zeichnen);
    zeile("together", zeiten.gesamt);
    std::printf("  target: median within %.0f ms: %s\n", kZielMs,
                urteil(zeiten.gesamt.median(), kZielMs));
    if (argc > 2) {
        TVeoStatistik statistik(modul.Datenbank());
        TVeQrpStatistik report;
        if (!statistik.Berechnen(aktiv) ||
            !BerichtAusgabe::PdfSchreiben(report.Dokument(statistik),
                                          QString::fromLocal8Bit(argv[2])))
            abbrechen("the PDF could not be written");
    }
    return 0;
}
