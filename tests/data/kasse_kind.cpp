// Helper of tst_Serverspeicher, not a test of its own: one till that closes
// sales on the shared server as fast as it can.
//
// Usage: kasse_kind <host> <port> <database> <user> <till> <seconds> <start>
//
// Loads the articles of the active bazaar (number 1), waits for the start
// (milliseconds since the epoch, the same for all tills) and, until the time
// is up, closes sales of one to four articles it believes unsold, picked at
// random. An article another till sold meanwhile refuses the sale; the till
// then knows it as sold and tries again without it. Prints "verkauft <n>
// abgewiesen <m>" at the end; exit status 0, or 3 when a sale failed for
// another reason.
//
// Usage: kasse_kind <host> <port> <database> <user> <till> runden
// races the end of bazaars, see runden().

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoDatenBank.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<TVeoArtikel*> auswaehlen(const TVeoArtikelBestand& artikel, QRandomGenerator& zufall)
{
    std::vector<TVeoArtikel*> frei;
    for (int32_t i = 0; i < artikel.Anzahl(); ++i)
        if (!artikel.Artikel(i)->Verkauft)
            frei.push_back(artikel.Artikel(i));
    std::vector<TVeoArtikel*> posten;
    const int anzahl = 1 + int(zufall.bounded(4));
    while (!frei.empty() && int(posten.size()) < anzahl) {
        const auto i = zufall.bounded(quint32(frei.size()));
        posten.push_back(frei[i]);
        frei.erase(frei.begin() + i);
    }
    return posten;
}

} // namespace

// The till against which the end of a bazaar races: for each line
// "<bazaar> <start>" read from standard input it loads that bazaar's
// articles, waits until start (30 ms before to 30 ms after) and sells one or two of
// them as a till does (the sale reported open, closed, reported ended);
// prints "<bazaar> verkauft <sum>" or "<bazaar> beendet" (the close was
// refused: the bazaar had ended).
int runden(const QString& kasse, QRandomGenerator& zufall)
{
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        const QStringList teile = QString::fromStdString(zeile).split(QLatin1Char(' '));
        if (teile.size() != 2)
            return 2;
        const int32_t boerse = teile[0].toInt();
        TVeoArtikelBestand artikel;
        TVeoFehler fehler;
        if (!Datenbank().Laden(artikel, boerse, &fehler)) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler.Text()));
            return 3;
        }
        const qint64 warten =
            teile[1].toLongLong() + zufall.bounded(60) - 30 - QDateTime::currentMSecsSinceEpoch();
        if (warten > 0)
            QThread::msleep(static_cast<unsigned long>(warten));
        TVeoVerkaufsbeleg beleg{QUuid::createUuid().toString(QUuid::WithoutBraces), kasse,
                                QDateTime::currentDateTime(), boerse, auswaehlen(artikel, zufall)};
        beleg.Artikel.resize(std::min<size_t>(beleg.Artikel.size(), 2));
        TVeoDatenbank& db = Datenbank();
        TVeoFehler abgelehnt;
        const bool verkauft =
            db.KasseMelden(kasse, true, &fehler) && db.VerkaufSpeichern(beleg, &abgelehnt);
        if (!fehler.Leer() || !db.KasseMelden(kasse, false, &fehler) ||
            (!verkauft && !abgelehnt.Ursache.contains(QLatin1String("beendet")))) {
            std::fprintf(stderr, "%s%s\n", qPrintable(fehler.Text()), qPrintable(abgelehnt.Text()));
            return 3;
        }
        if (verkauft)
            std::printf("%d verkauft %.2f\n", boerse, beleg.Summe());
        else
            std::printf("%d beendet\n", boerse);
        std::fflush(stdout);
        artikel.Leeren();
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (argc == 7 && a[6] == QLatin1String("runden")) {
        QTemporaryDir ordner;
        TVeObDatenModul modul(ordner.path(), false, ServerDaten{a[1], a[2], a[3], a[4]}, a[5]);
        QRandomGenerator zufall(QRandomGenerator::global()->generate());
        return modul.StartFehler().isEmpty() ? runden(a[5], zufall) : 3;
    }
    if (argc != 8)
        return 2;
    QTemporaryDir ordner;
    TVeObDatenModul modul(ordner.path(), false, ServerDaten{a[1], a[2], a[3], a[4]}, a[5]);
    TVeoArtikelBestand artikel;
    TVeoFehler fehler;
    if (!modul.StartFehler().isEmpty() || !Datenbank().Laden(artikel, 1, &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler.Text()));
        return 3;
    }
    QRandomGenerator zufall(QRandomGenerator::global()->generate());
    const qint64 warten = a[7].toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (warten > 0)
        QThread::msleep(static_cast<unsigned long>(warten));
    QElapsedTimer uhr;
    uhr.start();
    int verkauft = 0;
    int abgewiesen = 0;
    while (uhr.elapsed() < a[6].toInt() * 1000) {
        TVeoVerkaufsbeleg beleg{QUuid::createUuid().toString(QUuid::WithoutBraces), a[5],
                                QDateTime::currentDateTime(), 1, auswaehlen(artikel, zufall)};
        if (beleg.Artikel.empty())
            break;
        TVeoArtikel* schonVerkauft = nullptr;
        if (Datenbank().VerkaufSpeichern(beleg, &fehler, &schonVerkauft)) {
            for (TVeoArtikel* x : beleg.Artikel)
                x->Verkaufen();
            ++verkauft;
        } else if (schonVerkauft) {
            schonVerkauft->Verkaufen();
            ++abgewiesen;
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(fehler.Text()));
            return 3;
        }
    }
    std::printf("verkauft %d abgewiesen %d\n", verkauft, abgewiesen);
    artikel.Leeren();
    return 0;
}
