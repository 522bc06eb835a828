/*
 * Fills one Bestand in a fixed order: the active bazaar first, because its number becomes the
 * parameter of the article query, then the articles and the vendors, then the links, which need
 * both number indexes already filled. dateienOeffnen plus dateienLesen take the file path,
 * serverLesen takes the libpq path, and both use the same SQL builders and record types. The file
 * reads put a constant 0 where the server gives Stempel. Any failed prepare, step or query ends
 * the process with exit code 2 through abbrechen.
 */
#pragma once
// The start's reads done the least costly way, for the baselines of the
// benchmarks: the same statements as the program's start (the active
// bazaar, its articles, the vendors with their contacts, the
// article-to-vendor links) through the SQLite C API or libpq, into plain
// records with the same texts (QString), the articles linked to their
// vendors.

#include <QHash>
#include <QString>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace boden {


struct Person;

// anbieter stays null until a link row names both this article and a loaded vendor.
struct Artikel
{
    double preis = 0.0;
    bool verkauft = false;
    int nummer = 0;
    QString beschreibung;
    int boerse = 0;
    int stempel = 0;
    Person* anbieter = nullptr;
};

struct Person
{
    int nummer = 0;
    QString initialen, name, ort, plz, strasse, vorname, telefon, email;
    int stempel = 0;
    // Non-owning pointers into Bestand::artikel, in the order of the link rows (rowid).
    std::vector<Artikel*> artikel;
};

// The vectors own the records and the hashes point into them; growing a vector moves only the
// unique_ptrs, so the hash pointers stay valid for the Bestand's lifetime.
struct Bestand
{
    int boerse = 0;
    QString titel;
    std::vector<std::unique_ptr<Artikel>> artikel;
    QHash<int, Artikel*> artikelNachNummer;
    std::vector<std::unique_ptr<Person>> personen;
    QHash<int, Person*> personNachNummer;

    // A link whose article or vendor was not loaded is skipped silently, for example an article of
    // another bazaar. A repeated link for the same article overwrites anbieter but leaves the
    // article in the earlier vendor's list too.
    void verknuepfen(int artikelNummer, int personenNummer)
    {
        Artikel* a = artikelNachNummer.value(artikelNummer);
        // The vendor is looked up only when the article was found.
        Person* p = a ? personNachNummer.value(personenNummer) : nullptr;
        if (!p)
            return;
        a->anbieter = p;
        p->artikel.push_back(a);
    }
};

[[noreturn]] inline void abbrechen(const std::string& was)
{
    std::fprintf(stderr, "bench: %s\n", was.c_str());
    std::exit(2);
}

// With several active rows, each row overwrites titel and boerse, so the highest number wins. With
// none, boerse stays 0 and the article query then asks for BoersenNummer = 0.
inline const char* const kBoerse = "SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, "
                            "BoersenAbschlussDatum, Titel, BoersenNummer, BoerseActive "
                            "FROM BoersenInfo WHERE BoerseActive <> 0 ORDER BY BoersenNummer";
inline const char* const kLinks = "SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid";

// The placeholder is "?" for SQLite and "$1" for libpq. The literal 0 keeps Stempel at column 5 in
// both, so the row readers need no case split.
inline std::string artikelSql(bool server, const char* platzhalter)
{
    return std::string("SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, BoersenNummer, ") +
           (server ? "Stempel" : "0") + " FROM Artikel WHERE BoersenNummer = " + platzhalter +
           " ORDER BY ArtikelNummer";
}

inline std::string personenSql(bool server)
{
    return std::string("SELECT Personen.PersonenNummer, Initialen, Name, Ort, Plz, Strasse, "
                       "Vorname, ") +
           (server ? "Personen.Stempel" : "0") +
           ", Kontakte.Telefon, Kontakte.EMail FROM Personen LEFT JOIN Kontakte ON "
           "Kontakte.PersonenNummer = Personen.PersonenNummer ORDER BY Personen.PersonenNummer";
}

// ------------------------------------------------------------------ SQLite

inline QString text(sqlite3_stmt* s, int i)
{
    // A NULL column gives a null QString. The byte count is read after the text, so it matches the
    // UTF-8 form that was returned.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QString();
}

// A negative parameter means the statement has no placeholder and nothing is bound.
template <typename Zeile>
inline void sqliteLesen(sqlite3* db, const std::string& sql, int parameter, Zeile zeile)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        abbrechen(sqlite3_errmsg(db));
    if (parameter >= 0)
        sqlite3_bind_int(s, 1, parameter);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        zeile(s);
    if (rc != SQLITE_DONE)
        abbrechen(sqlite3_errmsg(db));
    sqlite3_finalize(s);
}

// A connection over the files the start reads, as the program attaches them.
inline sqlite3* dateienOeffnen(const std::string& ordner)
{
    sqlite3* db = nullptr;
    // The file is opened without SQLITE_OPEN_CREATE, so a missing BoersenInfo.db fails instead of
    // yielding an empty database.
    if (sqlite3_open_v2((ordner + "/BoersenInfo.db").c_str(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        abbrechen("cannot open " + ordner);
    for (const char* t : {"Artikel", "Personen", "Anbieter", "Kontakte"}) {
        const std::string sql = "ATTACH DATABASE '" + ordner + "/" + t + ".db' AS \"" + t + "\"";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            abbrechen(sqlite3_errmsg(db));
    }
    return db;
}

inline void dateienLesen(sqlite3* db, Bestand& b)
{
    sqliteLesen(db, kBoerse, -1, [&](sqlite3_stmt* s) {
        b.titel = text(s, 4);
        b.boerse = sqlite3_column_int(s, 5);
    });
    sqliteLesen(db, artikelSql(false, "?"), b.boerse, [&](sqlite3_stmt* s) {
        auto a = std::make_unique<Artikel>();
        a->preis = sqlite3_column_double(s, 0);
        a->verkauft = sqlite3_column_int(s, 1) != 0;
        a->nummer = sqlite3_column_int(s, 2);
        a->beschreibung = text(s, 3);
        a->boerse = sqlite3_column_int(s, 4);
        a->stempel = sqlite3_column_int(s, 5);
        // If an article number repeats, the hash keeps the later row while both stay in the
        // vector, and links then reach only the later one.
        b.artikelNachNummer.insert(a->nummer, a.get());
        b.artikel.push_back(std::move(a));
    });
    sqliteLesen(db, personenSql(false), -1, [&](sqlite3_stmt* s) {
        auto p = std::make_unique<Person>();
        p->nummer = sqlite3_column_int(s, 0);
        p->initialen = text(s, 1);
        p->name = text(s, 2);
        p->ort = text(s, 3);
        p->plz = text(s, 4);
        p->strasse = text(s, 5);
        p->vorname = text(s, 6);
        p->stempel = sqlite3_column_int(s, 7);
        p->telefon = text(s, 8);
        p->email = text(s, 9);
        b.personNachNummer.insert(p->nummer, p.get());
        b.personen.push_back(std::move(p));
    });
    // This runs last because verknuepfen needs both hashes complete.
    sqliteLesen(db, kLinks, -1, [&](sqlite3_stmt* s) {
        b.verknuepfen(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
    });
}

// ------------------------------------------------------------------ libpq

inline QString text(const PGresult* r, int zeile, int i)
{
    return PQgetisnull(r, zeile, i)
               ? QString()
               : QString::fromUtf8(PQgetvalue(r, zeile, i), PQgetlength(r, zeile, i));
}

// libpq returns an empty string for NULL, and atoi turns that into 0.
inline int ganz(const PGresult* r, int zeile, int i)
{
    return std::atoi(PQgetvalue(r, zeile, i));
}

template <typename Zeile>
inline void pgLesen(PGconn* pg, const std::string& sql, const char* parameter, Zeile zeile)
{
    // A null parameter sends a count of 0. Parameters go as text with no types given, so the
    // server infers the type of $1 from the query.
    PGresult* r =
        PQexecParams(pg, sql.c_str(), parameter ? 1 : 0, nullptr, &parameter, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        abbrechen(PQerrorMessage(pg));
    for (int i = 0, n = PQntuples(r); i < n; ++i)
        zeile(r, i);
    PQclear(r);
}

inline void serverLesen(PGconn* pg, Bestand& b)
{
    pgLesen(pg, kBoerse, nullptr, [&](const PGresult* r, int z) {
        b.titel = text(r, z, 4);
        b.boerse = ganz(r, z, 5);
    });
    // The bazaar number goes to the server as text, for example "5", which matches the text-format
    // parameter above.
    const std::string boerse = std::to_string(b.boerse);
    pgLesen(pg, artikelSql(true, "$1"), boerse.c_str(), [&](const PGresult* r, int z) {
        auto a = std::make_unique<Artikel>();
        // The price arrives as text, and strtod reads it with the C locale's decimal point.
        a->preis = std::strtod(PQgetvalue(r, z, 0), nullptr);
        a->verkauft = ganz(r, z, 1) != 0;
        a->nummer = ganz(r, z, 2);
        a->beschreibung = text(r, z, 3);
        a->boerse = ganz(r, z, 4);
        a->stempel = ganz(r, z, 5);
        b.artikelNachNummer.insert(a->nummer, a.get());
        b.artikel.push_back(std::move(a));
    });
    pgLesen(pg, personenSql(true), nullptr, [&](const PGresult* r, int z) {
        auto p = std::make_unique<Person>();
        p->nummer = ganz(r, z, 0);
        p->initialen = text(r, z, 1);
        p->name = text(r, z, 2);
        p->ort = text(r, z, 3);
        p->plz = text(r, z, 4);
        p->strasse = text(r, z, 5);
        p->vorname = text(r, z, 6);
        p->stempel = ganz(r, z, 7);
        p->telefon = text(r, z, 8);
        p->email = text(r, z, 9);
        b.personNachNummer.insert(p->nummer, p.get());
        b.personen.push_back(std::move(p));
    });
    pgLesen(pg, kLinks, nullptr,
            [&](const PGresult* r, int z) { b.verknuepfen(ganz(r, z, 0), ganz(r, z, 1)); });
}

} // namespace boden
