// The printed documents from their records: every field at its absolute
// position on the page (mm from the paper's top-left corner), the page flow
// and the figures. With VEK_DOKUMENTE=<folder> the PDFs of all documents are
// kept there for looking at.

#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Uhr.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepQuittung.h"
#include "reports/VepSchichtzettel.h"
#include "reports/VepSteuerCodes.h"
#include "support/Bestand.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <memory>

namespace {

// The moment of every run; the bazaar started a week earlier.
const QDateTime kJetzt(QDate(2026, 11, 21), QTime(17, 45, 12));
const QDate kBoersenTag(2026, 11, 14);

QString mm(double wert)
{
    return QString::number(wert, 'f', 2);
}

// Where a text stands: "L x top" for left-aligned (x its left edge), "R x
// top" for right-aligned (x its right edge), "M x top wxh" for centred in a
// box; then the font when it is not Arial 10 pt.
QString lage(const TBerichtElement& e)
{
    QString s;
    if (e.ausrichtung & Qt::AlignRight)
        s = QStringLiteral("R %1 %2").arg(mm(e.mm.right()), mm(e.mm.top()));
    else if (e.ausrichtung & Qt::AlignHCenter)
        s = QStringLiteral("M %1 %2 %3x%4")
                .arg(mm(e.mm.left()), mm(e.mm.top()), mm(e.mm.width()), mm(e.mm.height()));
    else
        s = QStringLiteral("L %1 %2").arg(mm(e.mm.left()), mm(e.mm.top()));
    if (e.schrift.punkte != 10)
        s += QStringLiteral(" %1pt").arg(e.schrift.punkte);
    if (e.schrift.fett)
        s += QStringLiteral(" fett");
    if (e.schrift.kursiv)
        s += QStringLiteral(" kursiv");
    return s;
}

bool ausserhalb(const TBerichtElement& e, double von, double bis)
{
    return e.mm.top() <= von || e.mm.top() >= bis;
}

// The text fields of a page in print order as "text: position", leaving out
// those whose top lies strictly between von and bis.
QStringList felder(const TBerichtDokument& d, int seite, double von = 0, double bis = 0)
{
    QStringList liste;
    for (const TBerichtElement& e : d.seiten.at(size_t(seite)).elemente)
        if (e.art == TBerichtElement::Art::Text && ausserhalb(e, von, bis))
            liste.append(e.text + QStringLiteral(": ") + lage(e));
    return liste;
}

// The lines of text strictly between von and bis: per line its fields left
// to right, "text L|R x", and the lines sorted, for rows whose order is free.
QStringList zeilen(const TBerichtDokument& d, int seite, double von, double bis,
                   QStringList* oben = nullptr)
{
    QMap<qint64, QMap<double, QString>> nachOben; // by the top in 1/100 mm
    for (const TBerichtElement& e : d.seiten.at(size_t(seite)).elemente)
        if (e.art == TBerichtElement::Art::Text && !ausserhalb(e, von, bis))
            nachOben[qRound64(e.mm.top() * 100)][e.mm.left()] =
                e.text + QLatin1Char(' ') + lage(e).section(QLatin1Char(' '), 0, 1);
    QStringList liste;
    for (const auto& zeile : nachOben)
        liste.append(zeile.values().join(QStringLiteral(" | ")));
    liste.sort();
    if (oben) {
        oben->clear();
        for (qint64 o : nachOben.keys())
            oben->append(mm(o / 100.0));
    }
    return liste;
}

// The frame lines and rectangles of a page: "art x0-x1 y".
QStringList linien(const TBerichtDokument& d, int seite)
{
    QStringList liste;
    for (const TBerichtElement& e : d.seiten.at(size_t(seite)).elemente)
        if (e.art == TBerichtElement::Art::Linie)
            liste.append(QStringLiteral("%1 %2-%3 %4")
                             .arg(e.linie == TBerichtLinie::Schwarz ? "Schwarz" : "Grau",
                                  mm(e.mm.left()), mm(e.mm.right()), mm(e.mm.top())));
    return liste;
}

QList<const TBerichtElement*> strichcodes(const TBerichtDokument& d, int seite)
{
    QList<const TBerichtElement*> liste;
    for (const TBerichtElement& e : d.seiten.at(size_t(seite)).elemente)
        if (e.art == TBerichtElement::Art::Strichcode)
            liste.append(&e);
    return liste;
}

// The barcodes of a page: "text x y h<height> m<module>".
QStringList strichcodeTexte(const TBerichtDokument& d, int seite)
{
    QStringList liste;
    for (const TBerichtElement* e : strichcodes(d, seite))
        liste.append(QStringLiteral("%1 %2 %3 h%4 m%5")
                         .arg(e->text, mm(e->mm.left()), mm(e->mm.top()), mm(e->mm.height()),
                              mm(e->modulMm)));
    return liste;
}

const QString kDatum = TVeoFormat::DatumUndZeit(kJetzt);

// A sale or a bazaar's articles.
using Bestand = TestBestand;

TVeoBoersenInfo boerse(double prozent = 10, double betrag = 5)
{
    TVeoBoersenInfo info;
    info.Titel = QStringLiteral("Herbstbörse 2026");
    info.BoersenDatum = TVeoFormat::AlsDatum(kBoersenTag);
    info.AbgabeProzent = prozent;
    info.AbgabeBetrag = betrag;
    return info;
}

// The settlement example: vendor X sold 30.00 and 20.00, Y sold nothing,
// Z sold 3.00 and kept one article; listed out of vendor order.
void beispiel(Bestand& b)
{
    TVeoPersonen* x = b.anbieter(1, "XX", "Xaver", "Xander");
    TVeoPersonen* y = b.anbieter(2, "YY", "Yvonne", "Yilmaz");
    TVeoPersonen* z = b.anbieter(3, "ZZ", "Zora", "Zehnder");
    b.neu(5, "Puppe", 3.00, true, z);
    b.neu(1, "Jacke", 30.00, true, x);
    b.neu(3, "Hose", 12.50, false, y);
    b.neu(2, "Velo", 20.00, true, x);
    b.neu(4, "Buch", 7.00, false, z);
}

TBerichtDokument abschluss(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    TVeQrpAbschlussdaten bericht;
    bericht.BoersenInfo = &info;
    bericht.ArtikelListe = &artikel;
    return bericht.Erzeugen();
}

// Where the labels went: "sheet:place=article number" from the barcodes.
QStringList plaetze(const TBerichtDokument& d)
{
    const double spalten[] = {19.05, 91.02, 161.13};
    QStringList liste;
    for (int s = 0; s < int(d.seiten.size()); ++s)
        for (const TBerichtElement* e : strichcodes(d, s)) {
            int spalte = -1;
            for (int c = 0; c < 3; ++c)
                if (qAbs(e->mm.left() - spalten[c]) < 1e-6)
                    spalte = c;
            const double zeile = (e->mm.top() - 12.17) / 37.04;
            liste.append(QStringLiteral("%1:%2=%3")
                             .arg(s)
                             .arg(qAbs(zeile - qRound(zeile)) < 1e-6 && spalte >= 0
                                      ? QString::number(3 * qRound(zeile) + spalte)
                                      : QStringLiteral("?"))
                             .arg(e->text.toInt()));
        }
    return liste;
}

} // namespace

class TestDokumente : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void quittungErsteSeite();
    void quittungSeitenfluss_data();
    void quittungSeitenfluss();

    void etikettenPlaetze_data();
    void etikettenPlaetze();
    void etikettenFelder();
    void etikettenBeschreibung_data();
    void etikettenBeschreibung();
    void etikettenRuhezonen();

    void abschlussErsteSeite();
    void abschlussAnbieter_data();
    void abschlussAnbieter();
    void abschlussAbgaben_data();
    void abschlussAbgaben();
    void abschlussLeer();
    void abschlussLangerAnbieter();
    void abschlussOhneAnbieter();
    void abschlussSeitenweise();

    void langeBeschreibungen_data();
    void langeBeschreibungen();
    void steuercodes();

    void schichtzettel();
    void alleDokumenteAlsPdf();

private:
    QTemporaryDir m_Ablage;
    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestDokumente::initTestCase()
{
    qInfo("Arial wird gesetzt als: %s", qPrintable(BerichtAusgabe::ArialErsatz()));
}

void TestDokumente::init()
{
    m_Ordner = std::make_unique<TestDatenordner>(); // the settings store of the labels
    m_Meldungen = std::make_unique<TestMeldungen>();
    Uhr::festsetzen(kJetzt);
}

void TestDokumente::cleanup()
{
    QVERIFY2(m_Meldungen->Texte().isEmpty(), qPrintable(m_Meldungen->Texte().join('\n')));
    m_Meldungen.reset();
    m_Ordner.reset();
    Uhr::festsetzen({});
}

void TestDokumente::quittungErsteSeite()
{
    Bestand b;
    b.neu(123, "Hose", 0.10);
    b.neu(7, "Mütze", 0.20);
    b.neu(45, "Spielzeugauto", 0.30);
    TVeoBoersenInfo info = boerse();
    TVeQrpQuittung quittung;
    quittung.BoersenInfo = &info;
    quittung.ArtikelListe = &b.artikel;
    const TBerichtDokument d = quittung.Erzeugen();

    QCOMPARE(d.titel, QStringLiteral("VEK-Quittung"));
    QCOMPARE(int(d.seiten.size()), 1);
    // Page header from 10, title band from 27.73, column heads from 78.53,
    // rows of 8.47 from 89.11, the total band, the footer from 272.18.
    QCOMPARE(felder(d, 0), (QStringList{
                               "Herbstbörse 2026: L 15.00 14.23 20pt",
                               kDatum + ": L 169.52 274.30",
                               "Quittung: L 15.00 44.66 40pt",
                               "Pos.: L 15.00 82.76",
                               "Artikelnummer: L 36.17 82.76",
                               "Artikel: L 76.38 82.76",
                               "Preis: R 176.93 82.76",
                               "1: L 15.26 91.23",
                               "*000123*: L 36.17 91.23",
                               "Hose: L 76.38 91.23",
                               "0.10: R 176.93 91.23",
                               "2: L 15.26 99.70",
                               "*000007*: L 36.17 99.70",
                               "Mütze: L 76.38 99.70",
                               "0.20: R 176.93 99.70",
                               "3: L 15.26 108.17",
                               "*000045*: L 36.17 108.17",
                               "Spielzeugauto: L 76.38 108.17",
                               "0.30: R 176.93 108.17",
                               "Total:: L 152.58 116.64",
                               "0.60: R 176.93 116.64",
                               "Artikel:: L 152.58 120.87",
                               "3: R 176.93 120.87",
                           }));
    QCOMPARE(linien(d, 0), (QStringList{"Schwarz 15.00-200.20 27.73", "Schwarz 15.00-200.20 272.18",
                                        "Grau 15.00-200.20 89.11", "Grau 15.00-200.20 114.52"}));
    // The prices stand in a fixed box from 161.05, 15.88 wide.
    for (const TBerichtElement& e : d.seiten[0].elemente)
        if (e.ausrichtung & Qt::AlignRight)
            QCOMPARE(mm(e.mm.left()) + "+" + mm(e.mm.width()), QStringLiteral("161.05+15.88"));

    // The footer has the moment of the run, not that of the sale or bazaar.
    Uhr::festsetzen(kJetzt.addSecs(3600));
    QVERIFY(quittung.Erzeugen().texte(0).contains(TVeoFormat::DatumUndZeit(kJetzt.addSecs(3600))));

    // With the money handed over: two more lines under the count.
    quittung.Gegeben = 20.0;
    QCOMPARE(felder(quittung.Erzeugen(), 0).mid(felder(d, 0).size()),
             (QStringList{"Gegeben:: R 159.00 127.22", "20.00: R 176.93 127.22",
                          "Rückgeld:: R 159.00 131.45", "19.40: R 176.93 131.45"}));
    quittung.Gegeben = 0.5;
    QVERIFY(quittung.Erzeugen().texte(0).contains(QStringLiteral("Fehlt:")));
}

void TestDokumente::quittungSeitenfluss_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QList<int>>("ersteZeilen"); // the first row number of each page
    QTest::addColumn<int>("totalSeite");
    QTest::addColumn<QString>("totalOben");

    // Page 1 holds 21 rows (89.11 to 266.98), later pages 28 (from 27.73).
    QTest::newRow("Total passt unter die letzte Zeile")
        << 20 << QList<int>{1} << 0 << QStringLiteral("258.51");
    QTest::newRow("Total oben auf der nächsten Seite")
        << 21 << QList<int>{1} << 1 << QStringLiteral("27.73");
    QTest::newRow("drei Seiten") << 50 << QList<int>{1, 22, 50} << 2 << QStringLiteral("36.20");
}

void TestDokumente::quittungSeitenfluss()
{
    QFETCH(int, anzahl);
    QFETCH(QList<int>, ersteZeilen);
    QFETCH(int, totalSeite);
    QFETCH(QString, totalOben);

    Bestand b;
    for (int i = 1; i <= anzahl; ++i)
        b.neu(i, QStringLiteral("Artikel %1").arg(i), 1.0);
    TVeoBoersenInfo info = boerse();
    TVeQrpQuittung quittung;
    quittung.BoersenInfo = &info;
    quittung.ArtikelListe = &b.artikel;
    const TBerichtDokument d = quittung.Erzeugen();

    QCOMPARE(int(d.seiten.size()), totalSeite + 1);
    QList<int> erste;
    for (int s = 0; s < int(d.seiten.size()); ++s) {
        const QStringList f = felder(d, s);
        // Title in the header and date in the footer on every page; the
        // title band and the column heads on the first page only.
        QCOMPARE(f.value(0), QStringLiteral("Herbstbörse 2026: L 15.00 14.23 20pt"));
        QCOMPARE(f.value(1), kDatum + ": L 169.52 274.30");
        QCOMPARE(f.contains("Quittung: L 15.00 44.66 40pt"), s == 0);
        QCOMPARE(f.contains("Pos.: L 15.00 82.76"), s == 0);
        // The rows go on numbered in list order, the first one at the top
        // of the page's body.
        const QString oben = s == 0 ? QStringLiteral("91.23") : QStringLiteral("29.85");
        for (const QString& feld : f)
            if (feld.endsWith(QStringLiteral(": L 15.26 ") + oben))
                erste.append(feld.section(QLatin1Char(':'), 0, 0).toInt());
    }
    QCOMPARE(erste, ersteZeilen);
    const QStringList letzte = felder(d, totalSeite);
    QCOMPARE(
        letzte.filter(QStringLiteral("Total:")),
        QStringList{QStringLiteral("Total:: L 152.58 %1").arg(mm(totalOben.toDouble() + 2.12))});
    QVERIFY(letzte.contains(
        QStringLiteral("%1.00: R 176.93 %2").arg(anzahl).arg(mm(totalOben.toDouble() + 2.12))));
    // The total's line at the band's top edge, right below the last row.
    QVERIFY(linien(d, totalSeite).contains("Grau 15.00-200.20 " + totalOben));
}

void TestDokumente::etikettenPlaetze_data()
{
    QTest::addColumn<int>("uebersprungen");
    QTest::addColumn<QList<int>>("nummern");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<int>("seiten");

    const auto folge = [](int n) {
        QList<int> l;
        for (int i = 1; i <= n; ++i)
            l.append(i);
        return l;
    };
    const auto voll = [] {
        QStringList l;
        for (int p = 0; p < 24; ++p)
            l.append(QStringLiteral("0:%1=%2").arg(p).arg(p + 1));
        return l;
    };
    QTest::newRow("neuer Bogen, 1 Artikel") << 0 << folge(1) << QStringList{"0:0=1"} << 1;
    QTest::newRow("neuer Bogen, 3 Artikel")
        << 0 << folge(3) << QStringList{"0:0=1", "0:1=2", "0:2=3"} << 1;
    QTest::newRow("neuer Bogen, 24 Artikel") << 0 << folge(24) << voll() << 1;
    QTest::newRow("angefangener Bogen, 22 + 5")
        << 22 << folge(5) << QStringList{"0:22=1", "0:23=2", "1:0=3", "1:1=4", "1:2=5"} << 2;
    QTest::newRow("benutzerdefiniert 5") << 5 << folge(2) << QStringList{"0:5=1", "0:6=2"} << 1;
    QTest::newRow("Artikel ohne Nummer belegt seinen Platz")
        << 0 << QList<int>{1, 0, 3} << QStringList{"0:0=1", "0:2=3"} << 1;
    QTest::newRow("nichts zu drucken") << 0 << QList<int>{} << QStringList{} << 0;
    QTest::newRow("nur übersprungene Plätze") << 2 << QList<int>{} << QStringList{} << 1;
}

void TestDokumente::etikettenPlaetze()
{
    QFETCH(int, uebersprungen);
    QFETCH(QList<int>, nummern);
    QFETCH(QStringList, erwartet);
    QFETCH(int, seiten);

    Bestand b;
    for (int n : nummern)
        b.neu(n, QStringLiteral("Artikel %1").arg(n), 4.5);
    TVepQrEtikettenReport bericht;
    const TBerichtDokument d = bericht.Erzeugen(b.artikel, uebersprungen);
    QCOMPARE(plaetze(d), erwartet);
    QCOMPARE(int(d.seiten.size()), seiten);
    // The caller's list is left as it was.
    QCOMPARE(b.artikel.Anzahl(), int(nummern.size()));
    for (int i = 0; i < b.artikel.Anzahl(); ++i)
        QCOMPARE(int(b.artikel.Artikel(i)->ArtikelNummer), nummern[i]);
    // A blank place prints nothing at all.
    for (int s = 0; s < seiten; ++s)
        QCOMPARE(int(felder(d, s).size()), 3 * int(strichcodes(d, s).size()));
}

void TestDokumente::etikettenFelder()
{
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(false));
    Bestand b;
    for (int i = 1; i <= 5; ++i)
        b.neu(i, QStringLiteral("Artikel %1").arg(i), i * 1.5);
    TVepQrEtikettenReport bericht;
    const TBerichtDokument d = bericht.Erzeugen(b.artikel, 0);
    QCOMPARE(d.titel, QStringLiteral("VEK-Etiketten"));
    QCOMPARE(QSizeF(d.seitenBreiteMm, d.seitenHoeheMm), QSizeF(210, 297));

    // No page margins: the fields stand where the layout puts them from the
    // paper's edge; place 4 is in row 1 (37.04 lower), column 1. Under the
    // bars (31.75 mm wide) the number in plain digits, centred on them.
    QCOMPARE(felder(d, 0), (QStringList{
                               "Artikel 1: M 11.64 3.70 44.71x4.30",
                               "1.50: M 16.93 8.00 34.13x4.17",
                               "000001: M 19.05 22.77 31.75x3.15 8pt",
                               "Artikel 2: M 83.61 3.70 44.71x4.30",
                               "3.00: M 88.90 8.00 34.13x4.17",
                               "000002: M 91.02 22.77 31.75x3.15 8pt",
                               "Artikel 3: M 153.72 3.70 44.71x4.30",
                               "4.50: M 159.01 8.00 34.13x4.17",
                               "000003: M 161.13 22.77 31.75x3.15 8pt",
                               "Artikel 4: M 11.64 40.74 44.71x4.30",
                               "6.00: M 16.93 45.04 34.13x4.17",
                               "000004: M 19.05 59.81 31.75x3.15 8pt",
                               "Artikel 5: M 83.61 40.74 44.71x4.30",
                               "7.50: M 88.90 45.04 34.13x4.17",
                               "000005: M 91.02 59.81 31.75x3.15 8pt",
                           }));
    QCOMPARE(strichcodeTexte(d, 0),
             (QStringList{"000001 19.05 12.17 h10.00 m0.25", "000002 91.02 12.17 h10.00 m0.25",
                          "000003 161.13 12.17 h10.00 m0.25", "000004 19.05 49.21 h10.00 m0.25",
                          "000005 91.02 49.21 h10.00 m0.25"}));
    // Code 39 at 3:1: narrow bars of one module, wide bars of three.
    for (const TStrichcode::Balken& balken : TStrichcode::Code39(QStringLiteral("000001")).balken)
        QVERIFY(balken.breite == 1.0 || balken.breite == 3.0);
    QVERIFY(linien(d, 0).isEmpty());
}

void TestDokumente::etikettenBeschreibung_data()
{
    QTest::addColumn<bool>("initialen");
    QTest::addColumn<QString>("anbieter"); // initials; empty: no vendor
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("erwartet"); // the whole text the label must show
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<bool>("gekuerzt");

    const QString lang = QStringLiteral("Winterjacke mit Kapuze und Fleecefutter, Grösse 128");
    const QString breit = QString(25, QLatin1Char('W'));
    const QString langeInitialen = QStringLiteral("Anna-Lena Müller-Schmidt");
    QTest::newRow("mit Initialen") << true << "MK"
                                   << "Jacke"
                                   << "Jacke (MK)" << 1 << false;
    QTest::newRow("ohne Initialen") << false << "MK"
                                    << "Jacke"
                                    << "Jacke" << 1 << false;
    QTest::newRow("ohne Anbieter") << true << ""
                                   << "Jacke"
                                   << "Jacke" << 1 << false;
    QTest::newRow("Grösse bleibt, kleinere Schrift") << true << "LSCH"
                                                     << "Winterjacke Gr. 122"
                                                     << "Winterjacke Gr. 122 (LSCH)" << 1 << false;
    QTest::newRow("zwei Zeilen, mit Initialen")
        << true << "MK" << lang << lang + " (MK)" << 2 << false;
    QTest::newRow("zwei Zeilen, ohne Initialen") << false << "MK" << lang << lang << 2 << false;
    QTest::newRow("ein Wort breiter als die Zeile")
        << false << "MK" << breit << breit << 2 << false;
    // Only what two lines of the smallest font cannot hold is cut, and the
    // initials stay whole.
    QTest::newRow("zu lang für zwei Zeilen")
        << true << langeInitialen << breit << " (" + langeInitialen + ")" << 2 << true;
}

// The description and the initials fit the box: in a smaller font no
// smaller than needed, else on two lines of the smallest font, kept
// together before a number; cut only when even that cannot hold them.
void TestDokumente::etikettenBeschreibung()
{
    QFETCH(bool, initialen);
    QFETCH(QString, anbieter);
    QFETCH(QString, beschreibung);
    QFETCH(QString, erwartet);
    QFETCH(int, zeilen);
    QFETCH(bool, gekuerzt);

    Bestand b;
    TVeoPersonen* p = anbieter.isEmpty() ? nullptr : b.anbieter(1, anbieter, "Maria", "Keller");
    b.neu(17, beschreibung, 8, false, p);
    TVepQrEtikettenReport bericht;
    // The setting counts as it is when the labels are printed.
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(!initialen));
    bericht.Erzeugen(b.artikel, 0);
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(initialen));
    const TBerichtDokument d = bericht.Erzeugen(b.artikel, 0);
    QList<const TBerichtElement*> felder; // the description's lines: above the price (8.00)
    for (const TBerichtElement& e : d.seiten[0].elemente)
        if (e.art == TBerichtElement::Art::Text && e.mm.top() < 8.0 - 1e-6)
            felder.append(&e);
    QCOMPARE(int(felder.size()), zeilen);
    QStringList texte;
    for (const TBerichtElement* e : felder) {
        texte.append(e->text);
        QCOMPARE(e->schrift.punkte, felder[0]->schrift.punkte);
        QVERIFY2(TBerichtBand::textBreite(e->text, e->schrift) <= e->mm.width(),
                 qPrintable(e->text));
        QVERIFY(TBerichtBand::zeilenHoehe(e->schrift) <= e->mm.height() + 1e-9);
        QVERIFY(e->mm.bottom() <= 8.0 + 1e-9 && e->mm.top() >= 1.0);
        QCOMPARE(e->mm.width(), 44.71);
    }
    TBerichtSchrift schrift = felder[0]->schrift;
    QVERIFY(schrift.punkte >= 7.0 && schrift.punkte <= 10.0);
    if (gekuerzt) {
        const QString ganz = texte.join(' ');
        QVERIFY2(ganz.contains(QStringLiteral("…")) && ganz.endsWith(erwartet), qPrintable(ganz));
        return;
    }
    // Broken at a blank or inside a word too long for a line.
    QVERIFY2(texte.join(' ') == erwartet || texte.join("") == erwartet,
             qPrintable(texte.join('|')));
    if (zeilen == 2) {
        QCOMPARE(schrift.punkte, 7.0);
        QVERIFY(TBerichtBand::textBreite(erwartet, schrift) > 44.71);
        QVERIFY2(!texte[1].at(0).isDigit(), qPrintable(texte.join('|')));
    } else if (schrift.punkte < 10.0) {
        schrift.punkte += 0.5; // no smaller than needed
        QVERIFY(TBerichtBand::textBreite(erwartet, schrift) > 44.71);
    }
}

void TestDokumente::etikettenRuhezonen()
{
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(true));
    Bestand b;
    TVeoPersonen* mk = b.anbieter(1, "MK", "Maria", "Keller");
    for (int i = 0; i < 24; ++i)
        b.neu(999976 + i, QStringLiteral("Winterjacke mit Kapuze, Grösse %1").arg(100 + i), 1234.5,
              false, mk);
    TVepQrEtikettenReport bericht;
    const TBerichtDokument d = bericht.Erzeugen(b.artikel, 0);
    QCOMPARE(int(d.seiten.size()), 1);

    const double ruhe = kStrichcodeRuhezoneModule * kStrichcodeModulMm;
    QCOMPARE(ruhe, 2.5);
    const QList<const TBerichtElement*> codes = strichcodes(d, 0);
    QCOMPARE(codes.size(), 24);
    for (int p = 0; p < 24; ++p) {
        const TBerichtElement& code = *codes[p];
        const QRectF zone = code.mm.adjusted(-ruhe, 0, ruhe, 0);
        // Inside its own place of 70 x 37.04 mm.
        const QRectF platz((p % 3) * 70.0, (p / 3) * 37.04, 70.0, 37.04);
        QVERIFY2(platz.contains(zone), qPrintable(QStringLiteral("Platz %1").arg(p)));
        // Clear of every other field beside the bars, box and line of text
        // alike; every text's box holds its line.
        for (const TBerichtElement& e : d.seiten[0].elemente) {
            if (&e == &code)
                continue;
            const QRectF feld = e.mm;
            if (e.art == TBerichtElement::Art::Text)
                QVERIFY2(TBerichtBand::zeilenHoehe(e.schrift) <= feld.height() + 1e-9,
                         qPrintable(e.text));
            QVERIFY2(!feld.intersects(zone),
                     qPrintable(QStringLiteral("Platz %1: %2 in der Ruhezone").arg(p).arg(e.text)));
        }
    }
}

void TestDokumente::abschlussErsteSeite()
{
    Bestand b;
    beispiel(b);
    TVeoBoersenInfo info = boerse();
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(d.titel, QStringLiteral("VEK-Schlussabrechnung"));
    QCOMPARE(int(d.seiten.size()), 4);

    // Data band from 27.73, bazaar data from 74.30, statistics from 152.62,
    // the footer from 269.27. "Enddatum" is the day of the run.
    QCOMPARE(felder(d, 0),
             (QStringList{
                 "Herbstbörse 2026: L 15.00 14.23 20pt",
                 kDatum + ": L 173.75 279.85",
                 "Schlussabrechnung: L 25.58 44.66 16pt kursiv",
                 "Allgemeine Börsendaten: L 25.58 65.83 fett",
                 "Titel der Börse: L 25.58 84.88",
                 "Herbstbörse 2026: L 89.08 84.88",
                 "Startdatum: L 25.58 95.47",
                 TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(kBoersenTag)) + ": L 89.08 95.47",
                 "Enddatum: L 25.58 106.05",
                 TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(kJetzt.date())) + ": L 89.08 106.05",
                 "Abgaben in %: L 25.58 116.63",
                 "10: L 89.08 116.63",
                 "Einmalige Abgabe in SFr.: L 25.58 127.22",
                 "5.00: L 89.08 127.22",
                 "Statistik: L 25.58 144.15 fett",
                 "Umsatz: L 25.58 163.20",
                 "53.00: L 91.20 163.20",
                 "Gewinn: L 25.58 173.79",
                 "13.30: L 91.20 173.79",
                 "Anzahl angebotene Artikel: L 25.58 184.37",
                 "5: L 91.20 184.37",
                 "Anzahl verkaufte Artikel: L 25.58 194.95",
                 "3: L 91.20 194.95",
                 "Anzahl nicht verkaufte Artikel: L 25.58 205.54",
                 "2: L 91.20 205.54",
             }));
    QCOMPARE(linien(d, 0),
             (QStringList{"Schwarz 15.00-200.20 27.73", "Schwarz 15.00-200.20 269.27",
                          "Schwarz 15.00-200.20 74.30", "Schwarz 15.00-200.20 152.62"}));
}

void TestDokumente::abschlussAnbieter_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("umsatz");
    QTest::addColumn<QString>("auszahlung");

    // One section per vendor, each on a page of its own, in vendor order; an
    // unsold article with its price and 0.00 turnover.
    QTest::newRow("X") << 1 << "XX (Xaver Xander)"
                       << QStringList{"*000001* L 29.82 | Jacke L 86.97 | 30.00 R 154.97 | 30.00 R "
                                      "190.95",
                                      "*000002* L 29.82 | Velo L 86.97 | 20.00 R 154.97 | 20.00 R "
                                      "190.95"}
                       << "50.00"
                       << "40.00";
    QTest::newRow("Y, nichts verkauft")
        << 2 << "YY (Yvonne Yilmaz)"
        << QStringList{"*000003* L 29.82 | Hose L 86.97 | 12.50 R 154.97 | 0.00 R 190.95"} << "0.00"
        << "-5.00";
    QTest::newRow("Z") << 3 << "ZZ (Zora Zehnder)"
                       << QStringList{"*000004* L 29.82 | Buch L 86.97 | 7.00 R 154.97 | 0.00 R "
                                      "190.95",
                                      "*000005* L 29.82 | Puppe L 86.97 | 3.00 R 154.97 | 3.00 R "
                                      "190.95"}
                       << "3.00"
                       << "-2.30";
}

void TestDokumente::abschlussAnbieter()
{
    QFETCH(int, seite);
    QFETCH(QString, name);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, umsatz);
    QFETCH(QString, auszahlung);

    Bestand b;
    beispiel(b);
    TVeoBoersenInfo info = boerse();
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(int(d.seiten.size()), 4);

    // The heading from 27.73 (its line at 63.71), the article lines of 8.47
    // below it, then the vendor's total.
    const double total = 63.71 + 8.47 * zeilen.size();
    QStringList oben;
    QCOMPARE(::zeilen(d, seite, 63.71, total, &oben), zeilen);
    QStringList obenErwartet;
    for (int i = 0; i < zeilen.size(); ++i)
        obenErwartet.append(mm(65.83 + 8.47 * i));
    QCOMPARE(oben, obenErwartet);
    QCOMPARE(felder(d, seite, 63.71, total),
             (QStringList{
                 "Herbstbörse 2026: L 15.00 14.23 20pt",
                 kDatum + ": L 173.75 279.85",
                 "Abrechnung für:: L 29.82 38.31",
                 name + ": L 57.33 38.31",
                 "Artikelnummer: L 29.82 53.13",
                 "Artikel: L 86.97 53.13",
                 "Preis: L 146.23 53.13",
                 "Umsatz: L 177.98 53.13",
                 "Total Umsatz: L 139.88 " + mm(total + 4.23),
                 umsatz + ": R 190.95 " + mm(total + 4.23),
                 "Total Gewinn: R 161.05 " + mm(total + 10.58) + " fett",
                 auszahlung + ": R 190.95 " + mm(total + 10.58) + " fett",
             }));
    QCOMPARE(linien(d, seite),
             (QStringList{"Schwarz 15.00-200.20 27.73", "Schwarz 15.00-200.20 269.27",
                          "Schwarz 15.00-200.20 63.71", "Schwarz 15.00-200.20 " + mm(total)}));
    // The fixed boxes of an article line.
    QList<double> breiten;
    for (const TBerichtElement& e : d.seiten[seite].elemente)
        if (e.mm.top() > 63.71 && e.mm.top() < total)
            breiten.append(e.mm.width());
    QCOMPARE(breiten.mid(0, 4), (QList<double>{43.13, 36.51, 23.55, 23.55}));
}

void TestDokumente::abschlussAbgaben_data()
{
    QTest::addColumn<double>("prozent");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QString>("prozentText");
    QTest::addColumn<QString>("gewinn");
    QTest::addColumn<QStringList>("auszahlungen"); // X, Y, Z

    QTest::newRow("Beispiel") << 10.0 << 5.0 << "10"
                              << "13.30" << QStringList{"40.00", "-5.00", "-2.30"};
    QTest::newRow("5 Prozent ohne Nachkommastellen")
        << 5.0 << 0.0 << "5"
        << "2.65" << QStringList{"47.50", "0.00", "2.85"};
    QTest::newRow("keine Abgaben: Auszahlung = Umsatz")
        << 0.0 << 0.0 << "0"
        << "0.00" << QStringList{"50.00", "0.00", "3.00"};
}

void TestDokumente::abschlussAbgaben()
{
    QFETCH(double, prozent);
    QFETCH(double, betrag);
    QFETCH(QString, prozentText);
    QFETCH(QString, gewinn);
    QFETCH(QStringList, auszahlungen);

    Bestand b;
    beispiel(b);
    TVeoBoersenInfo info = boerse(prozent, betrag);
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(int(d.seiten.size()), 4);
    QVERIFY(felder(d, 0).contains(prozentText + ": L 89.08 116.63"));
    QVERIFY(felder(d, 0).contains(gewinn + ": L 91.20 173.79"));
    QStringList ist;
    for (int s = 1; s <= 3; ++s)
        ist.append(d.texte(s).last());
    QCOMPARE(ist, auszahlungen);
}

void TestDokumente::abschlussLeer()
{
    Bestand b;
    TVeoBoersenInfo info = boerse();
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(int(d.seiten.size()), 1);
    const QStringList f = felder(d, 0);
    QCOMPARE(f.mid(f.size() - 10),
             (QStringList{"Umsatz: L 25.58 163.20", "0.00: L 91.20 163.20",
                          "Gewinn: L 25.58 173.79", "0.00: L 91.20 173.79",
                          "Anzahl angebotene Artikel: L 25.58 184.37", "0: L 91.20 184.37",
                          "Anzahl verkaufte Artikel: L 25.58 194.95", "0: L 91.20 194.95",
                          "Anzahl nicht verkaufte Artikel: L 25.58 205.54", "0: L 91.20 205.54"}));
}

void TestDokumente::abschlussLangerAnbieter()
{
    // 40 articles of vendor 1: 24 lines fit below the heading (63.71 to
    // 266.99), 16 go on to the next page from 27.73, and the total follows.
    Bestand b;
    TVeoPersonen* viel = b.anbieter(1, "VV", "Vera", "Viel");
    TVeoPersonen* danach = b.anbieter(2, "DD", "Dora", "Danach");
    for (int i = 1; i <= 40; ++i)
        b.neu(i, QStringLiteral("Artikel %1").arg(i), 1.0, true, viel);
    b.neu(41, "Ball", 2.0, true, danach);
    TVeoBoersenInfo info = boerse(0, 0);
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(int(d.seiten.size()), 4);

    QStringList oben;
    QCOMPARE(zeilen(d, 1, 63.71, 269.27, &oben).size(), 24);
    QCOMPARE(oben.last(), mm(65.83 + 23 * 8.47));
    QCOMPARE(felder(d, 1).filter("Total").size(), 0);
    // The continuation has no heading: lines from the top of the body.
    const double total = 27.73 + 16 * 8.47;
    QCOMPARE(zeilen(d, 2, 27.73, total, &oben).size(), 16);
    QCOMPARE(oben.first(), QStringLiteral("29.85"));
    QVERIFY(felder(d, 2).filter("Abrechnung").isEmpty());
    QVERIFY(felder(d, 2).contains("Total Umsatz: L 139.88 " + mm(total + 4.23)));
    QVERIFY(felder(d, 2).contains("40.00: R 190.95 " + mm(total + 4.23)));
    QVERIFY(linien(d, 2).contains("Schwarz 15.00-200.20 " + mm(total)));
    // The next vendor on a new page.
    QVERIFY(felder(d, 3).contains("DD (Dora Danach): L 57.33 38.31"));
}

void TestDokumente::abschlussOhneAnbieter()
{
    // Articles of a deleted vendor: counted in the figures, listed last under
    // "Ohne Anbieter", no fixed levy on them.
    Bestand b;
    TVeoPersonen* x = b.anbieter(7, "XX", "Xaver", "Xander");
    b.neu(1, "Schal", 20.0, true);
    b.neu(2, "Jacke", 30.0, true, x);
    b.neu(3, "Tasche", 4.0, false);
    TVeoBoersenInfo info = boerse(10, 5);
    const TBerichtDokument d = abschluss(info, b.artikel);
    QCOMPARE(int(d.seiten.size()), 3);

    const QStringList erste = felder(d, 0);
    QVERIFY(erste.contains("50.00: L 91.20 163.20")); // turnover
    QVERIFY(erste.contains("10.00: L 91.20 173.79")); // 5.00 percent + 5.00 fixed of X
    QVERIFY(erste.contains("3: L 91.20 184.37"));
    QVERIFY(erste.contains("2: L 91.20 194.95"));
    QVERIFY(felder(d, 1).contains("XX (Xaver Xander): L 57.33 38.31"));

    QVERIFY(felder(d, 2).contains("Ohne Anbieter: L 57.33 38.31"));
    QCOMPARE(zeilen(d, 2, 63.71, 80.65),
             (QStringList{"*000001* L 29.82 | Schal L 86.97 | 20.00 R 154.97 | 20.00 R 190.95",
                          "*000003* L 29.82 | Tasche L 86.97 | 4.00 R 154.97 | 0.00 R 190.95"}));
    QCOMPARE(d.texte(2).mid(d.texte(2).size() - 4),
             (QStringList{"Total Umsatz", "20.00", "Total Gewinn", "18.00"}));
}

namespace {

// Every field of a page: kind, text, box and font.
QStringList alleFelder(const TBerichtSeite& seite)
{
    QStringList liste;
    for (const TBerichtElement& e : seite.elemente)
        liste.append(QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8")
                         .arg(int(e.art))
                         .arg(e.text, mm(e.mm.left()), mm(e.mm.top()), mm(e.mm.width()),
                              mm(e.mm.height()), e.schrift.font().toString())
                         .arg(int(e.ausrichtung)));
    return liste;
}

// The text of a PDF, page by page, as pdftotext reads it.
QStringList pdfTexte(const QString& pfad)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pfad, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

} // namespace

// The closing report laid out page by page as it prints (and is dropped)
// is the report laid out whole: the same fields on the same pages, and the
// same text in the PDF. A long vendor breaks inside its section, a vendor
// of one article has a page of its own, the articles without a vendor come
// last, and long descriptions take two lines.
void TestDokumente::abschlussSeitenweise()
{
    Bestand b;
    TVeoPersonen* viel = b.anbieter(1, "VV", "Vera", "Viel");
    TVeoPersonen* einer = b.anbieter(2, "EE", "Emil", "Einzig");
    for (int i = 1; i <= 70; ++i)
        b.neu(i,
              i % 5 ? QStringLiteral("Artikel %1").arg(i)
                    : QStringLiteral("Winterjacke mit Kapuze und Fleecefutter, Gr. %1").arg(i),
              1.5 * i, i % 3 != 0, viel);
    b.neu(71, "Ball", 2.0, true, einer);
    b.neu(72, "Schal", 3.0, true);
    b.neu(73, "Tasche", 4.0, false);
    TVeoBoersenInfo info = boerse();
    TVeQrpAbschlussdaten bericht;
    bericht.BoersenInfo = &info;
    bericht.ArtikelListe = &b.artikel;

    const TBerichtDokument ganz = bericht.Erzeugen();
    QCOMPARE(int(ganz.seiten.size()), 6); // first page, 3 of VV, EE, none
    QVERIFY(felder(ganz, 4).contains("EE (Emil Einzig): L 57.33 38.31"));
    QVERIFY(felder(ganz, 5).contains("Ohne Anbieter: L 57.33 38.31"));

    const std::unique_ptr<TBerichtQuelle> lauf = bericht.Lauf();
    QCOMPARE(lauf->titel, ganz.titel);
    TBerichtSeite seite;
    int n = 0;
    for (; lauf->naechsteSeite(seite); ++n) {
        QVERIFY2(n < int(ganz.seiten.size()), "more pages than the whole report");
        QCOMPARE(alleFelder(seite), alleFelder(ganz.seiten[size_t(n)]));
    }
    QCOMPARE(n, int(ganz.seiten.size()));
    QVERIFY(!lauf->naechsteSeite(seite));

    const QString ganzPdf = m_Ablage.filePath(QStringLiteral("abschluss-ganz.pdf"));
    const QString stromPdf = m_Ablage.filePath(QStringLiteral("abschluss-seitenweise.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(ganz, ganzPdf));
    QVERIFY(BerichtAusgabe::PdfSchreiben(*bericht.Lauf(), stromPdf));
    const QStringList erwartet = pdfTexte(ganzPdf);
    QCOMPARE(erwartet.size(), 6);
    QVERIFY(erwartet[5].contains(QStringLiteral("Ohne Anbieter")));
    QCOMPARE(pdfTexte(stromPdf), erwartet);
}

void TestDokumente::langeBeschreibungen_data()
{
    QTest::addColumn<bool>("quittung");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<bool>("gekuerzt");

    // The receipt has 84.67 mm before the price box: a description is cut
    // short with "…" only when needed. The closing report's box of 36.51 mm
    // takes every description of up to 25 characters whole.
    const QString lang =
        QStringLiteral("Winterjacke mit Kapuze und Fleecefutter, Grösse 128, wie neu");
    QTest::newRow("Quittung, passt") << true << "Winterjacke mit Kapuze, G" << false;
    QTest::newRow("Quittung, zu lang") << true << lang << true;
    QTest::newRow("Schlussabrechnung, passt") << false << "Kinderjacke Nr. 7" << false;
    QTest::newRow("Schlussabrechnung, 25 Zeichen") << false << "Winterjacke mit Kapuze, G" << false;
}

void TestDokumente::langeBeschreibungen()
{
    QFETCH(bool, quittung);
    QFETCH(QString, beschreibung);
    QFETCH(bool, gekuerzt);

    Bestand b;
    TVeoPersonen* x = b.anbieter(1, "XX", "Xaver", "Xander");
    b.neu(1, beschreibung, 99999.0, true, x);
    TVeoBoersenInfo info = boerse();
    TVeQrpQuittung q;
    q.BoersenInfo = &info;
    q.ArtikelListe = &b.artikel;
    const TBerichtDokument d = quittung ? q.Erzeugen() : abschluss(info, b.artikel);
    const int seite = quittung ? 0 : 1;
    const TBerichtElement* feld = nullptr;
    for (const TBerichtElement& e : d.seiten[seite].elemente)
        if (e.text.startsWith(QStringLiteral("Winterjacke")) ||
            e.text.startsWith(QStringLiteral("Kinderjacke")))
            feld = &e;
    QVERIFY(feld);
    if (!gekuerzt) {
        QCOMPARE(feld->text, beschreibung);
        // The closing report's column shrinks the font rather than cutting.
        QVERIFY(quittung ||
                (TBerichtBand::textBreite(feld->text, feld->schrift) <= feld->mm.width() &&
                 feld->schrift.punkte >= 7.0));
        return;
    }
    QVERIFY2(feld->text.endsWith(QStringLiteral("…")), qPrintable(feld->text));
    QVERIFY(beschreibung.startsWith(feld->text.chopped(1)));
    const double breite = TBerichtBand::textBreite(feld->text, feld->schrift);
    if (quittung) {
        // Clear of the widest price, which starts right of the box's left edge.
        QVERIFY(feld->mm.left() + breite <= 15 + 146.05);
        QVERIFY(breite > 80);
    } else {
        QVERIFY(breite <= feld->mm.width());
        QVERIFY(breite > 30);
    }
}

void TestDokumente::steuercodes()
{
    TVepQrSteuerCodes bogen;
    const TBerichtDokument d = bogen.Erzeugen();
    QCOMPARE(d.titel, QStringLiteral("VEK-Steuercodes"));
    QCOMPARE(int(d.seiten.size()), 2);
    // Margins of 10; the content band from 44.66; captions centred in their
    // boxes, 14 pt.
    QCOMPARE(felder(d, 0), (QStringList{
                               "VEK-Steuercodes: L 18.47 16.35 20pt",
                               "Verkauf abschliessen: M 79.32 51.01 52.12x6.35 14pt",
                               "Quittung drucken: M 81.97 103.93 46.83x6.35 14pt",
                               "Anbieter erfassen: M 81.97 156.84 46.83x6.35 14pt",
                               "Artikel erfassen: M 81.97 209.76 46.83x6.35 14pt",
                           }));
    QCOMPARE(strichcodeTexte(d, 0),
             (QStringList{"900001 81.97 57.36 h15.00 m0.33", "900002 81.97 110.28 h15.00 m0.33",
                          "900003 81.97 163.19 h15.00 m0.33", "900004 81.97 216.11 h15.00 m0.33"}));
    // The bar under the title: a rectangle across the band.
    QList<QRectF> rechtecke;
    for (const TBerichtElement& e : d.seiten[0].elemente)
        if (e.art == TBerichtElement::Art::Rechteck)
            rechtecke.append(e.mm);
    QCOMPARE(rechtecke, (QList<QRectF>{QRectF(10, 29.05, 189.97, 0.53)}));
    // The till's codes on the second page, under the same title.
    QCOMPARE(felder(d, 1).first(), QStringLiteral("VEK-Steuercodes: L 18.47 16.35 20pt"));
    QCOMPARE(strichcodeTexte(d, 1),
             (QStringList{"910001 81.97 57.36 h15.00 m0.33", "920005 81.97 99.34 h15.00 m0.33",
                          "920010 81.97 141.32 h15.00 m0.33", "920020 81.97 183.30 h15.00 m0.33",
                          "920050 81.97 225.28 h15.00 m0.33", "920100 81.97 267.26 h15.00 m0.33"}));
    QCOMPARE(felder(d, 1).mid(1, 2),
             (QStringList{"Letzten Artikel zurücknehmen: M 50.00 51.01 110.00x6.35 14pt",
                          "Gegeben sFr. 5: M 50.00 92.99 110.00x6.35 14pt"}));
    // Every caption fits its box, so it is centred and not cut.
    for (const TBerichtSeite& seite : d.seiten)
        for (const TBerichtElement& e : seite.elemente)
            if (e.ausrichtung & Qt::AlignHCenter)
                QVERIFY(TBerichtBand::textBreite(e.text, e.schrift) < e.mm.width());

    // Nothing depends on the moment: a second print is the same page.
    Uhr::festsetzen(kJetzt.addDays(30));
    const TBerichtDokument wieder = bogen.Erzeugen();
    QCOMPARE(felder(wieder, 0), felder(d, 0));
    QCOMPARE(strichcodes(wieder, 0).size(), 4);
}

void TestDokumente::alleDokumenteAlsPdf()
{
    const QString ordner = qEnvironmentVariable("VEK_DOKUMENTE", m_Ablage.path());
    QDir().mkpath(ordner);
    const auto schreiben = [&](const TBerichtDokument& d, const QString& name) {
        const QString pfad = QDir(ordner).filePath(name);
        QVERIFY(BerichtAusgabe::PdfSchreiben(d, pfad));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pfad});
        QVERIFY(info.waitForFinished());
        const QString seiten = QString::fromUtf8(info.readAllStandardOutput())
                                   .section(QStringLiteral("Pages:"), 1)
                                   .section(QLatin1Char('\n'), 0, 0)
                                   .trimmed();
        QCOMPARE(seiten.toInt(), int(d.seiten.size()));
    };

    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(true));
    Bestand b;
    TVeoPersonen* mk = b.anbieter(1, "MK", "Maria", "Keller");
    TVeoPersonen* ab = b.anbieter(2, "AB", "Anna", "Berger");
    for (int i = 1; i <= 60; ++i)
        b.neu(
            i,
            i % 9 == 0
                ? QStringLiteral("Winterjacke mit Kapuze und Fleecefutter, Grösse %1").arg(100 + i)
                : QStringLiteral("Kinderjacke Nr. %1").arg(i),
            2.5 * i, i % 3 != 0, i % 7 == 0 ? nullptr : (i % 2 ? mk : ab));
    TVeoBoersenInfo info = boerse();

    TVeQrpQuittung quittung;
    quittung.BoersenInfo = &info;
    quittung.ArtikelListe = &b.artikel;
    quittung.Gegeben = 100.0;
    schreiben(quittung.Erzeugen(), QStringLiteral("quittung.pdf"));
    TVepQrEtikettenReport etiketten;
    schreiben(etiketten.Erzeugen(b.artikel, 22), QStringLiteral("etiketten.pdf"));
    schreiben(abschluss(info, b.artikel), QStringLiteral("abschluss.pdf"));
    TVepQrSteuerCodes codes;
    schreiben(codes.Erzeugen(), QStringLiteral("steuercodes.pdf"));
    TVeQrpSchichtzettel zettel;
    zettel.BoersenInfo = &info;
    zettel.Schicht = {QStringLiteral("Kasse 2"), 3, kJetzt.addSecs(-7200), kJetzt, 42, 1234.5};
    schreiben(zettel.Erzeugen(), QStringLiteral("schichtzettel.pdf"));
}

// The slip of a shift change: what the two people counting the cash box
// compare it with.
void TestDokumente::schichtzettel()
{
    TVeoBoersenInfo info = boerse();
    TVeQrpSchichtzettel zettel;
    zettel.BoersenInfo = &info;
    zettel.Schicht = {QStringLiteral("Kasse 2"), 3, kJetzt.addSecs(-7200), kJetzt, 42, 1234.5};
    const TBerichtDokument d = zettel.Erzeugen();
    QCOMPARE(d.titel, QStringLiteral("VEK-Kassenwechsel"));
    QCOMPARE(int(d.seiten.size()), 1);
    const QStringList texte = d.texte(0);
    for (const QString& t :
         {QStringLiteral("Kassenwechsel"), QStringLiteral("Kasse 2"), QStringLiteral("3"),
          TVeoFormat::DatumUndZeit(kJetzt.addSecs(-7200)), TVeoFormat::DatumUndZeit(kJetzt),
          QStringLiteral("42"), QStringLiteral("sFr. 1234.50"),
          QStringLiteral("Gezählt und übergeben von:"), QStringLiteral("Übernommen von:")})
        QVERIFY2(texte.contains(t), qPrintable(t + " fehlt in " + texte.join('|')));
    // The first shift began with the bazaar.
    zettel.Schicht.Beginn = QDateTime();
    QVERIFY(zettel.Erzeugen().texte(0).contains(QStringLiteral("Beginn der Börse")));
}

QTEST_MAIN(TestDokumente)
#include "tst_Dokumente.moc"
