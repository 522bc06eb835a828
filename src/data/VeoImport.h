#pragma once
// Lists that come in as spreadsheets: a vendor's articles (the template
// filled in) and a registration list of vendors. A file is read
// (Tabellendatei), each row checked and the result kept for the preview;
// only Importieren writes, the good rows of every file in one transaction.
// Nothing here shows anything.
//
// The records refer to vendors of the list handed in (not owned).

#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "platform/Fehler.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct Tabelle;
class TVeoArtikelBestand;

// One row of an article list.
struct TVeoImportZeile
{
    int Zeile = 0; // its number in the file, from 1
    QString Beschreibung;
    double Preis = 0.0;
    QString PreisText;  // the price as it stood in the file
    QString Fehler;     // empty: taken; else why not ("Der Preis ist kleiner als 0,10.")
    QStringList Zellen; // the row as it stood, for the list sent back
};

// One article list and what its import would do.
struct TVeoImportDatei
{
    QString Pfad;
    // The file as a whole is refused (not readable, no header row, a vendor
    // that does not exist, none named and none chosen): then no rows.
    QString Fehler;
    TVeoPersonen* Anbieter = nullptr; // not owned
    int BisherigeArtikel = 0;         // the vendor's articles in the bazaar before
    QString Fingerabdruck;            // of the file's content
    QDateTime FruehererImport;        // valid: the same content was imported then
    bool TrotzdemImportieren = false; // the user confirmed importing it again
    std::vector<TVeoImportZeile> Zeilen;

    int Gute() const;
    int Fehlerhafte() const;
    // Its good rows are written by the next Importieren.
    bool Importierbar() const;
};

class TVeoArtikelImport
{
public:
    TVeoArtikelImport(TVeoDatenbank& db, TVeoPersonenListe& personen, TVeoArtikelBestand& artikel,
                      const TVeoBoersenInfo& info);

    // The spreadsheet files of a folder, by name.
    static QStringList DateienIm(const QString& ordner);

    // Reads and checks one file. anbieter: the vendor chosen by the user;
    // nullptr: the one the file names at its top.
    TVeoImportDatei Pruefen(const QString& pfad, TVeoPersonen* anbieter = nullptr);
    // The same for a file read already.
    TVeoImportDatei Pruefen(const QString& pfad, const Tabelle& tabelle,
                            TVeoPersonen* anbieter = nullptr);

    // Writes the good rows of every importable file, with the files'
    // fingerprints, in one transaction (on a server with the notice that
    // other places take up). The new articles join the bestand and their
    // vendors with their numbers. False, nothing written and nothing added,
    // when it failed.
    bool Importieren(std::vector<TVeoImportDatei>& dateien, int* geschrieben = nullptr,
                     TVeoFehler* fehler = nullptr);

    // The refused rows of the files, each with its reason, as a CSV file
    // to send back to the vendor. False with *fehler when it could not be
    // written.
    static bool AbgelehnteSpeichern(const std::vector<TVeoImportDatei>& dateien,
                                    const QString& pfad, QString* fehler);

private:
    TVeoDatenbank& m_Db;
    TVeoPersonenListe& m_Personen;
    TVeoArtikelBestand& m_Artikel;
    const TVeoBoersenInfo& m_Info;
};

// One row of a registration list.
struct TVeoAnbieterImportZeile
{
    int Zeile = 0;
    int32_t Nummer = 0; // the number the vendor gets (the one given when free)
    QString Initialen, Name, Vorname, Strasse, Plz, Ort, Telefon;
    // A vendor with the same number and initials: the row updates it when
    // the user chooses so, and is passed over otherwise.
    TVeoPersonen* Vorhanden = nullptr;
    QString Hinweis; // e.g. that the number given was taken
    QString Fehler;  // empty: taken
    QStringList Zellen;
};

struct TVeoAnbieterImportDatei
{
    QString Pfad;
    QString Fehler;
    std::vector<TVeoAnbieterImportZeile> Zeilen;

    int Neue() const;
    int Vorhandene() const;
    int Fehlerhafte() const;
};

class TVeoAnbieterImport
{
public:
    TVeoAnbieterImport(TVeoDatenbank& db, TVeoPersonenListe& personen);

    TVeoAnbieterImportDatei Pruefen(const QString& pfad);
    TVeoAnbieterImportDatei Pruefen(const QString& pfad, const Tabelle& tabelle);

    // Writes the new vendors (and, when aktualisieren, the existing ones
    // with the list's texts) in one transaction; they join the list.
    bool Importieren(TVeoAnbieterImportDatei& datei, bool aktualisieren, int* neu = nullptr,
                     int* aktualisiert = nullptr, TVeoFehler* fehler = nullptr);

private:
    TVeoDatenbank& m_Db;
    TVeoPersonenListe& m_Personen;
};
