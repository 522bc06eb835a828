// Usage (Release build): cmake --build build --target bench_server && build/bench/bench_server
//
// Several tills on one PostgreSQL server, on a generated big bazaar (100,000
// article rows over 5 bazaars, 20,000 in the active one, 1,000 vendors, one
// link row per article), filled in through SQL:
//   1. closing a sale of 5 articles through the program
//      (TVeoDatenbank::VerkaufSpeichern) against the same transaction sent
//      raw with libpq on its own connection: BEGIN, the bazaar's row read
//      FOR SHARE, the journal row with its receipt number (and the notice
//      to the other tills), one conditional UPDATE of the 5 articles
//      with its rows checked, COMMIT, the statements prepared once per
//      connection (target: at most 1.5x). For
//      comparison the raw client also runs them unprepared (PQexecParams)
//      and with the look-up of the sale id that the program makes first;
//   2. a scan on the server: the article marked for the open sale
//      (TVeoDatenbank::ArtikelVormerken, a transaction of its own) and
//      looked up (ArtikelAuffrischen): p50, p90, p99, beside the same
//      statements raw;
//   3. 6 tills closing sales of 5 articles at once, each a process of its
//      own (this program again, with --kasse) with its own connection over
//      loopback, each selling other articles: sales per second overall and
//      the close latency (target: p99 under 50 ms);
//   4. the start-up load as the controller does it (bazaar record, articles
//      of the active bazaar, vendors, AnbieterZuordnen) against psql
//      reading the same rows with COPY (...) TO STDOUT, timed as a process
//      from its start to its end (target: at most 3x).
// Medians of repeated runs, wall-clock; a ratio is the median of the ratios
// within each round, which saw the same load of the machine.
//
// The server: by default a throwaway one, started with scripts/postgres.sh
// in a temporary folder and stopped at the end, also when the bench is
// interrupted (Ctrl-C, SIGTERM, SIGHUP). With VEK_BENCH_SERVER=<file> a
// running server is used instead; the file has the lines host=..., port=...
// and benutzer=... (as postgres.sh writes them to <folder>/verbindung; a
// password comes from ~/.pgpass). There the bench creates the database
// vek_bench_<pid> (the user needs CREATEDB) and drops it at the end.
// The program and the raw clients run on the same server with the same
// durability settings, which the bench prints: the ratios are fair, the
// absolute times are those of these settings.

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
#include <QTemporaryDir>
#include <QUuid>

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kAktiv = 20000;
constexpr int kAktiveBoerse = kBoersen;
constexpr int kAnbieter = kAktiv / kArtikelJeAnbieter;
constexpr int kArtikelJeVerkauf = 5;
constexpr int kAufwaermen = 20; // rounds not counted: caches, plans, the first connection use
constexpr int kVerkaufsRunden = 300;
constexpr int kScans = 2000;
constexpr int kKassen = 6;
constexpr int kVerkaeufeJeKasse = 600; // 6 x 600 x 5 = 18,000 of the 20,000 active articles
constexpr int kLadeLaeufe = 15;
constexpr int kOeffnenLaeufe = 10;
constexpr double kZielVerkauf = 1.5;
constexpr double kZielScanMs = 1.0;
constexpr double kZielKasseP99Ms = 50.0;
constexpr double kZielLaden = 3.0;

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
    void vorbereiten(const char* name, const char* sql, int parameter)
    {
        pruefenUndFrei(PQprepare(m_Pg, name, sql, parameter, nullptr), sql);
    }
    // A prepared statement: the rows it returned or changed.
    int ausfuehren(const char* name, const std::vector<std::string>& werte)
    {
        const std::vector<const char*> w = zeiger(werte);
        return pruefenUndFrei(
            PQexecPrepared(m_Pg, name, static_cast<int>(w.size()), w.data(), nullptr, nullptr, 0),
            name);
    }
    // The same unprepared (parsed and planned on every call).
    int mitWerten(const char* sql, const std::vector<std::string>& werte)
    {
        const std::vector<const char*> w = zeiger(werte);
        return pruefenUndFrei(PQexecParams(m_Pg, sql, static_cast<int>(w.size()), nullptr, w.data(),
                                           nullptr, nullptr, 0),
                              sql);
    }
    // Reads every value of every row, as a client using them would.
    int64_t lesen(const std::string& sql)
    {
        PGresult* r = PQexec(m_Pg, sql.c_str());
        pruefen(r, sql);
        int64_t summe = 0;
        const int zeilen = PQntuples(r);
        const int spalten = PQnfields(r);
        for (int z = 0; z < zeilen; ++z)
            for (int s = 0; s < spalten; ++s)
                summe += PQgetvalue(r, z, s)[0] + PQgetlength(r, z, s);
        PQclear(r);
        return summe;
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

// ---------------------------------------------------------------- sales

// Wall-clock and CPU time of this process for every counted run.
struct Messreihe
{
    Verteilung wand, cpu;

    void messen(const std::function<void()>& arbeit, bool zaehlt)
    {
        const double cpuStart = cpuMs();
        const double w = millisekunden(arbeit);
        const double c = cpuMs() - cpuStart;
        if (zaehlt) {
            wand.add(w);
            cpu.add(c);
        }
    }
};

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

// The statements of the program's close, as it sends them.
const char* const kSperren =
    "SELECT BoerseActive FROM BoersenInfo WHERE BoersenNummer = $1 FOR SHARE";
// The journal row with the bazaar's next receipt number, and the notice to
// the other tills, in one statement.
const char* const kEintragen =
    "WITH n AS (INSERT INTO Belegnummern (BoersenNummer, Letzte) SELECT b, 1 + "
    "(SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE BoersenNummer = b) FROM "
    "(SELECT $1::integer AS b) x ON CONFLICT (BoersenNummer) DO UPDATE SET Letzte = "
    "greatest(Belegnummern.Letzte, (SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE "
    "BoersenNummer = EXCLUDED.BoersenNummer)) + 1 RETURNING Letzte) "
    "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel, Beleg) "
    "SELECT $2::text, $3::text, $4::text, $5::integer, $6::double precision, $7::text, Letzte "
    "FROM n ON CONFLICT (VerkaufsId) DO NOTHING "
    "RETURNING Beleg, pg_notify('vek', 'verkauf:' || Kasse)";
const char* const kVerkaufen =
    "UPDATE Artikel SET Verkauft = 1, Stempel = Stempel + 1 WHERE ArtikelNummer IN "
    "($1, $2, $3, $4, $5) AND Verkauft = 0 RETURNING ArtikelNummer";
const char* const kNachsehen = "SELECT count(*) FROM Verkaeufe WHERE VerkaufsId = $1";

enum Stil
{
    Vorbereitet,   // prepared once per connection
    Unvorbereitet, // PQexecParams: parsed and planned each time
    MitNachsehen,  // prepared, with the program's look-up of the sale id first
    kStile
};

const char* const kStilNamen[kStile] = {
    "libpq prepared: BEGIN, SELECT FOR SHARE, INSERT, UPDATE, COMMIT",
    "libpq unprepared (PQexecParams), same statements",
    "libpq prepared, + SELECT of the sale id first",
};

// The journal row's values as the raw client sends them.
std::vector<std::string> werte(const TVeoVerkaufsbeleg& b)
{
    QStringList nummern;
    for (const TVeoArtikel* a : b.Artikel)
        nummern.append(QString::number(int32_t{a->ArtikelNummer}));
    return {b.VerkaufsId.toStdString(),
            b.Kasse.toStdString(),
            b.Zeit.toString(Qt::ISODateWithMs).toStdString(),
            std::to_string(b.BoersenNummer),
            QString::number(b.Summe(), 'g', 17).toStdString(),
            nummern.join(QLatin1Char(' ')).toStdString()};
}

void rohVerkaufen(Roh& roh, Stil stil, const std::vector<std::string>& journal,
                  const std::vector<std::string>& nummern)
{
    const auto schritt = [&](const char* name, const char* sql, const std::vector<std::string>& w) {
        return stil == Unvorbereitet ? roh.mitWerten(sql, w) : roh.ausfuehren(name, w);
    };
    roh.exec("BEGIN");
    if (stil == MitNachsehen)
        schritt("nachsehen", kNachsehen, {journal[0]});
    std::vector<std::string> eintrag{journal[3]};
    eintrag.insert(eintrag.end(), journal.begin(), journal.end());
    if (schritt("sperren", kSperren, {journal[3]}) != 1 ||
        schritt("eintragen", kEintragen, eintrag) != 1)
        abbrechen("raw sale: bazaar not active or sale id known");
    if (schritt("verkaufen", kVerkaufen, nummern) != int(nummern.size()))
        abbrechen("raw sale: an article was sold already");
    roh.exec("COMMIT");
}

struct VerkaufZeiten
{
    Messreihe programm;
    Messreihe roh[kStile];
    Stand stand;
};

VerkaufZeiten verkaufMessen(const Zugang& z, const TVeoArtikelBestand& bestand)
{
    Roh roh(z);
    roh.vorbereiten("sperren", kSperren, 1);
    roh.vorbereiten("eintragen", kEintragen, 7);
    roh.vorbereiten("verkaufen", kVerkaufen, kArtikelJeVerkauf);
    roh.vorbereiten("nachsehen", kNachsehen, 1);
    VerkaufZeiten zeiten;
    int32_t naechstes = 0;
    for (int runde = 0; runde < kAufwaermen + kVerkaufsRunden; ++runde) {
        const bool zaehlt = runde >= kAufwaermen;
        const TVeoVerkaufsbeleg b = beleg(bestand, naechstes, kMesskasse);
        naechstes += kArtikelJeVerkauf;
        zeiten.programm.messen([&] { verkaufen(b); }, zaehlt);
        for (int stil = 0; stil < kStile; ++stil) {
            const TVeoVerkaufsbeleg r = beleg(bestand, naechstes, kMesskasse);
            naechstes += kArtikelJeVerkauf;
            const std::vector<std::string> journal = werte(r);
            std::vector<std::string> nummern;
            for (const TVeoArtikel* a : r.Artikel)
                nummern.push_back(std::to_string(int32_t{a->ArtikelNummer}));
            zeiten.roh[stil].messen(
                [&] { rohVerkaufen(roh, static_cast<Stil>(stil), journal, nummern); }, zaehlt);
        }
    }
    zeiten.stand = stand(z);
    return zeiten;
}

// ---------------------------------------------------------------- scans

// The mark a scan sets first (in a transaction of its own), then the look-up.
const char* const kVormerken =
    "WITH a AS (SELECT ArtikelNummer FROM Artikel WHERE ArtikelNummer = $1 AND "
    "BoersenNummer = $2 AND Verkauft = 0 FOR SHARE) INSERT INTO OffeneArtikel "
    "(ArtikelNummer, Kasse) SELECT ArtikelNummer, $3 FROM a ON CONFLICT (ArtikelNummer) DO "
    "UPDATE SET Kasse = EXCLUDED.Kasse";
const char* const kScan = "SELECT a.Preis, a.Verkauft, a.Beschreibung, v.PersonenNummer "
                          "FROM Artikel a LEFT JOIN Anbieter v ON v.ArtikelNummer = "
                          "a.ArtikelNummer WHERE a.ArtikelNummer = $1 AND a.BoersenNummer = $2 "
                          "ORDER BY v.rowid LIMIT 1";

struct ScanZeiten
{
    Messreihe programm, roh;
};

ScanZeiten scanMessen(const Zugang& z, TVeoArtikelBestand& bestand, TVeoPersonenListe& personen)
{
    Roh roh(z);
    roh.vorbereiten("scan", kScan, 2);
    roh.vorbereiten("vormerken", kVormerken, 3);
    QRandomGenerator zufall(4711);
    ScanZeiten zeiten;
    for (int i = 0; i < kAufwaermen + kScans; ++i) {
        const bool zaehlt = i >= kAufwaermen;
        const int32_t nummer =
            bestand.Artikel(int32_t(zufall.bounded(bestand.Anzahl())))->ArtikelNummer;
        zeiten.programm.messen(
            [&] {
                TVeoFehler f;
                if (!Datenbank().ArtikelVormerken(nummer, kAktiveBoerse, kMesskasse, &f) ||
                    !Datenbank().ArtikelAuffrischen(bestand, personen, nummer, kAktiveBoerse, &f))
                    abbrechen("scan failed: " + f.Text().toStdString());
            },
            zaehlt);
        zeiten.roh.messen(
            [&] {
                const std::vector<std::string> w{std::to_string(nummer),
                                                 std::to_string(kAktiveBoerse)};
                roh.exec("BEGIN");
                roh.ausfuehren("vormerken", {w[0], w[1], kMesskasse.toStdString()});
                roh.exec("COMMIT");
                if (roh.ausfuehren("scan", w) != 1)
                    abbrechen("raw scan: article not found");
            },
            zaehlt);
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

struct KassenZeiten
{
    Verteilung abschluss;
    double dauerMs = 0.0; // of the slowest till
    int verkaeufe = 0;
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

KassenZeiten kassenMessen(const Zugang& z)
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
    KassenZeiten zeiten;
    for (auto& p : kassen) {
        const QByteArray dauer = zeileLesen(*p);
        if (!dauer.startsWith("dauer ") || !p->waitForFinished(600000) || p->exitCode() != 0)
            abbrechen("a till failed: " + p->readAllStandardError().toStdString());
        zeiten.dauerMs = std::max(zeiten.dauerMs, dauer.mid(6).toDouble());
        for (const QByteArray& zeile : p->readAllStandardOutput().split('\n'))
            if (!zeile.isEmpty()) {
                zeiten.abschluss.add(zeile.toDouble());
                ++zeiten.verkaeufe;
            }
    }
    zeiten.stand = stand(z);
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

// The statements of the program's load.
std::vector<std::string> ladeAbfragen()
{
    return {"SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, Titel, "
            "BoersenNummer, BoerseActive FROM BoersenInfo WHERE BoerseActive <> 0 ORDER BY "
            "BoersenNummer",
            "SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, BoersenNummer FROM Artikel "
            "WHERE BoersenNummer = " +
                std::to_string(kAktiveBoerse) + " ORDER BY ArtikelNummer",
            "SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname FROM Personen "
            "ORDER BY PersonenNummer",
            "SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid"};
}

// psql reading those rows, one process, output to /dev/null: with COPY
// (...) TO STDOUT, or unaligned tuples only (-At).
std::vector<std::string> psqlAufruf(const std::string& psql, const Zugang& z, bool copy)
{
    std::vector<std::string> a{psql,       "-X",   "-q",       "-v",   "ON_ERROR_STOP=1",
                               "-h",       z.host, "-p",       z.port, "-U",
                               z.benutzer, "-d",   z.datenbank};
    if (!copy) {
        a.push_back("-A");
        a.push_back("-t");
    }
    for (const std::string& sql : ladeAbfragen()) {
        a.push_back("-c");
        a.push_back(copy ? "COPY (" + sql + ") TO STDOUT" : sql);
    }
    return a;
}

void prozessLaufen(std::vector<std::string> aufruf)
{
    std::vector<char*> argv;
    for (std::string& teil : aufruf)
        argv.push_back(teil.data());
    argv.push_back(nullptr);
    const pid_t kind = fork();
    if (kind == 0) {
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        abbrechen("psql failed: " + aufruf[0]);
}

struct LadeZeiten
{
    Messreihe programm, libpq;
    Verteilung copy, tupel, oeffnen;
};

volatile int64_t g_Senke = 0; // keeps the raw reads from being optimised away

LadeZeiten ladenMessen(const Zugang& z, const std::string& psql)
{
    {
        Geladen g;
        programmLaden(g);
        geladenPruefen(g);
    }
    Roh roh(z);
    const std::vector<std::string> copy = psqlAufruf(psql, z, true);
    const std::vector<std::string> tupel = psqlAufruf(psql, z, false);
    LadeZeiten zeiten;
    // Run 0 warms up.
    for (int lauf = 0; lauf <= kLadeLaeufe; ++lauf) {
        const bool zaehlt = lauf > 0;
        {
            Geladen g;
            zeiten.programm.messen([&] { programmLaden(g); }, zaehlt);
        }
        zeiten.libpq.messen(
            [&] {
                for (const std::string& sql : ladeAbfragen())
                    g_Senke = g_Senke + roh.lesen(sql);
            },
            zaehlt);
        const double c = millisekunden([&] { prozessLaufen(copy); });
        const double t = millisekunden([&] { prozessLaufen(tupel); });
        if (zaehlt) {
            zeiten.copy.add(c);
            zeiten.tupel.add(t);
        }
    }
    return zeiten;
}

// A till's start before the load: connecting and running the schema
// statements (the data module with a server). No other module may exist.
Verteilung oeffnenMessen(const Zugang& z, const QString& ordner)
{
    Verteilung v;
    for (int lauf = 0; lauf <= kOeffnenLaeufe; ++lauf) {
        const double ms = millisekunden([&] {
            TVeObDatenModul modul(ordner, false, z.server(), kMesskasse);
            if (!modul.StartFehler().isEmpty())
                abbrechen(modul.StartFehler().first().Text().toStdString());
        });
        if (lauf > 0)
            v.add(ms);
    }
    return v;
}

// ---------------------------------------------------------------- report

void kopf(const char* titel)
{
    std::printf("\n%s\n  %-54s %8s %8s %8s %8s %8s\n", titel, "(ms, wall-clock)", "median", "p90",
                "p99", "max", "CPU med");
}

void zeile(const char* name, const Verteilung& w, const Verteilung* cpu = nullptr)
{
    std::printf("  %-54s %8.3f %8.3f %8.3f %8.3f ", name, w.median(), w.p90(), w.p99(), w.max());
    if (cpu)
        std::printf("%8.3f\n", cpu->median());
    else
        std::printf("%8s\n", "");
}

void pruefzeile(const Stand& s, int64_t verkaeufe)
{
    std::printf("  check: %lld journal rows for %lld sales, %lld sold articles %s\n",
                static_cast<long long>(s.journal), static_cast<long long>(verkaeufe),
                static_cast<long long>(s.verkauft),
                s.stimmt(verkaeufe) ? "(each sale once, 5 articles each)" : "(WRONG)");
}

void verkaufBerichten(const VerkaufZeiten& z)
{
    kopf("1. Closing a sale of 5 articles (CPU: of this process, the client)");
    zeile("program VerkaufSpeichern", z.programm.wand, &z.programm.cpu);
    for (int s = 0; s < kStile; ++s)
        zeile(kStilNamen[s], z.roh[s].wand, &z.roh[s].cpu);
    const double ziel = verhaeltnis(z.programm.wand.werte, z.roh[Vorbereitet].wand.werte);
    std::printf("  target: program <= %.1fx libpq prepared: %.2fx %s\n", kZielVerkauf, ziel,
                urteil(ziel, kZielVerkauf));
    std::printf("  (program / libpq unprepared %.2fx, / libpq with the look-up of the id %.2fx)\n",
                verhaeltnis(z.programm.wand.werte, z.roh[Unvorbereitet].wand.werte),
                verhaeltnis(z.programm.wand.werte, z.roh[MitNachsehen].wand.werte));
    std::printf("  %d rounds after %d warm-up rounds, each the program and the 3 raw forms "
                "on 5 other unsold articles\n",
                kVerkaufsRunden, kAufwaermen);
    pruefzeile(z.stand, int64_t{kAufwaermen + kVerkaufsRunden} * (1 + kStile));
}

void scanBerichten(const ScanZeiten& z)
{
    kopf("2. Scan: looking one article up on the server (random articles of the active "
         "bazaar)");
    zeile("program ArtikelVormerken + ArtikelAuffrischen", z.programm.wand, &z.programm.cpu);
    zeile("libpq prepared: BEGIN, the mark, COMMIT, the same SELECT", z.roh.wand, &z.roh.cpu);
    std::printf("  goal: well under %.0f ms: p50 %.3f ms %s, p99 %.3f ms %s (%d look-ups)\n",
                kZielScanMs, z.programm.wand.median(),
                urteil(z.programm.wand.median(), kZielScanMs), z.programm.wand.p99(),
                urteil(z.programm.wand.p99(), kZielScanMs), kScans);
}

void kassenBerichten(const KassenZeiten& z)
{
    kopf("3. 6 tills closing sales of 5 articles at once (6 processes, 6 connections)");
    zeile("program VerkaufSpeichern, all tills", z.abschluss);
    std::printf("  %d sales in %.0f ms (slowest till): %.0f sales per second overall\n",
                z.verkaeufe, z.dauerMs, z.verkaeufe / (z.dauerMs / 1000.0));
    std::printf("  target: p99 < %.0f ms: %.3f ms %s\n", kZielKasseP99Ms, z.abschluss.p99(),
                z.abschluss.p99() < kZielKasseP99Ms ? "ok" : "MISSED");
    pruefzeile(z.stand, z.verkaeufe);
}

void ladenBerichten(const LadeZeiten& z, const Verteilung& oeffnen, const std::string& psql)
{
    kopf("4. Start-up load of the active bazaar (20,000 articles, 1,000 vendors, 100,000 link "
         "rows)");
    zeile("program: bazaar, articles, vendors, AnbieterZuordnen", z.programm.wand, &z.programm.cpu);
    zeile("psql, one process, COPY (...) TO STDOUT x 4", z.copy);
    zeile("psql, one process, -At SELECT x 4", z.tupel);
    zeile("libpq in this process, the same 4 SELECTs", z.libpq.wand, &z.libpq.cpu);
    zeile("before the load: connecting, schema statements", oeffnen);
    const double ziel = verhaeltnis(z.programm.wand.werte, z.copy.werte);
    std::printf("  target: program <= %.1fx psql COPY: %.2fx %s   (/ psql -At %.2fx)\n", kZielLaden,
                ziel, urteil(ziel, kZielLaden), verhaeltnis(z.programm.wand.werte, z.tupel.werte));
    std::printf("  (with connecting first, as psql does: %.2fx)\n",
                (oeffnen.median() + z.programm.wand.median()) / z.copy.median());
    std::printf("  %d runs after 1 warm-up; psql is %s, timed from fork to exit\n", kLadeLaeufe,
                psql.c_str());
}

void kopfzeile(const Zugang& z, double fuellenMs)
{
    QFile last(QStringLiteral("/proc/loadavg"));
    const QByteArray laden = last.open(QIODevice::ReadOnly) ? last.readLine().trimmed() : "?";
    Roh roh(z);
    std::printf("bench_server: Qt %s, libpq %d, PostgreSQL %s, %s (%s:%s)\n", qVersion(),
                PQlibVersion(), roh.exec("SHOW server_version").c_str(), z.beschreibung.c_str(),
                z.host.c_str(), z.port.c_str());
    std::printf("load average at start: %s; %ld processors\n", laden.constData(),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("server durability: fsync=%s, synchronous_commit=%s, full_page_writes=%s\n",
                roh.exec("SHOW fsync").c_str(), roh.exec("SHOW synchronous_commit").c_str(),
                roh.exec("SHOW full_page_writes").c_str());
    std::printf("  the program and the raw clients run on this one server with these settings, "
                "so the ratios are fair;\n  with fsync and synchronous_commit on, every "
                "commit also waits for the disk (on both sides)\n");
    std::printf("bazaar: %d article rows over %d bazaars, %d in the active one, %d vendors, one "
                "link row per article, filled in through SQL in %.0f ms\n",
                kAktiv * kBoersen, kBoersen, kAktiv, kAnbieter, fuellenMs);
    std::fflush(stdout);
}

int messen()
{
    const QString vorhanden = qEnvironmentVariable("VEK_BENCH_SERVER");
    const Zugang z = vorhanden.isEmpty() ? wegwerfServer() : vorhandenerServer(vorhanden);
    const std::string psql = psqlFinden();
    QTemporaryDir ordner; // the data folder keeps only what belongs to this computer
    auto modul = std::make_unique<TVeObDatenModul>(ordner.path(), false, z.server(), kMesskasse);
    if (!modul->StartFehler().isEmpty())
        abbrechen(modul->StartFehler().first().Text().toStdString());
    const double fuellenMs = millisekunden([&] { fuellen(z); });
    kopfzeile(z, fuellenMs);

    {
        Geladen g;
        programmLaden(g);
        verkaufBerichten(verkaufMessen(z, g.artikel));
        scanBerichten(scanMessen(z, g.artikel, g.personen));
    }
    std::fflush(stdout);
    zuruecksetzen(z);
    kassenBerichten(kassenMessen(z));
    std::fflush(stdout);
    zuruecksetzen(z);
    const LadeZeiten laden = ladenMessen(z, psql);
    modul.reset();
    ladenBerichten(laden, oeffnenMessen(z, ordner.path()), psql);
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
