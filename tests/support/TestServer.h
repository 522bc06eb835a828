#pragma once
// The throwaway PostgreSQL server of the test run (scripts/postgres.sh,
// started by the CTest fixture "server"): a fresh database per test, and the
// faults a till meets on a server: its backend ended, the server restarted.
//
//   TestServer server;
//   auto db = server.neueDatenbank();
//   QVERIFY2(db, qPrintable(server.Fehler()));
//   QSqlDatabase kasse = db->oeffnen("kasse1", "application_name=kasse1");
//
// Every failure (VEK_TESTSERVER not set, the server not answering) comes back
// as false or nullptr with a German cause in Fehler(): the caller fails the
// test with it, never skips.

#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;

// Where the test server listens, as scripts/postgres.sh wrote it.
struct ServerZugang
{
    QString Host;
    int Port = 0;
    QString Benutzer;
    QString Ordner; // the folder of the server's connection file
};

// One database of the test server, dropped (with its connections) when this
// object is destroyed.
class TestDatenbank
{
public:
    ~TestDatenbank();
    TestDatenbank(const TestDatenbank&) = delete;
    TestDatenbank& operator=(const TestDatenbank&) = delete;

    // Host, Port, Datenbank and Benutzer as in the [Server] section of vek.conf.
    QString Host() const { return m_Zugang.Host; }
    int Port() const { return m_Zugang.Port; }
    QString Datenbank() const { return m_Name; }
    QString Benutzer() const { return m_Zugang.Benutzer; }

    // Opens a QPSQL connection to this database under the connection name
    // given, with libpq connect options ("a=1;b=2"). Port 0 means the
    // server's own; give a TcpProxy's port to go through the proxy. The
    // connection is removed with this object; check isOpen() yourself.
    QSqlDatabase oeffnen(const QString& verbindungsname, const QString& optionen = {},
                         int port = 0);

private:
    friend class TestServer;
    TestDatenbank(const ServerZugang& zugang, const QString& name);

    ServerZugang m_Zugang;
    QString m_Name;
    QStringList m_Verbindungen;
};

class TestServer
{
public:
    // Reads the connection file named by the environment variable
    // VEK_TESTSERVER.
    TestServer();

    // The cause of the last failure, in German; empty while all went well.
    QString Fehler() const { return m_Fehler; }
    const ServerZugang& Zugang() const { return m_Zugang; }

    // A new empty database made from the template vek_vorlage, under a
    // name of its own; nullptr when that fails.
    std::unique_ptr<TestDatenbank> neueDatenbank();

    // Ends the server processes of every connection with this
    // application_name and waits until they are gone; false when there was
    // none or it failed.
    bool backendBeenden(const QString& applicationName);

    // Stops and starts the server (same port). Every connection of every
    // test on the server is lost: a test that does this runs serially.
    bool neuStarten();

private:
    bool anfangen();

    ServerZugang m_Zugang;
    QString m_Dateifehler; // the connection file unreadable: every call fails
    QString m_Fehler;
};
