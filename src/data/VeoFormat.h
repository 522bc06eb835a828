#pragma once
// Texts of article codes, amounts and dates.
//
// Dates are TDateTime values: days since 30 December 1899 00:00 as a double,
// the fraction being the time of day.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

using TDateTime = double;

class TVeoFormat
{
public:
    // The characters a text column of the tables holds.
    static constexpr int kTextLaenge = 25;

    // The number with at least six digits between the Code 39 start and stop
    // characters: 42 gives *000042*.
    QString BarcodeText(int32_t nummer) const;
    // The same number without start and stop, as people read it (under the
    // bars, in messages): 42 gives 000042.
    static QString NummerText(int32_t nummer);
    // The article number of a code as the checkout receives it, typed or
    // scanned: one to six digits, also between the start and stop
    // characters of BarcodeText (*000042* gives 42). False for anything else.
    static bool ArtikelNummerLesen(const QString& code, int32_t& nummer);
    // The amount rounded to two decimals (halves away from zero, decided on
    // the exact binary value), always with a point: 0.125 gives 0.13.
    QString PreisText(double betrag) const;
    // The currency written before an amount in texts ("sFr. 12.50").
    QString Waehrung() const { return QStringLiteral("sFr."); }

    // The amount rounded to whole hundredths by the rule of PreisText, so
    // that a stored amount is the one its text shows.
    static double HundertstelRunden(double betrag);

    // Reads a text of digits and points as a decimal number with the point
    // as separator: digits, at most one point, digits ("5.", ".5" and "."
    // included). False for an empty text, a second point, another character
    // or a number too large.
    static bool DezimalzahlLesen(const QString& text, double& zahl);

    // Date conversions.
    static TDateTime AlsDatum(const QDateTime& moment);
    static TDateTime AlsDatum(const QDate& datum);
    static QDate AlsQDate(TDateTime wert);
    // The date part in the short date format of the user's regional settings.
    static QString KurzesDatum(TDateTime wert);
    // Short date, a blank, long time (regional settings).
    static QString DatumUndZeit(const QDateTime& moment);
    // The time in the long time format of the regional settings, without
    // the time zone.
    static QString LangeZeit(const QTime& zeit);
};
