/*
 * Builds the short closing report from the settlement and bazaar data held by the base class.
 * BaenderAusgeben sets the order: the data band from daten, a column head from kopf, one row per
 * settlement section from zeile, then a totals band that zeile also builds. Heads, rows and totals
 * all place their texts through kSpalten, so the columns line up. A fresh head on a new page is
 * added each time the rows on the current page reach their limit. BoersenInfo and m_Abrechnung are
 * expected to be set before output.
 */
#include "VepKurzabschluss.h"

#include "data/VeoPersonenListe.h"
#include "platform/Uhr.h"

namespace {

const TBerichtSchrift kSchrift{QStringLiteral("Arial"), 9};
const TBerichtSchrift kFett{QStringLiteral("Arial"), 9, true};

// Left edge, width in mm and alignment of the seven columns. The head list in kopf and the value
// lists given to zeile follow this order, with one entry per column.
constexpr TBerichtSpalte kSpalten[] = {{0, 10, Qt::AlignRight},    {13, 16, Qt::AlignLeft},
                                       {31, 62, Qt::AlignLeft},    {95, 18, Qt::AlignRight},
                                       {115, 16, Qt::AlignRight},  {133, 24, Qt::AlignRight},
                                       {160, 25.2, Qt::AlignRight}};

// Fits the title at 3 mm and five data rows from 14 mm in steps of kDatenZeile, so the last row
// sits at 36 mm.
constexpr double kDatenHoehe = 46.0;
constexpr double kDatenZeile = 5.5;
constexpr double kKopfHoehe = 8.0;
constexpr double kZeilenHoehe = 5.5;
constexpr double kSummenHoehe = 13.0; // totals and what vendors still owe

} // namespace

TVeQrpKurzabschluss::TVeQrpKurzabschluss()
{
    m_Seitenzahlen = true;
}

QString TVeQrpKurzabschluss::Dateiname() const
{
    // Without bazaar data there is no file name, and the result is an empty string.
    return BoersenInfo ? DateiName(QStringLiteral("Schlussabrechnung kurz"), *BoersenInfo)
                       : QString();
}

TBerichtBand TVeQrpKurzabschluss::daten() const
{
    // An ended bazaar keeps the day of its end; a running one ends today.
    const bool beendet = !BoersenInfo->BoerseActive && BoersenInfo->BoersenAbschlussDatum != 0.0;
    // A stored end date of 0.0 counts as none, so an inactive bazaar without one also shows today.
    const TDateTime ende =
        beendet ? BoersenInfo->BoersenAbschlussDatum : TVeoFormat::AlsDatum(Uhr::jetzt());
    const TVeoAbschlussZahlen& z = m_Abrechnung->Zahlen();
    // The loop indexes all four lists by the length of links, so they must keep the same length:
    // five labels and five values per side.
    const QStringList links{QStringLiteral("Titel der Börse"), QStringLiteral("Startdatum"),
                            QStringLiteral("Enddatum"), QStringLiteral("Abgaben in %"),
                            QStringLiteral("Einmalige Abgabe in %1").arg(m_Format.Waehrung())};
    const QStringList linkeWerte{
        BoersenInfo->Titel, TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum),
        TVeoFormat::KurzesDatum(ende), TVeoAbschlussZahlen::ProzentText(BoersenInfo->AbgabeProzent),
        m_Format.PreisText(BoersenInfo->AbgabeBetrag)};
    const QStringList rechts{
        QStringLiteral("Umsatz"), QStringLiteral("Gewinn"), QStringLiteral("Angebotene Artikel"),
        QStringLiteral("Verkaufte Artikel"), QStringLiteral("Nicht verkaufte Artikel")};
    const QStringList rechteWerte{m_Format.PreisText(z.Umsatz), m_Format.PreisText(z.Gewinn),
                                  QString::number(z.Angeboten), QString::number(z.Verkauft),
                                  QString::number(z.NichtVerkauft)};
    TBerichtBand band(kDatenHoehe, kBandBreite);
    band.text(0, 3.0, QStringLiteral("Schlussabrechnung – Kurzfassung"),
              {QStringLiteral("Arial"), 16, false, true});
    for (int i = 0; i < links.size(); ++i) {
        const double y = 14.0 + i * kDatenZeile;
        // The left value is cut to its 52 mm box, so a long title stops at 92 mm, before the
        // right-hand labels at 100 mm.
        band.text(0, y, links[i], kSchrift)
            .textImFeld(40, y, 52, TBerichtBand::gekuerzt(linkeWerte[i], 52, kSchrift),
                        Qt::AlignLeft, kSchrift)
            .text(100, y, rechts[i], kSchrift)
            .textImFeld(140, y, 45.2, rechteWerte[i], Qt::AlignRight, kSchrift);
    }
    return band;
}

TBerichtBand TVeQrpKurzabschluss::kopf(bool neueSeite) const
{
    TBerichtBand band(kKopfHoehe, kBandBreite);
    // Heads after the first start a new page; the first one follows the data band on the same
    // page.
    if (neueSeite)
        band.neueSeite();
    band.linieUnten(TBerichtLinie::Schwarz);
    const QStringList koepfe{QStringLiteral("Nr."),       QStringLiteral("Initialen"),
                             QStringLiteral("Name"),      QStringLiteral("angeboten"),
                             QStringLiteral("verkauft"),  QStringLiteral("Umsatz"),
                             QStringLiteral("Auszahlung")};
    return band.spaltenTexte(kSpalten, 3.0, koepfe, kFett, TBerichtBand::Zeilenart::Titel);
}

TBerichtBand TVeQrpKurzabschluss::zeile(const QStringList& werte, bool summe) const
{
    // A totals row is taller, bold and ruled above, which leaves room for the second line added to
    // it.
    TBerichtBand band(summe ? kSummenHoehe : kZeilenHoehe, kBandBreite);
    if (summe)
        band.linieOben(TBerichtLinie::Schwarz);
    return band.spaltenTexte(kSpalten, summe ? 1.5 : 1.0, werte, summe ? kFett : kSchrift);
}

void TVeQrpKurzabschluss::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    aufbau.band(daten());
    aufbau.band(kopf(false));
    // aufSeite counts the rows on the current page against platz. With 100 sections, 32 rows go on
    // the first page, the 33rd starts page two with a new head and 41 rows, and the remaining 27
    // go on page three.
    int aufSeite = 0;
    int platz = kZeilenErsteSeite;
    for (const TVeoAbrechnung::Abschnitt& a : m_Abrechnung->Abschnitte()) {
        if (aufSeite == platz) {
            aufbau.band(kopf(true));
            aufSeite = 0;
            platz = kZeilenProSeite;
        }
        const TVeoPersonen* p = a.Anbieter;
        // A section without a vendor is named Ohne Anbieter and leaves number and initials blank;
        // a vendor without a first name shows only the surname.
        const QString name = !p ? QStringLiteral("Ohne Anbieter")
                             : p->Vorname.isEmpty()
                                 ? p->Name
                                 : QStringLiteral("%1, %2").arg(p->Name, p->Vorname);
        aufbau.band(zeile({p ? QString::number(int32_t{p->PersonenNummer}) : QString(),
                           p ? p->Initialen : QString(), name, QString::number(a.Artikel.size()),
                           QString::number(a.AnzahlVerkauft), m_Format.PreisText(a.Umsatz),
                           m_Format.PreisText(a.Auszahlung)},
                          false));
        ++aufSeite;
    }
    const TVeoAbrechnung::Summe summe = m_Abrechnung->Summen();
    TBerichtBand summen =
        zeile({QString(), QString(), QStringLiteral("Total"), QString::number(summe.Angeboten),
               QString::number(summe.Verkauft), m_Format.PreisText(summe.Umsatz),
               m_Format.PreisText(summe.Auszahlung)},
              true);
    // What vendors still owe goes on a second line of the totals band at 7 mm. Its label sits in
    // the name column and the amount in the payout column's box, so it lines up with the payouts
    // above.
    summen.text(kSpalten[2].links, 7.0, QStringLiteral("Von Anbietern noch zu zahlen"), kFett)
        .textImFeld(kSpalten[6].links, 7.0, kSpalten[6].breite,
                    m_Format.PreisText(m_Abrechnung->Zahlen().NochZuZahlen),
                    kSpalten[6].ausrichtung, kFett);
    aufbau.band(summen);
}
