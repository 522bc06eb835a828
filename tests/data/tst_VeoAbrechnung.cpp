// The settlement of a bazaar, without a window or a report: the figures,
// the vendor sections in their order and what is due to each vendor.

#include "data/VeoAbrechnung.h"
#include "data/VeoPersonenListe.h"

#include <QtTest>

namespace {

struct Bazar
{
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;

    TVeoPersonen* anbieter(int32_t nummer, const QString& initialen)
    {
        TVeoPersonen* p = personen.NeuePerson();
        p->PersonenNummer = nummer;
        p->Initialen = initialen;
        return p;
    }
    TVeoArtikel* posten(TVeoPersonen* anbieter, int32_t nummer, double preis, bool verkauft,
                        TVeoStatus status = Unveraendert)
    {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Anbieter = anbieter;
        a->ArtikelNummer = nummer;
        a->Preis = preis;
        a->Verkauft = verkauft;
        a->Status = status;
        return a;
    }
};

// Each section as "initials: numbers / turnover / due" with money text.
QStringList abschnitte(const TVeoAbrechnung& abrechnung)
{
    const TVeoFormat format;
    QStringList t;
    for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
        QStringList nummern;
        for (const TVeoArtikel* artikel : a.Artikel)
            nummern.append(QString::number(artikel->ArtikelNummer));
        t.append(QStringLiteral("%1: %2 / %3 / %4")
                     .arg(a.Anbieter ? a.Anbieter->Initialen : QStringLiteral("-"),
                          nummern.join(QLatin1Char(',')), format.PreisText(a.Umsatz),
                          format.PreisText(a.Auszahlung)));
    }
    return t;
}

} // namespace

class TestVeoAbrechnung : public QObject
{
    Q_OBJECT

private slots:
    void beispiel();
    void geloeschteUndOhneAnbieter();
    void ohneArtikel();
    void prozentText_data();
    void prozentText();
};

// Percentage 10, fixed levy 5; X sold 30 and 20, Y sold nothing, Z sold 3.
void TestVeoAbrechnung::beispiel()
{
    Bazar b;
    b.info.AbgabeProzent = 10;
    b.info.AbgabeBetrag = 5;
    TVeoPersonen* z = b.anbieter(3, QStringLiteral("Z"));
    TVeoPersonen* x = b.anbieter(1, QStringLiteral("X"));
    TVeoPersonen* y = b.anbieter(2, QStringLiteral("Y"));
    b.posten(x, 4, 20, true);
    b.posten(z, 5, 3, true);
    b.posten(y, 6, 12, false);
    b.posten(x, 1, 30, true);

    const TVeoAbrechnung abrechnung(b.info, b.artikel);
    const TVeoFormat format;
    QCOMPARE(format.PreisText(abrechnung.Zahlen().Umsatz), QStringLiteral("53.00"));
    QCOMPARE(format.PreisText(abrechnung.Zahlen().Gewinn), QStringLiteral("13.30"));
    // Y took nothing and Z 3.00 of the fixed 5.00: they still owe 5.00 and
    // 2.00, so payouts (32.70) and profit fall short of the takings by 7.00.
    QCOMPARE(format.PreisText(abrechnung.Zahlen().NochZuZahlen), QStringLiteral("7.00"));
    QCOMPARE(abrechnung.Zahlen().Angeboten, 4);
    QCOMPARE(abrechnung.Zahlen().Verkauft, 3);
    QCOMPARE(abrechnung.Zahlen().NichtVerkauft, 1);
    // By vendor number, by article number within a vendor.
    QCOMPARE(abschnitte(abrechnung),
             (QStringList{"X: 1,4 / 50.00 / 40.00", "Y: 6 / 0.00 / -5.00", "Z: 5 / 3.00 / -2.30"}));
}

// Deleted articles do not count; articles without vendor (their vendor was
// deleted) form the last section and pay no fixed levy.
void TestVeoAbrechnung::geloeschteUndOhneAnbieter()
{
    Bazar b;
    b.info.AbgabeProzent = 10;
    b.info.AbgabeBetrag = 2;
    TVeoPersonen* x = b.anbieter(1, QStringLiteral("X"));
    b.posten(x, 1, 10, true);
    b.posten(x, 2, 7, true, Geloescht);
    b.posten(nullptr, 3, 5, true);
    b.posten(nullptr, 4, 1, false);

    const TVeoAbrechnung abrechnung(b.info, b.artikel);
    const TVeoFormat format;
    QCOMPARE(abrechnung.Zahlen().Angeboten, 3);
    QCOMPARE(format.PreisText(abrechnung.Zahlen().Umsatz), QStringLiteral("15.00"));
    QCOMPARE(format.PreisText(abrechnung.Zahlen().Gewinn), QStringLiteral("3.50"));
    QCOMPARE(abschnitte(abrechnung), (QStringList{"X: 1 / 10.00 / 7.00", "-: 3,4 / 5.00 / 4.50"}));
}

void TestVeoAbrechnung::ohneArtikel()
{
    Bazar b;
    b.info.AbgabeProzent = 10;
    b.info.AbgabeBetrag = 5;
    const TVeoAbrechnung abrechnung(b.info, b.artikel);
    QCOMPARE(abrechnung.Zahlen().Umsatz, 0.0);
    QCOMPARE(abrechnung.Zahlen().Gewinn, 0.0);
    QCOMPARE(abrechnung.Zahlen().Angeboten, 0);
    QVERIFY(abrechnung.Abschnitte().empty());
}

void TestVeoAbrechnung::prozentText_data()
{
    QTest::addColumn<double>("prozent");
    QTest::addColumn<QString>("text");
    QTest::newRow("ganz") << 5.0 << "5";
    QTest::newRow("halb") << 7.5 << "7.5";
    QTest::newRow("null") << 0.0 << "0";
}

void TestVeoAbrechnung::prozentText()
{
    QFETCH(double, prozent);
    QFETCH(QString, text);
    QCOMPARE(TVeoAbschlussZahlen::ProzentText(prozent), text);
}

QTEST_GUILESS_MAIN(TestVeoAbrechnung)
#include "tst_VeoAbrechnung.moc"
