// Usage (Release build): cmake --build build --target bench_daten && build/bench/bench_daten [dir]
//
// Data layer against raw SQLite on a generated big bazaar (5 bazaars, one
// active, 1 vendor per 20 active articles, one link row per article):
//   1. start-up load in process (the bazaar, its articles and the vendors
//      read by the database, and AnbieterZuordnen) against the C API running
//      the same statements into the same records (target: at most 1.5x),
//      and the data module's open with every file checked and after a clean
//      end;
//   2. growth of that load at 10,000, 20,000 and 40,000 active articles
//      (target: at most 2.3x per doubling);
//   3. closing a sale of 5 articles with 20,000 loaded (journal row and sold
//      flags in one transaction) against the C API sending the program's
//      statements (BEGIN IMMEDIATE, the bazaar's row read, the journal INSERT
//      with its receipt number, one UPDATE of the 5 articles with RETURNING,
//      COMMIT) on a copy of the files with the same journal and sync
//      settings, synchronous=EXTRA (target: at most 1.5x).
// Medians over repeated runs with a warm cache, wall-clock and CPU time.
// dir (default: a temporary folder) receives a sub-folder per size, whose
// table files are replaced; it should be on a disk, not on tmpfs.

#include "BenchDaten.h"
#include "BenchMessen.h"
#include "BodenLesen.h"

#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kLadeLaeufe = 15;
constexpr int kVerkaufsLaeufe = 50;
constexpr int kArtikelJeVerkauf = 5;
constexpr int kGroessen[] = {10000, 20000, 40000};
constexpr size_t kHaupt = 1; // the size of the target figures
constexpr int kHauptGroesse = kGroessen[kHaupt];
constexpr double kZielLaden = 1.5;
constexpr double kZielVerkauf = 1.5;
constexpr double kZielWachstum = 2.3;


// ---------------------------------------------------------------- loading

// The program's start-up load, in the controller's order.
std::unique_ptr<Geladen> programmLaden(TVeoDatenbank& db)
{
    auto g = std::make_unique<Geladen>();
    if (!db.Laden(g->info) || !db.Laden(g->artikel, g->info.BoersenNummer) ||
        !db.Laden(g->personen) || !db.AnbieterZuordnen(g->artikel, g->personen))
        abbrechen("the program could not load the tables");
    return g;
}

void geladenPruefen(const Geladen& g, int aktiv)
{
    bool vollstaendig = g.artikel.Anzahl() == aktiv &&
                        g.personen.Anzahl() == aktiv / kArtikelJeAnbieter &&
                        g.info.BoersenNummer == kBoersen;
    for (int32_t i = 0; vollstaendig && i < g.artikel.Anzahl(); ++i)
        vollstaendig = g.artikel.Artikel(i)->Anbieter != nullptr;
    if (!vollstaendig)
        abbrechen("the program loaded other rows than were generated");
}

// One generated bazaar with the program's data module and a raw connection
// over its files, both open for the whole series.
struct Bazar
{
    int aktiv = 0;
    QString ordner;
    std::unique_ptr<TVeObDatenModul> modul;
    sqlite3* boden = nullptr; // the baseline's connection, open like the module's
    Reihe oeffnen, oeffnenUngeprueft, programm, cApi;
    ~Bazar() { sqlite3_close(boden); }
};

void anlegen(Bazar& b, const QString& basis, int aktiv)
{
    b.aktiv = aktiv;
    b.ordner = QDir(basis).filePath(QStringLiteral("bazaar-%1").arg(aktiv));
    const double ms = millisekunden([&] { erzeugen(b.ordner, aktiv); });
    std::printf("generated %d active / %d rows in %.0f ms\n", aktiv, aktiv * kBoersen, ms);
    std::fflush(stdout);
    b.modul = std::make_unique<TVeObDatenModul>(b.ordner);
    geladenPruefen(*programmLaden(b.modul->Datenbank()), aktiv);
    b.boden = boden::dateienOeffnen(b.ordner.toStdString());
}

volatile int64_t g_Senke = 0; // keeps the raw reads from being optimised away

void runde(Bazar& b, bool zaehlt)
{
    // Start-up creates the data module before loading: a tool's module
    // checks every file's pages, the program's only those that may have
    // changed since its last clean end (here: none).
    b.oeffnen.messen([&] { TVeObDatenModul probe(b.ordner, true); }, zaehlt);
    {
        TVeObDatenModul vorher(b.ordner, true, {}, {}, true); // a clean end notes the files
    }
    b.oeffnenUngeprueft.messen([&] { TVeObDatenModul probe(b.ordner, true, {}, {}, true); },
                               zaehlt);
    // Several modules are open so that the sizes can take turns; freeing the
    // records is not part of either load.
    std::unique_ptr<Geladen> g;
    b.programm.messen([&] { g = programmLaden(b.modul->Datenbank()); }, zaehlt);
    g.reset();
    auto bestand = std::make_unique<boden::Bestand>();
    b.cApi.messen([&] { boden::dateienLesen(b.boden, *bestand); }, zaehlt);
    if (static_cast<int>(bestand->artikel.size()) != b.aktiv)
        abbrechen("the baseline read other rows than were generated");
}

// Sizes and methods take turns, so a change in the shared machine's load
// touches all of them alike. Round 0 warms the caches.
void ladenMessen(std::vector<Bazar>& bazare)
{
    for (int lauf = 0; lauf <= kLadeLaeufe; ++lauf)
        for (Bazar& b : bazare)
            runde(b, lauf > 0);
}

// ---------------------------------------------------------------- closing a sale

struct VerkaufZeiten
{
    Reihe programm, roh;
    int64_t verkauftProgramm = 0;
    int64_t verkauftRoh = 0;
};

// The next unsold articles of the bazaar's list, from position naechstes on.
std::vector<TVeoArtikel*> unverkaufte(const TVeoArtikelListe& liste, int32_t& naechstes)
{
    std::vector<TVeoArtikel*> auswahl;
    while (static_cast<int>(auswahl.size()) < kArtikelJeVerkauf && naechstes < liste.Anzahl()) {
        TVeoArtikel* a = liste.Artikel(naechstes++);
        if (!a->Verkauft)
            auswahl.push_back(a);
    }
    if (static_cast<int>(auswahl.size()) < kArtikelJeVerkauf)
        abbrechen("not enough unsold articles");
    return auswahl;
}

VerkaufZeiten verkaufMessen(const QString& ordner, const QString& kopie)
{
    // The module creates the sales journal's file; the copy gets it too.
    {
        TVeObDatenModul anlegen(ordner);
    }
    kopieren(ordner, kopie);
    const QString journal = QStringLiteral("/Verkaeufe.db");
    QFile::remove(kopie + journal);
    if (!QFile::copy(ordner + journal, kopie + journal))
        abbrechen("cannot copy the sales journal");
    VerkaufZeiten z;
    {
        TVeObDatenModul modul(ordner);
        std::unique_ptr<Geladen> g = programmLaden(modul.Datenbank());
        sqlite3* db = rohOeffnen(kopie, true);
        Befehl anhaengen(db, "ATTACH DATABASE ? AS Verkaeufe");
        anhaengen.text(1, (kopie + journal).toStdString()).ausfuehren();
        exec(db, "PRAGMA Verkaeufe.journal_mode = DELETE");
        exec(db, "PRAGMA Verkaeufe.synchronous = EXTRA");
        // The program's statements, prepared once as it keeps them.
        Befehl aktiv(db, "SELECT BoerseActive FROM BoersenInfo WHERE BoersenNummer = ?");
        Befehl eintragen(db, "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, "
                             "Summe, Artikel, Beleg) SELECT ?, ?, ?, ?, ?, ?, "
                             "coalesce(max(Beleg), 0) + 1 FROM Verkaeufe WHERE BoersenNummer = ? "
                             "ON CONFLICT (VerkaufsId) DO NOTHING RETURNING Beleg");
        Befehl verkaufen(db, "UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer IN "
                             "(?,?,?,?,?) AND Verkauft = 0 RETURNING ArtikelNummer");
        int32_t naechstes = 0;
        // Run 0 warms up.
        for (int lauf = 0; lauf <= kVerkaufsLaeufe; ++lauf) {
            const std::vector<TVeoArtikel*> auswahl = unverkaufte(g->artikel, naechstes);
            TVeoVerkaufsbeleg beleg{QUuid::createUuid().toString(QUuid::WithoutBraces),
                                    QStringLiteral("Kasse 1"), QDateTime::currentDateTime(),
                                    g->info.BoersenNummer, auswahl};
            z.programm.messen(
                [&] {
                    TVeoFehler f;
                    if (!modul.Datenbank().VerkaufSpeichern(beleg, &f))
                        abbrechen("VerkaufSpeichern failed: " + f.Text().toStdString());
                },
                lauf > 0);
            const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            std::string nummern;
            for (const TVeoArtikel* a : auswahl)
                nummern += (nummern.empty() ? "" : " ") + std::to_string(a->ArtikelNummer);
            z.roh.messen(
                [&] {
                    exec(db, "BEGIN IMMEDIATE");
                    if (aktiv.zahl(1, beleg.BoersenNummer).zeilen() != 1)
                        abbrechen("the bazaar is not active");
                    eintragen.text(1, id)
                        .text(2, "Kasse 1")
                        .text(3, "2026-01-01T10:00:00.000")
                        .zahl(4, beleg.BoersenNummer)
                        .real(5, beleg.Summe())
                        .text(6, nummern)
                        .zahl(7, beleg.BoersenNummer)
                        .zeilen();
                    for (int i = 0; i < kArtikelJeVerkauf; ++i)
                        verkaufen.zahl(i + 1, auswahl[static_cast<size_t>(i)]->ArtikelNummer);
                    if (verkaufen.zeilen() != kArtikelJeVerkauf)
                        abbrechen("an article was sold already");
                    exec(db, "COMMIT");
                },
                lauf > 0);
            for (TVeoArtikel* a : auswahl)
                a->Verkauft = true; // as the controller marks them after the close
        }
        sqlite3_close(db);
    }
    z.verkauftProgramm = verkaufteZeilen(ordner);
    z.verkauftRoh = verkaufteZeilen(kopie);
    return z;
}

// ---------------------------------------------------------------- report

void ladenBerichten(const std::vector<Bazar>& bazare)
{
    std::printf("\n1. Start-up load in process: the program's reads against the C API running "
                "the same statements into the same records (bench/BodenLesen.h), on open "
                "connections (median of %d runs; ms wall, CPU in brackets; ratios min / median "
                "/ max within rounds)\n",
                kLadeLaeufe);
    std::printf("   %-6s %17s %17s %20s %20s %12s %12s\n", "active", "program", "C API",
                "ratio wall", "ratio CPU", "module open", "unchanged");
    for (const Bazar& b : bazare) {
        const Reihe& p = b.programm;
        const Reihe& r = b.cApi;
        std::printf("   %-6d %8.2f (%6.2f) %8.2f (%6.2f) %20s %20s %12.2f %12.2f\n", b.aktiv,
                    p.Wand(), p.Cpu(), r.Wand(), r.Cpu(), text(spanne(p.wand, r.wand)).c_str(),
                    text(spanne(p.cpu, r.cpu)).c_str(), b.oeffnen.Wand(),
                    b.oeffnenUngeprueft.Wand());
    }
    const Bazar& b = bazare[kHaupt];
    const Spanne wand = spanne(b.programm.wand, b.cApi.wand);
    std::printf("   target at %d: program <= %.1fx the C API: median %.2fx %s\n", b.aktiv,
                kZielLaden, wand.median, urteil(wand.median, kZielLaden));
    std::printf("   (\"module open\": every file's pages checked, as a tool opens them; "
                "\"unchanged\": the program's start after a clean end)\n");
}

void wachstumBerichten(const std::vector<Bazar>& bazare)
{
    std::printf("\n2. Growth of the program's load (target: <= %.1fx per doubling)\n",
                kZielWachstum);
    for (size_t i = 1; i < bazare.size(); ++i) {
        const Bazar& vorher = bazare[i - 1];
        const Bazar& b = bazare[i];
        const double w = verhaeltnis(b.programm.wand, vorher.programm.wand);
        const double c = verhaeltnis(b.programm.cpu, vorher.programm.cpu);
        std::printf("   %6d -> %6d: program wall %.2fx %s, CPU %.2fx %s   (C API wall "
                    "%.2fx, CPU %.2fx)\n",
                    vorher.aktiv, b.aktiv, w, urteil(w, kZielWachstum), c, urteil(c, kZielWachstum),
                    verhaeltnis(b.cApi.wand, vorher.cApi.wand),
                    verhaeltnis(b.cApi.cpu, vorher.cApi.cpu));
    }
}

void verkaufBerichten(const VerkaufZeiten& z)
{
    const Spanne faktor = spanne(z.programm.wand, z.roh.wand);
    std::printf("\n3. Closing a sale of %d articles with %d loaded (median of %d runs; ms wall, "
                "CPU in brackets)\n",
                kArtikelJeVerkauf, kHauptGroesse, kVerkaufsLaeufe);
    std::printf("   program VerkaufSpeichern %.3f (%.3f)   C API, the same 5 statements %.3f "
                "(%.3f)\n",
                z.programm.Wand(), z.programm.Cpu(), z.roh.Wand(), z.roh.Cpu());
    std::printf("   ratio wall %s (target <= %.1fx) %s\n", text(faktor).c_str(), kZielVerkauf,
                urteil(faktor.median, kZielVerkauf));
    std::printf("   check: sold rows program %lld, copy %lld %s\n",
                static_cast<long long>(z.verkauftProgramm), static_cast<long long>(z.verkauftRoh),
                z.verkauftProgramm == z.verkauftRoh ? "(equal)" : "(DIFFERENT)");
}

long spitzenSpeicherKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

void kopfzeile(const QString& ordner)
{
    std::printf("bench_daten: SQLite %s, folder %s%s\n", sqlite3_libversion(), qPrintable(ordner),
                aufTmpfs(ordner) ? " (tmpfs: syncs cost nothing here!)" : "");
    std::printf("bazaar: %d bazaars, the last active; 1 vendor per %d active articles; one link "
                "row per article\n",
                kBoersen, kArtikelJeAnbieter);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString basis =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    kopf("bench_daten: the data layer on the table files against the SQLite C API",
         std::string("Release build, files with rollback journal and synchronous=EXTRA") +
             (aufTmpfs(basis) ? " (ON TMPFS: the syncs cost nothing)" : ""));
    kopfzeile(basis);

    std::vector<Bazar> bazare(std::size(kGroessen));
    const long startKb = spitzenSpeicherKb();
    // The main size first, so the peak memory is that of loading it.
    anlegen(bazare[kHaupt], basis, kGroessen[kHaupt]);
    const long speicherKb = spitzenSpeicherKb();
    for (size_t i = 0; i < bazare.size(); ++i)
        if (i != kHaupt)
            anlegen(bazare[i], basis, kGroessen[i]);
    ladenMessen(bazare);
    ladenBerichten(bazare);
    wachstumBerichten(bazare);
    bazare.clear();

    const QString haupt = QDir(basis).filePath(QStringLiteral("bazaar-%1").arg(kHauptGroesse));
    verkaufBerichten(verkaufMessen(haupt, haupt + QStringLiteral("-raw")));
    std::printf("\npeak memory (ru_maxrss) after loading %d articles: %.1f MB (%.1f MB before)\n",
                kHauptGroesse, static_cast<double>(speicherKb) / 1024.0,
                static_cast<double>(startKb) / 1024.0);
    fuss("bench_daten");
    return 0;
}
