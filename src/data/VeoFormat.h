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

// The country whose way of writing money the program follows: the currency
// ("sFr." or "€") and the decimal separator ("12.50" or "12,50") of every
// amount shown, printed and exported. Stored amounts do not depend on it.
enum class TVeoRegion
{
    Schweiz,
    Deutschland,
    Oesterreich,
};

class TVeoFormat
{
public:
    // The region of the whole process, Schweiz until set: set at start from
    // the settings store and when the settings dialog is confirmed, so that
    // no amount text reads the store.
    static void RegionSetzen(TVeoRegion region);
    static TVeoRegion Region();
    // "Schweiz", "Deutschland", "Österreich".
    static QString RegionName(TVeoRegion region);
    // The decimal separator: the point in Schweiz, else the comma.
    static QChar Dezimalzeichen(TVeoRegion region = Region());
    // The currency: "sFr." in Schweiz, else "€".
    static QString Waehrung(TVeoRegion region);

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
    // the exact binary value) with the region's decimal separator and no
    // thousands separator: 0.125 gives 0.13 (Schweiz) or 0,13.
    QString PreisText(double betrag) const;
    // The region's currency, written before an amount: "sFr." or "€".
    QString Waehrung() const { return Waehrung(Region()); }
    // Currency and amount: "sFr. 12.50", "€ 12,50".
    QString BetragText(double betrag) const;

    // The amount rounded to whole hundredths by the rule of PreisText, so
    // that a stored amount is the one its text shows.
    static double HundertstelRunden(double betrag);

    // Reads a text of digits and one decimal separator, point or comma in
    // every region: digits, at most one separator, digits ("5.", ",5" and
    // "." included). False for an empty text, a second separator, another
    // character or a number too large.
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
