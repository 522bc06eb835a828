/*
 * Computes a bazaar's statistics in two steps. journalLesen sums the journal's per-till groups
 * into the totals and turns the hourly and per-till groups into bars. artikelLesen then loads the
 * bazaar's articles through TVeoFruehereBoerse, groups them by vendor with TVeoAbrechnung, counts
 * them into price bands and sorts the vendors. Money is added up in Rappen (whole hundredths) and
 * converted to Franken once, so double sums do not drift. Berechnen clears every figure first and
 * again on any failure, so no half-read result stays.
 */
#include "VeoStatistik.h"

#include "VeoAbrechnung.h"
#include "VeoBetrag.h"
#include "VeoFormat.h"
#include "VeoFruehereBoerse.h"
#include "VeoPersonenListe.h"

#include <algorithm>

namespace {

// One hundredth: a middle band starts one cent above the previous bound.
constexpr double kCent = 0.01;

QString anbieterName(const TVeoPersonen* p)
{
    if (!p)
        return QStringLiteral("Ohne Anbieter");
    // Trimmed so that a missing first name or surname leaves no stray space; with both empty only
    // the initials remain.
    const QString name = QStringLiteral("%1 %2").arg(p->Vorname, p->Name).trimmed();
    return name.isEmpty() ? p->Initialen : QStringLiteral("%1 (%2)").arg(p->Initialen, name);
}

// "bis 2.00", "2.01 – 5.00", …, "über 20.00": prices are whole hundredths.
QString preisklassenName(int klasse)
{
    const TVeoFormat f;
    const auto& grenzen = TVeoStatistik::kPreisgrenzen;
    if (klasse == 0)
        return QStringLiteral("bis %1").arg(f.PreisText(grenzen[0]));
    if (klasse == TVeoStatistik::kPreisklassen - 1)
        return QStringLiteral("über %1").arg(f.PreisText(grenzen.back()));
    // For band 2 this gives 5.00 + 0.01 = 5.01 as the start and 10.00 as the end.
    return QStringLiteral("%1 – %2").arg(f.PreisText(grenzen[size_t(klasse) - 1] + kCent),
                                         f.PreisText(grenzen[size_t(klasse)]));
}

// Better sell-through first; then more sold, more turnover, lower number.
bool besser(const TVeoStatistikQuote& a, const TVeoStatistikQuote& b)
{
    // Compared as products: no rounding of the quotients decides.
    const int64_t links = int64_t{a.Verkauft} * b.Angeboten;
    // Example: a sold 3 of 4 and b sold 5 of 7; 3·7 = 21 > 5·4 = 20, so a ranks first. The
    // products are taken in 64 bits so that large counts cannot overflow.
    const int64_t rechts = int64_t{b.Verkauft} * a.Angeboten;
    if (links != rechts)
        return links > rechts;
    if (a.Verkauft != b.Verkauft)
        return a.Verkauft > b.Verkauft;
    // Compared in Rappen, so amounts equal to the hundredth count as a tie and fall through to the
    // number.
    if (Rappen(a.Umsatz) != Rappen(b.Umsatz))
        return a.Umsatz > b.Umsatz;
    return a.Nummer < b.Nummer;
}

// The groups of the journal with their totals; the hours parsed.
std::vector<TVeoStatistikGruppe> gruppen(const std::vector<TVeoDatenbank::JournalGruppe>& zeilen,
                                         bool stunden)
{
    std::vector<TVeoStatistikGruppe> ergebnis;
    for (const TVeoDatenbank::JournalGruppe& z : zeilen) {
        TVeoStatistikGruppe g;
        g.Name = z.Schluessel;
        if (stunden)
            g.Stunde = QDateTime::fromString(z.Schluessel + QStringLiteral(":00"),
                                             QStringLiteral("yyyy-MM-ddTHH:mm"));
        g.Verkaeufe = z.Verkaeufe;
        // Net takings, computed in Rappen so that the subtraction is exact.
        g.Einnahmen = Franken(Rappen(z.Summe) - Rappen(z.StornoSumme));
        ergebnis.push_back(g);
    }
    return ergebnis;
}

// Every hour from the first to the last of a day, those without sales as
// empty bars, so that the axis runs evenly (the nights between the days of
// a bazaar stay out). A time that is no hour stays as it is, after them.
std::vector<TVeoStatistikGruppe> lueckenlos(std::vector<TVeoStatistikGruppe> stunden)
{
    // stable_partition moves the valid hours to the front and keeps their order; the groups with
    // an invalid time are set aside.
    const auto ungueltig =
        std::stable_partition(stunden.begin(), stunden.end(),
                              [](const TVeoStatistikGruppe& g) { return g.Stunde.isValid(); });
    std::vector<TVeoStatistikGruppe> rest(ungueltig, stunden.end());
    stunden.erase(ungueltig, stunden.end());
    std::vector<TVeoStatistikGruppe> alle;
    for (size_t i = 0; i < stunden.size(); ++i) {
        // Example: 10:00 followed by 13:00 on the same day inserts empty bars for 11:00 and 12:00.
        // A change of day inserts nothing, and a later hour that is not after the previous one
        // also inserts nothing.
        if (i > 0 && stunden[i - 1].Stunde.date() == stunden[i].Stunde.date())
            for (QDateTime h = stunden[i - 1].Stunde.addSecs(3600); h < stunden[i].Stunde;
                 h = h.addSecs(3600)) {
                TVeoStatistikGruppe leer;
                leer.Stunde = h;
                leer.Name = h.toString(QStringLiteral("yyyy-MM-ddTHH"));
                alle.push_back(leer);
            }
        alle.push_back(stunden[i]);
    }
    alle.insert(alle.end(), rest.begin(), rest.end());
    return alle;
}

// The bazaar's record without its sales of this run (the record owns them).
void infoUebernehmen(TVeoBoersenInfo& ziel, const TVeoBoersenInfo& quelle)
{
    ziel.AbgabeBetrag = quelle.AbgabeBetrag;
    ziel.AbgabeProzent = quelle.AbgabeProzent;
    ziel.BoersenDatum = quelle.BoersenDatum;
    ziel.BoersenAbschlussDatum = quelle.BoersenAbschlussDatum;
    ziel.Titel = quelle.Titel;
    ziel.BoersenNummer = quelle.BoersenNummer;
    ziel.BoerseActive = quelle.BoerseActive;
    ziel.Status = Unveraendert; // read only: never written from here
}

} // namespace

int TVeoStatistik::Preisklasse(double preis)
{
    const TVeoRappen rappen = Rappen(preis);
    int klasse = 0;
    // Example: 2.00 is 200 Rappen, which is not above the bound of 200, so band 0. 2.01 gives band
    // 1. 25.00 passes all four bounds and gives band 4, the open one.
    while (klasse < int(kPreisgrenzen.size()) && rappen > Rappen(kPreisgrenzen[size_t(klasse)]))
        ++klasse;
    return klasse;
}

void TVeoStatistik::leeren()
{
    Verkaeufe = Stornos = Angeboten = Verkauft = 0;
    Verkaufssumme = Stornosumme = Einnahmen = Durchschnitt = StornoAnteil = Umsatz = 0.0;
    Stunden.clear();
    Kassen.clear();
    Anbieter.clear();
    // Reset to just its name, since artikelLesen only overwrites it when there is a section
    // without a vendor.
    OhneAnbieter = {anbieterName(nullptr)};
    for (int i = 0; i < kPreisklassen; ++i)
        Preisklassen[size_t(i)] = {preisklassenName(i)};
}

bool TVeoStatistik::Berechnen(const TVeoBoersenZeile& boerse, TVeoFehler* fehler)
{
    leeren();
    Info.BoersenNummer = boerse.BoersenNummer;
    Info.Titel = boerse.Titel;
    // The journal is read first; whichever read fails leaves fehler as that read filled it.
    if (journalLesen(boerse.BoersenNummer, fehler) && artikelLesen(boerse, fehler))
        return true;
    leeren();
    return false;
}

bool TVeoStatistik::journalLesen(int32_t boersenNummer, TVeoFehler* fehler)
{
    std::vector<TVeoDatenbank::JournalGruppe> stunden, kassen;
    if (!m_Db.JournalLesen(boersenNummer, TVeoDatenbank::JournalNach::Stunde, stunden, fehler) ||
        !m_Db.JournalLesen(boersenNummer, TVeoDatenbank::JournalNach::Kasse, kassen, fehler))
        return false;
    TVeoRappen verkauft = 0, storniert = 0;
    for (const TVeoDatenbank::JournalGruppe& k : kassen) {
        Verkaeufe += k.Verkaeufe;
        Stornos += k.Stornos;
        verkauft += Rappen(k.Summe);
        storniert += Rappen(k.StornoSumme);
    }
    Verkaufssumme = Franken(verkauft);
    Stornosumme = Franken(storniert);
    Einnahmen = Franken(verkauft - storniert);
    // The average is taken over the sales as they were closed, before cancellations. StornoAnteil
    // is the cancelled share of that same gross sum; both are 0 when there is nothing to divide
    // by.
    Durchschnitt = Verkaeufe > 0 ? Verkaufssumme / Verkaeufe : 0.0;
    StornoAnteil = verkauft > 0 ? double(storniert) / double(verkauft) : 0.0;
    Stunden = lueckenlos(gruppen(stunden, true));
    Kassen = gruppen(kassen, false);
    return true;
}

bool TVeoStatistik::artikelLesen(const TVeoBoersenZeile& boerse, TVeoFehler* fehler)
{
    TVeoFruehereBoerse gelesen(m_Db);
    if (!gelesen.Laden(boerse, fehler))
        return false;
    // Info is filled before the settlement is built, because TVeoAbrechnung is constructed from
    // it.
    infoUebernehmen(Info, gelesen.Info);
    const TVeoAbrechnung abrechnung(Info, gelesen.Artikel);
    std::array<TVeoRappen, kPreisklassen> umsaetze{};
    for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
        TVeoStatistikQuote q;
        q.Name = anbieterName(a.Anbieter);
        // Articles without a vendor get number 0 and go to OhneAnbieter, never into the ranking.
        q.Nummer = a.Anbieter ? int32_t{a.Anbieter->PersonenNummer} : 0;
        q.Angeboten = int32_t(a.Artikel.size());
        q.Verkauft = a.AnzahlVerkauft;
        q.Umsatz = a.Umsatz;
        if (a.Anbieter)
            Anbieter.push_back(q);
        else
            OhneAnbieter = q;
        for (const TVeoArtikel* artikel : a.Artikel) {
            const size_t k = size_t(Preisklasse(artikel->Preis));
            ++Preisklassen[k].Angeboten;
            if (artikel->Verkauft) {
                ++Preisklassen[k].Verkauft;
                // Band turnover is summed in Rappen and converted once after the loop.
                umsaetze[k] += Rappen(artikel->Preis);
            }
        }
    }
    for (size_t k = 0; k < umsaetze.size(); ++k)
        Preisklassen[k].Umsatz = Franken(umsaetze[k]);
    // Sorted with besser, which ends on the unique vendor number, so equal quotas get a fixed
    // order.
    std::sort(Anbieter.begin(), Anbieter.end(), besser);
    const TVeoAbschlussZahlen& z = abrechnung.Zahlen();
    Angeboten = z.Angeboten;
    Verkauft = z.Verkauft;
    Umsatz = z.Umsatz;
    return true;
}

std::vector<TVeoStatistikQuote> TVeoStatistik::Beste() const
{
    const size_t n = std::min(Anbieter.size(), size_t{kRangliste});
    return {Anbieter.begin(), Anbieter.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::vector<TVeoStatistikQuote> TVeoStatistik::Schwaechste() const
{
    const size_t beste = std::min(Anbieter.size(), size_t{kRangliste});
    // Example: with 25 vendors Beste takes the first 10 and Schwaechste the last 10, worst first.
    // With 13 vendors only the last 3 are taken, and with 8 there are none. So no vendor is ever
    // in both lists.
    const size_t n = std::min(Anbieter.size() - beste, size_t{kRangliste});
    return {Anbieter.rbegin(), Anbieter.rbegin() + static_cast<std::ptrdiff_t>(n)};
}
