/*
 * Formats and reads the program's amounts, article codes and dates. The region is a process-wide
 * atomic; Dezimalzeichen and Waehrung read it whenever they are called without a region. Both
 * PreisText and HundertstelRunden round to hundredths through hundertstelRunden, which works on
 * the double's exact binary value, so a stored amount and its text agree. Dates convert between
 * QDate/QDateTime and TDateTime days counted from kNullDatum. The text forms of dates and times
 * follow the user's default QLocale, not the region.
 */
#include "VeoFormat.h"

#include <QLocale>
#include <QTime>

#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

// Being atomic, a region set on one thread is read whole on another. It starts as Schweiz.
std::atomic<TVeoRegion> g_Region{TVeoRegion::Schweiz};

// Day 0 of TDateTime. AlsDatum, AlsQDate and KurzesDatum all count from here.
const QDate kNullDatum(1899, 12, 30);
const double kMsProTag = 86400000.0;

// Rounds |betrag| * 100 to an integer, halves away from zero, deciding on the
// exact binary value. Returns false when the result does not fit.
bool hundertstelRunden(double betrag, uint64_t& ergebnis)
{
    int exponent = 0;
    const double m = std::frexp(betrag, &exponent); // betrag = m * 2^exponent
    // For a nonzero betrag, m lies in [0.5, 1), so m·2^53 is an integer below 2^53 that holds
    // every bit of the double exactly. For 0, frexp gives m = 0, and the result is 0.
    const uint64_t mantisse = static_cast<uint64_t>(std::ldexp(m, 53));
    const int schiebung = 53 - exponent; // betrag = mantisse / 2^schiebung
    if (schiebung <= 0)
        return false;                            // an integer of 2^53 or more: no decimals to round
    // mantisse < 2^53 and 100 < 2^7, so the product stays below 2^60 and does not overflow.
    const uint64_t hundertfach = mantisse * 100; // below 2^60
    // Here betrag < 2^53/2^62 = 2^-9, so betrag·100 < 0.2, which always rounds to 0. This branch
    // also keeps the shifts below 64 bits.
    if (schiebung >= 62) {
        ergebnis = 0; // betrag * 100 < 1/4
        return true;
    }
    // rest holds the bits after the binary point of hundertfach / 2^schiebung. The half is 1 <<
    // (schiebung-1), and a rest at or above it rounds up, away from zero, since betrag is a
    // magnitude. Example: 0.125 has mantisse 2^52 and schiebung 55; 100·2^52 >> 55 = 12 with rest
    // exactly the half, so the result is 13.
    const uint64_t rest = hundertfach & ((uint64_t(1) << schiebung) - 1);
    ergebnis = hundertfach >> schiebung;
    if (rest >= (uint64_t(1) << (schiebung - 1)))
        ++ergebnis;
    return true;
}

} // namespace

void TVeoFormat::RegionSetzen(TVeoRegion region)
{
    g_Region = region;
}

TVeoRegion TVeoFormat::Region()
{
    return g_Region;
}

QString TVeoFormat::RegionName(TVeoRegion region)
{
    switch (region) {
    case TVeoRegion::Deutschland:
        return QStringLiteral("Deutschland");
    case TVeoRegion::Oesterreich:
        return QStringLiteral("Österreich");
    case TVeoRegion::Schweiz:
        break;
    }
    // Schweiz is also returned for any value outside the three named cases.
    return QStringLiteral("Schweiz");
}

QChar TVeoFormat::Dezimalzeichen(TVeoRegion region)
{
    return region == TVeoRegion::Schweiz ? QLatin1Char('.') : QLatin1Char(',');
}

QString TVeoFormat::Waehrung(TVeoRegion region)
{
    return region == TVeoRegion::Schweiz ? QStringLiteral("sFr.") : QStringLiteral("€");
}

QString TVeoFormat::BetragText(double betrag) const
{
    return Waehrung() + QLatin1Char(' ') + PreisText(betrag);
}

QString TVeoFormat::BarcodeText(int32_t nummer) const
{
    return QLatin1Char('*') + NummerText(nummer) + QLatin1Char('*');
}

QString TVeoFormat::NummerText(int32_t nummer)
{
    const int64_t n = nummer;
    // The value is widened to int64 so that negating INT32_MIN cannot overflow. Numbers get at
    // least six digits and longer ones are kept whole: 1234567 gives 1234567, and -42 gives
    // -000042.
    const QString ziffern = QStringLiteral("%1").arg(n < 0 ? -n : n, 6, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + ziffern : ziffern;
}

bool TVeoFormat::ArtikelNummerLesen(const QString& code, int32_t& nummer)
{
    // Whitespace around the code is dropped. The stars are stripped only when both are present; a
    // lone "*" stays as it is and fails the digit check.
    QStringView ziffern = QStringView(code).trimmed();
    if (ziffern.size() >= 2 && ziffern.startsWith(QLatin1Char('*')) &&
        ziffern.endsWith(QLatin1Char('*')))
        ziffern = ziffern.mid(1, ziffern.size() - 2);
    // At most six digits means the value is at most 999999, so toInt below cannot fail after the
    // digit check.
    if (ziffern.isEmpty() || ziffern.size() > 6)
        return false;
    for (const QChar z : ziffern)
        if (z < QLatin1Char('0') || z > QLatin1Char('9'))
            return false;
    nummer = ziffern.toInt();
    return true;
}

QString TVeoFormat::PreisText(double betrag) const
{
    // NaN and infinities come out as QString::number writes them, without rounding or the region's
    // separator.
    if (!std::isfinite(betrag))
        return QString::number(betrag);
    uint64_t hundertstel = 0;
    // The magnitude is rounded first. The sign is added back only for a nonzero result, so -0.004
    // gives 0.00 rather than -0.00.
    if (!hundertstelRunden(std::fabs(betrag), hundertstel))
        return QString::number(betrag, 'f', 0) + Dezimalzeichen() + QStringLiteral("00");
    const QString vorzeichen = (betrag < 0 && hundertstel > 0) ? QStringLiteral("-") : QString();
    // Example: 1234.5 gives hundertstel 123450, which becomes "1234", the separator and "50". No
    // thousands separator is written.
    return QStringLiteral("%1%2%3%4")
        .arg(vorzeichen)
        .arg(hundertstel / 100)
        .arg(Dezimalzeichen())
        .arg(hundertstel % 100, 2, 10, QLatin1Char('0'));
}

bool TVeoFormat::DezimalzahlLesen(const QString& eingabe, double& zahl)
{
    // A German keyboard's number pad types the comma, whatever the region.
    QString text = eingabe;
    // The comma is turned into a point first, so "1,5" and "1.5" count the same separator.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty() || text.count(QLatin1Char('.')) > 1)
        return false;
    if (text == QLatin1String(".")) {
        zahl = 0.0;
        return true;
    }
    // Neither a sign nor an exponent is accepted: "-1" and "1e3" give false.
    for (QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    // "5." and ".5" are numbers; QLocale::c() wants a digit on both sides.
    QString normal = text;
    // ".5" becomes "0.5" here, and "5." becomes "5" below.
    if (normal.startsWith(QLatin1Char('.')))
        normal.prepend(QLatin1Char('0'));
    if (normal.endsWith(QLatin1Char('.')))
        normal.chop(1);
    bool ok = false;
    const double wert = QLocale::c().toDouble(normal, &ok);
    // A digit string too large for a double fails here.
    if (!ok || !std::isfinite(wert))
        return false;
    zahl = wert;
    return true;
}

double TVeoFormat::HundertstelRunden(double betrag)
{
    uint64_t hundertstel = 0;
    // NaN, infinities and magnitudes of 2^53 or more are returned unchanged.
    if (!std::isfinite(betrag) || !hundertstelRunden(std::fabs(betrag), hundertstel))
        return betrag; // no decimals left to round
    // The result matches PreisText: 2.675, whose double lies just below 2.675, gives 2.67.
    const double gerundet = static_cast<double>(hundertstel) / 100.0;
    return betrag < 0 ? -gerundet : gerundet;
}

TDateTime TVeoFormat::AlsDatum(const QDateTime& moment)
{
    // The result is whole days plus the fraction of the day: 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
    const double tage = kNullDatum.daysTo(moment.date());
    const double anteil = moment.time().msecsSinceStartOfDay() / kMsProTag;
    // Before 1899-12-30 the fraction still counts forward from midnight.
    return tage >= 0 ? tage + anteil : tage - anteil;
}

TDateTime TVeoFormat::AlsDatum(const QDate& datum)
{
    return kNullDatum.daysTo(datum);
}

QDate TVeoFormat::AlsQDate(TDateTime wert)
{
    // trunc goes toward zero, so -1.25 gives day -1, matching AlsDatum's encoding of dates before
    // day 0.
    return kNullDatum.addDays(static_cast<qint64>(std::trunc(wert)));
}

QString TVeoFormat::KurzesDatum(TDateTime wert)
{
    // QLocale() is the user's default locale, not the program's region.
    return QLocale().toString(AlsQDate(wert), QLocale::ShortFormat);
}

QString TVeoFormat::DatumUndZeit(const QDateTime& moment)
{
    return QLocale().toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           LangeZeit(moment.time());
}

QString TVeoFormat::LangeZeit(const QTime& zeit)
{
    // The long format of the locale names the time zone ("t"); the clock of
    // a till shows hours, minutes and seconds only.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // trimmed removes any blank left where the zone letter stood, so a format ending in " t" keeps
    // only its time part.
    format.remove(QLatin1Char('t'));
    return QLocale().toString(zeit, format.trimmed());
}
