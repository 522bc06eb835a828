#pragma once
// The tables, described once: their names, columns, types and keys. The
// SQLite files of the data folder, the tables on a PostgreSQL server and
// the copy of vek-daten are all made from this description, so a column
// added here is created, brought to older tables and copied alike.
//
// The four tables of the data folder (Personen, Anbieter, Artikel,
// BoersenInfo) keep their stored format: columns that only a shared server
// needs (change stamps, the ids of new rows, the order of link rows) are
// marked so and never reach a file.

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <vector>

namespace VeoSchema {

enum class Typ
{
    Ganzzahl,
    Kommazahl,
    Text,
    Zeitpunkt, // the server's clock (a till's sign of life)
    Laufnummer // the order rows were written in, on a server
};

struct Spalte
{
    QString Name;
    Typ Art = Typ::Text;
    // NOT NULL, CHECK and DEFAULT, the same SQL on both engines.
    QString Bedingung{};
    // The table's number, handed out by the table itself (AUTOINCREMENT in
    // a file, an identity column on the server).
    bool Zaehler = false;
    bool NurServer = false;
    // Added after tables had been made without it: older tables get it at
    // the next start.
    bool Nachgetragen = false;
};

struct Tabelle
{
    QString Name;
    std::vector<Spalte> Spalten{};
    // A key over several columns ("Kasse, Nummer"), or empty; a single
    // key column says PRIMARY KEY in its Bedingung.
    QString Schluessel{};
    // Exists only on a server (the tills' signs of life); not copied.
    bool NurServer = false;
    // The order its rows are copied in (rowid: the order they were written).
    QString Reihenfolge = QStringLiteral("rowid");
    // Indexes of the server, as "Name (Spalten)".
    QStringList ServerIndizes{};

    // The columns of the files, in their order.
    std::vector<Spalte> DateiSpalten() const;
    QStringList DateiSpaltenNamen() const;
};

// Every table, in the order vek-daten copies them.
const std::vector<Tabelle>& Tabellen();
const Tabelle& Von(const QString& name);

// The CREATE TABLE of the table's file.
QString DateiAnlegen(const Tabelle& tabelle);
// The columns added later that a file may still lack (name and the ALTER
// TABLE that adds it, with the file's schema as %1).
std::vector<std::pair<QString, QString>> DateiNachtraege(const Tabelle& tabelle);
// The statements that create the tables on a server where they are
// missing and add columns and indexes that older tables lack.
QStringList ServerAnlegen();

// The SQL expression of a vendor's initials as the program compares them
// (TVeoPersonenListe::InitialenSchluessel), for either engine.
QString InitialenSchluesselSql(bool server);

// The type a value of the column has in memory (LongLong, Double, QString).
QMetaType::Type MetaTyp(Typ art);

} // namespace VeoSchema
