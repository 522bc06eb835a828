// Usage (Release build): cmake --build build --target bench_server && build/bench/bench_server
//
// Several tills on one PostgreSQL server, on a generated big bazaar (100,000
// article rows over 5 bazaars, 20,000 in the active one, 1,000 vendors, one
// link row per article), filled in through SQL. Every figure sets the
// program against a baseline that does exactly what the program does: the
// same statements with the same values, the same round trips, the same rows
// and columns, in the same kind of process (in-process against in-process,
// 6 processes against 6 connections of pgbench):
//   1. closing a sale of 5 articles (TVeoDatenbank::VerkaufSpeichern)
//      against libpq on its own connection sending what the program sends:
//      BEGIN; the journal row with its receipt number, the bazaar's row taken
//      to share and the notice to the other tills in one statement; one
//      UPDATE of the 5 articles with the rows it changed returned; COMMIT.
//      Both prepare their two statements once per connection;
//   2. a scan: the article marked for the open sale (ArtikelVormerken, a
//      transaction of its own) and looked up (ArtikelAuffrischen), against
//      the same statements prepared in libpq;
//   3. 6 tills closing sales of 5 articles at once, each a process of its
//      own (this program again, with --kasse), against pgbench running the
//      same transaction (a script with the same four statements, prepared)
//      with 6 clients and the same number of sales each: sales per second
//      and the p99 of a close;
//   4. the start-up load as the controller does it (bazaar record, articles
//      of the active bazaar, vendors, AnbieterZuordnen) against libpq in
//      this process sending the same 4 SELECTs (same SQL, same parameter,
//      same columns, text results as the program takes them) and turning
//      every value into a number or a copied string.
// The program and its baseline run in turns within each round (their order
// alternating), so both see the same load of the machine; a ratio is given
// as min / median / max of the ratios of the rounds.
//
// Durability: the published figures are those of a durable server (fsync,
// synchronous_commit and full_page_writes on, as a real server runs): the
// bench turns them on in its throwaway server with ALTER SYSTEM. Figures 1
// and 3 are then repeated with all three off, labelled as such. The server's
// settings are printed with every figure.
//
// The server: by default a throwaway one, started with scripts/postgres.sh
// in a temporary folder and stopped at the end, also when the bench is
// interrupted (Ctrl-C, SIGTERM, SIGHUP). With VEK_BENCH_SERVER=<file> a
// running server is used instead, with the settings it has (no fsync-off
// run); the file has the lines host=..., port=... and benutzer=... (as
// postgres.sh writes them to <folder>/verbindung; a password comes from
// ~/.pgpass). There the bench creates the database vek_bench_<pid> (the user
// needs CREATEDB) and drops it at the end. pgbench comes with the server
// (package postgresql).

#include "BenchDaten.h"
#include "BenchMessen.h"

#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kAktiv = 20000;
constexpr int kAktiveBoerse = kBoersen;
constexpr int kErsteAktive = kAktiv * (kBoersen - 1) + 1; // the active bazaar's first number
constexpr int kAnbieter = kAktiv / kArtikelJeAnbieter;
constexpr int kArtikelJeVerkauf = 5;
constexpr int kAufwaermen = 20;      // rounds not counted: caches, plans, the first connection use
constexpr int kVerkaufsRunden = 300; // 10 rounds of kBlock
constexpr int kScans = 600;
constexpr int kKassen = 6;
constexpr int kVerkaeufeJeKasse = 600; // 6 x 600 x 5 = 18,000 of the 20,000 active articles
constexpr int kKassenRunden = 3;
constexpr int kLadeLaeufe = 15;
constexpr double kZielVerkauf = 1.2;
constexpr double kZielKassen = 0.8; // sales per second of the program / pgbench's, at least
constexpr double kZielKasseP99Ms = 50.0;
constexpr double kZielLaden = 1.5;

const QString kMesskasse = QStringLiteral("Messkasse");

// ---------------------------------------------------------------- clean-up

// The command that stops the throwaway server or drops the bench's
// database, built beforehand and run with fork and exec, which a signal
// handler may do. It runs once: at exit (also after abbrechen) or on a
// signal that ends the bench.
std::vector<std::string> g_Befehl;
std::vector<char*> g_Argumente;
std::string g_Basis; // a folder removed after the command, or empty
volatile std::sig_atomic_t g_Aufgeraeumt = 0;

void aufraeumen()
{
    if (g_Argumente.empty() || g_Aufgeraeumt)
        return;
    g_Aufgeraeumt = 1;
    const pid_t kind = fork();
    if (kind == 0) {
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, STDOUT_FILENO);
        execv(g_Argumente[0], g_Argumente.data());
        _exit(127);
    }
    int status = 0;
    while (kind > 0 && waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    if (!g_Basis.empty())
        rmdir(g_Basis.c_str());
}

void beiSignal(int signal)
{
    aufraeumen();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void aufraeumenVorsehen(std::vector<std::string> befehl, const std::string& basis)
{
    g_Befehl = std::move(befehl);
    g_Basis = basis;
    for (std::string& teil : g_Befehl)
        g_Argumente.push_back(teil.data());
    g_Argumente.push_back(nullptr);
    std::atexit(aufraeumen);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT})
        std::signal(s, beiSignal);
}

// ---------------------------------------------------------------- server

struct Zugang
{
    std::string host, port, benutzer, datenbank;
    std::string beschreibung; // for the heading: which server this is

    ServerDaten server() const
    {
        return {QString::fromStdString(host), QString::fromStdString(port),
                QString::fromStdString(datenbank), QString::fromStdString(benutzer)};
    }
};

Zugang zugangLesen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        abbrechen("cannot read the connection file " + datei.toStdString());
    Zugang z;
    for (const QString& zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const std::string wert = zeile.section(QLatin1Char('='), 1).trimmed().toStdString();
        const QString schluessel = zeile.section(QLatin1Char('='), 0, 0).trimmed();
        if (schluessel == QLatin1String("host"))
            z.host = wert;
        else if (schluessel == QLatin1String("port"))
            z.port = wert;
        else if (schluessel == QLatin1String("benutzer"))
            z.benutzer = wert;
    }
    if (z.host.empty() || z.port.empty() || z.benutzer.empty())
        abbrechen(datei.toStdString() + " names no host, port or benutzer");
    return z;
}

// The real psql, not Debian's wrapper script in /usr/bin, which starts Perl
// first: the newest server version's.
std::string psqlFinden()
{
    const QStringList versionen =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::string gefunden;
    int hoechste = -1;
    for (const QString& v : versionen) {
        const QString psql = QStringLiteral("/usr/lib/postgresql/%1/bin/psql").arg(v);
        if (v.toInt() > hoechste && QFile::exists(psql)) {
            hoechste = v.toInt();
            gefunden = psql.toStdString();
        }
    }
    if (gefunden.empty())
        abbrechen("psql not found (package postgresql-client)");
    return gefunden;
}

// A raw libpq connection; every failure ends the bench.
class Roh
{
public:
    Roh(const Zugang& z, const std::string& datenbank)
    {
        const char* const schluessel[] = {"host", "port", "user", "dbname", "application_name",
                                          nullptr};
        const char* const werte[] = {z.host.c_str(),    z.port.c_str(), z.benutzer.c_str(),
                                     datenbank.c_str(), "bench_server", nullptr};
        m_Pg = PQconnectdbParams(schluessel, werte, 0);
        if (PQstatus(m_Pg) != CONNECTION_OK)
            abbrechen(std::string("libpq: ") + PQerrorMessage(m_Pg));
    }
    explicit Roh(const Zugang& z) : Roh(z, z.datenbank) {}
    ~Roh() { PQfinish(m_Pg); }
    Roh(const Roh&) = delete;
    Roh& operator=(const Roh&) = delete;

    // Runs statements without parameters; the first value of the last
    // result, or "".
    std::string exec(const std::string& sql)
    {
        PGresult* r = PQexec(m_Pg, sql.c_str());
        pruefen(r, sql);
        std::string wert = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return wert;
    }
    PGconn* pg() { return m_Pg; }
    void vorbereiten(const char* name, const char* sql, const std::vector<Oid>& typen)
    {
        pruefenUndFrei(PQprepare(m_Pg, name, sql, static_cast<int>(typen.size()), typen.data()),
                       sql);
    }
    // A prepared statement: the rows it returned or changed.
    int ausfuehren(const char* name, const std::vector<std::string>& werte)
    {
        const std::vector<const char*> w = zeiger(werte);
        return pruefenUndFrei(
            PQexecPrepared(m_Pg, name, static_cast<int>(w.size()), w.data(), nullptr, nullptr, 0),
            name);
    }
    // COPY ... FROM STDIN with the rows in COPY's text form.
    void kopieren(const std::string& sql, const std::string& zeilen)
    {
        PGresult* r = PQexec(m_Pg, sql.c_str());
        if (PQresultStatus(r) != PGRES_COPY_IN)
            abbrechen(sql + ": " + PQerrorMessage(m_Pg));
        PQclear(r);
        if (PQputCopyData(m_Pg, zeilen.data(), static_cast<int>(zeilen.size())) != 1 ||
            PQputCopyEnd(m_Pg, nullptr) != 1)
            abbrechen(sql + ": " + PQerrorMessage(m_Pg));
        while ((r = PQgetResult(m_Pg)) != nullptr)
            pruefenUndFrei(r, sql);
    }

private:
    static std::vector<const char*> zeiger(const std::vector<std::string>& werte)
    {
        std::vector<const char*> w;
        for (const std::string& x : werte)
            w.push_back(x.c_str());
        return w;
    }
    void pruefen(PGresult* r, const std::string& was)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            abbrechen(was + ": " + PQerrorMessage(m_Pg));
    }
    int pruefenUndFrei(PGresult* r, const std::string& was)
    {
        pruefen(r, was);
        const int n = std::atoi(PQcmdTuples(r));
        PQclear(r);
        return n;
    }

    PGconn* m_Pg = nullptr;
};

void skript(const QString& aktion, const QString& ordner)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(VEK_POSTGRES_SKRIPT), {aktion, ordner});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        abbrechen("scripts/postgres.sh " + aktion.toStdString() + " failed");
}

// The program creates its tables where they are missing on every start; the
// server's notices about those that exist would fill the output.
void datenbankAnlegen(const Zugang& z, const std::string& sql)
{
    Roh verwaltung(z, "postgres");
    verwaltung.exec(sql);
    verwaltung.exec("ALTER DATABASE " + z.datenbank + " SET client_min_messages = warning");
}

// A throwaway server in a folder of its own, stopped at the end.
Zugang wegwerfServer()
{
    char muster[] = "/tmp/vek-bench-server.XXXXXX";
    if (!mkdtemp(muster))
        abbrechen("cannot create a temporary folder");
    const std::string basis = muster;
    const std::string ordner = basis + "/server";
    aufraeumenVorsehen({VEK_POSTGRES_SKRIPT, "stop", ordner}, basis);
    skript(QStringLiteral("start"), QString::fromStdString(ordner));
    Zugang z = zugangLesen(QString::fromStdString(ordner + "/verbindung"));
    z.datenbank = "vek_bench";
    z.beschreibung = "a throwaway server of scripts/postgres.sh in " + ordner;
    datenbankAnlegen(z, "CREATE DATABASE vek_bench TEMPLATE vek_vorlage");
    return z;
}

// A running server named by VEK_BENCH_SERVER; the bench's database on it is
// dropped at the end.
Zugang vorhandenerServer(const QString& datei)
{
    Zugang z = zugangLesen(datei);
    z.datenbank = "vek_bench_" + std::to_string(getpid());
    z.beschreibung = "the server named in " + datei.toStdString();
    datenbankAnlegen(z, "CREATE DATABASE " + z.datenbank);
    aufraeumenVorsehen({psqlFinden(), "-X", "-q", "-h", z.host, "-p", z.port, "-U", z.benutzer,
                        "-d", "postgres", "-c",
                        "DROP DATABASE IF EXISTS " + z.datenbank + " WITH (FORCE)"},
                       {});
    return z;
}

// ---------------------------------------------------------------- the bazaar

// The tables exist (the program created them); the rows as bench_daten
// writes them to the files, bazaar after bazaar.
void fuellen(const Zugang& z)
{
    Roh roh(z);
    roh.exec("BEGIN");
    roh.exec("INSERT INTO BoersenInfo (BoersenNummer, Titel, AbgabeBetrag, AbgabeProzent, "
             "BoersenDatum, BoersenAbschlussDatum, BoerseActive) "
             "SELECT b, 'Kinderbörse Frühjahr ' || (2019 + b), 2.5, 10.0, (2019 + b) || '-03-14', "
             "CASE WHEN b = " +
             std::to_string(kBoersen) + " THEN '1899-12-30' ELSE (2019 + b) || '-03-14' END, " +
             "(b = " + std::to_string(kBoersen) + ")::integer FROM generate_series(1, " +
             std::to_string(kBoersen) + ") b");
    roh.exec("INSERT INTO Personen (PersonenNummer, Initialen, Name, Vorname, Strasse, Plz, Ort) "
             "SELECT p, 'AB' || p, 'Müller-Lüdenscheidt', 'Anna', 'Lindenstraße ' || (p % 120 "
             "+ 1), (79000 + p % 900)::text, 'Freiburg im Breisgau' FROM generate_series(1, " +
             std::to_string(kAnbieter) + ") p");
    std::string artikel;
    std::string links;
    for (int i = 0; i < kAktiv * kBoersen; ++i) {
        const int b = i / kAktiv + 1;
        // Earlier bazaars sold two thirds; the active one has sold nothing yet.
        const bool verkauft = b < kBoersen && i % 3 != 0;
        artikel += std::to_string(i + 1) + '\t' + beschreibung(i) + '\t' + std::to_string(b) +
                   '\t' + std::to_string(0.5 * (1 + (i * 37) % 200)) + '\t' +
                   (verkauft ? "1\n" : "0\n");
        links += std::to_string(i + 1) + '\t' +
                 std::to_string(1 + (static_cast<int64_t>(i) * 7919) % kAnbieter) + '\n';
    }
    roh.kopieren("COPY Artikel (ArtikelNummer, Beschreibung, BoersenNummer, Preis, Verkauft) "
                 "FROM STDIN",
                 artikel);
    roh.kopieren("COPY Anbieter (ArtikelNummer, PersonenNummer) FROM STDIN", links);
    // New rows of the program continue after the generated numbers.
    roh.exec("SELECT setval(pg_get_serial_sequence('artikel', 'artikelnummer'), " +
             std::to_string(kAktiv * kBoersen) + ")");
    roh.exec("SELECT setval(pg_get_serial_sequence('boerseninfo', 'boersennummer'), " +
             std::to_string(kBoersen) + ")");
    roh.exec("COMMIT");
    roh.exec("VACUUM ANALYZE");
}

// Every phase that sells starts from the unsold bazaar.
void zuruecksetzen(const Zugang& z)
{
    Roh roh(z);
    roh.exec("UPDATE Artikel SET Verkauft = 0 WHERE BoersenNummer = " +
             std::to_string(kAktiveBoerse) + " AND Verkauft = 1");
    roh.exec("DELETE FROM Verkaeufe");
    roh.exec("VACUUM ANALYZE Artikel, Verkaeufe");
}

// Sold rows of the active bazaar and journal rows: every sale sold 5.
struct Stand
{
    int64_t verkauft = 0;
    int64_t journal = 0;
    bool stimmt(int64_t verkaeufe) const
    {
        return journal == verkaeufe && verkauft == journal * kArtikelJeVerkauf;
    }
};

Stand stand(const Zugang& z)
{
    Roh roh(z);
    return {std::stoll(roh.exec("SELECT count(*) FROM Artikel WHERE Verkauft = 1 AND "
                                "BoersenNummer = " +
                                std::to_string(kAktiveBoerse))),
            std::stoll(roh.exec("SELECT count(*) FROM Verkaeufe"))};
}

// ---------------------------------------------------------------- durability

struct Einstellungen
{
    std::string fsync, synchronousCommit, fullPageWrites;

    bool dauerhaft() const
    {
        return fsync == "on" && synchronousCommit == "on" && fullPageWrites == "on";
    }
    std::string text() const
    {
        return "fsync=" + fsync + ", synchronous_commit=" + synchronousCommit +
               ", full_page_writes=" + fullPageWrites;
    }
};

Einstellungen einstellungen(const Zugang& z)
{
    Roh roh(z);
    return {roh.exec("SHOW fsync"), roh.exec("SHOW synchronous_commit"),
            roh.exec("SHOW full_page_writes")};
}

// Turns the three settings on or off on the throwaway server; every
// session takes them before its next statement.
Einstellungen dauerhaftMachen(const Zugang& z, bool an)
{
    const std::string wert = an ? "on" : "off";
    {
        Roh roh(z);
        for (const char* name : {"fsync", "synchronous_commit", "full_page_writes"})
            roh.exec(std::string("ALTER SYSTEM SET ") + name + " = " + wert);
        roh.exec("SELECT pg_reload_conf()");
    }
    for (int i = 0; i < 100; ++i) {
        const Einstellungen e = einstellungen(z);
        if (e.dauerhaft() == an && (an || e.fsync == "off"))
            return e;
        QThread::msleep(50);
    }
    abbrechen("the server did not take the durability settings");
}

// ---------------------------------------------------------------- sales

// The next 5 articles of the loaded bazaar, in a sale made when it opened
// (before it is timed, as at the till).
TVeoVerkaufsbeleg beleg(const TVeoArtikelBestand& bestand, int32_t erstes, const QString& kasse)
{
    if (erstes + kArtikelJeVerkauf > bestand.Anzahl())
        abbrechen("not enough articles for the sales");
    TVeoVerkaufsbeleg b{QUuid::createUuid().toString(QUuid::WithoutBraces),
                        kasse,
                        QDateTime::currentDateTime(),
                        kAktiveBoerse,
                        {}};
    for (int i = 0; i < kArtikelJeVerkauf; ++i)
        b.Artikel.push_back(bestand.Artikel(erstes + i));
    return b;
}

void verkaufen(const TVeoVerkaufsbeleg& b)
{
    TVeoFehler f;
    if (!Datenbank().VerkaufSpeichern(b, &f))
        abbrechen("VerkaufSpeichern failed: " + f.Text().toStdString());
}

// The program's two statements of a close, as it prepares them on the
// server (its ? numbered).
const char* const kEintragen =
    "WITH x AS (SELECT BoersenNummer AS b FROM BoersenInfo WHERE BoersenNummer = $1::integer "
    "AND BoerseActive <> 0 FOR SHARE), n AS (INSERT INTO Belegnummern (BoersenNummer, Letzte) "
    "SELECT b, 1 + (SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE BoersenNummer = b) "
    "FROM x ON CONFLICT (BoersenNummer) DO UPDATE SET Letzte = greatest(Belegnummern.Letzte, "
    "(SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE BoersenNummer = "
    "EXCLUDED.BoersenNummer)) + 1 RETURNING Letzte) INSERT INTO Verkaeufe (VerkaufsId, Kasse, "
    "Zeit, BoersenNummer, Summe, Artikel, Beleg) SELECT $2::text, $3::text, $4::text, "
    "$5::integer, $6::double precision, $7::text, Letzte FROM n ON CONFLICT (VerkaufsId) DO "
    "NOTHING RETURNING Beleg, pg_notify('vek', 'verkauf:' || Kasse)";
const char* const kVerkaufen = "UPDATE Artikel SET Verkauft = 1, Stempel = Stempel + 1 WHERE "
                               "ArtikelNummer IN ($1,$2,$3,$4,$5) AND Verkauft = 0 RETURNING "
                               "ArtikelNummer";
// The types the program gives its values (integer, text, double).
const std::vector<Oid> kEintragTypen{23, 0, 0, 0, 23, 701, 0};
const std::vector<Oid> kVerkaufTypen(kArtikelJeVerkauf, 23);

// The journal row's values as the program sends them.
std::vector<std::string> journalWerte(const TVeoVerkaufsbeleg& b)
{
    QStringList nummern;
    for (const TVeoArtikel* a : b.Artikel)
        nummern.append(QString::number(int32_t{a->ArtikelNummer}));
    return {std::to_string(b.BoersenNummer),
            b.VerkaufsId.toStdString(),
            b.Kasse.toStdString(),
            b.Zeit.toString(Qt::ISODateWithMs).toStdString(),
            std::to_string(b.BoersenNummer),
            QString::number(b.Summe(), 'g', QLocale::FloatingPointShortest).toStdString(),
            nummern.join(QLatin1Char(' ')).toStdString()};
}

void rohVerkaufen(Roh& roh, const std::vector<std::string>& journal,
                  const std::vector<std::string>& nummern)
{
    roh.exec("BEGIN");
    if (roh.ausfuehren("eintragen", journal) != 1)
        abbrechen("raw sale: bazaar not active or sale id known");
    if (roh.ausfuehren("verkaufen", nummern) != int(nummern.size()))
        abbrechen("raw sale: an article was sold already");
    roh.exec("COMMIT");
}

struct VerkaufZeiten
{
    Reihe programm, libpq;
    Stand stand;
    Einstellungen einstellungen;
};

// From the article erstes on, 2 sales a round.
VerkaufZeiten verkaufMessen(const Zugang& z, const TVeoArtikelBestand& bestand, int32_t erstes)
{
    Roh roh(z);
    roh.vorbereiten("eintragen", kEintragen, kEintragTypen);
    roh.vorbereiten("verkaufen", kVerkaufen, kVerkaufTypen);
    VerkaufZeiten zeiten;
    zeiten.einstellungen = einstellungen(z);
    const Stand vorher = stand(z);
    int32_t naechstes = erstes;
    for (int runde = 0; runde < kAufwaermen + kVerkaufsRunden; ++runde) {
        const bool zaehlt = runde >= kAufwaermen;
        const TVeoVerkaufsbeleg b = beleg(bestand, naechstes, kMesskasse);
        const TVeoVerkaufsbeleg r = beleg(bestand, naechstes + kArtikelJeVerkauf, kMesskasse);
        naechstes += 2 * kArtikelJeVerkauf;
        const std::vector<std::string> journal = journalWerte(r);
        std::vector<std::string> nummern;
        for (const TVeoArtikel* a : r.Artikel)
            nummern.push_back(std::to_string(int32_t{a->ArtikelNummer}));
        const auto programm = [&] { zeiten.programm.messen([&] { verkaufen(b); }, zaehlt); };
        const auto libpq = [&] {
            zeiten.libpq.messen([&] { rohVerkaufen(roh, journal, nummern); }, zaehlt);
        };
        if (runde % 2) {
            programm();
            libpq();
        } else {
            libpq();
            programm();
        }
    }
    const Stand nachher = stand(z);
    zeiten.stand = {nachher.verkauft - vorher.verkauft, nachher.journal - vorher.journal};
    return zeiten;
}

// ---------------------------------------------------------------- scans

// The program's statements of a scan: the mark (in a transaction of its
// own), then the look-up, as ArtikelVormerken and ArtikelAuffrischen send
// them.
const char* const kVormerken =
    "WITH a AS (SELECT ArtikelNummer FROM Artikel WHERE ArtikelNummer = $1 AND "
    "BoersenNummer = $2 AND Verkauft = 0 FOR SHARE) INSERT INTO OffeneArtikel "
    "(ArtikelNummer, Kasse) SELECT ArtikelNummer, $3 FROM a ON CONFLICT (ArtikelNummer) DO "
    "UPDATE SET Kasse = EXCLUDED.Kasse";
const char* const kScan =
    "SELECT a.ArtikelNummer, a.Preis, a.Verkauft, a.Beschreibung, (SELECT v.PersonenNummer "
    "FROM Anbieter v WHERE v.ArtikelNummer = a.ArtikelNummer ORDER BY v.rowid LIMIT 1), "
    "a.Stempel FROM Artikel a WHERE a.BoersenNummer = $1 AND (a.ArtikelNummer = $2 OR $3)";

struct ScanZeiten
{
    Reihe programm, libpq;
};

ScanZeiten scanMessen(const Zugang& z, TVeoArtikelBestand& bestand, TVeoPersonenListe& personen)
{
    Roh roh(z);
    roh.vorbereiten("scan", kScan, {23, 23, 16});
    roh.vorbereiten("vormerken", kVormerken, {23, 23, 0});
    QRandomGenerator zufall(4711);
    ScanZeiten zeiten;
    for (int i = 0; i < kAufwaermen + kScans; ++i) {
        const bool zaehlt = i >= kAufwaermen;
        const int32_t nummer =
            bestand.Artikel(int32_t(zufall.bounded(bestand.Anzahl())))->ArtikelNummer;
        const auto programm = [&] {
            zeiten.programm.messen(
                [&] {
                    TVeoFehler f;
                    if (!Datenbank().ArtikelVormerken(nummer, kAktiveBoerse, kMesskasse, &f) ||
                        !Datenbank().ArtikelAuffrischen(bestand, personen, nummer, kAktiveBoerse,
                                                        &f))
                        abbrechen("scan failed: " + f.Text().toStdString());
                },
                zaehlt);
        };
        const auto libpq = [&] {
            zeiten.libpq.messen(
                [&] {
                    const std::string n = std::to_string(nummer);
                    const std::string b = std::to_string(kAktiveBoerse);
                    roh.exec("BEGIN");
                    roh.ausfuehren("vormerken", {n, b, kMesskasse.toStdString()});
                    roh.exec("COMMIT");
                    if (roh.ausfuehren("scan", {b, n, "false"}) != 1)
                        abbrechen("raw scan: article not found");
                },
                zaehlt);
        };
        if (i % 2) {
            programm();
            libpq();
        } else {
            libpq();
            programm();
        }
    }
    return zeiten;
}

// ---------------------------------------------------------------- 6 tills

// One till of figure 3, in a process of its own: loads the bazaar, says
// "bereit", waits for a line on stdin, closes its sales, then prints its
// duration and every close time (ms). Its sales take every 6th group of 5
// articles, so no two tills sell the same article.
int kasseLaufen(const QStringList& a)
{
    if (a.size() != 7)
        return 2;
    const int index = a[6].toInt();
    const QString name = QStringLiteral("Kasse %1").arg(index + 1);
    QTemporaryDir ordner;
    TVeObDatenModul modul(ordner.path(), false, ServerDaten{a[2], a[3], a[4], a[5]}, name);
    TVeoArtikelBestand bestand;
    TVeoFehler f;
    if (!modul.StartFehler().isEmpty())
        abbrechen(modul.StartFehler().first().Text().toStdString());
    if (!Datenbank().Laden(bestand, kAktiveBoerse, &f))
        abbrechen(f.Text().toStdString());
    std::printf("bereit\n");
    std::fflush(stdout);
    char zeile[16];
    if (!std::fgets(zeile, sizeof zeile, stdin))
        return 2;
    std::vector<double> zeiten;
    const double dauer = millisekunden([&] {
        for (int s = 0; s < kVerkaeufeJeKasse; ++s) {
            const TVeoVerkaufsbeleg b =
                beleg(bestand, (s * kKassen + index) * kArtikelJeVerkauf, name);
            zeiten.push_back(millisekunden([&] { verkaufen(b); }));
        }
    });
    std::printf("dauer %.3f\n", dauer);
    for (double z : zeiten)
        std::printf("%.4f\n", z);
    return 0;
}

// One run of the 6 tills, or of pgbench.
struct Lauf
{
    Verteilung abschluss; // ms a close
    double proSekunde = 0.0;
    Stand stand;
};

std::unique_ptr<QProcess> kasseStarten(const Zugang& z, int index)
{
    auto p = std::make_unique<QProcess>();
    // An interrupted bench takes its tills with it.
    p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--kasse"), QString::fromStdString(z.host),
              QString::fromStdString(z.port), QString::fromStdString(z.datenbank),
              QString::fromStdString(z.benutzer), QString::number(index)});
    return p;
}

QByteArray zeileLesen(QProcess& p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(120000))
            abbrechen("a till stopped: " + p.readAllStandardError().toStdString());
    return p.readLine().trimmed();
}

Lauf kassenLaufen(const Zugang& z)
{
    std::vector<std::unique_ptr<QProcess>> kassen;
    for (int i = 0; i < kKassen; ++i)
        kassen.push_back(kasseStarten(z, i));
    for (auto& p : kassen)
        if (zeileLesen(*p) != "bereit")
            abbrechen("a till did not get ready");
    for (auto& p : kassen)
        p->write("los\n");
    for (auto& p : kassen)
        p->waitForBytesWritten();
    Lauf lauf;
    double dauerMs = 0.0; // of the slowest till
    for (auto& p : kassen) {
        const QByteArray dauer = zeileLesen(*p);
        if (!dauer.startsWith("dauer ") || !p->waitForFinished(600000) || p->exitCode() != 0)
            abbrechen("a till failed: " + p->readAllStandardError().toStdString());
        dauerMs = std::max(dauerMs, dauer.mid(6).toDouble());
        for (const QByteArray& zeile : p->readAllStandardOutput().split('\n'))
            if (!zeile.isEmpty())
                lauf.abschluss.add(zeile.toDouble());
    }
    lauf.proSekunde = static_cast<double>(lauf.abschluss.werte.size()) / (dauerMs / 1000.0);
    lauf.stand = stand(z);
    return lauf;
}

std::string pgbenchFinden()
{
    const std::string psql = psqlFinden();
    const std::string pgbench = psql.substr(0, psql.size() - 4) + "pgbench";
    if (!QFile::exists(QString::fromStdString(pgbench)))
        abbrechen("pgbench not found (package postgresql)");
    return pgbench;
}

// The program's close as a pgbench script: the same statements, prepared
// (-M prepared), with values of the same kind. Client c's n-th sale takes
// the same articles as the program's till c.
const char* const kPgbenchSkript = R"(\set g :n * 6 + :client_id
\set a1 :erste + :g * 5
\set a2 :a1 + 1
\set a3 :a1 + 2
\set a4 :a1 + 3
\set a5 :a1 + 4
\set id :client_id * 1000000 + :n
\set n :n + 1
BEGIN;
%EINTRAGEN%;
%VERKAUFEN%;
COMMIT;
)";

std::string pgbenchSkript()
{
    std::string eintragen = kEintragen;
    const std::pair<const char*, const char*> werte[] = {
        {"$1::integer", ":b::integer"}, {"$2::text", ":id::text"},
        {"$3::text", ":kasse::text"},   {"$4::text", ":zeit::text"},
        {"$5::integer", ":b::integer"}, {"$6::double precision", ":summe::double precision"},
        {"$7::text", ":artikel::text"}};
    for (const auto& [platz, variable] : werte)
        eintragen.replace(eintragen.find(platz), std::strlen(platz), variable);
    std::string verkaufen = kVerkaufen;
    verkaufen.replace(verkaufen.find("$1,$2,$3,$4,$5"), 14, ":a1,:a2,:a3,:a4,:a5");
    std::string skript = kPgbenchSkript;
    skript.replace(skript.find("%EINTRAGEN%"), 11, eintragen);
    skript.replace(skript.find("%VERKAUFEN%"), 11, verkaufen);
    return skript;
}

Lauf pgbenchLaufen(const Zugang& z, const std::string& pgbench)
{
    QTemporaryDir ordner;
    const QString skript = ordner.filePath(QStringLiteral("verkauf.sql"));
    QFile datei(skript);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(pgbenchSkript().c_str()) < 0)
        abbrechen("cannot write the pgbench script");
    datei.close();
    QProcess p;
    p.setWorkingDirectory(ordner.path());
    p.start(
        QString::fromStdString(pgbench),
        {QStringLiteral("-n"),
         QStringLiteral("-M"),
         QStringLiteral("prepared"),
         QStringLiteral("-c"),
         QString::number(kKassen),
         QStringLiteral("-j"),
         QString::number(kKassen),
         QStringLiteral("-t"),
         QString::number(kVerkaeufeJeKasse),
         QStringLiteral("-l"),
         QStringLiteral("-D"),
         QStringLiteral("n=0"),
         QStringLiteral("-D"),
         QStringLiteral("erste=%1").arg(kErsteAktive),
         QStringLiteral("-D"),
         QStringLiteral("b=%1").arg(kAktiveBoerse),
         QStringLiteral("-D"),
         QStringLiteral("kasse=Kasse 1"),
         QStringLiteral("-D"),
         QStringLiteral("zeit=%1").arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
         QStringLiteral("-D"),
         QStringLiteral("summe=62.5"),
         QStringLiteral("-D"),
         QStringLiteral("artikel=80001 80002 80003 80004 80005"),
         QStringLiteral("-f"),
         skript,
         QStringLiteral("-h"),
         QString::fromStdString(z.host),
         QStringLiteral("-p"),
         QString::fromStdString(z.port),
         QStringLiteral("-U"),
         QString::fromStdString(z.benutzer),
         QString::fromStdString(z.datenbank)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        abbrechen("pgbench failed: " + p.readAllStandardError().toStdString());
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch tps =
        QRegularExpression(QStringLiteral("tps = ([0-9.]+) \\(without")).match(ausgabe);
    if (!tps.hasMatch())
        abbrechen("pgbench gave no tps: " + ausgabe.toStdString());
    Lauf lauf;
    lauf.proSekunde = tps.captured(1).toDouble();
    // Its log: one line a transaction, the latency (microseconds) third.
    for (const QString& name : QDir(ordner.path()).entryList({QStringLiteral("pgbench_log.*")})) {
        QFile log(ordner.filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& zeile : log.readAll().split('\n')) {
            const QList<QByteArray> felder = zeile.split(' ');
            if (felder.size() > 2)
                lauf.abschluss.add(felder[2].toDouble() / 1000.0);
        }
    }
    lauf.stand = stand(z);
    return lauf;
}

struct KassenZeiten
{
    std::vector<Lauf> programm, pgbench;
    Einstellungen einstellungen;
};

KassenZeiten kassenMessen(const Zugang& z, const std::string& pgbench)
{
    KassenZeiten zeiten;
    zeiten.einstellungen = einstellungen(z);
    for (int runde = 0; runde < kKassenRunden; ++runde)
        for (int welcher = 0; welcher < 2; ++welcher) {
            zuruecksetzen(z);
            if ((runde + welcher) % 2)
                zeiten.programm.push_back(kassenLaufen(z));
            else
                zeiten.pgbench.push_back(pgbenchLaufen(z, pgbench));
        }
    zuruecksetzen(z);
    return zeiten;
}

// ---------------------------------------------------------------- loading

// The controller's start-up load, in its order.
void programmLaden(Geladen& g)
{
    TVeoFehler f;
    if (!Datenbank().Laden(g.info, &f) || !Datenbank().Laden(g.artikel, g.info.BoersenNummer, &f) ||
        !Datenbank().Laden(g.personen, &f) ||
        !Datenbank().AnbieterZuordnen(g.artikel, g.personen, &f))
        abbrechen("the program could not load: " + f.Text().toStdString());
}

void geladenPruefen(const Geladen& g)
{
    bool vollstaendig = g.artikel.Anzahl() == kAktiv && g.personen.Anzahl() == kAnbieter &&
                        g.info.BoersenNummer == kAktiveBoerse;
    for (int32_t i = 0; vollstaendig && i < g.artikel.Anzahl(); ++i)
        vollstaendig = g.artikel.Artikel(i)->Anbieter != nullptr;
    if (!vollstaendig)
        abbrechen("the program loaded other rows than were generated");
}

// The program's statements of the load, as it sends them to a server: 'z'
// a column read as a number, 't' as a text.
struct Abfrage
{
    const char* sql;
    const char* spalten;
};

const Abfrage kLaden[] = {
    {"SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, Titel, "
     "BoersenNummer, BoerseActive FROM BoersenInfo WHERE BoerseActive <> 0 ORDER BY "
     "BoersenNummer",
     "zzttfzz"},
    {"SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, BoersenNummer, Stempel FROM Artikel "
     "WHERE BoersenNummer = $1 ORDER BY ArtikelNummer",
     "fzztzz"},
    {"SELECT Personen.PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname, "
     "Personen.Stempel, Kontakte.Telefon, Kontakte.EMail FROM Personen LEFT JOIN Kontakte ON "
     "Kontakte.PersonenNummer = Personen.PersonenNummer ORDER BY Personen.PersonenNummer",
     "zttttttztt"},
    {"SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid", "zz"},
};

volatile int64_t g_Senke = 0; // keeps the raw reads from being optimised away

// libpq reading those rows as a client using them would: every number
// parsed, every text copied. 'f' is a fractional number.
void rohLaden(Roh& roh)
{
    std::string boerse;
    int64_t summe = 0;
    for (const Abfrage& a : kLaden) {
        const bool mitWert = std::strchr(a.sql, '$') != nullptr;
        const Oid typ = 23;
        const char* wert = boerse.c_str();
        PGresult* r = PQexecParams(roh.pg(), a.sql, mitWert ? 1 : 0, mitWert ? &typ : nullptr,
                                   mitWert ? &wert : nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            abbrechen(std::string("raw load: ") + PQerrorMessage(roh.pg()));
        std::string text;
        for (int z = 0, zeilen = PQntuples(r); z < zeilen; ++z)
            for (int s = 0; a.spalten[s]; ++s) {
                const char* v = PQgetvalue(r, z, s);
                const char* ende = v + PQgetlength(r, z, s);
                if (a.spalten[s] == 't') {
                    text.assign(v, ende);
                    summe += static_cast<int64_t>(text.size());
                } else if (a.spalten[s] == 'f') {
                    double d = 0.0;
                    std::from_chars(v, ende, d);
                    summe += static_cast<int64_t>(d);
                } else {
                    int64_t n = 0;
                    std::from_chars(v, ende, n);
                    summe += n;
                }
            }
        if (&a == &kLaden[0]) // the active bazaar's number
            boerse = PQgetvalue(r, PQntuples(r) - 1, 5);
        PQclear(r);
    }
    g_Senke = g_Senke + summe;
}

struct LadeZeiten
{
    Reihe programm, libpq;
};

LadeZeiten ladenMessen(const Zugang& z)
{
    {
        Geladen g;
        programmLaden(g);
        geladenPruefen(g);
    }
    Roh roh(z);
    LadeZeiten zeiten;
    // Run 0 warms up.
    for (int lauf = 0; lauf <= kLadeLaeufe; ++lauf) {
        const bool zaehlt = lauf > 0;
        const auto programm = [&] {
            Geladen g;
            zeiten.programm.messen([&] { programmLaden(g); }, zaehlt);
        };
        const auto libpq = [&] { zeiten.libpq.messen([&] { rohLaden(roh); }, zaehlt); };
        if (lauf % 2) {
            programm();
            libpq();
        } else {
            libpq();
            programm();
        }
    }
    return zeiten;
}

// ---------------------------------------------------------------- report

void tabelle(const char* titel)
{
    std::printf("\n%s\n  %-58s %8s %8s %8s %8s %8s\n", titel, "(ms, wall-clock)", "median", "p90",
                "p99", "max", "CPU med");
}

void zeile(const char* name, const std::vector<double>& wand,
           const std::vector<double>* cpu = nullptr)
{
    const Verteilung w{wand};
    std::printf("  %-58s %8.3f %8.3f %8.3f %8.3f ", name, w.median(), w.p90(), w.p99(), w.max());
    if (cpu)
        std::printf("%8.3f\n", bench::median(*cpu));
    else
        std::printf("%8s\n", "");
}

// A close or a scan of a few milliseconds varies too much to be a round
// of its own: the rounds are blocks of kBlock in turn, each block's ratio
// that of its medians.
constexpr size_t kBlock = 30;

Spanne blockSpanne(const std::vector<double>& zaehler, const std::vector<double>& nenner)
{
    std::vector<double> z, n;
    for (size_t i = 0; i + kBlock <= zaehler.size() && i + kBlock <= nenner.size(); i += kBlock) {
        z.push_back(bench::median({zaehler.begin() + i, zaehler.begin() + i + kBlock}));
        n.push_back(bench::median({nenner.begin() + i, nenner.begin() + i + kBlock}));
    }
    return spanne(z, n);
}

void verhaeltnisZeile(const char* was, const Spanne& s, double ziel, bool hoechstens = true)
{
    const bool ok = hoechstens ? s.median <= ziel : s.median >= ziel;
    std::printf("  %s (min / median / max of the rounds): %s   target %s %.1fx: %s\n", was,
                text(s).c_str(), hoechstens ? "<=" : ">=", ziel, ok ? "ok" : "MISSED");
}

void pruefzeile(const Stand& s, int64_t verkaeufe)
{
    std::printf("  check: %lld journal rows for %lld sales, %lld sold articles %s\n",
                static_cast<long long>(s.journal), static_cast<long long>(verkaeufe),
                static_cast<long long>(s.verkauft),
                s.stimmt(verkaeufe) ? "(each sale once, 5 articles each)" : "(WRONG)");
}

void verkaufBerichten(const char* titel, const VerkaufZeiten& z)
{
    tabelle(titel);
    std::printf("  server: %s; load average %.2f\n", z.einstellungen.text().c_str(),
                lastDurchschnitt());
    zeile("program VerkaufSpeichern", z.programm.wand, &z.programm.cpu);
    zeile("libpq: BEGIN, journal INSERT, UPDATE, COMMIT (prepared)", z.libpq.wand, &z.libpq.cpu);
    verhaeltnisZeile("program / libpq", blockSpanne(z.programm.wand, z.libpq.wand), kZielVerkauf);
    std::printf("  %d sales each after %d warm-up ones, in turns, on 5 other unsold articles "
                "each; rounds of %zu\n",
                kVerkaufsRunden, kAufwaermen, kBlock);
    pruefzeile(z.stand, int64_t{kAufwaermen + kVerkaufsRunden} * 2);
}

void scanBerichten(const ScanZeiten& z, const Einstellungen& e)
{
    tabelle("2. Scan: marking one article and looking it up (random articles of the active "
            "bazaar)");
    std::printf("  server: %s; load average %.2f\n", e.text().c_str(), lastDurchschnitt());
    zeile("program ArtikelVormerken + ArtikelAuffrischen", z.programm.wand, &z.programm.cpu);
    zeile("libpq: BEGIN, the mark, COMMIT, the look-up (prepared)", z.libpq.wand, &z.libpq.cpu);
    const Spanne s = blockSpanne(z.programm.wand, z.libpq.wand);
    std::printf("  program / libpq (min / median / max of the rounds): %s; %d look-ups each, "
                "in turns, rounds of %zu\n",
                text(s).c_str(), kScans, kBlock);
}

void kassenBerichten(const char* titel, const KassenZeiten& z)
{
    tabelle(titel);
    std::printf("  server: %s; load average %.2f\n", z.einstellungen.text().c_str(),
                lastDurchschnitt());
    std::vector<double> programm, pgbench, programmJeSekunde, pgbenchJeSekunde;
    for (const Lauf& l : z.programm) {
        programm.insert(programm.end(), l.abschluss.werte.begin(), l.abschluss.werte.end());
        programmJeSekunde.push_back(l.proSekunde);
    }
    for (const Lauf& l : z.pgbench) {
        pgbench.insert(pgbench.end(), l.abschluss.werte.begin(), l.abschluss.werte.end());
        pgbenchJeSekunde.push_back(l.proSekunde);
    }
    zeile("program, 6 processes: a close", programm);
    zeile("pgbench -M prepared, 6 clients: the same transaction", pgbench);
    std::printf("  sales per second, median of %d runs: program %.0f, pgbench %.0f\n",
                kKassenRunden, bench::median(programmJeSekunde), bench::median(pgbenchJeSekunde));
    verhaeltnisZeile("program / pgbench, sales per second",
                     spanne(programmJeSekunde, pgbenchJeSekunde), kZielKassen, false);
    const double p99 = Verteilung{programm}.p99();
    std::printf("  target: the program's p99 < %.0f ms: %.3f ms %s\n", kZielKasseP99Ms, p99,
                p99 < kZielKasseP99Ms ? "ok" : "MISSED");
    // Every run sold what it was to sell, once.
    int richtig = 0;
    for (const std::vector<Lauf>* laeufe : {&z.programm, &z.pgbench})
        for (const Lauf& l : *laeufe)
            richtig += l.stand.stimmt(kKassen * kVerkaeufeJeKasse) ? 1 : 0;
    std::printf("  check: %d of %zu runs with %d journal rows and %d sold articles %s\n", richtig,
                z.programm.size() + z.pgbench.size(), kKassen * kVerkaeufeJeKasse,
                kKassen * kVerkaeufeJeKasse * kArtikelJeVerkauf,
                richtig == int(z.programm.size() + z.pgbench.size()) ? "(each sale once)"
                                                                     : "(WRONG)");
}

void ladenBerichten(const LadeZeiten& z, const Einstellungen& e)
{
    tabelle("4. Start-up load of the active bazaar (20,000 articles, 1,000 vendors, 100,000 link "
            "rows)");
    std::printf("  server: %s; load average %.2f\n", e.text().c_str(), lastDurchschnitt());
    zeile("program: bazaar, articles, vendors, AnbieterZuordnen", z.programm.wand, &z.programm.cpu);
    zeile("libpq in this process: the same 4 SELECTs, values parsed", z.libpq.wand, &z.libpq.cpu);
    verhaeltnisZeile("program / libpq, wall-clock", spanne(z.programm.wand, z.libpq.wand),
                     kZielLaden);
    std::printf("  program / libpq, CPU of this process (min / median / max): %s\n",
                text(spanne(z.programm.cpu, z.libpq.cpu)).c_str());
    std::printf("  %d runs after 1 warm-up, the two in turns\n", kLadeLaeufe);
}

std::string einstellungenText(const Zugang& z, bool wegwerf, double fuellenMs)
{
    Roh roh(z);
    return "Qt " + std::string(qVersion()) + " QPSQL + libpq " + std::to_string(PQlibVersion()) +
           ", PostgreSQL " + roh.exec("SHOW server_version") + " on " + z.host + ":" + z.port +
           " (" + z.beschreibung + "); published figures durable" +
           (wegwerf ? " (turned on by the bench)" : " as the server is set") +
           "; bazaar: " + std::to_string(kAktiv * kBoersen) + " article rows over " +
           std::to_string(kBoersen) + " bazaars, " + std::to_string(kAktiv) +
           " in the active one, " + std::to_string(kAnbieter) + " vendors, filled in " +
           std::to_string(static_cast<int>(fuellenMs)) + " ms";
}

int messen()
{
    const QString vorhanden = qEnvironmentVariable("VEK_BENCH_SERVER");
    const bool wegwerf = vorhanden.isEmpty();
    const Zugang z = wegwerf ? wegwerfServer() : vorhandenerServer(vorhanden);
    const std::string pgbench = pgbenchFinden();
    QTemporaryDir ordner; // the data folder keeps only what belongs to this computer
    auto modul = std::make_unique<TVeObDatenModul>(ordner.path(), false, z.server(), kMesskasse);
    if (!modul->StartFehler().isEmpty())
        abbrechen(modul->StartFehler().first().Text().toStdString());
    const double fuellenMs = millisekunden([&] { fuellen(z); });
    const Einstellungen dauerhaft = wegwerf ? dauerhaftMachen(z, true) : einstellungen(z);
    kopf("bench_server", einstellungenText(z, wegwerf, fuellenMs));
    if (!dauerhaft.dauerhaft())
        std::printf("   NOTE: this server is not durable (%s)\n", dauerhaft.text().c_str());

    {
        Geladen g;
        programmLaden(g);
        verkaufBerichten("1. Closing a sale of 5 articles (CPU: of this process, the client)",
                         verkaufMessen(z, g.artikel, 0));
        std::fflush(stdout);
        scanBerichten(scanMessen(z, g.artikel, g.personen), dauerhaft);
        std::fflush(stdout);
    }
    zuruecksetzen(z);
    kassenBerichten("3. 6 tills closing sales of 5 articles at once", kassenMessen(z, pgbench));
    std::fflush(stdout);
    ladenBerichten(ladenMessen(z), dauerhaft);
    if (wegwerf) {
        dauerhaftMachen(z, false);
        std::printf("\n-- extra run, NOT durable: fsync, synchronous_commit and full_page_writes "
                    "off --\n");
        {
            Geladen g;
            programmLaden(g);
            verkaufBerichten("1b. Closing a sale of 5 articles, fsync off",
                             verkaufMessen(z, g.artikel, 0));
        }
        std::fflush(stdout);
        zuruecksetzen(z);
        kassenBerichten("3b. 6 tills at once, fsync off", kassenMessen(z, pgbench));
    }
    modul.reset();
    fuss("bench_server");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--kasse")
        return kasseLaufen(app.arguments());
    return messen();
}
