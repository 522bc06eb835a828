#include "VebDmo.h"

#include "platform/Dateirechte.h"
#include "platform/Meldung.h"

#include <QDir>
#include <QFileInfo>

TVeObDatenModul* VeObDatenModul = nullptr;

namespace {

TabellenDatei tabelle(const QString& ordner, const QString& name, const QString& spalten)
{
    return {name, QDir(ordner).filePath(name + QStringLiteral(".db")),
            QStringLiteral("CREATE TABLE %1 (%2)").arg(name, spalten)};
}

} // namespace

TVeObDatenModul::TVeObDatenModul(const QString& datenordner)
    : m_Ordner(QDir::cleanPath(datenordner))
{
    VeObDatenModul = this;
    DataModuleCreate();
}

TVeObDatenModul::~TVeObDatenModul()
{
    m_Speicher.Schliessen();
    if (VeObDatenModul == this)
        VeObDatenModul = nullptr;
}

void TVeObDatenModul::DataModuleCreate()
{
    DatenbankPfadAnlegen();

    // Column order, types and required flags are the stored format.
    m_TblPersonen = tabelle(m_Ordner, QStringLiteral("Personen"),
                            QStringLiteral("PersonenNummer INTEGER NOT NULL PRIMARY KEY, "
                                           "Initialen TEXT NOT NULL CHECK (Initialen <> ''), "
                                           "Name TEXT, Vorname TEXT, Strasse TEXT, Plz TEXT, "
                                           "Ort TEXT"));
    m_TblAnbieter = tabelle(m_Ordner, QStringLiteral("Anbieter"),
                            QStringLiteral("ArtikelNummer INTEGER NOT NULL, "
                                           "PersonenNummer INTEGER NOT NULL"));
    m_TblArtikel = tabelle(m_Ordner, QStringLiteral("Artikel"),
                           QStringLiteral("ArtikelNummer INTEGER NOT NULL PRIMARY KEY "
                                          "AUTOINCREMENT, "
                                          "Beschreibung TEXT NOT NULL CHECK (Beschreibung <> ''), "
                                          "BoersenNummer INTEGER NOT NULL, "
                                          "Preis REAL NOT NULL, "
                                          "Verkauft INTEGER NOT NULL CHECK (Verkauft IN (0, 1))"));
    m_TblBoersenInfo = tabelle(
        m_Ordner, QStringLiteral("BoersenInfo"),
        QStringLiteral("BoersenNummer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                       "Titel TEXT, AbgabeBetrag REAL, AbgabeProzent REAL, "
                       "BoersenDatum TEXT NOT NULL CHECK (BoersenDatum <> ''), "
                       "BoersenAbschlussDatum TEXT NOT NULL CHECK (BoersenAbschlussDatum <> ''), "
                       "BoerseActive INTEGER CHECK (BoerseActive IN (0, 1))"));

    PersonenTabelleAnlegen();
    AnbieterTabelleAnlegen();
    ArtikelTabelleAnlegen();
    BoersenInfoTabelleAnlegen();

    m_Speicher.Oeffnen({m_TblPersonen, m_TblAnbieter, m_TblArtikel, m_TblBoersenInfo});
}

bool TVeObDatenModul::DatenbankPfadAnlegen()
{
    if (QFileInfo(m_Ordner).isDir())
        return true;
    if (PrivatenOrdnerAnlegen(m_Ordner))
        return true;
    MeldungFehler(QStringLiteral("Fehler beim Anlegen des Datenbankpfades"));
    return false;
}

bool TVeObDatenModul::anlegenWennNoetig(const TabellenDatei& tabelle)
{
    // An existing file is used unchanged. An empty database (left by a crash
    // while the table was being created) holds nothing to keep.
    switch (Tabellenspeicher::Pruefen(tabelle.Pfad, tabelle.Tabelle)) {
    case Tabellenspeicher::Befund::Fehlt:
    case Tabellenspeicher::Befund::LeereDatenbank:
        return Tabellenspeicher::TabelleAnlegen(tabelle);
    default:
        return true;
    }
}

bool TVeObDatenModul::PersonenTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblPersonen);
}

bool TVeObDatenModul::AnbieterTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblAnbieter);
}

bool TVeObDatenModul::ArtikelTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblArtikel);
}

bool TVeObDatenModul::BoersenInfoTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblBoersenInfo);
}
