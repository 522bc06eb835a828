// The rules of the article management, without a window: a new article
// and a copy, confirmed or cancelled, an edit, a delete, and which articles
// can get a label, over a real data folder.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"

#include "support/TestDaten.h"

#include <QtTest>

#include <memory>

class TestVeoArtikelVerwaltung : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void erfassen_data();
    void erfassen();
    void kopieren();
    void bearbeiten_data();
    void bearbeiten();
    void loeschen_data();
    void loeschen();
    void etikettierbar();
    void umhaengen();

private:
    QStringList Tabelle() const;

    // Bazaar 2 active; vendor AB (1) with Hose (1, sold) and Puppe (2).
    std::unique_ptr<TestDatenordner> m_Ordner;
    TVeoBoersenInfo m_Info;
    std::unique_ptr<TVeoPersonenListe> m_Personen;
    std::unique_ptr<TVeoArtikelBestand> m_Artikel;
};

void TestVeoArtikelVerwaltung::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                      "INSERT INTO BoersenInfo VALUES (2, 'Frühling', 0, 10, '2024-03-09', "
                      "'1899-12-30', 1)") +
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB')") +
        SqlAusfuehren(
            m_Ordner->Datei("Artikel.db"),
            "INSERT INTO Artikel VALUES (1, 'Hose', 2, 5.0, 1), (2, 'Puppe', 2, 7.0, 0)") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "INSERT INTO Anbieter VALUES (1, 1), (2, 1)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    QVERIFY(Datenbank().Laden(m_Info));
    m_Personen = std::make_unique<TVeoPersonenListe>();
    m_Artikel = std::make_unique<TVeoArtikelBestand>();
    QVERIFY(Datenbank().Laden(*m_Personen) && Datenbank().Laden(*m_Artikel, 2) &&
            Datenbank().AnbieterZuordnen(*m_Artikel, *m_Personen));
}

void TestVeoArtikelVerwaltung::cleanup()
{
    m_Artikel.reset();
    m_Personen.reset();
    m_Ordner.reset();
}

// Artikel.db as "number|description|bazaar|price|sold".
QStringList TestVeoArtikelVerwaltung::Tabelle() const
{
    return SqlAusfuehren(m_Ordner->Datei("Artikel.db"), "SELECT * FROM Artikel");
}

void TestVeoArtikelVerwaltung::erfassen_data()
{
    QTest::addColumn<bool>("bestaetigt");
    QTest::newRow("bestätigt") << true;
    QTest::newRow("abgebrochen") << false;
}

// A new article belongs to the vendor and the active bazaar; confirmed it
// joins the vendor's list and is stored, cancelled it leaves nothing.
void TestVeoArtikelVerwaltung::erfassen()
{
    QFETCH(bool, bestaetigt);
    TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_Artikel, m_Info);
    TVeoPersonen* ab = m_Personen->Suchen(1);
    TVeoArtikel* neu = verwaltung.Erfassen(ab);
    QCOMPARE(neu->Status, int32_t(Neu));
    QCOMPARE(neu->Anbieter, ab);
    QCOMPARE(neu->BoersenNummer, 2);
    QVERIFY(!neu->Verkauft);
    neu->Beschreibung = QStringLiteral("Hut");
    neu->Preis = 2.0;
    if (bestaetigt)
        verwaltung.Aufnehmen(neu);
    else
        verwaltung.Verwerfen(neu);
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(m_Artikel->Anzahl(), bestaetigt ? 3 : 2);
    QCOMPARE(ab->ArtikelListe.Anzahl(), bestaetigt ? 3 : 2);
    QCOMPARE(Tabelle().size(), bestaetigt ? 3 : 2);
    if (bestaetigt)
        QCOMPARE(Tabelle().last(), QStringLiteral("3|Hut|2|2.0|0"));
}

// A copy of a sold article is for sale and gets a number of its own.
void TestVeoArtikelVerwaltung::kopieren()
{
    TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_Artikel, m_Info);
    TVeoArtikel* kopie = verwaltung.Kopieren(*m_Artikel->Suchen(1));
    QCOMPARE(kopie->Status, int32_t(Kopie));
    QVERIFY(!kopie->Verkauft);
    QCOMPARE(kopie->Beschreibung, QStringLiteral("Hose"));
    verwaltung.Aufnehmen(kopie);
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(kopie->ArtikelNummer, 3);
    QCOMPARE(Tabelle().last(), QStringLiteral("3|Hose|2|5.0|0"));
}

void TestVeoArtikelVerwaltung::bearbeiten_data()
{
    QTest::addColumn<int>("vorher");
    QTest::addColumn<int>("nachher");
    QTest::newRow("gespeichert") << int(Unveraendert) << int(Geaendert);
    QTest::newRow("Einfügen ausstehend") << int(Neu) << int(Neu);
    QTest::newRow("Kopie ausstehend") << int(Kopie) << int(Kopie);
    QTest::newRow("gelöscht") << int(Geloescht) << int(Geloescht);
}

void TestVeoArtikelVerwaltung::bearbeiten()
{
    QFETCH(int, vorher);
    QFETCH(int, nachher);
    TVeoArtikel* puppe = m_Artikel->Suchen(2);
    puppe->Status = static_cast<TVeoStatus>(vorher);
    TVeoArtikelVerwaltung::Bearbeiten(puppe);
    QCOMPARE(puppe->Status, nachher);
}

void TestVeoArtikelVerwaltung::loeschen_data()
{
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("gespeichert") << true;
    QTest::newRow("nie gespeichert") << false;
}

// Out of its vendor's list either way; a stored article is marked and its
// rows go with the save, one never stored is freed at once. A sold article
// is refused with the reason and stays as it is.
void TestVeoArtikelVerwaltung::loeschen()
{
    QFETCH(bool, gespeichert);
    TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_Artikel, m_Info);
    TVeoPersonen* ab = m_Personen->Suchen(1);
    TVeoArtikel* hose = m_Artikel->Suchen(1);
    QVERIFY(!verwaltung.Loeschen(hose));
    QCOMPARE(TVeoArtikelVerwaltung::LoeschenVerboten(*hose),
             QStringLiteral("Der Artikel „Hose“ ist verkauft und kann nicht gelöscht werden: sein "
                            "Preis ist in der Kasse und im Erlös seines Anbieters."));
    QCOMPARE(hose->Status, int32_t(Unveraendert));
    TVeoArtikel* artikel = m_Artikel->Suchen(2);
    if (!gespeichert) {
        artikel = verwaltung.Erfassen(ab);
        verwaltung.Aufnehmen(artikel);
    }
    const int32_t anzahl = m_Artikel->Anzahl();
    QVERIFY(TVeoArtikelVerwaltung::LoeschenVerboten(*artikel).isEmpty());
    QVERIFY(verwaltung.Loeschen(artikel));
    QCOMPARE(ab->ArtikelListe.Anzahl(), 2 - (gespeichert ? 1 : 0));
    QCOMPARE(m_Artikel->Anzahl(), gespeichert ? anzahl : anzahl - 1);
    if (gespeichert)
        QCOMPARE(artikel->Status, int32_t(Geloescht));
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(Tabelle(), gespeichert ? QStringList{"1|Hose|2|5.0|1"}
                                    : QStringList({"1|Hose|2|5.0|1", "2|Puppe|2|7.0|0"}));
}

void TestVeoArtikelVerwaltung::etikettierbar()
{
    TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_Artikel, m_Info);
    TVeoArtikel* neu = verwaltung.Erfassen(m_Personen->Suchen(1));
    neu->Beschreibung = QStringLiteral("Schal");
    TVeoArtikelListe auswahl;
    auswahl.Hinzufuegen(m_Artikel->Suchen(2));
    auswahl.Hinzufuegen(neu);
    TVeoArtikelListe mitNummer;
    QStringList ohneNummer;
    TVeoArtikelVerwaltung::Etikettierbar(auswahl, mitNummer, &ohneNummer);
    QCOMPARE(mitNummer.Anzahl(), 1);
    QCOMPARE(mitNummer.Artikel(0), m_Artikel->Suchen(2));
    QCOMPARE(ohneNummer, QStringList{"Schal"});
}

// Moving an article to another vendor: a sold one stays with the vendor it
// was sold for, also when no dialog asked first; an unsold one moves with
// its link row.
void TestVeoArtikelVerwaltung::umhaengen()
{
    SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                  "INSERT INTO Personen (PersonenNummer, Initialen) VALUES (2, 'CD')");
    QVERIFY(Datenbank().Laden(*m_Personen));
    QVERIFY(Datenbank().AnbieterZuordnen(*m_Artikel, *m_Personen));
    TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_Artikel, m_Info);
    TVeoPersonen* ab = m_Personen->Suchen(1);
    TVeoPersonen* cd = m_Personen->Suchen(2);
    TVeoArtikel* hose = m_Artikel->Suchen(1);
    TVeoArtikel* puppe = m_Artikel->Suchen(2);
    QVERIFY(!verwaltung.Umhaengen(hose, cd));
    QCOMPARE(hose->Anbieter, ab);
    QCOMPARE(hose->Status, int32_t(Unveraendert));
    QVERIFY(verwaltung.Umhaengen(puppe, cd));
    QCOMPARE(puppe->Anbieter, cd);
    QCOMPARE(ab->ArtikelListe.Anzahl(), 1);
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Anbieter.db"),
                           "SELECT ArtikelNummer || '>' || PersonenNummer FROM Anbieter "
                           "ORDER BY ArtikelNummer"),
             (QStringList{"1>1", "2>2"}));
}

QTEST_GUILESS_MAIN(TestVeoArtikelVerwaltung)
#include "tst_VeoArtikelVerwaltung.moc"
