#pragma once
// The data module: makes sure the data folder and the four table files exist
// and holds the table store over them, and the database that works on it,
// for the whole run.
//
// Created once, first of all objects, by the program's start (or the tool);
// it hands its Datenbank() to the controller, which hands it on to the rules
// of what the windows show. It shows nothing: what went wrong while it was set up is kept in
// StartFehler() for the start-up to show, and start-up goes on; a table
// that cannot be used makes the operations on it fail with an error.

#include "data/VeoDatenBank.h"
#include "platform/Dateistand.h"
#include "platform/Installation.h"
#include "platform/Serverspeicher.h"
#include "platform/Tabellenspeicher.h"

#include <QList>
#include <QString>

#include <memory>

class QLockFile;

class TVeObDatenModul
{
public:
    // Runs DataModuleCreate for the given data folder. With allein set, the
    // folder is first taken for this program (Sperren); when another
    // program holds it, nothing else is done and Abgewiesen() is true.
    // With a server set, the tables are on that server (kasse names this
    // program there) and the data folder keeps only what belongs to this
    // computer. With geaenderteDateienPruefen set (the program itself, which
    // also takes the folder), a file's pages are checked for damage only
    // when it may have changed since the program last ended cleanly (see
    // Dateistand); otherwise every file is checked.
    explicit TVeObDatenModul(const QString& datenordner, bool allein = false,
                             const ServerDaten& server = {}, const QString& kasse = {},
                             bool geaenderteDateienPruefen = false);
    ~TVeObDatenModul();
    TVeObDatenModul(const TVeObDatenModul&) = delete;
    TVeObDatenModul& operator=(const TVeObDatenModul&) = delete;

    void DataModuleCreate();
    bool DatenbankPfadAnlegen();
    bool PersonenTabelleAnlegen();
    bool AnbieterTabelleAnlegen();
    bool ArtikelTabelleAnlegen();
    bool BoersenInfoTabelleAnlegen();

    // The store of the tables: the server's when one is set, else the files'.
    Datenspeicher& Speicher();
    // The database of this run over that store: the one way to the tables,
    // handed to the controller, the rules and the tool.
    TVeoDatenbank& Datenbank() { return *m_Datenbank; }
    // The files of the data folder (also set up when a server is used).
    Tabellenspeicher& Dateien() { return m_Speicher; }
    // The table files the store attached (each checked, or known unchanged
    // since the last clean end); empty on a server.
    QVector<TabellenDatei> AngeschlosseneDateien() const;
    // The server store, or nullptr for a single till.
    Serverspeicher* Server() { return m_Server.get(); }
    QString Ordner() const { return m_Ordner; }
    // The name of this till on a shared server.
    QString Kasse() const { return m_Kasse; }
    // False when the data folder did not exist and could not be created.
    bool OrdnerVorhanden() const { return m_OrdnerVorhanden; }

    // Takes the data folder for this program: one program at a time may
    // work on it (a second one would overwrite the first one's numbers). A
    // lock left by a program that crashed on this computer is taken over.
    // False, with *fehler naming the folder, when another program holds it.
    bool Sperren(TVeoFehler* fehler = nullptr);
    bool Abgewiesen() const { return m_Abgewiesen; }

    // What went wrong while the module was set up, in order (the data
    // folder, another program on it, unusable table files); empty when
    // nothing did. Each entry is one message for the user.
    const QList<TVeoFehler>& StartFehler() const { return m_StartFehler; }

    // The four tables and the sales journal, each bound to its file in the
    // data folder.
    TabellenDatei m_TblPersonen;
    TabellenDatei m_TblAnbieter;
    TabellenDatei m_TblArtikel;
    TabellenDatei m_TblBoersenInfo;
    TabellenDatei m_TblVerkaeufe;
    TabellenDatei m_TblSchichten;
    TabellenDatei m_TblBoersenAnbieter;
    TabellenDatei m_TblKontakte;
    TabellenDatei m_TblImporte;
    TabellenDatei m_TblStornos;

private:
    QVector<TabellenDatei> tabellenDateien() const;
    // The tables whose files are as the last clean end left them (the note
    // is taken away: a run that does not end cleanly leaves none).
    QStringList unveraenderteTabellen();
    // The rule that no two vendors share their initials, in the files.
    void initialenEindeutig();
    // Adds to older files the columns added since they were made.
    void spaltenNachtragen();
    // The journal's receipt numbers are looked up per bazaar.
    void belegIndex();
    // Runs anpassenSql once on the table's file: only when vorhandenSql
    // (a count) finds nothing. Both take the table's schema as %1.
    void einmalAnpassen(const QString& tabelle, const QString& vorhandenSql,
                        const QString& anpassenSql);
    bool anlegenWennNoetig(const TabellenDatei& tabelle);

    QString m_Ordner;
    bool m_OrdnerVorhanden = true;
    bool m_Allein = false;
    bool m_Abgewiesen = false;
    // The note of the files at the last clean end; nullptr when every file
    // is checked.
    std::unique_ptr<Dateistand> m_Dateistand;
    QList<TVeoFehler> m_StartFehler;
    Tabellenspeicher m_Speicher;
    ServerDaten m_ServerDaten;
    QString m_Kasse;
    std::unique_ptr<Serverspeicher> m_Server;
    std::unique_ptr<QLockFile> m_Sperre;
    std::unique_ptr<TVeoDatenbank> m_Datenbank;
};

// The data module of this run, or nullptr before it exists. No part of the
// program reads it (each is handed the database it works on); the tests'
// fixtures reach the module they made through it.
extern TVeObDatenModul* VeObDatenModul;
