// Usage (Release build): cmake --build build --target bench_daten && build/bench/bench_daten [dir]
//
// Data layer against raw SQLite on a generated big bazaar (5 bazaars, one
// active, 1 vendor per 20 active articles, one link row per article):
//   1. start-up load (the bazaar, its articles and the vendors read by the
//      database, and AnbieterZuordnen) against the C API and the sqlite3 shell reading
//      SELECT * of Artikel, Personen and Anbieter (target: at most 3x);
//   2. growth of that load at 10,000, 20,000 and 40,000 active articles
//      (target: at most 2.3x per doubling);
//   3. closing a sale of 5 articles with 20,000 loaded (journal row and sold
//      flags in one transaction) against a C-API transaction of the journal
//      INSERT and 5 UPDATEs on a copy of the files with the same journal and
//      sync settings (target: at most 1.5x).
// Medians over repeated runs with a warm cache, wall-clock and CPU time.
// dir (default: a temporary folder) receives a sub-folder per size, whose
// table files are replaced; it should be on a disk, not on tmpfs.

#include "BenchDaten.h"
#include "BenchMessen.h"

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
constexpr double kZielLaden = 3.0;
constexpr double kZielVerkauf = 1.5;
constexpr double kZielWachstum = 2.3;

const char* const kGelesen[] = {"Artikel", "Personen", "Anbieter"};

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

// Steps through every row and reads every column, without copying.
int64_t rohLesen(sqlite3* db, const std::string& sql)
{
    Befehl abfrage(db, sql);
    sqlite3_stmt* s = abfrage.stmt();
    int64_t summe = 0;
    const int spalten = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < spalten; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                summe += sqlite3_column_int64(s, c);
                break;
            case SQLITE_FLOAT:
                summe += static_cast<int64_t>(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT:
                summe += sqlite3_column_text(s, c)[0] + sqlite3_column_bytes(s, c);
                break;
            default:
                break;
            }
        }
    }
    pruefen(rc, db, sql);
    return summe;
}

int64_t rohAllesLesen(sqlite3* db)
{
    int64_t summe = 0;
    for (const char* t : kGelesen)
        summe += rohLesen(db, std::string("SELECT * FROM ") + t);
    return summe;
}

// The statements the program runs at start-up, read raw: the cost of SQLite
// alone for the program's work.
int64_t rohWieProgrammLesen(sqlite3* db)
{
    return rohLesen(db, "SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, "
                        "Titel, BoersenNummer, BoerseActive FROM BoersenInfo WHERE BoerseActive "
                        "<> 0 ORDER BY BoersenNummer") +
           rohLesen(db, "SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, BoersenNummer FROM "
                        "Artikel WHERE BoersenNummer = " +
                            std::to_string(kBoersen) + " ORDER BY ArtikelNummer") +
           rohLesen(db, "SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname FROM "
                        "Personen ORDER BY PersonenNummer") +
           rohLesen(db, "SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid");
}

// The sqlite3 shell, one process per table, output to /dev/null.
void shellLesen(const QString& shell, const QString& ordner)
{
    for (const char* t : kGelesen) {
        const std::string datei = pfad(ordner, t);
        const std::string sql = std::string("SELECT * FROM ") + t;
        const QByteArray programm = shell.toLocal8Bit();
        const pid_t kind = fork();
        if (kind == 0) {
            const int leer = open("/dev/null", O_WRONLY);
            dup2(leer, STDOUT_FILENO);
            execl(programm.constData(), "sqlite3", datei.c_str(), sql.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            abbrechen("the sqlite3 shell failed on " + datei);
    }
}

// One generated bazaar with the program's data module and a raw connection
// over its files, both open for the whole series.
struct Bazar
{
    int aktiv = 0;
    QString ordner;
    std::unique_ptr<TVeObDatenModul> modul;
    sqlite3* roh = nullptr;
    Reihe oeffnen, programm, rohAlles, rohWieProgramm, shell;
    ~Bazar() { sqlite3_close(roh); }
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
    b.roh = rohOeffnen(b.ordner, true);
}

volatile int64_t g_Senke = 0; // keeps the raw reads from being optimised away

void runde(Bazar& b, const QString& shell, bool zaehlt)
{
    // Start-up creates the data module before loading; it checks the files.
    b.oeffnen.messen([&] { TVeObDatenModul probe(b.ordner); }, zaehlt);
    // Several modules are open so that the sizes can take turns.
    std::unique_ptr<Geladen> g;
    b.programm.messen([&] { g = programmLaden(b.modul->Datenbank()); }, zaehlt);
    g.reset(); // freeing the lists is not part of the load
    b.rohAlles.messen([&] { g_Senke = g_Senke + rohAllesLesen(b.roh); }, zaehlt);
    b.rohWieProgramm.messen([&] { g_Senke = g_Senke + rohWieProgrammLesen(b.roh); }, zaehlt);
    if (!shell.isEmpty())
        b.shell.messen([&] { shellLesen(shell, b.ordner); }, zaehlt);
}

// Sizes and methods take turns, so a change in the shared machine's load
// touches all of them alike. Round 0 warms the caches.
void ladenMessen(std::vector<Bazar>& bazare, const QString& shell)
{
    for (int lauf = 0; lauf <= kLadeLaeufe; ++lauf)
        for (Bazar& b : bazare)
            runde(b, shell, lauf > 0);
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
        Befehl eintragen(db, "INSERT INTO Verkaeufe.Verkaeufe (VerkaufsId, Kasse, Zeit, "
                             "BoersenNummer, Summe, Artikel) VALUES (?, ?, ?, ?, ?, ?)");
        Befehl verkaufen(
            db, "UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer = ? AND Verkauft = 0");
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
                    eintragen.text(1, id)
                        .text(2, "Kasse 1")
                        .text(3, "2026-01-01T10:00:00.000")
                        .zahl(4, beleg.BoersenNummer)
                        .real(5, beleg.Summe())
                        .text(6, nummern)
                        .ausfuehren();
                    for (TVeoArtikel* a : auswahl)
                        verkaufen.zahl(1, a->ArtikelNummer).ausfuehren();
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
    std::printf("\n1. Start-up load (median of %d runs; ms wall, CPU in brackets; a ratio is "
                "the median of the ratios within each round)\n",
                kLadeLaeufe);
    std::printf("   %-6s %17s %17s %14s %15s %12s %12s\n", "active", "program", "C-API *",
                "ratio wall/CPU", "C-API same SQL", "sqlite3 CLI", "module open");
    for (const Bazar& b : bazare) {
        const Reihe& p = b.programm;
        const Reihe& r = b.rohAlles;
        std::printf("   %-6d %8.2f (%6.2f) %8.2f (%6.2f) %6.2fx/%5.2fx %15.2f ", b.aktiv, p.Wand(),
                    p.Cpu(), r.Wand(), r.Cpu(), verhaeltnis(p.wand, r.wand),
                    verhaeltnis(p.cpu, r.cpu), b.rohWieProgramm.Wand());
        if (b.shell.wand.empty())
            std::printf("%12s ", "n/a");
        else
            std::printf("%12.2f ", b.shell.Wand());
        std::printf("%12.2f\n", b.oeffnen.Wand());
    }
    const Bazar& b = bazare[kHaupt];
    const double wand = verhaeltnis(b.programm.wand, b.rohAlles.wand);
    const double cpu = verhaeltnis(b.programm.cpu, b.rohAlles.cpu);
    std::printf("   target at %d: program <= %.1fx C-API SELECT *: wall %.2fx %s, CPU %.2fx %s\n",
                b.aktiv, kZielLaden, wand, urteil(wand, kZielLaden), cpu, urteil(cpu, kZielLaden));
    std::printf("   (with the module open before the load: wall %.2fx)\n",
                (b.oeffnen.Wand() + b.programm.Wand()) / b.rohAlles.Wand());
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
        std::printf("   %6d -> %6d: program wall %.2fx %s, CPU %.2fx %s   (C-API SELECT * wall "
                    "%.2fx, CPU %.2fx)\n",
                    vorher.aktiv, b.aktiv, w, urteil(w, kZielWachstum), c, urteil(c, kZielWachstum),
                    verhaeltnis(b.rohAlles.wand, vorher.rohAlles.wand),
                    verhaeltnis(b.rohAlles.cpu, vorher.rohAlles.cpu));
    }
}

void verkaufBerichten(const VerkaufZeiten& z)
{
    const double faktor = verhaeltnis(z.programm.wand, z.roh.wand);
    std::printf("\n3. Closing a sale of %d articles with %d loaded (median of %d runs; ms wall, "
                "CPU in brackets)\n",
                kArtikelJeVerkauf, kHauptGroesse, kVerkaufsLaeufe);
    std::printf("   program VerkaufSpeichern %.3f (%.3f)   C-API BEGIN IMMEDIATE, INSERT, %d "
                "UPDATE, COMMIT %.3f (%.3f)\n",
                z.programm.Wand(), z.programm.Cpu(), kArtikelJeVerkauf, z.roh.Wand(), z.roh.Cpu());
    std::printf("   ratio wall %.2fx (target <= %.1fx) %s\n", faktor, kZielVerkauf,
                urteil(faktor, kZielVerkauf));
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
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    kopfzeile(basis);

    std::vector<Bazar> bazare(std::size(kGroessen));
    const long startKb = spitzenSpeicherKb();
    // The main size first, so the peak memory is that of loading it.
    anlegen(bazare[kHaupt], basis, kGroessen[kHaupt]);
    const long speicherKb = spitzenSpeicherKb();
    for (size_t i = 0; i < bazare.size(); ++i)
        if (i != kHaupt)
            anlegen(bazare[i], basis, kGroessen[i]);
    ladenMessen(bazare, shell);
    ladenBerichten(bazare);
    wachstumBerichten(bazare);
    bazare.clear();

    const QString haupt = QDir(basis).filePath(QStringLiteral("bazaar-%1").arg(kHauptGroesse));
    verkaufBerichten(verkaufMessen(haupt, haupt + QStringLiteral("-raw")));
    std::printf("\npeak memory (ru_maxrss) after loading %d articles: %.1f MB (%.1f MB before)\n",
                kHauptGroesse, static_cast<double>(speicherKb) / 1024.0,
                static_cast<double>(startKb) / 1024.0);
    return 0;
}
