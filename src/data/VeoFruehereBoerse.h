#pragma once
// One bazaar as the tables keep it, ended or active, read apart from the
// controller's lists: its record, its articles and the vendors they are
// linked to. The settlement and the closing report made from it are those
// of the bazaar's end, since a bazaar's articles and sold flags no longer
// change once it has ended and its vendors are kept as they were at the
// end. (A bazaar ended before vendors were kept takes today's: articles
// whose vendor was deleted since then have none, "Ohne Anbieter".)

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"

#include "platform/Fehler.h"

#include <vector>

class TVeoFruehereBoerse
{
public:
    // Reads through db (not owned).
    explicit TVeoFruehereBoerse(TVeoDatenbank& db) : m_Db(db) {}

    // Reads the bazaar's articles and the vendors from the tables; false
    // with *fehler filled when they could not be read (the lists are then
    // incomplete and must not be settled).
    bool Laden(const TVeoBoersenZeile& zeile, TVeoFehler* fehler = nullptr);
    // Every bazaar of the tables, ended or active, in ascending number, with
    // its turnover; false with *fehler filled when they could not be read.
    bool Alle(std::vector<TVeoBoersenZeile>& boersen, TVeoFehler* fehler = nullptr);

    TVeoBoersenInfo Info;
    // The vendors before the articles: the articles refer to them.
    TVeoPersonenListe Personen;
    TVeoArtikelBestand Artikel;

private:
    TVeoDatenbank& m_Db;
};
