/*
 * Implements the article record, the list that refers to articles, and the bestand that owns them.
 * Every change to the order or the entries advances m_Stand. The bestand also makes each article's
 * number advance it, so that the number index is rebuilt when it is stale. Sums are added in whole
 * hundredths and converted to the shown amount once. The levies are derived per vendor from
 * UmsaetzeDerAnbieter.
 */
#include "VeoArtikelListe.h"

#include "VeoPersonenListe.h"

#include <algorithm>
#include <limits>

// The number, the sold flag, BoersenNummer, Stempel and Kennung are not taken from the source.
void TVeoArtikel::KopierenVon(const TVeoArtikel& quelle)
{
    Preis = quelle.Preis;
    Beschreibung = quelle.Beschreibung;
    Anbieter = quelle.Anbieter;
    Status = Kopie;
}

void TVeoArtikel::Verkaufen()
{
    Verkauft = true;
}

void TVeoArtikel::Zuruecknehmen()
{
    Verkauft = false;
}

// Returns the former count, which is the index of the new entry.
int32_t TVeoArtikelListe::Hinzufuegen(TVeoArtikel* artikel)
{
    const auto index = static_cast<int32_t>(m_Artikel.size());
    m_Artikel.push_back(artikel);
    ++m_Stand;
    return index;
}

// Removes only the first occurrence, so an article that was added twice stays in the list once.
TVeoArtikel* TVeoArtikelListe::Entfernen(TVeoArtikel* artikel)
{
    const auto it = std::find(m_Artikel.begin(), m_Artikel.end(), artikel);
    if (it == m_Artikel.end())
        return nullptr;
    m_Artikel.erase(it);
    ++m_Stand;
    return artikel;
}

// m_Stand advances only when an entry was actually removed.
void TVeoArtikelListe::EntfernenAn(int32_t index)
{
    if (index < 0 || index >= Anzahl())
        return;
    m_Artikel.erase(m_Artikel.begin() + index);
    ++m_Stand;
}

// Searching from the end makes the most recently added entry win when numbers repeat.
TVeoArtikel* TVeoArtikelListe::Suchen(int32_t artikelNummer) const
{
    for (auto it = m_Artikel.rbegin(); it != m_Artikel.rend(); ++it)
        if ((*it)->ArtikelNummer == artikelNummer)
            return *it;
    return nullptr;
}

// Each price is converted to hundredths before it is added, so the total is exact in whole
// hundredths.
TVeoRappen TVeoArtikelListe::TotalRappen() const
{
    TVeoRappen summe = 0;
    for (const TVeoArtikel* a : m_Artikel)
        summe += Rappen(a->Preis);
    return summe;
}

TVeoRappen TVeoArtikelListe::UmsatzRappen() const
{
    TVeoRappen summe = 0;
    for (const TVeoArtikel* a : m_Artikel)
        if (a->Verkauft)
            summe += Rappen(a->Preis);
    return summe;
}

int32_t TVeoArtikelListe::AnzahlVerkauft() const
{
    return static_cast<int32_t>(
        std::count_if(m_Artikel.begin(), m_Artikel.end(), [](auto* a) { return a->Verkauft; }));
}

double TVeoArtikelListe::GewinnProzent(double prozent) const
{
    // The result is not rounded: 7.5 % of 123.45 gives 9.25875.
    return Franken(UmsatzRappen()) * (prozent / 100.0);
}

// A vendor whose articles are all unsold still gets an entry of 0, so NochZuZahlen charges it the
// whole fixed levy. Articles without a vendor are skipped.
std::vector<TVeoRappen> TVeoArtikelListe::UmsaetzeDerAnbieter() const
{
    std::vector<TVeoRappen> umsaetze;
    QHash<const TVeoPersonen*, size_t> stelle;
    for (const TVeoArtikel* a : m_Artikel) {
        if (!a->Anbieter)
            continue;
        auto it = stelle.find(a->Anbieter);
        if (it == stelle.end()) {
            it = stelle.insert(a->Anbieter, umsaetze.size());
            umsaetze.push_back(0);
        }
        if (a->Verkauft)
            umsaetze[*it] += Rappen(a->Preis);
    }
    return umsaetze;
}

// The fixed levy is due from every vendor, but the profit counts it only up
// to what the vendor took: a vendor who took less owes the rest, which is
// neither paid out nor profit. So payouts plus profit fall short of the
// takings by NochZuZahlen.
double TVeoArtikelListe::GewinnBetrag(double betrag) const
{
    // Example with a levy of 5.00 and takings of 12.00, 3.00 and 0: the profit is 5 + 3 + 0 =
    // 8.00, and NochZuZahlen is 0 + 2 + 5 = 7.00.
    TVeoRappen summe = 0;
    for (TVeoRappen u : UmsaetzeDerAnbieter())
        summe += std::min(u, Rappen(betrag));
    return Franken(summe);
}

double TVeoArtikelListe::NochZuZahlen(double betrag) const
{
    TVeoRappen summe = 0;
    for (TVeoRappen u : UmsaetzeDerAnbieter())
        summe += std::max(TVeoRappen{0}, Rappen(betrag) - u);
    return Franken(summe);
}

void TVeoArtikelListe::Sortieren(const Vergleich& vergleich)
{
    // std::sort is not stable, so articles that compare equal may end up in any order.
    std::sort(m_Artikel.begin(), m_Artikel.end(),
              [&](const TVeoArtikel* a, const TVeoArtikel* b) { return vergleich(a, b) < 0; });
    ++m_Stand;
}

// Destroying m_Eigene frees every owned article.
TVeoArtikelBestand::~TVeoArtikelBestand() = default;

TVeoArtikel* TVeoArtikelBestand::uebernehmen(std::unique_ptr<TVeoArtikel> artikel)
{
    TVeoArtikel* a = artikel.get();
    // The bestand keeps ownership in m_Eigene and the plain pointer in m_Artikel. Both vectors
    // grow together.
    a->ArtikelNummer.Beobachten(&m_Stand); // a new number makes the index stale
    m_Eigene.push_back(std::move(artikel));
    Hinzufuegen(a);
    return a;
}

TVeoArtikel* TVeoArtikelBestand::NeuerArtikel()
{
    return uebernehmen(std::make_unique<TVeoArtikel>());
}

TVeoArtikel* TVeoArtikelBestand::KopieHinzufuegen(const TVeoArtikel* quelle)
{
    auto kopie = std::make_unique<TVeoArtikel>();
    kopie->Preis = quelle->Preis;
    kopie->Verkauft = quelle->Verkauft;
    // Unlike KopierenVon, this copies the number, the sold flag and the status as well.
    kopie->ArtikelNummer = int32_t{quelle->ArtikelNummer};
    kopie->Beschreibung = quelle->Beschreibung;
    kopie->Status = quelle->Status;
    kopie->Anbieter = quelle->Anbieter;
    return uebernehmen(std::move(kopie));
}

void TVeoArtikelBestand::KopienHinzufuegen(const TVeoArtikelListe& andere)
{
    m_Artikel.reserve(m_Artikel.size() + static_cast<size_t>(andere.Anzahl()));
    m_Eigene.reserve(m_Eigene.size() + static_cast<size_t>(andere.Anzahl()));
    for (int32_t i = 0; i < andere.Anzahl(); ++i)
        KopieHinzufuegen(andere.Artikel(i));
}

// A pointer that is not owned here is ignored. Otherwise it leaves the list first, and erasing its
// unique_ptr then frees it.
void TVeoArtikelBestand::Loeschen(TVeoArtikel* artikel)
{
    const auto eigen = std::find_if(m_Eigene.begin(), m_Eigene.end(),
                                    [artikel](const auto& a) { return a.get() == artikel; });
    if (eigen == m_Eigene.end())
        return;
    Entfernen(artikel);
    m_Eigene.erase(eigen);
}

void TVeoArtikelBestand::Leeren()
{
    // The index is emptied and m_Stand is advanced, so no lookup can return a freed article.
    m_Artikel.clear();
    m_Eigene.clear();
    m_Index.Leeren();
    ++m_Stand;
}

TVeoArtikel* TVeoArtikelBestand::Suchen(int32_t artikelNummer) const
{
    return m_Index.Suchen(artikelNummer, m_Stand, m_Artikel,
                          [](const TVeoArtikel* e) { return int32_t{e->ArtikelNummer}; });
}

TVeoArtikelBestand::Verkaufbar TVeoArtikelBestand::ZumVerkauf(int32_t artikelNummer,
                                                              TVeoArtikel** artikel) const
{
    // Numbers of 0 or below are not looked up, since unsaved articles carry 0.
    TVeoArtikel* a = artikelNummer > 0 ? Suchen(artikelNummer) : nullptr;
    // A deleted article stays in the list until the next bazaar; it is not sold.
    if (!a || a->Status == Geloescht)
        return Verkaufbar::Unbekannt;
    if (a->Verkauft)
        return Verkaufbar::BereitsVerkauft;
    // *artikel is written only for Ja and is left as it was otherwise.
    if (artikel)
        *artikel = a;
    return Verkaufbar::Ja;
}
