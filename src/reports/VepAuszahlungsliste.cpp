/*
 * Prints the payout list and exports the settlement as CSV files. BaenderAusgeben walks the
 * settlement's sections and puts a heading band before every kAnbieterProSeite-th row. Each
 * section gets one signature row, and a single totals band that also carries the amount vendors
 * still owe comes last. kopf, zeile and kontaktZeigen build these bands over the shared kSpalten
 * table. The export functions take the folder from g_Ordner when it is set, otherwise from a
 * dialog, and pass both file names to TVeoExport.
 */
#include "VepAuszahlungsliste.h"

#include "data/VeoExport.h"
#include "data/VeoPersonenListe.h"
#include "platform/Meldung.h"

#include <QDir>
#include <QFileDialog>

namespace {

const TBerichtSchrift kSchrift{QStringLiteral("Arial"), 9};
const TBerichtSchrift kFett{QStringLiteral("Arial"), 9, true};
const TBerichtSchrift kKlein{QStringLiteral("Arial"), 7};

// The columns. The last one, "Erhalten", is
// the room for the vendor's signature; name and first name are wide enough
// to give up room for a further column.
constexpr TBerichtSpalte kSpalten[] = {
    {0, 9, Qt::AlignRight},    {11, 13, Qt::AlignLeft},   {25, 25, Qt::AlignLeft},
    {51, 20, Qt::AlignLeft},   {72, 16, Qt::AlignRight},  {89, 14, Qt::AlignRight},
    {104, 17, Qt::AlignRight}, {122, 19, Qt::AlignRight}, {144, 41.2, Qt::AlignLeft}};

constexpr double kTitelHoehe = 12.0;
constexpr double kKopfHoehe = 9.0;
constexpr double kZeilenHoehe = 9.0; // high enough to sign in
constexpr double kSummenHoehe = 8.0;
constexpr double kNochZuZahlenHoehe = 5.0; // below the totals, within a full page

// When non-empty, Exportieren uses this folder without showing the dialog.
QString g_Ordner; // set by tests

} // namespace

TVeQrpAuszahlungsliste::TVeQrpAuszahlungsliste()
{
    // With page numbers on, the base report lays out the whole document before the first page is
    // shown.
    m_Seitenzahlen = true;
}

QString TVeQrpAuszahlungsliste::Dateiname() const
{
    return BoersenInfo ? DateiName(QStringLiteral("Auszahlungsliste"), *BoersenInfo) : QString();
}

TBerichtBand TVeQrpAuszahlungsliste::kopf(bool neueSeite) const
{
    // Title and headings share one 21-high band, so headings never end up on a different page from
    // the title.
    TBerichtBand titel(kTitelHoehe + kKopfHoehe, kBandBreite);
    // The first heading goes onto the page the run already opened. Every later heading starts a
    // new page.
    if (neueSeite)
        titel.neueSeite();
    titel.text(0, 2.0, QStringLiteral("Auszahlungsliste"), {QStringLiteral("Arial"), 14, true})
        .linieUnten(TBerichtLinie::Schwarz);
    if (Reihenfolge == TVeoAbrechnung::Reihenfolge::Name)
        titel.textBis(kBandBreite, 4.0, QStringLiteral("nach Name geordnet"), kSchrift);
    const QStringList koepfe{
        QStringLiteral("Nr."),     QStringLiteral("Initialen"),  QStringLiteral("Name"),
        QStringLiteral("Vorname"), QStringLiteral("angeboten"),  QStringLiteral("verkauft"),
        QStringLiteral("Umsatz"),  QStringLiteral("Auszahlung"), QStringLiteral("Erhalten")};
    // The headings sit 14.5 below the band's top, under the title's rule at 12.
    titel.spaltenTexte(kSpalten, kTitelHoehe + 2.5, koepfe, kFett, TBerichtBand::Zeilenart::Titel);
    return titel;
}

TBerichtBand TVeQrpAuszahlungsliste::zeile(const QStringList& werte, bool summe,
                                           double darunter) const
{
    // The height grows by darunter. The totals band uses this to hold the owed line below its
    // figures.
    TBerichtBand band((summe ? kSummenHoehe : kZeilenHoehe) + darunter, kBandBreite);
    if (summe)
        band.linieOben(TBerichtLinie::Schwarz);
    else
        band.linieUnten(TBerichtLinie::GrauStrichPunkt); // the line to sign on
    return band.spaltenTexte(kSpalten, summe ? 2.5 : 2.0, werte, summe ? kFett : kSchrift);
}

// How to reach a vendor who does not come to the payout: small, below the
// name, across to the payout (the figures stand higher).
void TVeQrpAuszahlungsliste::kontaktZeigen(TBerichtBand& band, const TVeoPersonen& p) const
{
    QStringList kontakt;
    for (const QString& teil : {p.Telefon, p.EMail})
        if (!teil.isEmpty())
            kontakt.append(teil);
    if (kontakt.isEmpty())
        return;
    // This width spans from the Name column to the end of the Auszahlung column: 122 + 19 - 25 =
    // 116.
    const double breite = kSpalten[7].links + kSpalten[7].breite - kSpalten[2].links;
    const QString text = kontakt.join(QStringLiteral("  "));
    // The contact text sits at 5.6, under the name at 2.0 and within the 9-high row.
    band.textImFeld(kSpalten[2].links, 5.6, breite, TBerichtBand::gekuerzt(text, breite, kKlein),
                    Qt::AlignLeft, kKlein);
}

void TVeQrpAuszahlungsliste::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    const auto& abschnitte = m_Abrechnung->Abschnitte();
    for (size_t i = 0; i < abschnitte.size(); ++i) {
        // Rows 0, 23, 46 and so on get a heading. Only row 0's heading does not start a new page.
        if (i % kAnbieterProSeite == 0)
            aufbau.band(kopf(i > 0));
        const TVeoAbrechnung::Abschnitt& a = abschnitte[i];
        const TVeoPersonen* p = a.Anbieter;
        // The section without vendor shows an empty number, initials and first name, with "Ohne
        // Anbieter" as the name.
        TBerichtBand band =
            zeile({p ? QString::number(int32_t{p->PersonenNummer}) : QString(),
                   p ? p->Initialen : QString(), p ? p->Name : QStringLiteral("Ohne Anbieter"),
                   p ? p->Vorname : QString(), QString::number(a.Artikel.size()),
                   QString::number(a.AnzahlVerkauft), m_Format.PreisText(a.Umsatz),
                   m_Format.PreisText(a.Auszahlung)},
                  false);
        if (p)
            kontaktZeigen(band, *p);
        aufbau.band(band);
    }
    // With no sections the loop places no heading, so one is added here to keep the totals under
    // column headings.
    if (abschnitte.empty())
        aufbau.band(kopf(false));
    const TVeoAbschlussZahlen& z = m_Abrechnung->Zahlen();
    const TVeoAbrechnung::Summe summe = m_Abrechnung->Summen();
    TBerichtBand summen =
        zeile({QString(), QString(), QStringLiteral("Total"), QString(),
               QString::number(summe.Angeboten), QString::number(summe.Verkauft),
               m_Format.PreisText(summe.Umsatz), m_Format.PreisText(summe.Auszahlung)},
              true, kNochZuZahlenHoehe);
    // Neither paid out nor profit: payouts, profit and this make the takings.
    // On the totals' band, so that it never starts a page of its own.
    summen.textImFeld(kSpalten[2].links, kSummenHoehe,
                      kSpalten[5].links + kSpalten[5].breite - kSpalten[2].links,
                      QStringLiteral("Von Anbietern noch zu zahlen"), Qt::AlignLeft, kFett);
    // The amount sits in the Auszahlung column at y = 8, inside the totals band's extra 5 mm. Its
    // label spans the Name to verkauft columns.
    summen.textImFeld(kSpalten[7].links, kSummenHoehe, kSpalten[7].breite,
                      m_Format.PreisText(z.NochZuZahlen), kSpalten[7].ausrichtung, kFett);
    aufbau.band(summen);
}

namespace AbrechnungExport {

void OrdnerVorgeben(const QString& ordner)
{
    g_Ordner = ordner;
}

QString AuszahlungslisteDatei(const QString& ordner, const TVeoBoersenInfo& info)
{
    // Both names come from the same base naming rule, with ".csv" appended and joined to the
    // folder.
    return QDir(ordner).filePath(
        TVeQrpAbrechnungsBericht::DateiName(QStringLiteral("Auszahlungsliste"), info) +
        QStringLiteral(".csv"));
}

QString ArtikelDatei(const QString& ordner, const TVeoBoersenInfo& info)
{
    return QDir(ordner).filePath(
        TVeQrpAbrechnungsBericht::DateiName(QStringLiteral("Artikel"), info) +
        QStringLiteral(".csv"));
}

void Exportieren(const TVeoBoersenInfo& info, const TVeoArtikelListe& artikel, QWidget* eltern)
{
    const QString ordner =
        !g_Ordner.isEmpty()
            ? g_Ordner
            : QFileDialog::getExistingDirectory(
                  eltern, QStringLiteral("Ordner für die Auszahlungsliste und die Artikel wählen"));
    // A cancelled dialog returns an empty path, so nothing is written.
    if (ordner.isEmpty())
        return;
    const QString auszahlung = AuszahlungslisteDatei(ordner, info);
    const QString liste = ArtikelDatei(ordner, info);
    TVeoFehler f;
    // The two writes short-circuit: if the payout list fails, the article file is not attempted. f
    // reports whichever write failed, and the payout file stays on disk when only the second write
    // fails.
    if (!TVeoExport::AuszahlungslisteSchreiben(auszahlung, info, artikel, &f) ||
        !TVeoExport::ArtikelSchreiben(liste, artikel, &f)) {
        MeldungFehler(f);
        return;
    }
    MeldungInformation(
        QStringLiteral("Die Auszahlungsliste und die Artikel wurden "
                       "geschrieben:\n\n%1\n%2")
            .arg(QDir::toNativeSeparators(auszahlung), QDir::toNativeSeparators(liste)));
}

} // namespace AbrechnungExport
