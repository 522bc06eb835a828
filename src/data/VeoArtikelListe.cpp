#include "VeoArtikelListe.h"

#include "VeoDatenBank.h"
#include "VeoPersonenListe.h"

#include <algorithm>
#include <limits>

void TVeoArtikel::KopierenVon(const TVeoArtikel& quelle)
{
    Preis = quelle.Preis;
    Beschreibung = quelle.Beschreibung;
    Anbieter = quelle.Anbieter;
    Status = Kopie;
}

int32_t TVeoArtikelListe::Hinzufuegen(TVeoArtikel* artikel)
{
    const auto index = static_cast<int32_t>(m_Artikel.size());
    m_Artikel.push_back(artikel);
    if (m_IndexGueltig)
        m_Index.insert(artikel->ArtikelNummer, artikel); // the last entry wins
    return index;
}

TVeoArtikel* TVeoArtikelListe::NeuerArtikel()
{
    auto* artikel = new TVeoArtikel;
    Hinzufuegen(artikel);
    return artikel;
}

TVeoArtikel* TVeoArtikelListe::KopieHinzufuegen(const TVeoArtikel* quelle)
{
    auto* kopie = new TVeoArtikel;
    kopie->Preis = quelle->Preis;
    kopie->Verkauft = quelle->Verkauft;
    kopie->ArtikelNummer = quelle->ArtikelNummer;
    kopie->Beschreibung = quelle->Beschreibung;
    kopie->Status = quelle->Status;
    kopie->Anbieter = quelle->Anbieter;
    Hinzufuegen(kopie);
    return kopie;
}

void TVeoArtikelListe::KopienHinzufuegen(const TVeoArtikelListe& andere)
{
    m_Artikel.reserve(m_Artikel.size() + andere.m_Artikel.size());
    for (const TVeoArtikel* a : andere.m_Artikel)
        KopieHinzufuegen(a);
}

TVeoArtikel* TVeoArtikelListe::Entfernen(TVeoArtikel* artikel)
{
    const auto it = std::find(m_Artikel.begin(), m_Artikel.end(), artikel);
    if (it == m_Artikel.end())
        return nullptr;
    m_Artikel.erase(it);
    indexVerwerfen();
    return artikel;
}

void TVeoArtikelListe::Loeschen(TVeoArtikel* artikel)
{
    delete Entfernen(artikel);
}

void TVeoArtikelListe::EntfernenAn(int32_t index)
{
    if (index < 0 || index >= Anzahl())
        return;
    m_Artikel.erase(m_Artikel.begin() + index);
    indexVerwerfen();
}

TVeoArtikel* TVeoArtikelListe::Suchen(int32_t artikelNummer) const
{
    if (!m_IndexGueltig || m_IndexStand != TVeoNummer::Stand()) {
        m_Index.clear();
        m_Index.reserve(static_cast<qsizetype>(m_Artikel.size()));
        for (TVeoArtikel* a : m_Artikel)
            m_Index.insert(a->ArtikelNummer, a); // later entries replace earlier ones
        m_IndexGueltig = true;
        m_IndexStand = TVeoNummer::Stand();
    }
    return m_Index.value(artikelNummer, nullptr);
}

double TVeoArtikelListe::Total() const
{
    double summe = 0.0;
    for (const TVeoArtikel* a : m_Artikel)
        summe += a->Preis;
    return summe;
}

double TVeoArtikelListe::Umsatz() const
{
    double summe = 0.0;
    for (const TVeoArtikel* a : m_Artikel)
        if (a->Verkauft)
            summe += a->Preis;
    return summe;
}

double TVeoArtikelListe::UmsatzVon(const TVeoPersonen* person) const
{
    double summe = 0.0;
    for (const TVeoArtikel* a : m_Artikel)
        if (a->Verkauft && a->Anbieter == person)
            summe += a->Preis;
    return summe;
}

int32_t TVeoArtikelListe::AnzahlVerkauft() const
{
    return static_cast<int32_t>(
        std::count_if(m_Artikel.begin(), m_Artikel.end(), [](auto* a) { return a->Verkauft; }));
}

double TVeoArtikelListe::GewinnProzent(double prozent) const
{
    return Umsatz() * (prozent / 100.0);
}

double TVeoArtikelListe::GewinnBetrag(double betrag) const
{
    // One pass: the takings of each vendor, summed in list order exactly as
    // UmsatzVon would, and the vendors in the order they first appear.
    std::vector<const TVeoPersonen*> anbieter;
    QHash<const TVeoPersonen*, double> umsatz;
    for (const TVeoArtikel* a : m_Artikel) {
        if (!a->Anbieter)
            continue;
        auto it = umsatz.find(a->Anbieter);
        if (it == umsatz.end()) {
            anbieter.push_back(a->Anbieter);
            it = umsatz.insert(a->Anbieter, 0.0);
        }
        if (a->Verkauft)
            *it += a->Preis;
    }
    double summe = 0.0;
    for (const TVeoPersonen* p : anbieter) {
        const double u = umsatz.value(p);
        summe += u <= betrag ? u : betrag;
    }
    return summe;
}

void TVeoArtikelListe::Sortieren(const Vergleich& vergleich)
{
    std::sort(m_Artikel.begin(), m_Artikel.end(),
              [&](const TVeoArtikel* a, const TVeoArtikel* b) { return vergleich(a, b) < 0; });
    indexVerwerfen();
}

void TVeoArtikelListe::NachAnbieterSortieren()
{
    const auto schluessel = [](const TVeoArtikel* a) -> int64_t {
        return a->Anbieter ? int64_t{a->Anbieter->PersonenNummer}
                           : std::numeric_limits<int64_t>::max();
    };
    Sortieren([&](const TVeoArtikel* a, const TVeoArtikel* b) {
        const int64_t x = schluessel(a), y = schluessel(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    });
}

void TVeoArtikelListe::Leeren()
{
    for (TVeoArtikel* a : m_Artikel)
        delete a;
    m_Artikel.clear();
    m_Index.clear();
    indexVerwerfen();
}

void TVeoArtikelListe::Freigeben(std::unique_ptr<TVeoArtikelListe> liste, bool mitArtikeln)
{
    if (liste && mitArtikeln)
        liste->Leeren();
}

bool TVeoArtikelListe::Laden(int32_t boersenNummer, TVeoFehler* fehler)
{
    return TVeoDatenbank().ArtikelLaden(*this, boersenNummer, fehler);
}

bool TVeoArtikelListe::Speichern(TVeoFehler* fehler)
{
    return TVeoDatenbank().ArtikelSpeichern(*this, fehler);
}
