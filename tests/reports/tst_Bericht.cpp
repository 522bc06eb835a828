// The band engine: page flow (header and footer on every page, bands that no
// longer fit, bands that start a new page), field geometry, and the rendered
// PDF read back with poppler: fonts at their point size, positions in mm.

#include "platform/Bericht.h"
#include "platform/BerichtAusgabe.h"

#include <QtTest>

namespace {

constexpr double kPtZuMm = 25.4 / 72.0;
constexpr double kGenau = 0.2; // mm: what "exact" means on paper

// A frame like the reports': margins 10/10/15/10, a header with its text at
// (0, 5) and a line along its bottom, a footer with its text at (100, 3) and
// a line along its top.
TBerichtAufbau rahmen(double kopf = 20.0, double fuss = 15.0)
{
    TBerichtBand k(kopf, 185.0);
    k.linieUnten(TBerichtLinie::Schwarz).text(0, 5, QStringLiteral("Kopf"));
    TBerichtBand f(fuss, 185.0);
    f.linieOben(TBerichtLinie::Schwarz).text(100, 3, QStringLiteral("Fuss"));
    return TBerichtAufbau(QStringLiteral("Test"), {10, 10, 15, 10}, k, f);
}

// Lays out bands written as "10" (the height) or "10+" (the band starts a new
// page), each named B0, B1, … by a text at its top-left corner, and returns
// where each landed as "page:top".
QStringList setzen(const QStringList& baender, double kopf = 20.0, double fuss = 15.0)
{
    TBerichtAufbau aufbau = rahmen(kopf, fuss);
    for (int i = 0; i < baender.size(); ++i) {
        QString angabe = baender[i];
        const bool neu = angabe.endsWith(QLatin1Char('+'));
        angabe.remove(QLatin1Char('+'));
        TBerichtBand band(angabe.toDouble(), 185.0);
        band.text(0, 0, QStringLiteral("B%1").arg(i));
        if (neu)
            band.neueSeite();
        aufbau.band(band);
    }
    const TBerichtDokument dok = aufbau.fertig();
    QStringList orte(baender.size());
    for (int s = 0; s < int(dok.seiten.size()); ++s)
        for (const TBerichtElement& e : dok.seiten[s].elemente)
            if (e.text.startsWith(QLatin1Char('B')))
                orte[e.text.mid(1).toInt()] =
                    QStringLiteral("%1:%2").arg(s).arg(e.mm.top(), 0, 'f', 2);
    return orte;
}

const TBerichtElement* element(const TBerichtSeite& seite, const QString& text)
{
    for (const TBerichtElement& e : seite.elemente)
        if (e.art == TBerichtElement::Art::Text && e.text == text)
            return &e;
    return nullptr;
}

// A word of the PDF's text layer, in mm from the page's top-left corner.
struct Wort
{
    QString text;
    QRectF mm;
};

QList<Wort> woerter(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression muster(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Wort> liste;
    for (auto it = muster.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble() * kPtZuMm, m.captured(2).toDouble() * kPtZuMm);
        const QPointF b(m.captured(3).toDouble() * kPtZuMm, m.captured(4).toDouble() * kPtZuMm);
        liste.append({m.captured(5), QRectF(a, b)});
    }
    return liste;
}

QRectF wort(const QList<Wort>& liste, const QString& text)
{
    for (const Wort& w : liste)
        if (w.text == text)
            return w.mm;
    return {};
}

// One page of the PDF as a grey image.
QImage rastern(const QString& pdf, int dpi)
{
    const QString ziel = pdf + QStringLiteral("-r");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                       QStringLiteral("-singlefile"), pdf, ziel});
    return QImage(ziel + QStringLiteral(".pgm"));
}

// The bounding box in mm of the pixels darker than schwelle inside a region
// given in mm.
QRectF tinte(const QImage& bild, int dpi, const QRectF& bereichMm, int schwelle = 160)
{
    const double k = dpi / 25.4;
    const QRect bereich = QRect(int(bereichMm.left() * k), int(bereichMm.top() * k),
                                int(bereichMm.width() * k), int(bereichMm.height() * k))
                              .intersected(bild.rect());
    int l = INT_MAX, o = INT_MAX, r = -1, u = -1;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if (qGray(bild.pixel(x, y)) < schwelle) {
                l = qMin(l, x);
                r = qMax(r, x);
                o = qMin(o, y);
                u = qMax(u, y);
            }
    if (r < 0)
        return {};
    return QRectF(l / k, o / k, (r + 1 - l) / k, (u + 1 - o) / k);
}

bool nahe(double ist, double soll, double toleranz = kGenau)
{
    return qAbs(ist - soll) <= toleranz;
}

} // namespace

class TestBericht : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void kopfUndFussAufJederSeite();
    void seitenfluss_data();
    void seitenfluss();
    void leeresDokument();
    void linienUndFelder();
    void pdfSchriftenUndLagen();

private:
    QTemporaryDir m_Ablage;
};

void TestBericht::initTestCase()
{
    // Text widths in the layouts assume Arial's metrics.
    qInfo("Arial wird gesetzt als: %s", qPrintable(BerichtAusgabe::ArialErsatz()));
    QCOMPARE(BerichtAusgabe::ArialErsatz(), QStringLiteral("Liberation Sans"));
}

void TestBericht::kopfUndFussAufJederSeite()
{
    // 242 mm between header and footer: 24 bands of 10 mm per page.
    TBerichtAufbau aufbau = rahmen();
    QCOMPARE(aufbau.bandBreite(), 185.0);
    for (int i = 0; i < 60; ++i) {
        TBerichtBand band(10.0, 185.0);
        band.text(0, 0, QStringLiteral("B%1").arg(i));
        aufbau.band(band);
    }
    const TBerichtDokument dok = aufbau.fertig();
    QCOMPARE(int(dok.seiten.size()), 3);
    const int ersteBaender[] = {0, 24, 48};
    for (int s = 0; s < 3; ++s) {
        const TBerichtSeite& seite = dok.seiten[s];
        const TBerichtElement* kopf = element(seite, QStringLiteral("Kopf"));
        const TBerichtElement* fuss = element(seite, QStringLiteral("Fuss"));
        QVERIFY2(kopf && fuss, qPrintable(QStringLiteral("Seite %1").arg(s)));
        QCOMPARE(kopf->mm.topLeft(), QPointF(15, 15));
        QCOMPARE(fuss->mm.topLeft(), QPointF(115, 297 - 10 - 15 + 3));
        // The header's line at its bottom edge, the footer's at its top edge,
        // both across the band width.
        QList<QLineF> linien;
        for (const TBerichtElement& e : seite.elemente)
            if (e.art == TBerichtElement::Art::Linie)
                linien.append(QLineF(e.mm.topLeft(), e.mm.topRight()));
        QCOMPARE(linien, (QList<QLineF>{QLineF(15, 30, 200, 30), QLineF(15, 272, 200, 272)}));
        const TBerichtElement* erstes = element(seite, QStringLiteral("B%1").arg(ersteBaender[s]));
        QVERIFY(erstes);
        QCOMPARE(erstes->mm.top(), 30.0);
    }
    QVERIFY(element(dok.seiten[0], QStringLiteral("B23")));
    QVERIFY(element(dok.seiten[1], QStringLiteral("B24")));
}

void TestBericht::seitenfluss_data()
{
    QTest::addColumn<double>("kopf");
    QTest::addColumn<double>("fuss");
    QTest::addColumn<QStringList>("baender");
    QTest::addColumn<QStringList>("orte");
    using L = QStringList;

    // Between header (20) and footer (15): 242 mm, from 30 to 272.
    QTest::newRow("passt genau") << 20.0 << 15.0 << L{"242"} << L{"0:30.00"};
    QTest::newRow("zwei füllen genau")
        << 20.0 << 15.0 << L{"100", "142"} << L{"0:30.00", "0:130.00"};
    QTest::newRow("knapp zu hoch") << 20.0 << 15.0 << L{"100", "142.01"} << L{"0:30.00", "1:30.00"};
    // 28 rows of 8.47 fill 237.16 mm exactly; their sum in floating point
    // comes out a hair more.
    QTest::newRow("Zeilen füllen genau") << 17.73 << 22.11 << L(29, QStringLiteral("8.47")) << [] {
        L orte;
        for (int i = 0; i < 28; ++i)
            orte.append(QStringLiteral("0:%1").arg(27.73 + 8.47 * i, 0, 'f', 2));
        return orte << QStringLiteral("1:27.73");
    }();
    QTest::newRow("höher als eine Seite bleibt")
        << 20.0 << 15.0 << L{"300", "10"} << L{"0:30.00", "1:30.00"};
    QTest::newRow("neue Seite nicht auf leerer Seite")
        << 20.0 << 15.0 << L{"10+", "10"} << L{"0:30.00", "0:40.00"};
    QTest::newRow("neue Seite nach einem Band")
        << 20.0 << 15.0 << L{"10", "10+", "10"} << L{"0:30.00", "1:30.00", "1:40.00"};
    QTest::newRow("zwei neue Seiten nacheinander")
        << 20.0 << 15.0 << L{"10+", "10+", "10+"} << L{"0:30.00", "1:30.00", "2:30.00"};
    // The band moved for lack of room starts the page: no page is left empty.
    QTest::newRow("neue Seite nach Umbruch")
        << 20.0 << 15.0 << L{"240", "10", "10+"} << L{"0:30.00", "1:30.00", "2:30.00"};
}

void TestBericht::seitenfluss()
{
    QFETCH(double, kopf);
    QFETCH(double, fuss);
    QFETCH(QStringList, baender);
    QFETCH(QStringList, orte);
    QCOMPARE(setzen(baender, kopf, fuss), orte);
}

void TestBericht::leeresDokument()
{
    // A framed report without bands still has its one page with header and footer.
    const TBerichtDokument gerahmt = rahmen().fertig();
    QCOMPARE(int(gerahmt.seiten.size()), 1);
    QCOMPARE(gerahmt.texte(0), (QStringList{QStringLiteral("Kopf"), QStringLiteral("Fuss")}));
    // Without a frame (label sheets) nothing means no page at all.
    QVERIFY(TBerichtAufbau(QStringLiteral("Etiketten"), {}).fertig().seiten.empty());
}

void TestBericht::linienUndFelder()
{
    TBerichtAufbau aufbau = rahmen();
    aufbau.band(TBerichtBand(50.0, 185.0)); // the band under test starts at y 80
    TBerichtBand band(12.0, 185.0);
    const TBerichtSchrift gross{QStringLiteral("Arial"), 40};
    band.linieOben(TBerichtLinie::Schwarz)
        .linieUnten(TBerichtLinie::GrauStrichPunkt)
        .text(10, 1, QStringLiteral("kurz"))
        .text(10, 6, QStringLiteral("kurz"), gross)
        .textImFeld(60, 1, 30, QStringLiteral("x"), Qt::AlignRight)
        .textImFeld(60, 6, 30, QStringLiteral("ein Text, viel länger als sein Feld"),
                    Qt::AlignRight)
        .textBis(150, 1, QStringLiteral("1.00"))
        .textBis(150, 6, QStringLiteral("12345.00"));
    aufbau.band(band);
    const TBerichtSeite seite = aufbau.fertig().seiten.at(0);

    QList<TBerichtElement> linien, texte;
    for (const TBerichtElement& e : seite.elemente)
        if (e.mm.top() >= 80 && e.mm.top() <= 92)
            (e.art == TBerichtElement::Art::Linie ? linien : texte).append(e);
    QCOMPARE(linien.size(), 2);
    QCOMPARE(linien[0].mm, QRectF(15, 80, 185, 0));
    QCOMPARE(linien[0].linie, TBerichtLinie::Schwarz);
    QCOMPARE(linien[1].mm, QRectF(15, 92, 185, 0));
    QCOMPARE(linien[1].linie, TBerichtLinie::GrauStrichPunkt);

    QCOMPARE(texte.size(), 6);
    // As wide as the text: grows with the font.
    QCOMPARE(texte[0].mm.topLeft(), QPointF(25, 81));
    QVERIFY(texte[0].mm.width() > 5 && texte[0].mm.width() < 10);
    QVERIFY(nahe(texte[1].mm.width(), 4 * texte[0].mm.width(), 0.5));
    // A fixed box keeps its size whatever its text.
    QCOMPARE(texte[2].mm, QRectF(75, 81, 30, texte[2].mm.height()));
    QCOMPARE(texte[3].mm.left(), 75.0);
    QCOMPARE(texte[3].mm.width(), 30.0);
    QCOMPARE(texte[3].ausrichtung, Qt::AlignRight);
    // Right-aligned texts end at their x, however long.
    QCOMPARE(texte[4].mm.right(), 165.0);
    QCOMPARE(texte[5].mm.right(), 165.0);
    QVERIFY(texte[5].mm.width() > 2 * texte[4].mm.width());
}

void TestBericht::pdfSchriftenUndLagen()
{
    // One page without frame, band width 170 from x 20.
    TBerichtAufbau aufbau(QStringLiteral("Probe"), {10, 10, 20, 20});
    const TBerichtSchrift klein{QStringLiteral("Arial"), 10};
    const TBerichtSchrift gross{QStringLiteral("Arial"), 40};
    TBerichtBand texte(100.0, 170.0);
    texte.text(0, 20, QStringLiteral("HHHH"), klein)
        .text(0, 40, QStringLiteral("EEEE"), gross)
        .textBis(130, 70, QStringLiteral("Ende"), klein)
        .textImFeld(80, 85, 30, QStringLiteral("Mitte"), Qt::AlignHCenter, klein);
    aufbau.band(texte); // y 10 to 110
    TBerichtBand schwarz(30.0, 170.0);
    schwarz.linieOben(TBerichtLinie::Schwarz)
        .textImFeld(0, 10, 20, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), Qt::AlignLeft, klein);
    aufbau.band(schwarz); // y 110 to 140
    TBerichtBand grau(30.0, 170.0);
    grau.linieOben(TBerichtLinie::GrauStrichPunkt).strichcode(10, 10, QStringLiteral("123456"), 10);
    aufbau.band(grau); // y 140 to 170, bars from (30, 150)
    const TBerichtDokument dok = aufbau.fertig();

    const QString pdf = m_Ablage.filePath(QStringLiteral("probe.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(dok, pdf));

    // Text positions from the PDF's text layer: the left edge and top of the
    // line, and the right edge of a right-aligned text.
    const QList<Wort> liste = woerter(pdf);
    const QRectF h = wort(liste, QStringLiteral("HHHH"));
    const QRectF e = wort(liste, QStringLiteral("EEEE"));
    const QRectF ende = wort(liste, QStringLiteral("Ende"));
    const QRectF mitte = wort(liste, QStringLiteral("Mitte"));
    QVERIFY2(!h.isNull() && !e.isNull() && !ende.isNull() && !mitte.isNull(),
             "Wörter fehlen in der PDF");
    QVERIFY2(nahe(h.left(), 20) && nahe(h.top(), 30),
             qPrintable(QStringLiteral("HHHH bei %1, %2").arg(h.left()).arg(h.top())));
    QVERIFY(nahe(e.left(), 20) && nahe(e.top(), 50));
    QVERIFY2(nahe(ende.right(), 150), qPrintable(QString::number(ende.right())));
    QVERIFY(nahe(mitte.center().x(), 115));
    // The recorded width is the printed width.
    QVERIFY(nahe(e.width(), dok.seiten[0].elemente[1].mm.width()));

    // Font sizes from the glyphs: the cap height of the letters in pixels at
    // 300 dpi, against the cap height of the font at its point size.
    constexpr int dpi = 300;
    const QImage bild = rastern(pdf, dpi);
    QVERIFY(!bild.isNull());
    const auto hoeheGross = [](const TBerichtSchrift& s) {
        QImage messung(1, 1, QImage::Format_Mono);
        messung.setDotsPerMeterX(47244); // 1200 dpi
        messung.setDotsPerMeterY(47244);
        return QFontMetricsF(s.font(), &messung).capHeight() / 1200.0 * 25.4;
    };
    const double kappeKlein = tinte(bild, dpi, h.adjusted(-1, -1, 1, 1)).height();
    const double kappeGross = tinte(bild, dpi, e.adjusted(-1, -1, 1, 1)).height();
    qInfo("Versalhöhe 10 pt: %.2f mm (Schrift: %.2f), 40 pt: %.2f mm (Schrift: %.2f)", kappeKlein,
          hoeheGross(klein), kappeGross, hoeheGross(gross));
    QVERIFY(nahe(kappeKlein, hoeheGross(klein), 0.15));
    QVERIFY(nahe(kappeGross, hoeheGross(gross), 0.25));
    // 10 pt capitals are about 2.4 mm high: no painter scaling crept in.
    QVERIFY(kappeKlein > 2.0 && kappeKlein < 2.8);

    // Frame lines across the band width at the band's top: solid black,
    // and grey dash-dot with gaps.
    const QRectF linie = tinte(bild, dpi, QRectF(0, 108, 210, 4));
    QVERIFY2(nahe(linie.left(), 20) && nahe(linie.right(), 190) && nahe(linie.center().y(), 110),
             qPrintable(QStringLiteral("Linie %1..%2 bei %3")
                            .arg(linie.left())
                            .arg(linie.right())
                            .arg(linie.center().y())));
    const QRectF grauLinie = tinte(bild, dpi, QRectF(0, 138, 210, 4), 220);
    QVERIFY(nahe(grauLinie.left(), 20) && nahe(grauLinie.right(), 190) &&
            nahe(grauLinie.center().y(), 140));
    const auto zeile = [&](double yMm) {
        int dunkelste = 255, luecken = 0;
        bool vorher = false;
        const int y = int(yMm / 25.4 * dpi);
        for (int x = int(21 / 25.4 * dpi); x < int(189 / 25.4 * dpi); ++x) {
            const int g = qGray(bild.pixel(x, y));
            dunkelste = qMin(dunkelste, g);
            const bool hell = g > 230;
            luecken += hell && !vorher;
            vorher = hell;
        }
        return QPair<int, int>(dunkelste, luecken);
    };
    const auto [schwarzWert, schwarzLuecken] = zeile(linie.center().y());
    const auto [grauWert, grauLuecken] = zeile(grauLinie.center().y());
    QVERIFY(schwarzWert < 60);
    QCOMPARE(schwarzLuecken, 0);
    QVERIFY2(grauWert > 80 && grauWert < 200, qPrintable(QString::number(grauWert)));
    QVERIFY2(grauLuecken > 20, qPrintable(QString::number(grauLuecken)));

    // A text longer than its fixed box is cut at the box's right edge.
    const QRectF abgeschnitten = tinte(bild, dpi, QRectF(15, 118, 100, 8));
    QVERIFY(abgeschnitten.right() <= 40 + 0.1);
    QVERIFY(abgeschnitten.right() > 38);

    // The barcode's first bar at its x, its bars as high as asked.
    const QRectF balken = tinte(bild, dpi, QRectF(25, 145, 80, 20));
    const TStrichcode code = TStrichcode::Code39(QStringLiteral("123456"));
    QVERIFY(nahe(balken.left(), 30) && nahe(balken.top(), 150));
    QVERIFY(nahe(balken.height(), 10));
    QVERIFY(nahe(balken.width(), code.breiteMm(kStrichcodeModulMm)));
}

QTEST_MAIN(TestBericht)
#include "tst_Bericht.moc"
