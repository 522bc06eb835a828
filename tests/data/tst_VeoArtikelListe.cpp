/*
 * Unit tests for the article list types, run with Qt Test and no GUI. A TVeoArtikelListe only
 * refers to articles, while a TVeoArtikelBestand creates them through NeuerArtikel or
 * KopieHinzufuegen and frees them on Leeren, Loeschen or its own destruction. Small helpers build
 * numbered articles, read back the order of numbers and give a plain search from the end that the
 * indexed Suchen must match. Whether an article was really freed is seen through a shared QString:
 * the test keeps one copy, stores another in a description and asks whether the data is still
 * shared. Most tests that fill a bestand end with Leeren.
 */
#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "data/VeoListeVonArtikelListen.h"
#include "data/VeoPersonenListe.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// A heap text that a record shares while it lives: the text is detached again
// exactly when every record holding it has been freed. Shows whether a list
// freed an article without touching freed memory.
QString marke(const char* name)
{
    // Built at run time, so the text has heap data of its own whose reference count isDetached can
    // read; each call also gets a different random suffix.
    return QString::fromLatin1(name) + QString::number(QRandomGenerator::global()->generate());
}

bool geteilt(const QString& text)
{
    // True while any other QString, such as an article's Beschreibung, still shares the data; once
    // every other copy is freed or cleared, the caller's copy is the only one and this gives
    // false.
    return !text.isDetached();
}

// Creates the article inside the bestand, which owns and later frees it, and fills only the fields
// the tests compare; the other fields keep NeuerArtikel's defaults.
TVeoArtikel* artikel(TVeoArtikelBestand& liste, int32_t nummer, double preis = 0.0,
                     bool verkauft = false, TVeoPersonen* anbieter = nullptr)
{
    TVeoArtikel* a = liste.NeuerArtikel();
    a->ArtikelNummer = nummer;
    a->Preis = preis;
    a->Verkauft = verkauft;
    a->Anbieter = anbieter;
    return a;
}

// The article numbers in list order, so a whole order can be checked with one QCOMPARE.
QList<int> nummern(const TVeoArtikelListe& liste)
{
    QList<int> n;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        n.append(liste.Artikel(i)->ArtikelNummer);
    return n;
}

// What Suchen promises: the last entry with the number.
TVeoArtikel* linearSuchen(const TVeoArtikelListe& liste, int32_t nummer)
{
    // Walks backwards so the first hit is the last entry with the number; on an empty list the
    // loop never runs and the result is nullptr.
    for (int32_t i = liste.Anzahl() - 1; i >= 0; --i)
        if (liste.Artikel(i)->ArtikelNummer == nummer)
            return liste.Artikel(i);
    return nullptr;
}

// One vendor's articles for the levy tables: a price, sold or not.
struct Posten
{
    char Anbieter; // 'A'..'Z', or '-' for none
    double Preis;
    bool Verkauft;
};

} // namespace

// Lets Qt Test's data columns carry a QList<Posten> for QFETCH; it must stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<Posten>)

class TestVeoArtikelListe : public QObject
{
    Q_OBJECT

private slots:
    void leereListe();
    void hinzufuegenUndNeuerArtikel();
    void kopieHinzufuegen();
    void kopienHinzufuegen();
    void kopierenVon();
    void entfernenNimmtErsteReferenz();
    void loeschen();
    void entfernenAn_data();
    void entfernenAn();
    void suchenFindetLetztenEintrag();
    void suchenWieLinearesSuchen_data();
    void suchenWieLinearesSuchen();
    void summenUndAnzahlen();
    void gewinnBetrag_data();
    void gewinnBetrag();
    void gewinnProzent();
    void abrechnungsBeispiel();
    void leerenGibtArtikelFrei();
    void freigeben_data();
    void freigeben();
    void kopienEinesVerkaufsFreigeben();
    void listeVonArtikelListen();
};

// Every sum, count and levy of an empty list is zero, and a search finds nothing, including number
// 0, the number a fresh article has.
void TestVeoArtikelListe::leereListe()
{
    TVeoArtikelListe liste;
    QCOMPARE(liste.Anzahl(), 0);
    QCOMPARE(liste.Total(), 0.0);
    QCOMPARE(liste.Umsatz(), 0.0);
    QCOMPARE(liste.AnzahlVerkauft(), 0);
    QCOMPARE(liste.AnzahlNichtVerkauft(), 0);
    QCOMPARE(liste.GewinnProzent(10.0), 0.0);
    QCOMPARE(liste.GewinnBetrag(5.0), 0.0);
    QVERIFY(!liste.Suchen(0));
    QVERIFY(!liste.Suchen(1));
}

void TestVeoArtikelListe::hinzufuegenUndNeuerArtikel()
{
    // Only the bestand owns the article; andere just holds references, so the final Leeren frees
    // it once even though andere lists it twice.
    TVeoArtikelBestand eigentuemer;
    TVeoArtikelListe andere;
    TVeoArtikel* neu = eigentuemer.NeuerArtikel();
    QCOMPARE(eigentuemer.Anzahl(), 1);
    QCOMPARE(eigentuemer.Artikel(0), neu);
    QCOMPARE(neu->Preis, 0.0);
    QCOMPARE(neu->Verkauft, false);
    QCOMPARE(neu->ArtikelNummer, 0);
    QVERIFY(neu->Beschreibung.isEmpty());
    QCOMPARE(neu->Status, int32_t(Unveraendert));
    QVERIFY(!neu->Anbieter);
    QCOMPARE(neu->BoersenNummer, 0);

    // Hinzufuegen appends a reference and returns its index; the same
    // article may stand twice.
    QCOMPARE(andere.Hinzufuegen(neu), 0);
    // The same pointer is added again at index 1, with no check for duplicates.
    QCOMPARE(andere.Hinzufuegen(neu), 1);
    QCOMPARE(andere.Anzahl(), 2);
    QCOMPARE(andere.Artikel(1), neu);
    eigentuemer.Leeren();
}

void TestVeoArtikelListe::kopieHinzufuegen()
{
    TVeoPersonen anbieter;
    TVeoArtikelBestand quelle, kopien;
    TVeoArtikel* original = artikel(quelle, 42, 22.5, true, &anbieter);
    original->Beschreibung = QStringLiteral("Kinderwagen");
    original->Status = Geaendert;
    original->BoersenNummer = 7;

    // Unlike KopierenVon below, the copy keeps number, sold flag and status here; only
    // BoersenNummer stays at 0.
    TVeoArtikel* kopie = kopien.KopieHinzufuegen(original);
    QVERIFY(kopie != original);
    QCOMPARE(kopien.Anzahl(), 1);
    QCOMPARE(kopien.Artikel(0), kopie);
    QCOMPARE(kopie->Preis, 22.5);
    QCOMPARE(kopie->Verkauft, true);
    QCOMPARE(kopie->ArtikelNummer, 42);
    QCOMPARE(kopie->Beschreibung, QStringLiteral("Kinderwagen"));
    QCOMPARE(kopie->Status, int32_t(Geaendert));
    QCOMPARE(kopie->Anbieter, &anbieter);
    QCOMPARE(kopie->BoersenNummer, 0);

    kopie->Preis = 1.0; // a copy of its own
    QCOMPARE(original->Preis, 22.5);
    kopien.Leeren();
    quelle.Leeren();
}

void TestVeoArtikelListe::kopienHinzufuegen()
{
    TVeoArtikelBestand quelle, kopien;
    artikel(quelle, 3);
    artikel(quelle, 1);
    artikel(quelle, 2);
    artikel(kopien, 9);

    // Copies are appended after what kopien already holds and in the source's order: 9 stays
    // first, then copies of 3, 1, 2. The loop checks that each one is a new object, not the source
    // pointer.
    kopien.KopienHinzufuegen(quelle);
    QCOMPARE(nummern(kopien), (QList<int>{9, 3, 1, 2}));
    for (int32_t i = 0; i < quelle.Anzahl(); ++i)
        QVERIFY(kopien.Artikel(i + 1) != quelle.Artikel(i));
    kopien.Leeren();
    quelle.Leeren();
}

void TestVeoArtikelListe::kopierenVon()
{
    TVeoPersonen anbieter;
    TVeoArtikel quelle;
    quelle.Preis = 4.5;
    quelle.Beschreibung = QStringLiteral("Laufrad");
    quelle.Anbieter = &anbieter;
    quelle.ArtikelNummer = 17;
    quelle.Verkauft = true;
    quelle.BoersenNummer = 2;

    // Both records live on the stack and are in no bestand, so nothing needs freeing;
    // BoersenNummer 3 is set first to show that KopierenVon leaves it.
    TVeoArtikel kopie;
    kopie.BoersenNummer = 3;
    kopie.KopierenVon(quelle);
    QCOMPARE(kopie.Preis, 4.5);
    QCOMPARE(kopie.Beschreibung, QStringLiteral("Laufrad"));
    QCOMPARE(kopie.Anbieter, &anbieter);
    QCOMPARE(kopie.Status, int32_t(Kopie));
    // Number, sold flag and bazaar are the caller's.
    QCOMPARE(kopie.ArtikelNummer, 0);
    QCOMPARE(kopie.Verkauft, false);
    QCOMPARE(kopie.BoersenNummer, 3);
}

void TestVeoArtikelListe::entfernenNimmtErsteReferenz()
{
    TVeoArtikelBestand eigentuemer;
    TVeoArtikelListe liste;
    TVeoArtikel* a = artikel(eigentuemer, 1, 2.0);
    TVeoArtikel* b = artikel(eigentuemer, 2);
    liste.Hinzufuegen(a);
    liste.Hinzufuegen(b);
    liste.Hinzufuegen(a);

    // Entfernen drops only the first reference, at index 0, and returns it; the later reference at
    // index 2 moves to index 1.
    QCOMPARE(liste.Entfernen(a), a);
    QCOMPARE(nummern(liste), (QList<int>{2, 1}));
    QCOMPARE(liste.Artikel(1), a);
    QCOMPARE(a->Preis, 2.0); // not freed

    TVeoArtikel fremd;
    // A pointer that is not in the list gives nullptr and changes nothing.
    QCOMPARE(liste.Entfernen(&fremd), nullptr);
    QCOMPARE(liste.Anzahl(), 2);
    eigentuemer.Leeren();
}

void TestVeoArtikelListe::loeschen()
{
    TVeoArtikelBestand liste;
    const QString text = marke("Loeschen");
    TVeoArtikel* a = artikel(liste, 1);
    a->Beschreibung = text;
    artikel(liste, 2);

    // Loeschen takes the article out and frees it, so afterwards no record shares the text.
    liste.Loeschen(a);
    QCOMPARE(nummern(liste), (QList<int>{2}));
    QVERIFY(!geteilt(text)); // freed

    // An article that is not in the list is neither taken out nor freed.
    TVeoArtikel fremd;
    fremd.Beschreibung = text;
    liste.Loeschen(&fremd);
    QCOMPARE(liste.Anzahl(), 1);
    QVERIFY(geteilt(text));
    liste.Leeren();
}

void TestVeoArtikelListe::entfernenAn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("bleiben");
    // Index 3, -1 and INT32_MIN all lie outside the three entries and must leave the list as it
    // is.
    QTest::newRow("erster") << 0 << QList<int>{2, 3};
    QTest::newRow("mitte") << 1 << QList<int>{1, 3};
    QTest::newRow("letzter") << 2 << QList<int>{1, 2};
    QTest::newRow("eins nach dem ende") << 3 << QList<int>{1, 2, 3};
    QTest::newRow("negativ") << -1 << QList<int>{1, 2, 3};
    QTest::newRow("weit ausserhalb") << int(INT32_MIN) << QList<int>{1, 2, 3};
}

void TestVeoArtikelListe::entfernenAn()
{
    QFETCH(int, index);
    QFETCH(QList<int>, bleiben);
    TVeoArtikelBestand eigentuemer;
    TVeoArtikelListe liste;
    for (int n : {1, 2, 3})
        liste.Hinzufuegen(artikel(eigentuemer, n, n));

    liste.EntfernenAn(index);
    QCOMPARE(nummern(liste), bleiben);
    QCOMPARE(eigentuemer.Total(), 6.0); // nothing freed
    eigentuemer.Leeren();
}

void TestVeoArtikelListe::suchenFindetLetztenEintrag()
{
    TVeoArtikelBestand eigentuemer;
    TVeoArtikelListe liste;
    TVeoArtikel* frueher = artikel(eigentuemer, 5);
    TVeoArtikel* anderer = artikel(eigentuemer, 6);
    TVeoArtikel* spaeter = artikel(eigentuemer, 5);
    for (TVeoArtikel* a : {frueher, anderer, spaeter})
        liste.Hinzufuegen(a);

    QCOMPARE(liste.Suchen(5), spaeter);
    QCOMPARE(liste.Suchen(6), anderer);
    QCOMPARE(liste.Suchen(7), nullptr);

    // After the later entry is gone the earlier one is found.
    liste.Entfernen(spaeter);
    QCOMPARE(liste.Suchen(5), frueher);

    // Appended again it is the last one once more.
    liste.Hinzufuegen(spaeter);
    QCOMPARE(liste.Suchen(5), spaeter);

    // A sort decides which entry is last.
    const auto rang = [&](const TVeoArtikel* a) { return a == spaeter ? 0 : a == frueher ? 1 : 2; };
    liste.Sortieren([&](const TVeoArtikel* a, const TVeoArtikel* b) { return rang(a) - rang(b); });
    QCOMPARE(liste.Artikel(0), spaeter);
    QCOMPARE(liste.Suchen(5), frueher);

    // Numbers changed on the articles themselves count from then on.
    frueher->ArtikelNummer = 8;
    QCOMPARE(liste.Suchen(5), spaeter);
    QCOMPARE(liste.Suchen(8), frueher);
    anderer->ArtikelNummer = 8;
    QCOMPARE(liste.Suchen(8), anderer);
    // The bestand looks them up in its index, which a number changed on an
    // article makes stale.
    QCOMPARE(eigentuemer.Suchen(8), anderer);
    anderer->ArtikelNummer = 9;
    QCOMPARE(eigentuemer.Suchen(8), frueher);
    QCOMPARE(eigentuemer.Suchen(9), anderer);
    eigentuemer.Leeren();
}

void TestVeoArtikelListe::suchenWieLinearesSuchen_data()
{
    QTest::addColumn<quint32>("saat");
    for (quint32 saat : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::newRow(qPrintable(QStringLiteral("saat %1").arg(saat))) << saat;
}

void TestVeoArtikelListe::suchenWieLinearesSuchen()
{
    // Random edits with few distinct numbers, so duplicates are common;
    // after every edit the bestand's indexed Suchen must agree with a search
    // from the end.
    QFETCH(quint32, saat);
    // A fixed seed per row repeats the same edits on every run, so a failure can be replayed.
    QRandomGenerator zufall(saat);
    TVeoArtikelBestand liste;
    for (int schritt = 0; schritt < 3000; ++schritt) {
        const int n = liste.Anzahl();
        // bounded(8) gives 0 to 7: adding has weight 2, renumbering 1, deleting 2, copying 1,
        // sorting 1, and 7 only searches again.
        switch (zufall.bounded(8)) {
        case 0:
        case 1:
            // Only numbers 0 to 11, so duplicates are frequent.
            artikel(liste, zufall.bounded(12));
            break;
        case 2:
            if (n > 0)
                liste.Artikel(zufall.bounded(n))->ArtikelNummer = zufall.bounded(12);
            break;
        case 3:
        case 4:
            if (n > 0)
                liste.Loeschen(liste.Artikel(zufall.bounded(n)));
            break;
        case 5:
            if (n > 0) // a copy of an entry, with its number
                liste.KopieHinzufuegen(liste.Artikel(zufall.bounded(n)));
            break;
        case 6:
            // Sorting by number modulo 3 gives many equal keys, so the order of equal numbers is
            // left to the sort, and Suchen must follow whatever order results.
            liste.Sortieren([](const TVeoArtikel* a, const TVeoArtikel* b) {
                return a->ArtikelNummer % 3 - b->ArtikelNummer % 3;
            });
            break;
        default:
            break;
        }
        // Thirteen values: 12 is never given to an article, so every step also checks that a
        // missing number gives nullptr.
        const int32_t gesucht = zufall.bounded(13);
        QCOMPARE(liste.Suchen(gesucht), linearSuchen(liste, gesucht));
    }
}

void TestVeoArtikelListe::summenUndAnzahlen()
{
    TVeoPersonen x, y;
    TVeoArtikelBestand liste;
    artikel(liste, 1, 0.1, true, &x);
    artikel(liste, 2, 0.2, true, &y);
    artikel(liste, 3, 0.3, false, &x);
    artikel(liste, 4, 0.4, true, &x);

    QCOMPARE(liste.Anzahl(), 4);
    QCOMPARE(liste.AnzahlVerkauft(), 3);
    QCOMPARE(liste.AnzahlNichtVerkauft(), 1);
    // Added in whole hundredths: the figure is exact and the same in any order
    // (added as numbers with decimals, 0.1 + 0.2 + 0.3 is not 0.3 + 0.2 + 0.1).
    QCOMPARE(liste.TotalRappen(), TVeoRappen{100});
    QCOMPARE(liste.UmsatzRappen(), TVeoRappen{70});
    QVERIFY(liste.Total() == 1.0);
    QVERIFY(liste.Umsatz() == 0.7);
    // The same articles, referred to in reverse by a plain list: the sums and the percentage levy
    // must not depend on order.
    TVeoArtikelListe umgekehrt;
    for (int32_t i = liste.Anzahl() - 1; i >= 0; --i)
        umgekehrt.Hinzufuegen(liste.Artikel(i));
    QVERIFY(umgekehrt.Total() == liste.Total());
    QVERIFY(umgekehrt.Umsatz() == liste.Umsatz());
    QVERIFY(umgekehrt.GewinnProzent(7.5) == liste.GewinnProzent(7.5));
    liste.Leeren();
}

void TestVeoArtikelListe::gewinnBetrag_data()
{
    QTest::addColumn<QList<Posten>>("posten");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("gewinn");

    // A sold 3 + 4 = 7, B sold 2, C sold nothing. The expected values are each vendor's smaller of
    // betrag and own sales: with 5 it is 5 + 2 + 0 = 7, with 7 it is 7 + 2 = 9, and it stays 9 for
    // any higher betrag.
    const QList<Posten> abc{{'A', 3, true},  {'B', 2, true},  {'A', 4, true},
                            {'C', 9, false}, {'C', 1, false}, {'B', 8, false}};
    QTest::newRow("A 7, B 2, C nichts") << abc << 5.0 << 7.0;
    QTest::newRow("betrag null") << abc << 0.0 << 0.0;
    QTest::newRow("betrag gleich umsatz") << abc << 7.0 << 9.0;
    QTest::newRow("betrag ueber allen umsaetzen") << abc << 100.0 << 9.0;
    // One vendor's articles are summed first: 1 + 1 = 2, below 5.
    QTest::newRow("ein anbieter mehrfach")
        << QList<Posten>{{'A', 1, true}, {'A', 1, true}} << 5.0 << 2.0;
    // The 50 of the article without a vendor is left out, so only A's 2 counts.
    QTest::newRow("ohne anbieter zahlt nichts")
        << QList<Posten>{{'-', 50, true}, {'A', 2, true}} << 5.0 << 2.0;
    QTest::newRow("nur unverkauft") << QList<Posten>{{'A', 3, false}} << 5.0 << 0.0;
}

void TestVeoArtikelListe::gewinnBetrag()
{
    QFETCH(QList<Posten>, posten);
    QFETCH(double, betrag);
    QFETCH(double, gewinn);
    // One record per letter, found by letter minus 'A'; '-' gives no vendor.
    TVeoPersonen personen[26];
    TVeoArtikelBestand liste;
    for (const Posten& p : posten)
        artikel(liste, 0, p.Preis, p.Verkauft,
                p.Anbieter == '-' ? nullptr : &personen[p.Anbieter - 'A']);
    QCOMPARE(liste.GewinnBetrag(betrag), gewinn);
    liste.Leeren();
}

void TestVeoArtikelListe::gewinnProzent()
{
    TVeoArtikelBestand liste;
    artikel(liste, 1, 1.0, true);
    artikel(liste, 2, 0.25, true);
    artikel(liste, 3, 100.0, false);
    // Only sold articles count: (1.0 + 0.25) × 10 % = 0.125, which PreisText rounds to 0.13. The
    // unsold 100 adds nothing.
    QCOMPARE(liste.GewinnProzent(10.0), 0.125);
    QCOMPARE(TVeoFormat().PreisText(liste.GewinnProzent(10.0)), QStringLiteral("0.13"));
    QCOMPARE(liste.GewinnProzent(0.0), 0.0);
    liste.Leeren();
}

void TestVeoArtikelListe::abrechnungsBeispiel()
{
    // Levy 10 percent and 5 per vendor: X sold 30 and 20, Y nothing, Z 3.
    TVeoPersonen x, y, z;
    TVeoArtikelBestand liste;
    artikel(liste, 1, 30.0, true, &x);
    artikel(liste, 2, 12.0, false, &y);
    artikel(liste, 3, 3.0, true, &z);
    artikel(liste, 4, 20.0, true, &x);

    // Sales are 30 + 3 + 20 = 53, and 10 % of that is 5.30. The fixed levy is min(5, 50) for X
    // plus min(5, 3) for Z, giving 8; Y sold nothing.
    QCOMPARE(liste.Umsatz(), 53.0);
    QCOMPARE(TVeoFormat().PreisText(liste.GewinnProzent(10.0)), QStringLiteral("5.30"));
    QCOMPARE(liste.GewinnBetrag(5.0), 8.0);
    liste.Leeren();
}

void TestVeoArtikelListe::leerenGibtArtikelFrei()
{
    TVeoArtikelBestand liste;
    const QString text = marke("Leeren");
    artikel(liste, 1)->Beschreibung = text;
    artikel(liste, 2)->Beschreibung = text;
    // The bestand searches before it is emptied; after Leeren, number 1 must be gone, and a new
    // article must be found again.
    liste.Suchen(1);

    liste.Leeren();
    QCOMPARE(liste.Anzahl(), 0);
    QVERIFY(!geteilt(text));
    QVERIFY(!liste.Suchen(1));
    artikel(liste, 3);
    QVERIFY(liste.Suchen(3));
    liste.Leeren();
}

void TestVeoArtikelListe::freigeben_data()
{
    QTest::addColumn<bool>("mitArtikeln");
    QTest::newRow("Bestand: mit Artikeln") << true;
    QTest::newRow("Liste: ohne Artikel") << false;
}

// Ownership is in the type: a bestand frees its articles with itself, a
// list that only refers leaves them.
void TestVeoArtikelListe::freigeben()
{
    QFETCH(bool, mitArtikeln);
    TVeoArtikelBestand eigentuemer;
    const QString text = marke("Freigeben");
    TVeoArtikel* a = artikel(eigentuemer, 1, 9.5);
    a->Beschreibung = text;

    if (mitArtikeln) {
        auto bestand = std::make_unique<TVeoArtikelBestand>();
        bestand->NeuerArtikel()->Beschreibung = text; // owned by the bestand
        // Destroying the bestand frees the article it made, and that article's copy of the text
        // goes with it.
        bestand.reset();
    } else {
        auto liste = std::make_unique<TVeoArtikelListe>();
        liste->Hinzufuegen(a); // a selection: refers only
        // Destroying a plain list leaves a to its owner.
        liste.reset();
    }
    QVERIFY(geteilt(text)); // the article of the owner is still there
    QCOMPARE(a->Preis, 9.5);
    a->Beschreibung.clear();
    // Only the freed bestand's own article could still hold the text.
    QVERIFY(!geteilt(text));
}

void TestVeoArtikelListe::kopienEinesVerkaufsFreigeben()
{
    TVeoPersonen anbieter;
    TVeoArtikelBestand boerse;
    const QString text = marke("Verkauf");
    TVeoArtikel* a = artikel(boerse, 1, 4.0, true, &anbieter);
    TVeoArtikel* b = artikel(boerse, 2, 6.0, true, &anbieter);
    a->Beschreibung = b->Beschreibung = text;
    TVeoArtikelListe verkauf;
    verkauf.Hinzufuegen(a);
    verkauf.Hinzufuegen(b);

    auto druckliste = std::make_unique<TVeoArtikelBestand>();
    // Copies of both sold articles plus one blank article, all owned by the print list; the copies
    // share the text with the originals.
    druckliste->KopienHinzufuegen(verkauf);
    druckliste->NeuerArtikel(); // a blank label position
    druckliste.reset();         // frees the copies

    // Freeing the copies leaves the sale list and the originals as they were.
    QCOMPARE(nummern(verkauf), (QList<int>{1, 2}));
    QCOMPARE(verkauf.Total(), 10.0);
    QCOMPARE(a->Beschreibung, text);
    QCOMPARE(b->Anbieter, &anbieter);
    a->Beschreibung.clear();
    b->Beschreibung.clear();
    QVERIFY(!geteilt(text)); // the copies are gone
    boerse.Leeren();
}

void TestVeoArtikelListe::listeVonArtikelListen()
{
    TVeoArtikelBestand boerse;
    const QString text = marke("Verkaeufe");
    TVeoArtikel* a = artikel(boerse, 1, 3.0);
    a->Beschreibung = text;
    {
        TVeoListeVonArtikelListen verkaeufe;
        QCOMPARE(verkaeufe.Anzahl(), 0);
        // NeueListe gives a separate empty list each time, reachable by index; the end of the
        // block destroys verkaeufe and its lists, but not the article both lists refer to.
        TVeoArtikelListe* erster = verkaeufe.NeueListe();
        TVeoArtikelListe* zweiter = verkaeufe.NeueListe();
        QVERIFY(erster != zweiter);
        QCOMPARE(erster->Anzahl(), 0);
        QCOMPARE(verkaeufe.Anzahl(), 2);
        QCOMPARE(verkaeufe.Liste(0), erster);
        QCOMPARE(verkaeufe.Liste(1), zweiter);
        erster->Hinzufuegen(a);
        zweiter->Hinzufuegen(a);
    }
    // The sale lists are gone, their article is not.
    QCOMPARE(boerse.Artikel(0), a);
    QCOMPARE(a->Preis, 3.0);
    a->Beschreibung.clear();
    QVERIFY(!geteilt(text));
    boerse.Leeren();
}

QTEST_GUILESS_MAIN(TestVeoArtikelListe)
#include "tst_VeoArtikelListe.moc"
