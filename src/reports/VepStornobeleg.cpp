#include "VepStornobeleg.h"

namespace {
constexpr double kPreisLinks = 146.05;
constexpr double kPreisBreite = 15.88;
constexpr double kBeschreibungLinks = 61.38;
} // namespace

bool TVeQrpStornobeleg::StornoDrucken(TVeoBoersenInfo& info, const Angaben& angaben)
{
    m_Angaben = angaben;
    return Drucken(info);
}

void TVeQrpStornobeleg::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    const Angaben& a = m_Angaben;
    TBerichtBand titel(42.0, kBandBreite);
    titel.text(0, 10.0, QStringLiteral("Storno"), {QStringLiteral("Arial"), 40});
    const QDateTime verkauft = QDateTime::fromString(a.VerkaufZeit, Qt::ISODateWithMs);
    titel
        .text(0, 27.0,
              (a.Beleg > 0 ? QStringLiteral("zu Beleg %1, ").arg(a.Beleg) : QString()) +
                  QStringLiteral("Verkauf vom %1 an %2")
                      .arg(QLocale().toString(verkauft, QLocale::ShortFormat), a.VerkaufKasse),
              {QStringLiteral("Arial"), 12, true})
        .text(0, 33.5,
              QStringLiteral("Storniert am %1 an %2")
                  .arg(QLocale().toString(a.Zeit, QLocale::ShortFormat), a.Kasse));
    aufbau.band(titel);
    if (!a.Grund.trimmed().isEmpty()) {
        TBerichtBand grund(8.0, kBandBreite);
        grund.text(0, 1.0,
                   QStringLiteral("Grund: ") +
                       TBerichtBand::gekuerzt(a.Grund.trimmed(), kBandBreite - 15.0));
        aufbau.band(grund);
    }

    TBerichtBand koepfe(10.58, kBandBreite);
    koepfe.linieUnten(TBerichtLinie::GrauStrichPunkt)
        .text(0, 4.23, QStringLiteral("Pos."))
        .text(21.17, 4.23, QStringLiteral("Artikelnummer"))
        .text(kBeschreibungLinks, 4.23, QStringLiteral("Artikel"))
        .textImFeld(kPreisLinks, 4.23, kPreisBreite, QStringLiteral("Preis"), Qt::AlignRight);
    aufbau.band(koepfe);
    for (size_t i = 0; i < a.Artikel.size(); ++i) {
        const TVeoArtikelZeile& z = a.Artikel[i];
        TBerichtBand zeile(8.47, kBandBreite);
        zeile.text(0.26, 2.12, QString::number(i + 1))
            .text(21.17, 2.12, m_Format.BarcodeText(z.ArtikelNummer))
            .text(kBeschreibungLinks, 2.12,
                  TBerichtBand::gekuerzt(z.Beschreibung, kPreisLinks - kBeschreibungLinks))
            .textImFeld(kPreisLinks, 2.12, kPreisBreite, m_Format.PreisText(z.Preis),
                        Qt::AlignRight);
        aufbau.band(zeile);
    }
    TBerichtBand summe(12.0, kBandBreite);
    summe.linieOben(TBerichtLinie::GrauStrichPunkt)
        .textImFeld(90.0, 2.5, 54.0, QStringLiteral("Zurückzuzahlen:"), Qt::AlignRight,
                    {QStringLiteral("Arial"), 10, true})
        .textImFeld(kPreisLinks, 2.5, kPreisBreite, m_Format.PreisText(a.Betrag), Qt::AlignRight,
                    {QStringLiteral("Arial"), 10, true});
    aufbau.band(summe);
}
