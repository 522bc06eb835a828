// Usage (Release build): cmake --build build-release --target bench_uebersicht &&
//                        build-release/bench/bench_uebersicht [dir]
//
// The vendor and article overviews at the size of a real bazaar, driven with
// real keys and clicks (QTest) on the program's dialogs:
//   1. Finding a vendor among 1,000: the search field of the vendor overview
//      (TFrmAnbieterUebersicht inside TVeDlgAnbieterUebersicht), terms of
//      several letters typed key by key and erased again with Backspace; each
//      keystroke is measured from the key to the repainted list. 20 rounds
//      over 6 terms. Target: every keystroke below one frame (16 ms), p99
//      and max included.
//   2. Opening the article overview (TVeDlgArtikelUebersicht) on a bazaar of
//      20,000 active articles (100,000 rows over 5 bazaars) and 350 vendors:
//      from Ausfuehren until the dialog is shown, then from the click on a
//      vendor's row until its article list is filled (the pane follows the
//      selection through the queued notification, as in the program). 20
//      runs, each on another vendor.
// dir (default: a temporary folder) receives the data folder. Runs headless
// (QT_QPA_PLATFORM=offscreen unless set otherwise).

#include "BenchDaten.h"
#include "BenchMessen.h"

#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "platform/Installation.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bench;

constexpr int kAnbieterSuche = 1000;
constexpr int kRunden = 20;
constexpr int kAktiv = 20000;
constexpr int kAnbieterBoerse = 350;

// Any message but an information means the dialogs did not do what was
// measured.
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

template <class T> T* komponente(const QObject* besitzer, const char* name)
{
    T* k = besitzer->findChild<T*>(QLatin1String(name));
    if (!k)
        abbrechen(std::string("no component ") + name);
    return k;
}

// 1,000 vendors with names as a German-speaking town has them: umlauts,
// accents and ß among them.
void anbieterAnlegen(TVeoPersonenListe& liste)
{
    static const char* const kVornamen[] = {"Anna", "Jürgen", "Hélène", "Lukas", "Sören",
                                            "Mia",  "Zoë",    "Jonas",  "Lea",   "Björn"};
    static const char* const kNamen[] = {"Müller", "Schmid", "Weiß",  "Brügger",
                                         "Keller", "Meier",  "Huber", "Gößner",
                                         "Frei",   "Lüthi",  "Roth",  "Zürcher"};
    static const char* const kOrte[] = {"Zürich", "Bern",       "Basel", "Winterthur",
                                        "Luzern", "St. Gallen", "Biel",  "Thun"};
    for (int i = 1; i <= kAnbieterSuche; ++i) {
        TVeoPersonen* p = liste.NeuePerson();
        p->PersonenNummer = i;
        p->Status = Unveraendert;
        p->Initialen = QStringLiteral("%1%2").arg(QChar(u'A' + i % 26)).arg(i);
        p->Vorname = QString::fromUtf8(kVornamen[i % 10]);
        p->Name = QString::fromUtf8(kNamen[(i * 7) % 12]);
        p->Plz = QString::number(3000 + (i * 37) % 6000);
        p->Ort = QString::fromUtf8(kOrte[(i * 3) % 8]);
    }
}

void suchenMessen()
{
    TVeoPersonenListe liste;
    anbieterAnlegen(liste);
    TVeDlgAnbieter eingabe;
    TVeDlgAnbieterUebersicht uebersicht(eingabe);
    Verteilung tasten, tastenCpu;
    int treffer = -1;
    QTimer::singleShot(0, &uebersicht, [&] {
        QLineEdit* feld = komponente<QLineEdit>(&uebersicht, "m_EdtSuchen");
        auto* ansicht = komponente<TVeListenAnsicht>(&uebersicht, "m_LivAnbieterUebersicht");
        feld->setFocus();
        const QStringList begriffe{QStringLiteral("müller"),     QStringLiteral("HELENE"),
                                   QStringLiteral("winterthur"), QStringLiteral("gossner"),
                                   QStringLiteral("anna zür"),   QStringLiteral("3037")};
        const auto taste = [&](auto druecken) {
            const Uhr::time_point start = Uhr::now();
            const double cpuStart = cpuMs();
            druecken();
            ansicht->viewport()->repaint();
            tasten.add(ms(start, Uhr::now()));
            tastenCpu.add(cpuMs() - cpuStart);
        };
        for (int runde = 0; runde < kRunden; ++runde) {
            for (const QString& begriff : begriffe) {
                for (const QChar z : begriff)
                    taste([&] {
                        QTest::sendKeyEvent(QTest::Click, feld, Qt::Key(z.toUpper().unicode()),
                                            QString(z), Qt::NoModifier);
                    });
                treffer = ansicht->rowCount();
                for (qsizetype i = 0; i < begriff.size(); ++i)
                    taste([&] { QTest::keyClick(feld, Qt::Key_Backspace); });
                if (ansicht->rowCount() != kAnbieterSuche)
                    abbrechen("the emptied search does not show every vendor");
            }
        }
        uebersicht.done(mrOk);
    });
    uebersicht.Ausfuehren(0, Datenbank(), liste);
    std::printf("1. search among %d vendors, %zu keystrokes (typing and Backspace, key to "
                "repainted list; last term leaves %d rows):\n",
                kAnbieterSuche, tasten.werte.size(), treffer);
    std::printf("   p50 %.2f ms, p99 %.2f ms, max %.2f ms  (target < %.0f ms: %s)\n",
                tasten.median(), tasten.p99(), tasten.max(), kFrameMs,
                urteil(tasten.max(), kFrameMs));
    std::printf("   CPU time (without waiting for a processor on a shared machine): p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                tastenCpu.median(), tastenCpu.p99(), tastenCpu.max());
    liste.Leeren();
}

void erzeugen350(const QString& ordner)
{
    QDir().mkpath(ordner);
    for (const char* t : kTabellen)
        QFile::remove(QString::fromStdString(pfad(ordner, t)));
    {
        TVeObDatenModul modul(ordner); // creates the four files with their tables
    }
    sqlite3* db = rohOeffnen(ordner, false);
    exec(db, "BEGIN");
    boersenErzeugen(db);
    personenErzeugen(db, kAnbieterBoerse);
    artikelErzeugen(db, kAktiv, kAnbieterBoerse);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void oeffnenMessen(const QString& ordner)
{
    TVeObDatenModul modul(ordner);
    TVeoProgrammPartner partner;
    TVeoController controller(Datenbank(), partner);
    if (controller.BoersenArtikel->Anzahl() != kAktiv ||
        controller.AnbieterListe->Anzahl() != kAnbieterBoerse)
        abbrechen("the controller did not load the bazaar");
    TVeDlgAnbieter anbieterEingabe;
    TVeDlgArtikel artikelEingabe;
    TVeDlgArtikelUebersicht uebersicht(anbieterEingabe, artikelEingabe);
    Verteilung zeigen, waehlen, gesamt;
    int artikel = 0;
    for (int lauf = 0; lauf < kRunden + 2; ++lauf) { // the first two warm up
        const Uhr::time_point start = Uhr::now();
        QTimer::singleShot(0, &uebersicht, [&] {
            const Uhr::time_point gezeigt = Uhr::now();
            auto* anbieter = komponente<TVeListenAnsicht>(&uebersicht, "m_LivAnbieterUebersicht");
            auto* liste = komponente<TVeListenAnsicht>(&uebersicht, "m_LivArtikelUebersicht");
            const int zeile = (lauf * 17) % anbieter->rowCount();
            anbieter->scrollToItem(anbieter->item(zeile, 0));
            const QPoint punkt = anbieter->visualRect(anbieter->model()->index(zeile, 0)).center();
            const Uhr::time_point klick = Uhr::now();
            QTest::mouseClick(anbieter->viewport(), Qt::LeftButton, {}, punkt);
            while (liste->rowCount() == 0 && ms(klick, Uhr::now()) < 5000)
                QCoreApplication::processEvents();
            liste->viewport()->repaint();
            const Uhr::time_point gefuellt = Uhr::now();
            if (liste->rowCount() == 0)
                abbrechen("the article list was not filled");
            if (lauf >= 2) {
                zeigen.add(ms(start, gezeigt));
                waehlen.add(ms(klick, gefuellt));
                gesamt.add(ms(start, gefuellt));
                artikel = liste->rowCount();
            }
            uebersicht.done(mrOk);
        });
        uebersicht.Ausfuehren(controller.Datenbank(), *controller.AnbieterListe,
                              *controller.BoersenArtikel, *controller.BoersenInfo);
    }
    std::printf("2. article overview, %d active articles, %d vendors, %d runs (about %d "
                "articles per vendor):\n",
                kAktiv, kAnbieterBoerse, kRunden, artikel);
    std::printf("   shown: p50 %.1f ms, max %.1f ms; vendor clicked to its articles listed: "
                "p50 %.1f ms, max %.1f ms; together p50 %.1f ms, max %.1f ms\n",
                zeigen.median(), zeigen.max(), waehlen.median(), waehlen.max(), gesamt.median(),
                gesamt.max());
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Protokoll protokoll;
    Meldungen::setzen(&protokoll);
    QTemporaryDir temp;
    const QString basis =
        argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    const QString ordner = QDir(basis).filePath(QStringLiteral("uebersicht-%1").arg(kAktiv));
    std::printf("bench_uebersicht: Qt %s, platform %s, folder %s\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), qPrintable(ordner));
    erzeugen350(ordner);
    Installation::setzen(Installation::mitWerten(ordner, QString()));

    suchenMessen();
    oeffnenMessen(ordner);
    Meldungen::setzen(nullptr);
    return 0;
}
