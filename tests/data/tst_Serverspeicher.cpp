// The tables on a shared PostgreSQL server: the same rules as on the files,
// numbers that the server gives, a sale that is closed once and only once
// by several tills at the same time and through every fault of the link.

#include "../support/Datenbank.h"
#include "../support/TcpProxy.h"
#include "../support/TestServer.h"

#include "data/VebDmo.h"
#include "data/VeoAbrechnung.h"
#include "data/VeoAnbieterVerwaltung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "data/VeoFruehereBoerse.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoSchema.h"
#include "data/VeoVerbindungswaechter.h"
#include "platform/Serverspeicher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <libpq-fe.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

class TestServerspeicher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabellenUndNummern();
    void verkaufAnZweiKassen();
    void nachrichtenAndererKassen();
    void stoerungen_data();
    void stoerungen();
    void neuNachVerlorenerAntwort_data();
    void neuNachVerlorenerAntwort();
    void lesenNachSitzungsende_data();
    void lesenNachSitzungsende();
    void zweimalHierGespeichert();
    void abgebrochenWaehrendDerAnweisung_data();
    void abgebrochenWaehrendDerAnweisung();
    void veralteteAenderung_data();
    void veralteteAenderung();
    void anbieterAuffrischen();
    void anbieterMitVerkaufAnderswo();
    void fruehereBoerse();
    void fruehereBoerseFestgehalten();
    void kassenStand();
    void waechter();
    void wettlauf();
    void endeGegenVerkauf();
    void kassenwechselWaehrendVerkaeufen();
    void gleicheInitialen_data();
    void gleicheInitialen();
    void imOffenenVerkauf_data();
    void imOffenenVerkauf();
    void anmeldungAbgelehnt();
    void zeilenWieAbfrage_data();
    void zeilenWieAbfrage();
    void ladenUeberLibpq();
    void ladenBeiStoerung_data();
    void ladenBeiStoerung();
    void nachrichtWaehrendLesen();

private:
    // The data module of one till on the test database, through port when given.
    std::unique_ptr<TVeObDatenModul> modul(const QString& kasse, int port = 0);
    // Runs SQL on the test database outside the program; the first column
    // of every row.
    QStringList sql(const QString& anweisung);
    // A bazaar (number 1, active) with articles 1..anzahl of vendor 1.
    void bazaar(int anzahl);

    TestServer m_Server;
    std::unique_ptr<TestDatenbank> m_Db;
    QTemporaryDir m_Ordner;
};

void TestServerspeicher::init()
{
    m_Db = m_Server.neueDatenbank();
    QVERIFY2(m_Db, qPrintable(m_Server.Fehler()));
}

void TestServerspeicher::cleanup()
{
    m_Db.reset();
}

std::unique_ptr<TVeObDatenModul> TestServerspeicher::modul(const QString& kasse, int port)
{
    const ServerDaten server{m_Db->Host(), QString::number(port ? port : m_Db->Port()),
                             m_Db->Datenbank(), m_Db->Benutzer()};
    auto m = std::make_unique<TVeObDatenModul>(m_Ordner.path(), false, server, kasse);
    for (const TVeoFehler& f : m->StartFehler())
        qWarning("%s", qPrintable(f.Text()));
    return m;
}

QStringList TestServerspeicher::sql(const QString& anweisung)
{
    const QString name = QStringLiteral("aussen");
    QSqlDatabase db =
        QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : m_Db->oeffnen(name);
    QSqlQuery q(db);
    QStringList zeilen;
    bool ok = q.exec(anweisung);
    if (!ok && !db.isOpen() && db.open()) { // after a restart of the server
        q = QSqlQuery(db);
        ok = q.exec(anweisung);
    }
    if (!ok) {
        qWarning("%s: %s", qPrintable(anweisung), qPrintable(q.lastError().text()));
        return {QStringLiteral("<Fehler>")};
    }
    while (q.next())
        zeilen.append(q.value(0).toString());
    return zeilen;
}

void TestServerspeicher::bazaar(int anzahl)
{
    sql(QStringLiteral(
        "INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum, "
        "BoersenAbschlussDatum, BoerseActive) VALUES ('Herbst', 1, 10, '2026-10-10', "
        "'1899-12-30', 1)"));
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB')"));
    sql(QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft) "
                       "SELECT 'Artikel ' || n, 1, (n % 17) + 0.5, 0 "
                       "FROM generate_series(1, %1) n")
            .arg(anzahl));
    sql(QStringLiteral("INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) "
                       "SELECT ArtikelNummer, 1 FROM Artikel"));
}

// The tables are made on first use, keep the columns of the files, and the
// server numbers what two desks enter at the same time.
void TestServerspeicher::tabellenUndNummern()
{
    // A journal made before shifts were counted gets their column.
    sql(QStringLiteral("CREATE TABLE Verkaeufe (VerkaufsId text NOT NULL PRIMARY KEY, Kasse text "
                       "NOT NULL, Zeit text NOT NULL, BoersenNummer integer NOT NULL, Summe "
                       "double precision NOT NULL, Artikel text NOT NULL)"));
    sql(QStringLiteral("INSERT INTO Verkaeufe VALUES ('v1', 'Kasse 1', '2026-10-10T10:00:00', 1, "
                       "4.5, '3')"));
    auto m = modul(QStringLiteral("Kasse 1"));
    QVERIFY(m->StartFehler().isEmpty());
    QCOMPARE(sql(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                "table_schema = 'public' ORDER BY table_name")),
             (QStringList{"anbieter", "artikel", "belegnummern", "boersenanbieter", "boerseninfo",
                          "importe", "kassen", "kontakte", "offeneartikel", "personen", "schichten",
                          "stornos", "verkaeufe"}));
    QCOMPARE(sql(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                "table_name = 'artikel' ORDER BY ordinal_position")),
             (QStringList{"artikelnummer", "beschreibung", "boersennummer", "preis", "verkauft",
                          "stempel", "kennung"}));
    QCOMPARE(sql(QStringLiteral("SELECT VerkaufsId || ' ' || Schicht FROM Verkaeufe")),
             QStringList{"v1 0"});

    // Two desks both show number 1 for their new vendor.
    TVeoPersonenListe desk1, desk2;
    for (TVeoPersonenListe* liste : {&desk1, &desk2}) {
        TVeoPersonen* p = liste->NeuePerson();
        p->PersonenNummer = 1;
        p->Initialen = liste == &desk1 ? QStringLiteral("AA") : QStringLiteral("BB");
        p->Status = Neu;
    }
    TVeoFehler f;
    QVERIFY2(Datenbank().Speichern(desk1, &f), qPrintable(f.Text()));
    QVERIFY2(Datenbank().Speichern(desk2, &f), qPrintable(f.Text()));
    QCOMPARE(int32_t{desk1.Person(0)->PersonenNummer}, 1);
    QCOMPARE(int32_t{desk2.Person(0)->PersonenNummer}, 2);

    TVeoBoersenInfo info;
    QVERIFY(Datenbank().Laden(info, &f));
    info.Titel = QStringLiteral("Frühling");
    info.BoerseActive = true;
    QVERIFY2(Datenbank().Speichern(info, &f), qPrintable(f.Text()));
    QCOMPARE(info.BoersenNummer, 1);

    TVeoArtikelBestand artikel;
    for (int i = 0; i < 3; ++i) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Beschreibung = QStringLiteral("Teil %1").arg(i);
        a->BoersenNummer = 1;
        a->Preis = 2.5 * (i + 1);
        a->Anbieter = desk2.Person(0);
        a->Status = Neu;
    }
    QVERIFY2(Datenbank().Speichern(artikel, &f), qPrintable(f.Text()));
    QCOMPARE(int32_t{artikel.Artikel(2)->ArtikelNummer}, 3);

    // Read back as another till does.
    auto zweite = modul(QStringLiteral("Kasse 2"));
    TVeoPersonenListe personen;
    TVeoArtikelBestand geladen;
    QVERIFY(Datenbank().Laden(personen, &f) && Datenbank().Laden(geladen, 1, &f) &&
            Datenbank().AnbieterZuordnen(geladen, personen, &f));
    QCOMPARE(geladen.Anzahl(), 3);
    QCOMPARE(geladen.Suchen(2)->Preis, 5.0);
    QCOMPARE(geladen.Suchen(2)->Anbieter, personen.Suchen(2));
    geladen.Leeren();
    artikel.Leeren();
}

// Two tills sell the same label: the second is told where it went and
// nothing of its sale is written; an article registered after a till
// loaded sells there at the next scan.
void TestServerspeicher::verkaufAnZweiKassen()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(3);
    TVeoArtikelBestand kasse1, kasse2;
    TVeoPersonenListe personen;
    TVeoFehler f;
    QVERIFY(Datenbank().Laden(kasse1, 1) && Datenbank().Laden(kasse2, 1) &&
            Datenbank().Laden(personen));

    QVERIFY2(Datenbank().VerkaufSpeichern(
                 {"a", "Kasse 1", QDateTime::currentDateTime(), 1, {kasse1.Suchen(1)}}, &f),
             qPrintable(f.Text()));
    TVeoArtikel* konflikt = nullptr;
    QVERIFY(!Datenbank().VerkaufSpeichern(
        {"b", "Kasse 2", QDateTime::currentDateTime(), 1, {kasse2.Suchen(2), kasse2.Suchen(1)}}, &f,
        &konflikt));
    QCOMPARE(konflikt, kasse2.Suchen(1));
    QCOMPARE(f.Ursache, QStringLiteral("Artikel 000001 wurde inzwischen an Kasse 1 verkauft."));
    QCOMPARE(sql(QStringLiteral("SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1")),
             QStringList{"1"});

    // The scan asks the server: sold elsewhere, registered elsewhere.
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name) "
                       "VALUES (7, 'NE', 'Neu')"));
    sql(QStringLiteral("INSERT INTO Artikel (ArtikelNummer, Beschreibung, BoersenNummer, Preis, "
                       "Verkauft) VALUES (9, 'Roller', 1, 12.0, 0)"));
    sql(QStringLiteral("INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) VALUES (9, 7)"));
    TVeoArtikelBestand& frisch = kasse2; // loaded before the article was registered
    TVeoPersonenListe wenige;
    TVeoArtikel* gefunden = nullptr;
    for (int32_t nummer : {1, 9})
        QVERIFY(Datenbank().ArtikelAuffrischen(frisch, wenige, nummer, 1, &f));
    QCOMPARE(frisch.ZumVerkauf(1, &gefunden), TVeoArtikelBestand::Verkaufbar::BereitsVerkauft);
    QVERIFY(frisch.Suchen(9));
    QCOMPARE(frisch.Suchen(9)->Preis, 12.0);
    QCOMPARE(frisch.Suchen(9)->Anbieter, wenige.Suchen(7));
    QCOMPARE(wenige.Suchen(7)->Name, QStringLiteral("Neu"));
    QCOMPARE(frisch.ZumVerkauf(9, &gefunden), TVeoArtikelBestand::Verkaufbar::Ja);
    kasse1.Leeren();
    kasse2.Leeren();
}

// Each till's watcher hears what the other places change, and not what its
// own till changed.
void TestServerspeicher::nachrichtenAndererKassen()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    const ServerDaten server{m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(),
                             m_Db->Benutzer()};
    TVeoVerbindungswaechter waechter1(server, QStringLiteral("Kasse 1"), 100);
    TVeoVerbindungswaechter waechter2(server, QStringLiteral("Kasse 2"), 100);
    QSignalSpy verbunden1(&waechter1, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy verbunden2(&waechter2, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy gehoert1(&waechter1, &TVeoVerbindungswaechter::AnderswoGeaendert);
    QSignalSpy gehoert2(&waechter2, &TVeoVerbindungswaechter::AnderswoGeaendert);
    QTRY_COMPARE(verbunden1.count(), 1);
    QTRY_COMPARE(verbunden2.count(), 1);
    QCOMPARE(verbunden1.at(0).at(0).toBool() && verbunden2.at(0).at(0).toBool(), true);

    // Kasse 1 starts a bazaar, then Kasse 2 registers an article: each
    // watcher's channel delivers in order, so hearing the second means the
    // first had arrived before.
    TVeoBoersenInfo info;
    TVeoFehler f;
    QVERIFY(Datenbank().Laden(info, &f));
    info.Titel = QStringLiteral("Herbst");
    info.BoerseActive = true;
    QVERIFY2(Datenbank().Speichern(info, &f), qPrintable(f.Text()));
    sql(QStringLiteral("SELECT pg_notify('vek', 'artikel:Kasse 2')"));
    QTRY_COMPARE(gehoert1.count(), 1);
    QTRY_COMPARE(gehoert2.count(), 1);
    QCOMPARE(gehoert1.at(0).at(0).toString(), QStringLiteral("artikel"));
    QCOMPARE(gehoert2.at(0).at(0).toString(), QStringLiteral("boerse"));
}

void TestServerspeicher::stoerungen_data()
{
    QTest::addColumn<QString>("stoerung");
    QTest::addColumn<bool>("ersterVersuch"); // whether the first close succeeds

    // The driver notices an ended session only at the next statement: the
    // store connects anew and goes on.
    QTest::newRow("Sitzung beendet") << "backend" << true;
    QTest::newRow("Server neu gestartet") << "neustart" << true;
    // The COMMIT reached the server, its answer did not: the retry finds
    // the sale id and does not write it again.
    QTest::newRow("Antwort auf COMMIT verloren") << "commit" << false;
    QTest::newRow("Leitung tot") << "tot" << false;
    QTest::newRow("Verbindung getrennt") << "trennen" << false;
}

void TestServerspeicher::stoerungen()
{
    QFETCH(QString, stoerung);
    QFETCH(bool, ersterVersuch);

    TcpProxy proxy(quint16(m_Db->Port()));
    QVERIFY(proxy.Port());
    auto m = modul(QStringLiteral("Kasse 1"), proxy.Port());
    QVERIFY(m->StartFehler().isEmpty());
    bazaar(3);
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 1));

    if (stoerung == QLatin1String("backend"))
        QVERIFY2(m_Server.backendBeenden(QStringLiteral("VEK Kasse 1")),
                 qPrintable(m_Server.Fehler()));
    else if (stoerung == QLatin1String("neustart"))
        QVERIFY2(m_Server.neuStarten(), qPrintable(m_Server.Fehler()));
    else if (stoerung == QLatin1String("commit"))
        QVERIFY(proxy.modusSetzen(TcpProxy::NachCommitTrennen));
    else if (stoerung == QLatin1String("tot"))
        QVERIFY(proxy.modusSetzen(TcpProxy::Verschlucken));
    else
        QVERIFY(proxy.modusSetzen(TcpProxy::Trennen));

    const TVeoVerkaufsbeleg beleg{
        "v1", "Kasse 1", QDateTime::currentDateTime(), 1, {artikel.Suchen(1), artikel.Suchen(2)}};
    TVeoFehler f;
    QCOMPARE(Datenbank().VerkaufSpeichern(beleg, &f), ersterVersuch);
    if (!ersterVersuch) {
        QVERIFY2(f.Ursache.startsWith(QStringLiteral("Die Verbindung zum Server „")),
                 qPrintable(f.Text()));
        // The cashier tries again once the network is back.
        QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
        QVERIFY2(Datenbank().VerkaufSpeichern(beleg, &f), qPrintable(f.Text()));
    }
    QCOMPARE(sql(QStringLiteral("SELECT VerkaufsId || ' ' || Artikel FROM Verkaeufe")),
             QStringList{"v1 1 2"});
    QCOMPARE(sql(QStringLiteral("SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1 "
                                "ORDER BY 1")),
             (QStringList{"1", "2"}));
    artikel.Leeren();
}

void TestServerspeicher::neuNachVerlorenerAntwort_data()
{
    QTest::addColumn<QString>("was");
    QTest::newRow("Anbieter") << "anbieter";
    QTest::newRow("Artikel") << "artikel";
}

// The COMMIT of a new vendor or article reached the server, its answer did
// not: the save repeated after the network is back finds the row by the id
// this place gave it, and nothing is there twice.
void TestServerspeicher::neuNachVerlorenerAntwort()
{
    QFETCH(QString, was);

    TcpProxy proxy(quint16(m_Db->Port()));
    QVERIFY(proxy.Port());
    auto m = modul(QStringLiteral("Pult 1"), proxy.Port());
    QVERIFY(m->StartFehler().isEmpty());
    bazaar(2);
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 1));
    TVeoPersonen* person = nullptr;
    TVeoArtikel* neu = nullptr;
    const auto speichern = [&](TVeoFehler* f) {
        return was == QLatin1String("anbieter") ? Datenbank().Speichern(personen, f)
                                                : Datenbank().Speichern(artikel, f);
    };
    if (was == QLatin1String("anbieter")) {
        person = personen.NeuePerson();
        person->PersonenNummer = 2;
        person->Initialen = QStringLiteral("CD");
    } else {
        neu = artikel.NeuerArtikel();
        neu->Beschreibung = QStringLiteral("Jacke");
        neu->Preis = 12.5;
        neu->BoersenNummer = 1;
        neu->Status = Neu;
        neu->Anbieter = personen.Suchen(1);
    }

    QVERIFY(proxy.modusSetzen(TcpProxy::NachCommitTrennen));
    TVeoFehler f;
    QVERIFY(!speichern(&f));
    QVERIFY2(f.Folge.contains(QStringLiteral("ging verloren")), qPrintable(f.Text()));
    // Changed here before the second try: the row takes the change.
    if (person)
        person->Name = QStringLiteral("Dorn");
    else
        neu->Preis = 14.0;
    QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
    QVERIFY2(speichern(&f), qPrintable(f.Text()));

    if (person) {
        QCOMPARE(sql(QStringLiteral("SELECT PersonenNummer || ' ' || Name FROM Personen WHERE "
                                    "Initialen = 'CD'")),
                 QStringList{"2 Dorn"});
        QCOMPARE(person->PersonenNummer, 2);
        person->Ort = QStringLiteral("Bern"); // its stamp is the row's: a change goes through
        person->Status = Geaendert;
    } else {
        QCOMPARE(sql(QStringLiteral("SELECT ArtikelNummer || ' ' || Preis FROM Artikel WHERE "
                                    "Beschreibung = 'Jacke'")),
                 QStringList{"3 14"});
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM Anbieter WHERE ArtikelNummer = 3")),
                 QStringList{"1"});
        QCOMPARE(neu->ArtikelNummer, 3);
        neu->Preis = 15.0;
        neu->Status = Geaendert;
    }
    QVERIFY2(speichern(&f), qPrintable(f.Text()));
    artikel.Leeren();
}

// The server ended the till's idle session (terminated it, or restarted):
// the next read connects anew and returns the server's rows, no error.
void TestServerspeicher::lesenNachSitzungsende_data()
{
    QTest::addColumn<QString>("stoerung");
    QTest::addColumn<QString>("lesen");
    for (const char* stoerung : {"backend", "neustart"})
        for (const char* lesen : {"anbieter", "artikel", "verkauf"})
            QTest::addRow("%s, %s", stoerung, lesen) << stoerung << lesen;
}

void TestServerspeicher::lesenNachSitzungsende()
{
    QFETCH(QString, stoerung);
    QFETCH(QString, lesen);

    auto m = modul(QStringLiteral("Kasse 1"));
    QVERIFY(m->StartFehler().isEmpty());
    bazaar(3);
    sql(QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, "
                       "Artikel) VALUES ('v9', 'Kasse 2', '2026-10-10T10:00:00', 1, 1.5, '1')"));
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen)); // the session is in use, then idle
    personen.Leeren();
    if (stoerung == QLatin1String("backend"))
        QVERIFY2(m_Server.backendBeenden(QStringLiteral("VEK Kasse 1")),
                 qPrintable(m_Server.Fehler()));
    else
        QVERIFY2(m_Server.neuStarten(), qPrintable(m_Server.Fehler()));

    TVeoFehler f;
    if (lesen == QLatin1String("anbieter")) {
        QVERIFY2(Datenbank().Laden(personen, &f), qPrintable(f.Text()));
        QCOMPARE(personen.Anzahl(), 1);
        personen.Leeren();
    } else if (lesen == QLatin1String("artikel")) {
        TVeoArtikelBestand artikel;
        QVERIFY2(Datenbank().Laden(artikel, 1, &f), qPrintable(f.Text()));
        QCOMPARE(artikel.Anzahl(), 3);
        artikel.Leeren();
    } else {
        QVERIFY(Datenbank().VerkaufVorhanden(QStringLiteral("v9"), &f));
    }
    QVERIFY2(f.Leer(), qPrintable(f.Text()));
}

// The server ends the till's session while a statement of it runs (it
// waits for a lock another session holds): a read is repeated once on a
// new connection and returns the rows; a save is reported as a broken
// connection, not as a refused change, and the next save writes it.
void TestServerspeicher::abgebrochenWaehrendDerAnweisung_data()
{
    QTest::addColumn<bool>("schreiben");
    QTest::newRow("Lesen") << false;
    QTest::newRow("Speichern") << true;
}

void TestServerspeicher::abgebrochenWaehrendDerAnweisung()
{
    QFETCH(bool, schreiben);
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(1);
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    std::atomic<bool> gesperrt{false};
    std::string fehler;
    const QByteArray verbindung = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                      .arg(m_Db->Host())
                                      .arg(m_Db->Port())
                                      .arg(m_Db->Datenbank(), m_Db->Benutzer())
                                      .toUtf8();
    std::thread aussen([&] {
        PGconn* c = PQconnectdb(verbindung.constData());
        const auto ausfuehren = [&](const char* sql) {
            PGresult* r = PQexec(c, sql);
            const ExecStatusType s = PQresultStatus(r);
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
                fehler += std::string(sql) + ": " + PQerrorMessage(c);
            PQclear(r);
        };
        ausfuehren("BEGIN");
        ausfuehren("LOCK TABLE Personen IN ACCESS EXCLUSIVE MODE");
        gesperrt = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the till's statement waits
        ausfuehren("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE "
                   "application_name = 'VEK Kasse 1'");
        ausfuehren("COMMIT");
        PQfinish(c);
    });
    while (!gesperrt && fehler.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    TVeoFehler f;
    if (schreiben) {
        TVeoPersonen* p = personen.Suchen(1);
        p->Name = QStringLiteral("Meier");
        p->Status = Geaendert;
        QVERIFY(!Datenbank().Speichern(personen, &f));
        aussen.join();
        QVERIFY2(f.Ursache.startsWith(QStringLiteral("Die Verbindung zum Server")) &&
                     f.Ursache.contains(QStringLiteral("unterbrochen")),
                 qPrintable(f.Text()));
        QVERIFY2(Datenbank().Speichern(personen, &f), qPrintable(f.Text()));
        QCOMPARE(sql(QStringLiteral("SELECT Name FROM Personen")), QStringList{"Meier"});
    } else {
        const bool gelesen = Datenbank().Laden(personen, &f);
        aussen.join();
        QVERIFY2(gelesen, qPrintable(f.Text()));
        QCOMPARE(personen.Anzahl(), 1);
    }
    QVERIFY2(fehler.empty(), fehler.c_str());
    personen.Leeren();
}

// Only another place's change refuses a save: a vendor and an article saved
// twice in a row here (no reload between) are saved both times.
void TestServerspeicher::zweimalHierGespeichert()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(1);
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(personen) && Datenbank().Laden(artikel, 1));
    TVeoPersonen* p = personen.Suchen(1);
    TVeoArtikel* a = artikel.Suchen(1);
    QVERIFY(p && a);
    for (const char* name : {"Meier", "Müller"}) {
        p->Name = QString::fromUtf8(name);
        p->Status = Geaendert;
        a->Preis += 1.0;
        a->Status = Geaendert;
        TVeoFehler f;
        QVERIFY2(Datenbank().Speichern(personen, &f), qPrintable(f.Text()));
        QVERIFY2(Datenbank().Speichern(artikel, &f), qPrintable(f.Text()));
    }
    QCOMPARE(sql(QStringLiteral("SELECT Name FROM Personen WHERE PersonenNummer = 1")),
             QStringList{"Müller"});
    QCOMPARE(sql(QStringLiteral("SELECT Preis FROM Artikel WHERE ArtikelNummer = 1")),
             QStringList{"3.5"});
    artikel.Leeren();
    personen.Leeren();
}

// An edit based on a record another place changed (or sold, or deleted)
// since it was read is refused instead of overwriting; the record then shows
// the server's state, and the other pending changes are written next time.
void TestServerspeicher::veralteteAenderung_data()
{
    QTest::addColumn<QString>("anderswo");
    QTest::addColumn<QString>("datensatz");
    QTest::addColumn<QString>("nachher"); // article 1 (price, status) after the refusal

    QTest::newRow("Preis geändert") << "preis"
                                    << "Artikel 000001 (Artikel 1)"
                                    << "9.5 0";
    QTest::newRow("verkauft") << "verkauft"
                              << "Artikel 000001 (Artikel 1)"
                              << "1.5 0";
    QTest::newRow("gelöscht") << "geloescht"
                              << "Artikel 000001 (Artikel 1)"
                              << "4 4";
    QTest::newRow("Anbieter geändert") << "anbieter"
                                       << "Anbieter 1 (AB)"
                                       << "";
}

void TestServerspeicher::veralteteAenderung()
{
    QFETCH(QString, anderswo);
    QFETCH(QString, datensatz);
    QFETCH(QString, nachher);

    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(2);
    TVeoPersonenListe personen1, personen2;
    TVeoArtikelBestand desk1, desk2;
    QVERIFY(Datenbank().Laden(personen1) && Datenbank().Laden(personen2) &&
            Datenbank().Laden(desk1, 1) && Datenbank().Laden(desk2, 1));
    TVeoFehler f;
    if (anderswo == QLatin1String("preis")) {
        desk1.Suchen(1)->Preis = 9.5;
        desk1.Suchen(1)->Status = Geaendert;
        QVERIFY(Datenbank().Speichern(desk1, &f));
    } else if (anderswo == QLatin1String("verkauft")) {
        QVERIFY(Datenbank().VerkaufSpeichern(
            {"v", "Kasse 3", QDateTime::currentDateTime(), 1, {desk1.Suchen(1)}}, &f));
    } else if (anderswo == QLatin1String("geloescht")) {
        desk1.Suchen(1)->Status = Geloescht;
        QVERIFY(Datenbank().Speichern(desk1, &f));
    } else {
        personen1.Person(0)->Name = QStringLiteral("Adler");
        personen1.Person(0)->Status = Geaendert;
        QVERIFY(Datenbank().Speichern(personen1, &f));
    }

    if (anderswo == QLatin1String("anbieter")) {
        personen2.Person(0)->Name = QStringLiteral("Amsel");
        personen2.Person(0)->Status = Geaendert;
        QVERIFY(!Datenbank().Speichern(personen2, &f));
        QCOMPARE(personen2.Person(0)->Name, QStringLiteral("Adler"));
        QCOMPARE(personen2.Person(0)->Status, int32_t{Unveraendert});
    } else {
        desk2.Suchen(1)->Preis = 4.0;
        desk2.Suchen(1)->Status = Geaendert;
        desk2.Suchen(2)->Preis = 7.0; // written next time
        desk2.Suchen(2)->Status = Geaendert;
        QVERIFY(!Datenbank().Speichern(desk2, &f));
        QCOMPARE(QStringLiteral("%1 %2").arg(desk2.Suchen(1)->Preis).arg(desk2.Suchen(1)->Status),
                 nachher);
        QVERIFY2(Datenbank().Speichern(desk2, &f), qPrintable(f.Text()));
        QCOMPARE(sql(QStringLiteral("SELECT Preis FROM Artikel WHERE ArtikelNummer = 2")),
                 QStringList{"7"});
    }
    QCOMPARE(f.Ursache, QStringLiteral("Der Datensatz „%1“ wurde inzwischen an einem anderen "
                                       "Platz geändert oder gelöscht.")
                            .arg(datensatz));
    QVERIFY(f.Folge.contains(QStringLiteral("Ihre Änderung an diesem Datensatz wurde verworfen")));
    desk1.Leeren();
    desk2.Leeren();
}

// The vendor list takes over what other desks registered, changed and
// deleted; a change of this place not stored yet stays.
void TestServerspeicher::anbieterAuffrischen()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(1);
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name) VALUES "
                       "(2, 'CD', 'Dachs'), (3, 'EF', 'Eule')"));
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    personen.Suchen(3)->Name = QStringLiteral("Elster"); // pending here
    personen.Suchen(3)->Status = Geaendert;
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name) VALUES "
                       "(4, 'GH', 'Gans')"));
    sql(QStringLiteral("UPDATE Personen SET Name = 'Amsel', Stempel = Stempel + 1 "
                       "WHERE PersonenNummer = 1"));
    sql(QStringLiteral("UPDATE Personen SET Name = 'Eber' WHERE PersonenNummer = 3"));
    sql(QStringLiteral("DELETE FROM Personen WHERE PersonenNummer = 2"));
    sql(QStringLiteral("INSERT INTO Kontakte VALUES (1, '079 111 22 33', NULL)"));

    TVeoFehler f;
    QVERIFY2(Datenbank().PersonenAuffrischen(personen, &f), qPrintable(f.Text()));
    QCOMPARE(personen.Suchen(1)->Name, QStringLiteral("Amsel"));
    QCOMPARE(personen.Suchen(1)->Telefon, QStringLiteral("079 111 22 33"));
    QCOMPARE(personen.Suchen(1)->Stempel, 1);
    QCOMPARE(personen.Suchen(2)->Status, int32_t{Geloescht});
    QCOMPARE(personen.Suchen(3)->Name, QStringLiteral("Elster"));
    QVERIFY(personen.Suchen(4));
    QCOMPARE(personen.Suchen(4)->Name, QStringLiteral("Gans"));
    QCOMPARE(personen.Suchen(4)->Status, int32_t{Unveraendert});

    // The contact goes with the vendor's row, in its transaction.
    personen.Suchen(4)->EMail = QStringLiteral("gans@beispiel.ch");
    personen.Suchen(4)->Status = Geaendert;
    QVERIFY2(Datenbank().Speichern(personen, &f), qPrintable(f.Text()));
    QCOMPARE(sql(QStringLiteral("SELECT PersonenNummer || ':' || coalesce(Telefon, '') || ':' || "
                                "coalesce(EMail, '') FROM Kontakte ORDER BY 1")),
             (QStringList{"1:079 111 22 33:", "4::gans@beispiel.ch"}));
}

// A vendor whose article another till sold since this place loaded it
// cannot be deleted here: the sale told nobody, the delete asks the server.
void TestServerspeicher::anbieterMitVerkaufAnderswo()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(3);
    TVeoFehler f;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(personen, &f) && Datenbank().Laden(artikel, 1, &f) &&
            Datenbank().AnbieterZuordnen(artikel, personen, &f));
    TVeoPersonen* ab = personen.Suchen(1);
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), personen);
    QCOMPARE(verwaltung.LoeschenVerboten(*ab), QString());
    sql(QStringLiteral("UPDATE Artikel SET Verkauft = 1, Stempel = Stempel + 1 "
                       "WHERE ArtikelNummer = 2")); // at another till

    QVERIFY(verwaltung.LoeschenVerboten(*ab).contains(QStringLiteral("ein Artikel von ihm wurde")));
    QVERIFY(artikel.Suchen(2)->Verkauft);
    QVERIFY(!verwaltung.Loeschen(ab));
    QVERIFY(Datenbank().Speichern(personen, &f));
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM Personen")), QStringList{"1"});
    artikel.Leeren();
}

// An ended bazaar read back on the server as on the files: every bazaar
// with its turnover, and the ended one's articles with their vendors, the
// deleted vendor's article without one.
// The end keeps the bazaar's vendors as they are: renamed or deleted later,
// its settlement shows them as they were.
void TestServerspeicher::fruehereBoerseFestgehalten()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(4);
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name) VALUES (2, 'CD', "
                       "'Christ')"));
    sql(QStringLiteral("UPDATE Anbieter SET PersonenNummer = 2 WHERE ArtikelNummer = 4"));
    TVeoBoersenInfo info;
    TVeoFehler f;
    QVERIFY(Datenbank().Laden(info, &f));
    info.BoerseActive = false;
    info.BoersenAbschlussDatum = TVeoFormat::AlsDatum(QDate(2026, 10, 11));
    info.Status = Geaendert;
    QVERIFY2(Datenbank().BoerseBeenden(info, 0, 0.0, QStringLiteral("Kasse 1"), &f),
             qPrintable(f.Text()));
    sql(QStringLiteral("DELETE FROM Personen WHERE PersonenNummer = 2"));
    sql(QStringLiteral("UPDATE Personen SET Initialen = 'XY' WHERE PersonenNummer = 1"));

    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY2(Datenbank().BoersenLaden(boersen, &f), qPrintable(f.Text()));
    TVeoFruehereBoerse alt(Datenbank());
    QVERIFY2(alt.Laden(boersen.at(0), &f), qPrintable(f.Text()));
    QCOMPARE(alt.Personen.Anzahl(), 2);
    QCOMPARE(alt.Artikel.Suchen(1)->Anbieter->Initialen, QStringLiteral("AB"));
    QCOMPARE(alt.Artikel.Suchen(4)->Anbieter->Name, QStringLiteral("Christ"));
    alt.Artikel.Leeren();
    alt.Personen.Leeren();
}

void TestServerspeicher::fruehereBoerse()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    bazaar(4); // prices 1.5, 2.5, 3.5, 4.5 of vendor 1
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (2, 'CD')"));
    sql(QStringLiteral("UPDATE Anbieter SET PersonenNummer = 2 WHERE ArtikelNummer = 4"));
    sql(QStringLiteral("UPDATE Artikel SET Verkauft = 1 WHERE ArtikelNummer IN (1, 3, 4)"));
    sql(QStringLiteral("UPDATE BoersenInfo SET BoerseActive = 0, "
                       "BoersenAbschlussDatum = '2026-10-11'"));
    sql(QStringLiteral("DELETE FROM Personen WHERE PersonenNummer = 2"));
    sql(QStringLiteral(
        "INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum, "
        "BoersenAbschlussDatum, BoerseActive) VALUES ('Frühling', 0, 0, '2027-03-13', "
        "'1899-12-30', 1)"));

    std::vector<TVeoBoersenZeile> boersen;
    TVeoFehler f;
    QVERIFY2(Datenbank().BoersenLaden(boersen, &f), qPrintable(f.Text()));
    QCOMPARE(boersen.size(), size_t{2});
    QCOMPARE(boersen[0].Titel, QStringLiteral("Herbst"));
    QCOMPARE(boersen[0].Umsatz, 9.5);
    QVERIFY(!boersen[0].BoerseActive);
    QCOMPARE(boersen[0].BoersenAbschlussDatum, TVeoFormat::AlsDatum(QDate(2026, 10, 11)));
    QCOMPARE(boersen[1].Umsatz, 0.0);
    QVERIFY(boersen[1].BoerseActive);

    TVeoFruehereBoerse alt(Datenbank());
    QVERIFY2(alt.Laden(boersen[0], &f), qPrintable(f.Text()));
    QCOMPARE(alt.Artikel.Anzahl(), 4);
    QCOMPARE(alt.Artikel.Suchen(4)->Anbieter, nullptr);
    const TVeoAbrechnung abrechnung(alt.Info, alt.Artikel);
    QCOMPARE(abrechnung.Zahlen().Umsatz, 9.5);
    QCOMPARE(abrechnung.Zahlen().Gewinn, 0.95 + 1.0); // 10 % and 1.00 from AB only
    QCOMPARE(abrechnung.Abschnitte().size(), size_t{2});
    QCOMPARE(abrechnung.Abschnitte()[1].Anbieter, nullptr); // "Ohne Anbieter"

    // The list and the settlement add the same prices to the same figure
    // (as numbers with decimals 0.1 + 0.2 + 0.3 and 0.3 + 0.2 + 0.1 differ).
    sql(QStringLiteral("UPDATE Artikel SET Preis = CASE ArtikelNummer WHEN 1 THEN 0.1 WHEN 3 "
                       "THEN 0.2 ELSE 0.3 END"));
    boersen.clear();
    QVERIFY2(Datenbank().BoersenLaden(boersen, &f), qPrintable(f.Text()));
    TVeoFruehereBoerse wieder(Datenbank());
    QVERIFY2(wieder.Laden(boersen[0], &f), qPrintable(f.Text()));
    const TVeoAbrechnung neu(wieder.Info, wieder.Artikel);
    QVERIFY(boersen[0].Umsatz == 0.6);
    QVERIFY(neu.Zahlen().Umsatz == 0.6);
}

// Each till's row says whether it has a sale open; a till that stopped
// giving signs of life does not count.
void TestServerspeicher::kassenStand()
{
    auto m = modul(QStringLiteral("Kasse A"));
    TVeoDatenbank& db = m->Datenbank();
    QVERIFY(db.KasseMelden(QStringLiteral("Kasse A"), true));
    QVERIFY(db.KasseMelden(QStringLiteral("Kasse B"), true));
    QVERIFY(db.KasseMelden(QStringLiteral("Kasse C"), false));
    QCOMPARE(db.OffeneVerkaeufe(QStringLiteral("Kasse A")), QStringList{"Kasse B"});
    sql(QStringLiteral("UPDATE Kassen SET Herzschlag = now() - interval '1 hour' "
                       "WHERE Name = 'Kasse B'"));
    QCOMPARE(db.OffeneVerkaeufe(QStringLiteral("Kasse C")), QStringList{"Kasse A"});
    QVERIFY(db.KasseMelden(QStringLiteral("Kasse A"), false));
    QCOMPARE(db.OffeneVerkaeufe(QStringLiteral("Kasse C")), QStringList());
}

// The watcher notices a dead link within seconds without blocking its
// owner, notices its return, and hears what other places change, also
// after it had to connect anew.
void TestServerspeicher::waechter()
{
    auto m = modul(QStringLiteral("Kasse A"));
    TcpProxy proxy(quint16(m_Db->Port()));
    TVeoVerbindungswaechter w(ServerDaten{m_Db->Host(), QString::number(proxy.Port()),
                                          m_Db->Datenbank(), m_Db->Benutzer()},
                              QStringLiteral("Kasse B"), 200);
    QSignalSpy verbindung(&w, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy anderswo(&w, &TVeoVerbindungswaechter::AnderswoGeaendert);
    QTRY_COMPARE_WITH_TIMEOUT(verbindung.size(), 1, 10000);
    QCOMPARE(verbindung.takeFirst().at(0).toBool(), true);

    TVeoBoersenInfo info;
    QVERIFY(Datenbank().Laden(info));
    info.Titel = QStringLiteral("Frühling");
    info.BoerseActive = true;
    QVERIFY(Datenbank().Speichern(info));
    QTRY_COMPARE_WITH_TIMEOUT(anderswo.size(), 1, 10000);
    QCOMPARE(anderswo.takeFirst().at(0).toString(), QStringLiteral("boerse"));

    QVERIFY(proxy.modusSetzen(TcpProxy::Verschlucken));
    QTRY_COMPARE_WITH_TIMEOUT(verbindung.size(), 1, 15000);
    QCOMPARE(verbindung.takeFirst().at(0).toBool(), false);
    QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
    QTRY_COMPARE_WITH_TIMEOUT(verbindung.size(), 1, 15000);
    QCOMPARE(verbindung.takeFirst().at(0).toBool(), true);

    info.BoerseActive = false;
    info.Status = Geaendert;
    QVERIFY(Datenbank().Speichern(info));
    QTRY_COMPARE_WITH_TIMEOUT(anderswo.size(), 1, 10000);
    // A till's own changes are not news to it.
    TVeoVerbindungswaechter eigener(ServerDaten{m_Db->Host(), QString::number(m_Db->Port()),
                                                m_Db->Datenbank(), m_Db->Benutzer()},
                                    QStringLiteral("Kasse A"), 200);
    QSignalSpy eigeneVerbindung(&eigener, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy eigeneNachrichten(&eigener, &TVeoVerbindungswaechter::AnderswoGeaendert);
    QTRY_COMPARE_WITH_TIMEOUT(eigeneVerbindung.size(), 1, 10000);
    TVeoPersonenListe personen;
    TVeoPersonen* p = personen.NeuePerson();
    p->PersonenNummer = 1;
    p->Initialen = QStringLiteral("AB");
    p->Status = Neu;
    QVERIFY(Datenbank().Speichern(personen));
    QTRY_COMPARE_WITH_TIMEOUT(anderswo.size(), 2, 10000);
    QCOMPARE(anderswo.at(1).at(0).toString(), QStringLiteral("anbieter"));
    QTest::qWait(300);
    QCOMPARE(eigeneNachrichten.size(), 0);
}

// Six tills sell from one pool as fast as they can: no article in two
// sales, a sold flag for exactly the articles of the journal, and the
// journal's totals equal to the prices of the sold articles.
void TestServerspeicher::wettlauf()
{
    {
        auto m = modul(QStringLiteral("Einrichtung")); // creates the tables
    }
    bazaar(300);
    std::vector<std::unique_ptr<QProcess>> kassen;
    // All start selling at the same moment, once every one has loaded.
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 3000);
    for (int i = 1; i <= 6; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(KASSE_KIND),
                 {m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(), m_Db->Benutzer(),
                  QStringLiteral("Kasse %1").arg(i), QStringLiteral("10"), start});
        kassen.push_back(std::move(p));
    }
    int abgewiesen = 0;
    for (auto& p : kassen) {
        QVERIFY(p->waitForFinished(60000));
        const QString ausgabe = QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
        QVERIFY2(p->exitCode() == 0, qPrintable(ausgabe + p->readAllStandardError()));
        abgewiesen += ausgabe.section(QLatin1Char(' '), 3, 3).toInt();
    }
    qInfo("%d Verkäufe abgewiesen, weil eine andere Kasse schneller war", abgewiesen);

    QCOMPARE(sql(QStringLiteral("SELECT n FROM (SELECT unnest(string_to_array(Artikel, ' ')) "
                                "AS n FROM Verkaeufe) x GROUP BY n HAVING count(*) > 1")),
             QStringList());
    QCOMPARE(sql(QStringLiteral(
                 "SELECT count(*) FROM Artikel a WHERE (a.Verkauft = 1) <> EXISTS (SELECT 1 "
                 "FROM Verkaeufe v WHERE ' ' || v.Artikel || ' ' LIKE "
                 "'% ' || a.ArtikelNummer || ' %')")),
             QStringList{"0"});
    QCOMPARE(sql(QStringLiteral("SELECT (SELECT sum(Summe) FROM Verkaeufe) = "
                                "(SELECT sum(Preis) FROM Artikel WHERE Verkauft = 1)")),
             QStringList{"true"});
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM Artikel WHERE Verkauft = 1")),
             QStringList{"300"});
    QCOMPARE(sql(QStringLiteral("SELECT count(DISTINCT Kasse) FROM Verkaeufe")), QStringList{"6"});
    // Every sale its own receipt number, without gaps: a refused close
    // gives its number back.
    QCOMPARE(sql(QStringLiteral("SELECT count(*) = count(DISTINCT Beleg) AND min(Beleg) = 1 AND "
                                "max(Beleg) = count(*) FROM Verkaeufe")),
             QStringList{"true"});
}

// Two tills sell as fast as they can while the administrator hands over
// the cash box of one of them again and again: every slip counts exactly
// the sales its shift marked, no sale is counted twice or lost, and the
// other till's shift is untouched.
void TestServerspeicher::kassenwechselWaehrendVerkaeufen()
{
    auto m = modul(QStringLiteral("Verwaltung"));
    bazaar(400);
    std::vector<std::unique_ptr<QProcess>> kassen;
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 2000);
    for (const char* kasse : {"Kasse 1", "Kasse 2"}) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(KASSE_KIND),
                 {m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(), m_Db->Benutzer(),
                  QString::fromLatin1(kasse), QStringLiteral("4"), start});
        kassen.push_back(std::move(p));
    }
    QThread::msleep(2000);
    std::vector<TVeoSchicht> zettel;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 4500) {
        TVeoSchicht s;
        TVeoFehler f;
        QVERIFY2(Datenbank().SchichtBeenden(QStringLiteral("Kasse 2"), 1,
                                            QDateTime::currentDateTime(), s, &f),
                 qPrintable(f.Text()));
        zettel.push_back(s);
        QThread::msleep(QRandomGenerator::global()->bounded(150));
    }
    for (auto& p : kassen) {
        QVERIFY(p->waitForFinished(60000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    QVERIFY(zettel.size() > 10);
    int32_t gezaehlt = 0;
    for (size_t i = 0; i < zettel.size(); ++i) {
        const TVeoSchicht& s = zettel[i];
        QCOMPARE(s.Nummer, int32_t(i + 1));
        const QStringList journal =
            sql(QStringLiteral(
                    "SELECT count(*) || ' ' || coalesce(round(sum(Summe)::numeric, 2), 0.00) "
                    "FROM Verkaeufe WHERE Kasse = 'Kasse 2' AND Schicht = %1")
                    .arg(s.Nummer));
        QCOMPARE(
            journal,
            QStringList{
                QStringLiteral("%1 %2").arg(s.Verkaeufe).arg(TVeoFormat().PreisText(s.Summe))});
        gezaehlt += s.Verkaeufe;
    }
    TVeoSchicht laufend1, laufend2;
    QVERIFY(Datenbank().SchichtLesen(QStringLiteral("Kasse 1"), 1, laufend1));
    QVERIFY(Datenbank().SchichtLesen(QStringLiteral("Kasse 2"), 1, laufend2));
    QCOMPARE(laufend1.Nummer, 1);
    QCOMPARE(
        QString::number(laufend1.Verkaeufe),
        sql(QStringLiteral("SELECT count(*) FROM Verkaeufe WHERE Kasse = 'Kasse 1'")).value(0));
    QCOMPARE(
        QString::number(gezaehlt + laufend2.Verkaeufe),
        sql(QStringLiteral("SELECT count(*) FROM Verkaeufe WHERE Kasse = 'Kasse 2'")).value(0));
    QVERIFY(gezaehlt > 0);
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM Schichten")),
             QStringList{QString::number(zettel.size())});
}

// The end of a bazaar at till A races the close of a sale at till B (its
// own process), round after round with the moments shuffled by up to
// 40 ms: whichever comes first, the figures the end settled are what the
// journal and the sold flags of that bazaar hold. An end refused because
// B was selling succeeds once B is done, with B's sale counted.
void TestServerspeicher::endeGegenVerkauf()
{
    auto m = modul(QStringLiteral("Kasse A"));
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB')"));
    QProcess b;
    b.start(QStringLiteral(KASSE_KIND),
            {m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(), m_Db->Benutzer(),
             QStringLiteral("Kasse B"), QStringLiteral("runden")});
    QVERIFY(b.waitForStarted());
    int abgelehnt = 0, zuSpaet = 0;
    for (int r = 1; r <= 30; ++r) {
        sql(QStringLiteral("INSERT INTO BoersenInfo (BoersenNummer, Titel, AbgabeBetrag, "
                           "AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, BoerseActive) "
                           "VALUES (%1, 'Runde %1', 1, 10, '2026-10-10', '1899-12-30', 1)")
                .arg(r));
        sql(QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, Verkauft) "
                           "SELECT 'Artikel ' || n, %1, n + 0.5, 0 FROM generate_series(1, 6) n")
                .arg(r));
        TVeoBoersenInfo info;
        TVeoArtikelBestand artikel;
        TVeoFehler f;
        QVERIFY2(Datenbank().Laden(info, &f) && info.BoersenNummer == r &&
                     Datenbank().Laden(artikel, r, &f),
                 qPrintable(f.Text()));
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 200;
        b.write(QStringLiteral("%1 %2\n").arg(r).arg(start).toUtf8());
        QVERIFY(b.waitForBytesWritten(5000));
        // A's settlement is what its dialog showed before B sold.
        TVeoAbschlussZahlen z = TVeoAbschlussZahlen::Berechnen(info, artikel);
        const qint64 warten =
            start + QRandomGenerator::global()->bounded(40) - QDateTime::currentMSecsSinceEpoch();
        if (warten > 0)
            QThread::msleep(static_cast<unsigned long>(warten));
        info.BoerseActive = false;
        info.Status = Geaendert;
        bool beendet =
            Datenbank().BoerseBeenden(info, z.Verkauft, z.Umsatz, QStringLiteral("Kasse A"), &f);
        QVERIFY2(b.waitForReadyRead(20000), b.readAllStandardError().constData());
        const QString antwort = QString::fromUtf8(b.readLine()).trimmed();
        zuSpaet += antwort.endsWith(QLatin1String("beendet"));
        if (!beendet) {
            ++abgelehnt;
            QVERIFY2(f.Ursache.contains(QStringLiteral("Verkauf offen")) ||
                         f.Ursache.contains(QStringLiteral("weitere Verkäufe")),
                     qPrintable(f.Text()));
            artikel.Leeren();
            QVERIFY(Datenbank().Laden(artikel, r, &f));
            z = TVeoAbschlussZahlen::Berechnen(info, artikel);
            beendet = Datenbank().BoerseBeenden(info, z.Verkauft, z.Umsatz,
                                                QStringLiteral("Kasse A"), &f);
            QVERIFY2(beendet, qPrintable(f.Text()));
        }
        const QString runde = QStringLiteral("Runde %1, B: %2").arg(r).arg(antwort);
        QVERIFY2(sql(QStringLiteral("SELECT round(coalesce(sum(Summe), 0)::numeric, 2)::text FROM "
                                    "Verkaeufe WHERE BoersenNummer = %1")
                         .arg(r)) == QStringList{QString::number(z.Umsatz, 'f', 2)},
                 qPrintable(runde));
        QVERIFY2(sql(QStringLiteral("SELECT coalesce(sum(cardinality(string_to_array(Artikel, "
                                    "' '))), 0) FROM Verkaeufe WHERE BoersenNummer = %1")
                         .arg(r)) == QStringList{QString::number(z.Verkauft)},
                 qPrintable(runde));
        QVERIFY2(sql(QStringLiteral("SELECT count(*) FROM Artikel WHERE BoersenNummer = %1 AND "
                                    "Verkauft = 1")
                         .arg(r)) == QStringList{QString::number(z.Verkauft)},
                 qPrintable(runde));
        artikel.Leeren();
    }
    b.closeWriteChannel();
    QVERIFY(b.waitForFinished(10000));
    QCOMPARE(b.exitCode(), 0);
    qInfo("30 Runden: %d Enden abgelehnt (Verkauf offen oder weitere Verkäufe), %d Verkäufe "
          "nach dem Ende abgewiesen",
          abgelehnt, zuSpaet);
}

void TestServerspeicher::gleicheInitialen_data()
{
    QTest::addColumn<QString>("erste");
    QTest::addColumn<QString>("zweite");
    QTest::addColumn<bool>("beide"); // whether both are stored

    QTest::newRow("gleich") << "AB"
                            << "AB" << false;
    QTest::newRow("klein und mit Leerzeichen") << "AB"
                                               << " ab " << false;
    // The program changes a-z only: other letters are told apart.
    QTest::newRow("Umlaut") << "ÄB"
                            << "äb" << true;
    QTest::newRow("verschieden") << "AB"
                                 << "AC" << true;
}

// Two desks enter a vendor with the same initials at the same moment, each
// checking only its own list: the store refuses the second, with the clash
// message, and keeps nothing of it.
void TestServerspeicher::gleicheInitialen()
{
    QFETCH(QString, erste);
    QFETCH(QString, zweite);
    QFETCH(bool, beide);

    auto m = modul(QStringLiteral("Kasse 1"));
    TVeoPersonenListe desk1, desk2;
    QVERIFY(Datenbank().Laden(desk1) && Datenbank().Laden(desk2));
    desk1.NeuePerson()->Initialen = erste;
    desk2.NeuePerson()->Initialen = zweite;
    TVeoFehler f;
    QVERIFY2(Datenbank().Speichern(desk1, &f), qPrintable(f.Text()));
    QCOMPARE(Datenbank().Speichern(desk2, &f), beide);
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM Personen")), QStringList{beide ? "2" : "1"});
    if (!beide)
        QCOMPARE(f.Ursache, QStringLiteral("Die eingegebenen Initialen existieren bereits: „%1“ "
                                           "wurde eben an einem anderen Platz vergeben.")
                                .arg(zweite));
}

void TestServerspeicher::imOffenenVerkauf_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::newRow("löschen") << "loeschen";
    QTest::newRow("Preis") << "preis";
    QTest::newRow("anderer Anbieter") << "umhaengen";
}

// An article in the open sale of a till is neither deleted, nor moved to
// another vendor, nor repriced at a desk, which names the till; once that
// sale has ended it is. The mark of a till that died long ago holds nothing.
void TestServerspeicher::imOffenenVerkauf()
{
    QFETCH(QString, aenderung);
    auto m = modul(QStringLiteral("Schreibtisch"));
    bazaar(3);
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (2, 'CD')"));
    TVeoPersonenListe personen;
    TVeoArtikelBestand desk;
    TVeoFehler f;
    QVERIFY(Datenbank().Laden(personen, &f) && Datenbank().Laden(desk, 1, &f) &&
            Datenbank().AnbieterZuordnen(desk, personen, &f));
    const auto aendern = [&](TVeoArtikel* a) {
        if (aenderung == QLatin1String("loeschen")) {
            a->Status = Geloescht;
        } else if (aenderung == QLatin1String("preis")) {
            a->Preis = 99.0;
            a->Status = Geaendert;
        } else {
            a->Anbieter->ArtikelListe.Entfernen(a);
            a->Anbieter = personen.Suchen(2);
            a->Anbieter->ArtikelListe.Hinzufuegen(a);
            a->AnbieterGewechselt = true;
            a->Status = Geaendert;
        }
        return Datenbank().Speichern(desk, &f);
    };
    const QString stand = QStringLiteral(
        "SELECT a.Preis || ' ' || n.PersonenNummer FROM Artikel a JOIN Anbieter n USING "
        "(ArtikelNummer) WHERE ArtikelNummer = 1");
    const QStringList vorher = sql(stand);

    // Kasse 2 scans article 1.
    QVERIFY2(Datenbank().KasseMelden(QStringLiteral("Kasse 2"), true, &f) &&
                 Datenbank().ArtikelVormerken(1, 1, QStringLiteral("Kasse 2"), &f),
             qPrintable(f.Text()));
    QVERIFY(!aendern(desk.Suchen(1)));
    QCOMPARE(f.Ursache, QStringLiteral("Der Artikel „Artikel 000001 (Artikel 1)“ liegt an Kasse 2 "
                                       "in einem offenen Verkauf. Er kann erst gelöscht, einem "
                                       "anderen Anbieter zugeordnet oder geändert werden, wenn "
                                       "dieser Verkauf abgeschlossen ist."));
    QCOMPARE(sql(stand), vorher);
    QCOMPARE(desk.Suchen(1)->Status, int32_t{Unveraendert}); // shows the server's state

    // The sale ends (here with the article taken back out).
    QVERIFY(Datenbank().KasseMelden(QStringLiteral("Kasse 2"), false, &f));
    QVERIFY2(aendern(desk.Suchen(1)), qPrintable(f.Text()));
    QVERIFY(sql(stand) != vorher);

    // A till that stopped living with article 2 in its sale.
    QVERIFY(Datenbank().KasseMelden(QStringLiteral("Kasse 3"), true, &f) &&
            Datenbank().ArtikelVormerken(2, 1, QStringLiteral("Kasse 3"), &f));
    sql(QStringLiteral("UPDATE Kassen SET Herzschlag = now() - interval '1 minute' "
                       "WHERE Name = 'Kasse 3'"));
    QVERIFY2(aendern(desk.Suchen(2)), qPrintable(f.Text()));
    desk.Leeren();
}

// A server that refuses the role names it and the password file, not the
// network.
void TestServerspeicher::anmeldungAbgelehnt()
{
    const ServerDaten server{m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(),
                             QStringLiteral("niemand")};
    Serverspeicher s(server, QStringLiteral("Kasse 1"));
    TVeoFehler f;
    QVERIFY(!s.Oeffnen(VeoSchema::ServerAnlegen(), &f));
    QVERIFY2(f.Ursache.contains(QStringLiteral("Anmeldung der Rolle „niemand“ abgelehnt")),
             qPrintable(f.Ursache));
    QVERIFY2(f.Ursache.contains(QStringLiteral(".pgpass")), qPrintable(f.Ursache));
    QVERIFY2(!f.Ursache.contains(QStringLiteral("Netzwerk")), qPrintable(f.Ursache));
}

// The reads past Qt's driver give each value as the driver's QVariant did.
void TestServerspeicher::zeilenWieAbfrage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("werte");
    QTest::addColumn<bool>("textGleich"); // the driver writes numeric and bool otherwise

    const auto zeile = [](const char* name, const char* sql, QVariantList werte = {},
                          bool textGleich = true) {
        QTest::newRow(name) << QString::fromUtf8(sql) << werte << textGleich;
    };
    zeile("Ganzzahl", "SELECT 42, -7::smallint");
    zeile("grosse Zahl", "SELECT 9007199254740993::bigint");
    zeile("Kommazahlen", "SELECT 0.05::float8, 12.5::float8, 1e300::float8");
    zeile("Kommazahlen ohne Text", "SELECT -0.0::float8, 'NaN'::float8, '-Infinity'::float8", {},
          false);
    zeile("numeric", "SELECT 12.50::numeric", {}, false);
    zeile("Wahrheitswert", "SELECT true, false", {}, false);
    zeile("NULL", "SELECT NULL::integer, NULL::float8", {}, false);
    zeile("NULL als Text", "SELECT NULL::text, NULL::integer::text");
    zeile("Umlaute und mehr", "SELECT 'Grüße „Straße“ 🙂 ' || repeat('ä', 300)");
    zeile("Werte", "SELECT ?::integer + 1, ? || 'x', ?::float8 * 2", {41, "Grüße", 0.05}, false);
    zeile("Fragezeichen in Anführung", "SELECT '?', ?, \"?column?\" FROM (SELECT 1) x", {"a"});
    zeile("Datum als Text", "SELECT '2026-03-14'::text, '1899-12-30'");
}

void TestServerspeicher::zeilenWieAbfrage()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, werte);
    QFETCH(bool, textGleich);
    auto m = modul(QStringLiteral("Kasse 1"));
    QVERIFY(m->StartFehler().isEmpty());
    Datenspeicher& s = m->Speicher();

    struct Wert
    {
        bool null;
        qint64 zahl;
        double kommazahl;
        QString text;
        bool operator==(const Wert& w) const
        {
            return null == w.null && zahl == w.zahl && text == w.text &&
                   (kommazahl == w.kommazahl || (qIsNaN(kommazahl) && qIsNaN(w.kommazahl)));
        }
    };
    const auto lesen = [&](const Datenzeile& z, int spalten) {
        std::vector<Wert> zeile;
        for (int i = 0; i < spalten; ++i)
            zeile.push_back({z.Null(i), z.GrosseZahl(i), z.Zahl(i), textGleich ? z.Text(i) : ""});
        return zeile;
    };
    std::vector<Wert> vorher, nachher;
    TVeoFehler f;
    QVERIFY2(s.Lesen(
                 QStringLiteral("Artikel"), sql, werte,
                 [&](const QSqlQuery& q) { vorher = lesen(AbfrageZeile(q), q.record().count()); },
                 QStringLiteral("Lesen"), &f),
             qPrintable(f.Text()));
    QVERIFY2(s.LesenZeilen(
                 QStringLiteral("Artikel"), sql, werte,
                 [&](const Datenzeile& z) { nachher = lesen(z, int(vorher.size()) + 1); },
                 QStringLiteral("Lesen"), &f),
             qPrintable(f.Text()));
    QVERIFY(!vorher.empty());
    QVERIFY2(nachher.back().null, "a column past the last reads as NULL");
    nachher.pop_back();
    for (size_t i = 0; i < vorher.size(); ++i)
        QVERIFY2(vorher[i] == nachher[i],
                 qPrintable(QStringLiteral("column %1: %2/%3/%4 instead of %5/%6/%7")
                                .arg(i)
                                .arg(nachher[i].zahl)
                                .arg(nachher[i].kommazahl)
                                .arg(nachher[i].text)
                                .arg(vorher[i].zahl)
                                .arg(vorher[i].kommazahl)
                                .arg(vorher[i].text)));
}

// The start-up load over libpq: what the rows hold, and what they lack.
void TestServerspeicher::ladenUeberLibpq()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    QVERIFY(m->StartFehler().isEmpty());
    const QString lang = QStringLiteral("Winterjacke „Größe 128“ mit Kapuze, ") +
                         QString(200, QChar(0x00E4)) + QStringLiteral(" 🧥");
    sql(QStringLiteral("INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, "
                       "BoersenDatum, BoersenAbschlussDatum, BoerseActive) VALUES "
                       "('Frühjahrsbörse', 0.05, 12.5, '2026-03-14', '1899-12-30', 1), "
                       "('Herbst', 1, 10, '2026-10-10', '1899-12-30', 0)"));
    sql(QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name, Vorname, Ort, "
                       "Plz, Stempel) VALUES (1, 'ÄÖ', 'Müller-Lüdenscheidt', NULL, 'Zürich', "
                       "'8000', 3), (2, 'CD', NULL, NULL, NULL, NULL, 0)"));
    sql(QStringLiteral("INSERT INTO Kontakte (PersonenNummer, Telefon, EMail) VALUES "
                       "(1, '+41 44 123 45 67', NULL)"));
    sql(QStringLiteral("INSERT INTO Artikel (ArtikelNummer, Beschreibung, BoersenNummer, Preis, "
                       "Verkauft, Stempel) VALUES (1, 'Söckchen', 1, 0.05, 0, 0), "
                       "(2, '%1', 1, 12.50, 1, 4), (3, 'Ball', 1, 1.1, 0, 0), "
                       "(4, 'Rad', 2, 80, 0, 0), (5, 'Mütze', 1, 3, 0, 0)")
            .arg(lang));
    // Article 3's vendor (9) was deleted; article 5 has no link row.
    sql(QStringLiteral("INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) VALUES (1, 1), "
                       "(2, 2), (3, 9), (4, 1)"));

    TVeoBoersenInfo info;
    TVeoArtikelBestand artikel;
    TVeoPersonenListe personen;
    TVeoFehler f;
    QVERIFY2(Datenbank().Laden(info, &f) && Datenbank().Laden(artikel, info.BoersenNummer, &f) &&
                 Datenbank().Laden(personen, &f) &&
                 Datenbank().AnbieterZuordnen(artikel, personen, &f),
             qPrintable(f.Text()));
    QCOMPARE(info.Titel, QStringLiteral("Frühjahrsbörse"));
    QCOMPARE(info.AbgabeBetrag, 0.05);
    QCOMPARE(info.AbgabeProzent, 12.5);
    QCOMPARE(TVeoFormat::AlsQDate(info.BoersenDatum), QDate(2026, 3, 14));
    QCOMPARE(info.BoerseActive, true);

    QCOMPARE(artikel.Anzahl(), 4); // not the other bazaar's
    const TVeoArtikel* socken = artikel.Suchen(1);
    const TVeoArtikel* jacke = artikel.Suchen(2);
    QVERIFY(socken && jacke && artikel.Suchen(3) && artikel.Suchen(5));
    QCOMPARE(socken->Preis, 0.05);
    QCOMPARE(socken->Beschreibung, QStringLiteral("Söckchen"));
    QCOMPARE(socken->Verkauft, false);
    QCOMPARE(jacke->Preis, 12.5);
    QCOMPARE(jacke->Beschreibung, lang);
    QCOMPARE(jacke->Verkauft, true);
    QCOMPARE(jacke->Stempel, 4);
    QCOMPARE(artikel.Suchen(3)->Anbieter, nullptr);
    QCOMPARE(artikel.Suchen(5)->Anbieter, nullptr);

    QCOMPARE(personen.Anzahl(), 2);
    const TVeoPersonen* p1 = personen.Suchen(1);
    const TVeoPersonen* p2 = personen.Suchen(2);
    QVERIFY(p1 && p2);
    QCOMPARE(p1->Initialen, QStringLiteral("ÄÖ"));
    QCOMPARE(p1->Name, QStringLiteral("Müller-Lüdenscheidt"));
    QCOMPARE(p1->Vorname, QString());
    QCOMPARE(p1->Ort, QStringLiteral("Zürich"));
    QCOMPARE(p1->Telefon, QStringLiteral("+41 44 123 45 67"));
    QCOMPARE(p1->EMail, QString());
    QCOMPARE(p1->Stempel, 3);
    QCOMPARE(p2->Name, QString());
    QCOMPARE(socken->Anbieter, p1);
    QCOMPARE(jacke->Anbieter, p2);
    QCOMPARE(p1->ArtikelListe.Anzahl(), 1); // article 4 is another bazaar's
    artikel.Leeren();
    personen.Leeren();
}

// The link goes silent (a forwarder stopped with every socket open) or is
// cut during the start-up load: the read ends within the deadline with
// the store's German message, and the load works again once the link is
// back.
void TestServerspeicher::ladenBeiStoerung_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("ursache");
    QTest::addColumn<int>("hoechstensMs");
    QTest::newRow("stumm") << int(SIGSTOP) << "antwortet nicht. Bitte prüfen Sie das Netzwerk"
                           << Serverspeicher::kFristMs + 1500;
    QTest::newRow("getrennt") << int(SIGKILL) << "ist unterbrochen (" << 3000;
}

void TestServerspeicher::ladenBeiStoerung()
{
    QFETCH(int, signal);
    QFETCH(QString, ursache);
    QFETCH(int, hoechstensMs);

    QProcess proxy;
    proxy.start(QStringLiteral("python3"),
                {QStringLiteral(STILLER_PROXY), m_Db->Host(), QString::number(m_Db->Port())});
    while (!proxy.canReadLine())
        QVERIFY(proxy.waitForReadyRead(10000));
    const QByteArray bereit = proxy.readLine().trimmed();
    QVERIFY2(bereit.startsWith("bereit "), bereit.constData());
    const int port = bereit.mid(7).toInt();
    auto m = modul(QStringLiteral("Kasse 1"), port);
    QVERIFY(m->StartFehler().isEmpty());
    bazaar(50);
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(artikel, 1));

    QCOMPARE(::kill(pid_t(proxy.processId()), signal), 0);
    QElapsedTimer uhr;
    uhr.start();
    TVeoFehler f;
    QVERIFY(!Datenbank().Laden(artikel, 1, &f));
    const qint64 ms = uhr.elapsed();
    QVERIFY2(ms < hoechstensMs, qPrintable(QString::number(ms)));
    QCOMPARE(f.Vorgang, QStringLiteral("Die Artikel konnten nicht geladen werden."));
    QVERIFY2(f.Ursache.startsWith(QStringLiteral("Der Server „")) ||
                 f.Ursache.startsWith(QStringLiteral("Die Verbindung zum Server „")),
             qPrintable(f.Ursache));
    QVERIFY2(f.Ursache.contains(ursache), qPrintable(f.Ursache));
    QCOMPARE(artikel.Anzahl(), 0);

    if (signal == SIGSTOP) {
        ::kill(pid_t(proxy.processId()), SIGCONT);
        QTest::qWait(Serverspeicher::kFristMs); // not asked again at once
        QVERIFY2(Datenbank().Laden(artikel, 1, &f), qPrintable(f.Text()));
        QCOMPARE(artikel.Anzahl(), 50);
        artikel.Leeren();
    }
    proxy.kill();
    proxy.waitForFinished();
}

// A notification that arrives while libpq reads past the driver still
// reaches the driver's signal.
void TestServerspeicher::nachrichtWaehrendLesen()
{
    auto m = modul(QStringLiteral("Kasse 1"));
    QVERIFY(m->StartFehler().isEmpty());
    auto& s = static_cast<Serverspeicher&>(m->Speicher());
    QVERIFY(s.Abonnieren(QStringLiteral("vek")));
    QSignalSpy nachrichten(s.Verbindung().driver(), &QSqlDriver::notification);
    QTest::qWait(100); // the driver's own look after LISTEN is done
    sql(QStringLiteral("NOTIFY vek, 'verkauf:Kasse 2'"));
    QThread::msleep(200); // arrived, but the event loop has not seen it
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    QTRY_COMPARE(nachrichten.size(), 1);
    QCOMPARE(nachrichten.at(0).at(0).toString(), QStringLiteral("vek"));
    QCOMPARE(nachrichten.at(0).at(2).toString(), QStringLiteral("verkauf:Kasse 2"));
}

QTEST_GUILESS_MAIN(TestServerspeicher)
#include "tst_Serverspeicher.moc"
