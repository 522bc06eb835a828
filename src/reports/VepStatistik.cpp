/*
 * Renders the statistics report from a TVeoStatistik: key figures, bar charts of takings per hour
 * and per till, sales rates per vendor, takings and rates per price class, and the share of
 * cancellations. Dokument points m_Statistik at the caller's statistic only while Erzeugen runs,
 * and BaenderAusgeben outputs nothing while it is null. Each anonymous helper builds one band or a
 * run of bands. saeulen draws vertical bars on an axis scaled by schritt, and anteile draws
 * horizontal bars from 0 to 100 %. Longer bar lists are split into continuation charts that share
 * one maximum.
 */
#include "VepStatistik.h"

#include "data/VeoFormat.h"
#include "platform/BerichtAusgabe.h"
#include "reports/VepAbrechnungsBericht.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// Colours that stay apart in greyscale too: dark bars, a light track
// behind a share, and a middle tone for what was cancelled.
const QColor kBalken(0x2f, 0x55, 0x97);
const QColor kSpur(0xdd, 0xe4, 0xee);
const QColor kStorno(0xe0, 0x8a, 0x2e);

const TBerichtSchrift kTitel{QStringLiteral("Arial"), 12, true};
const TBerichtSchrift kNormal{QStringLiteral("Arial"), 9};
const TBerichtSchrift kFett{QStringLiteral("Arial"), 9, true};
const TBerichtSchrift kKlein{QStringLiteral("Arial"), 7.5};

constexpr double kBreite = TVeQrpBaseReport::kBandBreite;
// Vertical bars: the plot between the axis labels at the left and the edge.
constexpr double kAchseLinks = 26.0;
// Bars per chart; longer lists continue in further charts, so 40 hours give charts of 16, 16 and
// 8.
constexpr int kSaeulenJeDiagramm = 16;
// The plot runs from 14 mm to 64 mm, and the 14 mm below it hold the names and the figure row.
constexpr double kSaeulenHoehe = 78.0;
// Horizontal bars: name, the track of 0 to 100 %, the value.
constexpr double kNameBreite = 64.0;
constexpr double kSpurLinks = 66.0;
constexpr double kSpurBreite = 80.0;
constexpr double kZeile = 6.0;

// One vertical bar: its label, the figure under it, its value.
struct Saeule
{
    QString name;
    QString zahl;
    double wert;
};

// A horizontal bar of a share: the name, the share 0..1, its text.
struct Anteil
{
    QString name;
    double quote;
    QString text;
};

// A share of 0.237 with one digit gives 23.7 with the format's decimal character, followed by a
// space and %.
QString prozent(double anteil, int stellen)
{
    QString t = QString::number(anteil * 100.0, 'f', stellen);
    t.replace(QLatin1Char('.'), TVeoFormat::Dezimalzeichen());
    return t + QStringLiteral(" %");
}

// For 3 of 4 sold, the text is 75 % (3 von 4).
QString quoteText(const TVeoStatistikQuote& q)
{
    return QStringLiteral("%1 (%2 von %3)")
        .arg(prozent(q.Quote(), 0))
        .arg(q.Verkauft)
        .arg(q.Angeboten);
}

// An axis step of 1, 2 or 5 times a power of ten that divides the maximum
// into at most four parts.
double schritt(double maximum)
{
    // With no positive maximum the step is 1, which also keeps log10 away from zero.
    if (maximum <= 0.0)
        return 1.0;
    // A maximum of 730 gives roh 182.5, power 100, step 200 and an axis to 800. A maximum of 2400
    // gives roh 600; 5 × 100 is too small, so the step becomes 1000 and the axis ends at 3000.
    const double roh = maximum / 4.0;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (const double f : {1.0, 2.0, 5.0})
        if (f * zehner >= roh)
            return f * zehner;
    return 10.0 * zehner;
}

QString achsenText(double wert, double schritt)
{
    const TVeoFormat f;
    // Steps of 1 or more are labelled as whole numbers. Smaller steps, such as 0.5 for a maximum
    // of 2, are labelled as prices so the fractions show.
    if (schritt >= 1.0)
        return QString::number(std::llround(wert));
    return f.PreisText(wert);
}

void ueberschrift(TBerichtBand& band, const QString& titel, const QString& erklaerung)
{
    band.text(0, 1.5, titel, kTitel);
    // The explanation, in small print, is placed to end at kBreite.
    if (!erklaerung.isEmpty())
        band.textBis(kBreite, 2.5, erklaerung, kKlein);
}

// Bars of amounts with a labelled axis; the figure row under the labels
// is headed by zahlTitel. All parts of one chart share the scale.
TBerichtBand saeulen(const QString& titel, const QString& zahlTitel,
                     const std::vector<Saeule>& werte, double maximum)
{
    const TVeoFormat f;
    TBerichtBand band(kSaeulenHoehe, kBreite);
    ueberschrift(band, titel, QStringLiteral("Beträge in %1").arg(f.Waehrung()));
    const double oben = 14.0, unten = kSaeulenHoehe - 14.0;
    const double st = schritt(maximum);
    // The axis top is a whole number of steps and at least one, so a maximum of 0 still gets an
    // axis from 0 to 1.
    const double skala = st * std::max(1.0, std::ceil(maximum / st));
    // Half a step of slack keeps the top grid line when rounding builds up in the summed steps.
    for (double w = 0.0; w <= skala + st / 2; w += st) {
        const double y = unten - (unten - oben) * w / skala;
        // The zero line is black, and the others use the light track colour.
        band.flaeche(kAchseLinks, y, kBreite - kAchseLinks, 0.15, w == 0.0 ? Qt::black : kSpur);
        band.textBis(kAchseLinks - 1.5, y - 1.6, achsenText(w, st), kKlein);
    }
    // Each bar gets an equal slot of the plot width, and the division uses at least 1 when there
    // are no bars. The bar takes 60 % of its slot up to 16 mm, and slots under 13 mm use the small
    // font for values.
    const double fach = (kBreite - kAchseLinks) / double(std::max<size_t>(werte.size(), 1));
    const double breite = std::min(fach * 0.6, 16.0);
    const TBerichtSchrift wertSchrift = fach < 13.0 ? kKlein : kNormal;
    for (size_t i = 0; i < werte.size(); ++i) {
        const double x = kAchseLinks + fach * double(i);
        // Negative amounts are drawn with no height.
        const double h = (unten - oben) * std::max(werte[i].wert, 0.0) / skala;
        band.flaeche(x + (fach - breite) / 2, unten - h, breite, h, kBalken);
        // A narrow bar of a large amount shows it in whole units.
        QString wert = f.PreisText(werte[i].wert);
        if (TBerichtBand::textBreite(wert, wertSchrift) > fach)
            wert = QString::number(std::llround(werte[i].wert));
        // The value sits 4.2 mm above the bar's top; the name and the figure go 1.5 and 6.5 mm
        // under the baseline.
        band.textImFeld(x, unten - h - 4.2, fach, wert, Qt::AlignHCenter, wertSchrift);
        band.textImFeld(x, unten + 1.5, fach, TBerichtBand::gekuerzt(werte[i].name, fach, kKlein),
                        Qt::AlignHCenter, kKlein);
        band.textImFeld(x, unten + 6.5, fach, werte[i].zahl, Qt::AlignHCenter, kKlein);
    }
    // The row title sits left of the plot, at the height of the figures under the bars.
    band.text(0, unten + 6.5, zahlTitel, kKlein);
    if (werte.empty())
        band.text(kAchseLinks + 4.0, oben + 4.0, QStringLiteral("Noch keine Verkäufe."), kNormal);
    return band;
}

// The bars in charts of at most kSaeulenJeDiagramm, on one scale.
void saeulenAusgeben(TBerichtAufbau& aufbau, const QString& titel, const QString& zahlTitel,
                     const std::vector<Saeule>& werte)
{
    // The maximum is taken over all values, not per chart, so continuation charts keep the first
    // chart's scale.
    double maximum = 0.0;
    for (const Saeule& s : werte)
        maximum = std::max(maximum, s.wert);
    // The von == 0 test gives an empty list one chart, which shows its no-sales message.
    for (size_t von = 0; von < werte.size() || von == 0; von += kSaeulenJeDiagramm) {
        const size_t bis = std::min(werte.size(), von + kSaeulenJeDiagramm);
        const std::vector<Saeule> teil(werte.begin() + std::ptrdiff_t(von),
                                       werte.begin() + std::ptrdiff_t(bis));
        aufbau.band(saeulen(von == 0 ? titel : titel + QStringLiteral(" (Fortsetzung)"), zahlTitel,
                            teil, maximum));
        if (werte.empty())
            break;
    }
}

// Shares from 0 to 100 % as bars on a light track, one line each.
TBerichtBand anteile(const QString& titel, const std::vector<Anteil>& werte,
                     const QString& leer = {})
{
    // The height is a 14 mm header, 6 mm per line and 4 mm below; an empty list still reserves one
    // line for its message. Five vendors give 14 + 30 + 4 = 48 mm.
    TBerichtBand band(14.0 + kZeile * double(std::max<size_t>(werte.size(), 1)) + 4.0, kBreite);
    ueberschrift(band, titel, QStringLiteral("verkauft von angeboten"));
    const double oben = 14.0;
    // Scale labels at 0, 50 and 100 %, each centred in a 20 mm box over its point on the track.
    for (const double p : {0.0, 0.5, 1.0})
        band.textImFeld(kSpurLinks + kSpurBreite * p - 10, oben - 4.0, 20, prozent(p, 0),
                        Qt::AlignHCenter, kKlein);
    if (werte.empty())
        band.text(0, oben, leer, kNormal);
    for (size_t i = 0; i < werte.size(); ++i) {
        const double y = oben + kZeile * double(i);
        band.textImFeld(0, y + 0.6, kNameBreite,
                        TBerichtBand::gekuerzt(werte[i].name, kNameBreite, kNormal), Qt::AlignLeft,
                        kNormal);
        band.flaeche(kSpurLinks, y + 1.0, kSpurBreite, 4.0, kSpur);
        // The share is clamped so the bar stays within its track.
        band.flaeche(kSpurLinks, y + 1.0, kSpurBreite * std::clamp(werte[i].quote, 0.0, 1.0), 4.0,
                     kBalken);
        band.text(kSpurLinks + kSpurBreite + 2.0, y + 0.6, werte[i].text, kNormal);
    }
    return band;
}

std::vector<Anteil> vendorAnteile(const std::vector<TVeoStatistikQuote>& liste)
{
    std::vector<Anteil> werte;
    for (const TVeoStatistikQuote& q : liste)
        werte.push_back({q.Name, q.Quote(), quoteText(q)});
    return werte;
}

QString stundenName(const TVeoStatistikGruppe& g, bool mehrereTage)
{
    // A group without a valid hour keeps its own name. Otherwise it is named by its hour, with day
    // and month in front when the groups span several days.
    if (!g.Stunde.isValid())
        return g.Name;
    const QString uhr = QStringLiteral("%1 Uhr").arg(g.Stunde.time().hour());
    return mehrereTage ? g.Stunde.toString(QStringLiteral("dd.MM. ")) + uhr : uhr;
}

std::vector<Saeule> gruppenSaeulen(const std::vector<TVeoStatistikGruppe>& gruppen, bool stunden)
{
    // Only the first and last groups' dates are compared, so this relies on the hour groups being
    // in time order.
    const bool mehrereTage = stunden && !gruppen.empty() &&
                             gruppen.front().Stunde.date() != gruppen.back().Stunde.date();
    std::vector<Saeule> werte;
    for (const TVeoStatistikGruppe& g : gruppen)
        werte.push_back({stunden ? stundenName(g, mehrereTage) : g.Name,
                         QString::number(g.Verkaeufe), g.Einnahmen});
    return werte;
}

TBerichtBand kennzahlen(const TVeoStatistik& s)
{
    const TVeoFormat f;
    const TVeoBoersenInfo& info = s.Info;
    // An inactive bazaar counts as ended only with a stored end date other than 0.0.
    const bool beendet = !info.BoerseActive && info.BoersenAbschlussDatum != 0.0;
    TBerichtBand band(48.0, kBreite);
    band.text(0, 2.0, QStringLiteral("Statistik"), {QStringLiteral("Arial"), 16, false, true});
    band.text(0, 11.5,
              QStringLiteral("Börse vom %1, %2")
                  .arg(TVeoFormat::KurzesDatum(info.BoersenDatum),
                       beendet ? QStringLiteral("beendet am %1")
                                     .arg(TVeoFormat::KurzesDatum(info.BoersenAbschlussDatum))
                               : QStringLiteral("läuft noch")),
              kNormal);
    const QStringList links{QStringLiteral("Verkäufe"), QStringLiteral("Summe der Verkäufe"),
                            QStringLiteral("Storniert"), QStringLiteral("Nettoeinnahmen")};
    const QStringList linkeWerte{QString::number(s.Verkaeufe), f.BetragText(s.Verkaufssumme),
                                 f.BetragText(s.Stornosumme), f.BetragText(s.Einnahmen)};
    const QStringList rechts{
        QStringLiteral("Durchschnitt je Verkauf"), QStringLiteral("Angebotene Artikel"),
        QStringLiteral("Verkaufte Artikel"), QStringLiteral("Stornierte Artikel")};
    const QStringList rechteWerte{
        f.BetragText(s.Durchschnitt), QString::number(s.Angeboten),
        QStringLiteral("%1 (%2)")
            .arg(s.Verkauft)
            .arg(prozent(s.Angeboten > 0 ? double(s.Verkauft) / s.Angeboten : 0.0, 0)),
        QString::number(s.Stornos)};
    for (int i = 0; i < links.size(); ++i) {
        const double y = 20.0 + i * 6.0;
        // Only the net takings on the left are bold.
        const TBerichtSchrift& schrift = i == 3 ? kFett : kNormal;
        band.text(0, y, links[i], schrift)
            .textImFeld(44, y, 42, linkeWerte[i], Qt::AlignRight, schrift)
            .text(100, y, rechts[i], kNormal)
            .textImFeld(150, y, kBreite - 150, rechteWerte[i], Qt::AlignRight, kNormal);
    }
    return band.linieUnten(TBerichtLinie::Schwarz);
}

TBerichtBand stornoBand(const TVeoStatistik& s)
{
    const TVeoFormat f;
    TBerichtBand band(40.0, kBreite);
    ueberschrift(band, QStringLiteral("Stornos"),
                 QStringLiteral("Anteil an der Summe der Verkäufe"));
    // Without sales there is no base for a share, so only a message is shown.
    if (s.Verkaufssumme <= 0.0) {
        band.text(0, 13.0, QStringLiteral("Noch keine Verkäufe."), kNormal);
        return band;
    }
    band.text(0, 12.0,
              QStringLiteral("%1 stornierte Artikel für %2, das sind %3 der Summe der Verkäufe.")
                  .arg(s.Stornos)
                  .arg(f.BetragText(s.Stornosumme), prozent(s.StornoAnteil, 1)),
              kNormal);
    // The net part of the bar: with a StornoAnteil of 0.1 it takes 90 % of the width, and the
    // cancelled part takes the remaining 10 %.
    const double netto = kBreite * std::clamp(1.0 - s.StornoAnteil, 0.0, 1.0);
    band.flaeche(0, 19.0, netto, 7.0, kBalken);
    band.flaeche(netto, 19.0, kBreite - netto, 7.0, kStorno);
    band.text(0, 28.0,
              QStringLiteral("Nettoeinnahmen %1 (%2)")
                  .arg(f.BetragText(s.Einnahmen), prozent(1.0 - s.StornoAnteil, 1)),
              kNormal);
    band.textBis(kBreite, 28.0,
                 QStringLiteral("Storniert %1 (%2)")
                     .arg(f.BetragText(s.Stornosumme), prozent(s.StornoAnteil, 1)),
                 kNormal);
    return band;
}

void anbieterAusgeben(TBerichtAufbau& aufbau, const TVeoStatistik& s)
{
    const QString keine = QStringLiteral("Keine Anbieter mit Artikeln.");
    // Up to kRangliste vendors are all shown in one chart. More are cut down to a best list and a
    // weakest list, and the weakest list is titled with the count it actually returns.
    if (s.Anbieter.size() <= size_t{TVeoStatistik::kRangliste}) {
        TBerichtBand band =
            anteile(QStringLiteral("Verkaufsquote je Anbieter"), vendorAnteile(s.Anbieter), keine);
        // The vendor charts start on a new page.
        aufbau.band(band.neueSeite());
    } else {
        TBerichtBand beste =
            anteile(QStringLiteral("Die %1 besten Anbieter").arg(TVeoStatistik::kRangliste),
                    vendorAnteile(s.Beste()));
        aufbau.band(beste.neueSeite());
        const std::vector<TVeoStatistikQuote> schwaechste = s.Schwaechste();
        aufbau.band(anteile(QStringLiteral("Die %1 schwächsten Anbieter").arg(schwaechste.size()),
                            vendorAnteile(schwaechste)));
    }
    // Shown only when articles without a vendor were offered.
    if (s.OhneAnbieter.Angeboten > 0) {
        TBerichtBand ohne(9.0, kBreite);
        ohne.text(0, 1.5,
                  QStringLiteral("Artikel ohne Anbieter (Anbieter gelöscht): %1 verkauft")
                      .arg(quoteText(s.OhneAnbieter)),
                  kNormal);
        aufbau.band(ohne);
    }
}

void preisklassenAusgeben(TBerichtAufbau& aufbau, const TVeoStatistik& s)
{
    std::vector<Saeule> umsatz;
    std::vector<Anteil> quoten;
    // Each price class feeds both the takings chart and the rate chart, in the same order.
    for (const TVeoStatistikQuote& k : s.Preisklassen) {
        umsatz.push_back({k.Name, QString::number(k.Verkauft), k.Umsatz});
        quoten.push_back({k.Name, k.Quote(), quoteText(k)});
    }
    saeulenAusgeben(aufbau, QStringLiteral("Einnahmen nach Preisklasse"),
                    QStringLiteral("Verkauft"), umsatz);
    aufbau.band(anteile(QStringLiteral("Verkaufsquote nach Preisklasse"), quoten));
}

} // namespace

void TVeQrpStatistik::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    // Outside Dokument there is no statistic, and nothing is output.
    if (!m_Statistik)
        return;
    const TVeoStatistik& s = *m_Statistik;
    aufbau.band(kennzahlen(s));
    saeulenAusgeben(aufbau, QStringLiteral("Einnahmen pro Stunde"), QStringLiteral("Verkäufe"),
                    gruppenSaeulen(s.Stunden, true));
    saeulenAusgeben(aufbau, QStringLiteral("Einnahmen pro Kasse"), QStringLiteral("Verkäufe"),
                    gruppenSaeulen(s.Kassen, false));
    anbieterAusgeben(aufbau, s);
    preisklassenAusgeben(aufbau, s);
    aufbau.band(stornoBand(s));
}

TBerichtDokument TVeQrpStatistik::Dokument(TVeoStatistik& statistik)
{
    m_Statistik = &statistik;
    BoersenInfo = &statistik.Info;
    // m_Statistik points to the caller's statistic only while Erzeugen runs and is cleared
    // afterwards; BoersenInfo stays set, and Dateiname uses it.
    TBerichtDokument d = Erzeugen();
    m_Statistik = nullptr;
    return d;
}

bool TVeQrpStatistik::Drucken(TVeoStatistik& statistik)
{
    // Builds the document and prints it through BerichtAusgabe, passing Eltern.
    return BerichtAusgabe::Drucken(Dokument(statistik), Eltern);
}

QString TVeQrpStatistik::Dateiname() const
{
    // Named like the settlement reports, and empty without bazaar data.
    return BoersenInfo
               ? TVeQrpAbrechnungsBericht::DateiName(QStringLiteral("Statistik"), *BoersenInfo)
               : QString();
}
