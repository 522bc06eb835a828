// The barcodes must scan: label sheets and the control-code sheet go to PDF,
// are rendered at the resolutions of common printers (300 and 150 dpi) and
// decoded with zbar; each label place must give exactly its article's number
// and nothing else. The barcode geometry is checked on the layout record.

#include "data/VeoPersonenListe.h"
#include "platform/BerichtAusgabe.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepSteuerCodes.h"
#include "support/Strichcodeleser.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <algorithm>

namespace {

// Short and long codes, leading zeros, all nines, a seven-digit number, and
// descriptions that fill or overflow their box.
const int32_t kNummern[24] = {1,      42,     123456, 999999, 1234567, 7,      10,     99,
                              100,    4711,   10000,  65535,  100000,  111111, 222222, 333333,
                              444444, 555555, 666666, 777777, 808080,  888888, 900000, 2};

QString erwarteterCode(int32_t nummer)
{
    return QStringLiteral("CODE-39:%1").arg(nummer, 6, 10, QLatin1Char('0'));
}

// Articles of one vendor (initials on the labels) and a few without one.
struct Artikelbestand
{
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;

    Artikelbestand()
    {
        TVeoPersonen* mk = personen.NeuePerson();
        mk->PersonenNummer = 1;
        mk->Initialen = QStringLiteral("MK");
        for (int i = 0; i < 24; ++i) {
            TVeoArtikel* a = artikel.NeuerArtikel();
            a->ArtikelNummer = kNummern[i];
            a->Beschreibung = i % 4 == 0 ? QStringLiteral("Winterjacke mit Kapuze und "
                                                          "Fleecefutter, Größe 122")
                                         : QStringLiteral("Body %1").arg(i);
            a->Preis = 0.5 + 7.25 * i;
            a->Anbieter = i % 5 == 4 ? nullptr : mk;
        }
    }
    ~Artikelbestand()
    {
        artikel.Leeren();
        personen.Leeren();
    }
};

// Where a field's ink can be: a text as wide as it is, placed by its
// alignment in its box, one line high; other elements fill their box.
QRectF tinte(const TBerichtElement& e)
{
    if (e.art != TBerichtElement::Art::Text)
        return e.mm.adjusted(-0.2, -0.2, 0.2, 0.2); // line width
    const double breite = std::min(e.mm.width(), TBerichtBand::textBreite(e.text, e.schrift));
    double links = e.mm.left();
    if (e.ausrichtung & Qt::AlignHCenter)
        links += (e.mm.width() - breite) / 2;
    else if (e.ausrichtung & Qt::AlignRight)
        links += e.mm.width() - breite;
    const double hoehe = std::min(e.mm.height(), TBerichtBand::zeilenHoehe(e.schrift));
    return QRectF(links, e.mm.top(), breite, hoehe);
}

std::vector<const TBerichtElement*> strichcodes(const TBerichtSeite& seite)
{
    std::vector<const TBerichtElement*> codes;
    for (const TBerichtElement& e : seite.elemente)
        if (e.art == TBerichtElement::Art::Strichcode)
            codes.push_back(&e);
    return codes;
}

// What a children's bazaar sells, as its vendors describe it (up to 25
// characters, the length the tables keep): sizes at the end, long compound
// words, umlauts.
const char* const kBeschreibungen[] = {
    "Winterjacke Gr. 122",       "Body Gr. 74/80",
    "Strampler Gr. 56",          "Schneeanzug Gr. 86/92",
    "Regenhose Gr. 104",         "Gummistiefel Gr. 27",
    "Hausschuhe Größe 38",       "Kinderwagenregenschutz",
    "Kinderwagenregenschutz XL", "Fahrradanhänger Thule",
    "Hochstuhl höhenverstellb.", "Schwimmflügel 1-6 Jahre",
    "Übergangsjacke Gr. 110",    "Mütze mit Bommel Gr. 52",
    "Lauflernwagen Holz",        "Puzzle 100 Teile",
    "Bilderbuch Grüffelo",       "Laufrad 12 Zoll",
    "Skianzug Mädchen Gr. 140",  "Jeans Gr. 98 verstellbar",
    "Babyschale Maxi-Cosi",      "Strumpfhose 3er Gr. 92/98",
    "Tripp-Trapp-Stuhl",         "Faschingskostüm Pirat",
    "Badeanzug Gr. 116",         "Wickelauflage abwaschbar",
    "Spieluhr Schäfchen",        "Kuscheltier Bär",
    "Playmobil Bauernhof",       "Lego Duplo Eisenbahn",
    "Softshelljacke Gr. 152",    "Schlafsack 90 cm",
    "Trinklernbecher",           "Kinderbesteck Edelstahl",
    "Reißverschlussjacke Gr. 8", "Zwillingskinderwagenadapt",
};
// Initials as entered: short, with umlauts, and names up to 25 characters.
const char* const kInitialen[] = {
    "AB", "LSCH", "MÜK", "Jö", "Anna-Lena Müller-Schmidt", "MAXIMILIAN SCHWARZENEGGER"};

double hoechsterStrichcode(const TBerichtDokument& dok)
{
    double h = 0;
    for (const TBerichtSeite& s : dok.seiten)
        for (const TBerichtElement* e : strichcodes(s))
            h = std::max(h, e->mm.height());
    return h;
}

} // namespace

class TestStrichcodes : public QObject
{
    Q_OBJECT

private slots:
    void etikettenbogen_data();
    void etikettenbogen();
    void steuercodes_data();
    void steuercodes();
    void masse_data();
    void masse();
    void etikettenEinerBoerse();

private:
    TestDatenordner m_Ordner; // the settings store (initials on) lives here
    TestMeldungen m_Meldungen;
    QTemporaryDir m_Ablage;
};

void TestStrichcodes::etikettenbogen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("uebersprungen");
    for (int dpi : {300, 150}) {
        QTest::addRow("neuer Bogen, %d dpi", dpi) << dpi << 0;
        // Places 22 and 23 of the first sheet, then 0 to 21 of the second.
        QTest::addRow("angefangener Bogen ab Platz 22, %d dpi", dpi) << dpi << 22;
    }
}

void TestStrichcodes::etikettenbogen()
{
    QFETCH(int, dpi);
    QFETCH(int, uebersprungen);
    Artikelbestand bestand;
    TVepQrEtikettenReport report;
    const QString pdf =
        m_Ablage.filePath(QStringLiteral("etiketten-%1-%2.pdf").arg(uebersprungen).arg(dpi));
    QVERIFY(BerichtAusgabe::PdfSchreiben(report.Erzeugen(bestand.artikel, uebersprungen), pdf));

    QString fehler;
    const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, dpi, &fehler);
    QVERIFY2(!seiten.isEmpty(), qPrintable(fehler));
    const int plaetze = uebersprungen + 24;
    QCOMPARE(seiten.size(), (plaetze + 23) / 24);

    for (int s = 0; s < seiten.size(); ++s) {
        QStringList erwartet, gelesen, erwartetSeite;
        const QList<QStringList> jePlatz =
            Strichcodeleser::Lesen(seiten[s], dpi, Strichcodeleser::Etikettenplaetze(), &fehler);
        QVERIFY2(jePlatz.size() == 24, qPrintable(fehler));
        for (int p = 0; p < 24; ++p) {
            const int i = 24 * s + p - uebersprungen; // index in the article list
            const QString code = i >= 0 && i < 24 ? erwarteterCode(kNummern[i]) : QString();
            const QString platz = QStringLiteral("Seite %1, Platz %2: ").arg(s + 1).arg(p);
            erwartet.append(platz + code);
            gelesen.append(platz + jePlatz[p].join(QLatin1Char(' ')));
            if (!code.isEmpty())
                erwartetSeite.append(code);
        }
        QCOMPARE(gelesen, erwartet);

        // The whole page: nothing beyond the places (no symbol cut in two).
        QStringList ganz = Strichcodeleser::LesenGanz(seiten[s], dpi, &fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        ganz.sort();
        erwartetSeite.sort();
        QCOMPARE(ganz, erwartetSeite);
    }
    QCOMPARE(m_Meldungen.Abholen(), QStringList());
}

void TestStrichcodes::steuercodes_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("150 dpi") << 150;
}

void TestStrichcodes::steuercodes()
{
    QFETCH(int, dpi);
    TVepQrSteuerCodes bericht;
    const TBerichtDokument dok = bericht.Erzeugen();
    QCOMPARE(int(dok.seiten.size()), 2);
    const QString pdf = m_Ablage.filePath(QStringLiteral("steuercodes-%1.pdf").arg(dpi));
    QVERIFY(BerichtAusgabe::PdfSchreiben(dok, pdf));

    QString fehler;
    const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, dpi, &fehler);
    QVERIFY2(!seiten.isEmpty(), qPrintable(fehler));
    QCOMPARE(seiten.size(), 2);

    QStringList gelesen, ganz;
    for (int s = 0; s < seiten.size(); ++s) {
        // Strips of the full page width, cut halfway between the recorded
        // barcodes, give the top-to-bottom order.
        std::vector<const TBerichtElement*> codes = strichcodes(dok.seiten[size_t(s)]);
        std::sort(codes.begin(), codes.end(),
                  [](auto* a, auto* b) { return a->mm.y() < b->mm.y(); });
        QList<QRectF> streifen;
        double oben = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            const double unten = i + 1 < codes.size()
                                     ? (codes[i]->mm.bottom() + codes[i + 1]->mm.top()) / 2
                                     : dok.seitenHoeheMm;
            streifen.append(QRectF(0, oben, dok.seitenBreiteMm, unten - oben));
            oben = unten;
        }
        for (const QStringList& z : Strichcodeleser::Lesen(seiten[s], dpi, streifen, &fehler))
            gelesen.append(z.join(QLatin1Char(' ')));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        ganz += Strichcodeleser::LesenGanz(seiten[s], dpi, &fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
    QStringList erwartet;
    for (int code :
         {900001, 900002, 900003, 900004, 910001, 920005, 920010, 920020, 920050, 920100})
        erwartet.append(QStringLiteral("CODE-39:%1").arg(code));
    QCOMPARE(gelesen, erwartet);
    ganz.sort();
    QCOMPARE(ganz, erwartet);
}

void TestStrichcodes::masse_data()
{
    QTest::addColumn<bool>("etiketten");
    QTest::newRow("Etikettenbogen") << true;
    QTest::newRow("Steuercodes") << false;
}

// Narrow bars and gaps of at least 0.25 mm, bars at least 8 mm high (higher
// on the control-code sheet than on labels), quiet zones of 10 narrow bars
// on both sides that stay inside the label place (the page's margins) and
// clear of every other field.
void TestStrichcodes::masse()
{
    QFETCH(bool, etiketten);
    Artikelbestand bestand;
    TVepQrEtikettenReport etikettenReport;
    const TBerichtDokument etikettenDok = etikettenReport.Erzeugen(bestand.artikel, 0);
    TVepQrSteuerCodes steuercodes;
    const TBerichtDokument dok = etiketten ? etikettenDok : steuercodes.Erzeugen();
    const double etikettenHoehe = hoechsterStrichcode(etikettenDok);
    const QList<QRectF> plaetze = Strichcodeleser::Etikettenplaetze();
    constexpr double eps = 1e-6;

    int anzahl = 0;
    for (const TBerichtSeite& seite : dok.seiten) {
        for (const TBerichtElement* e : strichcodes(seite)) {
            ++anzahl;
            const QString was = QStringLiteral("Strichcode %1").arg(e->text);
            const TStrichcode code = TStrichcode::Code39(e->text);
            QVERIFY2(code.gueltig(), qPrintable(was));
            QVERIFY2(e->modulMm >= 0.25 - eps, qPrintable(was));

            // The bars fill the recorded box exactly; no element or gap is
            // thinner than the narrow bar.
            const auto& b = code.balken;
            QVERIFY2(qAbs(b.front().x) < eps, qPrintable(was));
            QVERIFY2(qAbs(b.back().x + b.back().breite - code.module) < eps, qPrintable(was));
            QVERIFY2(qAbs(e->mm.width() - code.module * e->modulMm) < eps, qPrintable(was));
            double schmalste = b.front().breite;
            for (size_t i = 0; i < b.size(); ++i) {
                schmalste = std::min(schmalste, b[i].breite);
                if (i > 0)
                    schmalste = std::min(schmalste, b[i].x - b[i - 1].x - b[i - 1].breite);
            }
            QVERIFY2(schmalste * e->modulMm >= 0.25 - eps, qPrintable(was));

            QVERIFY2(e->mm.height() >= 8.0 - eps, qPrintable(was));
            if (!etiketten)
                QVERIFY2(e->mm.height() > etikettenHoehe, qPrintable(was));

            const double ruhe = 10 * e->modulMm;
            const QRectF links(e->mm.left() - ruhe, e->mm.top(), ruhe, e->mm.height());
            const QRectF rechts(e->mm.right(), e->mm.top(), ruhe, e->mm.height());
            QRectF erlaubt(10, 10, dok.seitenBreiteMm - 20, dok.seitenHoeheMm - 20);
            if (etiketten) {
                const auto platz =
                    std::find_if(plaetze.begin(), plaetze.end(),
                                 [&](const QRectF& p) { return p.contains(e->mm.topLeft()); });
                QVERIFY2(platz != plaetze.end(), qPrintable(was));
                erlaubt = *platz;
            }
            erlaubt.adjust(-eps, -eps, eps, eps);
            QVERIFY2(erlaubt.contains(links) && erlaubt.contains(rechts), qPrintable(was));
            for (const TBerichtElement& anderes : seite.elemente) {
                if (&anderes == e)
                    continue;
                const QRectF t = tinte(anderes);
                QVERIFY2(!t.intersects(links) && !t.intersects(rechts),
                         qPrintable(was + QStringLiteral(" berührt „%1“").arg(anderes.text)));
            }
        }
    }
    QCOMPARE(anzahl, etiketten ? 24 : 10);
}

// Every description of a bazaar with every kind of initials: the whole text
// stands on its label, no line wider or higher than its box, the boxes of a
// place apart from each other and from the bars' quiet zones, no font below
// 7 pt; and every label still scans at 150 dpi.
void TestStrichcodes::etikettenEinerBoerse()
{
    struct Boerse
    {
        TVeoPersonenListe personen;
        TVeoArtikelBestand artikel;
        ~Boerse()
        {
            artikel.Leeren();
            personen.Leeren();
        }
    } boerse;
    TVeoPersonenListe& personen = boerse.personen;
    TVeoArtikelBestand& artikel = boerse.artikel;
    QStringList ganz; // the text each label must show, in article order
    for (const char* initialen : kInitialen) {
        TVeoPersonen* p = personen.NeuePerson();
        p->PersonenNummer = personen.Anzahl();
        p->Initialen = QString::fromUtf8(initialen);
        for (const char* beschreibung : kBeschreibungen) {
            TVeoArtikel* a = artikel.NeuerArtikel();
            a->ArtikelNummer = artikel.Anzahl();
            a->Beschreibung = QString::fromUtf8(beschreibung);
            QVERIFY(a->Beschreibung.size() <= 25);
            a->Preis = 0.5 * a->ArtikelNummer;
            a->Anbieter = p;
            ganz.append(QStringLiteral("%1 (%2)").arg(a->Beschreibung, p->Initialen));
        }
    }
    TVepQrEtikettenReport report;
    const TBerichtDokument dok = report.Erzeugen(artikel, 0);
    const QString pdf = m_Ablage.filePath(QStringLiteral("etiketten-boerse.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(dok, pdf));
    const QString ablage = qEnvironmentVariable("VEK_DOKUMENTE");
    if (!ablage.isEmpty()) {
        QFile::remove(QDir(ablage).filePath(QStringLiteral("etiketten-boerse.pdf")));
        QFile::copy(pdf, QDir(ablage).filePath(QStringLiteral("etiketten-boerse.pdf")));
    }
    const QList<QRectF> plaetze = Strichcodeleser::Etikettenplaetze();
    constexpr double eps = 1e-6;
    QStringList gezeigt;
    for (const TBerichtSeite& seite : dok.seiten) {
        for (int p = 0; p < 24; ++p) {
            QList<const TBerichtElement*> felder;
            const TBerichtElement* code = nullptr;
            for (const TBerichtElement& e : seite.elemente) {
                if (!plaetze[p].adjusted(-eps, -eps, eps, eps).contains(e.mm))
                    continue;
                if (e.art == TBerichtElement::Art::Strichcode)
                    code = &e;
                else
                    felder.append(&e);
            }
            if (!code)
                continue;
            QStringList beschreibung; // the lines above the price
            for (const TBerichtElement* e : felder) {
                const QString was = QStringLiteral("%1: „%2“").arg(code->text, e->text);
                QVERIFY2(TBerichtBand::textBreite(e->text, e->schrift) <= e->mm.width() + eps,
                         qPrintable(was));
                QVERIFY2(TBerichtBand::zeilenHoehe(e->schrift) <= e->mm.height() + eps,
                         qPrintable(was));
                QVERIFY2(e->schrift.punkte >= 7.0, qPrintable(was));
                for (const TBerichtElement* anderes : felder)
                    QVERIFY2(anderes == e || !anderes->mm.intersects(e->mm), qPrintable(was));
                const double ruhe = kStrichcodeRuhezoneModule * code->modulMm;
                QVERIFY2(!tinte(*e).intersects(code->mm.adjusted(-ruhe, 0, ruhe, 0)),
                         qPrintable(was));
                if (e->mm.bottom() <= code->mm.top() - 4.0)
                    beschreibung.append(e->text);
            }
            const QString ganzeZeile = beschreibung.join(QLatin1Char(' '));
            const QString ohneLuecke = beschreibung.join(QString());
            const QString erwartet = ganz.value(code->text.toInt() - 1);
            gezeigt.append(ganzeZeile == erwartet || ohneLuecke == erwartet ? erwartet
                                                                            : ganzeZeile);
        }
    }
    QCOMPARE(gezeigt, ganz);

    QString fehler;
    const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, 150, &fehler);
    QVERIFY2(seiten.size() == int(dok.seiten.size()), qPrintable(fehler));
    QStringList erwartet, gelesen;
    for (int s = 0; s < seiten.size(); ++s) {
        const QList<QStringList> jePlatz = Strichcodeleser::Lesen(seiten[s], 150, plaetze, &fehler);
        QVERIFY2(jePlatz.size() == 24, qPrintable(fehler));
        for (int p = 0; p < 24; ++p) {
            const int nummer = 24 * s + p + 1;
            if (nummer > artikel.Anzahl())
                break;
            erwartet.append(erwarteterCode(nummer));
            gelesen.append(jePlatz[p].join(QLatin1Char(' ')));
        }
    }
    QCOMPARE(gelesen, erwartet);
}

QTEST_MAIN(TestStrichcodes)
#include "tst_Strichcodes.moc"
