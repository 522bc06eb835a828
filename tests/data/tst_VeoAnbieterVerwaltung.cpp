// The rules of the vendor management, without a window: numbering, copy,
// an edit that is cancelled, delete and the initials clash, over a real
// data folder.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoAnbieterVerwaltung.h"
#include "data/VeoArtikelListe.h"

#include "support/TestDaten.h"

#include <QtTest>

#include <memory>

class TestVeoAnbieterVerwaltung : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nummern();
    void kopieren();
    void bearbeitungAbbrechen_data();
    void bearbeitungAbbrechen();
    void loeschen_data();
    void loeschen();
    void initialenKonflikt_data();
    void initialenKonflikt();
    void kontaktPruefen_data();
    void kontaktPruefen();
    void kontaktSpeichern();

private:
    // AB (1) and CD (2) stored; a link row of a vendor 9 deleted long ago.
    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TVeoPersonenListe> m_Liste;
};

void TestVeoAnbieterVerwaltung::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "INSERT INTO Personen (PersonenNummer, Initialen, Name) VALUES "
                      "(1, 'AB', 'Adler'), (2, 'CD', 'Christ')") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "INSERT INTO Anbieter VALUES (50, 9)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    m_Liste = std::make_unique<TVeoPersonenListe>();
    QVERIFY(Datenbank().Laden(*m_Liste));
}

void TestVeoAnbieterVerwaltung::cleanup()
{
    m_Liste.reset();
    m_Ordner.reset();
}

// A new vendor takes the number after the greatest in the list and in the
// link rows: 9 belonged to a deleted vendor whose articles still carry it.
void TestVeoAnbieterVerwaltung::nummern()
{
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* neu = verwaltung.Erfassen();
    QCOMPARE(neu->PersonenNummer, 10);
    QCOMPARE(neu->Status, int32_t(Neu));
    QCOMPARE(verwaltung.Erfassen()->PersonenNummer, 11);
    SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "DELETE FROM Anbieter");
    QCOMPARE(verwaltung.NaechsteNummer(), 12); // the list's numbers alone
}

void TestVeoAnbieterVerwaltung::kopieren()
{
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* ab = m_Liste->Suchen(1);
    TVeoArtikelBestand artikel;
    ab->ArtikelListe.Hinzufuegen(artikel.NeuerArtikel());
    TVeoPersonen* kopie = verwaltung.Kopieren(*ab);
    QCOMPARE(kopie->PersonenNummer, 10);
    QCOMPARE(kopie->Status, int32_t(Kopie));
    QCOMPARE(kopie->Name, QStringLiteral("Adler"));
    QCOMPARE(kopie->ArtikelListe.Anzahl(), 0); // the address, not the articles
    // Unchanged, its initials clash with the source's.
    QCOMPARE(verwaltung.InitialenKonflikt(*kopie),
             QStringLiteral("Die eingegebenen Initialen existieren bereits"));
    verwaltung.Verwerfen(kopie);
    QCOMPARE(m_Liste->Anzahl(), 2);
}

void TestVeoAnbieterVerwaltung::bearbeitungAbbrechen_data()
{
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("gespeichert") << true;
    QTest::newRow("Speichern gescheitert") << false;
}

// Cancelled, the edit leaves the vendor as it was: its values and its state
// (a record whose insert is still pending stays an insert).
void TestVeoAnbieterVerwaltung::bearbeitungAbbrechen()
{
    QFETCH(bool, gespeichert);
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* person = gespeichert ? m_Liste->Suchen(2) : verwaltung.Erfassen();
    if (!gespeichert)
        person->Initialen = QStringLiteral("EF"); // as its entry dialog left it
    const QString vorher = person->Initialen;
    const TVeoStatus status = person->Status;

    TVeoAnbieterVerwaltung::Bearbeitung bearbeitung(*person);
    QCOMPARE(person->Status, int32_t(gespeichert ? Geaendert : Neu));
    person->Initialen = QStringLiteral("ab"); // confirmed, then the clash
    QVERIFY(!verwaltung.InitialenKonflikt(*person).isEmpty());
    bearbeitung.Abbrechen();
    QCOMPARE(person->Initialen, vorher);
    QCOMPARE(person->Status, status);
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                           "SELECT group_concat(Initialen) FROM Personen"),
             QStringList{gespeichert ? "AB,CD" : "AB,CD,EF"});
}

void TestVeoAnbieterVerwaltung::loeschen_data()
{
    QTest::addColumn<bool>("gespeichert");
    QTest::addColumn<bool>("verkauft"); // its article was sold in the active bazaar
    QTest::newRow("gespeichert") << true << false;
    QTest::newRow("nie gespeichert") << false << false;
    QTest::newRow("mit verkauftem Artikel") << true << true;
}

// A stored vendor is marked and its row goes with the save; one that was
// never stored is dropped at once. Either way its articles have no vendor
// afterwards. A vendor whose article was sold is refused with the reason
// and keeps everything.
void TestVeoAnbieterVerwaltung::loeschen()
{
    QFETCH(bool, gespeichert);
    QFETCH(bool, verkauft);
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* person = gespeichert ? m_Liste->Suchen(2) : verwaltung.Erfassen();
    person->Initialen = gespeichert ? person->Initialen : QStringLiteral("GH");
    TVeoArtikelBestand artikel;
    TVeoArtikel* jacke = artikel.NeuerArtikel();
    jacke->Anbieter = person;
    jacke->Verkauft = verkauft;
    person->ArtikelListe.Hinzufuegen(jacke);

    const QString grund =
        verkauft ? QStringLiteral("Der Anbieter „CD“ kann nicht gelöscht werden: ein Artikel "
                                  "von ihm wurde in der laufenden Börse verkauft, der Erlös "
                                  "wird ihm bei der Abrechnung noch ausbezahlt.")
                 : QString();
    QCOMPARE(verwaltung.LoeschenVerboten(*person), grund);
    QCOMPARE(verwaltung.Loeschen(person), !verkauft);
    if (!gespeichert)
        person = nullptr; // never stored: freed by the deletion
    else
        QCOMPARE(verwaltung.LoeschenVerboten(*person), grund);
    QCOMPARE(enthaelt(*m_Liste, person), gespeichert);
    if (gespeichert)
        QCOMPARE(person->Status, int32_t(verkauft ? Unveraendert : Geloescht));
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(jacke->Anbieter, verkauft ? person : nullptr);
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                           "SELECT group_concat(Initialen) FROM Personen"),
             QStringList{gespeichert && !verkauft ? "AB" : "AB,CD"});
}

void TestVeoAnbieterVerwaltung::initialenKonflikt_data()
{
    QTest::addColumn<QString>("initialen");
    QTest::addColumn<bool>("konflikt");
    QTest::newRow("ab gegen AB") << "ab" << true;
    QTest::newRow("Leerzeichen am Ende") << "AB " << true;
    QTest::newRow("frei") << "EF" << false;
    QTest::newRow("Umlaut nicht gefaltet") << "ÄB" << false;
}

void TestVeoAnbieterVerwaltung::initialenKonflikt()
{
    QFETCH(QString, initialen);
    QFETCH(bool, konflikt);
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* neu = verwaltung.Erfassen();
    neu->Initialen = initialen;
    QCOMPARE(verwaltung.InitialenKonflikt(*neu),
             konflikt ? QStringLiteral("Die eingegebenen Initialen existieren bereits")
                      : QString());
}

void TestVeoAnbieterVerwaltung::kontaktPruefen_data()
{
    QTest::addColumn<QString>("telefon");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("fehler"); // the start of the message, or empty
    QTest::newRow("beides leer") << ""
                                 << ""
                                 << "";
    QTest::newRow("Schweizer Nummer") << "079 123 45 67"
                                      << "anna.muster@beispiel.ch"
                                      << "";
    QTest::newRow("international") << "+49 (0)30 / 123-456"
                                   << "a@b.de"
                                   << "";
    QTest::newRow("Buchstaben") << "079 abc"
                                << ""
                                << "„079 abc“ ist keine Telefonnummer";
    QTest::newRow("+ in der Mitte") << "079+123456"
                                    << ""
                                    << "„079+123456“ ist keine Telefon";
    QTest::newRow("zu wenig Ziffern") << "12 34"
                                      << ""
                                      << "„12 34“ ist keine Telefonnummer";
    QTest::newRow("ohne @") << ""
                            << "anna.beispiel.de"
                            << "„anna.beispiel.de“ ist keine E-Mail";
    QTest::newRow("zwei @") << ""
                            << "a@b@c.de"
                            << "„a@b@c.de“ ist keine E-Mail";
    QTest::newRow("ohne Punkt") << ""
                                << "anna@localhost"
                                << "„anna@localhost“ ist keine E-Mail";
    QTest::newRow("Leerzeichen") << ""
                                 << "an na@b.de"
                                 << "„an na@b.de“ ist keine E-Mail";
    QTest::newRow("nichts vor @") << ""
                                  << "@b.de"
                                  << "„@b.de“ ist keine E-Mail";
}

void TestVeoAnbieterVerwaltung::kontaktPruefen()
{
    QFETCH(QString, telefon);
    QFETCH(QString, email);
    QFETCH(QString, fehler);
    const QString gefunden =
        TVeoAnbieterVerwaltung::TelefonFehler(telefon) + TVeoAnbieterVerwaltung::EMailFehler(email);
    QVERIFY2(fehler.isEmpty() ? gefunden.isEmpty() : gefunden.startsWith(fehler),
             qPrintable(gefunden));
}

// The contact lives beside the vendor's row and goes with it: written with
// the vendor, removed when both are cleared or the vendor is deleted. The
// vendors' own file stays as it was.
void TestVeoAnbieterVerwaltung::kontaktSpeichern()
{
    TVeoAnbieterVerwaltung verwaltung(Datenbank(), *m_Liste);
    TVeoPersonen* ab = m_Liste->Suchen(1);
    {
        TVeoAnbieterVerwaltung::Bearbeitung bearbeitung(*ab);
        ab->Telefon = QStringLiteral("079 123 45 67");
        ab->EMail = QStringLiteral("adler@beispiel.ch");
    }
    TVeoPersonen* neu = verwaltung.Erfassen();
    neu->Initialen = QStringLiteral("EF");
    neu->EMail = QStringLiteral("ef@beispiel.de");
    QVERIFY(verwaltung.Speichern());
    const auto kontakte = [this] {
        return SqlAusfuehren(m_Ordner->Datei("Kontakte.db"),
                             "SELECT PersonenNummer || ';' || coalesce(Telefon, '') || ';' || "
                             "coalesce(EMail, '') FROM Kontakte ORDER BY PersonenNummer");
    };
    QCOMPARE(kontakte(), (QStringList{"1;079 123 45 67;adler@beispiel.ch", "10;;ef@beispiel.de"}));
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                           "SELECT count(*) FROM pragma_table_info('Personen')"),
             QStringList{"7"});

    TVeoPersonenListe gelesen;
    QVERIFY(Datenbank().Laden(gelesen));
    QCOMPARE(gelesen.Suchen(1)->Telefon, QStringLiteral("079 123 45 67"));
    QCOMPARE(gelesen.Suchen(10)->EMail, QStringLiteral("ef@beispiel.de"));
    QVERIFY(gelesen.Suchen(2)->Telefon.isEmpty());

    {
        TVeoAnbieterVerwaltung::Bearbeitung bearbeitung(*ab);
        ab->Telefon.clear();
        ab->EMail.clear();
    }
    QVERIFY(verwaltung.Loeschen(m_Liste->Suchen(10)));
    QVERIFY(verwaltung.Speichern());
    QCOMPARE(kontakte(), QStringList{});
}

QTEST_GUILESS_MAIN(TestVeoAnbieterVerwaltung)
#include "tst_VeoAnbieterVerwaltung.moc"
