#pragma once
// The data module: makes sure the data folder and the four table files exist
// and holds the table store over them for the whole run.
//
// Created once, first of all objects; VeObDatenModul points to it while it
// lives. Problems are reported to the user (Meldungen) and start-up goes on:
// a table that cannot be used makes the operations on it report an error.

#include "platform/Tabellenspeicher.h"

#include <QString>

class TVeObDatenModul
{
public:
    // Runs DataModuleCreate for the given data folder.
    explicit TVeObDatenModul(const QString& datenordner);
    ~TVeObDatenModul();
    TVeObDatenModul(const TVeObDatenModul&) = delete;
    TVeObDatenModul& operator=(const TVeObDatenModul&) = delete;

    void DataModuleCreate();
    bool DatenbankPfadAnlegen();
    bool PersonenTabelleAnlegen();
    bool AnbieterTabelleAnlegen();
    bool ArtikelTabelleAnlegen();
    bool BoersenInfoTabelleAnlegen();

    Tabellenspeicher& Speicher() { return m_Speicher; }

    // The four tables, each bound to its file in the data folder.
    TabellenDatei m_TblPersonen;
    TabellenDatei m_TblAnbieter;
    TabellenDatei m_TblArtikel;
    TabellenDatei m_TblBoersenInfo;

private:
    bool anlegenWennNoetig(const TabellenDatei& tabelle);

    QString m_Ordner;
    Tabellenspeicher m_Speicher;
};

// The data module of this run, or nullptr before it exists.
extern TVeObDatenModul* VeObDatenModul;
