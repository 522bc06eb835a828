#include "VebDmo.h"

#include "platform/Dateirechte.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>

TVeObDatenModul* VeObDatenModul = nullptr;

namespace {

// The vendors of an ended bazaar as they were at its end.
const QString kBoersenAnbieterSpalten = QStringLiteral(
    "BoersenNummer INTEGER NOT NULL, PersonenNummer INTEGER NOT NULL, Initialen TEXT NOT NULL, "
    "Name TEXT, Vorname TEXT, Strasse TEXT, Plz TEXT, Ort TEXT, "
    "PRIMARY KEY (BoersenNummer, PersonenNummer)");

// Columns and types alike on both engines.
const QString kSchichtenSpalten = QStringLiteral(
    "Kasse TEXT NOT NULL, BoersenNummer INTEGER NOT NULL, Nummer INTEGER NOT NULL, "
    "Beginn TEXT NOT NULL, Ende TEXT NOT NULL, Verkaeufe INTEGER NOT NULL, "
    "Summe REAL NOT NULL, PRIMARY KEY (Kasse, BoersenNummer, Nummer)");

TabellenDatei tabelle(const QString& ordner, const QString& name, const QString& spalten)
{
    return {name, QDir(ordner).filePath(name + QStringLiteral(".db")),
            QStringLiteral("CREATE TABLE %1 (%2)").arg(name, spalten)};
}

} // namespace

TVeObDatenModul::TVeObDatenModul(const QString& datenordner, bool allein, const ServerDaten& server,
                                 const QString& kasse)
    : m_Ordner(QDir::cleanPath(datenordner)), m_Allein(allein), m_ServerDaten(server),
      m_Kasse(kasse)
{
    VeObDatenModul = this;
    DataModuleCreate();
}

TVeObDatenModul::~TVeObDatenModul()
{
    m_Server.reset();
    m_Speicher.Schliessen();
    m_Sperre.reset(); // after the files are closed
    if (VeObDatenModul == this)
        VeObDatenModul = nullptr;
}

void TVeObDatenModul::DataModuleCreate()
{
    DatenbankPfadAnlegen();
    // Before the files are looked at: a refused second program says only that.
    TVeoFehler fehler;
    if (m_Allein && !Sperren(&fehler)) {
        m_StartFehler.append(fehler);
        m_Abgewiesen = true;
        return;
    }
    if (m_ServerDaten.Gesetzt()) {
        m_Server = std::make_unique<Serverspeicher>(m_ServerDaten, m_Kasse);
        if (!m_Server->Oeffnen(ServerSchema(), &fehler))
            m_StartFehler.append(fehler);
        return;
    }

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
    // The sales journal: one row per closed sale, written in the same
    // transaction as the sold flags of its articles (numbers separated by
    // blanks, in the order they were scanned). Schicht: 0 while the sale
    // belongs to the till's running shift, then the number of the shift
    // whose slip counted it.
    m_TblVerkaeufe = tabelle(m_Ordner, QStringLiteral("Verkaeufe"),
                             QStringLiteral("VerkaufsId TEXT NOT NULL PRIMARY KEY, "
                                            "Kasse TEXT NOT NULL, Zeit TEXT NOT NULL, "
                                            "BoersenNummer INTEGER NOT NULL, "
                                            "Summe REAL NOT NULL, Artikel TEXT NOT NULL, "
                                            "Schicht INTEGER NOT NULL DEFAULT 0"));
    // The ended shifts of the tills, one row per cash box handed over.
    m_TblSchichten = tabelle(m_Ordner, QStringLiteral("Schichten"), kSchichtenSpalten);
    // An ended bazaar's settlement keeps its vendors as they were at the end.
    m_TblBoersenAnbieter =
        tabelle(m_Ordner, QStringLiteral("BoersenAnbieter"), kBoersenAnbieterSpalten);

    PersonenTabelleAnlegen();
    AnbieterTabelleAnlegen();
    ArtikelTabelleAnlegen();
    BoersenInfoTabelleAnlegen();
    anlegenWennNoetig(m_TblVerkaeufe);
    anlegenWennNoetig(m_TblSchichten);
    anlegenWennNoetig(m_TblBoersenAnbieter);

    m_Speicher.Oeffnen({m_TblPersonen, m_TblAnbieter, m_TblArtikel, m_TblBoersenInfo,
                        m_TblVerkaeufe, m_TblSchichten, m_TblBoersenAnbieter},
                       &fehler);
    if (!fehler.Leer()) {
        m_StartFehler.append(fehler);
        return;
    }
    initialenEindeutig();
    schichtSpalte();
}

void TVeObDatenModul::schichtSpalte()
{
    // A journal written before shifts were counted gets the column; its
    // sales belong to the running shift.
    einmalAnpassen(QStringLiteral("Verkaeufe"),
                   QStringLiteral("SELECT count(*) FROM pragma_table_info('Verkaeufe', '%1') "
                                  "WHERE name = 'Schicht'"),
                   QStringLiteral("ALTER TABLE \"%1\".Verkaeufe ADD COLUMN Schicht INTEGER NOT "
                                  "NULL DEFAULT 0"));
}

void TVeObDatenModul::einmalAnpassen(const QString& tabelle, const QString& vorhandenSql,
                                     const QString& anpassenSql)
{
    // Read first: a start that finds the change made writes nothing.
    if (!m_Speicher.Verfuegbar(tabelle))
        return;
    const QString schema = m_Speicher.Schema(tabelle);
    bool vorhanden = true;
    m_Speicher.Lesen(
        tabelle, vorhandenSql.arg(schema), {},
        [&](const QSqlQuery& q) { vorhanden = q.value(0).toInt() > 0; }, QString());
    if (vorhanden)
        return;
    m_Speicher.Schreiben(
        {tabelle},
        [&] {
            QSqlQuery q(m_Speicher.Verbindung());
            return q.exec(anpassenSql.arg(schema));
        },
        QString());
}

QString TVeObDatenModul::InitialenSchluesselSql(bool server)
{
    // As TVeoPersonenListe::InitialenSchluessel: blanks at both ends cut,
    // a-z as capitals, every other character as it is (SQLite's upper()
    // changes only a-z).
    return server ? QStringLiteral("translate(btrim(Initialen, E' \\t\\n\\r\\f\\v'), "
                                   "'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')")
                  : QStringLiteral("upper(trim(Initialen, ' ' || char(9, 10, 11, 12, 13)))");
}

void TVeObDatenModul::initialenEindeutig()
{
    // A file that holds two vendors with the same initials already keeps
    // working; the index is then made once they differ.
    einmalAnpassen(QStringLiteral("Personen"),
                   QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = "
                                  "'index' AND name = 'PersonenInitialen'"),
                   QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1\".PersonenInitialen ON "
                                  "Personen (") +
                       InitialenSchluesselSql(false) + QLatin1Char(')'));
}

Datenspeicher& TVeObDatenModul::Speicher()
{
    if (m_Server)
        return *m_Server;
    return m_Speicher;
}

QStringList TVeObDatenModul::ServerSchema()
{
    // The four tables with the columns, types and meaning of the files, so a
    // report written against them works on either store. Added at the end:
    // the change stamp of a row, the order of the link rows (rowid, as in
    // SQLite), the sales journal, the tills and the articles in their open
    // sales.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS Personen (PersonenNummer integer NOT NULL "
                       "PRIMARY KEY, Initialen text NOT NULL CHECK (Initialen <> ''), Name text, "
                       "Vorname text, Strasse text, Plz text, Ort text, "
                       "Stempel integer NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Anbieter (ArtikelNummer integer NOT NULL, "
                       "PersonenNummer integer NOT NULL, "
                       "rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS AnbieterArtikel ON Anbieter (ArtikelNummer)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Artikel (ArtikelNummer integer GENERATED BY "
                       "DEFAULT AS IDENTITY PRIMARY KEY, Beschreibung text NOT NULL CHECK "
                       "(Beschreibung <> ''), BoersenNummer integer NOT NULL, "
                       "Preis double precision NOT NULL, "
                       "Verkauft integer NOT NULL CHECK (Verkauft IN (0, 1)), "
                       "Stempel integer NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ArtikelBoerse ON Artikel (BoersenNummer)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS BoersenInfo (BoersenNummer integer GENERATED "
                       "BY DEFAULT AS IDENTITY PRIMARY KEY, Titel text, "
                       "AbgabeBetrag double precision, AbgabeProzent double precision, "
                       "BoersenDatum text NOT NULL CHECK (BoersenDatum <> ''), "
                       "BoersenAbschlussDatum text NOT NULL CHECK (BoersenAbschlussDatum <> ''), "
                       "BoerseActive integer CHECK (BoerseActive IN (0, 1)), "
                       "Stempel integer NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Verkaeufe (VerkaufsId text NOT NULL PRIMARY "
                       "KEY, Kasse text NOT NULL, Zeit text NOT NULL, "
                       "BoersenNummer integer NOT NULL, Summe double precision NOT NULL, "
                       "Artikel text NOT NULL, Schicht integer NOT NULL DEFAULT 0)"),
        // Added to a journal made before shifts were counted; looked up
        // first, so that a start takes no lock on the journal.
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM information_schema.columns "
                       "WHERE table_schema = current_schema() AND table_name = 'verkaeufe' AND "
                       "column_name = 'schicht') THEN ALTER TABLE Verkaeufe ADD COLUMN Schicht "
                       "integer NOT NULL DEFAULT 0; END IF; END $$"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Schichten (%1)")
            .arg(QString(kSchichtenSpalten).replace(QStringLiteral("REAL"),
                                                    QStringLiteral("double precision"))),
        QStringLiteral("CREATE TABLE IF NOT EXISTS BoersenAnbieter (%1)").arg(kBoersenAnbieterSpalten),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Kassen (Name text NOT NULL PRIMARY KEY, "
                       "Herzschlag timestamptz NOT NULL DEFAULT now(), "
                       "VerkaufOffen integer NOT NULL DEFAULT 0)"),
        // The articles in the open sales of the tills: a desk may not
        // delete, move or reprice them meanwhile.
        QStringLiteral("CREATE TABLE IF NOT EXISTS OffeneArtikel (ArtikelNummer integer NOT "
                       "NULL PRIMARY KEY, Kasse text NOT NULL)"),
        // Two desks storing the same initials at one moment: the second
        // is refused. Tables that hold such a pair already stay usable.
        QStringLiteral("DO $$ BEGIN CREATE UNIQUE INDEX IF NOT EXISTS PersonenInitialen ON "
                       "Personen (%1); EXCEPTION WHEN unique_violation THEN NULL; END $$")
            .arg(InitialenSchluesselSql(true)),
    };
}

bool TVeObDatenModul::DatenbankPfadAnlegen()
{
    m_OrdnerVorhanden = PrivatenOrdnerAnlegen(m_Ordner); // for its owner only
    if (m_OrdnerVorhanden)
        return true;
    // The one message: nothing can be read or written without the folder.
    const QString ordner = QDir::toNativeSeparators(m_Ordner);
    m_StartFehler.append(
        {ordner, QStringLiteral("Fehler beim Anlegen des Datenbankpfades „%1“.").arg(ordner),
         QStringLiteral("Bitte prüfen Sie, ob dieser Ort beschreibbar ist, oder tragen Sie in der "
                        "Konfigurationsdatei vek.conf unter „Datenordner“ einen anderen Ordner "
                        "ein. Bis VEK danach neu gestartet wird, können keine Daten gelesen oder "
                        "gespeichert werden."),
         QString()});
    return false;
}

bool TVeObDatenModul::Sperren(TVeoFehler* fehler)
{
    if (!m_OrdnerVorhanden || m_Sperre)
        return true; // nothing to protect (the folder has been reported), or held already
    m_Sperre = std::make_unique<QLockFile>(QDir(m_Ordner).filePath(QStringLiteral("VEK.lock")));
    m_Sperre->setStaleLockTime(0); // held for the whole run: only a dead owner frees it
    if (m_Sperre->tryLock(0)) {
        NurFuerBesitzer(m_Sperre->fileName()); // it names this computer and user
        return true;
    }
    if (m_Sperre->error() != QLockFile::LockFailedError)
        return true; // a folder without write access is reported by the first save
    qint64 pid = 0;
    QString rechner, programm;
    m_Sperre->getLockInfo(&pid, &rechner, &programm);
    const QString ordner = QDir::toNativeSeparators(m_Ordner);
    const QString datei = QDir::toNativeSeparators(m_Sperre->fileName());
    m_Sperre.reset();
    return Fehlschlag(
        fehler,
        {ordner,
         QStringLiteral("VEK läuft bereits mit dem Datenordner „%1“ (Prozess %2 auf dem Computer "
                        "„%3“). Es kann immer nur ein VEK mit einem Datenordner arbeiten; bitte "
                        "verwenden Sie das bereits geöffnete Programm.")
             .arg(ordner)
             .arg(pid)
             .arg(rechner),
         QStringLiteral("Wenn sicher kein anderes VEK mehr läuft (etwa nach einem Absturz auf "
                        "einem anderen Computer), löschen Sie die Datei „%1“ und starten Sie VEK "
                        "erneut.")
             .arg(datei),
         QString()});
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
