/*
 * Stores a copy of the shift and prints its slip: a title, six label and value rows in 14 pt with
 * the values at 50 mm, then one signature band for the person who counts and hands over and one
 * for the person who takes over.
 */
#include "VepSchichtzettel.h"

namespace {

QString moment(const QDateTime& zeit)
{
    // An invalid time prints Beginn der Börse; a valid one is shown in local time.
    return zeit.isValid() ? TVeoFormat::DatumUndZeit(zeit.toLocalTime())
                          : QStringLiteral("Beginn der Börse");
}

} // namespace

bool TVeQrpSchichtzettel::SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht)
{
    Schicht = schicht;
    return Drucken(info);
}

void TVeQrpSchichtzettel::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    TBerichtBand titel(25.4, kBandBreite);
    titel.text(0, 8.47, QStringLiteral("Kassenwechsel"), {QStringLiteral("Arial"), 28});
    aufbau.band(titel);

    const TBerichtSchrift gross{QStringLiteral("Arial"), 14};
    const struct
    {
        QString name, wert;
    } zeilen[] = {
        {QStringLiteral("Kasse:"), Schicht.Kasse},
        {QStringLiteral("Schicht:"), QString::number(Schicht.Nummer)},
        {QStringLiteral("Von:"), moment(Schicht.Beginn)},
        {QStringLiteral("Bis:"), moment(Schicht.Ende)},
        {QStringLiteral("Verkäufe:"), QString::number(Schicht.Verkaeufe)},
        {QStringLiteral("Einnahmen:"), m_Format.BetragText(Schicht.Summe)},
    };
    for (const auto& z : zeilen) {
        TBerichtBand zeile(10.58, kBandBreite);
        zeile.text(0, 2.12, z.name, gross).text(50.0, 2.12, z.wert, gross);
        aufbau.band(zeile);
    }

    // Counted and handed over: a line for each of the two.
    for (const QString& wer :
         {QStringLiteral("Gezählt und übergeben von:"), QStringLiteral("Übernommen von:")}) {
        TBerichtBand unterschrift(25.4, kBandBreite);
        // A 100 mm box, 0.26 mm high, under the label serves as the line to sign on.
        unterschrift.text(0, 14.82, wer, gross).rechteck(80.0, 21.17, 100.0, 0.26);
        aufbau.band(unterschrift);
    }
}
