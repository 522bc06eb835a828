/*
 * Checks the number and date formatting used across the program: barcode texts and the article
 * numbers read back from them, price texts rounded to cents, and currency and decimal separator
 * taken from a process-wide region. It also checks decimal input written with point or comma, and
 * day counts turned into dates. Each test is data-driven: its _data function feeds rows to its
 * twin through QFETCH. The region is global state that cleanup puts back to Schweiz after each
 * test, and tests that change the default QLocale restore it themselves.
 */
#include "data/VeoFormat.h"

#include <QtTest>

class TestVeoFormat : public QObject
{
    Q_OBJECT

private slots:
    // The region is the process's: no test leaves another one behind.
    void cleanup() { TVeoFormat::RegionSetzen(TVeoRegion::Schweiz); }

    void barcodeText_data();
    void barcodeText();
    void artikelNummerLesen_data();
    void artikelNummerLesen();
    void preisText_data();
    void preisText();
    void preisTextOhneGebietsschema();
    void region_data();
    void region();
    void dezimalzahlLesen_data();
    void dezimalzahlLesen();
    void datum_data();
    void datum();
};

void TestVeoFormat::barcodeText_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");
    // Numbers are zero-padded to six digits between the start and stop stars; 1234567 shows that a
    // longer number is written in full, not cut.
    QTest::newRow("null") << 0 << "*000000*";
    QTest::newRow("zweistellig") << 42 << "*000042*";
    QTest::newRow("steuercode") << 900001 << "*900001*";
    QTest::newRow("siebenstellig") << 1234567 << "*1234567*";
    // The sign comes before the padding: -42 becomes *-000042*.
    QTest::newRow("negativ") << -42 << "*-000042*";
    // The smallest int, whose negation would overflow, must still come out in full.
    QTest::newRow("kleinste") << int(INT32_MIN) << "*-2147483648*";
}

void TestVeoFormat::barcodeText()
{
    QFETCH(int, nummer);
    QFETCH(QString, text);
    QCOMPARE(TVeoFormat().BarcodeText(nummer), text);
}

void TestVeoFormat::artikelNummerLesen_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("nummer"); // -1: no article number
    QTest::newRow("getippt") << "42" << 42;
    QTest::newRow("sechs Ziffern") << "000042" << 42;
    QTest::newRow("mit Start- und Stoppzeichen") << "*004711*" << 4711;
    QTest::newRow("Leerzeichen") << " 000007 " << 7;
    QTest::newRow("leer") << "" << -1;
    QTest::newRow("nur Sterne") << "**" << -1;
    // Seven digits are refused even though BarcodeText writes them, so the round trip holds only
    // up to six digits.
    QTest::newRow("sieben Ziffern") << "1234567" << -1;
    QTest::newRow("Buchstabe") << "12a" << -1;
    // The stars count only as a pair: one alone makes the code invalid.
    QTest::newRow("ein Stern") << "*000042" << -1;
    QTest::newRow("Vorzeichen") << "-42" << -1;
}

// The reading of a code is the inverse of BarcodeText for the six digits of
// an article number, and refuses anything else.
void TestVeoFormat::artikelNummerLesen()
{
    QFETCH(QString, code);
    QFETCH(int, nummer);
    // Starts at -1, so a refused code must leave -1 in it, whether the output is left alone or
    // set.
    int32_t gelesen = -1;
    QCOMPARE(TVeoFormat::ArtikelNummerLesen(code, gelesen), nummer >= 0);
    QCOMPARE(gelesen, nummer);
    if (nummer >= 0)
        QCOMPARE(TVeoFormat::ArtikelNummerLesen(TVeoFormat().BarcodeText(nummer), gelesen), true);
}

void TestVeoFormat::preisText_data()
{
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << 0.0 << "0.00";
    QTest::newRow("ohne tausendertrenner") << 1234.5 << "1234.50";
    // 0.125 and 0.375 are exact in binary, so they sit on the half and round up.
    QTest::newRow("halb exakt 0.125") << 0.125 << "0.13";
    QTest::newRow("halb exakt 0.375") << 0.375 << "0.38";
    // 22.005, 1.005, 2.675 and 0.015 are stored slightly below the written value and round down,
    // while 8.675 is stored slightly above and rounds up: rounding works on the double, not on its
    // decimal spelling.
    QTest::newRow("knapp unter halb 22.005") << 22.005 << "22.00";
    QTest::newRow("knapp unter halb 1.005") << 1.005 << "1.00";
    QTest::newRow("knapp unter halb 2.675") << 2.675 << "2.67";
    QTest::newRow("knapp ueber halb 8.675") << 8.675 << "8.68";
    QTest::newRow("knapp unter halb 0.015") << 0.015 << "0.01";
    QTest::newRow("zweieinhalb") << 2.5 << "2.50";
    // The half rounds away from zero for negatives too: -0.125 gives -0.13.
    QTest::newRow("negativ halb") << -0.125 << "-0.13";
    QTest::newRow("negativ") << -5.0 << "-5.00";
    // A negative amount that rounds to zero loses its sign, giving 0.00 rather than -0.00.
    QTest::newRow("negativ wird null") << -0.001 << "0.00";
    QTest::newRow("winzig") << 1e-300 << "0.00";
    // 0.1+0.2+0.3 sums to just above 0.6 in binary and must still show 0.60.
    QTest::newRow("summe 0.1+0.2+0.3") << (0.1 + 0.2 + 0.3) << "0.60";
    QTest::newRow("gross") << 12345678.994999 << "12345678.99";
    // 1e17 is written in full, without an exponent.
    QTest::newRow("sehr gross") << 1e17 << "100000000000000000.00";
}

void TestVeoFormat::preisText()
{
    QFETCH(double, betrag);
    QFETCH(QString, text);
    QCOMPARE(TVeoFormat().PreisText(betrag), text);
}

void TestVeoFormat::preisTextOhneGebietsschema()
{
    // A German locale writes a comma; amounts keep the point.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(TVeoFormat().PreisText(22.5), QStringLiteral("22.50"));
    QLocale::setDefault(vorher);
}

void TestVeoFormat::region_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("betragText");
    // The region enum goes into the table as int and is cast back in region().
    const int ch = int(TVeoRegion::Schweiz);
    const int de = int(TVeoRegion::Deutschland);
    const int at = int(TVeoRegion::Oesterreich);
    QTest::newRow("Schweiz") << ch << 12.5 << "12.50"
                             << "sFr. 12.50";
    QTest::newRow("Deutschland") << de << 12.5 << "12,50"
                                 << "€ 12,50";
    QTest::newRow("Österreich") << at << 12.5 << "12,50"
                                << "€ 12,50";
    QTest::newRow("Deutschland: gerundet, ohne Tausender") << de << 1234.125 << "1234,13"
                                                           << "€ 1234,13";
    QTest::newRow("Deutschland: negativ") << de << -0.5 << "-0,50"
                                          << "€ -0,50";
    QTest::newRow("Deutschland: ganz gross") << de << 1e17 << "100000000000000000,00"
                                             << "€ 100000000000000000,00";
}

// The region chooses currency and separator and nothing else; it holds for
// every formatter until it is set again, whatever the locale says.
void TestVeoFormat::region()
{
    QFETCH(int, region);
    QFETCH(double, betrag);
    QFETCH(QString, preis);
    QFETCH(QString, betragText);
    const TVeoFormat vorher; // made before the region changes
    // RegionSetzen is static and changes the region for every formatter at once, so vorher, built
    // earlier, must follow it.
    TVeoFormat::RegionSetzen(TVeoRegion(region));
    QCOMPARE(vorher.PreisText(betrag), preis);
    QCOMPARE(TVeoFormat().BetragText(betrag), betragText);
    // BetragText is the currency, one space and the price text, as this comparison spells out.
    QCOMPARE(TVeoFormat().Waehrung() + QLatin1Char(' ') + TVeoFormat().PreisText(betrag),
             betragText);
    const QLocale gebietsschema;
    // Even an English default locale must not change the separator the region chose.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString unterEnglisch = TVeoFormat().PreisText(betrag);
    // The locale is restored before comparing, so a failing check cannot return early and leave
    // English as the default.
    QLocale::setDefault(gebietsschema);
    QCOMPARE(unterEnglisch, preis);
}

void TestVeoFormat::dezimalzahlLesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("zahl"); // -1: refused
    QTest::newRow("Punkt") << "12.50" << 12.5;
    QTest::newRow("Komma") << "12,50" << 12.5;
    QTest::newRow("ganz") << "50" << 50.0;
    // A separator at either end stands for a missing zero: 5, is 5 and ,5 is 0.5, and a lone comma
    // reads as 0.
    QTest::newRow("Komma am Ende") << "5," << 5.0;
    QTest::newRow("Komma am Anfang") << ",5" << 0.5;
    QTest::newRow("nur Komma") << "," << 0.0;
    // More than one separator of any kind is refused, so a thousands separator as in 1.250,00
    // cannot pass.
    QTest::newRow("zwei Kommas") << "1,2,3" << -1.0;
    QTest::newRow("Komma und Punkt") << "1.250,00" << -1.0;
    QTest::newRow("leer") << "" << -1.0;
    QTest::newRow("Exponent") << "1e3" << -1.0;
    // Signs and exponents are refused, so only non-negative plain decimals pass.
    QTest::newRow("Vorzeichen") << "-5" << -1.0;
}

// Point and comma both separate the decimals, in every region.
void TestVeoFormat::dezimalzahlLesen()
{
    QFETCH(QString, text);
    QFETCH(double, zahl);
    // Both regions must read alike, though one writes a point and the other a comma.
    for (TVeoRegion region : {TVeoRegion::Schweiz, TVeoRegion::Deutschland}) {
        TVeoFormat::RegionSetzen(region);
        // -1 again marks a refused text, which must leave the output at -1.
        double gelesen = -1.0;
        QCOMPARE(TVeoFormat::DezimalzahlLesen(text, gelesen), zahl >= 0);
        QCOMPARE(gelesen, zahl);
    }
}

void TestVeoFormat::datum_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QDateTime>("moment");
    // Values count days from 1899-12-30, with the fraction as the time of day: 2.5 is two days on,
    // 1 January 1900, at noon.
    QTest::newRow("nullpunkt") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("mittag") << 2.5 << QDateTime(QDate(1900, 1, 1), QTime(12, 0));
    // Before the zero point the whole days count back but the fraction still runs forward: -1.25
    // is 29 December 1899 at 06:00, not 18:00 on the 28th.
    QTest::newRow("vor nullpunkt") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    QTest::newRow("2026") << 46372.75 << QDateTime(QDate(2026, 12, 16), QTime(18, 0));
}

void TestVeoFormat::datum()
{
    QFETCH(double, wert);
    QFETCH(QDateTime, moment);
    QCOMPARE(TVeoFormat::AlsDatum(moment), wert);
    // AlsQDate is checked only for the day, so the fraction is dropped there.
    QCOMPARE(TVeoFormat::AlsQDate(wert), moment.date());
}

QTEST_GUILESS_MAIN(TestVeoFormat)
#include "tst_VeoFormat.moc"
