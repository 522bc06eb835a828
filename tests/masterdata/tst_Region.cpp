// The region chosen in the settings dialog and what follows from it: the
// currency and the decimal separator of the windows and the printed
// documents, and amount entry that takes point and comma in every region.
// The region is set the way an administrator does, through the real
// settings dialog; the settings go to the store of a temporary data folder.
// With VEK_DOKUMENTE=<folder> the documents are kept there as PDFs.

#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "masterdata/VedEinstellungen.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Modalergebnis.h"
#include "platform/Uhr.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepQuittung.h"
#include "reports/VepSchichtzettel.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedGegeben.h"
#include "support/Bestand.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kJetzt(QDate(2026, 11, 21), QTime(17, 45, 12));

// Chooses the region in the settings dialog with the keyboard (its access
// key, then the arrow keys) and confirms with Enter.
void regionEinstellen(TVeoRegion region)
{
    TVeDlgEinstellungen dlg;
    QWidget* fokus = nullptr;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        FensterTaste(&dlg, Qt::Key_R, Qt::AltModifier);
        fokus = QApplication::focusWidget();
        ImFokusTaste(Qt::Key_Home);
        for (int i = 0; i < int(region); ++i)
            ImFokusTaste(Qt::Key_Down);
        ImFokusTaste(Qt::Key_Return);
    });
    QCOMPARE(dlg.exec(), int(mrOk));
    QCOMPARE(fokus, Komponente<QComboBox>(dlg, "m_CmbRegion"));
}

// Replaces the field's text the way a user does: focus, select all, type.
void eintippen(QWidget* feld, const QString& text)
{
    feld->setFocus();
    QWidget* ziel = QApplication::focusWidget();
    QVERIFY(ziel);
    QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ziel, Qt::Key_Backspace);
    QTest::keyClicks(ziel, text);
}

// The text of the label in the row named by its caption, in a grid of
// caption/value rows.
QString wertNeben(QWidget& dlg, const QString& beschriftung)
{
    for (QLabel* l : dlg.findChildren<QLabel*>()) {
        if (l->text() != beschriftung)
            continue;
        auto* raster = qobject_cast<QGridLayout*>(l->parentWidget()->layout());
        int zeile = 0, spalte = 0, z = 0, s = 0;
        raster->getItemPosition(raster->indexOf(l), &zeile, &spalte, &z, &s);
        return static_cast<QLabel*>(raster->itemAtPosition(zeile, spalte + 1)->widget())->text();
    }
    return QStringLiteral("<keine Zeile „%1“>").arg(beschriftung);
}

// A bazaar with both levies and two vendors; one article unsold.
struct Boerse : TestBestand
{
    TVeoBoersenInfo info;

    Boerse()
    {
        info.Titel = QStringLiteral("Herbstbörse 2026");
        info.BoersenDatum = TVeoFormat::AlsDatum(kJetzt.date());
        info.AbgabeProzent = 10;
        info.AbgabeBetrag = 5;
        info.BoerseActive = true;
        TVeoPersonen* x =
            anbieter(1, QStringLiteral("XX"), QStringLiteral("Vorname"), QStringLiteral("XX"));
        TVeoPersonen* y =
            anbieter(2, QStringLiteral("YY"), QStringLiteral("Vorname"), QStringLiteral("YY"));
        neu(42, QStringLiteral("Jacke"), 12.5, true, x);
        neu(43, QStringLiteral("Velo"), 1234.5, true, x);
        neu(44, QStringLiteral("Puppe"), 0.1, false, y);
    }
};

void regionenZeilen()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("waehrung");
    QTest::addColumn<QString>("trenner");
    QTest::newRow("Schweiz") << int(TVeoRegion::Schweiz) << "sFr."
                             << ".";
    QTest::newRow("Deutschland") << int(TVeoRegion::Deutschland) << "€"
                                 << ",";
    QTest::newRow("Österreich") << int(TVeoRegion::Oesterreich) << "€"
                                << ",";
}

} // namespace

class TestRegion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fenster_data() { regionenZeilen(); }
    void fenster();
    void dokumente_data() { regionenZeilen(); }
    void dokumente();
    void betragEingeben_data();
    void betragEingeben();

private:
    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestRegion::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
    Uhr::festsetzen(kJetzt);
}

void TestRegion::cleanup()
{
    TVeoFormat::RegionSetzen(TVeoRegion::Schweiz);
    Uhr::festsetzen({});
    // Every message a test provokes is collected by it; any other is a fault.
    const QStringList uebrig = m_Meldungen->Abholen();
    m_Meldungen.reset();
    m_Ordner.reset();
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
}

// Every window that names the currency or shows an amount, in the region
// confirmed in the settings dialog, without a restart.
void TestRegion::fenster()
{
    QFETCH(int, region);
    QFETCH(QString, waehrung);
    QFETCH(QString, trenner);
    const auto betrag = [&](const char* ganz, const char* rest) {
        return QLatin1String(ganz) + trenner + QLatin1String(rest);
    };
    // The windows exist from the start, before the region is chosen.
    TVeDlgGegeben gegeben;
    TVeDlgBoersenStart start;
    TVeDlgSchlussabrechnung abschluss;
    regionEinstellen(TVeoRegion(region));
    QCOMPARE(int(TVeoFormat::Region()), region);
    QCOMPARE(int(TVeoRegistry().RegionLesen()), region);

    QString total;
    BeiAktivemDialog("TVeDlgGegeben", [&](QWidget*) {
        total = Komponente<QLabel>(gegeben, "m_LblTotal")->text();
        ImFokusTaste(Qt::Key_Escape);
    });
    double gelesen = 0.0;
    gegeben.Ausfuehren(31.0, gelesen);
    QCOMPARE(total, QStringLiteral("Total: %1 %2").arg(waehrung, betrag("31", "00")));

    TVeoBoersenInfo info;
    QString vorgabe, abgaben;
    BeiAktivemDialog("TVeDlgBoersenStart", [&](QWidget*) {
        vorgabe = Komponente<QLineEdit>(start, "m_EdtBetrag")->text();
        Klicken(Komponente<QCheckBox>(start, "m_ChkBetrag"));
        eintippen(Komponente<QLineEdit>(start, "m_EdtBetrag"), QStringLiteral("2.5"));
        abgaben = Komponente<QLabel>(start, "m_LblAbgaben")->text();
        ImFokusTaste(Qt::Key_Escape);
    });
    start.Ausfuehren(info);
    QCOMPARE(vorgabe, betrag("0", "00"));
    QCOMPARE(
        abgaben,
        QStringLiteral("Abgaben in Kraft:\n%1 %2 je Anbieter").arg(waehrung, betrag("2", "50")));

    Boerse b;
    QStringList werte;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget*) {
        BildAblegen(&abschluss, QStringLiteral("region-schlussabrechnung-%1").arg(region));
        werte << wertNeben(abschluss, QStringLiteral("Einmalabgabe in ") + waehrung)
              << wertNeben(abschluss, QStringLiteral("Umsatz"))
              << wertNeben(abschluss, QStringLiteral("Gewinn"));
        ImFokusTaste(Qt::Key_Escape);
    });
    abschluss.Anzeigen(b.info, b.artikel);
    // Levies: 10 % of 1247.00 and 5 from each vendor who sold enough.
    QCOMPARE(werte, (QStringList{betrag("5", "00"), betrag("1247", "00"), betrag("129", "70")}));
}

// The printed documents: amounts with the region's separator, the currency
// where a document names it; the Swiss documents as they always were.
void TestRegion::dokumente()
{
    QFETCH(int, region);
    QFETCH(QString, waehrung);
    QFETCH(QString, trenner);
    const auto betrag = [&](const char* ganz, const char* rest) {
        return QLatin1String(ganz) + trenner + QLatin1String(rest);
    };
    regionEinstellen(TVeoRegion(region));
    Boerse b;

    TVeQrpQuittung quittung;
    quittung.BoersenInfo = &b.info;
    quittung.ArtikelListe = &b.artikel;
    quittung.Gegeben = 1300;
    const TBerichtDokument q = quittung.Erzeugen();
    const QStringList quittungTexte = q.texte(0);
    for (const QString& t : {betrag("12", "50"), betrag("1234", "50"), betrag("0", "10"),
                             betrag("1247", "10"), betrag("1300", "00"), betrag("52", "90")})
        QVERIFY2(quittungTexte.contains(t), qPrintable(t + " fehlt: " + quittungTexte.join('|')));

    TVeQrpAbschlussdaten bericht;
    bericht.BoersenInfo = &b.info;
    bericht.ArtikelListe = &b.artikel;
    const TBerichtDokument a = bericht.Erzeugen();
    const QStringList ersteSeite = a.texte(0);
    const QString titel = region == int(TVeoRegion::Schweiz)
                              ? QStringLiteral("Einmalige Abgabe in SFr.")
                              : QStringLiteral("Einmalige Abgabe in €");
    for (const QString& t : {titel, betrag("5", "00"), betrag("1247", "00"), betrag("129", "70")})
        QVERIFY2(ersteSeite.contains(t), qPrintable(t + " fehlt: " + ersteSeite.join('|')));
    // The unsold article: its price, and nothing taken for it.
    const QStringList anbieterY = a.texte(2);
    QVERIFY2(anbieterY.contains(betrag("0", "10")) && anbieterY.contains(betrag("0", "00")),
             qPrintable(anbieterY.join('|')));
    QVERIFY2(!ersteSeite.join('|').contains(waehrung == "€" ? "sFr." : "€"),
             qPrintable(ersteSeite.join('|')));

    TVeQrpSchichtzettel zettel;
    zettel.BoersenInfo = &b.info;
    zettel.Schicht.Kasse = QStringLiteral("Kasse 1");
    zettel.Schicht.Verkaeufe = 2;
    zettel.Schicht.Summe = 1247;
    QVERIFY(zettel.Erzeugen().texte(0).contains(waehrung + ' ' + betrag("1247", "00")));

    const QString ordner = qEnvironmentVariable("VEK_DOKUMENTE");
    if (!ordner.isEmpty()) {
        const QString name = TVeoFormat::RegionName(TVeoRegion(region));
        QVERIFY(BerichtAusgabe::PdfSchreiben(q, ordner + "/quittung-" + name + ".pdf"));
        QVERIFY(BerichtAusgabe::PdfSchreiben(a, ordner + "/schlussabrechnung-" + name + ".pdf"));
    }
}

void TestRegion::betragEingeben_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("imFeld");
    QTest::addColumn<double>("betrag"); // 0: refused with the message
    QTest::addColumn<QString>("meldung");
    const int ch = int(TVeoRegion::Schweiz);
    const int de = int(TVeoRegion::Deutschland);
    const int at = int(TVeoRegion::Oesterreich);
    const QString keine;
    QTest::newRow("Schweiz, Komma") << ch << "12,50"
                                    << "12.50" << 12.5 << keine;
    QTest::newRow("Schweiz, Punkt") << ch << "12.50"
                                    << "12.50" << 12.5 << keine;
    QTest::newRow("Deutschland, Komma") << de << "12,50"
                                        << "12,50" << 12.5 << keine;
    QTest::newRow("Deutschland, Punkt") << de << "12.50"
                                        << "12,50" << 12.5 << keine;
    QTest::newRow("Österreich, Komma") << at << "0,05"
                                       << "0,05" << 0.05 << keine;
    QTest::newRow("Österreich, Punkt") << at << "99999.9"
                                       << "99999,9" << 99999.9 << keine;
    QTest::newRow("Deutschland, zwei Trenner")
        << de << "1.250,00"
        << "1,250,00" << 0.0
        << "„1,250,00“ ist kein gültiger Betrag. Bitte geben Sie nur Ziffern und höchstens einen "
           "Dezimalpunkt oder ein Dezimalkomma ein, zum Beispiel 12,50.";
    QTest::newRow("Deutschland, zu gross")
        << de << "100000"
        << "100000" << 0.0
        << "Der Betrag „100000“ ist zu gross. Bitte geben Sie höchstens 99999,90 ein.";
    QTest::newRow("Schweiz, leer")
        << ch << ""
        << "" << 0.0 << "Bitte geben Sie einen Betrag ein, zum Beispiel 12.50.";
}

// The amount handed over, typed key by key: point and comma both work; the
// field shows the region's separator; the messages give examples in it.
void TestRegion::betragEingeben()
{
    QFETCH(int, region);
    QFETCH(QString, getippt);
    QFETCH(QString, imFeld);
    QFETCH(double, betrag);
    QFETCH(QString, meldung);
    regionEinstellen(TVeoRegion(region));

    TVeDlgGegeben dlg;
    QString gezeigt;
    BeiAktivemDialog("TVeDlgGegeben", [&](QWidget*) {
        QTest::keyClicks(QApplication::focusWidget(), getippt);
        gezeigt = Komponente<QLineEdit>(dlg, "m_EdtBetrag")->text();
        ImFokusTaste(Qt::Key_Return);
        if (dlg.isVisible()) // refused: the focus is back in the field
            ImFokusTaste(Qt::Key_Escape);
    });
    double gelesen = 0.0;
    QCOMPARE(dlg.Ausfuehren(31.0, gelesen), betrag > 0 ? int(mrOk) : int(mrAbbrechen));
    QCOMPARE(gezeigt, imFeld);
    QCOMPARE(gelesen, betrag);
    QCOMPARE(m_Meldungen->Abholen(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
}

QTEST_MAIN(TestRegion)
#include "tst_Region.moc"
