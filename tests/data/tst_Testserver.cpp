// The test server and the proxy as the tests of the server store use them: a
// database of its own per test, and the connection faults a till meets.

#include "support/TcpProxy.h"
#include "support/TestServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Bounds a dead link: connect and TCP timeouts, keepalives.
const QString Zeitgrenzen =
    QStringLiteral("connect_timeout=3;keepalives_idle=5;keepalives_interval=2;keepalives_count=3;"
                   "tcp_user_timeout=3000");

// Returns the first column of the first row as text. If the query fails or yields no row, it
// returns "FEHLER: " and the error text instead, so a QCOMPARE shows the server's message in its
// diff.
QString einWert(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery abfrage(db);
    if (!abfrage.exec(sql) || !abfrage.next())
        return QStringLiteral("FEHLER: ") + abfrage.lastError().text();
    return abfrage.value(0).toString();
}

// The four faults verbindungVerloren injects; the data rows carry them as int.
enum Stoerung
{
    BackendBeendet,
    ServerNeuGestartet,
    LeitungTot,
    Getrennt
};

} // namespace

class TestTestserver : public QObject
{
    Q_OBJECT

private slots:
    void eigeneDatenbank();
    void commitAntwortVerloren();
    void verbindungVerloren_data();
    void verbindungVerloren();

private:
    // One server for all test functions; each test asks it for a database of its own.
    TestServer m_Server;
};

void TestTestserver::eigeneDatenbank()
{
    auto a = m_Server.neueDatenbank();
    QVERIFY2(a, qPrintable(m_Server.Fehler()));
    auto b = m_Server.neueDatenbank();
    QVERIFY2(b, qPrintable(m_Server.Fehler()));
    QVERIFY(a->Datenbank() != b->Datenbank());

    QSqlDatabase dbA = a->oeffnen(QStringLiteral("a"));
    QVERIFY2(dbA.isOpen(), qPrintable(dbA.lastError().text()));
    QSqlQuery abfrage(dbA);
    QVERIFY(
        abfrage.exec(QStringLiteral("CREATE TABLE Artikel (Nummer integer, Bezeichnung text)")));
    QVERIFY(abfrage.exec(QStringLiteral("INSERT INTO Artikel VALUES (4711, 'Hose')")));
    QCOMPARE(einWert(dbA, QStringLiteral("SELECT Bezeichnung FROM Artikel WHERE Nummer = 4711")),
             QStringLiteral("Hose"));

    const QSqlDatabase dbB = b->oeffnen(QStringLiteral("b"));
    // Unquoted names are folded to lower case in PostgreSQL, so the table created in a shows up in
    // pg_tables as 'artikel'; a count of 0 proves b cannot see it.
    QCOMPARE(einWert(dbB, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = "
                                         "'artikel'")),
             QStringLiteral("0"));

    // The name is kept before a goes away. The query and the connection on a are released first,
    // so no session of this test stays on the database that the check below expects to be gone.
    const QString name = a->Datenbank();
    abfrage = QSqlQuery();
    dbA = QSqlDatabase();
    a.reset();
    QCOMPARE(
        einWert(dbB,
                QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(name)),
        QStringLiteral("0"));
}

// The connection drops after the COMMIT went out: the client hears of an
// error although the server committed.
void TestTestserver::commitAntwortVerloren()
{
    auto db = m_Server.neueDatenbank();
    QVERIFY2(db, qPrintable(m_Server.Fehler()));
    // The table is created over a direct connection, so only the till's statements below pass
    // through the proxy.
    QSqlDatabase direkt = db->oeffnen(QStringLiteral("direkt"));
    QVERIFY(QSqlQuery(direkt).exec(QStringLiteral("CREATE TABLE Verkauf (Id text PRIMARY KEY)")));
    TcpProxy proxy(db->Port());
    QVERIFY(proxy.Port() != 0);
    QSqlDatabase kasse = db->oeffnen(QStringLiteral("kasse"), Zeitgrenzen, proxy.Port());
    QVERIFY2(kasse.isOpen(), qPrintable(kasse.lastError().text()));

    // The mode is set before the transaction starts, so the proxy cuts the link right after
    // forwarding the COMMIT.
    QVERIFY(proxy.modusSetzen(TcpProxy::NachCommitTrennen));
    QVERIFY(kasse.transaction());
    QVERIFY(QSqlQuery(kasse).exec(QStringLiteral("INSERT INTO Verkauf VALUES ('v1')")));
    QVERIFY(!kasse.commit());
    QCOMPARE(kasse.lastError().type(), QSqlError::TransactionError);
    // Once it has cut the link, the proxy has put itself back to passing traffic through.
    QCOMPARE(proxy.modus(), TcpProxy::Durchlassen);

    // A fresh direct connection finds the row, so the server committed although the till was told
    // the commit failed.
    const QSqlDatabase neu = db->oeffnen(QStringLiteral("neu"));
    QCOMPARE(einWert(neu, QStringLiteral("SELECT count(*) FROM Verkauf WHERE Id = 'v1'")),
             QStringLiteral("1"));
}

void TestTestserver::verbindungVerloren_data()
{
    QTest::addColumn<int>("stoerung");
    QTest::newRow("Backend beendet") << int(BackendBeendet);
    QTest::newRow("Server neu gestartet") << int(ServerNeuGestartet);
    QTest::newRow("Leitung tot") << int(LeitungTot);
    QTest::newRow("Verbindung getrennt") << int(Getrennt);
}

// The next statement fails (and returns: a dead link must not hang the
// caller), the connection counts as closed, and once the fault is gone the
// client connects again.
void TestTestserver::verbindungVerloren()
{
    QFETCH(int, stoerung);
    auto db = m_Server.neueDatenbank();
    QVERIFY2(db, qPrintable(m_Server.Fehler()));
    TcpProxy proxy(db->Port());
    QVERIFY(proxy.Port() != 0);
    // The process id in application_name lets backendBeenden pick out this test's connection only.
    const QString anwendung =
        QStringLiteral("tst_Testserver_%1").arg(QCoreApplication::applicationPid());
    QSqlDatabase kasse =
        db->oeffnen(QStringLiteral("kasse"),
                    Zeitgrenzen + QStringLiteral(";application_name=") + anwendung, proxy.Port());
    QVERIFY2(kasse.isOpen(), qPrintable(kasse.lastError().text()));
    QCOMPARE(einWert(kasse, QStringLiteral("SELECT 1")), QStringLiteral("1"));

    switch (stoerung) {
    case BackendBeendet:
        QVERIFY2(m_Server.backendBeenden(anwendung), qPrintable(m_Server.Fehler()));
        break;
    case ServerNeuGestartet:
        QVERIFY2(m_Server.neuStarten(), qPrintable(m_Server.Fehler()));
        break;
    case LeitungTot:
        QVERIFY(proxy.modusSetzen(TcpProxy::Verschlucken));
        break;
    case Getrennt:
        QVERIFY(proxy.modusSetzen(TcpProxy::Trennen));
        break;
    }
    QSqlQuery abfrage(kasse);
    // With the timeouts in Zeitgrenzen, the statement fails within seconds even when the proxy
    // swallows all traffic, instead of blocking the test.
    QVERIFY(!abfrage.exec(QStringLiteral("SELECT 1")));
    QVERIFY(!kasse.isOpen());

    // The proxy must pass traffic again before the reopen, or the new connection would meet the
    // same fault. close() resets the handle that the driver already marked as not open.
    QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
    kasse.close();
    QVERIFY2(kasse.open(), qPrintable(kasse.lastError().text()));
    QCOMPARE(einWert(kasse, QStringLiteral("SELECT 1")), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestTestserver)
#include "tst_Testserver.moc"
