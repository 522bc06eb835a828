// Usage (Release build): build-release/bench/bench_import [dir] [--runden N]
//
// The returned article lists of a real bazaar: 350 vendors, one list of 50
// rows each (17,500 articles), as .xlsx and as .csv files.
//   1. Writing: TVeoArtikelImport::Importieren of the checked lists (the
//      articles, their link rows and the lists' fingerprints in one
//      transaction) against the SQLite C API running the same statements
//      (the articles and then their link rows 128 to an INSERT, one row per
//      list) in one transaction over the same attached files with the same journal
//      and sync settings (journal_mode DELETE, synchronous EXTRA: every
//      commit on the disk). Target: at most 2x.
//   2. The whole import: reading and checking the 350 files and writing,
//      against the same C-API write, which reads no files (so this ratio
//      also holds the reading of the spreadsheets).
// Each round runs the program and the baseline on fresh copies of the same
// data folder, their order alternating; the ratios are taken within a round
// and given as min/median/max. dir (default: a temporary folder) should be
// on a disk, not on tmpfs.

#include "BenchMessen.h"

#include "data/VebDmo.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoImport.h"
#include "data/VeoPersonenListe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAnbieter = 350;
constexpr int kZeilen = 50;
constexpr int kBoerse = 1;

const char* const kDateien[] = {"Personen",        "Anbieter",  "Artikel",
                                "BoersenInfo",     "Verkaeufe", "Schichten",
                                "BoersenAnbieter", "Kontakte",  "Importe"};

[[noreturn]] void abbrechen(const QString& was)
{
    std::fprintf(stderr, "bench_import: %s\n", qPrintable(was));
    std::exit(1);
}

QString beschreibung(int anbieter, int zeile)
{
    static const char* const kWoerter[] = {"Jacke", "Hose",   "Pullover", "Kleid", "Schuhe",
                                           "Mütze", "Puzzle", "Buch",     "Ball",  "Rucksack"};
    return QStringLiteral("%1 Gr. %2 #%3")
        .arg(QString::fromUtf8(kWoerter[(anbieter + zeile) % 10]))
        .arg(80 + 6 * (zeile % 12))
        .arg(zeile);
}

double preis(int anbieter, int zeile)
{
    return 0.5 * ((anbieter * 7 + zeile * 13) % 60 + 1);
}

// The data folder every round starts from: the tables, an active bazaar and
// the vendors 1..350.
void grundbestandAnlegen(const QString& ordner)
{
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);
    {
        TVeObDatenModul modul(ordner, true, {}, QStringLiteral("bench"));
        if (!modul.StartFehler().isEmpty())
            abbrechen(modul.StartFehler().first().Text());
        TVeoDatenbank& db = modul.Datenbank();
        TVeoBoersenInfo info;
        db.Laden(info);
        info.Titel = QStringLiteral("Herbstbörse");
        info.BoerseActive = true;
        info.Status = Neu;
        TVeoFehler f;
        if (!db.Speichern(info, &f))
            abbrechen(f.Text());
        TVeoPersonenListe personen;
        for (int i = 1; i <= kAnbieter; ++i) {
            TVeoPersonen* p = personen.NeuePerson();
            p->PersonenNummer = i;
            p->Initialen = QStringLiteral("A%1").arg(i);
            p->Name = QStringLiteral("Name %1").arg(i);
        }
        if (!db.Speichern(personen, &f))
            abbrechen(f.Text());
    }
}

void listenSchreiben(const QString& ordner)
{
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner + QStringLiteral("/csv"));
    QDir().mkpath(ordner + QStringLiteral("/xlsx"));
    for (int a = 1; a <= kAnbieter; ++a) {
        const QString name = QStringLiteral("Anbieter %1").arg(a, 3, 10, QLatin1Char('0'));
        QFile csv(ordner + QStringLiteral("/csv/") + name + QStringLiteral(".csv"));
        if (!csv.open(QIODevice::WriteOnly))
            abbrechen(csv.fileName());
        QString text = QStringLiteral("Anbieter-Nr.;%1\nBeschreibung;Preis\n").arg(a);
        for (int z = 0; z < kZeilen; ++z)
            text += QStringLiteral("%1;%2\n").arg(
                beschreibung(a, z),
                QString::number(preis(a, z), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
        csv.write(text.toUtf8());

        const QByteArray pfad =
            QFile::encodeName(ordner + QStringLiteral("/xlsx/") + name + QStringLiteral(".xlsx"));
        lxw_workbook* buch = workbook_new(pfad.constData());
        lxw_worksheet* blatt = workbook_add_worksheet(buch, "Artikel");
        worksheet_write_string(blatt, 0, 0, "Anbieter-Nr.", nullptr);
        worksheet_write_number(blatt, 0, 1, a, nullptr);
        worksheet_write_string(blatt, 6, 0, "Beschreibung", nullptr);
        worksheet_write_string(blatt, 6, 1, "Preis", nullptr);
        for (int z = 0; z < kZeilen; ++z) {
            worksheet_write_string(blatt, static_cast<lxw_row_t>(7 + z), 0,
                                   beschreibung(a, z).toUtf8().constData(), nullptr);
            worksheet_write_number(blatt, static_cast<lxw_row_t>(7 + z), 1, preis(a, z), nullptr);
        }
        if (workbook_close(buch) != LXW_NO_ERROR)
            abbrechen(QString::fromLocal8Bit(pfad));
    }
}

void kopieren(const QString& von, const QString& nach)
{
    QDir(nach).removeRecursively();
    QDir().mkpath(nach);
    for (const QString& d : QDir(von).entryList(QDir::Files))
        if (!QFile::copy(von + QLatin1Char('/') + d, nach + QLatin1Char('/') + d))
            abbrechen(QStringLiteral("Kopie von ") + d);
}

struct Zeit
{
    double schreiben = 0.0; // ms, the write alone
    double ganz = 0.0;      // ms, reading and checking the files and writing
};

// The program: the lists of the folder checked, then imported.
Zeit programm(const QString& daten, const QString& listen)
{
    TVeObDatenModul modul(daten, true, {}, QStringLiteral("bench"));
    TVeoDatenbank& db = modul.Datenbank();
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    TVeoFehler f;
    if (!db.Laden(info, &f) || !db.Laden(personen, &f) ||
        !db.Laden(artikel, info.BoersenNummer, &f))
        abbrechen(f.Text());
    TVeoArtikelImport import(db, personen, artikel, info);
    Zeit t;
    const auto beginn = bench::Uhr::now();
    std::vector<TVeoImportDatei> dateien;
    for (const QString& pfad : TVeoArtikelImport::DateienIm(listen))
        dateien.push_back(import.Pruefen(pfad));
    const auto geprueft = bench::Uhr::now();
    int geschrieben = 0;
    if (!import.Importieren(dateien, &geschrieben, &f))
        abbrechen(f.Text());
    const auto ende = bench::Uhr::now();
    if (geschrieben != kAnbieter * kZeilen)
        abbrechen(QStringLiteral("%1 Artikel geschrieben").arg(geschrieben));
    t.schreiben = bench::ms(geprueft, ende);
    t.ganz = bench::ms(beginn, ende);
    personen.Leeren();
    artikel.Leeren();
    return t;
}

void pruefe(int rc, sqlite3* db, const char* was)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        abbrechen(QStringLiteral("%1: %2").arg(QLatin1String(was),
                                               QString::fromUtf8(sqlite3_errmsg(db))));
}

// Rows many to a statement: blocks of 128 rows, halving for the rest, a
// statement prepared per block size.
void bloecke(sqlite3* db, const std::string& einfuegen, int spalten, int alle,
             const std::function<void(sqlite3_stmt*, int)>& binden,
             const std::function<void(int)>& danach)
{
    std::map<int, sqlite3_stmt*> anweisungen;
    for (int erste = 0; erste < alle;) {
        int zeilen = 128;
        while (zeilen > alle - erste)
            zeilen /= 2;
        sqlite3_stmt*& st = anweisungen[zeilen];
        if (!st) {
            std::string zeile = "(";
            for (int c = 0; c < spalten; ++c)
                zeile += c ? ", ?" : "?";
            zeile += ")";
            std::string sql = einfuegen;
            for (int z = 0; z < zeilen; ++z)
                sql += (z ? ", " : "") + zeile;
            pruefe(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, "prepare");
        }
        binden(st, zeilen);
        pruefe(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
        danach(zeilen);
        erste += zeilen;
    }
    for (auto& [n, st] : anweisungen)
        sqlite3_finalize(st);
}

// The same rows through the C API: the connection set up as the program's
// table store sets up its own, the same statements in one transaction.
double grundlinie(const QString& daten)
{
    sqlite3* db = nullptr;
    const auto datei = [&](const char* name) {
        return QFile::encodeName(daten + QLatin1Char('/') + QLatin1String(name) +
                                 QStringLiteral(".db"));
    };
    pruefe(sqlite3_open(datei(kDateien[0]).constData(), &db), db, "open");
    sqlite3_busy_timeout(db, 5000);
    for (size_t i = 1; i < std::size(kDateien); ++i) {
        const std::string sql =
            "ATTACH DATABASE '" + datei(kDateien[i]).toStdString() + "' AS \"" + kDateien[i] + "\"";
        pruefe(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, "attach");
    }
    for (const char* s : {"main", "Anbieter", "Artikel", "BoersenInfo", "Verkaeufe", "Schichten",
                          "BoersenAnbieter", "Kontakte", "Importe"}) {
        const std::string name = std::string(s) == "main" ? "main" : s;
        sqlite3_exec(db, ("PRAGMA \"" + name + "\".journal_mode = DELETE").c_str(), nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db, ("PRAGMA \"" + name + "\".synchronous = EXTRA").c_str(), nullptr, nullptr,
                     nullptr);
    }
    // The rows as the program has them after checking: built before the clock runs.
    std::vector<std::string> texte;
    for (int a = 1; a <= kAnbieter; ++a)
        for (int z = 0; z < kZeilen; ++z)
            texte.push_back(beschreibung(a, z).toStdString());

    const auto beginn = bench::Uhr::now();
    pruefe(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
    // The rows many to a statement, in blocks of 128 halving for the rest,
    // each block's numbers counted back from its last one: as the program.
    std::vector<std::pair<int, int>> links; // article number, vendor
    links.reserve(static_cast<size_t>(kAnbieter * kZeilen));
    size_t i = 0;
    bloecke(
        db, "INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft) VALUES ", 4,
        kAnbieter * kZeilen,
        [&](sqlite3_stmt* st, int zeilen) {
            for (int k = 0; k < zeilen; ++k, ++i) {
                const int a = static_cast<int>(i) / kZeilen + 1, z = static_cast<int>(i) % kZeilen;
                sqlite3_bind_text(st, 4 * k + 1, texte[i].c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 4 * k + 2, kBoerse);
                sqlite3_bind_double(st, 4 * k + 3, preis(a, z));
                sqlite3_bind_int(st, 4 * k + 4, 0);
            }
        },
        [&](int zeilen) {
            const int letzte = static_cast<int>(sqlite3_last_insert_rowid(db));
            for (int k = 0; k < zeilen; ++k) {
                const size_t j = i - static_cast<size_t>(zeilen - k);
                links.emplace_back(letzte - (zeilen - 1 - k), static_cast<int>(j) / kZeilen + 1);
            }
        });
    size_t l = 0;
    bloecke(
        db, "INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) VALUES ", 2,
        static_cast<int>(links.size()),
        [&](sqlite3_stmt* st, int zeilen) {
            for (int k = 0; k < zeilen; ++k, ++l) {
                sqlite3_bind_int(st, 2 * k + 1, links[l].first);
                sqlite3_bind_int(st, 2 * k + 2, links[l].second);
            }
        },
        [](int) {});
    sqlite3_stmt* vermerk = nullptr;
    pruefe(sqlite3_prepare_v2(db,
                              "INSERT INTO Importe (Fingerabdruck, BoersenNummer, PersonenNummer, "
                              "Datei, Zeit, Artikel) VALUES (?, ?, ?, ?, ?, ?)",
                              -1, &vermerk, nullptr),
           db, "prepare");
    for (int a = 1; a <= kAnbieter; ++a) {
        const std::string abdruck(64, static_cast<char>('a' + a % 26));
        sqlite3_bind_text(vermerk, 1, abdruck.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(vermerk, 2, kBoerse);
        sqlite3_bind_int(vermerk, 3, a);
        sqlite3_bind_text(vermerk, 4, "Anbieter.xlsx", -1, SQLITE_STATIC);
        sqlite3_bind_text(vermerk, 5, "2026-12-17T14:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(vermerk, 6, kZeilen);
        pruefe(sqlite3_step(vermerk), db, "vermerk");
        sqlite3_reset(vermerk);
    }
    sqlite3_finalize(vermerk);
    pruefe(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double t = bench::ms(beginn, bench::Uhr::now());
    sqlite3_close(db);
    return t;
}

void zeile(const char* was, const std::vector<double>& q, double ziel)
{
    std::vector<double> s = q;
    std::sort(s.begin(), s.end());
    std::printf("  %-44s %5.2fx  %5.2fx  %5.2fx", was, s.front(), bench::median(s), s.back());
    if (ziel > 0)
        std::printf("   (target <= %.1fx: %s)", ziel, bench::urteil(bench::median(s), ziel));
    std::printf("\n");
}

double lastdurchschnitt()
{
    double last[3] = {0, 0, 0};
    return getloadavg(last, 3) > 0 ? last[0] : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumente = app.arguments().mid(1);
    int runden = 7;
    const qsizetype r = argumente.indexOf(QStringLiteral("--runden"));
    if (r >= 0 && r + 1 < argumente.size()) {
        runden = std::max(1, argumente[r + 1].toInt());
        argumente.remove(r, 2);
    }
    QTemporaryDir temp;
    const QString basis =
        !argumente.isEmpty() ? QDir(argumente.first()).absolutePath() : temp.path();
    const QString grund = basis + QStringLiteral("/grund");
    const QString listen = basis + QStringLiteral("/listen");
    std::printf("bench_import: %d lists of %d rows (%d articles), %d rounds, folder %s%s\n",
                kAnbieter, kZeilen, kAnbieter * kZeilen, runden, qPrintable(basis),
                bench::aufTmpfs(basis) ? " (tmpfs: fsync costs nothing here!)" : "");
    std::printf("SQLite: journal_mode DELETE, synchronous EXTRA on every file; load average "
                "%.2f at start\n",
                lastdurchschnitt());
    grundbestandAnlegen(grund);
    listenSchreiben(listen);

    std::vector<double> schreiben[2], ganz[2], linie;
    const char* const arten[] = {"xlsx", "csv"};
    for (int runde = 0; runde < runden; ++runde) {
        const QString a = basis + QStringLiteral("/a"), b = basis + QStringLiteral("/b");
        const auto linieLaufen = [&] {
            kopieren(grund, b);
            linie.push_back(grundlinie(b));
        };
        if (runde % 2)
            linieLaufen();
        for (int art = 0; art < 2; ++art) {
            kopieren(grund, a);
            const Zeit t = programm(a, listen + QLatin1Char('/') + QLatin1String(arten[art]));
            schreiben[art].push_back(t.schreiben);
            ganz[art].push_back(t.ganz);
        }
        if (runde % 2 == 0)
            linieLaufen();
    }
    std::printf("\nmedian times: C API write %.0f ms; program write %.0f ms (xlsx run), %.0f ms "
                "(csv run); whole import %.0f ms (xlsx), %.0f ms (csv)\n",
                bench::median(linie), bench::median(schreiben[0]), bench::median(schreiben[1]),
                bench::median(ganz[0]), bench::median(ganz[1]));
    std::printf("ratios to the C API write, within each round:   min     median  max\n");
    std::vector<double> q;
    for (int art = 0; art < 2; ++art) {
        q.clear();
        for (size_t i = 0; i < linie.size(); ++i)
            q.push_back(schreiben[art][i] / linie[i]);
        zeile(art == 0 ? "write of the checked lists (xlsx run)"
                       : "write of the checked lists (csv run)",
              q, 2.0);
    }
    for (int art = 0; art < 2; ++art) {
        q.clear();
        for (size_t i = 0; i < linie.size(); ++i)
            q.push_back(ganz[art][i] / linie[i]);
        zeile(art == 0 ? "whole import, reading 350 .xlsx files"
                       : "whole import, reading 350 .csv files",
              q, 0);
    }
    std::printf("load average at end %.2f\n", lastdurchschnitt());
    return 0;
}
