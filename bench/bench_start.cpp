// Usage (Release build, an X server in DISPLAY, e.g. Xvfb):
//   cmake --build build --target bench_start bench_start_boden vek vek-daten &&
//   DISPLAY=:97 build/bench/bench_start [folder [files|server [articles]]]
//
// The whole program from its start to a usable checkout window, on a
// generated bazaar of 20,000 and of 80,000 articles (5 bazaars, the last one
// active, 1 vendor per 20 articles), in the files of a data folder and on a
// PostgreSQL server, against its floor: bench_start_boden, a minimal Qt
// Widgets program that reads the same rows with the same statements through
// the SQLite C API / libpq and then shows its window (target: at most 1.5x).
//
// Both are timed alike, as whole processes watched through the X server:
// from the fork to the moment the X server maps the program's main window
// ("Vekaria", or the floor's "Boden"). The program's start message
// ("Die Börse … wird geladen", a window "Information") is answered with
// Enter through the XTEST extension as soon as it is mapped, as by a user
// with the finger on the key. The program is then closed as a user closes
// it (the close button's message, Enter on the question), so that each start
// follows a clean end. Runs of the program and of the floor alternate; the
// ratio of each pair gives min/median/max.
//
// The server: a throwaway one of scripts/postgres.sh (durable: fsync and
// synchronous commit on), in a temporary folder, stopped at the end. The
// bazaar goes to it through `vek-daten kopieren`. folder (default: a
// temporary one) receives the data folders; it should be on a disk.

#include "BenchDaten.h"
#include "BenchMessen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRunden = 7;
constexpr int kAufwaermen = 1;
constexpr int kGroessen[] = {20000, 80000};
constexpr double kZiel = 1.5;
constexpr int kWarteMs = 120000;

[[noreturn]] void fehlschlag(const std::string& was)
{
    std::fprintf(stderr, "bench_start: %s\n", was.c_str());
    std::exit(2);
}

// ------------------------------------------------------------ the X server

int xFehler(Display*, XErrorEvent*)
{
    return 0; // a window gone before it was asked about
}

class Bildschirm
{
public:
    Bildschirm()
    {
        m_D = XOpenDisplay(nullptr);
        if (!m_D)
            fehlschlag("no X server in DISPLAY (start Xvfb)");
        int ereignis, fehler, major, minor;
        if (!XTestQueryExtension(m_D, &ereignis, &fehler, &major, &minor))
            fehlschlag("the X server has no XTEST extension");
        XSetErrorHandler(xFehler);
        XSelectInput(m_D, DefaultRootWindow(m_D), SubstructureNotifyMask);
        m_NetName = XInternAtom(m_D, "_NET_WM_NAME", False);
        m_Utf8 = XInternAtom(m_D, "UTF8_STRING", False);
        m_Protokolle = XInternAtom(m_D, "WM_PROTOCOLS", False);
        m_Schliessen = XInternAtom(m_D, "WM_DELETE_WINDOW", False);
        XSync(m_D, True);
    }
    ~Bildschirm() { XCloseDisplay(m_D); }

    // The title of the next top-level window mapped (and its id); empty on
    // timeout.
    std::string naechstesFenster(Window* fenster, int warteMs)
    {
        const Uhr::time_point ende = Uhr::now() + std::chrono::milliseconds(warteMs);
        while (Uhr::now() < ende) {
            while (XPending(m_D)) {
                XEvent e;
                XNextEvent(m_D, &e);
                if (e.type != MapNotify)
                    continue;
                *fenster = e.xmap.window;
                return titel(e.xmap.window);
            }
            pollfd p{ConnectionNumber(m_D), POLLIN, 0};
            poll(&p, 1, 50);
        }
        return {};
    }

    // Enter on the window, as typed.
    void enter(Window fenster)
    {
        XSetInputFocus(m_D, fenster, RevertToParent, CurrentTime);
        const KeyCode taste = XKeysymToKeycode(m_D, XK_Return);
        XTestFakeKeyEvent(m_D, taste, True, 0);
        XTestFakeKeyEvent(m_D, taste, False, 0);
        XFlush(m_D);
    }

    // What the close button of a title bar sends.
    void schliessen(Window fenster)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = fenster;
        e.xclient.message_type = m_Protokolle;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(m_Schliessen);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_D, fenster, False, NoEventMask, &e);
        XFlush(m_D);
    }

private:
    std::string titel(Window fenster)
    {
        Atom typ;
        int format;
        unsigned long anzahl, rest;
        unsigned char* daten = nullptr;
        std::string t;
        if (XGetWindowProperty(m_D, fenster, m_NetName, 0, 1024, False, m_Utf8, &typ, &format,
                               &anzahl, &rest, &daten) == Success &&
            daten) {
            t.assign(reinterpret_cast<char*>(daten), anzahl);
            XFree(daten);
        }
        return t.empty() ? std::string("?") : t;
    }

    Display* m_D = nullptr;
    Atom m_NetName, m_Utf8, m_Protokolle, m_Schliessen;
};

// ------------------------------------------------------------ processes

pid_t starten(const std::vector<std::string>& argumente, const std::string& konfiguration)
{
    const pid_t pid = fork();
    if (pid < 0)
        fehlschlag("fork");
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", konfiguration.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        // What the programs log would hide the figures.
        if (FILE* log = std::fopen(getenv("BENCH_LOG") ? getenv("BENCH_LOG") : "/dev/null", "a"))
            dup2(fileno(log), STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : argumente)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

bool beendet(pid_t pid, int warteMs)
{
    for (int i = 0; i < warteMs / 10; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(10000);
    }
    return false;
}

// One start of the program: ms to its main window, with the start message
// answered at once; then closed as a user closes it.
double programmStart(Bildschirm& x, const std::string& vek, const std::string& konfiguration)
{
    const Uhr::time_point start = Uhr::now();
    const pid_t pid = starten({vek}, konfiguration);
    double dauer = -1.0;
    Window fenster = 0;
    while (dauer < 0.0) {
        const std::string titel = x.naechstesFenster(&fenster, kWarteMs);
        if (titel.empty()) {
            kill(pid, SIGKILL);
            fehlschlag("the program showed no window");
        }
        if (titel == "Vekaria")
            dauer = ms(start, Uhr::now());
        else if (titel == "Information")
            x.enter(fenster);
        else if (titel == "Fehler" || titel == "Bestätigung") {
            kill(pid, SIGKILL);
            fehlschlag("the program said something unexpected (a window \"" + titel + "\")");
        }
    }
    x.schliessen(fenster);
    Window frage = 0;
    if (x.naechstesFenster(&frage, 10000) != "Bestätigung")
        fehlschlag("the program did not ask before closing");
    x.enter(frage);
    if (!beendet(pid, 20000)) {
        kill(pid, SIGKILL);
        fehlschlag("the program did not end");
    }
    return dauer;
}

double bodenStart(Bildschirm& x, const std::vector<std::string>& argumente)
{
    const Uhr::time_point start = Uhr::now();
    const pid_t pid = starten(argumente, "/nonexistent");
    Window fenster = 0;
    std::string titel;
    while ((titel = x.naechstesFenster(&fenster, kWarteMs)) != "Boden")
        if (titel.empty())
            fehlschlag("the floor showed no window");
    const double dauer = ms(start, Uhr::now());
    kill(pid, SIGTERM);
    beendet(pid, 10000);
    return dauer;
}

// ------------------------------------------------------------ set-up

void schreiben(const QString& pfad, const QString& text)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        fehlschlag("cannot write " + pfad.toStdString());
}

struct Server
{
    QString ordner, host, port, benutzer;
};

QString wert(const QString& datei, const QString& schluessel)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        fehlschlag("cannot read " + datei.toStdString());
    for (const QString& zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (zeile.startsWith(schluessel + QLatin1Char('=')))
            return zeile.mid(schluessel.size() + 1);
    return {};
}

void skript(const QString& aktion, const QString& ordner)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(VEK_POSTGRES_SKRIPT), {aktion, ordner});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fehlschlag("scripts/postgres.sh " + aktion.toStdString() + " failed");
}

void psql(const Server& s, const QString& sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), s.host,
             QStringLiteral("-p"), s.port, QStringLiteral("-U"), s.benutzer, QStringLiteral("-d"),
             QStringLiteral("postgres"), QStringLiteral("-c"), sql});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        fehlschlag("psql failed: " + sql.toStdString());
}

// A store to start from: the program's configuration (its XDG_CONFIG_HOME)
// and the floor's arguments.
struct Aufbau
{
    QString name;
    QString konfiguration;
    std::vector<std::string> boden;
};

Aufbau dateien(const QString& basis, int groesse)
{
    const QString ordner = QStringLiteral("%1/dateien-%2").arg(basis).arg(groesse);
    erzeugen(ordner, groesse);
    const QString konfiguration = QStringLiteral("%1/konf-dateien-%2").arg(basis).arg(groesse);
    schreiben(konfiguration + QStringLiteral("/vek/vek.conf"),
              QStringLiteral("Datenordner=%1\nInitialesPasswort=bench\n").arg(ordner));
    return {QStringLiteral("files"), konfiguration, {BENCH_BODEN, "dateien", ordner.toStdString()}};
}

Aufbau server(const QString& basis, const Server& s, int groesse)
{
    const QString datenbank = QStringLiteral("vek_start_%1").arg(groesse);
    psql(s, QStringLiteral("CREATE DATABASE %1 TEMPLATE vek_vorlage").arg(datenbank));
    psql(s, QStringLiteral("ALTER DATABASE %1 SET client_min_messages = warning").arg(datenbank));
    const QString konfiguration = QStringLiteral("%1/konf-server-%2").arg(basis).arg(groesse);
    schreiben(konfiguration + QStringLiteral("/vek/vek.conf"),
              QStringLiteral("Datenordner=%1/dateien-%2\nInitialesPasswort=bench\n[Server]\n"
                             "Host=%3\nPort=%4\nDatenbank=%5\nBenutzer=%6\n[Kasse]\nName=Bench\n")
                  .arg(basis)
                  .arg(groesse)
                  .arg(s.host, s.port, datenbank, s.benutzer));
    // The files of the same size go to the server as the organisers move them.
    QProcess kopieren;
    kopieren.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), konfiguration);
    kopieren.setProcessEnvironment(umgebung);
    kopieren.start(QStringLiteral(VEK_DATEN_PROGRAMM), {QStringLiteral("kopieren")});
    if (!kopieren.waitForFinished(600000) || kopieren.exitCode() != 0)
        fehlschlag("vek-daten kopieren failed");
    psql(s, QStringLiteral("VACUUM ANALYZE"));
    const std::string verbindung =
        "host=" + s.host.toStdString() + " port=" + s.port.toStdString() +
        " user=" + s.benutzer.toStdString() + " dbname=" + datenbank.toStdString();
    return {QStringLiteral("server"), konfiguration, {BENCH_BODEN, "server", verbindung}};
}

void messen(Bildschirm& x, const Aufbau& a, int groesse)
{
    std::vector<double> programm, boden;
    for (int runde = 0; runde < kAufwaermen + kRunden; ++runde) {
        // Alternating which goes first, so neither always finds the caches warmer.
        double p, b;
        if (runde % 2) {
            b = bodenStart(x, a.boden);
            p = programmStart(x, VEK_PROGRAMM, a.konfiguration.toStdString());
        } else {
            p = programmStart(x, VEK_PROGRAMM, a.konfiguration.toStdString());
            b = bodenStart(x, a.boden);
        }
        if (runde >= kAufwaermen) {
            programm.push_back(p);
            boden.push_back(b);
        }
    }
    const Spanne s = spanne(programm, boden);
    std::printf(
        "%-7s %6d articles: program %7.0f ms, floor %7.0f ms, ratio %s (target %.1fx: %s)\n",
        a.name.toUtf8().constData(), groesse, median(programm), median(boden), text(s).c_str(),
        kZiel, urteil(s.median, kZiel));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString basis =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    kopf("bench_start: the program to its usable window vs a minimal Qt program",
         "Release build, " + std::to_string(kRunden) + " rounds after " +
             std::to_string(kAufwaermen) + " warm-up, program and floor alternating; files: " +
             "rollback journal, synchronous=EXTRA" + (aufTmpfs(basis) ? " (ON TMPFS)" : "") +
             "; server: scripts/postgres.sh, fsync and synchronous_commit on");
    Bildschirm x;
    const std::string nur = argc > 2 ? argv[2] : "";
    std::vector<int> groessen(std::begin(kGroessen), std::end(kGroessen));
    if (argc > 3)
        groessen = {std::atoi(argv[3])};

    if (nur.empty() || nur == "files")
        for (int groesse : groessen)
            messen(x, dateien(basis, groesse), groesse);
    if (!nur.empty() && nur != "server") {
        fuss("bench_start");
        return 0;
    }

    Server s;
    s.ordner = basis + QStringLiteral("/server");
    skript(QStringLiteral("start"), s.ordner);
    const QString verbindung = s.ordner + QStringLiteral("/verbindung");
    s.host = wert(verbindung, QStringLiteral("host"));
    s.port = wert(verbindung, QStringLiteral("port"));
    s.benutzer = wert(verbindung, QStringLiteral("benutzer"));
    // The test server writes without fsync; a real one does not.
    for (const char* einstellung :
         {"fsync = on", "synchronous_commit = on", "full_page_writes = on"})
        psql(s, QStringLiteral("ALTER SYSTEM SET %1").arg(QLatin1String(einstellung)));
    psql(s, QStringLiteral("SELECT pg_reload_conf()"));
    for (int groesse : groessen)
        messen(x, server(basis, s, groesse), groesse);
    skript(QStringLiteral("stop"), s.ordner);
    fuss("bench_start");
    return 0;
}
