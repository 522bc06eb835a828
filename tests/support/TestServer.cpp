/*
 * Manages a per-test PostgreSQL database server that is described by the connection file named in
 * VEK_TESTSERVER. TestServer reads that file once and keeps its error. Each operation first resets
 * the error through anfangen, then runs its SQL through a short-lived superuser connection,
 * Verwaltung, to the database "postgres". neueDatenbank copies the template vek_vorlage into a
 * database with a unique name. The returned TestDatenbank opens named Qt connections to that
 * database and drops the database when it is destroyed. Errors are kept as text in m_Fehler, and
 * the operations report them only as false or null.
 */
#include "TestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

const QString Treiber = QStringLiteral("QPSQL");

// Builds names like "vek_test_4711_0_0a1b2c3d": prefix, process id, a counter, and a random number
// as eight hexadecimal digits. The atomic counter keeps names apart within one process, and the
// process id keeps them apart between processes.
QString eindeutig(const char* praefix)
{
    static QAtomicInt zaehler;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(praefix))
        .arg(QCoreApplication::applicationPid())
        .arg(zaehler.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString sqlFehler(const QSqlError& fehler)
{
    return fehler.text().trimmed();
}

// A connection of the superuser to the database "postgres", removed again
// at the end of the scope.
class Verwaltung
{
public:
    // Every instance uses its own Qt connection name, so several Verwaltung objects never share or
    // replace one another's connection.
    explicit Verwaltung(const ServerZugang& zugang) : m_Name(eindeutig("vek_testserver"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Treiber, m_Name);
        db.setHostName(zugang.Host);
        db.setPort(zugang.Port);
        db.setUserName(zugang.Benutzer);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=vek_testserver"));
        // isValid is false when the QPSQL driver plugin could not be loaded, as opposed to a
        // server that does not answer.
        if (!db.isValid()) {
            m_Fehler = QStringLiteral("Der Qt-Treiber QPSQL fehlt (Paket libqt6sql6-psql).");
        } else if (!db.open()) {
            m_Fehler = QStringLiteral("Der Testdatenbankserver auf %1:%2 antwortet nicht: %3")
                           .arg(zugang.Host)
                           .arg(zugang.Port)
                           .arg(sqlFehler(db.lastError()));
        }
    }
    ~Verwaltung() { QSqlDatabase::removeDatabase(m_Name); }

    QString Fehler() const { return m_Fehler; }

    // Runs one statement; false with the cause in Fehler().
    bool ausfuehren(QSqlQuery& abfrage, const QString& sql, const QVariantList& werte = {})
    {
        // The first error sticks: after it, no further statement runs and the first cause stays in
        // Fehler().
        if (!m_Fehler.isEmpty())
            return false;
        // Passing false returns the already opened connection without trying to open it again.
        abfrage = QSqlQuery(QSqlDatabase::database(m_Name, false));
        // CREATE and DROP DATABASE cannot be prepared: only a query with
        // values goes through PREPARE.
        bool ok = false;
        if (werte.isEmpty()) {
            ok = abfrage.exec(sql);
        } else {
            abfrage.prepare(sql);
            for (const QVariant& wert : werte)
                abfrage.addBindValue(wert);
            ok = abfrage.exec();
        }
        if (ok)
            return true;
        m_Fehler = QStringLiteral("%1: %2").arg(sql, sqlFehler(abfrage.lastError()));
        return false;
    }

private:
    QString m_Name;
    QString m_Fehler;
};

} // namespace

TestDatenbank::TestDatenbank(const ServerZugang& zugang, const QString& name)
    : m_Zugang(zugang), m_Name(name)
{
}

TestDatenbank::~TestDatenbank()
{
    // The test's own client connections are removed before the drop. WITH (FORCE) then ends any
    // session still attached on the server side.
    for (const QString& name : std::as_const(m_Verbindungen))
        QSqlDatabase::removeDatabase(name);
    Verwaltung verwaltung(m_Zugang);
    QSqlQuery abfrage;
    // A destructor cannot report failure, so a database that could not be dropped only produces a
    // warning.
    if (!verwaltung.ausfuehren(abfrage,
                               QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_Name)))
        qWarning().noquote() << "Testdatenbank nicht gelöscht:" << verwaltung.Fehler();
}

QSqlDatabase TestDatenbank::oeffnen(const QString& verbindungsname, const QString& optionen,
                                    int port)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(Treiber, verbindungsname);
    // The name is recorded only once, because reopening with the same name replaces the Qt
    // connection instead of adding one.
    if (!m_Verbindungen.contains(verbindungsname))
        m_Verbindungen.append(verbindungsname);
    db.setHostName(m_Zugang.Host);
    // Port 0 means the server's own port. Any other port, such as a TcpProxy's, sends the
    // connection through that port instead.
    db.setPort(port != 0 ? port : m_Zugang.Port);
    db.setUserName(m_Zugang.Benutzer);
    db.setDatabaseName(m_Name);
    db.setConnectOptions(optionen);
    // The result of open is not checked here. The caller reads isOpen() or lastError() on the
    // returned connection.
    db.open();
    return db;
}

namespace {

// Reads the connection file named by VEK_TESTSERVER; the cause when that fails.
QString zugangLesen(ServerZugang& zugang)
{
    const QString datei = qEnvironmentVariable("VEK_TESTSERVER");
    if (datei.isEmpty())
        return QStringLiteral("VEK_TESTSERVER ist nicht gesetzt: dieser Test braucht den "
                              "Testdatenbankserver (ctest startet ihn mit dem Test "
                              "server_starten).");
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("Die Verbindungsdatei %1 des Testdatenbankservers fehlt: %2")
            .arg(datei, f.errorString());
    // Remembered for neuStarten, which passes this folder to the restart script.
    zugang.Ordner = QFileInfo(datei).absolutePath();
    for (const QString& zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString schluessel = zeile.section(QLatin1Char('='), 0, 0);
        // section(…, 1) keeps everything after the first '=', so a value may itself contain '='.
        // Lines with unknown keys are ignored.
        const QString wert = zeile.section(QLatin1Char('='), 1);
        if (schluessel == QLatin1String("host"))
            zugang.Host = wert;
        else if (schluessel == QLatin1String("port"))
            zugang.Port = wert.toInt();
        else if (schluessel == QLatin1String("benutzer"))
            zugang.Benutzer = wert;
    }
    // A port that is missing or not a number reads as 0, so it fails this check.
    if (zugang.Host.isEmpty() || zugang.Port == 0 || zugang.Benutzer.isEmpty())
        return QStringLiteral("Die Verbindungsdatei %1 nennt Host, Port oder Benutzer nicht.")
            .arg(datei);
    return {};
}

} // namespace

TestServer::TestServer() : m_Dateifehler(zugangLesen(m_Zugang)), m_Fehler(m_Dateifehler) {}

bool TestServer::anfangen()
{
    // Clears the error left by the previous operation but keeps an error from reading the
    // connection file, which makes every later operation fail.
    m_Fehler = m_Dateifehler;
    return m_Fehler.isEmpty();
}

std::unique_ptr<TestDatenbank> TestServer::neueDatenbank()
{
    if (!anfangen())
        return nullptr;
    // Built here from a counter and a random number: safe to splice in.
    const QString name = eindeutig("vek_test");
    Verwaltung verwaltung(m_Zugang);
    QSqlQuery abfrage;
    if (!verwaltung.ausfuehren(
            abfrage, QStringLiteral("CREATE DATABASE %1 TEMPLATE vek_vorlage").arg(name))) {
        m_Fehler = verwaltung.Fehler();
        return nullptr;
    }
    return std::unique_ptr<TestDatenbank>(new TestDatenbank(m_Zugang, name));
}

bool TestServer::backendBeenden(const QString& applicationName)
{
    if (!anfangen())
        return false;
    Verwaltung verwaltung(m_Zugang);
    QSqlQuery abfrage;
    // The timeout makes pg_terminate_backend wait until the process is gone.
    if (!verwaltung.ausfuehren(abfrage,
                               QStringLiteral("SELECT count(*), count(*) FILTER (WHERE "
                                              "pg_terminate_backend(pid, 5000)) FROM "
                                              "pg_stat_activity WHERE application_name = ? AND "
                                              "pid <> pg_backend_pid()"),
                               {applicationName})) {
        m_Fehler = verwaltung.Fehler();
        return false;
    }
    // The aggregate query always yields exactly one row, even when no connection matches.
    abfrage.next();
    const int gefunden = abfrage.value(0).toInt();
    const int beendet = abfrage.value(1).toInt();
    // For example, two matching connections of which only one ends give "Nur 1 von 2 Verbindungen
    // …". No match at all is also reported as an error.
    if (gefunden == 0)
        m_Fehler = QStringLiteral("Keine Verbindung mit application_name '%1' auf dem "
                                  "Testdatenbankserver.")
                       .arg(applicationName);
    else if (beendet < gefunden)
        m_Fehler = QStringLiteral("Nur %1 von %2 Verbindungen mit application_name '%3' beendet.")
                       .arg(beendet)
                       .arg(gefunden)
                       .arg(applicationName);
    return m_Fehler.isEmpty();
}

bool TestServer::neuStarten()
{
    if (!anfangen())
        return false;
    QProcess skript;
    skript.start(QStringLiteral(VEK_POSTGRES_SKRIPT),
                 {QStringLiteral("neustart"), m_Zugang.Ordner});
    // Waits at most 60 seconds. A script that is still running after that counts as failed.
    const bool fertig = skript.waitForFinished(60000);
    if (fertig && skript.exitStatus() == QProcess::NormalExit && skript.exitCode() == 0)
        return true;
    // The script's error output is preferred as the cause. When it is empty, QProcess's own error
    // text is used, for example when the script could not be started.
    const QString ausgabe = QString::fromUtf8(skript.readAllStandardError()).trimmed();
    m_Fehler = QStringLiteral("Der Testdatenbankserver ließ sich nicht neu starten: %1")
                   .arg(ausgabe.isEmpty() ? skript.errorString() : ausgabe);
    // Ends a script that is still running after the timeout, and then waits for it to finish.
    skript.kill();
    skript.waitForFinished();
    return false;
}
