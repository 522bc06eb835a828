/*
 * The closing report is laid out as bands, one step at a time. Step 0 gives the title, the bazaar
 * data and the statistics table; each further step gives one settlement section: its vendor
 * header, one row per article and its totals. Every figure is read from m_Abrechnung, which the
 * base class makes at the start of a run, so the steps work only while a run is in progress.
 */
#include "VepAbschlussdaten.h"

#include "data/VeoPersonenListe.h"
#include "platform/Uhr.h"

namespace {

const TBerichtSchrift kFett{QStringLiteral("Arial"), 10, true};

// These are the row offsets inside a table band. tabelle takes row i from here, so a table holds
// at most five titles, and werte needs at least as many entries as titel.
constexpr double kZeilen[] = {10.58, 21.17, 31.75, 42.33, 52.92};

// Builds a band with a black line on top, where each title sits at the left edge and its value at
// wertLinks on the same row.
TBerichtBand tabelle(double hoehe, double wertLinks, const QStringList& titel,
                     const QStringList& werte)
{
    TBerichtBand band(hoehe, TVeQrpBaseReport::kBandBreite);
    band.linieOben(TBerichtLinie::Schwarz);
    for (int i = 0; i < titel.size(); ++i)
        band.text(10.58, kZeilen[i], titel[i]).text(wertLinks, kZeilen[i], werte[i]);
    return band;
}

} // namespace

void TVeQrpAbschlussdaten::AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    Vorschau(info, artikel);
}

bool TVeQrpAbschlussdaten::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return Drucken(info, artikel);
}

void TVeQrpAbschlussdaten::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    // The loop body is empty because each call to BaenderSchritt adds its bands and reports
    // whether there was a step to add.
    for (int schritt = 0; BaenderSchritt(aufbau, schritt); ++schritt) {
    }
}

bool TVeQrpAbschlussdaten::BaenderSchritt(TBerichtAufbau& aufbau, int schritt)
{
    const auto& abschnitte = m_Abrechnung->Abschnitte();
    // With three sections, steps 0 to 3 add bands and step 4 ends the loop, so there are five
    // calls.
    if (schritt > static_cast<int>(abschnitte.size()))
        return false;
    if (schritt > 0) {
        // Step n shows section n-1, because step 0 is the first page.
        const TVeoAbrechnung::Abschnitt& a = abschnitte[static_cast<size_t>(schritt - 1)];
        aufbau.band(QrBndAnbieterDataBeforePrint(a));
        for (const TVeoArtikel* artikel : a.Artikel)
            aufbau.band(QrBndArtikelDataBeforePrint(*artikel));
        aufbau.band(QrBndTotalBeforePrint(a));
        return true;
    }
    TBerichtBand daten(46.57, kBandBreite);
    daten
        .text(10.58, 16.93, QStringLiteral("Schlussabrechnung"),
              {QStringLiteral("Arial"), 16, false, true})
        .text(10.58, 38.10, QStringLiteral("Allgemeine Börsendaten"), kFett);
    aufbau.band(daten);
    aufbau.band(QrBndDatenBeforePrint());
    // The statistics come from the settlement made for this run, so they match the sections that
    // follow.
    const TVeoAbschlussZahlen& z = m_Abrechnung->Zahlen();
    aufbau.band(tabelle(
        63.50, 76.20,
        {QStringLiteral("Umsatz"), QStringLiteral("Gewinn"),
         QStringLiteral("Anzahl angebotene Artikel"), QStringLiteral("Anzahl verkaufte Artikel"),
         QStringLiteral("Anzahl nicht verkaufte Artikel")},
        {m_Format.PreisText(z.Umsatz), m_Format.PreisText(z.Gewinn), QString::number(z.Angeboten),
         QString::number(z.Verkauft), QString::number(z.NichtVerkauft)}));
    return true;
}

QString TVeQrpAbschlussdaten::waehrung() const
{
    // This report has always spelled the Swiss currency with a capital S.
    return TVeoFormat::Region() == TVeoRegion::Schweiz ? QStringLiteral("SFr.")
                                                       : m_Format.Waehrung();
}

TBerichtBand TVeQrpAbschlussdaten::QrBndDatenBeforePrint() const
{
    // An ended bazaar keeps the day of its end, so that printing it again
    // later gives the report of that day; a running one ends today.
    const bool beendet = !BoersenInfo->BoerseActive && BoersenInfo->BoersenAbschlussDatum != 0.0;
    const TDateTime enddatum =
        beendet ? BoersenInfo->BoersenAbschlussDatum : TVeoFormat::AlsDatum(Uhr::jetzt());
    TBerichtBand band =
        tabelle(78.32, 74.08,
                {QStringLiteral("Titel der Börse"), QStringLiteral("Startdatum"),
                 QStringLiteral("Enddatum"), QStringLiteral("Abgaben in %"),
                 QStringLiteral("Einmalige Abgabe in %1").arg(waehrung())},
                {BoersenInfo->Titel, TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum),
                 TVeoFormat::KurzesDatum(enddatum),
                 TVeoAbschlussZahlen::ProzentText(BoersenInfo->AbgabeProzent),
                 m_Format.PreisText(BoersenInfo->AbgabeBetrag)});
    // This "Statistik" heading is placed below the five data rows, the last of which sits at
    // 52.92, and acts as the caption of the statistics table added next.
    band.text(10.58, 69.85, QStringLiteral("Statistik"), kFett);
    return band;
}

TBerichtBand
TVeQrpAbschlussdaten::QrBndAnbieterDataBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const
{
    const TVeoPersonen* v = abschnitt.Anbieter;
    // A vendor with initials "AB", first name "Anna" and name "Muster" is shown as "AB (Anna
    // Muster)".
    const QString name = v ? QStringLiteral("%1 (%2 %3)").arg(v->Initialen, v->Vorname, v->Name)
                           : QStringLiteral("Ohne Anbieter");
    TBerichtBand band(35.98, kBandBreite);
    // neueSeite starts every vendor's section, and the "Ohne Anbieter" section too, on a page of
    // its own.
    band.neueSeite()
        .linieUnten(TBerichtLinie::Schwarz)
        .text(14.82, 10.58, QStringLiteral("Abrechnung für:"))
        .text(42.33, 10.58, name)
        .text(14.82, 25.40, QStringLiteral("Artikelnummer"))
        .text(71.97, 25.40, QStringLiteral("Artikel"))
        .text(131.23, 25.40, QStringLiteral("Preis"))
        .text(162.98, 25.40, QStringLiteral("Umsatz"));
    return band;
}

TBerichtBand TVeQrpAbschlussdaten::QrBndArtikelDataBeforePrint(const TVeoArtikel& artikel) const
{
    const TVeoArtikel* a = &artikel;
    TBerichtBand band(8.47, kBandBreite);
    band.textImFeld(14.82, 2.12, 43.13, m_Format.BarcodeText(a->ArtikelNummer), Qt::AlignLeft)
        // A description wider than its box shrinks or takes a second line
        // (the band holds two), rather than losing its end (often the size).
        .zeilen(71.97, 2.12, 36.51, TBerichtBand::eingepasst(a->Beschreibung, 36.51, {}),
                Qt::AlignLeft)
        .textImFeld(116.42, 2.12, 23.55, m_Format.PreisText(a->Preis), Qt::AlignRight)
        .textImFeld(152.40, 2.12, 23.55, m_Format.PreisText(a->Verkauft ? a->Preis : 0.0),
                    Qt::AlignRight);
    return band;
}

TBerichtBand
TVeQrpAbschlussdaten::QrBndTotalBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const
{
    const double umsatz = abschnitt.Umsatz;
    // The payout after the levies is printed as "Total Gewinn".
    const double auszahlung = abschnitt.Auszahlung;
    TBerichtBand band(27.52, kBandBreite);
    band.linieOben(TBerichtLinie::Schwarz)
        .text(124.88, 4.23, QStringLiteral("Total Umsatz"))
        .textImFeld(152.40, 4.23, 23.55, m_Format.PreisText(umsatz), Qt::AlignRight)
        .textBis(146.05, 10.58, QStringLiteral("Total Gewinn"), kFett)
        .textImFeld(152.40, 10.58, 23.55, m_Format.PreisText(auszahlung), Qt::AlignRight, kFett);
    return band;
}
