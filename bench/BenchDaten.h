#pragma once
// The big bazaar of the benchmarks, written straight through the SQLite C API:
// 5 bazaars, the last one active, 1 vendor per 20 active articles, one link
// row per article. Also the raw connection over the four table files, set up
// like the program's table store.

#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoPersonenListe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The database of the data module that lives now.
inline TVeoDatenbank& Datenbank()
{
    return VeObDatenModul->Datenbank();
}

namespace bench {

// What the program loads at start: the bazaar, its articles, the vendors.
struct Geladen
{
    TVeoBoersenInfo info;
    TVeoArtikelBestand artikel;
    TVeoPersonenListe personen;
    ~Geladen()
    {
        personen.Leeren();
        artikel.Leeren();
    }
};

inline constexpr int kBoersen = 5;
inline constexpr int kArtikelJeAnbieter = 20;

// The tables in the order in which the data module attaches them: the first
// file is the connection's main database.
inline const char* const kTabellen[] = {"Personen", "Anbieter", "Artikel", "BoersenInfo"};

[[noreturn]] inline void abbrechen(const std::string& was)
{
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                      : QStringLiteral("bench");
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), was.c_str());
    std::exit(1);
}

inline void pruefen(int rc, sqlite3* db, const std::string& was)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        abbrechen(was + ": " + sqlite3_errmsg(db));
}

inline std::string pfad(const QString& ordner, const char* tabelle)
{
    return QDir(ordner)
        .filePath(QString::fromLatin1(tabelle) + QStringLiteral(".db"))
        .toStdString();
}

// A prepared statement of the raw connection.
class Befehl
{
public:
    Befehl(sqlite3* db, const std::string& sql) : m_Db(db), m_Sql(sql)
    {
        pruefen(sqlite3_prepare_v2(db, sql.c_str(), -1, &m_Stmt, nullptr), db, sql);
    }
    ~Befehl() { sqlite3_finalize(m_Stmt); }
    Befehl(const Befehl&) = delete;
    Befehl& operator=(const Befehl&) = delete;

    Befehl& zahl(int i, sqlite3_int64 wert)
    {
        sqlite3_bind_int64(m_Stmt, i, wert);
        return *this;
    }
    Befehl& real(int i, double wert)
    {
        sqlite3_bind_double(m_Stmt, i, wert);
        return *this;
    }
    Befehl& text(int i, const std::string& wert)
    {
        sqlite3_bind_text(m_Stmt, i, wert.c_str(), static_cast<int>(wert.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void ausfuehren()
    {
        pruefen(sqlite3_step(m_Stmt), m_Db, m_Sql);
        sqlite3_reset(m_Stmt);
    }
    // Steps to the end (a statement with RETURNING gives rows); the rows.
    int zeilen()
    {
        int n = 0, rc;
        while ((rc = sqlite3_step(m_Stmt)) == SQLITE_ROW)
            ++n;
        pruefen(rc, m_Db, m_Sql);
        sqlite3_reset(m_Stmt);
        return n;
    }
    sqlite3_stmt* stmt() const { return m_Stmt; }

private:
    sqlite3* m_Db;
    std::string m_Sql;
    sqlite3_stmt* m_Stmt = nullptr;
};

inline void exec(sqlite3* db, const std::string& sql)
{
    pruefen(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql);
}

// A raw connection set up like the table store's: main file plus the other
// three attached under their table names, rollback journal, synchronous=EXTRA.
// For generating, durability is switched off.
inline sqlite3* rohOeffnen(const QString& ordner, bool dauerhaft)
{
    sqlite3* db = nullptr;
    pruefen(sqlite3_open(pfad(ordner, kTabellen[0]).c_str(), &db), db, "open");
    sqlite3_busy_timeout(db, 2000);
    std::vector<std::string> schemata{"main"};
    for (int i = 1; i < 4; ++i) {
        Befehl anhaengen(db, std::string("ATTACH DATABASE ? AS ") + kTabellen[i]);
        anhaengen.text(1, pfad(ordner, kTabellen[i])).ausfuehren();
        schemata.push_back(kTabellen[i]);
    }
    for (const std::string& s : schemata) {
        exec(db, "PRAGMA " + s + ".journal_mode = DELETE");
        exec(db, "PRAGMA " + s + ".synchronous = " + (dauerhaft ? "EXTRA" : "OFF"));
    }
    return db;
}

// One table's file of the folder, for generating (durability off).
inline sqlite3* dateiOeffnen(const QString& ordner, const char* tabelle)
{
    sqlite3* db = nullptr;
    pruefen(sqlite3_open(pfad(ordner, tabelle).c_str(), &db), db, tabelle);
    exec(db, "PRAGMA synchronous = OFF");
    return db;
}

// The sold rows in Artikel.db of the folder: of one bazaar, or of all (0).
inline int64_t verkaufteZeilen(const QString& ordner, int boerse = 0)
{
    std::string sql = "SELECT count(*) FROM Artikel WHERE Verkauft = 1";
    if (boerse > 0)
        sql += " AND BoersenNummer = " + std::to_string(boerse);
    sqlite3* db = rohOeffnen(ordner, true);
    int64_t n = 0;
    {
        Befehl zaehlen(db, sql);
        pruefen(sqlite3_step(zaehlen.stmt()), db, "count");
        n = sqlite3_column_int64(zaehlen.stmt(), 0);
    }
    sqlite3_close(db);
    return n;
}

inline std::string beschreibung(int i)
{
    static const char* const kArten[] = {
        "Kinderjacke",  "Strampler",  "Mütze",   "Puzzle 100 Teile", "Bilderbuch",
        "Gummistiefel", "Schlafsack", "Laufrad", "Regenhose",        "Pullover"};
    return std::string(kArten[i % 10]) + " Gr. " + std::to_string(56 + 6 * (i % 19));
}

inline void boersenErzeugen(sqlite3* db)
{
    Befehl neu(db, "INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum, "
                   "BoersenAbschlussDatum, BoerseActive) VALUES (?, ?, ?, ?, ?, ?)");
    for (int b = 1; b <= kBoersen; ++b) {
        const bool aktiv = b == kBoersen;
        const std::string datum = std::to_string(2019 + b) + "-03-14";
        neu.text(1, "Kinderbörse Frühjahr " + std::to_string(2019 + b))
            .real(2, 2.5)
            .real(3, 10.0)
            .text(4, datum)
            .text(5, aktiv ? "1899-12-30" : datum)
            .zahl(6, aktiv ? 1 : 0)
            .ausfuehren();
    }
}

inline void personenErzeugen(sqlite3* db, int anzahl)
{
    Befehl neu(db, "INSERT INTO Personen VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int p = 1; p <= anzahl; ++p)
        neu.zahl(1, p)
            .text(2, "AB" + std::to_string(p))
            .text(3, "Müller-Lüdenscheidt")
            .text(4, "Anna")
            .text(5, "Lindenstraße " + std::to_string(p % 120 + 1))
            .text(6, std::to_string(79000 + p % 900))
            .text(7, "Freiburg im Breisgau")
            .ausfuehren();
}

// Bazaar after bazaar, as they are entered; each article gets its link row.
inline void artikelErzeugen(sqlite3* db, int jeBoerse, int anbieter)
{
    Befehl artikel(db, "INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft) "
                       "VALUES (?, ?, ?, ?)");
    Befehl link(db, "INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) VALUES (?, ?)");
    for (int b = 1; b <= kBoersen; ++b) {
        for (int j = 0; j < jeBoerse; ++j) {
            const int i = (b - 1) * jeBoerse + j;
            // Earlier bazaars sold two thirds; the active one has sold nothing yet.
            const bool verkauft = b < kBoersen && i % 3 != 0;
            artikel.text(1, beschreibung(i))
                .zahl(2, b)
                .real(3, 0.5 * (1 + (i * 37) % 200))
                .zahl(4, verkauft ? 1 : 0)
                .ausfuehren();
            link.zahl(1, sqlite3_last_insert_rowid(db))
                .zahl(2, 1 + (static_cast<int64_t>(i) * 7919) % anbieter)
                .ausfuehren();
        }
    }
}

// Replaces the folder's table files by a bazaar with `aktiv` articles in the
// active one (and as many in each earlier one).
inline void erzeugen(const QString& ordner, int aktiv)
{
    QDir().mkpath(ordner);
    for (const char* t : kTabellen)
        QFile::remove(QString::fromStdString(pfad(ordner, t)));
    {
        // The data module creates the four files with their tables.
        TVeObDatenModul modul(ordner);
    }
    sqlite3* db = rohOeffnen(ordner, false);
    exec(db, "BEGIN");
    boersenErzeugen(db);
    personenErzeugen(db, aktiv / kArtikelJeAnbieter);
    artikelErzeugen(db, aktiv, aktiv / kArtikelJeAnbieter);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Copies the four table files of a data folder into another folder.
inline void kopieren(const QString& von, const QString& nach)
{
    QDir().mkpath(nach);
    for (const char* t : kTabellen) {
        const QString ziel = QString::fromStdString(pfad(nach, t));
        QFile::remove(ziel);
        if (!QFile::copy(QString::fromStdString(pfad(von, t)), ziel))
            abbrechen("cannot copy " + pfad(von, t));
    }
}

} // namespace bench
