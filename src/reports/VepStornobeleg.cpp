/*
 * Builds the cancellation slip from the Angaben that StornoDrucken stores. It has a title band
 * with the sale and the cancellation, a reason line when one is given, the receipt's column heads
 * and article rows, and a band with the amount to pay back.
 */
#include "VepStornobeleg.h"

#include "reports/VepQuittung.h"

namespace {
constexpr double kPreisLinks = 146.05;
constexpr double kPreisBreite = 15.88;
} // namespace

bool TVeQrpStornobeleg::StornoDrucken(TVeoBoersenInfo& info, const Angaben& angaben)
{
    // Stored before Drucken, because BaenderAusgeben reads only this copy.
    m_Angaben = angaben;
    return Drucken(info);
}

void TVeQrpStornobeleg::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    const Angaben& a = m_Angaben;
    TBerichtBand titel(42.0, kBandBreite);
    titel.text(0, 10.0, QStringLiteral("Storno"), {QStringLiteral("Arial"), 40});
    // A time that does not parse gives an invalid QDateTime, so the sale's date is printed empty.
    const QDateTime verkauft = QDateTime::fromString(a.VerkaufZeit, Qt::ISODateWithMs);
    titel
        .text(0, 27.0,
              (a.Beleg > 0 ? QStringLiteral("zu Beleg %1, ").arg(a.Beleg) : QString()) +
                  QStringLiteral("Verkauf vom %1 an %2")
                      .arg(verkauft.toString(QStringLiteral("dd.MM.yyyy HH:mm")), a.VerkaufKasse),
              {QStringLiteral("Arial"), 12, true})
        .text(0, 33.5,
              QStringLiteral("Storniert am %1 an %2")
                  .arg(a.Zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm")), a.Kasse));
    aufbau.band(titel);
    // A reason made only of blanks prints no band.
    if (!a.Grund.trimmed().isEmpty()) {
        TBerichtBand grund(8.0, kBandBreite);
        grund.text(0, 1.0,
                   QStringLiteral("Grund: ") +
                       TBerichtBand::gekuerzt(a.Grund.trimmed(), kBandBreite - 15.0));
        aufbau.band(grund);
    }

    aufbau.band(TVeQrpQuittung::Spaltenkoepfe());
    // Rows are numbered from 1 in the order the articles are listed.
    for (size_t i = 0; i < a.Artikel.size(); ++i)
        aufbau.band(TVeQrpQuittung::Artikelzeile(int32_t(i + 1), a.Artikel[i].ArtikelNummer,
                                                 a.Artikel[i].Beschreibung, a.Artikel[i].Preis));
    TBerichtBand summe(12.0, kBandBreite);
    summe.linieOben(TBerichtLinie::GrauStrichPunkt)
        .textImFeld(90.0, 2.5, 54.0, QStringLiteral("Zurückzuzahlen:"), Qt::AlignRight,
                    {QStringLiteral("Arial"), 10, true})
        .textImFeld(kPreisLinks, 2.5, kPreisBreite, m_Format.PreisText(a.Betrag), Qt::AlignRight,
                    {QStringLiteral("Arial"), 10, true});
    aufbau.band(summe);
}
