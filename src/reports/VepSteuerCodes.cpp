/*
 * Builds the control-code sheet as a report document. QuickRepBeforePrint fetches the barcode
 * texts of the four checkout commands, Erzeugen lays them out under a title band, and kassenSeite
 * adds the take-back and note codes as a second band. Drucken builds the document anew on each
 * call.
 */
#include "VepSteuerCodes.h"

#include "data/VeoSteuercodes.h"
#include "platform/BerichtAusgabe.h"

#include <vector>

namespace {

// Drops the first and the last character of the barcode text before it is drawn.
QString ohneStartStopp(const QString& text)
{
    return text.mid(1, text.size() - 2);
}

} // namespace

void TVepQrSteuerCodes::QuickRepBeforePrint()
{
    // Must run before the layout is built: the command table in Erzeugen holds references to these
    // four members, not copies.
    m_LblQrVerkaufAbschlussCode = m_Format.BarcodeText(Steuercode::VerkaufAbschliessen);
    m_LblQrQuittungCode = m_Format.BarcodeText(Steuercode::QuittungDrucken);
    m_LblQrAnbieterCode = m_Format.BarcodeText(Steuercode::AnbieterErfassen);
    m_LblQrArtikelCode = m_Format.BarcodeText(Steuercode::ArtikelErfassen);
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
    // The commands are about 52.92 mm apart (59.27 − 6.35); each code starts 6.35 mm below its
    // text, and every bar pattern begins at 71.97 mm.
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
    std::vector<Befehl> befehle{
        {QStringLiteral("Letzten Artikel zurücknehmen"), Steuercode::LetztenArtikelZuruecknehmen}};
    // One command per note: its code is the Gegeben base plus the note's value.
    for (int32_t note : Steuercode::Noten)
        befehle.push_back({QStringLiteral("Gegeben %1 %2").arg(m_Format.Waehrung()).arg(note),
                           Steuercode::Gegeben + note});
    const TBerichtSchrift schrift{QStringLiteral("Arial"), 14};
    // With six commands the last text starts at 6.35 + 5 × 41.98 = 216.25 mm and its bars end at
    // 222.60 + 15 = 237.60 mm, inside the 251.88 mm band. A seventh command would start at 258.23
    // mm, beyond the band.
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
