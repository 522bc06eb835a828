/*
 * Computes the settlement of a bazaar from its articles; articles marked Geloescht never count.
 * TVeoAbschlussZahlen gives the totals of the whole bazaar. TVeoAbrechnung splits the articles
 * into one section per vendor, each with its turnover, fee and payout. Turnover is added up in
 * Rappen as whole numbers and turned back into Franken once, so the sections and their sum agree
 * to the cent. The sections come in vendor-number order; Ordnen can re-sort them by name.
 */
#include "VeoAbrechnung.h"

#include "VeoBetrag.h"
#include "VeoPersonenListe.h"

#include <algorithm>
#include <limits>
#include <utility>

void TVeoAbschlussZahlen::Abrechenbare(const TVeoArtikelListe& artikel, TVeoArtikelListe& ziel)
{
    for (int32_t i = 0; i < artikel.Anzahl(); ++i)
        if (artikel.Artikel(i)->Status != Geloescht)
            ziel.Hinzufuegen(artikel.Artikel(i));
}

TVeoAbschlussZahlen TVeoAbschlussZahlen::Berechnen(const TVeoBoersenInfo& info,
                                                   const TVeoArtikelListe& alle)
{
    TVeoArtikelListe artikel; // refers to the articles that count
    Abrechenbare(alle, artikel);
    TVeoAbschlussZahlen z;
    z.Umsatz = artikel.Umsatz();
    // The profit is the fixed fee plus the percentage fee, each computed by the list over the
    // articles that count.
    z.Gewinn = artikel.GewinnBetrag(info.AbgabeBetrag) + artikel.GewinnProzent(info.AbgabeProzent);
    z.NochZuZahlen = artikel.NochZuZahlen(info.AbgabeBetrag);
    z.Angeboten = artikel.Anzahl();
    z.Verkauft = artikel.AnzahlVerkauft();
    z.NichtVerkauft = artikel.AnzahlNichtVerkauft();
    return z;
}

QString TVeoAbschlussZahlen::ProzentText(double prozent)
{
    return QString::number(prozent, 'g', 15);
}

double TVeoAbschlussZahlen::Auszahlung(double umsatz, double prozent, double betrag)
{
    // For example, a turnover of 100.00 with 10 percent and a fee of 2.00 gives 100 − 10 − 2 =
    // 88.00.
    const double x = umsatz - umsatz * (prozent / 100.0);
    return x - betrag;
}

TVeoAbrechnung::TVeoAbrechnung(const TVeoBoersenInfo& info, const TVeoArtikelListe& alle)
    : m_Zahlen(TVeoAbschlussZahlen::Berechnen(info, alle))
{
    std::vector<const TVeoArtikel*> artikel;
    artikel.reserve(static_cast<size_t>(alle.Anzahl()));
    for (int32_t i = 0; i < alle.Anzahl(); ++i)
        if (alle.Artikel(i)->Status != Geloescht)
            artikel.push_back(alle.Artikel(i));
    const auto schluessel = [](const TVeoArtikel* a) {
        // Articles without a vendor get the largest int64_t, so they sort after every vendor and
        // form the last section.
        return std::make_pair(a->Anbieter ? int64_t{a->Anbieter->PersonenNummer}
                                          : std::numeric_limits<int64_t>::max(),
                              int64_t{a->ArtikelNummer});
    };
    std::sort(artikel.begin(), artikel.end(), [&](const TVeoArtikel* a, const TVeoArtikel* b) {
        return schluessel(a) < schluessel(b);
    });
    // A section begins where the vendor number changes (a section's vendor
    // is that of its first article).
    std::vector<TVeoRappen> umsaetze;
    for (size_t i = 0; i < artikel.size(); ++i) {
        const TVeoArtikel* a = artikel[i];
        // A section starts at the first article and wherever the vendor key changes. For example,
        // the sorted vendors 3, 3, 7, and none give the sections 3, 7, and the one without a
        // vendor.
        if (i == 0 || schluessel(artikel[i - 1]).first != schluessel(a).first) {
            m_Abschnitte.push_back({a->Anbieter, {}, 0.0, 0.0});
            umsaetze.push_back(0);
        }
        Abschnitt& abschnitt = m_Abschnitte.back();
        abschnitt.Artikel.push_back(a);
        if (a->Verkauft) {
            // Only sold articles add to the turnover, and they add in Rappen, so adding many
            // prices does not build up rounding drift.
            umsaetze.back() += Rappen(a->Preis);
            ++abschnitt.AnzahlVerkauft;
        }
    }
    for (size_t i = 0; i < m_Abschnitte.size(); ++i) {
        Abschnitt& abschnitt = m_Abschnitte[i];
        abschnitt.Umsatz = Franken(umsaetze[i]);
        abschnitt.AbgabeProzent = abschnitt.Umsatz * (info.AbgabeProzent / 100.0);
        // The section without a vendor pays the percentage but no fixed fee.
        abschnitt.AbgabeBetrag = abschnitt.Anbieter ? info.AbgabeBetrag : 0.0;
        abschnitt.Auszahlung = TVeoAbschlussZahlen::Auszahlung(abschnitt.Umsatz, info.AbgabeProzent,
                                                               abschnitt.AbgabeBetrag);
    }
}

TVeoAbrechnung::Summe TVeoAbrechnung::Summen() const
{
    Summe s;
    TVeoRappen umsatz = 0;
    for (const Abschnitt& a : m_Abschnitte) {
        s.Angeboten += static_cast<int32_t>(a.Artikel.size());
        s.Verkauft += a.AnzahlVerkauft;
        // The turnover is summed through Rappen again, while the payouts are added as doubles.
        umsatz += Rappen(a.Umsatz);
        s.Auszahlung += a.Auszahlung;
    }
    s.Umsatz = Franken(umsatz);
    return s;
}

void TVeoAbrechnung::Ordnen(Reihenfolge reihenfolge)
{
    const auto nummer = [](const Abschnitt& a) {
        return a.Anbieter ? int64_t{a.Anbieter->PersonenNummer}
                          : std::numeric_limits<int64_t>::max();
    };
    const auto vorNachName = [&](const Abschnitt& a, const Abschnitt& b) {
        // When either section has no vendor, they are ordered by number, which keeps the section
        // without a vendor last.
        if (!a.Anbieter || !b.Anbieter)
            return nummer(a) < nummer(b);
        int d = TVeoPersonenListe::TextVergleich(a.Anbieter->Name, b.Anbieter->Name);
        if (d == 0)
            d = TVeoPersonenListe::TextVergleich(a.Anbieter->Vorname, b.Anbieter->Vorname);
        // Equal surnames and first names fall back to the vendor number, so the order stays fixed.
        return d != 0 ? d < 0 : nummer(a) < nummer(b);
    };
    if (reihenfolge == Reihenfolge::Name)
        std::stable_sort(m_Abschnitte.begin(), m_Abschnitte.end(), vorNachName);
    else
        std::stable_sort(
            m_Abschnitte.begin(), m_Abschnitte.end(),
            [&](const Abschnitt& a, const Abschnitt& b) { return nummer(a) < nummer(b); });
}
