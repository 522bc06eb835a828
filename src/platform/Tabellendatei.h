#pragma once
// Spreadsheet files as people send them: the first sheet of an .xlsx or
// .ods file, or a .csv / .txt file as spreadsheet programs write it, read
// into rows of cell values. Owns the reading of these formats and their
// errors; knows nothing of vendors or articles.
//
// A file is read within fixed bounds (file size, unpacked size, rows,
// characters of a cell), so that a damaged or hostile file gets a German
// message and never unbounded memory. Nothing in a file is run: a
// formula gives the result stored with it, never its text.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TabellenZelle
{
    // What the cell shows as text; for a number the number written with a
    // point and without thousands separator ("2.5", "12").
    QString Text;
    // Set when the cell holds a number (also a formula's numeric result,
    // a currency or a percentage as its plain value). Never for a CSV/TXT
    // file: its fields are text as typed ("2,50 €"), to be read by the
    // caller's rules.
    std::optional<double> Zahl;
};

struct TabellenZeile
{
    int Nummer = 0; // the row's number in the sheet or file, from 1
    // From the first column on; empty cells as empty Text, empty cells at
    // the end left out. A line break in a cell is "\n".
    std::vector<TabellenZelle> Zellen;
};

struct Tabelle
{
    // The rows that hold anything, in their order; blank rows are left out
    // (the numbers of the others stay those of the sheet).
    std::vector<TabellenZeile> Zeilen;
};

namespace Tabellendatei {

struct Grenzen
{
    qint64 DateiBytes = 50 * 1024 * 1024;     // the file as it lies on disk
    qint64 EntpacktBytes = 200 * 1024 * 1024; // all parts read from a ZIP container
    int Zeilen = 20000;                       // rows holding anything
    int Spalten = 200;
    int ZellZeichen = 10000;
};

// The endings read: xlsx, ods, csv, txt (lower case, without the dot).
QStringList Endungen();

// A header text as it is compared: lower case, accents and umlauts to their
// base letter (ß to ss), without blanks, dots and other punctuation.
// "Anbieter-Nr." gives "anbieternr", "Straße" gives "strasse".
QString Kopfschluessel(const QString& text);

// Reads the file into tabelle. kopf: the Kopfschluessel of the header cells
// the caller looks for; a CSV/TXT file is split by the separator (';', tab
// or ',') that makes a row hold such a header cell, else by the one its
// first rows have most of. False with *fehler (German, naming the file)
// when the file cannot be read as a spreadsheet: missing, not a
// spreadsheet, damaged, protected by a password, or beyond the bounds.
bool Lesen(const QString& pfad, Tabelle& tabelle, QString* fehler, const QStringList& kopf = {},
           const Grenzen& grenzen = {});

} // namespace Tabellendatei
