// Usage (Release build): cmake --build build --target bench_kasse && build/bench/bench_kasse [dir]
//
// The checkout on a generated big bazaar (100,000 article rows over 5
// bazaars, 20,000 in the active one, 1,000 vendors, one link row per
// article), driven like a cashier with a scanner: the program's checkout
// window, code display, controller and partner, every key typed through the
// window system layer of the checkout window (QTest).
//   1. From the sixth digit of an article code to the article's row in the
//      sale list, without the display's deliberate 500 ms: the display's
//      timer runs with 0 ms here. Every run sells another unsold article;
//      the sale is closed after every 10 articles, outside the measurement.
//   2. Closing a sale of 10 articles (VerkaufAbschliessen: window update and
//      Speichern with its disk sync); every other sale runs with the sync
//      switched off (PRAGMA synchronous = OFF on the program's connection),
//      so the cost apart from the disk sync can be judged; those are also
//      repeated through the SQLite C API on a copy of the files.
// Median, p90 and maximum over 200 runs each, wall-clock, CPU median beside.
// Target: both well below one frame (16 ms) apart from the disk sync, which
// bench_daten compares to raw SQLite. dir (default: a temporary folder)
// receives the data folder; it should be on a disk, not on tmpfs. Runs
// headless (QT_QPA_PLATFORM=offscreen unless set otherwise).

#include "BenchDaten.h"
#include "BenchMessen.h"

#include "data/VebDmo.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"
#include "sale/VewMain.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kAktiv = 20000;
constexpr int kLaeufe = 200;
constexpr int kArtikelJeVerkauf = 10;
// Runs not counted: the first ones fill the caches.
constexpr int kAufwaermArtikel = 10;
constexpr int kAufwaermVerkaeufe = 4;

// The offscreen platform cannot raise the code display; it says so each time.
QtMessageHandler g_Weiter = nullptr;

void meldungFiltern(QtMsgType typ, const QMessageLogContext& ort, const QString& text)
{
    if (text != QStringLiteral("This plugin does not support raise()"))
        g_Weiter(typ, ort, text);
}

// Any error message means the checkout did not do what was measured.
class Protokoll : public Meldungen
{
public:
    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe) override
    {
        if (art != MeldungArt::Information)
            abbrechen("unexpected message: " + text.toStdString());
        return Antwort::Ok;
    }
};

// When and at what cost the window was updated on the controller's signals.
struct Fensterzeiten
{
    double FensterMs = 0.0; // time spent updating the window since reset
    Uhr::time_point Angezeigt;
    double AngezeigtCpu = 0.0;
};

// A component of the program's windows, found by its member's name.
template <class T> T* komponente(const QObject* besitzer, const char* name)
{
    T* k = besitzer->findChild<T*>(QLatin1String(name));
    if (!k)
        abbrechen(std::string("no component ") + name);
    return k;
}

// The program's objects, created in the order of the start-up.
struct Kasse
{
    std::unique_ptr<TVeObDatenModul> modul;
    std::unique_ptr<TVeWinMain> fenster;
    TVeoProgrammPartner partner;
    Fensterzeiten zeiten;
    std::unique_ptr<TVeoController> controller;
    TVeDlgArtikelCodeAnzeige* anzeige = nullptr; // owned by the window
    QTreeWidget* artikelliste = nullptr;         // the window's sale lines
    QTreeWidget* total = nullptr;                // and its totals row
    QWindow* eingabe = nullptr;                  // where the window system delivers the keys
    double ladenMs = 0.0;

    // Moments noted by the display's own signals, after its handlers ran.
    Uhr::time_point timerGestartet, geschlossen;
    bool gesperrt = false;

    int32_t gezogen = 0; // articles handed out by naechsterArtikel

    ~Kasse()
    {
        if (fenster)
            fenster->ControllerSetzen(nullptr);
        controller.reset();
        fenster.reset();
    }
};

void starten(Kasse& k, const QString& ordner)
{
    k.modul = std::make_unique<TVeObDatenModul>(ordner);
    k.fenster = std::make_unique<TVeWinMain>();
    TVeWinMain* f = k.fenster.get();
    const Uhr::time_point start = Uhr::now();
    k.controller = std::make_unique<TVeoController>(Datenbank(), k.partner);
    k.ladenMs = ms(start, Uhr::now());
    f->ControllerSetzen(k.controller.get());
    f->PartnerSetzen(&k.partner);
    // Connected as the start-up does, each window update timed.
    Fensterzeiten& z = k.zeiten;
    QObject::connect(k.controller.get(), &TVeoController::ZustandGeaendert, f,
                     [f, &z](TVeZustand zustand) {
                         const Uhr::time_point start = Uhr::now();
                         f->ZustandSetzen(zustand);
                         z.FensterMs += ms(start, Uhr::now());
                     });
    QObject::connect(k.controller.get(), &TVeoController::VerkaufGeaendert, f,
                     [f, &z](bool abgeschlossen) {
                         const Uhr::time_point start = Uhr::now();
                         f->VerkaufAnzeigen(abgeschlossen);
                         z.Angezeigt = Uhr::now();
                         z.AngezeigtCpu = cpuMs();
                         z.FensterMs += ms(start, z.Angezeigt);
                     });
    QObject::connect(k.controller.get(), &TVeoController::VerkaufGeleert, f,
                     &TVeWinMain::AnzeigeLeeren);
    k.anzeige = new TVeDlgArtikelCodeAnzeige(f);
    k.partner.CodeAnzeige = k.anzeige;
    k.artikelliste = komponente<QTreeWidget>(f, "m_LivArtikelliste");
    k.total = komponente<QTreeWidget>(f, "m_LivTotal");

    // The deliberate half second in which the cashier sees the code is not
    // part of the program's speed; a zero timer still takes the event loop.
    QTimer* zeitgeber = komponente<QTimer>(k.anzeige, "m_TimCodeAnzeige");
    QLineEdit* nummer = komponente<QLineEdit>(k.anzeige, "m_EdtNummer");
    zeitgeber->setInterval(0);
    QObject::connect(nummer, &QLineEdit::textChanged, [&k, zeitgeber, nummer](const QString& text) {
        if (text.size() >= 6 && zeitgeber->isActive()) {
            k.timerGestartet = Uhr::now();
            k.gesperrt = !nummer->isEnabled();
        }
    });
    QObject::connect(zeitgeber, &QTimer::timeout, [&k] { k.geschlossen = Uhr::now(); });

    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        k.fenster->setGeometry(bildschirm->availableGeometry());
    k.fenster->showMaximized();
    if (!QTest::qWaitForWindowExposed(k.fenster.get()))
        abbrechen("the checkout window was not shown");
    k.eingabe = k.fenster->windowHandle();
    if (k.controller->BoersenArtikel->Anzahl() != kAktiv ||
        !k.controller->BoersenInfo->BoerseActive)
        abbrechen("the controller did not load the active bazaar");
}

// Unsold articles in a scattered order (7919 is prime to the list's length),
// as the customers bring them.
TVeoArtikel* naechsterArtikel(Kasse& k)
{
    const TVeoArtikelListe& liste = *k.controller->BoersenArtikel;
    while (k.gezogen < liste.Anzahl()) {
        const int64_t stelle = (static_cast<int64_t>(k.gezogen++) * 7919) % liste.Anzahl();
        TVeoArtikel* a = liste.Artikel(static_cast<int32_t>(stelle));
        if (!a->Verkauft && a->Status == Unveraendert)
            return a;
    }
    abbrechen("not enough unsold articles");
}

void ereignisseAbarbeiten()
{
    // Paints and other work left by the last step, so the next measurement
    // does not pay for them; the cashier scans seconds apart.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Eingabe
{
    double gesamtMs = 0.0;   // sixth key pressed -> row in the sale list
    double zifferMs = 0.0;   // sixth key pressed -> digit taken, display locked, timer started
    double schliessenMs = 0; // -> timer fired, display closed
    double listeMs = 0.0;    // -> article found, sale list updated
    double cpuMs = 0.0;
};

// Types the six digits like a scanner, each pressed and released. The first
// opens the code display, whose own event loop runs until it closes, so the
// other five come from zero timers inside that loop.
// Returns once the controller has listed the article.
Eingabe artikelTippen(Kasse& k, TVeoArtikel* artikel)
{
    const QString code =
        QStringLiteral("%1").arg(int32_t{artikel->ArtikelNummer}, 6, 10, QLatin1Char('0'));
    struct Stand
    {
        int naechste = 1;
        Uhr::time_point vorSechster;
        double cpuVorSechster = 0.0;
    };
    // Shared, so a key still queued after a failure finds its state.
    auto stand = std::make_shared<Stand>();
    auto taste = std::make_shared<std::function<void()>>();
    QWindow* fenster = k.eingabe;
    *taste = [stand, taste, code, fenster] {
        if (stand->naechste >= code.size())
            return;
        const int i = stand->naechste++;
        if (i == code.size() - 1) {
            stand->cpuVorSechster = cpuMs();
            stand->vorSechster = Uhr::now();
        }
        QTest::keyClick(fenster, code.at(i).toLatin1());
        // Only now: a key queued earlier would be pressed inside this one's
        // event processing, before its release.
        if (stand->naechste < code.size())
            QTimer::singleShot(0, qApp, *taste);
    };
    k.gesperrt = false;
    QTimer::singleShot(0, qApp, *taste);
    QTest::keyClick(fenster, code.at(0).toLatin1());
    *taste = nullptr; // ends the self-reference

    const TVeoController& c = *k.controller;
    const QTreeWidgetItem* oben = k.artikelliste->topLevelItem(0);
    if (stand->naechste != code.size() || k.anzeige->Offen() || !k.gesperrt || !c.VerkaufOffen ||
        !artikel->Verkauft || c.Verkauf->Artikel(c.Verkauf->Anzahl() - 1) != artikel || !oben ||
        oben->text(1) != artikel->Beschreibung || k.zeiten.Angezeigt < stand->vorSechster)
        abbrechen("article " + code.toStdString() + " was not sold and listed as typed");

    Eingabe e;
    e.gesamtMs = ms(stand->vorSechster, k.zeiten.Angezeigt);
    e.zifferMs = ms(stand->vorSechster, k.timerGestartet);
    e.schliessenMs = ms(k.timerGestartet, k.geschlossen);
    e.listeMs = ms(k.geschlossen, k.zeiten.Angezeigt);
    e.cpuMs = k.zeiten.AngezeigtCpu - stand->cpuVorSechster;
    return e;
}

void verkaufAbschliessen(Kasse& k)
{
    const TVeoArtikelListe* verkauf = k.controller->Verkauf;
    k.controller->VerkaufAbschliessen();
    bool gespeichert = !k.controller->VerkaufOffen && verkauf;
    for (int32_t i = 0; gespeichert && i < verkauf->Anzahl(); ++i)
        gespeichert = verkauf->Artikel(i)->Status == Unveraendert;
    const QTreeWidgetItem* total = k.total->topLevelItem(0);
    if (!gespeichert || !total || total->text(1) != QStringLiteral("Total"))
        abbrechen("the sale was not closed and saved");
}

// ---------------------------------------------------------------- 1. scanning

struct ScanZeiten
{
    Verteilung gesamt, ziffer, schliessen, liste, cpu, zeichnen;
    double ersterMs = 0.0; // the first article after start-up
};

ScanZeiten scannenMessen(Kasse& k)
{
    ScanZeiten z;
    for (int lauf = 0; lauf < kAufwaermArtikel + kLaeufe; ++lauf) {
        const Eingabe e = artikelTippen(k, naechsterArtikel(k));
        // The list as it is painted next (offscreen raster), whole.
        const Uhr::time_point start = Uhr::now();
        k.artikelliste->repaint();
        k.total->repaint();
        const double zeichnenMs = ms(start, Uhr::now());
        if (lauf == 0)
            z.ersterMs = e.gesamtMs;
        if (lauf >= kAufwaermArtikel) {
            z.gesamt.add(e.gesamtMs);
            z.ziffer.add(e.zifferMs);
            z.schliessen.add(e.schliessenMs);
            z.liste.add(e.listeMs);
            z.cpu.add(e.cpuMs);
            z.zeichnen.add(zeichnenMs);
        }
        if ((lauf + 1) % kArtikelJeVerkauf == 0)
            verkaufAbschliessen(k);
        ereignisseAbarbeiten();
    }
    if (k.controller->VerkaufOffen)
        verkaufAbschliessen(k);
    return z;
}

// ---------------------------------------------------------------- 2. closing

struct AbschlussZeiten
{
    Verteilung gesamt, fenster, speichern, cpu;
    Verteilung roh; // the same rows through the C API on a copy of the files
};

// A raw connection over a copy of the files, with the program's statement
// prepared once: SQLite's own cost of the save.
struct Rohkopie
{
    sqlite3* db = nullptr;
    std::unique_ptr<Befehl> aendern;

    Rohkopie(const QString& ordner, bool dauerhaft) : db(rohOeffnen(ordner, dauerhaft))
    {
        aendern = std::make_unique<Befehl>(
            db, "UPDATE Artikel SET Beschreibung = ?, BoersenNummer = ?, Preis = ?, Verkauft = ? "
                "WHERE ArtikelNummer = ?");
    }
    ~Rohkopie()
    {
        aendern.reset();
        sqlite3_close(db);
    }
    Rohkopie(const Rohkopie&) = delete;
    Rohkopie& operator=(const Rohkopie&) = delete;

    double verkaufen(const std::vector<const TVeoArtikel*>& artikel)
    {
        const Uhr::time_point start = Uhr::now();
        exec(db, "BEGIN IMMEDIATE");
        for (const TVeoArtikel* a : artikel)
            aendern->text(1, a->Beschreibung.toStdString())
                .zahl(2, a->BoersenNummer)
                .real(3, a->Preis)
                .zahl(4, 1)
                .zahl(5, a->ArtikelNummer)
                .ausfuehren();
        exec(db, "COMMIT");
        return ms(start, Uhr::now());
    }
};

// Sets the durability of every file of the program's own connection.
void synchronSetzen(Kasse& k, bool dauerhaft)
{
    const QSqlDatabase db = k.modul->Speicher().Verbindung();
    QSqlQuery liste(db);
    if (!liste.exec(QStringLiteral("PRAGMA database_list")))
        abbrechen("PRAGMA database_list failed");
    QStringList schemata;
    while (liste.next())
        schemata.append(liste.value(1).toString());
    const int stufe = dauerhaft ? 3 : 0; // EXTRA, OFF
    for (const QString& s : schemata) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA \"%1\".synchronous = %2").arg(s).arg(stufe)) ||
            !q.exec(QStringLiteral("PRAGMA \"%1\".synchronous").arg(s)) || !q.next() ||
            q.value(0).toInt() != stufe)
            abbrechen("cannot set synchronous on " + s.toStdString());
    }
}

// Sales take turns with and without the sync, so a change in the shared
// machine's load touches both alike.
void abschliessenMessen(Kasse& k, Rohkopie& roh, AbschlussZeiten& mitSync,
                        AbschlussZeiten& ohneSync)
{
    for (int v = 0; v < kAufwaermVerkaeufe + 2 * kLaeufe; ++v) {
        const bool dauerhaft = v % 2 == 0;
        synchronSetzen(k, dauerhaft);
        for (int i = 0; i < kArtikelJeVerkauf; ++i) {
            artikelTippen(k, naechsterArtikel(k));
            ereignisseAbarbeiten();
        }
        std::vector<const TVeoArtikel*> verkauf;
        for (int32_t i = 0; i < k.controller->Verkauf->Anzahl(); ++i)
            verkauf.push_back(k.controller->Verkauf->Artikel(i));
        k.zeiten.FensterMs = 0.0;
        const double cpuStart = cpuMs();
        const Uhr::time_point start = Uhr::now();
        verkaufAbschliessen(k);
        const double gesamtMs = ms(start, Uhr::now());
        const double cpu = cpuMs() - cpuStart;
        const double rohMs = dauerhaft ? 0.0 : roh.verkaufen(verkauf);
        if (v >= kAufwaermVerkaeufe) {
            AbschlussZeiten& z = dauerhaft ? mitSync : ohneSync;
            z.gesamt.add(gesamtMs);
            z.fenster.add(k.zeiten.FensterMs);
            z.speichern.add(gesamtMs - k.zeiten.FensterMs);
            z.cpu.add(cpu);
            if (!dauerhaft)
                z.roh.add(rohMs);
        }
        ereignisseAbarbeiten();
    }
    synchronSetzen(k, true);
}

// ---------------------------------------------------------------- report

// "Well below one frame": the median under half a frame and even the p90
// under a whole one.
const char* urteil(const Verteilung& r)
{
    return r.median() <= kFrameMs / 2 && r.p90() < kFrameMs ? "ok" : "MISSED";
}

void zeile(const char* name, const Verteilung& r, const Verteilung* cpu, const char* ziel)
{
    std::printf("  %-52s %8.3f %8.3f %8.3f ", name, r.median(), r.p90(), r.max());
    if (cpu)
        std::printf("%8.3f", cpu->median());
    else
        std::printf("%8s", "");
    std::printf("   %s\n", ziel);
}

void kopf(const char* titel)
{
    std::printf("\n%s\n  %-52s %8s %8s %8s %8s   %s\n", titel, "(ms, wall-clock)", "median", "p90",
                "max", "CPU med", "target");
}

void berichten(const Kasse& k, const ScanZeiten& s, const AbschlussZeiten& mit,
               const AbschlussZeiten& ohne)
{
    char ziel[64];
    kopf("1. Sixth digit of an article code -> article row in the sale list "
         "(display timer 0 ms instead of 500 ms)");
    std::snprintf(ziel, sizeof ziel, "< %.0f ms, well below: %s", kFrameMs, urteil(s.gesamt));
    zeile("sixth digit -> row in m_LivArtikelliste", s.gesamt, &s.cpu, ziel);
    zeile("  a. digit taken, display locked, timer started", s.ziffer, nullptr, "");
    zeile("  b. -> timer fired, display closed", s.schliessen, nullptr, "");
    zeile("  c. -> article found, sale list updated", s.liste, nullptr, "");
    zeile("then: repaint of sale list and total (informative)", s.zeichnen, nullptr, "");
    std::printf("  first article after start-up (cold caches): %.3f ms, not counted\n", s.ersterMs);

    kopf("2. Closing a sale of 10 articles (TVeoController::VerkaufAbschliessen)");
    zeile("synchronous=EXTRA (as the program): whole close", mit.gesamt, &mit.cpu,
          "disk sync: see bench_daten");
    zeile("  a. window update (state, list with Total)", mit.fenster, nullptr, "");
    zeile("  b. Speichern with disk sync", mit.speichern, nullptr, "");
    std::snprintf(ziel, sizeof ziel, "< %.0f ms, well below: %s", kFrameMs, urteil(ohne.gesamt));
    zeile("synchronous=OFF (no disk sync): whole close", ohne.gesamt, &ohne.cpu, ziel);
    zeile("  a. window update (state, list with Total)", ohne.fenster, nullptr, "");
    zeile("  b. Speichern without disk sync", ohne.speichern, nullptr, "");
    zeile("  for comparison: C API, same 10 UPDATEs, copy, OFF", ohne.roh, nullptr, "");
    std::printf("  (the disk sync alone: %.3f ms median difference)\n",
                mit.speichern.median() - ohne.speichern.median());

    std::printf("\n%d runs per figure after %d warm-up articles / %d warm-up sales; \"well "
                "below\" = median <= %.0f ms and p90 < %.0f ms.\n",
                kLaeufe, kAufwaermArtikel, kAufwaermVerkaeufe, kFrameMs / 2, kFrameMs);
    std::printf("start-up load of the controller (not a target here): %.1f ms\n", k.ladenMs);
}

void kopfzeile(const QString& ordner)
{
    QFile last(QStringLiteral("/proc/loadavg"));
    const QByteArray laden = last.open(QIODevice::ReadOnly) ? last.readLine().trimmed() : "?";
    std::printf("bench_kasse: Qt %s, SQLite %s, platform %s, folder %s%s\n", qVersion(),
                sqlite3_libversion(), qPrintable(QGuiApplication::platformName()),
                qPrintable(ordner), aufTmpfs(ordner) ? " (tmpfs: syncs cost nothing here!)" : "");
    std::printf("load average at start: %s\n", laden.constData());
    std::printf("bazaar: %d article rows over %d bazaars, %d in the active one, %d vendors, one "
                "link row per article\n",
                kAktiv * kBoersen, kBoersen, kAktiv, kAktiv / kArtikelJeAnbieter);
    std::printf("code display: m_TimCodeAnzeige set to 0 ms for the benchmark (500 ms in the "
                "program, deliberate)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_Weiter = qInstallMessageHandler(meldungFiltern);
    Protokoll protokoll;
    Meldungen::setzen(&protokoll);

    QTemporaryDir temp;
    const QString basis =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    const QString ordner = QDir(basis).filePath(QStringLiteral("kasse-%1").arg(kAktiv));
    kopfzeile(basis);
    erzeugen(ordner, kAktiv);
    const QString kopie = ordner + QStringLiteral("-roh");
    kopieren(ordner, kopie);
    Installation::setzen(Installation::mitWerten(ordner, QString()));

    ScanZeiten scannen;
    AbschlussZeiten mitSync, ohneSync;
    int64_t verkauft = 0;
    {
        Kasse k;
        starten(k, ordner);
        scannen = scannenMessen(k);
        Rohkopie roh(kopie, false);
        abschliessenMessen(k, roh, mitSync, ohneSync);
        verkauft = k.controller->BoersenArtikel->AnzahlVerkauft();
        berichten(k, scannen, mitSync, ohneSync);
    }
    const int64_t aufPlatte = verkaufteZeilen(ordner, kBoersen);
    std::printf("check: sold articles in memory %lld, in Artikel.db %lld %s\n",
                static_cast<long long>(verkauft), static_cast<long long>(aufPlatte),
                verkauft == aufPlatte ? "(equal)" : "(DIFFERENT)");
    Meldungen::setzen(nullptr);
    return verkauft == aufPlatte ? 0 : 1;
}
