/*
 * Lays out the receipt as a run of bands. The title can carry the receipt number, its barcode and
 * a copy mark. Then come the column heads, one row per article, the total with the article count,
 * and, when an amount handed over was entered, the change or the shortfall. QuittungDrucken stores
 * its arguments in the public fields and hands over to the base class's Drucken. Spaltenkoepfe and
 * Artikelzeile are static and use their own format, so other slips can share them.
 */
#include "VepQuittung.h"

namespace {
// The price box runs from 146.05 to 161.93 mm; descriptions start at 61.38 mm and get the 84.67 mm
// up to it.
constexpr double kPreisLinks = 146.05;
constexpr double kPreisBreite = 15.88;
constexpr double kBeschreibungLinks = 61.38;
} // namespace

TVeQrpQuittung::TVeQrpQuittung()
{
    m_FussHoehe = 14.82;
    m_DatumLinks = 154.52;
    m_DatumOben = 2.12;
}

bool TVeQrpQuittung::QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf,
                                     double gegeben, int32_t beleg, const QString& kopie)
{
    ArtikelListe = &verkauf;
    Gegeben = gegeben;
    Beleg = beleg;
    Kopie = kopie;
    return Drucken(info);
}

QString TVeQrpQuittung::BelegCode(int32_t beleg)
{
    // B plus the number padded with zeros to seven digits: 42 gives B0000042. Longer numbers are
    // not cut.
    return QStringLiteral("B%1").arg(beleg, 7, 10, QLatin1Char('0'));
}

void TVeQrpQuittung::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    TBerichtBand titel(50.80, kBandBreite);
    titel.text(0, 16.93, QStringLiteral("Quittung"), {QStringLiteral("Arial"), 40});
    // Beside the title: the number the sales list finds the sale by.
    if (Beleg > 0)
        titel
            .text(118.0, 12.0, QStringLiteral("Beleg %1").arg(Beleg),
                  {QStringLiteral("Arial"), 16, true})
            .strichcode(118.0, 21.0, BelegCode(Beleg), 10.0);
    if (!Kopie.isEmpty())
        titel.text(0, 36.0, QStringLiteral("Kopie"), {QStringLiteral("Arial"), 16, true})
            .text(22.0, 37.5, Kopie);
    aufbau.band(titel);

    aufbau.band(Spaltenkoepfe());

    // Without a list the receipt has no rows and shows a total of zero.
    const int32_t anzahl = ArtikelListe ? ArtikelListe->Anzahl() : 0;
    for (int32_t i = 0; i < anzahl; ++i)
        aufbau.band(BndArtikelBeforePrint(i));

    // The count under the total, within the band's height: the customer
    // compares it with the articles in the bag.
    TBerichtBand total(10.58, kBandBreite);
    total.linieOben(TBerichtLinie::GrauStrichPunkt)
        .text(137.58, 2.12, QStringLiteral("Total:"))
        .textImFeld(kPreisLinks, 2.12, kPreisBreite,
                    m_Format.PreisText(ArtikelListe ? ArtikelListe->Total() : 0.0), Qt::AlignRight)
        .text(137.58, 6.35, QStringLiteral("Artikel:"))
        .textImFeld(kPreisLinks, 6.35, kPreisBreite, QString::number(anzahl), Qt::AlignRight);
    aufbau.band(total);
    // A zero or negative amount handed over counts as not entered.
    if (Gegeben <= 0.0)
        return;
    const double summe = ArtikelListe ? ArtikelListe->Total() : 0.0;
    // Exact payment counts as enough and shows zero change. With a total of 12.50, a payment of
    // 20.00 prints Rückgeld 7.50 and a payment of 10.00 prints Fehlt 2.50.
    const bool reicht = Gegeben >= summe;
    // The labels end before the price box, whatever the amount's width.
    TBerichtBand zahlung(10.58, kBandBreite);
    zahlung.textImFeld(115.0, 2.12, 29.0, QStringLiteral("Gegeben:"), Qt::AlignRight)
        .textImFeld(kPreisLinks, 2.12, kPreisBreite, m_Format.PreisText(Gegeben), Qt::AlignRight)
        .textImFeld(115.0, 6.35, 29.0,
                    reicht ? QStringLiteral("Rückgeld:") : QStringLiteral("Fehlt:"), Qt::AlignRight)
        .textImFeld(kPreisLinks, 6.35, kPreisBreite,
                    m_Format.PreisText(reicht ? Gegeben - summe : summe - Gegeben), Qt::AlignRight);
    aufbau.band(zahlung);
}

TBerichtBand TVeQrpQuittung::Spaltenkoepfe()
{
    TBerichtBand koepfe(10.58, kBandBreite);
    koepfe.linieUnten(TBerichtLinie::GrauStrichPunkt)
        .text(0, 4.23, QStringLiteral("Pos."))
        .text(21.17, 4.23, QStringLiteral("Artikelnummer"))
        .text(kBeschreibungLinks, 4.23, QStringLiteral("Artikel"))
        .textImFeld(kPreisLinks, 4.23, kPreisBreite, QStringLiteral("Preis"), Qt::AlignRight);
    return koepfe;
}

TBerichtBand TVeQrpQuittung::Artikelzeile(int32_t position, int32_t artikelNummer,
                                          const QString& beschreibung, double preis)
{
    // Being static, it uses a local format instead of m_Format.
    const TVeoFormat format;
    TBerichtBand zeile(8.47, kBandBreite);
    zeile.text(0.26, 2.12, QString::number(position))
        .text(21.17, 2.12, format.BarcodeText(artikelNummer))
        // Nothing limits a description's length: one too long for the space
        // before the price box is cut short instead of running into the price.
        .text(kBeschreibungLinks, 2.12,
              TBerichtBand::gekuerzt(beschreibung, kPreisLinks - kBeschreibungLinks))
        .textImFeld(kPreisLinks, 2.12, kPreisBreite, format.PreisText(preis), Qt::AlignRight);
    return zeile;
}

TBerichtBand TVeQrpQuittung::BndArtikelBeforePrint(int32_t i) const
{
    // Expects ArtikelListe to be set and i to be below its count, as the loop in BaenderAusgeben
    // ensures; positions count from 1.
    const TVeoArtikel* a = ArtikelListe->Artikel(i);
    return Artikelzeile(i + 1, a->ArtikelNummer, a->Beschreibung, a->Preis);
}
