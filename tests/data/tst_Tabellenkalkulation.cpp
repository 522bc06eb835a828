// The CSV export as a spreadsheet reads it: LibreOffice Calc converts both
// files headless, with the language of the country whose spreadsheet opens
// them, and the result is read back cell by cell. The amounts must be
// numbers that add up to the settlement, the article numbers keep their
// leading zeros where the region writes the decimal comma.
//
// Without LibreOffice (soffice) the test is skipped, under CI it fails.

#include "data/VeoAbrechnung.h"
#include "data/VeoExport.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"

#include "support/Bestand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

namespace {

// One cell as Calc typed it: "float" with its value, or "string".
struct Zelle
{
    QString typ;
    double wert = 0.0;
    QString text;
};
using Tabelle = QList<QList<Zelle>>;

QString zelleText(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("p"))
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
    return text;
}

QList<Zelle> zeileLesen(QXmlStreamReader& xml)
{
    QList<Zelle> zeile;
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes a = xml.attributes();
        const int wiederholt =
            qMax(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
        Zelle z{a.value(QLatin1String("office:value-type")).toString(),
                a.value(QLatin1String("office:value")).toDouble(), QString()};
        z.text = zelleText(xml);
        for (int i = 0; i < wiederholt && (i == 0 || !z.typ.isEmpty()); ++i)
            zeile.append(z);
    }
    while (!zeile.isEmpty() && zeile.last().typ.isEmpty())
        zeile.removeLast();
    return zeile;
}

// The first sheet of a flat OpenDocument spreadsheet, empty rows left out.
Tabelle fodsLesen(const QString& pfad)
{
    Tabelle tabelle;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return tabelle;
    QXmlStreamReader xml(&datei);
    bool inTabelle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == QLatin1String("table:table")) {
            if (inTabelle)
                break;
            inTabelle = true;
        }
        if (!inTabelle || !xml.isStartElement() ||
            xml.qualifiedName() != QLatin1String("table:table-row"))
            continue;
        const QList<Zelle> zeile = zeileLesen(xml);
        if (!zeile.isEmpty())
            tabelle.append(zeile);
    }
    return tabelle;
}

// Whole hundredths by the rule of the amount texts, to compare amounts
// that went through text.
qint64 hundertstel(double betrag)
{
    return std::llround(TVeoFormat::HundertstelRunden(betrag) * 100.0);
}

QString zelleBeschreiben(const Zelle& z)
{
    return z.typ + QLatin1Char(':') +
           (z.typ == QLatin1String("float") ? QString::number(z.wert) : z.text);
}

// A bazaar whose payouts include a negative one and whose article numbers
// have leading zeros; descriptions with a separator and quotes.
struct Boerse : TestBestand
{
    TVeoBoersenInfo info;

    Boerse()
    {
        info.AbgabeProzent = 10;
        info.AbgabeBetrag = 5;
        TVeoPersonen* x =
            anbieter(1, QStringLiteral("XX"), QStringLiteral("Vorname"), QStringLiteral("Xander"));
        TVeoPersonen* y =
            anbieter(2, QStringLiteral("YY"), QStringLiteral("Vorname"), QStringLiteral("Yilmaz"));
        TVeoPersonen* z = anbieter(30, QStringLiteral("ZZ"), QStringLiteral("Vorname"),
                                   QStringLiteral("Zehnder"));
        neu(7, QStringLiteral("Hose; blau"), 12.5, true, x);
        neu(42, QStringLiteral("Velo"), 1234.5, true, x);
        neu(12345, QStringLiteral("Buch „Heidi“ \"neu\""), 0.1, true, x);
        neu(100, QStringLiteral("Puppe"), 99999.9, false, y);
        neu(999999, QStringLiteral("Mütze"), 3.05, true, z); // below the fixed levy
    }
};

} // namespace

class TestTabellenkalkulation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { TVeoFormat::RegionSetzen(TVeoRegion::Schweiz); }

    void exportInCalc_data();
    void exportInCalc();

private:
    // Converts the CSV files with Calc's text import (semicolon, UTF-8,
    // the given language) to flat OpenDocument files beside them.
    bool umwandeln(const QStringList& dateien, int sprache, QString& ausgabe);

    QString m_Soffice;
    QTemporaryDir m_Profil; // Calc's user profile, once for all runs
};

void TestTabellenkalkulation::initTestCase()
{
    m_Soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!m_Soffice.isEmpty())
        return;
    const QByteArray grund = "LibreOffice (soffice) ist nicht installiert "
                             "(Paket libreoffice-calc-nogui)";
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        QFAIL(grund.constData());
    QSKIP(grund.constData());
}

bool TestTabellenkalkulation::umwandeln(const QStringList& dateien, int sprache, QString& ausgabe)
{
    // Tokens: field separator ';' (59), text delimiter '"' (34), UTF-8
    // (76), from line 1, column formats left to detection, the language.
    const QString filter = QStringLiteral("CSV:59,34,76,1,,%1").arg(sprache);
    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(m_Soffice,
               QStringList{QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(m_Profil.path()).toString(),
                           QStringLiteral("--infilter=") + filter, QStringLiteral("--convert-to"),
                           QStringLiteral("fods"), QStringLiteral("--outdir"),
                           QFileInfo(dateien.first()).absolutePath()} +
                   dateien);
    const bool fertig = calc.waitForFinished(180000);
    ausgabe = QString::fromLocal8Bit(calc.readAll());
    return fertig && calc.exitStatus() == QProcess::NormalExit && calc.exitCode() == 0;
}

void TestTabellenkalkulation::exportInCalc_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("sprache"); // Calc's language of the import
    QTest::addColumn<bool>("zahlen"); // amounts read as numbers
    QTest::newRow("Schweiz, Calc de-CH") << int(TVeoRegion::Schweiz) << 2055 << true;
    QTest::newRow("Deutschland, Calc de-DE") << int(TVeoRegion::Deutschland) << 1031 << true;
    QTest::newRow("Österreich, Calc de-AT") << int(TVeoRegion::Oesterreich) << 3079 << true;
    // Why the region matters: the Swiss file in a German spreadsheet.
    QTest::newRow("Schweiz, Calc de-DE") << int(TVeoRegion::Schweiz) << 1031 << false;
}

// Both files of one region through Calc: the amounts are numbers (or, for
// the Swiss file in a German spreadsheet, text that cannot be summed), their
// sums are those of the settlement; the article numbers keep their zeros
// outside Schweiz.
void TestTabellenkalkulation::exportInCalc()
{
    QFETCH(int, region);
    QFETCH(int, sprache);
    QFETCH(bool, zahlen);
    TVeoFormat::RegionSetzen(TVeoRegion(region));
    const bool schweiz = TVeoRegion(region) == TVeoRegion::Schweiz;

    Boerse b;
    QTemporaryDir ordner;
    const QString auszahlung = ordner.filePath(QStringLiteral("Auszahlungsliste.csv"));
    const QString artikel = ordner.filePath(QStringLiteral("Artikel.csv"));
    QVERIFY(TVeoExport::AuszahlungslisteSchreiben(auszahlung, b.info, b.artikel));
    QVERIFY(TVeoExport::ArtikelSchreiben(artikel, b.artikel));
    QString ausgabe;
    QVERIFY2(umwandeln({auszahlung, artikel}, sprache, ausgabe), qPrintable(ausgabe));

    const TVeoAbrechnung abrechnung(b.info, b.artikel);
    const TVeoAbschlussZahlen figuren = TVeoAbschlussZahlen::Berechnen(b.info, b.artikel);

    // The payout list: one row per vendor, turnover and payout as numbers.
    const Tabelle liste = fodsLesen(ordner.filePath(QStringLiteral("Auszahlungsliste.fods")));
    QCOMPARE(liste.size(), 1 + int(abrechnung.Abschnitte().size()));
    QCOMPARE(liste[0].size(), 8);
    QCOMPARE(liste[0][6].text, QStringLiteral("Umsatz"));
    QCOMPARE(liste[0][7].text, QStringLiteral("Auszahlung"));
    qint64 umsatz = 0;
    for (int i = 1; i < liste.size(); ++i) {
        const TVeoAbrechnung::Abschnitt& a = abrechnung.Abschnitte()[size_t(i - 1)];
        QCOMPARE(liste[i][2].text, a.Anbieter->Name);
        for (int spalte : {6, 7}) {
            const Zelle& z = liste[i][spalte];
            QVERIFY2((z.typ == QLatin1String("float")) == zahlen, qPrintable(zelleBeschreiben(z)));
        }
        if (!zahlen)
            continue;
        QCOMPARE(hundertstel(liste[i][6].wert), hundertstel(a.Umsatz));
        QCOMPARE(hundertstel(liste[i][7].wert), hundertstel(a.Auszahlung));
        umsatz += hundertstel(liste[i][6].wert);
    }
    if (zahlen)
        QCOMPARE(umsatz, hundertstel(figuren.Umsatz));

    // The articles: the prices of the sold ones add up to the turnover.
    const Tabelle alle = fodsLesen(ordner.filePath(QStringLiteral("Artikel.fods")));
    QCOMPARE(alle.size(), 1 + b.artikel.Anzahl());
    QCOMPARE(alle[0][0].text, QStringLiteral("Nr."));
    QCOMPARE(alle[0][2].text, QStringLiteral("Preis"));
    QStringList nummern, beschreibungen;
    qint64 verkauft = 0;
    for (int i = 1; i < alle.size(); ++i) {
        const Zelle& nr = alle[i][0];
        nummern.append(nr.typ == QLatin1String("float") ? QString::number(nr.wert) : nr.text);
        beschreibungen.append(alle[i][1].text);
        const Zelle& preis = alle[i][2];
        QVERIFY2((preis.typ == QLatin1String("float")) == zahlen,
                 qPrintable(zelleBeschreiben(preis)));
        if (alle[i][3].text == QLatin1String("ja"))
            verkauft += hundertstel(preis.wert);
    }
    if (zahlen)
        QCOMPARE(verkauft, hundertstel(figuren.Umsatz));
    QCOMPARE(nummern,
             schweiz ? QStringList({"7", "42", "100", "12345", "999999"})
                     : QStringList({"*000007*", "*000042*", "*000100*", "*012345*", "*999999*"}));
    QCOMPARE(beschreibungen,
             (QStringList{"Hose; blau", "Velo", "Puppe", "Buch „Heidi“ \"neu\"", "Mütze"}));
}

QTEST_GUILESS_MAIN(TestTabellenkalkulation)
#include "tst_Tabellenkalkulation.moc"
