#pragma once
// Database access: the only code that reads and writes the four tables.
//
// Each save runs in one transaction over the files it touches, so it is
// written completely or not at all. A record's Status becomes Unveraendert
// (and a new record takes its assigned number) only after the commit. Every
// operation returns false after it has reported an error to the user; the
// records then keep their Status, and the next save writes them again.
// Works on the table store of the data module (VeObDatenModul).

#include <QString>

#include <cstdint>

class TVeoArtikelListe;
class TVeoPersonenListe;
class TVeoBoersenInfo;

class TVeoDatenbank
{
public:
    bool PersonenLaden(TVeoPersonenListe& liste);
    bool PersonenSpeichern(TVeoPersonenListe& liste);
    bool ArtikelLaden(TVeoArtikelListe& liste, int32_t boersenNummer);
    bool ArtikelSpeichern(TVeoArtikelListe& liste);
    // Links the articles to their vendors through Anbieter.db. A link row
    // whose article is not in the list, or whose vendor is not loaded, is
    // passed over (the article then stays without vendor).
    bool AnbieterZuordnen(TVeoArtikelListe& artikel, TVeoPersonenListe& personen);
    bool BoersenInfoLaden(TVeoBoersenInfo& info);
    bool BoersenInfoSpeichern(TVeoBoersenInfo& info);
    // The greatest vendor number that a link row of Anbieter.db refers to
    // (0 when there is none or the table cannot be read). A deleted vendor's
    // link rows stay, so a new vendor must not get such a number again.
    int32_t HoechsteVerknuepftePersonenNummer();

    // The file named by the last failure reported by the table store; empty
    // when there was none.
    static QString LetzteFehlerDatei();
    // The data folder when it could not be created (reported then); empty
    // when it exists.
    static QString FehlenderDatenordner();
};
