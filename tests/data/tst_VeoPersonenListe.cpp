/*
 * Qt unit tests for TVeoPersonenListe, the list of vendor persons, and for TVeoAnbieterSuche,
 * which matches persons against a search term. The checks cover text comparison, duplicate
 * initials, numbering, sorting, lookup, copying, deletion and clearing. Most tests build a list
 * through the person helper, then read the result back by index or pointer. Ownership is checked
 * through strings from marke: a record is known to be freed when the string it held stops being
 * shared. Most tests that fill a list call Leeren at the end, so the persons they appended are
 * freed before the list goes away.
 */
#include "../support/Datenbank.h"
#include "data/VeoAnbieterSuche.h"
#include "data/VeoPersonenListe.h"

#include "support/TestUmgebung.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// A heap text that a record shares while it lives: the text is detached again
// exactly when every record holding it has been freed.
QString marke(const char* name)
{
    // Concatenating builds a new string at run time, so later sharing can only come from the
    // copies that the test hands to records. The number keeps the texts from different calls
    // distinct.
    return QString::fromLatin1(name) + QString::number(QRandomGenerator::global()->generate());
}

// isDetached is false while a second QString refers to the same data, so true here means some
// record still holds a copy.
bool geteilt(const QString& text)
{
    return !text.isDetached();
}

// The status is set after NeuePerson, so the default Unveraendert replaces the Neu that NeuePerson
// gives. The returned person stays in the list, and Leeren frees it.
TVeoPersonen* person(TVeoPersonenListe& liste, int32_t nummer, const QString& initialen = {},
                     TVeoStatus status = Unveraendert)
{
    TVeoPersonen* p = liste.NeuePerson();
    p->PersonenNummer = nummer;
    p->Initialen = initialen;
    p->Status = status;
    return p;
}

// Reads the initials by index, in list order, so a test can tell which persons remain and in what
// order.
QStringList initialen(const TVeoPersonenListe& liste)
{
    QStringList t;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        t.append(liste.Person(i)->Initialen);
    return t;
}

// Reduces any comparison result to -1, 0 or 1, because only the sign of TextVergleich is fixed.
// For example, 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int vorzeichen(int wert)
{
    return (wert > 0) - (wert < 0);
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the test of the
// same name.
class TestVeoPersonenListe : public QObject
{
    Q_OBJECT

private slots:
    void textVergleich_data();
    void textVergleich();
    void initialenExistieren_data();
    void initialenExistieren();
    void hoechstePersonenNummer();
    void sortieren_data();
    void sortieren();
    void suchen();
    void neuePersonUndKopie();
    void zuweisen();
    void enthaeltUndLoeschen();
    void leerenGibtPersonenFreiNichtIhreArtikel();
    void freigeben();
    void anbieterSuche_data();
    void anbieterSuche();
};

void TestVeoPersonenListe::textVergleich_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("ergebnis"); // sign
    // The rows expect a to z to compare regardless of case. Other letters compare as they are, so
    // Ä sorts after Z and ä after Ä.
    QTest::newRow("ab = AB") << "ab"
                             << "AB" << 0;
    QTest::newRow("gleich") << "Meier"
                            << "Meier" << 0;
    QTest::newRow("leer = leer") << ""
                                 << "" << 0;
    QTest::newRow("Mä > MÄ") << "Mä"
                             << "MÄ" << 1;
    QTest::newRow("Zeller < Ärni") << "Zeller"
                                   << "Ärni" << -1;
    QTest::newRow("zeller < Ärni") << "zeller"
                                   << "Ärni" << -1;
    QTest::newRow("kürzere zuerst") << "Ab"
                                    << "abc" << -1;
    QTest::newRow("leer zuerst") << ""
                                 << "a" << -1;
    QTest::newRow("a < B") << "a"
                           << "B" << -1;
    // The letters are folded to upper case before comparing, so "_" meets "A" and sorts after it.
    // Folding to lower case would put it before "a".
    QTest::newRow("grossgefaltet: _ nach a") << "_"
                                             << "a" << 1;
    QTest::newRow("ziffern vor buchstaben") << "9"
                                            << "a" << -1;
    // The first differing character decides, not the length: A < B, even though "AZ" is the longer
    // text.
    QTest::newRow("erster unterschied zählt") << "AZ"
                                              << "b" << -1;
}

void TestVeoPersonenListe::textVergleich()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, ergebnis);
    QCOMPARE(vorzeichen(TVeoPersonenListe::TextVergleich(a, b)), ergebnis);
    // Swapping the arguments must flip the sign, so a comparison that is not symmetric fails here
    // too.
    QCOMPARE(vorzeichen(TVeoPersonenListe::TextVergleich(b, a)), -ergebnis);
}

void TestVeoPersonenListe::initialenExistieren_data()
{
    // The list as "initials" entries, "-" marking a deleted vendor; the
    // person under test is the entry at index "geprueft".
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("geprueft");
    QTest::addColumn<bool>("existiert");
    QTest::newRow("nur sich selbst") << QStringList{"AB"} << 0 << false;
    QTest::newRow("einmalig") << QStringList{"AB", "CD", "ABC"} << 0 << false;
    QTest::newRow("ab und AB") << QStringList{"ab", "CD", "AB"} << 2 << true;
    QTest::newRow("ab und AB, erster geprüft") << QStringList{"ab", "AB"} << 0 << true;
    QTest::newRow("ab und AB, zweiter geprüft") << QStringList{"ab", "AB"} << 1 << true;
    // Only a to z are folded, so "Mä" and "MÄ" count as different initials.
    QTest::newRow("Mä und MÄ") << QStringList{"Mä", "MÄ"} << 1 << false;
    QTest::newRow("gelöschter zählt nicht") << QStringList{"-XY", "XY"} << 1 << false;
    QTest::newRow("zwei gelöschte") << QStringList{"-XY", "-xy", "XY"} << 2 << false;
    // One deleted duplicate does not hide a live one: "xy" still clashes with "XY".
    QTest::newRow("gelöscht und lebend") << QStringList{"-XY", "xy", "XY"} << 2 << true;
}

void TestVeoPersonenListe::initialenExistieren()
{
    QFETCH(QStringList, eintraege);
    QFETCH(int, geprueft);
    QFETCH(bool, existiert);
    TestMeldungen meldungen;
    TVeoPersonenListe liste;
    // Persons are numbered from 1 in row order. A leading "-" is stripped off and marks the person
    // as Geloescht.
    for (int i = 0; i < eintraege.size(); ++i) {
        const bool geloescht = eintraege[i].startsWith(QLatin1Char('-'));
        person(liste, i + 1, geloescht ? eintraege[i].mid(1) : eintraege[i],
               geloescht ? Geloescht : Unveraendert);
    }

    // The list only says it: the message is the caller's to show.
    QCOMPARE(liste.InitialenExistieren(liste.Person(geprueft)), existiert);
    QCOMPARE(meldungen.Texte(), QStringList{});
    liste.Leeren();
}

void TestVeoPersonenListe::hoechstePersonenNummer()
{
    TVeoPersonenListe liste;
    // An empty list reports 0, so the first new vendor gets number 1.
    QCOMPARE(liste.HoechstePersonenNummer(), 0);
    person(liste, 4);
    // Deleted persons still count toward the maximum, so a number is never handed out twice.
    person(liste, 9, {}, Geloescht);
    person(liste, 2);
    QCOMPARE(liste.HoechstePersonenNummer(), 9);
    // A new vendor is numbered right after being appended.
    TVeoPersonen* neu = liste.NeuePerson();
    // NeuePerson starts at 0, so appending it first does not raise the maximum: 9 + 1 = 10.
    neu->PersonenNummer = liste.HoechstePersonenNummer() + 1;
    QCOMPARE(neu->PersonenNummer, 10);
    liste.Leeren();
}

void TestVeoPersonenListe::sortieren_data()
{
    // The feld value indexes the felder and sortierungen arrays in sortieren: 0 Initialen, 1
    // Vorname, 2 Name, 3 Plz, 4 Ort.
    QTest::addColumn<int>("feld");
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<QStringList>("sortiert");
    const QStringList namen{"Zeller", "meier", "Ärni", "Meier", "adam"};
    const QStringList namenSortiert{"adam", "Meier", "meier", "Zeller", "Ärni"};
    QTest::newRow("Initialen") << 0 << QStringList{"z", "Ä", "a", "B", "AB"}
                               << QStringList{"a", "AB", "B", "z", "Ä"};
    QTest::newRow("Vorname") << 1 << namen << namenSortiert;
    QTest::newRow("Name") << 2 << namen << namenSortiert;
    // Postcodes sort as text, not as numbers: the empty one comes first, and "8033" precedes
    // "80331" because it is a prefix of it.
    QTest::newRow("Plz") << 3 << QStringList{"80331", "10115", "01067", "8033", ""}
                         << QStringList{"", "01067", "10115", "8033", "80331"};
    QTest::newRow("Ort") << 4 << namen << namenSortiert;
}

void TestVeoPersonenListe::sortieren()
{
    QFETCH(int, feld);
    QFETCH(QStringList, werte);
    QFETCH(QStringList, sortiert);
    using Feld = QString TVeoPersonen::*;
    // This array must keep the same order as sortierungen and as the feld numbers in
    // sortieren_data.
    const Feld felder[] = {&TVeoPersonen::Initialen, &TVeoPersonen::Vorname, &TVeoPersonen::Name,
                           &TVeoPersonen::Plz, &TVeoPersonen::Ort};
    using Sortierung = void (TVeoPersonenListe::*)();
    const Sortierung sortierungen[] = {
        &TVeoPersonenListe::NachInitialenSortieren, &TVeoPersonenListe::NachVornameSortieren,
        &TVeoPersonenListe::NachNameSortieren, &TVeoPersonenListe::NachPlzSortieren,
        &TVeoPersonenListe::NachOrtSortieren};

    TVeoPersonenListe liste;
    for (int i = 0; i < werte.size(); ++i) {
        // The P initials are overwritten by the loop below, since felder includes Initialen as
        // well.
        TVeoPersonen* p = person(liste, i + 1, QStringLiteral("P%1").arg(i));
        // The other fields run against the order, so a sort by the wrong
        // field shows.
        for (Feld f : felder)
            p->*f = QString(QChar(u'Z' - i));
        // Every field starts at 'Z' - i: Z for the first person down to V for the fifth. Then the
        // field under test receives its row value.
        p->*felder[feld] = werte[i];
    }

    (liste.*sortierungen[feld])();
    // Keys that differ only in a to z may come out in either order.
    const auto gefaltet = [](QStringList t) {
        // Only a to z are folded, the same as in TextVergleich, so "Meier" and "meier" become
        // equal here while "Ärni" stays as it is.
        for (QString& s : t)
            for (QChar& c : s)
                if (c >= u'a' && c <= u'z')
                    c = QChar(c.unicode() - (u'a' - u'A'));
        return t;
    };
    QStringList ergebnis;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        ergebnis.append(liste.Person(i)->*felder[feld]);
    QCOMPARE(gefaltet(ergebnis), gefaltet(sortiert));
    liste.Leeren();
}

void TestVeoPersonenListe::suchen()
{
    TVeoPersonenListe liste;
    TVeoPersonen* a = person(liste, 1, QStringLiteral("A"));
    TVeoPersonen* b = person(liste, 2, QStringLiteral("B"));
    // Suchen returns the matching person itself, and nullptr when no number matches.
    QCOMPARE(liste.Suchen(2), b);
    QCOMPARE(liste.Suchen(3), nullptr);

    // A copy carries its source's number until it is given its own: the
    // later entry is found.
    TVeoPersonen* kopie = liste.KopieHinzufuegen(a);
    QCOMPARE(liste.Suchen(1), kopie);
    kopie->PersonenNummer = liste.HoechstePersonenNummer() + 1;
    QCOMPARE(liste.Suchen(1), a);
    QCOMPARE(liste.Suchen(3), kopie);

    // Sorting changes which entry is last.
    b->PersonenNummer = 1;
    // The order is now a, b, copy, with a and b both numbered 1. b is the later one, so b is
    // found.
    QCOMPARE(liste.Suchen(1), b);
    liste.NachInitialenSortieren(); // A, A, B
    QCOMPARE(liste.Suchen(1), b);
    b->Initialen = QStringLiteral("0");
    // "0" sorts before "A", so b moves to the front and a becomes the last person numbered 1.
    liste.NachInitialenSortieren(); // 0, A, A
    QCOMPARE(liste.Suchen(1), a);
    liste.Leeren();
}

void TestVeoPersonenListe::neuePersonUndKopie()
{
    TVeoPersonenListe liste;
    TVeoPersonen* neu = liste.NeuePerson();
    QCOMPARE(liste.Anzahl(), 1);
    QCOMPARE(liste.Person(0), neu);
    // A new person is marked Neu, has number 0, and starts with empty texts and no articles.
    QCOMPARE(neu->Status, int32_t(Neu));
    QCOMPARE(neu->PersonenNummer, 0);
    QVERIFY(neu->Initialen.isEmpty() && neu->Name.isEmpty() && neu->Vorname.isEmpty());
    QCOMPARE(neu->ArtikelListe.Anzahl(), 0);

    neu->PersonenNummer = 5;
    neu->Initialen = QStringLiteral("HM");
    neu->Name = QStringLiteral("Muster");
    neu->Status = Geaendert;
    TVeoArtikel artikel;
    // The article lives on the stack. The person only refers to it through its ArtikelListe.
    neu->ArtikelListe.Hinzufuegen(&artikel);

    TVeoPersonen* kopie = liste.KopieHinzufuegen(neu);
    QCOMPARE(liste.Person(1), kopie);
    QCOMPARE(kopie->PersonenNummer, 5);
    QCOMPARE(kopie->Initialen, QStringLiteral("HM"));
    QCOMPARE(kopie->Name, QStringLiteral("Muster"));
    // The copy takes over the number and the texts, but it is always marked Neu and gets none of
    // the source's articles.
    QCOMPARE(kopie->Status, int32_t(Neu));
    QCOMPARE(kopie->ArtikelListe.Anzahl(), 0);
    liste.Leeren();
}

void TestVeoPersonenListe::zuweisen()
{
    TVeoPersonen quelle;
    quelle.PersonenNummer = 7;
    quelle.Initialen = QStringLiteral("EK");
    quelle.Name = QStringLiteral("Kunz");
    quelle.Vorname = QStringLiteral("Eva");
    quelle.Strasse = QStringLiteral("Hauptstr. 1");
    quelle.Plz = QStringLiteral("79098");
    quelle.Ort = QStringLiteral("Freiburg");
    quelle.Status = Geaendert;
    TVeoArtikel artikel;
    quelle.ArtikelListe.Hinzufuegen(&artikel);

    TVeoPersonen ziel;
    ziel.Status = Kopie;
    // Zuweisen copies the number and the texts. The target keeps its own status (Kopie) and its
    // own empty article list.
    ziel.Zuweisen(quelle);
    QCOMPARE(ziel.PersonenNummer, 7);
    QCOMPARE(ziel.Initialen, quelle.Initialen);
    QCOMPARE(ziel.Name, quelle.Name);
    QCOMPARE(ziel.Vorname, quelle.Vorname);
    QCOMPARE(ziel.Strasse, quelle.Strasse);
    QCOMPARE(ziel.Plz, quelle.Plz);
    QCOMPARE(ziel.Ort, quelle.Ort);
    QCOMPARE(ziel.Status, int32_t(Kopie));
    QCOMPARE(ziel.ArtikelListe.Anzahl(), 0);
}

void TestVeoPersonenListe::enthaeltUndLoeschen()
{
    TVeoPersonenListe liste, auswahl;
    const QString text = marke("Loeschen");
    TVeoPersonen* a = person(liste, 1, QStringLiteral("A"));
    TVeoPersonen* b = person(liste, 2, QStringLiteral("B"));
    b->Name = text;
    TVeoPersonen andere;
    person(auswahl, 2, QStringLiteral("B")); // the same values, another person
    QVERIFY(enthaelt(liste, a));
    QVERIFY(!enthaelt(liste, &andere));
    // enthaelt compares pointers, not values: the person in auswahl with equal values does not
    // count as b.
    QVERIFY(!enthaelt(auswahl, a));
    QVERIFY(!enthaelt(auswahl, b));

    liste.Loeschen(b);
    QCOMPARE(initialen(liste), QStringList{"A"});
    // b held the only other copy of the text, so its being unshared shows that Loeschen freed b.
    QVERIFY(!geteilt(text)); // freed

    // A person not in the list is left alone.
    andere.Name = text;
    liste.Loeschen(&andere);
    QCOMPARE(liste.Anzahl(), 1);
    // The text is still shared, so the foreign person was neither freed nor changed.
    QVERIFY(geteilt(text));
    liste.Leeren();
}

void TestVeoPersonenListe::leerenGibtPersonenFreiNichtIhreArtikel()
{
    TVeoArtikelBestand boerse;
    TVeoArtikel* artikel = boerse.NeuerArtikel();
    artikel->Preis = 12.5;
    const QString artikelText = marke("Artikel");
    artikel->Beschreibung = artikelText;

    TVeoPersonenListe liste;
    const QString personText = marke("Person");
    TVeoPersonen* p = person(liste, 1, personText);
    p->ArtikelListe.Hinzufuegen(artikel);
    // The person and the article point to each other, but the article belongs to boerse.
    artikel->Anbieter = p;

    liste.Leeren();
    QCOMPARE(liste.Anzahl(), 0);
    QVERIFY(!geteilt(personText));
    // The person's text is released, while the article keeps its description and price, so Leeren
    // frees only persons.
    QVERIFY(geteilt(artikelText));
    QCOMPARE(boerse.Artikel(0)->Preis, 12.5);
    // Frees the article through its owner, boerse.
    boerse.Leeren();
}

// The list owns its persons: destroyed, it frees them, and only them.
void TestVeoPersonenListe::freigeben()
{
    TVeoPersonenListe eigentuemer;
    const QString text = marke("Freigeben");
    // The owner's person and the other list's person share one text, so one of them can be checked
    // after the other is gone.
    TVeoPersonen* p = person(eigentuemer, 1, text);

    auto liste = std::make_unique<TVeoPersonenListe>();
    person(*liste, 2, text);
    liste.reset();

    QVERIFY(geteilt(text)); // the owner's person is still there
    p->Initialen.clear();
    // The owner's person held the last copy besides text. Had the destroyed list leaked its
    // person, text would still be shared here.
    QVERIFY(!geteilt(text));
}

void TestVeoPersonenListe::anbieterSuche_data()
{
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QStringList>("gefunden"); // initials, in list order
    // A blank term has no words, so every person matches, in list order.
    QTest::newRow("leer") << " " << QStringList{"JM", "HB", "ms", "ZZ"};
    QTest::newRow("Umlaut ohne Punkte") << "muller" << QStringList{"JM"};
    QTest::newRow("Umlaut gross") << "MÜLLER" << QStringList{"JM"};
    QTest::newRow("Akzent") << "helene" << QStringList{"HB"};
    QTest::newRow("ß als ss") << "strauss" << QStringList{"ms"};
    // A u followed by a combining diaeresis must match the precomposed ü in "Brügger".
    QTest::newRow("getrennter Akzent") << QStringLiteral("Bru\u0308gg") << QStringList{"HB"};
    QTest::newRow("Initialen klein") << "MS" << QStringList{"ms"};
    // Words match parts of a field, so "840" is found inside "8400".
    QTest::newRow("PLZ Teil") << "840" << QStringList{"JM"};
    QTest::newRow("Ort Mitte") << "erthu" << QStringList{"JM"};
    // Repeated spaces between words produce no empty word.
    QTest::newRow("zwei Wörter") << "jürgen  winterthur" << QStringList{"JM"};
    QTest::newRow("Wörter über Felder verteilt") << "hel 3000" << QStringList{"HB"};
    // "bern" matches HB, but "jürgen" does not, and JM has no "bern", so each word has to match
    // the same person.
    QTest::newRow("ein Wort ohne Treffer") << "jürgen bern" << QStringList{};
    // Every person has "Bahnhofstrasse 1" as the street, so a hit here would mean the street is
    // searched.
    QTest::newRow("Strasse zählt nicht") << "bahnhof" << QStringList{};
}

// Case and accents do not count, each word must occur in one of the five
// fields; the street is not searched.
void TestVeoPersonenListe::anbieterSuche()
{
    QFETCH(QString, begriff);
    QFETCH(QStringList, gefunden);
    TVeoPersonenListe liste;
    const auto anlegen = [&](const char* ini, const char* vor, const char* name, const char* plz,
                             const char* ort) {
        // The number is taken before appending, so the persons are numbered 1 to 4.
        TVeoPersonen* p = person(liste, liste.Anzahl() + 1, QString::fromUtf8(ini));
        p->Vorname = QString::fromUtf8(vor);
        p->Name = QString::fromUtf8(name);
        p->Plz = QString::fromUtf8(plz);
        p->Ort = QString::fromUtf8(ort);
        p->Strasse = QStringLiteral("Bahnhofstrasse 1");
    };
    anlegen("JM", "Jürgen", "Müller", "8400", "Winterthur");
    anlegen("HB", "Hélène", "Brügger", "3000", "Bern");
    anlegen("ms", "Maria", "Strauß", "4000", "Basel");
    anlegen("ZZ", "Zoe", "Zahn", "6000", "Luzern");

    // The term is parsed once, and Passt is then checked for each person in list order.
    const TVeoAnbieterSuche suche(begriff);
    QStringList ergebnis;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        if (suche.Passt(*liste.Person(i)))
            ergebnis.append(liste.Person(i)->Initialen);
    QCOMPARE(ergebnis, gefunden);
}

// The test class is declared in this .cpp file, so the moc output included below is needed for its
// slots. No GUI application is created.
QTEST_GUILESS_MAIN(TestVeoPersonenListe)
#include "tst_VeoPersonenListe.moc"
