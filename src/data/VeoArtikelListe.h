#pragma once
// The article record and the two containers for articles.
//
// Ownership is in the types. A TVeoArtikelBestand owns its articles (the
// active bazaar's articles, the copies of a print run) and frees them with
// itself; a TVeoArtikelListe only refers to articles owned elsewhere (a
// vendor's articles, a sale, a selection) and never frees one. The same
// article may stand in several lists at once (the bazaar's list, its
// vendor's list and a sale), but is owned by exactly one bestand.

#include "VeoBetrag.h"
#include "VeoDatensatz.h"

#include "platform/Fehler.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVeoPersonen;

class TVeoArtikel
{
public:
    double Preis = 0.0;
    bool Verkauft = false;
    TVeoNummer ArtikelNummer = 0; // 0 until the article has been saved for the first time
    QString Beschreibung;
    TVeoStatus Status = Unveraendert;
    TVeoPersonen* Anbieter = nullptr; // not owned; none for an article without vendor
    int32_t BoersenNummer = 0;
    // The change stamp of its row on a shared server when it was read (a
    // save based on an older one is refused); 0 in the files.
    int32_t Stempel = 0;
    // On a shared server: the id this place gave the new article at its
    // first save, so that a repeated save finds its row. Never copied.
    QString Kennung;

    // Price, description and vendor from the source; Status becomes Kopie.
    void KopierenVon(const TVeoArtikel& quelle);
    // Put into the open sale, or taken back out of it: in memory only. The
    // close of the sale writes the sold flag (TVeoDatenbank::VerkaufSpeichern),
    // so no other save can mark an article sold without its journal row.
    void Verkaufen();
    void Zuruecknehmen();

    // Set by the data layer once the rows of a deleted article are gone, so
    // later saves do not look for them again.
    bool ZeilenEntfernt = false;
    // Set when a changed article went to another vendor: its save also
    // changes its link row.
    bool AnbieterGewechselt = false;
};

// Refers to articles; frees none. Also the read side of a bestand: the
// sums, counts and levies of the checkout and the settlement.
class TVeoArtikelListe
{
public:
    // Compares two articles: negative sorts the first earlier.
    using Vergleich = std::function<int(const TVeoArtikel*, const TVeoArtikel*)>;

    TVeoArtikelListe() = default;
    ~TVeoArtikelListe() = default; // the articles stay
    TVeoArtikelListe(const TVeoArtikelListe&) = delete;
    TVeoArtikelListe& operator=(const TVeoArtikelListe&) = delete;

    int32_t Hinzufuegen(TVeoArtikel* artikel);
    // Takes the first reference out; nullptr when absent.
    TVeoArtikel* Entfernen(TVeoArtikel* artikel);
    // Takes the entry out; an index outside changes nothing.
    void EntfernenAn(int32_t index);
    int32_t Anzahl() const { return static_cast<int32_t>(m_Artikel.size()); }
    TVeoArtikel* Artikel(int32_t index) const { return m_Artikel.at(static_cast<size_t>(index)); }
    // The last entry with this number, or nullptr (searched from the end:
    // these lists are short; a bestand looks it up in an index).
    TVeoArtikel* Suchen(int32_t artikelNummer) const;

    // The prices added in whole hundredths, and as the amount shown.
    TVeoRappen TotalRappen() const;
    TVeoRappen UmsatzRappen() const; // the sold articles
    double Total() const { return Franken(TotalRappen()); }
    double Umsatz() const { return Franken(UmsatzRappen()); }
    int32_t AnzahlVerkauft() const;
    int32_t AnzahlNichtVerkauft() const { return Anzahl() - AnzahlVerkauft(); }
    // Umsatz * (prozent / 100), with the fraction of a hundredth.
    double GewinnProzent(double prozent) const;
    // Over the distinct vendors: each pays the amount, but never more than it
    // took. Articles without vendor pay no fixed levy.
    double GewinnBetrag(double betrag) const;
    // What the vendors who took less than the fixed levy still owe of it.
    double NochZuZahlen(double betrag) const;

    void Sortieren(const Vergleich& vergleich);

protected:
    // The takings of each vendor, in the order the vendors first appear.
    std::vector<TVeoRappen> UmsaetzeDerAnbieter() const;

    std::vector<TVeoArtikel*> m_Artikel;
    // Advances with every change of the order or the entries (and, in a
    // bestand, of an article's number): an index built at another count is stale.
    uint64_t m_Stand = 0;
};

// Owns its articles and frees them with itself.
class TVeoArtikelBestand : public TVeoArtikelListe
{
public:
    TVeoArtikelBestand() = default;
    ~TVeoArtikelBestand();

    // A new article with every field zero, false or empty, appended.
    TVeoArtikel* NeuerArtikel();
    // A new article with the source's fields but BoersenNummer 0, appended.
    TVeoArtikel* KopieHinzufuegen(const TVeoArtikel* quelle);
    void KopienHinzufuegen(const TVeoArtikelListe& andere);
    // Takes the article out and frees it; nothing when it is not owned here.
    void Loeschen(TVeoArtikel* artikel);
    // Frees every article.
    void Leeren();
    // The last entry with this number, or nullptr, through an index that is
    // rebuilt after the list or a number of its articles changed.
    TVeoArtikel* Suchen(int32_t artikelNummer) const;

    // Why an article code cannot be sold: no article of the list (also a
    // deleted one), or one sold already.
    enum class Verkaufbar
    {
        Ja,
        Unbekannt,
        BereitsVerkauft
    };
    // The article of the number, when it can be sold now.
    Verkaufbar ZumVerkauf(int32_t artikelNummer, TVeoArtikel** artikel) const;

private:
    // Only the bestand's own operations add or take out articles: a foreign
    // one must not be added, an own one not be dropped without being freed.
    using TVeoArtikelListe::Entfernen;
    using TVeoArtikelListe::EntfernenAn;
    using TVeoArtikelListe::Hinzufuegen;

    TVeoArtikel* uebernehmen(std::unique_ptr<TVeoArtikel> artikel);

    std::vector<std::unique_ptr<TVeoArtikel>> m_Eigene;
    TVeoNummernIndex<TVeoArtikel> m_Index;
};
