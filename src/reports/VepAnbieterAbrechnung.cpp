/*
 * Lays out one statement per vendor from the shared settlement. BaenderAusgeben walks the
 * settlement's sections in their order and passes each section that gewaehlt accepts to
 * abschnittAusgeben. For each page, abschnittAusgeben emits a header band, a column-heading band
 * and the article rows, and after the last page it adds one figures band. The public Anbieter list
 * is the only filter: both entry points set it before the run starts, and it stays set afterwards.
 */
#include "VepAnbieterAbrechnung.h"

#include "data/VeoPersonenListe.h"

#include <algorithm>

namespace {

const TBerichtSchrift kSchrift{QStringLiteral("Arial"), 9};
const TBerichtSchrift kFett{QStringLiteral("Arial"), 9, true};
const TBerichtSchrift kGross{QStringLiteral("Arial"), 10, true};

// One half of an article row; the right half starts at kRechts.
constexpr double kRechts = 95.2;
// Offsets are within one half. The right half's Umsatz column ends at 95.2 + 76 + 14 = 185.2,
// which is exactly kBandBreite.
constexpr double kNummer = 0, kNummerBreite = 17;
constexpr double kArtikel = 18, kArtikelBreite = 42;
constexpr double kPreis = 61, kUmsatz = 76, kBetragBreite = 14;

constexpr double kKopfHoehe = 26.0;
constexpr double kSpaltenHoehe = 7.0;
constexpr double kZeilenHoehe = 4.4;
constexpr double kZahlenZeile = 5.5;
constexpr double kZahlenHoehe = 44.0; // room for seven lines of figures

} // namespace

// The list is stored before the run, so BaenderAusgeben and Dateiname read the same selection
// during it.
void TVeQrpAnbieterAbrechnung::AbrechnungVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                                                  const std::vector<int32_t>& anbieter)
{
    Anbieter = anbieter;
    Vorschau(info, artikel);
}

bool TVeQrpAnbieterAbrechnung::AbrechnungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                                                 const std::vector<int32_t>& anbieter)
{
    Anbieter = anbieter;
    return Drucken(info, artikel);
}

QString TVeQrpAnbieterAbrechnung::Dateiname() const
{
    // Without a bazaar record the name is empty, and the base report then proposes the job name.
    if (!BoersenInfo)
        return {};
    // A list of exactly one vendor, say 12, gives "Abrechnung Anbieter 12". An empty list or a
    // list of several vendors gives "Abrechnungen".
    const QString art = Anbieter.size() == 1
                            ? QStringLiteral("Abrechnung Anbieter %1").arg(Anbieter.front())
                            : QStringLiteral("Abrechnungen");
    return DateiName(art, *BoersenInfo);
}

bool TVeQrpAnbieterAbrechnung::gewaehlt(const TVeoAbrechnung::Abschnitt& abschnitt) const
{
    // The section of articles without vendor is never printed, even when the list is empty. This
    // also lets kopf dereference Anbieter without a check.
    if (!abschnitt.Anbieter)
        return false;
    // The loop runs over sections, so a number listed twice still prints its vendor once. A number
    // that matches no section prints nothing.
    return Anbieter.empty() || std::find(Anbieter.begin(), Anbieter.end(),
                                         abschnitt.Anbieter->PersonenNummer) != Anbieter.end();
}

void TVeQrpAnbieterAbrechnung::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    for (const TVeoAbrechnung::Abschnitt& a : m_Abrechnung->Abschnitte())
        if (gewaehlt(a))
            abschnittAusgeben(aufbau, a);
}

void TVeQrpAnbieterAbrechnung::abschnittAusgeben(TBerichtAufbau& aufbau,
                                                 const TVeoAbrechnung::Abschnitt& a) const
{
    const int anzahl = static_cast<int>(a.Artikel.size());
    // This is a ceiling division with at least one page, so a vendor with no articles still gets a
    // header and figures. For example, 73 articles give (73 + 71) / 72 = 2 pages.
    const int seiten = std::max(1, (anzahl + kArtikelProSeite - 1) / kArtikelProSeite);
    for (int seite = 0; seite < seiten; ++seite) {
        aufbau.band(kopf(a, seite, seiten));
        // Down the left column first, then down the right one.
        const int von = seite * kArtikelProSeite;
        // This is the number of articles on this page. On page 2 of 73 articles, von = 72 and hier
        // = min(72, 1) = 1.
        const int hier = std::min(kArtikelProSeite, anzahl - von);
        // The right half gets headings only when this page holds at least two articles.
        aufbau.band(spaltenkoepfe(hier > 1));
        // Rows are half the count, rounded up. With hier = 5 there are 3 rows: the left half shows
        // von+0..2 and the right half von+3..4, and row 2's right index von+5 is past the end, so
        // that half stays empty.
        const int zeilen = (hier + 1) / 2;
        for (int z = 0; z < zeilen; ++z) {
            const int rechts = von + zeilen + z;
            aufbau.band(
                zeile(a.Artikel[static_cast<size_t>(von + z)],
                      rechts < von + hier ? a.Artikel[static_cast<size_t>(rechts)] : nullptr));
        }
    }
    // The figures band is emitted once, after the rows of the last page, not on every page.
    aufbau.band(zahlen(a));
}

TBerichtBand TVeQrpAnbieterAbrechnung::kopf(const TVeoAbrechnung::Abschnitt& a, int seite,
                                            int seiten) const
{
    const TVeoPersonen* p = a.Anbieter;
    TBerichtBand band(kKopfHoehe, kBandBreite);
    // Every page, both a vendor's first page and each continuation page, begins with a header band
    // that opens a new page.
    band.neueSeite()
        .text(0, 2.0, QStringLiteral("Abrechnung für Anbieter %1").arg(int32_t{p->PersonenNummer}),
              {QStringLiteral("Arial"), 14, true})
        .text(0, 10.0, QStringLiteral("%1 (%2 %3)").arg(p->Initialen, p->Vorname, p->Name),
              {QStringLiteral("Arial"), 11})
        .text(0, 17.0,
              QStringLiteral("%1, %2").arg(BoersenInfo->Titel,
                                           TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum)),
              kSchrift);
    // The page count appears only for vendors whose articles fill more than one page.
    if (seiten > 1)
        band.textBis(kBandBreite, 3.0, QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(seiten),
                     kSchrift);
    return band;
}

TBerichtBand TVeQrpAnbieterAbrechnung::spaltenkoepfe(bool zweiSpalten) const
{
    TBerichtBand band(kSpaltenHoehe, kBandBreite);
    band.linieUnten(TBerichtLinie::Schwarz);
    // The break skips the right half's headings when only one article is on the page.
    for (const double x : {0.0, kRechts}) {
        if (x > 0 && !zweiSpalten)
            break;
        band.text(x + kNummer, 2.0, QStringLiteral("Nr."), kFett)
            .text(x + kArtikel, 2.0, QStringLiteral("Artikel"), kFett)
            .textImFeld(x + kPreis, 2.0, kBetragBreite, QStringLiteral("Preis"), Qt::AlignRight,
                        kFett)
            .textImFeld(x + kUmsatz, 2.0, kBetragBreite, QStringLiteral("Umsatz"), Qt::AlignRight,
                        kFett);
    }
    return band;
}

TBerichtBand TVeQrpAnbieterAbrechnung::zeile(const TVeoArtikel* links,
                                             const TVeoArtikel* rechts) const
{
    TBerichtBand band(kZeilenHoehe, kBandBreite);
    // A null article leaves its half blank. This happens for the right half of the last row when
    // the page holds an odd count.
    const std::pair<double, const TVeoArtikel*> haelften[] = {{0.0, links}, {kRechts, rechts}};
    for (const auto& [x, a] : haelften) {
        if (!a)
            continue;
        band.textImFeld(x + kNummer, 0.5, kNummerBreite, m_Format.BarcodeText(a->ArtikelNummer),
                        Qt::AlignLeft, kSchrift)
            .textImFeld(x + kArtikel, 0.5, kArtikelBreite,
                        TBerichtBand::gekuerzt(a->Beschreibung, kArtikelBreite, kSchrift),
                        Qt::AlignLeft, kSchrift)
            .textImFeld(x + kPreis, 0.5, kBetragBreite, m_Format.PreisText(a->Preis),
                        Qt::AlignRight, kSchrift)
            // Unsold: a dash, which is told apart from a price at a glance.
            .textImFeld(x + kUmsatz, 0.5, kBetragBreite,
                        a->Verkauft ? m_Format.PreisText(a->Preis) : QStringLiteral("–"),
                        Qt::AlignRight, kSchrift);
    }
    return band;
}

TBerichtBand TVeQrpAnbieterAbrechnung::zahlen(const TVeoAbrechnung::Abschnitt& a) const
{
    const QString prozent = TVeoAbschlussZahlen::ProzentText(BoersenInfo->AbgabeProzent);
    // A levy is taken off: shown with its minus, none as a plain 0.00.
    const auto abzug = [this](double b) { return m_Format.PreisText(b != 0.0 ? -b : 0.0); };
    // Here a.AbgabeProzent is formatted as an amount. The rate shown in the title comes from the
    // bazaar record.
    QList<std::pair<QString, QString>> zeilen{
        {QStringLiteral("Angebotene Artikel"), QString::number(a.Artikel.size())},
        {QStringLiteral("Verkaufte Artikel"), QString::number(a.AnzahlVerkauft)},
        {QStringLiteral("Umsatz"), m_Format.PreisText(a.Umsatz)},
        {QStringLiteral("Abgabe %1 %").arg(prozent), abzug(a.AbgabeProzent)},
        {QStringLiteral("Einmalige Abgabe"), abzug(a.AbgabeBetrag)}};
    TBerichtBand band(kZahlenHoehe, kBandBreite);
    band.linieOben(TBerichtLinie::Schwarz);
    // The five rows sit at y = 3, 8.5, 14, 19.5 and 25. The payout line follows at 31.5, and the
    // amount still owed at 38.0, which is within the band's 44.
    double y = 3.0;
    for (const auto& [titel, wert] : zeilen) {
        band.text(100, y, titel, kSchrift).textImFeld(150, y, 35.2, wert, Qt::AlignRight, kSchrift);
        y += kZahlenZeile;
    }
    y += 1.0;
    band.text(100, y, QStringLiteral("Auszahlung in %1").arg(m_Format.Waehrung()), kGross)
        .textImFeld(150, y, 35.2, m_Format.PreisText(a.Auszahlung), Qt::AlignRight, kGross);
    // A vendor who took less than the fixed levy pays the difference.
    if (a.Auszahlung < 0)
        band.text(100, y + kZahlenZeile + 1.0, QStringLiteral("Von Ihnen noch zu zahlen"), kGross)
            .textImFeld(150, y + kZahlenZeile + 1.0, 35.2, m_Format.PreisText(-a.Auszahlung),
                        Qt::AlignRight, kGross);
    return band;
}
