/*
 * Tests of the database layer, each on a fresh data folder. The tests fill the SQLite table files
 * with raw SQL through SqlAusfuehren, load them through Datenbank() into person, article and
 * bazaar records, change those records and save, then read the files back as pipe-separated rows.
 * A save is checked to write all pending records or none, with a TVeoFehler naming the file and
 * the record. A FremdeSperre write lock shows that a save returning true wrote nothing. Further
 * tests cover creating and upgrading files, owner-only permissions, the one-program lock, closing
 * sales and till shifts.
 */
#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "data/VeoOffenerVerkauf.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/Installation.h"
#include "platform/Uhr.h"

#include "support/TestUmgebung.h"

#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

namespace {

// The four table files whose bytes a start must leave alone; Verkaeufe.db and Schichten.db are not
// among them.
const QStringList kDateien{"Personen.db", "Anbieter.db", "Artikel.db", "BoersenInfo.db"};

QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    // A missing file reads as a fixed marker, so two snapshots agree only if the file had the same
    // bytes both times or was missing both times.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Another program holding a write lock on a file: any write transaction of
// the program fails while it lasts, so a save that returns true without a
// message while it is held wrote nothing.
class FremdeSperre
{
public:
    explicit FremdeSperre(const QString& datei)
    {
        // A connection of its own, separate from the program's, as another process would have.
        sqlite3_open(datei.toUtf8().constData(), &m_Db);
        // BEGIN IMMEDIATE takes SQLite's write lock at once. Other connections can still read, but
        // their write transactions fail until the ROLLBACK in the destructor. gesperrt is false if
        // the lock could not be taken, and each test checks it first.
        m_Gesperrt = sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FremdeSperre()
    {
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_Db);
    }
    bool gesperrt() const { return m_Gesperrt; }

private:
    sqlite3* m_Db = nullptr;
    bool m_Gesperrt = false;
};

// The permission bits of a file or folder, -1 when it is missing.
int modus(const QString& pfad)
{
    struct stat info;
    // Masks to the permission bits, set-id and sticky bits included, and drops the file type, so
    // the result compares directly with 0700 or 0600.
    return ::stat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QList<int> nummern(const TVeoArtikelListe& liste)
{
    QList<int> n;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        n.append(liste.Artikel(i)->ArtikelNummer);
    return n;
}

TVeoArtikel* neuerArtikel(TVeoArtikelBestand& liste, const QString& beschreibung, double preis,
                          TVeoPersonen* anbieter, int32_t boerse = 2, TVeoStatus status = Neu)
{
    TVeoArtikel* a = liste.NeuerArtikel();
    a->Beschreibung = beschreibung;
    a->Preis = preis;
    a->Anbieter = anbieter;
    a->BoersenNummer = boerse;
    a->Status = status;
    return a;
}

} // namespace

class TestVeoDatenBank : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ersterStartLegtOrdnerUndTabellenAn();
    void vorhandeneDateienBleibenUnveraendert();
    void nurFehlendeDateiWirdNeuAngelegt();
    void leereDatenbankUndFremdeDatei();
    void datenordnerNichtAnlegbar();
    void nurFuerDenBesitzer();
    void vorhandenerOrdnerNurFuerDenBesitzer();
    void leereTabellen();
    void aktiveBoerseMitHoechsterNummer();
    void boersenInfoSpeichern();
    void artikelLadenUndAnbieterZuordnen();
    void neueArtikelEinfuegen();
    void artikelAendernUndLoeschen();
    void personenSpeichern();
    void texteWerdenGekuerzt();
    void pflichtfeldLeerSchreibtNichts();
    void zeileFehlt_data();
    void zeileFehlt();
    void doppelteInitialen();
    void verkaufSpeichern_data();
    void verkaufSpeichern();
    void sperre();
    void sperreEinesAnderenRechners();
    void schichten();
    void journalOhneSchichtspalte();

private:
    QString datei(const QString& name) const { return m_Ordner->Datei(name); }
    // Vendors 7 (AB) and 8 (CD); articles 1, 2 of bazaar 1 and 3 to 7 of
    // bazaar 2, linked in an order of their own.
    void zweiBoersenAnlegen();

    // Collects the messages raised during a test.
    std::unique_ptr<TestMeldungen> m_Meldungen;
    std::unique_ptr<TestDatenordner> m_Ordner;
};

void TestVeoDatenBank::init()
{
    m_Meldungen = std::make_unique<TestMeldungen>();
    // Opens the data module on the new folder before each test; tests that must control the start
    // close it first with ModulSchliessen.
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
}

void TestVeoDatenBank::cleanup()
{
    // The folder and its module go first, so a message raised while closing is still caught by the
    // check below.
    m_Ordner.reset();
    // Undoes the clock fixed by leereTabellen for the tests that follow.
    Uhr::festsetzen(QDateTime());
    // Every message a test expects it has taken.
    QCOMPARE(m_Meldungen->Texte(), QStringList{});
    m_Meldungen.reset();
}

void TestVeoDatenBank::zweiBoersenAnlegen()
{
    // Vendor 7 has a full address; vendor 8 has initials only, and its other columns stay NULL.
    SqlAusfuehren(datei("Personen.db"),
                  "INSERT INTO Personen VALUES (7, 'AB', 'Adler', 'Anna', "
                  "'Amselweg 1', '10115', 'Berlin');"
                  "INSERT INTO Personen (PersonenNummer, Initialen) VALUES (8, 'CD')");
    // Articles 1 and 2 belong to bazaar 1 and must be passed over when bazaar 2 is loaded;
    // articles 2 and 3 are sold.
    SqlAusfuehren(datei("Artikel.db"), "INSERT INTO Artikel VALUES (1, 'Alt eins', 1, 1.0, 0);"
                                       "INSERT INTO Artikel VALUES (2, 'Alt zwei', 1, 2.0, 1);"
                                       "INSERT INTO Artikel VALUES (3, 'Jacke', 2, 12.5, 1);"
                                       "INSERT INTO Artikel VALUES (4, 'Mütze', 2, 3.0, 0);"
                                       "INSERT INTO Artikel VALUES (5, 'Laufrad', 2, 40.0, 0);"
                                       "INSERT INTO Artikel VALUES (6, 'Puzzle', 2, 4.0, 0);"
                                       "INSERT INTO Artikel VALUES (7, 'Buch', 2, 2.5, 0)");
    // 6 belongs to a deleted vendor, 7 has no link row.
    SqlAusfuehren(datei("Anbieter.db"),
                  "INSERT INTO Anbieter VALUES (5, 8), (1, 7), (4, 7), (3, 8), "
                  "(2, 8), (6, 99)");
}

void TestVeoDatenBank::ersterStartLegtOrdnerUndTabellenAn()
{
    // The fixture's module is closed, so the one made here is the only one alive while the global
    // VeObDatenModul is checked.
    m_Ordner->ModulSchliessen();
    const QString ordner = m_Ordner->Pfad() + QStringLiteral("/noch/nicht/da");
    {
        TVeObDatenModul modul(ordner);
        QCOMPARE(VeObDatenModul, &modul);
        // The missing parent folders are created as well.
        QVERIFY(QFileInfo(ordner).isDir());
    }
    // Destroying the module clears the global pointer.
    QCOMPARE(VeObDatenModul, nullptr);

    // Columns in order: cid|name|type|notnull|default|pk.
    const QMap<QString, QStringList> spalten{
        {"Personen",
         {"0|PersonenNummer|INTEGER|1|NULL|1", "1|Initialen|TEXT|1|NULL|0", "2|Name|TEXT|0|NULL|0",
          "3|Vorname|TEXT|0|NULL|0", "4|Strasse|TEXT|0|NULL|0", "5|Plz|TEXT|0|NULL|0",
          "6|Ort|TEXT|0|NULL|0"}},
        {"Anbieter", {"0|ArtikelNummer|INTEGER|1|NULL|0", "1|PersonenNummer|INTEGER|1|NULL|0"}},
        {"Artikel",
         {"0|ArtikelNummer|INTEGER|1|NULL|1", "1|Beschreibung|TEXT|1|NULL|0",
          "2|BoersenNummer|INTEGER|1|NULL|0", "3|Preis|REAL|1|NULL|0",
          "4|Verkauft|INTEGER|1|NULL|0"}},
        {"BoersenInfo",
         {"0|BoersenNummer|INTEGER|1|NULL|1", "1|Titel|TEXT|0|NULL|0",
          "2|AbgabeBetrag|REAL|0|NULL|0", "3|AbgabeProzent|REAL|0|NULL|0",
          "4|BoersenDatum|TEXT|1|NULL|0", "5|BoersenAbschlussDatum|TEXT|1|NULL|0",
          "6|BoerseActive|INTEGER|0|NULL|0"}}};
    // Each table's columns are read with table_info from its own file, and every new table must be
    // empty.
    for (auto it = spalten.cbegin(); it != spalten.cend(); ++it) {
        const QString pfad = QDir(ordner).filePath(it.key() + QStringLiteral(".db"));
        QCOMPARE(SqlAusfuehren(pfad, QStringLiteral("PRAGMA table_info(%1)").arg(it.key())),
                 it.value());
        QCOMPARE(SqlAusfuehren(pfad, QStringLiteral("SELECT count(*) FROM %1").arg(it.key())),
                 QStringList{"0"});
    }
    // The rules of the columns as the files have always had them.
    const QMap<QString, QString> anlegen{
        {"Personen", "CREATE TABLE Personen (PersonenNummer INTEGER NOT NULL PRIMARY KEY, "
                     "Initialen TEXT NOT NULL CHECK (Initialen <> ''), Name TEXT, Vorname TEXT, "
                     "Strasse TEXT, Plz TEXT, Ort TEXT)"},
        {"Anbieter", "CREATE TABLE Anbieter (ArtikelNummer INTEGER NOT NULL, PersonenNummer "
                     "INTEGER NOT NULL)"},
        {"Artikel", "CREATE TABLE Artikel (ArtikelNummer INTEGER NOT NULL PRIMARY KEY "
                    "AUTOINCREMENT, Beschreibung TEXT NOT NULL CHECK (Beschreibung <> ''), "
                    "BoersenNummer INTEGER NOT NULL, Preis REAL NOT NULL, Verkauft INTEGER NOT "
                    "NULL CHECK (Verkauft IN (0, 1)))"},
        {"BoersenInfo",
         "CREATE TABLE BoersenInfo (BoersenNummer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
         "Titel TEXT, AbgabeBetrag REAL, AbgabeProzent REAL, BoersenDatum TEXT NOT NULL CHECK "
         "(BoersenDatum <> ''), BoersenAbschlussDatum TEXT NOT NULL CHECK (BoersenAbschlussDatum "
         "<> ''), BoerseActive INTEGER CHECK (BoerseActive IN (0, 1)))"}};
    for (auto it = anlegen.cbegin(); it != anlegen.cend(); ++it)
        QCOMPARE(
            SqlAusfuehren(
                QDir(ordner).filePath(it.key() + QStringLiteral(".db")),
                QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(it.key())),
            QStringList{it.value()});
    // The two auto-increment keys never give a number twice.
    for (const char* t : {"Artikel", "BoersenInfo"})
        QCOMPARE(SqlAusfuehren(QDir(ordner).filePath(t + QStringLiteral(".db")),
                               "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"),
                 QStringList{"1"});
}

void TestVeoDatenBank::vorhandeneDateienBleibenUnveraendert()
{
    zweiBoersenAnlegen();
    SqlAusfuehren(datei("BoersenInfo.db"), "INSERT INTO BoersenInfo VALUES (1, 'Frühjahr', 0, 10, "
                                           "'2026-03-14', '1899-12-30', 1)");
    // The snapshots are taken with the module closed, so the comparison sees only what the next
    // start writes.
    m_Ordner->ModulSchliessen();
    QMap<QString, QByteArray> vorher;
    for (const QString& d : kDateien)
        vorher[d] = inhalt(datei(d));

    m_Ordner->Modul();
    for (const QString& d : kDateien)
        QVERIFY2(inhalt(datei(d)) == vorher[d], qPrintable(d));
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    QCOMPARE(personen.Anzahl(), 2);
    personen.Leeren();
}

void TestVeoDatenBank::nurFehlendeDateiWirdNeuAngelegt()
{
    zweiBoersenAnlegen();
    m_Ordner->ModulSchliessen();
    const QByteArray personenVorher = inhalt(datei("Personen.db"));
    // Only Artikel.db is removed. The start creates it again, empty, and leaves Personen.db
    // unchanged byte for byte.
    QVERIFY(QFile::remove(datei("Artikel.db")));

    m_Ordner->Modul();
    QCOMPARE(inhalt(datei("Personen.db")), personenVorher);
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT count(*) FROM Artikel"), QStringList{"0"});
    // The link rows stay, now pointing at articles that are gone.
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"), "SELECT count(*) FROM Anbieter"),
             QStringList{"6"});

    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QCOMPARE(artikel.Anzahl(), 0);
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));
    // Vendor 8's link rows point at articles that no longer exist, so its list stays empty and the
    // call still succeeds.
    QCOMPARE(personen.Suchen(8)->ArtikelListe.Anzahl(), 0);
    personen.Leeren();
}

void TestVeoDatenBank::leereDatenbankUndFremdeDatei()
{
    m_Ordner->ModulSchliessen();
    // Artikel.db: a database without any table, as a crash while creating
    // the table leaves it. Anbieter.db: no database at all.
    QVERIFY(QFile::remove(datei("Artikel.db")));
    {
        sqlite3* db = nullptr;
        sqlite3_open(datei("Artikel.db").toUtf8().constData(), &db);
        // Setting user_version writes a database header, so the file is a valid SQLite database
        // with no table rather than an empty file.
        sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QVERIFY(QFileInfo(datei("Artikel.db")).size() > 0);
    QVERIFY(QFile::remove(datei("Anbieter.db")));
    QFile fremd(datei("Anbieter.db"));
    QVERIFY(fremd.open(QIODevice::WriteOnly));
    fremd.write("Ein Brief, keine Tabelle.\n");
    fremd.close();
    const QByteArray fremdVorher = inhalt(datei("Anbieter.db"));

    // Exactly one start error, for the foreign file only: the header-only Artikel.db gets its
    // table without being reported.
    const QList<TVeoFehler> start = m_Ordner->Modul().StartFehler();
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT count(*) FROM Artikel"), QStringList{"0"});
    QCOMPARE(inhalt(datei("Anbieter.db")), fremdVorher);
    QCOMPARE(start.size(), 1);
    QVERIFY2(start[0].Text().contains("Anbieter.db") && !start[0].Text().contains("Artikel.db"),
             qPrintable(start[0].Text()));

    // The other tables work; the foreign file is reported on use.
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 1));
    TVeoPersonenListe personen;
    TVeoFehler fehler;
    // Using the foreign file fails with an error that names it, and the file still keeps its
    // bytes.
    QVERIFY(!Datenbank().AnbieterZuordnen(artikel, personen, &fehler));
    QVERIFY2(fehler.Text().contains("Anbieter.db"), qPrintable(fehler.Text()));
    QCOMPARE(inhalt(datei("Anbieter.db")), fremdVorher);
}

void TestVeoDatenBank::datenordnerNichtAnlegbar()
{
    m_Ordner->ModulSchliessen();
    // A plain file named Datei stands where a folder would have to be, so the path below it cannot
    // be created.
    QFile hindernis(datei("Datei"));
    QVERIFY(hindernis.open(QIODevice::WriteOnly));
    hindernis.close();
    QList<TVeoFehler> start;
    {
        TVeObDatenModul modul(datei("Datei") + QStringLiteral("/Vek"));
        start = modul.StartFehler();
    }
    // One message, naming the folder; the store adds none for the tables.
    QCOMPARE(start.size(), 1);
    QVERIFY2(start[0].Text().startsWith(
                 QStringLiteral("Fehler beim Anlegen des Datenbankpfades „%1“.")
                     .arg(QDir::toNativeSeparators(datei("Datei") + QStringLiteral("/Vek")))),
             qPrintable(start[0].Text()));
}

// The vendors' names and addresses are for the user who runs the program:
// even with the usual umask 022 the data folder, the tables, their journals
// and the settings file are created for their owner only.
void TestVeoDatenBank::nurFuerDenBesitzer()
{
    m_Ordner->ModulSchliessen();
    const QString ordner = m_Ordner->Pfad() + QStringLiteral("/neu/Vek");
    // Sets the installation values to the new folder, where the settings file VEK.ini is then
    // expected.
    Installation::setzen(Installation::mitWerten(ordner, QStringLiteral("123456")));
    // Under umask 022, folders would otherwise come out 0755 and files 0644; the old mask is
    // restored once the module has closed.
    const mode_t umaskVorher = ::umask(022);
    int journal = -1;
    {
        TVeObDatenModul modul(ordner);
        QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(3));
        Tabellenspeicher& speicher = modul.Dateien();
        QVERIFY(speicher.Schreiben(
            {QStringLiteral("Personen")},
            [&] {
                QSqlQuery q(speicher.Verbindung());
                q.prepare("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB')");
                const bool ok = speicher.Ausfuehren(q, QStringLiteral("Personen"));
                // The journal file exists only while the write transaction runs, so its mode is
                // read inside the callback.
                journal = modus(QDir(ordner).filePath("Personen.db-journal")); // while it exists
                return ok;
            },
            QStringLiteral("Test")));
    }
    ::umask(umaskVorher);

    QCOMPARE(modus(ordner), 0700);
    for (const QString& d : kDateien)
        QCOMPARE(modus(QDir(ordner).filePath(d)), 0600);
    QCOMPARE(journal, 0600);
    QCOMPARE(modus(QDir(ordner).filePath("VEK.ini")), 0600);
}

void TestVeoDatenBank::leereTabellen()
{
    const QDateTime jetzt(QDate(2026, 3, 14), QTime(9, 30));
    Uhr::festsetzen(jetzt);

    TVeoPersonenListe personen;
    personen.NeuePerson(); // loading replaces what was there
    QVERIFY(Datenbank().Laden(personen));
    QCOMPARE(personen.Anzahl(), 0);
    TVeoArtikelBestand artikel;
    artikel.NeuerArtikel();
    // Bazaar 0 on an empty table loads nothing, and assigning vendors to nothing succeeds.
    QVERIFY(Datenbank().Laden(artikel, 0));
    QCOMPARE(artikel.Anzahl(), 0);
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));

    TVeoBoersenInfo info;
    // These fields are set beforehand to show that loading with no row resets them: title empty,
    // amounts 0, the start date taken from the fixed clock, the end date 0.
    info.Titel = QStringLiteral("vorher");
    info.AbgabeBetrag = 1.0;
    info.BoersenAbschlussDatum = 5.0;
    QVERIFY(Datenbank().Laden(info));
    QCOMPARE(info.Status, int32_t(Neu));
    QCOMPARE(info.BoerseActive, false);
    QCOMPARE(info.BoersenNummer, 0);
    QCOMPARE(info.Titel, QString());
    QCOMPARE(info.AbgabeBetrag, 0.0);
    QCOMPARE(info.AbgabeProzent, 0.0);
    QCOMPARE(info.BoersenDatum, TVeoFormat::AlsDatum(jetzt));
    QCOMPARE(info.BoersenAbschlussDatum, 0.0);

    // Number and active flag keep what the record had.
    info.BoersenNummer = 4;
    QVERIFY(Datenbank().Laden(info));
    QCOMPARE(info.BoersenNummer, 4);
}

void TestVeoDatenBank::aktiveBoerseMitHoechsterNummer()
{
    // Rows 3 and 5 are active, and 5 has the higher number; 6 (NULL) and 7 (0) are not active
    // despite their higher numbers, so 5 is loaded.
    SqlAusfuehren(
        datei("BoersenInfo.db"),
        "INSERT INTO BoersenInfo VALUES (1, 'eins', 0, 0, '2020-01-01', '2020-01-02', 0);"
        "INSERT INTO BoersenInfo VALUES (3, 'drei', 1.5, 10, '2023-03-03', '1899-12-30', 1);"
        "INSERT INTO BoersenInfo VALUES (5, 'fünf', 2.5, 12.5, '2025-05-05', '2025-05-06', 1);"
        "INSERT INTO BoersenInfo VALUES (6, 'sechs', 0, 0, '2026-06-06', '1899-12-30', NULL);"
        "INSERT INTO BoersenInfo VALUES (7, 'sieben', 0, 0, '2027-07-07', '1899-12-30', 0)");
    TVeoBoersenInfo info;
    QVERIFY(Datenbank().Laden(info));
    QCOMPARE(info.BoersenNummer, 5);
    QCOMPARE(info.Titel, QStringLiteral("fünf"));
    QCOMPARE(info.AbgabeBetrag, 2.5);
    QCOMPARE(info.AbgabeProzent, 12.5);
    QCOMPARE(info.BoersenDatum, TVeoFormat::AlsDatum(QDate(2025, 5, 5)));
    // 2025-05-06 comes back as a real date; in boersenInfoSpeichern, by contrast, the stored
    // 1899-12-30 reads back as 0.0.
    QCOMPARE(TVeoFormat::AlsQDate(info.BoersenAbschlussDatum), QDate(2025, 5, 6));
    QCOMPARE(info.BoerseActive, true);
    QCOMPARE(info.Status, int32_t(Unveraendert));
}

void TestVeoDatenBank::boersenInfoSpeichern()
{
    SqlAusfuehren(datei("BoersenInfo.db"),
                  "INSERT INTO BoersenInfo VALUES (1, 'alt', 0, 0, '2020-01-01', '2020-01-02', 0)");
    TVeoBoersenInfo info;
    QVERIFY(Datenbank().Laden(info));
    info.Titel = QStringLiteral("Kinderbörse Herbst");
    info.AbgabeBetrag = 2.5;
    info.AbgabeProzent = 10.0;
    info.BoersenDatum = TVeoFormat::AlsDatum(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    info.BoerseActive = true;
    QCOMPARE(info.BoersenAbschlussDatum, 0.0);

    // Row 1 already exists, so the inserted record gets number 2. The 18:00 start is stored as the
    // day only, and the end date 0.0 as 1899-12-30.
    QVERIFY(Datenbank().Speichern(info)); // Neu: insert
    QCOMPARE(info.BoersenNummer, 2);
    QCOMPARE(info.Status, int32_t(Unveraendert));
    const QString zeile2 = "SELECT * FROM BoersenInfo WHERE BoersenNummer = 2";
    QCOMPARE(SqlAusfuehren(datei("BoersenInfo.db"), zeile2),
             QStringList{"2|Kinderbörse Herbst|2.5|10.0|2026-12-16|1899-12-30|1"});

    // Dates come back as whole days.
    TVeoBoersenInfo geladen;
    QVERIFY(Datenbank().Laden(geladen));
    QCOMPARE(geladen.BoersenNummer, 2);
    QCOMPARE(geladen.BoersenDatum, TVeoFormat::AlsDatum(QDate(2026, 12, 16)));
    QCOMPARE(geladen.BoersenAbschlussDatum, 0.0);

    // Unveraendert: nothing is written, not even with changes in memory.
    info.Titel = QStringLiteral("nur im Speicher");
    {
        FremdeSperre sperre(datei("BoersenInfo.db"));
        QVERIFY(sperre.gesperrt());
        // True under a foreign write lock means no write was attempted: an Unveraendert record is
        // skipped.
        QVERIFY(Datenbank().Speichern(info));
    }
    QCOMPARE(SqlAusfuehren(datei("BoersenInfo.db"), zeile2).value(0).section('|', 1, 1),
             QStringLiteral("Kinderbörse Herbst"));

    // Geaendert: the row with the record's number is updated.
    info.Status = Geaendert;
    info.BoerseActive = false;
    // 01:00 on 17 December is stored as the day 2026-12-17, and the title held only in memory is
    // written with this update.
    info.BoersenAbschlussDatum = TVeoFormat::AlsDatum(QDateTime(QDate(2026, 12, 17), QTime(1, 0)));
    QVERIFY(Datenbank().Speichern(info));
    QCOMPARE(info.Status, int32_t(Unveraendert));
    QCOMPARE(
        SqlAusfuehren(datei("BoersenInfo.db"), "SELECT * FROM BoersenInfo ORDER BY BoersenNummer"),
        (QStringList{"1|alt|0.0|0.0|2020-01-01|2020-01-02|0",
                     "2|nur im Speicher|2.5|10.0|2026-12-16|2026-12-17|0"}));
}

void TestVeoDatenBank::artikelLadenUndAnbieterZuordnen()
{
    zweiBoersenAnlegen();
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    QCOMPARE(personen.Anzahl(), 2);
    TVeoPersonen* ab = personen.Person(0);
    TVeoPersonen* cd = personen.Person(1);
    QCOMPARE(ab->PersonenNummer, 7);
    QCOMPARE(ab->Initialen, QStringLiteral("AB"));
    QCOMPARE(ab->Name, QStringLiteral("Adler"));
    QCOMPARE(ab->Vorname, QStringLiteral("Anna"));
    QCOMPARE(ab->Strasse, QStringLiteral("Amselweg 1"));
    QCOMPARE(ab->Plz, QStringLiteral("10115"));
    QCOMPARE(ab->Ort, QStringLiteral("Berlin"));
    QCOMPARE(ab->Status, int32_t(Unveraendert));
    QCOMPARE(cd->Name, QString()); // empty columns read as empty texts

    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    // The bazaar 1 articles 1 and 2 are left out; the rest come as 3 to 7.
    QCOMPARE(nummern(artikel), (QList<int>{3, 4, 5, 6, 7}));
    const TVeoArtikel* jacke = artikel.Artikel(0);
    QCOMPARE(jacke->Beschreibung, QStringLiteral("Jacke"));
    QCOMPARE(jacke->Preis, 12.5);
    QCOMPARE(jacke->Verkauft, true);
    QCOMPARE(jacke->BoersenNummer, 2);
    QCOMPARE(jacke->Status, int32_t(Unveraendert));
    QCOMPARE(artikel.Artikel(1)->Beschreibung, QStringLiteral("Mütze"));
    QCOMPARE(artikel.Artikel(1)->Verkauft, false);

    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));
    // Each vendor's list follows the link rows; bazaar 1 is passed over.
    QCOMPARE(nummern(ab->ArtikelListe), (QList<int>{4}));
    QCOMPARE(nummern(cd->ArtikelListe), (QList<int>{5, 3}));
    QCOMPARE(artikel.Suchen(3)->Anbieter, cd);
    QCOMPARE(artikel.Suchen(4)->Anbieter, ab);
    QCOMPARE(artikel.Suchen(6)->Anbieter, nullptr); // its vendor is gone
    QCOMPARE(artikel.Suchen(7)->Anbieter, nullptr); // no link row
    artikel.Leeren();
    personen.Leeren();
}

void TestVeoDatenBank::neueArtikelEinfuegen()
{
    zweiBoersenAnlegen();
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));

    // Three pending inserts: a plain new article, a copy marked sold, and one without a vendor.
    TVeoArtikel* hose = neuerArtikel(artikel, "Hose", 3.5, personen.Suchen(7));
    TVeoArtikel* schal = neuerArtikel(artikel, "Schal", 1.25, personen.Suchen(8), 2, Kopie);
    schal->Verkauft = true;
    TVeoArtikel* ohne = neuerArtikel(artikel, "Ohne Anbieter", 1.0, nullptr);
    QVERIFY(Datenbank().Speichern(artikel));

    // AUTOINCREMENT continues after the highest number 7, in list order: 8, 9, 10.
    QCOMPARE(hose->ArtikelNummer, 8);
    QCOMPARE(schal->ArtikelNummer, 9);
    QCOMPARE(ohne->ArtikelNummer, 10);
    for (const TVeoArtikel* a : {hose, schal, ohne})
        QCOMPARE(a->Status, int32_t(Unveraendert));
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT * FROM Artikel WHERE ArtikelNummer > 7"),
             (QStringList{"8|Hose|2|3.5|0", "9|Schal|2|1.25|1", "10|Ohne Anbieter|2|1.0|0"}));
    // Link rows are written only for articles with a vendor, so 10 gets none.
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"), "SELECT * FROM Anbieter WHERE ArtikelNummer > 7"),
             (QStringList{"8|7", "9|8"}));
    // The lists find the new articles under their numbers.
    QCOMPARE(artikel.Suchen(9), schal);

    {
        FremdeSperre sperre(datei("Artikel.db"));
        QVERIFY(sperre.gesperrt());
        QVERIFY(Datenbank().Speichern(artikel)); // nothing pending
    }
    artikel.Leeren();
    personen.Leeren();
}

// Closing a sale writes its journal row and the sold flags together, or
// nothing: an article sold meanwhile (by another till, here written from
// outside) or deleted refuses the whole sale and is named. The same sale id
// again counts as closed and writes nothing twice.
void TestVeoDatenBank::verkaufSpeichern_data()
{
    QTest::addColumn<QString>("vorher"); // SQL on Artikel.db / Verkaeufe.db before the close
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("konflikt");
    QTest::addColumn<QStringList>("verkauft");
    QTest::addColumn<int>("journal");

    // Baseline: article 3 is already sold; a successful sale adds 4 and 5 and one journal row for
    // v1.
    QTest::newRow("verkauft") << QString() << QString() << 0 << QStringList{"3", "4", "5"} << 1;
    // Article 5 was sold elsewhere with a journal row naming it, so that row's till is named. The
    // whole sale is refused, and 4 stays unsold too.
    QTest::newRow("an anderer Kasse verkauft")
        << "A:UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer = 5;"
           "V:INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) "
           "VALUES ('x', 'Kasse 3', '2026-01-01T10:00:00', 2, 40, '7 5')"
        << "Artikel 000005 wurde inzwischen an Kasse 3 verkauft." << 5 << QStringList{"3", "5"}
        << 0;
    // A newer sale of 15 and 55 at another till does not count for 5.
    QTest::newRow("Nummer nur als Teil einer anderen")
        << "A:UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer = 5;"
           "V:INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) "
           "VALUES "
           "('x', 'Kasse 3', '2026-01-01T10:00:00', 2, 40, '7 5'),"
           "('y', 'Kasse 9', '2026-02-01T10:00:00', 2, 40, '15 55 51')"
        << "Artikel 000005 wurde inzwischen an Kasse 3 verkauft." << 5 << QStringList{"3", "5"}
        << 0;
    // Sold without a journal row: the sale is refused, and the message names no till.
    QTest::newRow("ohne Journal verkauft")
        << "A:UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer = 4"
        << "Artikel 000004 wurde inzwischen verkauft." << 4 << QStringList{"3", "4"} << 0;
    // Deleted outside the program: refused. The conflict still points at article 4 as loaded
    // before the deletion.
    QTest::newRow("gelöscht") << "A:DELETE FROM Artikel WHERE ArtikelNummer = 4"
                              << "Artikel 000004 gibt es nicht mehr (er wurde gelöscht)." << 4
                              << QStringList{"3"} << 0;
    // A journal row with the same id v1 is already there: the call succeeds and writes neither the
    // row again nor the sold flags, so only 3 is sold.
    QTest::newRow("schon abgeschlossen")
        << "V:INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) "
           "VALUES ('v1', 'Kasse 1', '2026-01-01T10:00:00', 2, 43, '4 5')"
        << QString() << 0 << QStringList{"3"} << 1;
    // Stored before the end, its answer lost: closed, not refused.
    QTest::newRow("schon abgeschlossen, dann beendet")
        << "V:INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) "
           "VALUES ('v1', 'Kasse 1', '2026-01-01T10:00:00', 2, 43, '4 5');"
           "B:UPDATE BoersenInfo SET BoerseActive = 0"
        << QString() << 0 << QStringList{"3"} << 1;
    // An inactive bazaar refuses any new sale.
    QTest::newRow("Börse beendet")
        << "B:UPDATE BoersenInfo SET BoerseActive = 0"
        << "Die Börse wurde inzwischen beendet; ihre Abrechnung steht fest und nimmt keinen "
           "Verkauf mehr auf."
        << 0 << QStringList{"3"} << 0;
}

void TestVeoDatenBank::verkaufSpeichern()
{
    QFETCH(QString, vorher);
    QFETCH(QString, meldung);
    QFETCH(int, konflikt);
    QFETCH(QStringList, verkauft);
    QFETCH(int, journal);

    zweiBoersenAnlegen();
    SqlAusfuehren(datei("BoersenInfo.db"), "INSERT INTO BoersenInfo VALUES (2, 'Herbst', 0, 10, "
                                           "'2026-03-07', '1899-12-30', 1)");
    TVeoArtikelBestand artikel;
    // The articles are loaded before the outside edits, so in memory 4 and 5 still look unsold.
    QVERIFY(Datenbank().Laden(artikel, 2));
    // Each statement is prefixed A:, B: or V: for the file it runs on; mid(2) drops the prefix,
    // and SkipEmptyParts makes an empty vorher run nothing.
    for (const QString& sql : vorher.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        SqlAusfuehren(datei(sql.startsWith('A')   ? "Artikel.db"
                            : sql.startsWith('B') ? "BoersenInfo.db"
                                                  : "Verkaeufe.db"),
                      sql.mid(2));

    // Sale v1 of articles 4 and 5 at Kasse 1 in bazaar 2; 3.0 + 40.0 gives the sum 43 stored in
    // the journal row.
    const TVeoVerkaufsbeleg beleg{"v1",
                                  "Kasse 1",
                                  QDateTime(QDate(2026, 3, 7), QTime(10, 15)),
                                  2,
                                  {artikel.Suchen(4), artikel.Suchen(5)}};
    TVeoFehler fehler;
    TVeoArtikel* gefunden = nullptr;
    // True exactly when no message is expected; gefunden points at the in-memory article the
    // message names, or stays nullptr.
    QCOMPARE(Datenbank().VerkaufSpeichern(beleg, &fehler, &gefunden), meldung.isEmpty());
    QCOMPARE(fehler.Ursache, meldung);
    QCOMPARE(gefunden, konflikt ? artikel.Suchen(konflikt) : nullptr);
    if (!meldung.isEmpty())
        QVERIFY(fehler.Folge.startsWith(QStringLiteral("Es wurde nichts gespeichert; der Verkauf "
                                                       "ist weiter offen.")));
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"),
                           "SELECT ArtikelNummer FROM Artikel WHERE BoersenNummer = 2 AND "
                           "Verkauft = 1"),
             verkauft);
    QCOMPARE(SqlAusfuehren(datei("Verkaeufe.db"), "SELECT count(*) FROM Verkaeufe WHERE "
                                                  "VerkaufsId = 'v1'"),
             QStringList{QString::number(journal)});
    // Only the plain success row checks the stored journal row in full, with the time written to
    // the millisecond.
    if (QByteArray(QTest::currentDataTag()) == "verkauft")
        QCOMPARE(
            SqlAusfuehren(
                datei("Verkaeufe.db"),
                "SELECT VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel FROM Verkaeufe"),
            QStringList{"v1|Kasse 1|2026-03-07T10:15:00.000|2|43.0|4 5"});
}

void TestVeoDatenBank::artikelAendernUndLoeschen()
{
    zweiBoersenAnlegen();
    // A second link row for article 4, as an older version could leave.
    SqlAusfuehren(datei("Anbieter.db"), "INSERT INTO Anbieter VALUES (4, 8)");
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));

    TVeoArtikel* muetze = artikel.Suchen(4);
    muetze->Status = Geloescht;
    TVeoArtikel* laufrad = artikel.Suchen(5);
    laufrad->Preis = 35.0;
    laufrad->Verkauft = true;               // written by the close of a sale only
    laufrad->Anbieter = personen.Suchen(7); // editing never moves the link
    laufrad->Status = Geaendert;
    // The save removes Mütze's article row and its link row (4, 7), while the expected rows keep
    // (4, 8). The price change is written; the sold flag and the changed vendor are not.
    QVERIFY(Datenbank().Speichern(artikel));

    // A deleted record stays Geloescht after the save, while the changed one goes back to
    // Unveraendert.
    QCOMPARE(muetze->Status, int32_t(Geloescht));
    QCOMPARE(laufrad->Status, int32_t(Unveraendert));
    const QStringList artikelZeilen = {"1|Alt eins|1|1.0|0", "2|Alt zwei|1|2.0|1",
                                       "3|Jacke|2|12.5|1",   "5|Laufrad|2|35.0|0",
                                       "6|Puzzle|2|4.0|0",   "7|Buch|2|2.5|0"};
    const QStringList verknuepfungen = {"5|8", "1|7", "3|8", "2|8", "6|99", "4|8"};
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT * FROM Artikel"), artikelZeilen);
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"), "SELECT * FROM Anbieter ORDER BY rowid"),
             verknuepfungen);
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT PersonenNummer FROM Personen"),
             (QStringList{"7", "8"}));

    // The deleted article keeps its mark; saving again takes no further row.
    QVERIFY(Datenbank().Speichern(artikel));
    QCOMPARE(muetze->Status, int32_t(Geloescht));
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"), "SELECT * FROM Anbieter ORDER BY rowid"),
             verknuepfungen);
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT * FROM Artikel"), artikelZeilen);
    artikel.Leeren();
    personen.Leeren();
}

void TestVeoDatenBank::personenSpeichern()
{
    zweiBoersenAnlegen();
    SqlAusfuehren(datei("Personen.db"),
                  "INSERT INTO Personen (PersonenNummer, Initialen) VALUES (9, 'EF')");
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));
    TVeoPersonen* ab = personen.Suchen(7);
    ab->Name = QStringLiteral("Amsel");
    ab->Status = Geaendert;
    TVeoPersonen* cd = personen.Suchen(8);
    cd->Status = Geloescht;
    TVeoPersonen* neu = personen.NeuePerson();
    // Numbers 7, 8 and 9 are loaded, so the list proposes 10.
    neu->PersonenNummer = personen.HoechstePersonenNummer() + 1;
    neu->Initialen = QStringLiteral("GH");
    neu->Ort = QStringLiteral("Köln");
    QVERIFY(Datenbank().Speichern(personen));

    QCOMPARE(ab->Status, int32_t(Unveraendert));
    QCOMPARE(neu->Status, int32_t(Unveraendert));
    // A deleted vendor stays in the list, still found by its number, but marked.
    QCOMPARE(cd->Status, int32_t(Geloescht));
    QCOMPARE(personen.Suchen(8), cd);
    // Its articles have no vendor from now on, as after a restart.
    QCOMPARE(cd->ArtikelListe.Anzahl(), 0);
    QVERIFY(!artikel.Suchen(3)->Anbieter);
    QVERIFY(!artikel.Suchen(5)->Anbieter);
    QCOMPARE(artikel.Suchen(4)->Anbieter, ab);
    const QString alle = "SELECT PersonenNummer, Initialen, ifnull(Name, ''), "
                         "ifnull(Vorname, ''), ifnull(Strasse, ''), ifnull(Plz, ''), "
                         "ifnull(Ort, '') FROM Personen";
    // Shown as 10, stored as 100: vendor 99 is gone, but its article 6
    // still links to it, and a new vendor must not take that over.
    QCOMPARE(neu->PersonenNummer, 100);
    const QStringList zeilen = {"7|AB|Amsel|Anna|Amselweg 1|10115|Berlin", "9|EF|||||",
                                "100|GH|||||Köln"};
    // Vendor 8's row is gone; 9 was never touched and keeps its NULL columns, which ifnull reads
    // as empty.
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), alle), zeilen);
    // The deleted vendor's articles and links stay.
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"),
                           "SELECT count(*) FROM Anbieter WHERE PersonenNummer = 8"),
             QStringList{"3"});

    // A second save finds nothing to do, the deleted vendor included.
    {
        FremdeSperre sperre(datei("Personen.db"));
        QVERIFY(sperre.gesperrt());
        QVERIFY(Datenbank().Speichern(personen));
    }
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), alle), zeilen);
    artikel.Leeren();
    personen.Leeren();
}

void TestVeoDatenBank::texteWerdenGekuerzt()
{
    const QString lang = QStringLiteral("Ä123456789012345678901234567890"); // 31 characters
    const QString kurz = lang.left(25);
    TVeoPersonenListe personen;
    TVeoPersonen* p = personen.NeuePerson();
    p->PersonenNummer = 1;
    p->Initialen = lang;
    p->Name = lang;
    p->Vorname = lang;
    p->Strasse = lang;
    p->Plz = lang;
    p->Ort = lang;
    QVERIFY(Datenbank().Speichern(personen));
    TVeoArtikelBestand artikel;
    TVeoArtikel* a = neuerArtikel(artikel, lang, 1.0, p, 1);
    QVERIFY(Datenbank().Speichern(artikel));
    TVeoBoersenInfo info;
    info.Status = Neu;
    info.Titel = lang;
    QVERIFY(Datenbank().Speichern(info));

    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT * FROM Personen"),
             QStringList{(QStringList{"1"} + QStringList(6, kurz)).join('|')});
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT Beschreibung FROM Artikel"),
             QStringList{kurz});
    QCOMPARE(SqlAusfuehren(datei("BoersenInfo.db"), "SELECT Titel FROM BoersenInfo"),
             QStringList{kurz});
    // Memory keeps the whole text until loaded again.
    QCOMPARE(p->Name, lang);
    QCOMPARE(a->Beschreibung, lang);
    QCOMPARE(info.Titel, lang);

    // A character of two UTF-16 units at the 25th place is not split: the
    // 24 letters before it are kept.
    const QString buchstaben(24, QLatin1Char('x'));
    // The emoji takes UTF-16 units 25 and 26, so a cut after 25 units would keep half of it; the
    // whole character is dropped instead.
    neuerArtikel(artikel, buchstaben + QStringLiteral("\U0001F600 Ball"), 1.0, p, 1);
    QVERIFY(Datenbank().Speichern(artikel));
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"),
                           "SELECT Beschreibung FROM Artikel ORDER BY ArtikelNummer DESC LIMIT 1"),
             QStringList{buchstaben});
    artikel.Leeren();
    personen.Leeren();
}

void TestVeoDatenBank::pflichtfeldLeerSchreibtNichts()
{
    zweiBoersenAnlegen();
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    TVeoArtikel* vorher = neuerArtikel(artikel, "Hose", 3.5, personen.Suchen(7));
    // The empty description sits between two valid new articles and beside a changed one, so the
    // checks show that none of them is written.
    TVeoArtikel* leer = neuerArtikel(artikel, QString(), 2.0, personen.Suchen(7));
    TVeoArtikel* nachher = neuerArtikel(artikel, "Schal", 1.0, personen.Suchen(8));
    TVeoArtikel* geaendert = artikel.Suchen(3);
    geaendert->Preis = 99.0;
    geaendert->Status = Geaendert;
    const QStringList artikelZeilen = SqlAusfuehren(datei("Artikel.db"), "SELECT * FROM Artikel");
    const QStringList verknuepfungen =
        SqlAusfuehren(datei("Anbieter.db"), "SELECT * FROM Anbieter");

    TVeoFehler fehler;
    QVERIFY(!Datenbank().Speichern(artikel, &fehler));
    QVERIFY2(fehler.Text().startsWith("Die Artikel konnten nicht gespeichert werden.") &&
                 fehler.Text().contains("Artikel.db"),
             qPrintable(fehler.Text()));
    // Both files keep their rows, and all four records are as before: no number given, each status
    // kept.
    QCOMPARE(SqlAusfuehren(datei("Artikel.db"), "SELECT * FROM Artikel"), artikelZeilen);
    QCOMPARE(SqlAusfuehren(datei("Anbieter.db"), "SELECT * FROM Anbieter"), verknuepfungen);
    for (const TVeoArtikel* a : {vorher, leer, nachher}) {
        QCOMPARE(a->Status, int32_t(Neu));
        QCOMPARE(a->ArtikelNummer, 0);
    }
    QCOMPARE(geaendert->Status, int32_t(Geaendert));

    // Once the description is there the same records are written in full.
    leer->Beschreibung = QStringLiteral("Kleid");
    QVERIFY(Datenbank().Speichern(artikel));
    // Now the three inserts get 8, 9 and 10 in list order, and the changed price is written.
    QCOMPARE(nummern(artikel), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(
        SqlAusfuehren(datei("Artikel.db"), "SELECT Preis FROM Artikel WHERE ArtikelNummer = 3"),
        QStringList{"99.0"});

    // A vendor without initials is refused the same way.
    TVeoPersonen* ohneInitialen = personen.NeuePerson();
    // Its Initialen stay empty.
    ohneInitialen->PersonenNummer = 20;
    QVERIFY(!Datenbank().Speichern(personen, &fehler));
    QVERIFY2(fehler.Text().contains("Personen.db"), qPrintable(fehler.Text()));
    QCOMPARE(ohneInitialen->Status, int32_t(Neu));
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT count(*) FROM Personen"),
             QStringList{"2"});
    artikel.Leeren();
    personen.Leeren();
}

void TestVeoDatenBank::zeileFehlt_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("entfernen"); // done outside the program
    QTest::addColumn<QString>("datensatz");
    // Each row gives what to save, a statement run outside the program as file|SQL, and the record
    // name the message must carry.
    QTest::newRow("Anbieter geändert")
        << "Anbieter geändert"
        << "Personen.db|DELETE FROM Personen WHERE PersonenNummer = 7"
        << "Anbieter 7 (AB)";
    QTest::newRow("Anbieter gelöscht")
        << "Anbieter gelöscht"
        << "Personen.db|DELETE FROM Personen WHERE PersonenNummer = 7"
        << "Anbieter 7 (AB)";
    QTest::newRow("Artikel geändert") << "Artikel geändert"
                                      << "Artikel.db|DELETE FROM Artikel WHERE ArtikelNummer = 4"
                                      << "Artikel 000004 (Mütze)";
    QTest::newRow("Artikel gelöscht") << "Artikel gelöscht"
                                      << "Artikel.db|DELETE FROM Artikel WHERE ArtikelNummer = 4"
                                      << "Artikel 000004 (Mütze)";
    // Deleting every BoersenInfo row removes the loaded bazaar 2.
    QTest::newRow("Börse geändert") << "Börse geändert"
                                    << "BoersenInfo.db|DELETE FROM BoersenInfo"
                                    << "Börse 2 (Frühling)";
}

// A change or deletion whose row is gone (the file was changed outside the
// program) fails the save: nothing is written, the record stays pending.
void TestVeoDatenBank::zeileFehlt()
{
    QFETCH(QString, art);
    QFETCH(QString, entfernen);
    QFETCH(QString, datensatz);
    zweiBoersenAnlegen();
    SqlAusfuehren(datei("BoersenInfo.db"),
                  "INSERT INTO BoersenInfo VALUES (2, 'Frühling', 0, 0, '2024-03-09', "
                  "'1899-12-30', 1)");
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QVERIFY(Datenbank().AnbieterZuordnen(artikel, personen));
    TVeoBoersenInfo info;
    QVERIFY(Datenbank().Laden(info));
    const QString tabelle = entfernen.section('|', 0, 0);
    // The row is removed after loading, so the records still refer to it.
    SqlAusfuehren(datei(tabelle), entfernen.section('|', 1));
    // A snapshot after the outside deletion, compared after the failed save; the table name is the
    // file name before the dot.
    const QStringList vorher =
        SqlAusfuehren(datei(tabelle), "SELECT * FROM " + tabelle.section('.', 0, 0));

    // A second pending record in the same save is not written either.
    TVeoFehler fehler;
    bool gespeichert = true;
    TVeoStatus* status = nullptr;
    if (art.startsWith(QLatin1String("Anbieter"))) {
        TVeoPersonen* ab = personen.Suchen(7);
        ab->Status = art.endsWith(QLatin1String("gelöscht")) ? Geloescht : Geaendert;
        personen.Suchen(8)->Name = QStringLiteral("Neu");
        personen.Suchen(8)->Status = Geaendert;
        status = &ab->Status;
        gespeichert = Datenbank().Speichern(personen, &fehler);
    } else if (art.startsWith(QLatin1String("Artikel"))) {
        TVeoArtikel* muetze = artikel.Suchen(4);
        muetze->Status = art.endsWith(QLatin1String("gelöscht")) ? Geloescht : Geaendert;
        artikel.Suchen(5)->Verkauft = true;
        artikel.Suchen(5)->Status = Geaendert;
        status = &muetze->Status;
        gespeichert = Datenbank().Speichern(artikel, &fehler);
    } else {
        info.BoerseActive = false;
        info.Status = Geaendert;
        status = &info.Status;
        gespeichert = Datenbank().Speichern(info, &fehler);
    }
    const int32_t erwartet = art.endsWith(QLatin1String("gelöscht")) ? Geloescht : Geaendert;
    QVERIFY(!gespeichert);
    QCOMPARE(*status, erwartet);
    QCOMPARE(SqlAusfuehren(datei(tabelle), "SELECT * FROM " + tabelle.section('.', 0, 0)), vorher);
    const QString meldung = fehler.Text();
    // The message must name both the record and the file's full path.
    QVERIFY2(meldung.contains(QStringLiteral("fehlt der Datensatz „%1“").arg(datensatz)) &&
                 meldung.contains(datei(tabelle)),
             qPrintable(meldung));
    artikel.Leeren();
    personen.Leeren();
}

// Initials that another live vendor has are never stored, blanks at the
// ends and case of a-z aside; a deleted vendor's initials are free.
// A data folder that exists with the usual permissions (made by hand or by
// an earlier version) becomes the user's only, and so do the lock and the
// open sale's file, which libraries create with the usual permissions.
void TestVeoDatenBank::vorhandenerOrdnerNurFuerDenBesitzer()
{
    m_Ordner->ModulSchliessen();
    const QString ordner = m_Ordner->Pfad() + QStringLiteral("/da/Vek");
    QVERIFY(QDir().mkpath(ordner));
    QVERIFY(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther));
    QCOMPARE(modus(ordner), 0755);
    const mode_t umaskVorher = ::umask(022);
    {
        // The module runs on the existing 0755 folder, and the open sale's file is written while
        // it is open.
        TVeObDatenModul modul(ordner, true);
        QVERIFY(TVeoOffenerVerkauf(ordner).Schreiben(QStringLiteral("v1"), {4, 5}));
        QCOMPARE(modus(QDir(ordner).filePath("VEK.lock")), 0600);
        QCOMPARE(modus(QDir(ordner).filePath("OffenerVerkauf.json")), 0600);
    }
    ::umask(umaskVorher);
    // Once the module has run, the folder is tightened from 0755 to 0700.
    QCOMPARE(modus(ordner), 0700);
}

void TestVeoDatenBank::doppelteInitialen()
{
    zweiBoersenAnlegen();
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoPersonen* neu = personen.NeuePerson();
    neu->PersonenNummer = 9;
    neu->Initialen = QStringLiteral("ab ");
    // The list already counts 'ab ' as AB's initials: blanks at the ends and case are ignored.
    QVERIFY(personen.InitialenExistieren(neu));
    TVeoFehler fehler;
    QVERIFY(!Datenbank().Speichern(personen, &fehler));
    QCOMPARE(neu->Status, int32_t(Neu));
    // The message quotes the initials as entered, trailing blank included.
    QCOMPARE(fehler.Text(),
             QStringLiteral("Die Anbieter konnten nicht gespeichert werden.\n\nDie Initialen "
                            "„ab “ hat bereits ein anderer Anbieter. Es wurde nichts "
                            "gespeichert."));
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT count(*) FROM Personen"),
             QStringList{"2"});

    // With AB marked deleted, its initials are free and the save goes through, removing row 7.
    personen.Suchen(7)->Status = Geloescht;
    QVERIFY(!personen.InitialenExistieren(neu));
    QVERIFY(Datenbank().Speichern(personen));
    const int32_t nummerAb = neu->PersonenNummer; // 100: vendor 99 still has a link row
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT group_concat(Initialen) FROM Personen"),
             QStringList{"CD,ab "});

    // The file keeps the rule too, compared as the list compares.
    TVeoPersonenListe andere;
    QVERIFY(Datenbank().Laden(andere));
    TVeoPersonen* zweite = andere.NeuePerson();
    zweite->PersonenNummer = nummerAb + 1;
    zweite->Initialen = QStringLiteral("AB");
    // The second list treats row nummerAb as already removed, so its own check passes; the refusal
    // then comes from the file, which compares 'AB' with 'ab ' the same way.
    andere.Suchen(nummerAb)->Status = Geloescht; // this list does not see it
    andere.Suchen(nummerAb)->ZeileEntfernt = true;
    QVERIFY(!Datenbank().Speichern(andere, &fehler));
    QVERIFY2(fehler.Ursache.startsWith(QStringLiteral("Die eingegebenen Initialen existieren "
                                                      "bereits")),
             qPrintable(fehler.Text()));
    // Still two rows: CD and 'ab '.
    QCOMPARE(SqlAusfuehren(datei("Personen.db"), "SELECT count(*) FROM Personen"),
             QStringList{"2"});
    personen.Leeren();
    andere.Leeren();
}

// One program at a time on a data folder; a lock left by a program that
// was killed is taken over.
// A data folder shared over the network: the lock another computer holds
// is never taken over because it is old (this computer cannot see whether
// that program still runs).
void TestVeoDatenBank::sperreEinesAnderenRechners()
{
    m_Ordner->ModulSchliessen();
    const QString sperre = datei("VEK.lock");
    {
        QFile f(sperre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lock contents: process 4242, a program name and another computer's name, then an empty
        // line.
        f.write("4242\nvek\nkasse-im-keller\n\n");
        f.close();
        const QDateTime alt = QDateTime::currentDateTime().addDays(-3);
        // setFileTime needs the file open; the lock is dated three days back, and that age alone
        // must not let it be taken over.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(alt, QFileDevice::FileModificationTime));
        f.close();
    }
    TVeObDatenModul modul(m_Ordner->Pfad(), true);
    QVERIFY(modul.Abgewiesen());
    QCOMPARE(modul.StartFehler().size(), 1);
    QVERIFY2(modul.StartFehler().first().Text().contains(
                 QStringLiteral("(Prozess 4242 auf dem Computer „kasse-im-keller“)")),
             qPrintable(modul.StartFehler().first().Text()));
    QFile f(sperre);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The other computer's lock stays as written.
    QVERIFY(f.readAll().contains("kasse-im-keller"));
}

// The shifts of a till: the running one counts the sales not yet handed
// over; ending it marks exactly those and records the slip's figures.
void TestVeoDatenBank::schichten()
{
    zweiBoersenAnlegen();
    SqlAusfuehren(datei("BoersenInfo.db"), "INSERT INTO BoersenInfo VALUES (2, 'Herbst', 0, 10, "
                                           "'2026-03-07', '1899-12-30', 1)");
    // Kasse 1 has v1 (43) and v2 (12.5) in bazaar 2 and a1 in bazaar 1; Kasse 2 has w1 (4).
    SqlAusfuehren(datei("Verkaeufe.db"),
                  "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) "
                  "VALUES ('v1', 'Kasse 1', '2026-03-07T10:00:00.000', 2, 43, '4 5'),"
                  "('v2', 'Kasse 1', '2026-03-07T10:30:00.000', 2, 12.5, '3'),"
                  "('w1', 'Kasse 2', '2026-03-07T10:10:00.000', 2, 4, '6'),"
                  "('a1', 'Kasse 1', '2025-10-01T10:10:00.000', 1, 2, '2')");
    const auto lesen = [this](const char* kasse) {
        TVeoSchicht s;
        TVeoFehler f;
        // QVERIFY returns from its enclosing function, which must return void, so it runs in an
        // inner lambda inside this one, which returns a text.
        [&] { QVERIFY2(Datenbank().SchichtLesen(kasse, 2, s, &f), qPrintable(f.Text())); }();
        return QStringLiteral("#%1 %2 %3 seit %4")
            .arg(s.Nummer)
            .arg(s.Verkaeufe)
            .arg(TVeoFormat().PreisText(s.Summe), s.Beginn.toString(QStringLiteral("HH:mm")));
    };
    // First shift of Kasse 1: 2 sales, 43 + 12.5 = 55.50, with a1 of bazaar 1 not counted; the
    // begin time shows empty while no earlier shift has ended.
    QCOMPARE(lesen("Kasse 1"), QStringLiteral("#1 2 55.50 seit "));
    QCOMPARE(Datenbank().KassenDerBoerse(2), (QStringList{"Kasse 1", "Kasse 2"}));

    TVeoSchicht ende;
    const QDateTime elf(QDate(2026, 3, 7), QTime(11, 0));
    // The ended shift runs from 10:00, the time of its first sale, to 11:00, and the next shift
    // begins at that end.
    QVERIFY(Datenbank().SchichtBeenden("Kasse 1", 2, elf, ende));
    QCOMPARE(QStringLiteral("%1 #%2 %3 %4 %5-%6")
                 .arg(ende.Kasse)
                 .arg(ende.Nummer)
                 .arg(ende.Verkaeufe)
                 .arg(TVeoFormat().PreisText(ende.Summe),
                      ende.Beginn.toString(QStringLiteral("HH:mm")),
                      ende.Ende.toString(QStringLiteral("HH:mm"))),
             QStringLiteral("Kasse 1 #1 2 55.50 10:00-11:00"));
    QCOMPARE(lesen("Kasse 1"), QStringLiteral("#2 0 0.00 seit 11:00"));
    // Kasse 2 is unaffected: its first shift still holds w1.
    QCOMPARE(lesen("Kasse 2"), QStringLiteral("#1 1 4.00 seit "));

    // A sale closed afterwards belongs to the next shift.
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 2));
    QVERIFY(
        Datenbank().VerkaufSpeichern({"v3", "Kasse 1", elf.addSecs(60), 2, {artikel.Suchen(7)}}));
    QCOMPARE(lesen("Kasse 1"), QStringLiteral("#2 1 2.50 seit 11:00"));
    QVERIFY(Datenbank().SchichtBeenden("Kasse 1", 2, elf.addSecs(3600), ende));
    QCOMPARE(ende.Nummer, 2);
    QCOMPARE(ende.Beginn, elf);
    // Schicht 0 marks sales in no ended shift: a1 of bazaar 1 and w1 of Kasse 2.
    QCOMPARE(SqlAusfuehren(datei("Verkaeufe.db"),
                           "SELECT VerkaufsId, Schicht FROM Verkaeufe ORDER BY VerkaufsId"),
             (QStringList{"a1|0", "v1|1", "v2|1", "v3|2", "w1|0"}));
    QCOMPARE(SqlAusfuehren(datei("Schichten.db"), "SELECT * FROM Schichten ORDER BY Nummer"),
             (QStringList{"Kasse 1|2|1|2026-03-07T10:00:00.000|2026-03-07T11:00:00.000|2|55.5",
                          "Kasse 1|2|2|2026-03-07T11:00:00.000|2026-03-07T12:00:00.000|1|2.5"}));

    // The end of the bazaar ends the shifts' counting too.
    SqlAusfuehren(datei("BoersenInfo.db"), "UPDATE BoersenInfo SET BoerseActive = 0");
    TVeoFehler fehler;
    // With the bazaar ended outside the program, no shift can be ended and no row is added.
    QVERIFY(!Datenbank().SchichtBeenden("Kasse 2", 2, elf, ende, &fehler));
    QCOMPARE(fehler.Ursache, QStringLiteral("Die Börse wurde inzwischen beendet."));
    QCOMPARE(SqlAusfuehren(datei("Schichten.db"), "SELECT count(*) FROM Schichten"),
             QStringList{"2"});
}

// A journal written before shifts were counted gets the column at the
// next start; its sales belong to the running shift, the others' files
// stay as they were.
void TestVeoDatenBank::journalOhneSchichtspalte()
{
    m_Ordner->ModulSchliessen();
    // With the module closed, the journal table is replaced by one without a Schicht column,
    // holding one sale.
    SqlAusfuehren(
        datei("Verkaeufe.db"),
        "DROP TABLE Verkaeufe; CREATE TABLE Verkaeufe (VerkaufsId TEXT NOT NULL PRIMARY KEY, "
        "Kasse TEXT NOT NULL, Zeit TEXT NOT NULL, BoersenNummer INTEGER NOT NULL, "
        "Summe REAL NOT NULL, Artikel TEXT NOT NULL);"
        "INSERT INTO Verkaeufe VALUES ('v1', 'Kasse 1', '2026-03-07T10:00:00.000', 2, "
        "43, '4 5')");
    QMap<QString, QByteArray> vorher;
    for (const QString& d : kDateien)
        vorher[d] = inhalt(datei(d));
    m_Ordner->Modul();
    for (const QString& d : kDateien)
        QVERIFY2(inhalt(datei(d)) == vorher[d], qPrintable(d));
    // The start added the column with 0 for the old row, which then counts in Kasse 1's running
    // shift.
    QCOMPARE(SqlAusfuehren(datei("Verkaeufe.db"), "SELECT VerkaufsId, Schicht FROM Verkaeufe"),
             QStringList{"v1|0"});
    TVeoSchicht s;
    QVERIFY(Datenbank().SchichtLesen("Kasse 1", 2, s));
    QCOMPARE(s.Verkaeufe, 1);
    QCOMPARE(s.Summe, 43.0);
}

void TestVeoDatenBank::sperre()
{
    // The fixture's module takes the lock, so a second module on the same folder must be refused.
    QVERIFY(m_Ordner->Modul().Sperren());
    QStringList meldungen;
    {
        // Refused before it looks at the files: a damaged one goes unmentioned.
        QFile kaputt(datei("Anbieter.db"));
        QVERIFY(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Anbieter.db is overwritten with garbage, yet the refused module reports only the running
        // program.
        kaputt.write(QByteArray(4096, 'x'));
        kaputt.close();
        TVeObDatenModul zweites(m_Ordner->Pfad(), true);
        QVERIFY(zweites.Abgewiesen());
        for (const TVeoFehler& f : zweites.StartFehler())
            meldungen.append(f.Text());
        // Removed so that the next start creates Anbieter.db anew.
        QVERIFY(QFile::remove(datei("Anbieter.db"))); // created anew by the next start
    }
    QCOMPARE(meldungen.size(), 1);
    QVERIFY2(meldungen[0].startsWith(QStringLiteral("VEK läuft bereits mit dem Datenordner „%1“")
                                         .arg(QDir::toNativeSeparators(m_Ordner->Pfad()))),
             qPrintable(meldungen[0]));

    // The real program holds the folder; killed, it leaves its lock behind.
    m_Ordner->ModulSchliessen();
    QTemporaryDir konfiguration;
    QDir().mkpath(konfiguration.filePath(QStringLiteral("vek")));
    QFile conf(konfiguration.filePath(QStringLiteral("vek/vek.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The real program finds its data folder through this config file under XDG_CONFIG_HOME, and
    // the offscreen platform lets it run without a display.
    conf.write("Datenordner=" + m_Ordner->Pfad().toUtf8() + "\nInitialesPasswort=1\n");
    conf.close();
    QProcess vek;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), konfiguration.path());
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vek.setProcessEnvironment(umgebung);
    vek.start(QStringLiteral(VEK_PROGRAMM), {});
    QVERIFY(vek.waitForStarted());
    const QString sperrdatei = datei(QStringLiteral("VEK.lock"));
    // Waits up to 20 seconds for the program to create its lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sperrdatei), 20000);
    {
        TVeObDatenModul zweites(m_Ordner->Pfad());
        // While the program runs, a second module cannot take the lock.
        QVERIFY(!zweites.Sperren());
    }
    vek.kill();
    QVERIFY(vek.waitForFinished());
    // kill leaves the lock file in place, and a new module on the same computer takes it over.
    QVERIFY(QFileInfo::exists(sperrdatei));
    TVeObDatenModul danach(m_Ordner->Pfad());
    QVERIFY(danach.Sperren());
}

QTEST_GUILESS_MAIN(TestVeoDatenBank)
#include "tst_VeoDatenBank.moc"
