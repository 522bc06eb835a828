// Helper of tst_Absturz, not a test of its own: closes sales in a loop until
// it is killed.
//
// Usage: absturz_kind <data folder>
//
// Each round closes a sale of the next five unsold articles of bazaar 1
// (ascending number: one transaction over Verkaeufe.db and Artikel.db); the
// next round first inserts that sale's article "Verkauf <n>" of bazaar 2
// with vendor 1 (one save over Artikel.db and Anbieter.db). Prints
// "bereit" right before the first write and "verkauft <n>" after the sale
// has returned; ends with "fertig" when fewer than five unsold articles are
// left.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

// The next five unsold articles of bazaar 1 from position naechster on.
std::vector<TVeoArtikel*> naechsterVerkauf(const TVeoArtikelBestand& artikel, int32_t& naechster)
{
    std::vector<TVeoArtikel*> posten;
    for (; posten.size() < 5 && naechster < artikel.Anzahl(); ++naechster) {
        TVeoArtikel* a = artikel.Artikel(naechster);
        if (a->BoersenNummer == 1 && !a->Verkauft)
            posten.push_back(a);
    }
    return posten;
}

void zeile(const char* text, int zahl = -1)
{
    if (zahl < 0)
        std::printf("%s\n", text);
    else
        std::printf("%s %d\n", text, zahl);
    std::fflush(stdout);
}

// eingefuegt: the articles of bazaar 2 stored so far.
int verkaufen(TVeoArtikelBestand& artikel, TVeoPersonen* anbieter, int32_t eingefuegt)
{
    int32_t verkauft = 0;
    for (int32_t i = 0; i < artikel.Anzahl(); ++i)
        verkauft += artikel.Artikel(i)->Verkauft ? 1 : 0;
    const auto einfuegen = [&] {
        TVeoArtikel* neu = artikel.NeuerArtikel();
        neu->Status = Neu;
        neu->Beschreibung = QStringLiteral("Verkauf %1").arg(++eingefuegt);
        neu->BoersenNummer = 2;
        neu->Preis = 1.0;
        neu->Anbieter = anbieter;
        return Datenbank().Speichern(artikel);
    };
    int32_t naechster = 0;
    zeile("bereit");
    for (int verkauf = verkauft / 5 + 1;; ++verkauf) {
        // The article of the last sale (also when a kill came in between).
        while (eingefuegt < verkauf - 1)
            if (!einfuegen())
                return 4;
        const std::vector<TVeoArtikel*> posten = naechsterVerkauf(artikel, naechster);
        if (posten.size() < 5)
            break;
        const TVeoVerkaufsbeleg beleg{QStringLiteral("verkauf-%1").arg(verkauf),
                                      QStringLiteral("Kasse 1"), QDateTime::currentDateTime(), 1,
                                      posten};
        if (!Datenbank().VerkaufSpeichern(beleg))
            return 4;
        for (TVeoArtikel* a : posten)
            a->Verkaufen();
        zeile("verkauft", verkauf);
    }
    zeile("fertig");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TVeObDatenModul modul(QString::fromLocal8Bit(argv[1]));
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    TVeoArtikelBestand eingefuegt;
    int ergebnis = 3;
    if (Datenbank().Laden(personen) && Datenbank().Laden(artikel, 1) &&
        Datenbank().Laden(eingefuegt, 2) && Datenbank().AnbieterZuordnen(artikel, personen) &&
        personen.Suchen(1))
        ergebnis = verkaufen(artikel, personen.Suchen(1), eingefuegt.Anzahl());
    artikel.Leeren();
    personen.Leeren();
    return ergebnis;
}
