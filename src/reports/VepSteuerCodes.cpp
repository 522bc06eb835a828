#include "VepSteuerCodes.h"

#include "platform/BerichtAusgabe.h"

namespace {

QString ohneStartStopp(const QString& text)
{
    return text.mid(1, text.size() - 2);
}

} // namespace

void TVepQrSteuerCodes::QuickRepBeforePrint()
{
    m_LblQrVerkaufAbschlussCode = m_Format.BarcodeText(900001);
    m_LblQrQuittungCode = m_Format.BarcodeText(900002);
    m_LblQrAnbieterCode = m_Format.BarcodeText(900003);
    m_LblQrArtikelCode = m_Format.BarcodeText(900004);
}

TBerichtDokument TVepQrSteuerCodes::Erzeugen()
{
    QuickRepBeforePrint();
    constexpr double kBreite = 189.97;
    TBerichtBand kopf(34.66, kBreite);
    kopf.text(8.47, 6.35, QStringLiteral("VEK-Steuercodes"), {QStringLiteral("Arial"), 20})
        .rechteck(0, 19.05, kBreite, 0.53);
    TBerichtAufbau aufbau(QStringLiteral("VEK-Steuercodes"), {10, 10, 10, 10}, kopf);

    struct Befehl
    {
        QString text;
        const QString& code;
        double textLinks, textOben, textBreite, codeOben;
    };
    const Befehl befehle[] = {
        {QStringLiteral("Verkauf abschliessen"), m_LblQrVerkaufAbschlussCode, 69.32, 6.35, 52.12,
         12.70},
        {QStringLiteral("Quittung drucken"), m_LblQrQuittungCode, 71.97, 59.27, 46.83, 65.62},
        {QStringLiteral("Anbieter erfassen"), m_LblQrAnbieterCode, 71.97, 112.18, 46.83, 118.53},
        {QStringLiteral("Artikel erfassen"), m_LblQrArtikelCode, 71.97, 165.10, 46.83, 171.45},
    };
    const TBerichtSchrift schrift{QStringLiteral("Arial"), 14};
    TBerichtBand codes(251.88, kBreite);
    for (const Befehl& b : befehle)
        codes
            .textImFeld(b.textLinks, b.textOben, b.textBreite, b.text, Qt::AlignHCenter, schrift,
                        6.35)
            .strichcode(71.97, b.codeOben, ohneStartStopp(b.code), kBalkenHoehe, kModulMm);
    aufbau.band(codes);
    aufbau.band(kassenSeite()); // fills its own page
    return aufbau.fertig();
}

TBerichtBand TVepQrSteuerCodes::kassenSeite() const
{
    struct Befehl
    {
        QString text;
        int32_t code;
    };
    const QString w = m_Format.Waehrung();
    const Befehl befehle[] = {
        {QStringLiteral("Letzten Artikel zurücknehmen"), 910001},
        {QStringLiteral("Gegeben %1 5").arg(w), 920005},
        {QStringLiteral("Gegeben %1 10").arg(w), 920010},
        {QStringLiteral("Gegeben %1 20").arg(w), 920020},
        {QStringLiteral("Gegeben %1 50").arg(w), 920050},
        {QStringLiteral("Gegeben %1 100").arg(w), 920100},
    };
    const TBerichtSchrift schrift{QStringLiteral("Arial"), 14};
    constexpr double kAbstand = 41.98; // six commands in the height of the first page's four
    TBerichtBand codes(251.88, 189.97);
    double oben = 6.35;
    for (const Befehl& b : befehle) {
        codes.textImFeld(40.0, oben, 110.0, b.text, Qt::AlignHCenter, schrift, 6.35)
            .strichcode(71.97, oben + 6.35, ohneStartStopp(m_Format.BarcodeText(b.code)),
                        kBalkenHoehe, kModulMm);
        oben += kAbstand;
    }
    return codes;
}

bool TVepQrSteuerCodes::Drucken()
{
    return BerichtAusgabe::Drucken(Erzeugen(), Eltern);
}
