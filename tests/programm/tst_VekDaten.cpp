// vek-daten kopieren, run as the real program on a data folder and a fresh
// database of the test server: after the copy the server holds the same
// rows and gives the same settlement, new numbers continue after the old
// ones, and every refusal leaves the server without copied rows.

#include "../support/Datenbank.h"
#include "support/TestDaten.h"
#include "support/TestServer.h"

#include "data/VebDmo.h"
#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The same rows of both stores, as "a|b|c" (NULL as "NULL"): the table
// follows FROM.
const QStringList kAbfragen{
    "SELECT BoersenNummer, Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum, "
    "BoersenAbschlussDatum, BoerseActive FROM BoersenInfo ORDER BY BoersenNummer",
    "SELECT PersonenNummer, Initialen, Name, Vorname, Strasse, Plz, Ort FROM Personen "
    "ORDER BY PersonenNummer",
    "SELECT ArtikelNummer, Beschreibung, BoersenNummer, Preis, Verkauft FROM Artikel "
    "ORDER BY ArtikelNummer",
    "SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid",
    "SELECT VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel FROM Verkaeufe "
    "ORDER BY VerkaufsId"};

// Two bazaars: 1,200 articles (1..1201 without 600 and 1201, which were
// deleted; 1201 was the last number handed out), prices that are no exact
// binary fractions, every third one sold; link rows out of number order,
// a fifth of them to vendor 3 and one to vendor 7, both deleted; umlauts and
// NULLs in the addresses; two journal rows.
const char* const kPersonen =
    "INSERT INTO Personen VALUES (1, 'AB', 'Berger', 'Anna', 'Hauptstr. 1', '89073', 'Ulm'),"
    "(2, 'CD', 'Dorn', NULL, NULL, NULL, NULL), (4, 'ÄÖ', 'Öztürk', 'Ümit', 'Weg 3', '07745', "
    "'Jena'), (5, 'EF', 'Fink', 'Eva', '', '', '')";
const char* const kBoersen =
    "INSERT INTO BoersenInfo VALUES (1, 'Herbst 2025', 2.0, 10.0, '2025-10-11', '2025-10-12', 0),"
    "(2, 'Frühling 2026', 1.5, 7.5, '2026-03-14', '1899-12-30', 1)";
const char* const kArtikel =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1201) "
    "INSERT INTO Artikel SELECT i, 'Teil ' || i, CASE WHEN i <= 400 THEN 1 ELSE 2 END, "
    "(i % 9) * 1.1 + 0.3, i % 3 = 0 FROM n; "
    "DELETE FROM Artikel WHERE ArtikelNummer IN (600, 1201)";
const char* const kAnbieter =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
    "INSERT INTO Anbieter SELECT i, CASE i % 5 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 "
    "WHEN 3 THEN 4 ELSE 5 END FROM n ORDER BY i % 4, i DESC; "
    "INSERT INTO Anbieter VALUES (1201, 7)";
const char* const kVerkaeufe =
    "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel) VALUES "
    "('5f1c', 'Kasse 1', '2025-10-11T10:15:02.125', 1, 4.7, '3 6'),"
    "('a9e0', 'Kasse 2', '2026-03-14T11:30:45.000', 2, 12.9, '402 405 408')";

// What the settlement of every bazaar shows: the figures, then each vendor
// section as "initials: numbers / turnover / due" (no vendor: "-").
QStringList abrechnungen(Datenspeicher& speicher)
{
    // Fills the lines in a fixed order: for each bazaar a figures line, then one line per vendor
    // section, and last the active bazaar, so two stores agree only if every line and its position
    // agree.
    QStringList text;
    std::vector<TVeoBoersenInfo> boersen;
    // Only the bazaar number and the two fee fields are read from speicher, the fields the
    // settlement needs; the articles, vendors and active bazaar come from Datenbank(), so the
    // caller must have the module it means to read open at this point.
    speicher.Lesen(
        QStringLiteral("BoersenInfo"),
        QStringLiteral("SELECT BoersenNummer, AbgabeBetrag, AbgabeProzent FROM BoersenInfo "
                       "ORDER BY BoersenNummer"),
        {},
        [&](const QSqlQuery& q) {
            boersen.emplace_back();
            boersen.back().BoersenNummer = q.value(0).toInt();
            boersen.back().AbgabeBetrag = q.value(1).toDouble();
            boersen.back().AbgabeProzent = q.value(2).toDouble();
        },
        QString());
    const TVeoFormat format;
    TVeoPersonenListe personen;
    Datenbank().Laden(personen);
    // One person list serves every bazaar; each bazaar gets its own article stock, vendors are
    // attached to it, and a settlement is built from it.
    for (const TVeoBoersenInfo& info : boersen) {
        TVeoArtikelBestand artikel;
        Datenbank().Laden(artikel, info.BoersenNummer);
        Datenbank().AnbieterZuordnen(artikel, personen);
        const TVeoAbrechnung abrechnung(info, artikel);
        const TVeoAbschlussZahlen& z = abrechnung.Zahlen();
        // The int arg fills %1 and the two-string arg fills %2 and %3 in one call, giving e.g.
        // "Börse 1: <turnover> / <profit> / offered / sold / unsold".
        text.append(QStringLiteral("Börse %1: %2 / %3 / %4 / %5 / %6")
                        .arg(info.BoersenNummer)
                        .arg(format.PreisText(z.Umsatz), format.PreisText(z.Gewinn))
                        .arg(z.Angeboten)
                        .arg(z.Verkauft)
                        .arg(z.NichtVerkauft));
        for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
            QStringList nummern;
            for (const TVeoArtikel* x : a.Artikel)
                nummern.append(QString::number(x->ArtikelNummer));
            // Articles whose link names no known vendor form a section without Anbieter, printed
            // as "-".
            text.append(QStringLiteral("%1: %2 / %3 / %4")
                            .arg(a.Anbieter ? a.Anbieter->Initialen : QStringLiteral("-"),
                                 nummern.join(QLatin1Char(',')), format.PreisText(a.Umsatz),
                                 format.PreisText(a.Auszahlung)));
        }
        artikel.Leeren();
    }
    // Records which bazaar the store marks active, so a copy that lost the BoerseActive flag shows
    // up as a differing last line.
    TVeoBoersenInfo aktiv;
    Datenbank().Laden(aktiv);
    text.append(QStringLiteral("Aktiv: %1 %2").arg(aktiv.BoersenNummer).arg(aktiv.Titel));
    return text;
}

QStringList zeilen(Datenspeicher& speicher, const QString& abfrage)
{
    QStringList z;
    TVeoFehler f;
    // Derives the table name from the query, e.g. "SELECT ... FROM Personen ORDER BY
    // PersonenNummer" gives "Personen ORDER BY ..." after " FROM ", and its first word "Personen".
    const QString tabelle = abfrage.section(QStringLiteral(" FROM "), 1).section(' ', 0, 0);
    if (!speicher.Lesen(
            tabelle, abfrage, {},
            [&](const QSqlQuery& q) {
                QStringList felder;
                for (int i = 0; i < q.record().count(); ++i)
                    felder.append(q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
                z.append(felder.join(QLatin1Char('|')));
            },
            QStringLiteral("Lesen"), &f))
        z.append(f.Text());
    return z;
}

// Code stays -1 when the program did not finish or did not exit normally, so it never matches the
// expected 0, 1 or 2.
struct Lauf
{
    int Code = -1;
    QString Aus;
    QString Fehler;
};

Lauf vekDaten(const QStringList& argumente)
{
    QProcess p;
    p.start(QStringLiteral(VEK_DATEN), argumente);
    Lauf lauf;
    // Waits at most 60 seconds; on timeout only Fehler is set and the output is not read.
    if (!p.waitForFinished(60000)) {
        lauf.Fehler = QStringLiteral("vek-daten lief nicht zu Ende: ") + p.errorString();
        return lauf;
    }
    lauf.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are decoded as UTF-8 because the messages hold umlauts and „“ quotes that the
    // tests compare.
    lauf.Aus = QString::fromUtf8(p.readAllStandardOutput());
    lauf.Fehler = QString::fromUtf8(p.readAllStandardError());
    return lauf;
}

// True only if the file opened and every byte was written; Truncate drops any longer old content,
// so the file holds exactly inhalt.
bool ueberschreiben(const QString& datei, const QByteArray& inhalt)
{
    QFile f(datei);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

// A port on 127.0.0.1 where nothing listens.
int geschlossenerPort()
{
    // The system picks a free port; the server is destroyed on return, so nothing listens there
    // once the number is used.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

// QtTest runs init before and cleanup after each test function and each data row, so every case
// starts with a new server database and a new data folder.
class TestVekDaten : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kopieren();
    void ablehnen_data();
    void ablehnen();
    void importieren_data();
    void importieren();
    void vorlagen();
    void rundgang();

private:
    // The data folder of the fixture, its files closed again.
    void datenordnerFuellen();
    // vek.conf naming the data folder and, unless mitServer is false, the
    // test database (through port when given).
    QString konfiguration(bool mitServer = true, int port = 0);
    QStringList serverSql(const QString& anweisung);
    std::unique_ptr<TVeObDatenModul> servermodul();
    // The articles of bazaar 2 in the data folder.
    int artikelDerBoerse() const;

    // m_Server lives for the whole test object, while m_Db and m_Ordner are replaced for each
    // case; m_Konfiguration is one folder shared by all cases.
    TestServer m_Server;
    std::unique_ptr<TestDatenbank> m_Db;
    std::unique_ptr<TestDatenordner> m_Ordner;
    QTemporaryDir m_Konfiguration;
};

void TestVekDaten::init()
{
    m_Db = m_Server.neueDatenbank();
    // If no database can be had, QVERIFY2 leaves init and the folder is not filled.
    QVERIFY2(m_Db, qPrintable(m_Server.Fehler()));
    m_Ordner = std::make_unique<TestDatenordner>();
    datenordnerFuellen();
}

void TestVekDaten::cleanup()
{
    m_Ordner.reset();
    m_Db.reset();
}

void TestVekDaten::datenordnerFuellen()
{
    m_Ordner->Modul(); // creates the table files
    // The module is closed before the files are filled; ablehnen's "gesperrt" case shows that
    // vek-daten refuses a folder another module holds.
    m_Ordner->ModulSchliessen();
    const QList<std::pair<QString, const char*>> inhalt{{"Personen.db", kPersonen},
                                                        {"BoersenInfo.db", kBoersen},
                                                        {"Artikel.db", kArtikel},
                                                        {"Anbieter.db", kAnbieter},
                                                        {"Verkaeufe.db", kVerkaeufe}};
    // SqlAusfuehren returns an empty list for statements that succeed without rows, so any error
    // text fails the comparison.
    for (const auto& [datei, sql] : inhalt)
        QCOMPARE(SqlAusfuehren(m_Ordner->Datei(datei), QString::fromUtf8(sql)), QStringList());
}

QString TestVekDaten::konfiguration(bool mitServer, int port)
{
    // Each call writes the same path, so a later call replaces the content that an earlier
    // returned path already names; ablehnen relies on this.
    const QString pfad = m_Konfiguration.filePath(QStringLiteral("vek.conf"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QString text = QStringLiteral("[General]\nDatenordner=%1\nInitialesPasswort=123456\n")
                       .arg(m_Ordner->Pfad());
    if (mitServer)
        text += QStringLiteral("[Server]\nHost=%1\nPort=%2\nDatenbank=%3\nBenutzer=%4\n")
                    .arg(m_Db->Host())
                    .arg(port ? port : m_Db->Port())
                    .arg(m_Db->Datenbank(), m_Db->Benutzer());
    f.write(text.toUtf8());
    return pfad;
}

QStringList TestVekDaten::serverSql(const QString& anweisung)
{
    const QString name = QStringLiteral("aussen");
    // One connection named "aussen" is opened on first use and reused by later calls in the same
    // test.
    QSqlDatabase db =
        QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : m_Db->oeffnen(name);
    QSqlQuery q(db);
    // An error comes back as a single line starting "<Fehler> ", which fails any comparison
    // against real results or an empty list.
    if (!q.exec(anweisung))
        return {QStringLiteral("<Fehler> ") + q.lastError().text()};
    QStringList z;
    // Only the first column of each row is kept; a statement without rows gives an empty list.
    while (q.next())
        z.append(q.value(0).toString());
    return z;
}

std::unique_ptr<TVeObDatenModul> TestVekDaten::servermodul()
{
    const ServerDaten server{m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(),
                             m_Db->Benutzer()};
    return std::make_unique<TVeObDatenModul>(m_Ordner->Pfad(), false, server,
                                             QStringLiteral("Kasse 1"));
}

// The settlement and every row are the same on the server as in the files;
// the server numbers on after the highest number the files handed out.
void TestVekDaten::kopieren()
{
    // The file module lives only inside this block, so it is closed before vek-daten runs on the
    // same folder.
    QStringList vorher, zeilenVorher;
    {
        TVeObDatenModul dateien(m_Ordner->Pfad());
        vorher = abrechnungen(dateien.Speicher());
        for (const QString& abfrage : kAbfragen)
            zeilenVorher += zeilen(dateien.Speicher(), abfrage);
    }
    QVERIFY(vorher.contains(QStringLiteral("Aktiv: 2 Frühling 2026")));
    // Vendor 3 has links in both bazaars (e.g. articles 2 and 402, as 2 % 5 and 402 % 5 are 2),
    // while vendor 7's only article, 1201, was deleted; that gives two lines.
    QVERIFY(vorher.filter(QRegularExpression("^-: ")).size() == 2); // vendor 3 is gone

    const Lauf lauf =
        vekDaten({QStringLiteral("kopieren"), QStringLiteral("--konfiguration"), konfiguration()});
    QVERIFY2(lauf.Code == 0, qPrintable(lauf.Fehler));
    // 4 vendors are persons 1, 2, 4 and 5; 1.199 articles are 1201 minus 600 and 1201; 1.201 links
    // include those to vendors 3 and 7 and to deleted articles.
    QCOMPARE(lauf.Aus, QStringLiteral("Kopiert: 2 Börsen, 4 Anbieter, 1.199 Artikel, "
                                      "1.201 Zuordnungen, 2 Verkäufe nach Server „%1:%2“, "
                                      "Datenbank „%3“.\n")
                           .arg(m_Db->Host())
                           .arg(m_Db->Port())
                           .arg(m_Db->Datenbank()));

    // The server module is created only after the run, so it reads what vek-daten wrote.
    auto server = servermodul();
    QVERIFY(server->StartFehler().isEmpty());
    QCOMPARE(abrechnungen(server->Speicher()), vorher);
    QStringList zeilenNachher;
    for (const QString& abfrage : kAbfragen)
        zeilenNachher += zeilen(server->Speicher(), abfrage);
    QCOMPARE(zeilenNachher, zeilenVorher);

    // New numbers: after the deleted article 1201, after bazaar 2, after
    // vendor 7 of a link row.
    TVeoArtikelBestand neu;
    TVeoArtikel* a = neu.NeuerArtikel();
    a->Beschreibung = QStringLiteral("Roller");
    a->BoersenNummer = 2;
    a->Preis = 12;
    a->Status = Neu;
    TVeoFehler f;
    QVERIFY2(Datenbank().Speichern(neu, &f), qPrintable(f.Text()));
    // 1202 and not 1201: the highest article left is 1200, so the number shows the server
    // continues after the deleted 1201.
    QCOMPARE(int32_t{a->ArtikelNummer}, 1202);
    // Written directly on the server, the new bazaar must get number 3, after bazaar 2.
    QCOMPARE(serverSql("INSERT INTO BoersenInfo (Titel, BoersenDatum, BoersenAbschlussDatum) "
                       "VALUES ('Herbst 2026', '2026-10-10', '1899-12-30') "
                       "RETURNING BoersenNummer"),
             QStringList{"3"});
    TVeoPersonenListe personen;
    TVeoPersonen* p = personen.NeuePerson();
    p->Initialen = QStringLiteral("GH");
    QVERIFY2(Datenbank().Speichern(personen, &f), qPrintable(f.Text()));
    // 8 follows vendor 7, who exists only as a link row and not in Personen.
    QCOMPARE(int32_t{p->PersonenNummer}, 8);
    neu.Leeren();
}

void TestVekDaten::ablehnen_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("meldung");
    // Rows of Artikel on the server afterwards: none copied.
    QTest::addColumn<QString>("artikelDanach");

    // The server already holds one article, 5000, so it must still hold exactly one after the
    // refusal.
    QTest::newRow("Datenbank nicht leer")
        << "belegt" << 1
        << "liegen bereits Daten (0 Börsen, 0 Anbieter, 1 Artikel, 0 Zuordnungen, 0 Verkäufe)"
        << "1";
    QTest::newRow("ohne [Server]") << "ohneServer" << 1 << "kein Datenbankserver eingetragen"
                                   << "0";
    QTest::newRow("Server nicht erreichbar")
        << "unerreichbar" << 1 << "Die Verbindung zum Server konnte nicht hergestellt werden."
        << "0";
    QTest::newRow("VEK auf dem Datenordner")
        << "gesperrt" << 1 << "VEK läuft bereits mit dem Datenordner"
        << "0";
    QTest::newRow("Tabellendatei unlesbar") << "unlesbar" << 1 << "Artikel.db"
                                            << "0";
    // The journal is copied last: the server's refusal there ("integer out
    // of range") undoes the rest.
    QTest::newRow("Server lehnt letzte Zeile ab") << "zuGross" << 1 << "(22003)"
                                                  << "0";
    // Usage errors end with code 2, refusals of the copy with code 1.
    QTest::newRow("ohne Befehl") << "ohneBefehl" << 2 << "Aufruf: vek-daten kopieren"
                                 << "0";
    QTest::newRow("unbekannter Befehl") << "verschieben" << 2 << "Aufruf: vek-daten kopieren"
                                        << "0";
}

// A refusal says why on stderr, copies nothing and reports no copy.
void TestVekDaten::ablehnen()
{
    QFETCH(QString, fall);
    QFETCH(int, code);
    QFETCH(QString, meldung);
    QFETCH(QString, artikelDanach);

    // The server tables are created first, so the counts at the end work in every case, including
    // those where the program never reaches the server.
    for (const QString& anweisung : VeoSchema::ServerAnlegen())
        QCOMPARE(serverSql(anweisung), QStringList());
    QStringList argumente{QStringLiteral("kopieren"), QStringLiteral("--konfiguration"),
                          konfiguration()};
    std::unique_ptr<TVeObDatenModul> anderesVek;
    if (fall == "belegt") // a number the folder does not use: no key would clash
        serverSql("INSERT INTO Artikel (ArtikelNummer, Beschreibung, BoersenNummer, Preis, "
                  "Verkauft) VALUES (5000, 'Jacke', 1, 5, 0)");
    else if (fall == "ohneServer")
        konfiguration(false);
    else if (fall == "unerreichbar")
        konfiguration(true, geschlossenerPort());
    else if (fall == "gesperrt")
        anderesVek = std::make_unique<TVeObDatenModul>(m_Ordner->Pfad(), true);
    else if (fall == "unlesbar")
        QVERIFY(ueberschreiben(m_Ordner->Datei("Artikel.db"), QByteArray(4096, 'x')));
    else if (fall == "zuGross")
        QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Verkaeufe.db"),
                               "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, "
                               "Summe, Artikel) VALUES ('ff00', 'Kasse 3', "
                               "'2026-03-14T12:00:00.000', 5000000000, 1, '9')"),
                 QStringList());
    else if (fall == "ohneBefehl")
        argumente = QStringList();
    else if (fall == "verschieben")
        argumente[0] = QStringLiteral("verschieben");

    const Lauf lauf = vekDaten(argumente);
    QCOMPARE(lauf.Code, code);
    QVERIFY2(lauf.Fehler.contains(meldung), qPrintable(lauf.Fehler));
    // Standard output must stay empty in every case, so no refusal reports a copy.
    QCOMPARE(lauf.Aus, QString());
    QCOMPARE(serverSql("SELECT count(*) FROM Artikel"), QStringList{artikelDanach});
    QCOMPARE(serverSql("SELECT count(*) FROM Personen"), QStringList{"0"});
}

// Counts straight from the table file; if SqlAusfuehren returns an error text, toInt gives 0.
int TestVekDaten::artikelDerBoerse() const
{
    return SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                         "SELECT count(*) FROM Artikel WHERE BoersenNummer = 2")
        .value(0)
        .toInt();
}

void TestVekDaten::importieren_data()
{
    // Split at the first ':' only, so the content may itself contain colons.
    QTest::addColumn<QStringList>("dateien"); // "name:content"; several: the folder is named
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<QString>("vorher"); // "lauf": the same call once before; "ohneBoerse"
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("aus");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<int>("neu"); // articles of bazaar 2 afterwards, beyond those before

    // Header lines name vendor 1 and the columns; prices use a decimal comma, e.g. 12,50.
    const QString ab = "ab.csv:Anbieter-Nr.;1\nBeschreibung;Preis\nJacke;12,50\nBall;2\n";
    const QString xy = "xy.csv:Initialen;XY\nBeschreibung;Preis\nHut;2\n";
    const QString ohne = "ohne.csv:Beschreibung;Preis\nRoller;20\n";
    QTest::newRow("alle Zeilen") << QStringList{ab} << QStringList() << "" << 0
                                 << "Importiert: 2 Artikel aus 1 Datei."
                                 << "" << 2;
    QTest::newRow("eine Zeile abgelehnt")
        << QStringList{"ab.csv:Anbieter-Nr.;1\nBeschreibung;Preis\nJacke;12,50\nHut;0,05\n"}
        << QStringList() << "" << 1 << "Importiert: 1 Artikel aus 1 Datei."
        << "„ab.csv“, Zeile 4: Der Preis ist kleiner als 0,10." << 1;
    // With two files the folder is passed; ab.csv is taken and xy.csv is refused, so code 1 with 2
    // articles.
    QTest::newRow("Ordner, eine Datei abgelehnt")
        << QStringList{ab, xy} << QStringList() << "" << 1 << "Importiert: 2 Artikel aus 1 Datei."
        << "„xy.csv“: Die Datei nennt die Initialen „XY“, die kein Anbieter hat." << 2;
    QTest::newRow("nichts importierbar") << QStringList{xy} << QStringList() << "" << 2 << ""
                                         << "Es wurde nichts importiert." << 0;
    // neu counts from before the first run, so 2 here means only the earlier run added articles,
    // and 4 with --erneut means both did.
    QTest::newRow("schon importiert") << QStringList{ab} << QStringList() << "lauf" << 2 << ""
                                      << "„ab.csv“ wurde bereits am " << 2;
    QTest::newRow("--erneut") << QStringList{ab} << QStringList{"--erneut"} << "lauf" << 0
                              << "Importiert: 2 Artikel aus 1 Datei."
                              << "" << 4;
    // Vendor 2 is named by number on the command line; its initials CD come from Personen.
    QTest::newRow("--anbieter") << QStringList{ohne} << QStringList{"--anbieter", "2"} << "" << 0
                                << "„ohne.csv“: 1 Artikel für Anbieter 2 (CD)"
                                << "" << 1;
    QTest::newRow("ohne Anbieter") << QStringList{ohne} << QStringList() << "" << 2 << ""
                                   << "Die Datei nennt keinen Anbieter" << 0;
    // Vendor 3 has links in Anbieter but no row in Personen, and the option is refused.
    QTest::newRow("--anbieter unbekannt")
        << QStringList{ohne} << QStringList{"--anbieter", "3"} << "" << 2 << ""
        << "Den Anbieter Nr. 3 (--anbieter) gibt es nicht." << 0;
    // The bazaar flag is cleared in the file before the run, so the import has no bazaar to add
    // to.
    QTest::newRow("keine Börse aktiv")
        << QStringList{ab} << QStringList() << "ohneBoerse" << 2 << ""
        << "Es ist keine Börse aktiv." << 0;
}

// vek-daten importieren on a data folder: the status says whether every
// row, some or none were taken, each refused row is named on stderr, and
// a list imported before is taken again only with --erneut.
void TestVekDaten::importieren()
{
    QFETCH(QStringList, dateien);
    QFETCH(QStringList, optionen);
    QFETCH(QString, vorher);
    QFETCH(int, code);
    QFETCH(QString, aus);
    QFETCH(QString, fehler);
    QFETCH(int, neu);

    QTemporaryDir listen;
    for (const QString& d : dateien)
        QVERIFY(ueberschreiben(listen.filePath(d.section(':', 0, 0)), d.section(':', 1).toUtf8()));
    // One file is passed as itself; several are passed as their folder.
    const QString ziel =
        dateien.size() == 1 ? listen.filePath(dateien[0].section(':', 0, 0)) : listen.path();
    const QStringList argumente = QStringList{"importieren", ziel} + optionen +
                                  QStringList{"--konfiguration", konfiguration(false)};
    // Taken before the earlier run of "lauf", so that run's articles count in neu.
    const int anfang = artikelDerBoerse();
    if (vorher == "lauf")
        QCOMPARE(vekDaten(QStringList{"importieren", ziel, "--konfiguration", konfiguration(false)})
                     .Code,
                 0);
    else if (vorher == "ohneBoerse")
        QCOMPARE(SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                               "UPDATE BoersenInfo SET BoerseActive = 0"),
                 QStringList());

    const Lauf lauf = vekDaten(argumente);
    QVERIFY2(lauf.Code == code, qPrintable(lauf.Aus + lauf.Fehler));
    QVERIFY2(lauf.Aus.contains(aus), qPrintable(lauf.Aus));
    // An empty expected text means stderr must be empty.
    QVERIFY2(fehler.isEmpty() ? lauf.Fehler.isEmpty() : lauf.Fehler.contains(fehler),
             qPrintable(lauf.Fehler));
    QCOMPARE(artikelDerBoerse() - anfang, neu);
}

// vek-daten vorlagen: a list for every vendor and the blank one.
void TestVekDaten::vorlagen()
{
    QTemporaryDir ordner;
    // The target folder does not exist yet; the run must create it.
    const QString ziel = ordner.filePath("Vorlagen");
    const Lauf lauf = vekDaten({"vorlagen", ziel, "--konfiguration", konfiguration(false)});
    QVERIFY2(lauf.Code == 0, qPrintable(lauf.Fehler));
    // One template per person in Personen, named by three-digit number and initials, plus the
    // blank one.
    const QStringList namen{"Anbieter 001 AB.xlsx", "Anbieter 002 CD.xlsx", "Anbieter 004 ÄÖ.xlsx",
                            "Anbieter 005 EF.xlsx", "Anbieter Vorlage.xlsx"};
    QStringList erwartet;
    for (const QString& name : namen) {
        QVERIFY2(QFileInfo(QDir(ziel).filePath(name)).size() > 0, qPrintable(name));
        erwartet.append("Geschrieben: " + QDir(ziel).filePath(name));
    }
    // The output must name every file in exactly this order, one line each.
    QCOMPARE(lauf.Aus.trimmed().split('\n'), erwartet);

    // Read back, a vendor's list names its vendor and holds no article yet.
    const Lauf zurueck = vekDaten(
        {"importieren", QDir(ziel).filePath(namen[1]), "--konfiguration", konfiguration(false)});
    QCOMPARE(zurueck.Code, 2);
    QCOMPARE(zurueck.Fehler, QStringLiteral("Es wurde nichts importiert.\n"));

    // Without a folder the call is a usage error, code 2, before any configuration is read.
    const Lauf falsch = vekDaten({"vorlagen"});
    QCOMPARE(falsch.Code, 2);
    QVERIFY(falsch.Fehler.contains("Aufruf: vek-daten vorlagen ORDNER"));
}

// From the templates to the labels without typing an article: templates
// written, three filled in by the vendors (a script edits the .xlsx as a
// spreadsheet program saves it), the folder imported, the labels written
// as PDF; every label decodes to the number of its imported article.
void TestVekDaten::rundgang()
{
    // Articles and links are emptied, so every article and label afterwards comes from the import;
    // both error lists must be empty.
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Artikel.db"), "DELETE FROM Artikel") +
                 SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "DELETE FROM Anbieter"),
             QStringList());
    QTemporaryDir ordner;
    const QString vorlagen = ordner.filePath("Vorlagen");
    const QString zurueck = ordner.filePath("Zurück");
    const QString etiketten = ordner.filePath("Etiketten");
    QCOMPARE(vekDaten({"vorlagen", vorlagen, "--konfiguration", konfiguration(false)}).Code, 0);
    QVERIFY(QDir().mkpath(zurueck));
    const QList<QStringList> listen{
        {"Anbieter 001 AB.xlsx", "Jacke Gr. 110|12.5", "Mütze|2", "Lego Technic Bagger|35"},
        {"Anbieter 004 ÄÖ.xlsx", "Kinderwagen|120", "Body 3er-Pack Gr. 62|4.8"},
        {"Anbieter 005 EF.xlsx", "Puzzle 1000 Teile|6.5"}};
    const QString skript = QFINDTESTDATA("vorlage_fuellen.py");
    // The first entry is the template's file name; the rest are "description|price" pairs passed
    // to the script.
    for (const QStringList& liste : listen) {
        const QString datei = QDir(zurueck).filePath(liste[0]);
        QVERIFY(QFile::copy(QDir(vorlagen).filePath(liste[0]), datei));
        QCOMPARE(QProcess::execute("python3", QStringList{skript, datei} + liste.mid(1)), 0);
    }
    const Lauf import = vekDaten({"importieren", zurueck, "--konfiguration", konfiguration(false)});
    QVERIFY2(import.Code == 0, qPrintable(import.Aus + import.Fehler));
    // 6 articles = 3 for AB + 2 for ÄÖ + 1 for EF.
    QVERIFY2(import.Aus.contains("Importiert: 6 Artikel aus 3 Dateien."), qPrintable(import.Aus));

    const Lauf pdf = vekDaten({"etiketten", etiketten, "--konfiguration", konfiguration(false)});
    QVERIFY2(pdf.Code == 0, qPrintable(pdf.Fehler));
    QVERIFY2(pdf.Aus.contains("6 Etiketten in 3 Dateien."), qPrintable(pdf.Aus));
    for (const auto& [datei, anbieter] :
         QList<std::pair<QString, int>>{{"Etiketten 001 AB.pdf", 1},
                                        {"Etiketten 004 ÄÖ.pdf", 4},
                                        {"Etiketten 005 EF.pdf", 5}}) {
        QStringList nummern;
        // Article numbers of this vendor, padded to six digits by printf, the form the barcodes
        // are expected to carry.
        for (const QString& n : SqlAusfuehren(
                 m_Ordner->Datei("Anbieter.db"),
                 QStringLiteral("SELECT printf('%06d', ArtikelNummer) FROM Anbieter WHERE "
                                "PersonenNummer = %1 ORDER BY ArtikelNummer")
                     .arg(anbieter)))
            nummern.append(n);
        // Maps vendor 1, 4, 5 to list 0, 1, 2; minus one for the file-name entry.
        QCOMPARE(nummern.size(), listen[anbieter == 1 ? 0 : anbieter == 4 ? 1 : 2].size() - 1);
        QProcess zbar;
        zbar.setWorkingDirectory(etiketten);
        // pdftoppm renders each page at 150 dpi as seite<vendor>-*.png; the vendor number in the
        // prefix keeps earlier vendors' pages out of the zbarimg glob, and && gives no output if
        // rendering fails.
        zbar.start("sh", {"-c", QStringLiteral("pdftoppm -r 150 -png '%1' seite%2 && zbarimg -q "
                                               "--raw seite%2*.png")
                                    .arg(datei)
                                    .arg(anbieter)});
        QVERIFY(zbar.waitForFinished(120000));
        QStringList gelesen =
            QString::fromLatin1(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Sorted because nummern is ordered by number, and zero padding makes text order equal
        // number order.
        gelesen.sort();
        QCOMPARE(gelesen, nummern);
    }
}

// A test main without a GUI application object.
QTEST_GUILESS_MAIN(TestVekDaten)
#include "tst_VekDaten.moc"
