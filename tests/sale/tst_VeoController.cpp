// The sale controller over a real data folder, with a partner that stands
// in for the checkout window, the dialogs and the reports. Every call of the
// partner and every message goes into one protocol, so the tests see the
// order of what the user would see; the tables are read through a
// connection of their own.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/Installation.h"
#include "platform/Uhr.h"
#include "sale/VeoController.h"

#include "support/TestPartner.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Drives TVeoController through selling, closing and taking back sales, starting and ending a
// bazaar, printing labels, and starting again after a crash or a failed read. Each step is checked
// three ways: against the ordered protocol, against the controller's in-memory state, and against
// rows read back from the table files. init freezes the clock at kJetzt, fills a fresh data folder
// and sets the partner's default dialog results. The tests then call Starten, queue codes in the
// partner and answers in ProtokollMeldungen, act, and compare Protokoll(), which also empties the
// shared list. Write failures come from write-protecting a table file with Schuetzen, lifted again
// by Freigeben, which cleanup also calls.
const QString kKeineBoerse = QStringLiteral("Es wurde keine Börse gestartet!");
// Expected with a line break and the code as six digits after it, as the unbekannt lambda in
// verkaufAbgelehnt_data builds it; for example code 10 becomes "000010".
const QString kUnbekannt = QStringLiteral("Artikelnummer unbekannt!");
// Followed by a line with the six-digit number and the description, and, where the controller
// knows it, where or when the article was sold.
const QString kBereitsVerkauft = QStringLiteral("Artikel wurde bereits verkauft");
// Starts with "Der " but ends in "werden" without a period, so Protokoll() finds no " werden." in
// it and leaves it whole.
const QString kVerkaufOffen = QStringLiteral(
    "Der Verkauf ist noch nicht abgeschlossen, die Quittung kann noch nicht gedruckt werden");
const QString kKeineArtikel = QStringLiteral("Es wurden keine Artikel erfasst");
// Shown when BoerseStarten passes the login while a bazaar is still active; boerseStartenAbgelehnt
// expects it right after "Login".
const QString kBereitsGestartet = QStringLiteral("Es wurde bereits eine Börse gestartet. Sie "
                                                 "können erst eine neue starten, wenn diese "
                                                 "beendet wurde!");
// Asked as a plain question; boerseBeenden checks that its buttons are JaNeinVorgabeNein.
const QString kWirklichBeenden = QStringLiteral("Wollen sie die Börse wirklich beenden?");
// Asked with three-way buttons, so it lands in the protocol as Q3. boerseBeenden_data maps the
// answers: Ja leads to AbschlussDrucken, Kurz to KurzabschlussDrucken, Nein to nothing printed,
// and Abbrechen keeps the bazaar open.
const QString kDruckfrage = QStringLiteral(
    "Sollen die Abschlussdaten jetzt ausgedruckt werden? „Ausführlich“ druckt den "
    "Abschlussbericht mit allen Artikeln jedes Anbieters, „Kurzfassung“ eine Zeile je Anbieter. "
    "-> Der Abschlussbericht kann auch später unter „Administrator > Frühere Börsen...“ "
    "gedruckt werden. Wählen Sie „Abbrechen“, bleibt die Börse offen.");
// Information that follows Abbrechen at the print question, before the state returns to Bereit.
const QString kNichtAbgeschlossen = QStringLiteral("Die Börse wurde nicht abgeschlossen!");
// Returned by BeendenMoeglich while a sale is open. kVerkaufNochOffen below is the message
// BoerseBeenden gives in the same situation.
const QString kBeendenVerboten = QStringLiteral(
    "Solange ein Verkauf nicht abgeschlossen ist, kann das Programm nicht beendet werden");
const QString kVerkaufNochOffen = QStringLiteral(
    "Solange ein Verkauf nicht abgeschlossen ist, kann die Börse nicht beendet werden. Bitte "
    "schliessen Sie zuerst den Verkauf ab.");
// Information given after the print call when the partner's AbschlussFehler is set; the bazaar has
// already ended by then.
const QString kNichtGedruckt = QStringLiteral(
    "Die Abschlussdaten wurden nicht gedruckt. Die Börse ist beendet.\n\nSobald der Drucker "
    "bereit ist, drucken Sie den Abschlussbericht unter „Administrator > Frühere Börsen...“.");
// Appended to the controller's Ladefehler reason. The two leading line breaks set it off as its
// own paragraph, so expected texts are built as grund + kGesperrt.
const QString kGesperrt = QStringLiteral(
    "\n\nSolange die Daten nicht vollständig gelesen sind, sind Verkaufen, Erfassen sowie "
    "Starten und Beenden einer Börse gesperrt. Bitte beheben Sie den Fehler und starten Sie VEK "
    "neu.");
const QString kTrotzdemBeenden =
    QStringLiteral("Es konnten nicht alle Änderungen gespeichert werden. Wenn Sie das Programm "
                   "jetzt beenden, gehen sie verloren.\n\nWollen Sie das Programm trotzdem "
                   "beenden?");
// First sentences of the data layer's messages (the rest names file and cause).
const QString kArtikelNichtGespeichert =
    QStringLiteral("Die Artikel konnten nicht gespeichert werden.");
const QString kAnbieterNichtGespeichert =
    QStringLiteral("Die Anbieter konnten nicht gespeichert werden.");
const QString kVerkaufNichtAbgeschlossen =
    QStringLiteral("Der Verkauf konnte nicht abgeschlossen werden.");
const QString kBoerseNichtGespeichert =
    QStringLiteral("Die Börsendaten konnten nicht gespeichert werden.");
// Like the four messages above, this ends in " werden.", which is exactly where Protokoll() cuts
// the longer error of the data layer, so tests can compare against these short forms.
const QString kBoerseNichtBeendet = QStringLiteral("Die Börse konnte nicht beendet werden.");

// Protocol entries of the messages.
QString F(const QString& text)
{
    // The four prefixes match what ProtokollMeldungen writes for each kind of message, so expected
    // lists are built with the same functions and differ only in the text.
    return QStringLiteral("Fehler: ") + text;
}
QString I(const QString& text)
{
    return QStringLiteral("Information: ") + text;
}
QString Q(const QString& text) // Ja, Nein
{
    return QStringLiteral("Frage: ") + text;
}
// Used for questions with JaNeinAbbrechen or AusfuehrlichKurzNeinAbbrechen buttons, which keeps
// the print question apart from a yes/no question in expected lists.
QString Q3(const QString& text) // Ja (or Kurz), Nein, Abbrechen
{
    return QStringLiteral("Frage3: ") + text;
}

// The bazaar row 2 as loaded at the start of each test, and ended.
const QString kZeileAktiv = QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|1899-12-30|1");
// Columns in order: number, title, fixed levy, percent levy, start day, end day, active flag.
// boerseStarten shows the levy order, because StartAbgabeBetrag 3.0 lands before
// StartAbgabeProzent 15.0. This row matches what Starten(false) writes into row 2.
const QString kZeileVorherBeendet =
    QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-09|0");

// The moment of every test; the bazaar is ended on this day.
const QDateTime kJetzt(QDate(2024, 3, 10), QTime(17, 45, 30));

// Joins the article numbers in list order, so a sale scanned as 1, 3, 2 gives "1,3,2". A null list
// gives "-", which keeps a missing sale apart from an emptied one; an emptied sale gives "".
QString nummern(const TVeoArtikelListe* liste)
{
    if (!liste)
        return QStringLiteral("-");
    QStringList n;
    for (int32_t i = 0; i < liste->Anzahl(); ++i)
        n.append(QString::number(liste->Artikel(i)->ArtikelNummer));
    return n.join(QLatin1Char(','));
}

// Records the messages into the shared protocol and answers like TestMeldungen.
class ProtokollMeldungen : public TestMeldungen
{
public:
    // Keeps a reference to the test's protocol list, so the list must outlive this object; init
    // builds it over m_Protokoll, and cleanup destroys it before the test object ends.
    explicit ProtokollMeldungen(QStringList& protokoll) : m_Protokoll(protokoll) {}
    // Writes one protocol entry per message, in call order, into the same list the partner writes
    // to. That is how messages and partner calls interleave in the expected lists.
    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override
    {
        switch (art) {
        case MeldungArt::Fehler:
            m_Protokoll.append(F(text));
            break;
        case MeldungArt::Information:
            m_Protokoll.append(I(text));
            break;
        case MeldungArt::Frage:
            m_Protokoll.append(knoepfe == Knoepfe::JaNeinAbbrechen ||
                                       knoepfe == Knoepfe::AusfuehrlichKurzNeinAbbrechen
                                   ? Q3(text)
                                   : Q(text));
            break;
        }
        // Only questions take an answer from TestMeldungen's queue. A test's Antworten therefore
        // line up with the questions alone, whatever errors or information appear between them.
        if (art == MeldungArt::Frage)
            return TestMeldungen::zeigen(art, text, knoepfe);
        // An error or information with question buttons would show in the text.
        if (knoepfe != Knoepfe::Ok)
            m_Protokoll.last() += QStringLiteral(" [mit Fragen]");
        // TestMeldungen would hand it the answer queued for the next question.
        Eintraege.append({art, text, knoepfe});
        return Antwort::Ok;
    }

private:
    QStringList& m_Protokoll;
};

} // namespace

// Registers Antwort with the meta-type system, so QList<Antwort> can serve as a column in
// boerseBeenden_data and be read with QFETCH.
Q_DECLARE_METATYPE(Antwort)

class TestVeoController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest runs these slots in declaration order, each between init and cleanup. A slot ending
    // in _data supplies the rows for the slot of the same name, which then runs once per row.
    void startMitAktiverBoerse();
    void startOhneBoerse();
    void keineZiffer_data();
    void keineZiffer();
    void zifferOhneBoerse();
    void verkaufAbgelehnt_data();
    void verkaufAbgelehnt();
    void verkaufenUndAbschliessen();
    void ohneOffenenVerkauf_data();
    void ohneOffenenVerkauf();
    void letztenArtikelEntfernen();
    void zuruecknehmenNachLoeschen();
    void boerseStartenAbgelehnt_data();
    void boerseStartenAbgelehnt();
    void boerseStarten();
    void neueBoerseNachBeenden();
    void boerseBeenden_data();
    void boerseBeenden();
    void beendenNachAbbruchErneut();
    void beendenWaehrendVerkauf();
    void etikettenAusgeben_data();
    void etikettenAusgeben();
    void verkaufNichtGespeichert();
    void offenerVerkaufNachAbsturz_data();
    void offenerVerkaufNachAbsturz();
    void offenerVerkaufBeschaedigt_data();
    void offenerVerkaufBeschaedigt();
    void beendenNichtGespeichert();
    void startOhneZeile();
    void startSchreibtAusstehendes();
    void startSchreibtAusstehendeAnbieter();
    void ladefehler_data();
    void ladefehler();
    void datenordnerFehlt();

private:
    // Creates the controller over the prepared tables, with the bazaar
    // "Frühling 2024" active or already ended.
    void Starten(bool aktiv);
    // Sells the number as if typed with the leading digit 0.
    void Verkaufen(int32_t nummer);
    // The protocol so far, then forgets it.
    QStringList Protokoll();
    // Path of a table file inside the test folder; for example "Artikel" gives the folder's
    // "Artikel.db".
    QString Datei(const QString& tabelle) const;
    // The numbers of the articles stored as sold.
    QString VerkauftGespeichert() const;
    // All rows of BoersenInfo ordered by number, with fields joined by '|' as in kZeileAktiv.
    // Whether the file is currently protected is passed as SqlAusfuehren's third argument.
    QStringList BoersenZeilen() const;
    // Write-protects a table file until cleanup; false where that is impossible.
    bool Schuetzen(const QString& tabelle);
    // Lifts every protection Schuetzen set and forgets the paths. A test can therefore protect a
    // file again later, as startSchreibtAusstehendes does.
    void Freigeben();

    // Created fresh in init for every test and released in cleanup after the controller, partner
    // and messages.
    std::unique_ptr<TestDatenordner> m_Ordner;
    // The single list that both ProtokollMeldungen and TestPartner append to. Protokoll() hands it
    // out and empties it, while ladefehler and datenordnerFehlt take it raw with std::exchange.
    QStringList m_Protokoll;
    std::unique_ptr<ProtokollMeldungen> m_Meldungen;
    std::unique_ptr<TestPartner> m_Partner;
    // Null until Starten builds it. Tests that simulate a restart reset it before calling Starten
    // again.
    std::unique_ptr<TVeoController> m_C;
    // Paths of the tables protected in this test. VerkauftGespeichert and BoersenZeilen consult it
    // when they read back a file.
    QStringList m_Geschuetzt;
};

// Runs once before all tests. With the Swiss German locale the start message writes the start day
// in the short two-digit-year form that startMitAktiverBoerse and boerseStarten expect.
void TestVeoController::initTestCase()
{
    // The short date of the start-up message follows the regional settings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
}

void TestVeoController::init()
{
    // Every test sees the same moment, so end days written by BoerseBeenden and the time in a
    // sold-article message ("um 17:45") are predictable.
    Uhr::festsetzen(kJetzt);
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    // Vendors AB and CD; bazaar 1 ended, bazaar 2 active. Articles 1 to 5 are
    // of bazaar 2 (4 sold in an earlier run, 5 without vendor), 10 of bazaar 1.
    const QStringList fehler =
        SqlAusfuehren(
            Datei(QStringLiteral("Personen")),
            QStringLiteral("INSERT INTO Personen VALUES (1, 'AB', 'Abt', 'Anna', 'Weg 1', '3000', "
                           "'Bern'), (2, 'CD', 'Christ', 'Carla', 'Gasse 2', '4000', 'Basel')")) +
        SqlAusfuehren(
            Datei(QStringLiteral("BoersenInfo")),
            QStringLiteral("INSERT INTO BoersenInfo VALUES "
                           "(1, 'Herbst 2023', 1.0, 5.0, '2023-10-14', '2023-10-14', 0), "
                           "(2, 'Frühling 2024', 2.0, 10.0, '2024-03-09', '1899-12-30', 1)")) +
        SqlAusfuehren(Datei(QStringLiteral("Artikel")),
                      QStringLiteral("INSERT INTO Artikel VALUES (1, 'Hose', 2, 5.0, 0), "
                                     "(2, 'Jacke', 2, 12.5, 0), (3, 'Buch', 2, 3.2, 0), "
                                     "(4, 'Puppe', 2, 7.0, 1), (5, 'Ball', 2, 1.5, 0), "
                                     "(10, 'Mütze', 1, 4.0, 0)")) +
        SqlAusfuehren(
            Datei(QStringLiteral("Anbieter")),
            QStringLiteral("INSERT INTO Anbieter VALUES (1, 1), (2, 1), (3, 2), (4, 2), (10, 1)"));
    // A failed insert fails the test in init, so no test body runs over a half-filled folder; the
    // message lists every SQL error that occurred.
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    // Cleared before the messages and partner are built over it, so only this test's entries can
    // appear.
    m_Protokoll.clear();
    m_Meldungen = std::make_unique<ProtokollMeldungen>(m_Protokoll);
    m_Partner = std::make_unique<TestPartner>(m_Protokoll);
    // The administrator confirms, and starts the bazaar "Sommer 2024".
    m_Partner->LoginErgebnis = mrOk;
    m_Partner->StartErgebnis = mrOk;
    m_Partner->StartTitel = QStringLiteral("Sommer 2024");
    m_Partner->StartDatum = QDate(2024, 6, 1);
    m_Partner->StartAbgabeProzent = 15.0;
    m_Partner->StartAbgabeBetrag = 3.0;
    // The label, count and settlement dialogs confirm by default. etikettenAusgeben and
    // boerseBeenden override these per data row.
    m_Partner->EtikettenErgebnis = mrNeuerBogen;
    m_Partner->AnzahlErgebnis = mrOk;
    m_Partner->AbrechnungErgebnis = mrOk;
}

void TestVeoController::cleanup()
{
    // Teardown runs in reverse of set-up: first the controller, which was built over the partner
    // and connected to it, then the protections, partner, messages and folder.
    m_C.reset();
    Freigeben();
    m_Partner.reset();
    m_Meldungen.reset();
    m_Ordner.reset();
    // Clears the fixed moment set in init with an invalid QDateTime; beendenNachAbbruchErneut
    // moves the clock, so this reset also undoes that.
    Uhr::festsetzen(QDateTime());
}

void TestVeoController::Starten(bool aktiv)
{
    // Ending row 2 in the table before the controller exists is what makes it load without an
    // active bazaar. The update writes the same values as kZeileVorherBeendet.
    if (!aktiv)
        SqlAusfuehren(
            Datei(QStringLiteral("BoersenInfo")),
            QStringLiteral("UPDATE BoersenInfo SET BoerseActive = 0, "
                           "BoersenAbschlussDatum = '2024-03-09' WHERE BoersenNummer = 2"));
    // Construction already loads the tables and may show the start-up message. The tests read that
    // message with their first Protokoll() after Starten.
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    m_Partner->Verbinden(*m_C);
}

void TestVeoController::Verkaufen(int32_t nummer)
{
    // Queues the number that the partner's code display returns. The display records "Code 0: n"
    // in the protocol when it hands the number over.
    m_Partner->Codes.append(nummer);
    // Only the first typed digit reaches the controller; the rest of the number comes from the
    // partner's queued code.
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
}

QStringList TestVeoController::Protokoll()
{
    QStringList p = m_Protokoll;
    m_Protokoll.clear();
    // The data layer's messages go on with the file and the cause.
    for (QString& eintrag : p) {
        // ende points at the space before "werden.", so truncating at ende + 8 keeps exactly "
        // werden.". For example, an error made of kArtikelNichtGespeichert followed by file and
        // cause shrinks to F(kArtikelNichtGespeichert).
        const qsizetype ende = eintrag.indexOf(QStringLiteral(" werden."));
        // Only errors beginning "Die " or "Der " are cut. The start-up reasons in ladefehler and
        // datenordnerFehlt also end in " werden.", so those tests read m_Protokoll through
        // std::exchange to keep kGesperrt.
        if ((eintrag.startsWith(QStringLiteral("Fehler: Die ")) ||
             eintrag.startsWith(QStringLiteral("Fehler: Der "))) &&
            ende > 0)
            eintrag.truncate(ende + 8);
    }
    return p;
}

QString TestVeoController::Datei(const QString& tabelle) const
{
    return m_Ordner->Datei(tabelle + QStringLiteral(".db"));
}

// Reads the table rather than the controller, so it shows what a close actually wrote. Straight
// after init it is "4", the article sold in an earlier run.
QString TestVeoController::VerkauftGespeichert() const
{
    const QString datei = Datei(QStringLiteral("Artikel"));
    // The ORDER BY makes the result independent of the order of the writes; for example, a sale
    // scanned 1, 3, 2 still reads back as "1,2,3,4".
    return SqlAusfuehren(datei,
                         QStringLiteral("SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1 "
                                        "ORDER BY ArtikelNummer"),
                         m_Geschuetzt.contains(datei))
        .join(QLatin1Char(','));
}

QStringList TestVeoController::BoersenZeilen() const
{
    const QString datei = Datei(QStringLiteral("BoersenInfo"));
    return SqlAusfuehren(datei, QStringLiteral("SELECT * FROM BoersenInfo ORDER BY BoersenNummer"),
                         m_Geschuetzt.contains(datei));
}

// Records the path only when the protection took, so Freigeben lifts only what was set. Callers
// skip the test when this returns false.
bool TestVeoController::Schuetzen(const QString& tabelle)
{
    if (!SchreibschutzSetzen(Datei(tabelle)))
        return false;
    m_Geschuetzt.append(Datei(tabelle));
    return true;
}

void TestVeoController::Freigeben()
{
    for (const QString& pfad : m_Geschuetzt)
        SchreibschutzAufheben(pfad);
    m_Geschuetzt.clear();
}

void TestVeoController::startMitAktiverBoerse()
{
    Starten(true);
    // The one message of the start, before the window is touched.
    QCOMPARE(Protokoll(),
             QStringList{I("Die Börse „Frühling 2024“, die am 09.03.24 gestartet wurde, "
                           "wird geladen")});
    // Row 2 is the active bazaar, so it becomes BoersenInfo with number 2.
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 2);
    // Article 10 belongs to bazaar 1 and is not loaded. Article 4 is loaded although it is already
    // sold, so it can later be refused as sold.
    QCOMPARE(nummern(m_C->BoersenArtikel.get()), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(m_C->AnbieterListe->Anzahl(), 2);
    QVERIFY(!m_C->VerkaufOffen);
    QVERIFY(!m_C->Verkauf);

    // Articles and vendors are linked both ways; article 10 belongs to the
    // ended bazaar and stays out.
    QCOMPARE(m_C->BoersenArtikel->Suchen(3)->Anbieter, m_C->AnbieterListe->Suchen(2));
    QVERIFY(!m_C->BoersenArtikel->Suchen(5)->Anbieter);
    // Vendor 1 owns articles 1 and 2 and vendor 2 owns articles 3 and 4, as the Anbieter rows in
    // init assign them.
    QCOMPARE(nummern(&m_C->AnbieterListe->Suchen(1)->ArtikelListe), QStringLiteral("1,2"));
    QCOMPARE(nummern(&m_C->AnbieterListe->Suchen(2)->ArtikelListe), QStringLiteral("3,4"));

    // With nothing open, the window is told the state Bereit, and the preview passes straight to
    // the partner.
    m_C->ZustandAnzeigen();
    m_C->AbschlussdatenVorschau();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Zustand: Bereit"), QStringLiteral("AbschlussVorschau")}));
}

void TestVeoController::startOhneBoerse()
{
    // Row 2 is ended in the table, so the controller loads with no bazaar and, as the empty
    // protocol shows, gives no start message.
    Starten(false);
    QCOMPARE(Protokoll(), QStringList());
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    // Without a bazaar the record keeps number 0 and no articles are loaded, while the vendors
    // still load.
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 0);
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 0);
    QCOMPARE(m_C->AnbieterListe->Anzahl(), 2);
    m_C->ZustandAnzeigen();
    QCOMPARE(Protokoll(), QStringList{QStringLiteral("Zustand: KeineBoerse")});
}

void TestVeoController::keineZiffer_data()
{
    QTest::addColumn<QChar>("zeichen");
    QTest::addColumn<bool>("aktiv");
    const QList<QPair<const char*, QChar>> zeichen{
        {"Buchstabe", QLatin1Char('a')},
        {"Leerzeichen", QLatin1Char(' ')},
        {"Schrägstrich vor der Null", QLatin1Char('/')},
        {"Doppelpunkt nach der Neun", QLatin1Char(':')},
        // Digits of other scripts have a digit value but are no article code.
        {"hochgestellte Zwei", QChar(0x00B2)},
        {"arabisch-indische Drei", QChar(0x0663)},
        {"Vollbreite Eins", QChar(0xFF11)}};
    // Each character yields two rows, with and without an active bazaar, so this slot runs 14
    // times.
    for (const auto& [name, z] : zeichen) {
        QTest::addRow("%s, Börse aktiv", name) << z << true;
        QTest::addRow("%s, keine Börse", name) << z << false;
    }
}

void TestVeoController::keineZiffer()
{
    QFETCH(QChar, zeichen);
    QFETCH(bool, aktiv);
    Starten(aktiv);
    Protokoll();
    // A code is queued so that an opened code display would appear as "Code ..." in the protocol.
    // The empty protocol proves that none opened and that, unlike a digit, no kKeineBoerse error
    // is given either.
    m_Partner->Codes.append(1);
    m_C->ArtikelVerkaufen(zeichen);
    QCOMPARE(Protokoll(), QStringList());
    QVERIFY(!m_C->VerkaufOffen);
    QVERIFY(!m_C->Verkauf);
}

void TestVeoController::zifferOhneBoerse()
{
    Starten(false);
    // Both the first digit and a later one are tried. With no bazaar each gives kKeineBoerse, and
    // the code display stays closed.
    for (const QChar ziffer : QStringLiteral("07")) {
        // Codes is set anew each round so that a queued number cannot carry over, whether or not
        // the display consumed it.
        m_Partner->Codes = {1};
        m_C->ArtikelVerkaufen(ziffer);
        // No code display is opened.
        QCOMPARE(Protokoll(), QStringList{F(kKeineBoerse)});
        QVERIFY(!m_C->Verkauf);
    }
}

void TestVeoController::verkaufAbgelehnt_data()
{
    QTest::addColumn<QList<int32_t>>("vorher"); // sold first, in an open sale
    QTest::addColumn<bool>("abschliessen");     // ... which is then closed
    QTest::addColumn<int32_t>("geloescht");     // deleted in the article management
    QTest::addColumn<int32_t>("ziffer");
    QTest::addColumn<int32_t>("nummer"); // what the code display returns
    QTest::addColumn<QString>("meldung");

    using L = QList<int32_t>;
    // The lambda takes the code already formatted: six digits with a minus sign in front for
    // negatives, so -1 appears as "-000001".
    const auto unbekannt = [](const char* nummer) { return kUnbekannt + "\n" + nummer; };
    const auto verkauft = [](const QString& artikel) { return kBereitsVerkauft + "\n" + artikel; };
    // The display returns 0 for an empty field, which is formatted like any other unknown code.
    QTest::newRow("leeres Feld") << L{} << false << 0 << 0 << 0 << unbekannt("000000");
    QTest::newRow("negativ") << L{} << false << 0 << 0 << -1 << unbekannt("-000001");
    QTest::newRow("keine Nummer") << L{} << false << 0 << 1 << 123456 << unbekannt("123456");
    QTest::newRow("Artikel einer anderen Börse")
        << L{} << false << 0 << 0 << 10 << unbekannt("000010");
    // Article 3 is marked Geloescht and saved before the code is typed, so it counts as unknown
    // although it is in the bazaar's list.
    QTest::newRow("gelöscht") << L{} << false << 3 << 0 << 3 << unbekannt("000003");
    QTest::newRow("unbekannt im offenen Verkauf")
        << L{1} << false << 0 << 7 << 777777 << unbekannt("777777");
    // Sold before the journal kept sales: the journal does not know where.
    QTest::newRow("in früherem Lauf verkauft")
        << L{} << false << 0 << 0 << 4 << verkauft("000004 Puppe");
    // After a closed sale, the message names the till from Installation::aktuell() and the time of
    // kJetzt as hours and minutes.
    QTest::newRow("in früherem Verkauf")
        << L{1} << true << 0 << 0 << 1
        << verkauft("000001 Hose – verkauft an " + Installation::aktuell().Kasse() + " um 17:45");
    // The most recent article of the open sale and the first one scanned are both refused as
    // already in this sale.
    QTest::newRow("zweimal im selben Verkauf")
        << L{1, 2} << false << 0 << 0 << 2 << verkauft("000002 Jacke – bereits in diesem Verkauf");
    QTest::newRow("zuerst gescannter im selben Verkauf")
        << L{1, 2} << false << 0 << 0 << 1 << verkauft("000001 Hose – bereits in diesem Verkauf");
}

void TestVeoController::verkaufAbgelehnt()
{
    QFETCH(QList<int32_t>, vorher);
    QFETCH(bool, abschliessen);
    QFETCH(int32_t, geloescht);
    QFETCH(int32_t, ziffer);
    QFETCH(int32_t, nummer);
    QFETCH(QString, meldung);

    Starten(true);
    // Geloescht is non-zero in the rows that test a deleted article; 0 skips this setup.
    if (geloescht) {
        // The article management marks the article and saves at once; the
        // article stays in the bazaar's list.
        m_C->BoersenArtikel->Suchen(geloescht)->Status = Geloescht;
        QVERIFY(Datenbank().Speichern(*m_C->BoersenArtikel));
    }
    for (int32_t n : vorher)
        Verkaufen(n);
    if (abschliessen)
        m_C->VerkaufAbschliessen();
    // Snapshots taken after the setup and before the refused code, so the checks afterwards prove
    // that the refusal changed nothing in memory or in the Artikel table.
    const bool offen = m_C->VerkaufOffen;
    const QString verkauf = nummern(m_C->Verkauf);
    const int32_t verkaeufe = m_C->BoersenInfo->Verkaeufe.Anzahl();
    const QStringList tabelle =
        SqlAusfuehren(Datei(QStringLiteral("Artikel")), QStringLiteral("SELECT * FROM Artikel"));
    Protokoll();

    m_Partner->Codes = {nummer};
    // QChar(u'0' + ziffer) types the digit itself; for example 7 gives '7', which the partner
    // echoes as "Code 7: 777777".
    m_C->ArtikelVerkaufen(QChar(u'0' + ziffer));
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code %1: %2").arg(ziffer).arg(nummer), F(meldung)}));
    QCOMPARE(m_C->VerkaufOffen, offen);
    QCOMPARE(nummern(m_C->Verkauf), verkauf);
    QCOMPARE(m_C->BoersenInfo->Verkaeufe.Anzahl(), verkaeufe);
    // The deleted article in particular must not be marked sold, even in memory.
    if (geloescht)
        QVERIFY(!m_C->BoersenArtikel->Suchen(geloescht)->Verkauft);
    QCOMPARE(
        SqlAusfuehren(Datei(QStringLiteral("Artikel")), QStringLiteral("SELECT * FROM Artikel")),
        tabelle);
}

void TestVeoController::verkaufenUndAbschliessen()
{
    Starten(true);
    Protokoll();

    // The first article opens the sale; selling writes nothing.
    m_Partner->Codes = {1};
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    // The state changes to VerkaufLaeuft only with the first article; later articles just update
    // the subtotal, in scan order.
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 1"), QStringLiteral("Zustand: VerkaufLaeuft"),
                          QStringLiteral("Zwischentotal: 1")}));
    Verkaufen(3);
    Verkaufen(2);
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 3"), QStringLiteral("Zwischentotal: 1,3"),
                          QStringLiteral("Code 0: 2"), QStringLiteral("Zwischentotal: 1,3,2")}));
    QVERIFY(m_C->VerkaufOffen);
    // The open sale already counts as the bazaar's first sale in memory, while the table shows
    // nothing new.
    QCOMPARE(m_C->BoersenInfo->Verkaeufe.Anzahl(), 1);
    // Nothing is pending either: the close writes the sale as a whole.
    for (int32_t n : {1, 2, 3}) {
        QVERIFY(m_C->BoersenArtikel->Suchen(n)->Verkauft);
        QCOMPARE(m_C->BoersenArtikel->Suchen(n)->Status, int32_t{Unveraendert});
    }
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));

    // While the sale is open: no receipt, no quitting.
    m_C->QuittungAusgeben();
    QVERIFY(!m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), (QStringList{F(kVerkaufOffen), F(kBeendenVerboten)}));

    // The close writes articles 1, 2 and 3 as sold and one journal row: Summe 20.7 = 5.0 + 3.2 +
    // 12.5, with Artikel in scan order "1 3 2".
    m_C->VerkaufAbschliessen();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Zustand: Bereit"), QStringLiteral("Total: 1,3,2")}));
    QVERIFY(!m_C->VerkaufOffen);
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,3,4"));
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Verkaeufe")),
                           QStringLiteral("SELECT Summe, Artikel FROM Verkaeufe")),
             QStringList{QStringLiteral("20.7|1 3 2")});

    // A closed sale is neither closed again nor shortened.
    m_C->VerkaufAbschliessen();
    m_C->LetztenArtikelEntfernen();
    QCOMPARE(Protokoll(), QStringList());
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,3,4"));

    // Its receipt can be printed again and again, until the next sale opens.
    m_C->QuittungAusgeben();
    m_C->QuittungAusgeben();
    QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Quittung Frühling 2024: 1,3,2"),
                                       QStringLiteral("Quittung Frühling 2024: 1,3,2")}));

    // The next article opens a second sale, after which the receipt of the first is refused with
    // kVerkaufOffen.
    Verkaufen(5);
    m_C->QuittungAusgeben();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 5"), QStringLiteral("Zustand: VerkaufLaeuft"),
                          QStringLiteral("Zwischentotal: 5"), F(kVerkaufOffen)}));
    QCOMPARE(m_C->BoersenInfo->Verkaeufe.Anzahl(), 2);
    // The open sale is the second entry of the bazaar's list of sales.
    QCOMPARE(m_C->Verkauf, m_C->BoersenInfo->Verkaeufe.Liste(1));
    m_C->VerkaufAbschliessen();
    m_C->QuittungAusgeben();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Zustand: Bereit"), QStringLiteral("Total: 5"),
                          QStringLiteral("Quittung Frühling 2024: 5")}));
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,3,4,5"));
}

void TestVeoController::ohneOffenenVerkauf_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<QStringList>("erwartet");

    // With nothing open, closing and taking back are silent. Closing without a bazaar reports
    // kKeineBoerse, but taking back stays silent either way.
    QTest::newRow("abschliessen") << "abschliessen" << true << QStringList();
    QTest::newRow("abschliessen ohne Börse")
        << "abschliessen" << false << QStringList{F(kKeineBoerse)};
    QTest::newRow("entfernen") << "entfernen" << true << QStringList();
    QTest::newRow("entfernen ohne Börse") << "entfernen" << false << QStringList();
    // A receipt needs a closed sale: with a bazaar but no sale the answer is kKeineArtikel, and
    // without a bazaar it is kKeineBoerse.
    QTest::newRow("Quittung") << "Quittung" << true << QStringList{F(kKeineArtikel)};
    QTest::newRow("Quittung ohne Börse") << "Quittung" << false << QStringList{F(kKeineBoerse)};
    QTest::newRow("beenden") << "beenden" << true << QStringList();
    QTest::newRow("beenden ohne Börse") << "beenden" << false << QStringList();
}

void TestVeoController::ohneOffenenVerkauf()
{
    QFETCH(QString, aktion);
    QFETCH(bool, aktiv);
    QFETCH(QStringList, erwartet);

    Starten(aktiv);
    Protokoll();
    if (aktion == QLatin1String("abschliessen"))
        m_C->VerkaufAbschliessen();
    else if (aktion == QLatin1String("entfernen"))
        m_C->LetztenArtikelEntfernen();
    else if (aktion == QLatin1String("Quittung"))
        m_C->QuittungAusgeben();
    else
        QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), erwartet);
    QVERIFY(!m_C->VerkaufOffen);
    QVERIFY(!m_C->Verkauf);
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));
}

void TestVeoController::letztenArtikelEntfernen()
{
    Starten(true);
    Verkaufen(1);
    Verkaufen(2);
    Verkaufen(3);
    Protokoll();

    // Taking one back writes nothing: the open sale is written when it closes.
    m_C->LetztenArtikelEntfernen();
    QCOMPARE(Protokoll(), QStringList{QStringLiteral("Zwischentotal: 1,2")});
    QVERIFY(m_C->VerkaufOffen);
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));
    // The taken-back article is unmarked in memory and stays Unveraendert, so no write is pending
    // for it.
    QVERIFY(!m_C->BoersenArtikel->Suchen(3)->Verkauft);
    QCOMPARE(m_C->BoersenArtikel->Suchen(3)->Status, int32_t{Unveraendert});
    // Taking back never removes an article from the bazaar's list; all five stay loaded.
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 5);

    m_C->LetztenArtikelEntfernen();
    QCOMPARE(Protokoll(), QStringList{QStringLiteral("Zwischentotal: 1")});
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));

    // The last one: the sale ends empty, without a journal row.
    m_C->LetztenArtikelEntfernen();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Zustand: Bereit"), QStringLiteral("Leeren")}));
    QVERIFY(!m_C->VerkaufOffen);
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));
    // Verkauf still points to the emptied sale rather than becoming null, unlike after a fresh
    // start.
    QVERIFY(m_C->Verkauf);
    QCOMPARE(m_C->Verkauf->Anzahl(), 0);

    // The emptied sale has no receipt. Taking back from it is silent, and quitting is allowed.
    m_C->QuittungAusgeben();
    m_C->LetztenArtikelEntfernen();
    QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), QStringList{F(kKeineArtikel)});

    // A taken-back article can be sold again; it opens a new sale.
    Verkaufen(3);
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 3"), QStringLiteral("Zustand: VerkaufLaeuft"),
                          QStringLiteral("Zwischentotal: 3")}));
    // A count of 2 shows that the emptied sale was kept in the bazaar's list beside the new one.
    QCOMPARE(m_C->BoersenInfo->Verkaeufe.Anzahl(), 2);
}

// An article deleted in the article management while it is in the open sale
// stays deleted when it is taken back: it cannot be sold again.
void TestVeoController::zuruecknehmenNachLoeschen()
{
    Starten(true);
    Verkaufen(1);
    Verkaufen(2);
    TVeoArtikel* jacke = m_C->BoersenArtikel->Suchen(2);
    jacke->Status = Geloescht; // as the article management deletes
    // Saving a Geloescht article removes its row from the Artikel table, as the count of 0 below
    // confirms.
    QVERIFY(Datenbank().Speichern(*m_C->BoersenArtikel));
    Protokoll();

    m_C->LetztenArtikelEntfernen();
    QCOMPARE(Protokoll(), QStringList{QStringLiteral("Zwischentotal: 1")});
    // Taking the article back clears its sold mark but keeps Geloescht, so no save brings the row
    // back.
    QCOMPARE(jacke->Status, int32_t{Geloescht});
    QVERIFY(!jacke->Verkauft);
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Artikel")),
                           QStringLiteral("SELECT count(*) FROM Artikel WHERE ArtikelNummer = 2")),
             QStringList{QStringLiteral("0")});

    // The re-scan is refused as unknown, and closing then writes only article 1, with a total of
    // just "1".
    Verkaufen(2);
    m_C->VerkaufAbschliessen();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 2"), F(kUnbekannt + "\n000002"),
                          QStringLiteral("Zustand: Bereit"), QStringLiteral("Total: 1")}));
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,4"));
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Artikel")),
                           QStringLiteral("SELECT count(*) FROM Artikel WHERE ArtikelNummer = 2")),
             QStringList{QStringLiteral("0")});
}

void TestVeoController::boerseStartenAbgelehnt_data()
{
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<int>("login");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("erwartet");

    // Every row opens the login first. When a row refuses it, neither the active-bazaar check nor
    // the start dialog follows.
    const QString login = QStringLiteral("Login");
    QTest::newRow("Anmeldung abgelehnt") << false << 2 << 1 << QStringList{login};
    QTest::newRow("Anmeldung abgelehnt, Börse aktiv") << true << 2 << 1 << QStringList{login};
    QTest::newRow("Börse aktiv") << true << 1 << 1 << QStringList{login, F(kBereitsGestartet)};
    QTest::newRow("Startdialog abgebrochen")
        << false << 1 << 2 << QStringList{login, QStringLiteral("Start")};
}

void TestVeoController::boerseStartenAbgelehnt()
{
    QFETCH(bool, aktiv);
    QFETCH(int, login);
    QFETCH(int, start);
    QFETCH(QStringList, erwartet);

    Starten(aktiv);
    Protokoll();
    // Snapshots of table and record, so the checks prove that a refused start writes no row and
    // leaves number and Status as loaded.
    const QStringList zeilen = BoersenZeilen();
    const int32_t nummer = m_C->BoersenInfo->BoersenNummer;
    const TVeoStatus status = m_C->BoersenInfo->Status;
    m_Partner->LoginErgebnis = login;
    m_Partner->StartErgebnis = start;

    m_C->BoerseStarten();
    QCOMPARE(Protokoll(), erwartet);
    QCOMPARE(BoersenZeilen(), zeilen);
    QCOMPARE(m_C->BoersenInfo->BoerseActive, aktiv);
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, nummer);
    QCOMPARE(m_C->BoersenInfo->Status, status);
    // An active bazaar keeps its five articles, while an ended one has none loaded.
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), aktiv ? 5 : 0);
}

void TestVeoController::boerseStarten()
{
    Starten(false);
    Protokoll();
    m_C->BoerseStarten();
    // The state changes to Bereit only after both dialogs have been accepted.
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                                       QStringLiteral("Zustand: Bereit")}));
    // The new row gets number 3, after the existing 1 and 2. It takes title, start day and levies
    // from the partner, and its end-day and active columns match those of kZeileAktiv.
    QCOMPARE(BoersenZeilen(),
             (QStringList{QStringLiteral("1|Herbst 2023|1.0|5.0|2023-10-14|2023-10-14|0"),
                          kZeileVorherBeendet,
                          QStringLiteral("3|Sommer 2024|3.0|15.0|2024-06-01|1899-12-30|1")}));
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 3);
    QCOMPARE(m_C->BoersenInfo->Status, int32_t{Unveraendert});
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 0);

    // The new bazaar has no articles and no sale yet.
    m_C->QuittungAusgeben();
    Verkaufen(1);
    QCOMPARE(Protokoll(), (QStringList{F(kKeineArtikel), QStringLiteral("Code 0: 1"),
                                       F(kUnbekannt + "\n000001")}));

    // The next start of the program finds it.
    m_C.reset();
    Starten(true);
    QCOMPARE(Protokoll(), QStringList{I("Die Börse „Sommer 2024“, die am 01.06.24 gestartet wurde, "
                                        "wird geladen")});
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 3);
}

void TestVeoController::neueBoerseNachBeenden()
{
    Starten(true);
    Verkaufen(1);
    Verkaufen(2);
    m_C->VerkaufAbschliessen();
    // Ja confirms the end, and Nein declines the print question.
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Nein);
    m_C->BoerseBeenden();
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    // A vendor added meanwhile shows that the vendors are read anew.
    SqlAusfuehren(
        Datei(QStringLiteral("Personen")),
        QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (3, 'EF')"));
    // Before the new start, the ended bazaar's article links are still in memory: vendor 1 holds
    // articles 1 and 2.
    QCOMPARE(m_C->AnbieterListe->Suchen(1)->ArtikelListe.Anzahl(), 2);
    Protokoll();

    m_C->BoerseStarten();
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                                       QStringLiteral("Zustand: Bereit")}));
    // The ended bazaar keeps its own title, date and levies; the new record
    // still carries the end date of the run's last bazaar.
    QCOMPARE(BoersenZeilen().mid(1),
             (QStringList{QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-10|0"),
                          QStringLiteral("3|Sommer 2024|3.0|15.0|2024-06-01|2024-03-10|1")}));
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 3);
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 0);
    QCOMPARE(m_C->AnbieterListe->Anzahl(), 3);
    // The new start empties vendor 1's article list, since the new bazaar has no articles yet.
    QCOMPARE(m_C->AnbieterListe->Suchen(1)->ArtikelListe.Anzahl(), 0);
    // The sold marks of the ended bazaar stay in the table.
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,4"));

    // The last sale of the ended bazaar is forgotten.
    m_C->QuittungAusgeben();
    QCOMPARE(Protokoll(), QStringList{F(kKeineArtikel)});
}

void TestVeoController::boerseBeenden_data()
{
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<int>("login");
    QTest::addColumn<int>("abrechnung");
    QTest::addColumn<QList<Antwort>>("antworten");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<bool>("aktivDanach");
    QTest::addColumn<QString>("zeile"); // row 2 afterwards
    QTest::addColumn<bool>("druckFehler");

    const QString login = QStringLiteral("Login");
    const QString abrechnung = QStringLiteral("Abrechnung");
    const QString keineBoerse = QStringLiteral("Zustand: KeineBoerse");
    const QString beendet = QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-10|0");
    using A = QList<Antwort>;
    using L = QStringList;

    // Columns, in order: setup, login and settlement results, queued answers, expected protocol,
    // active flag afterwards, row 2 afterwards, and whether the partner fails the print.
    QTest::newRow("Anmeldung abgelehnt")
        << true << 2 << 1 << A{} << L{login} << true << kZeileAktiv << false;
    // The login comes before the bazaar check, so even without a bazaar the login dialog opens.
    QTest::newRow("keine Börse") << false << 1 << 1 << A{} << L{login, F(kKeineBoerse)} << false
                                 << kZeileVorherBeendet << false;
    // A cancelled settlement dialog stops the end before any question is asked.
    QTest::newRow("Abrechnung abgebrochen")
        << true << 1 << 2 << A{} << L{login, abrechnung} << true << kZeileAktiv << false;
    QTest::newRow("nicht bestätigt")
        << true << 1 << 1 << A{Antwort::Nein} << L{login, abrechnung, Q(kWirklichBeenden)} << true
        << kZeileAktiv << false;
    // The end is written first, then the report printed.
    QTest::newRow("drucken") << true << 1 << 1 << A{Antwort::Ja, Antwort::Ja}
                             << L{login,           abrechnung,  Q(kWirklichBeenden),
                                  Q3(kDruckfrage), keineBoerse, QStringLiteral("AbschlussDrucken")}
                             << false << beendet << false;
    QTest::newRow("Kurzfassung drucken")
        << true << 1 << 1 << A{Antwort::Ja, Antwort::Kurz}
        << L{login,           abrechnung,  Q(kWirklichBeenden),
             Q3(kDruckfrage), keineBoerse, QStringLiteral("KurzabschlussDrucken")}
        << false << beendet << false;
    QTest::newRow("nicht drucken")
        << true << 1 << 1 << A{Antwort::Ja, Antwort::Nein}
        << L{login, abrechnung, Q(kWirklichBeenden), Q3(kDruckfrage), keineBoerse} << false
        << beendet << false;
    // Cancelling at the print question keeps the bazaar active in memory and in the flag column,
    // yet row 2 already holds the end day of kJetzt.
    QTest::newRow("Druckfrage abgebrochen")
        << true << 1 << 1 << A{Antwort::Ja, Antwort::Abbrechen}
        << L{login,
             abrechnung,
             Q(kWirklichBeenden),
             Q3(kDruckfrage),
             I(kNichtAbgeschlossen),
             QStringLiteral("Zustand: Bereit")}
        << true << QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-10|1") << false;
    // The closing report did not reach the spooler: the bazaar has ended all
    // the same (its settlement is kept whole); the message says where the
    // report is printed later.
    QTest::newRow("Kurzfassung nicht gedruckt") << true << 1 << 1 << A{Antwort::Ja, Antwort::Kurz}
                                                << L{login,
                                                     abrechnung,
                                                     Q(kWirklichBeenden),
                                                     Q3(kDruckfrage),
                                                     keineBoerse,
                                                     QStringLiteral("KurzabschlussDrucken"),
                                                     I(kNichtGedruckt)}
                                                << false << beendet << true;
    QTest::newRow("Abschlussdaten nicht gedruckt") << true << 1 << 1 << A{Antwort::Ja, Antwort::Ja}
                                                   << L{login,
                                                        abrechnung,
                                                        Q(kWirklichBeenden),
                                                        Q3(kDruckfrage),
                                                        keineBoerse,
                                                        QStringLiteral("AbschlussDrucken"),
                                                        I(kNichtGedruckt)}
                                                   << false << beendet << true;
}

void TestVeoController::boerseBeenden()
{
    QFETCH(bool, aktiv);
    QFETCH(int, login);
    QFETCH(int, abrechnung);
    QFETCH(QList<Antwort>, antworten);
    QFETCH(QStringList, erwartet);
    QFETCH(bool, aktivDanach);
    QFETCH(QString, zeile);
    QFETCH(bool, druckFehler);

    Starten(aktiv);
    Protokoll();
    // When set, the partner reports the closing print as failed, which is what leads to
    // kNichtGedruckt.
    m_Partner->AbschlussFehler = druckFehler;
    const TDateTime endeVorher = m_C->BoersenInfo->BoersenAbschlussDatum;
    const TVeoStatus status = m_C->BoersenInfo->Status;
    m_Partner->LoginErgebnis = login;
    m_Partner->AbrechnungErgebnis = abrechnung;
    // Answers are consumed only by questions, in order: first kWirklichBeenden, then the print
    // question.
    for (Antwort a : antworten)
        m_Meldungen->Antworten(a);

    m_C->BoerseBeenden();
    QCOMPARE(Protokoll(), erwartet);
    // The end cannot be undone: Enter at its question answers No.
    for (const TestMeldungen::Eintrag& e : m_Meldungen->Eintraege)
        if (e.Text == kWirklichBeenden)
            QVERIFY(e.Knoepfe_ == Knoepfe::JaNeinVorgabeNein);
    QCOMPARE(m_C->BoersenInfo->BoerseActive, aktivDanach);
    QCOMPARE(BoersenZeilen().value(1), zeile);
    // The record holds the moment of the end; the table keeps its day.
    const bool versucht = erwartet.contains(Q3(kDruckfrage));
    QCOMPARE(m_C->BoersenInfo->Status, versucht ? int32_t{Unveraendert} : status);
    QCOMPARE(m_C->BoersenInfo->BoersenAbschlussDatum,
             versucht ? TVeoFormat::AlsDatum(kJetzt) : endeVorher);
    // Ending reads and writes no article.
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));
}

void TestVeoController::beendenNachAbbruchErneut()
{
    Starten(true);
    m_Meldungen->Antworten(Antwort::Ja);
    // Abbrechen at the print question leaves the bazaar active, as checked next.
    m_Meldungen->Antworten(Antwort::Abbrechen);
    m_C->BoerseBeenden();
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    Protokoll();

    // A day later the same questions come again, and the report can be printed.
    Uhr::festsetzen(QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Ja);
    m_C->BoerseBeenden();
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Abrechnung"),
                                       Q(kWirklichBeenden), Q3(kDruckfrage),
                                       QStringLiteral("Zustand: KeineBoerse"),
                                       QStringLiteral("AbschlussDrucken")}));
    QCOMPARE(BoersenZeilen().value(1),
             QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-11|0"));
}

void TestVeoController::beendenWaehrendVerkauf()
{
    Starten(true);
    Verkaufen(1);
    Verkaufen(2);
    Protokoll();

    // An open sale may still change or be given up: the bazaar is not
    // settled around it, and the sale goes on.
    m_C->BoerseBeenden();
    // The login is shown, then the refusal; the settlement dialog never opens.
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), F(kVerkaufNochOffen)}));
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    QVERIFY(m_C->VerkaufOffen);
    QCOMPARE(nummern(m_C->Verkauf), QStringLiteral("1,2"));
    QCOMPARE(BoersenZeilen().value(1), kZeileAktiv);

    // Once it is closed, the end counts it.
    m_C->VerkaufAbschliessen();
    Protokoll();
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Nein);
    m_C->BoerseBeenden();
    // A count of 3 matches the sold articles 1 and 2 of the closed sale plus article 4 from the
    // earlier run.
    QCOMPARE(m_Partner->VerkauftBeiAbrechnung, 3);
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    QCOMPARE(BoersenZeilen().value(1),
             QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-10|0"));
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,4"));
}

void TestVeoController::etikettenAusgeben_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("vorher"); // stored before; -1: no value yet
    QTest::addColumn<int>("anzahlErgebnis");
    QTest::addColumn<int>("anzahlWert");
    QTest::addColumn<int>("artikel");
    QTest::addColumn<bool>("druckFehler");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<int>("nachher");
    // A row's last ungespeichert articles get number 0 in the test body; for example, 5 articles
    // with 1 unsaved give A1 to A4 numbers 100 to 103 and A5 number 0.
    QTest::addColumn<int>("ungespeichert"); // the last ones have no number yet

    const QString dialog = QStringLiteral("EtikettenDialog");
    const QString anzahl = QStringLiteral("AnzahlDialog");
    // Builds the partner's print entry from the start place and the number of labels.
    auto ab = [](int start, int n) {
        return QStringLiteral("Etiketten ab %1: %2").arg(start).arg(n);
    };
    using L = QStringList;

    // From a new sheet, printing starts at place 0, and 5 labels leave 5 stored for the next run.
    QTest::newRow("neuer Bogen") << 10 << 7 << 1 << 0 << 5 << false << L{dialog, ab(0, 5)} << 5
                                 << 0;
    // 48 labels fill whole sheets, so 0 is stored.
    QTest::newRow("neuer Bogen, zwei volle")
        << 10 << 7 << 1 << 0 << 48 << false << L{dialog, ab(0, 48)} << 0 << 0;
    // Printing starts at the stored 22; 22 + 5 = 27 places leave 3, which are stored.
    QTest::newRow("angefangener Bogen")
        << 11 << 22 << 1 << 0 << 5 << false << L{dialog, ab(22, 5)} << 3 << 0;
    // Without a stored value the partly used sheet starts at 0.
    QTest::newRow("angefangener Bogen, noch kein Wert")
        << 11 << -1 << 1 << 0 << 5 << false << L{dialog, ab(0, 5)} << 5 << 0;
    // The count dialog gives 10, and 10 + 14 = 24 fills whole sheets, so 0 is stored.
    QTest::newRow("benutzerdefiniert")
        << 12 << 7 << 1 << 10 << 14 << false << L{dialog, anzahl, ab(10, 14)} << 0 << 0;
    // The remainder keeps the sign of the sum; read back, -3 is no place
    // on the sheet and counts as 0.
    QTest::newRow("benutzerdefiniert negativ")
        << 12 << 7 << 1 << -30 << 3 << false << L{dialog, anzahl, ab(-30, 3)} << 0 << 0;
    // Cancelling the count dialog prints nothing and keeps the stored 7.
    QTest::newRow("benutzerdefiniert abgebrochen")
        << 12 << 7 << 2 << 10 << 14 << false << L{dialog, anzahl} << 7 << 0;
    // With these dialog results nothing is printed, and the stored 7 stays.
    QTest::newRow("Schliessen") << 3 << 7 << 1 << 0 << 5 << false << L{dialog} << 7 << 0;
    QTest::newRow("OK ist kein Bogen") << 1 << 7 << 1 << 0 << 5 << false << L{dialog} << 7 << 0;
    // Refused before it reached the spooler: the sheet was not fed.
    QTest::newRow("Druckfehler") << 11 << 22 << 1 << 0 << 5 << true
                                 << L{dialog, ab(22, 5),
                                      F(QStringLiteral("Der Drucker ist nicht bereit."))}
                                 << 22 << 0;
    // Articles whose save failed have no code: they are named, not printed.
    QTest::newRow("einer nicht gespeichert")
        << 11 << 22 << 1 << 0 << 5 << false
        << L{F(QStringLiteral("Für „A5“ können keine Etiketten gedruckt werden, weil der "
                              "Artikel noch nicht gespeichert ist. Sobald das Speichern "
                              "gelingt, drucken Sie die Etiketten mit „Etiketten Drucken...“.")),
             dialog, ab(22, 4)}
        << 2 << 1;
    // With no article saved, the dialog does not open and the stored 7 stays.
    QTest::newRow("keiner gespeichert")
        << 10 << 7 << 1 << 0 << 2 << false
        << L{F(QStringLiteral("Für „A1“, „A2“ können keine Etiketten gedruckt werden, weil die "
                              "Artikel noch nicht gespeichert sind. Sobald das Speichern "
                              "gelingt, drucken Sie die Etiketten mit „Etiketten Drucken...“."))}
        << 7 << 2;
}

void TestVeoController::etikettenAusgeben()
{
    QFETCH(int, dialog);
    QFETCH(int, vorher);
    QFETCH(int, anzahlErgebnis);
    QFETCH(int, anzahlWert);
    QFETCH(int, artikel);
    QFETCH(bool, druckFehler);
    QFETCH(QStringList, erwartet);
    QFETCH(int, nachher);
    QFETCH(int, ungespeichert);

    Starten(true);
    Protokoll();
    // With vorher at -1 nothing is written first, so the run starts as if no value had ever been
    // stored.
    if (vorher >= 0)
        QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(vorher));
    m_Partner->EtikettenErgebnis = dialog;
    m_Partner->AnzahlErgebnis = anzahlErgebnis;
    m_Partner->AnzahlWert = anzahlWert;
    m_Partner->DruckFehler = druckFehler;
    TVeoArtikelBestand liste;
    for (int i = 0; i < artikel; ++i) {
        TVeoArtikel* a = liste.NeuerArtikel();
        a->Beschreibung = QStringLiteral("A%1").arg(i + 1);
        // Articles before the unsaved ones get numbers from 100 upward; the rest keep 0, meaning
        // they have no number.
        a->ArtikelNummer = i < artikel - ungespeichert ? 100 + i : 0;
    }

    m_C->EtikettenAusgeben(liste);
    liste.Leeren();
    QCOMPARE(Protokoll(), erwartet);
    // Read from the registry, not from the partner, so it shows what the controller stored after
    // printing.
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), nachher);
}

void TestVeoController::verkaufNichtGespeichert()
{
    Starten(true);
    Verkaufen(1);
    Verkaufen(2);
    Protokoll();
    if (!Schuetzen(QStringLiteral("Artikel")))
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");

    // The sale stays open and nothing is written: no receipt for a sale that
    // is not stored, and no quitting.
    m_C->VerkaufAbschliessen();
    // The data layer's longer message is cut back to its first sentence by Protokoll().
    QCOMPARE(Protokoll(), QStringList{F(kVerkaufNichtAbgeschlossen)});
    QVERIFY(m_C->VerkaufOffen);
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("4"));
    // The journal stays empty, so nothing of the sale was written.
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Verkaeufe")),
                           QStringLiteral("SELECT count(*) FROM Verkaeufe")),
             QStringList{QStringLiteral("0")});
    m_C->QuittungAusgeben();
    QVERIFY(!m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), (QStringList{F(kVerkaufOffen), F(kBeendenVerboten)}));

    // Closing again once the cause is gone writes it once, as one sale.
    Freigeben();
    Verkaufen(3);
    m_C->VerkaufAbschliessen();
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Code 0: 3"), QStringLiteral("Zwischentotal: 1,2,3"),
                          QStringLiteral("Zustand: Bereit"), QStringLiteral("Total: 1,2,3")}));
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,2,3,4"));
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Verkaeufe")),
                           QStringLiteral("SELECT Artikel FROM Verkaeufe")),
             QStringList{QStringLiteral("1 2 3")});
    QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), QStringList());
}

// A program that ended with a sale open (a crash, the power gone) finds it
// at the next start: opened again with the same id, or, when its close
// reached the tables after all, not again.
void TestVeoController::offenerVerkaufNachAbsturz_data()
{
    QTest::addColumn<bool>("abgeschlossen");
    QTest::newRow("offen geblieben") << false;
    QTest::newRow("doch abgeschlossen") << true;
}

void TestVeoController::offenerVerkaufNachAbsturz()
{
    QFETCH(bool, abgeschlossen);
    Starten(true);
    Verkaufen(1);
    Verkaufen(3);
    // Writes the journal row directly, with the open sale's articles 1 and 3, as a close that
    // reached the tables would have left it.
    if (abgeschlossen) // as if the answer to the close had been lost
        QVERIFY(Datenbank().VerkaufSpeichern(
            {QStringLiteral("x"),
             QStringLiteral("Kasse"),
             QDateTime::currentDateTime(),
             2,
             {m_C->BoersenArtikel->Suchen(1), m_C->BoersenArtikel->Suchen(3)}}));
    const QString datei = m_Ordner->Datei(QStringLiteral("OffenerVerkauf.json"));
    if (abgeschlossen) // the file names the sale id the journal holds
        SqlAusfuehren(Datei(QStringLiteral("Verkaeufe")),
                      QStringLiteral("UPDATE Verkaeufe SET VerkaufsId = '%1'")
                          .arg(QJsonDocument::fromJson([&] {
                                   QFile f(datei);
                                   f.open(QIODevice::ReadOnly);
                                   return f.readAll();
                               }())
                                   .object()
                                   .value(QStringLiteral("VerkaufsId"))
                                   .toString()));
    m_C.reset(); // ends without closing the sale
    Protokoll();

    Starten(true);
    // mid(1) skips the bazaar's start message; exactly one message about the open sale must
    // follow.
    QCOMPARE(Protokoll().mid(1),
             QStringList{I(abgeschlossen
                               ? QStringLiteral("Der Verkauf, der beim letzten Ende von VEK offen "
                                                "war, wurde noch abgeschlossen; die Quittung kann "
                                                "nicht mehr gedruckt werden.")
                               : QStringLiteral("Der Verkauf, der beim letzten Ende von VEK offen "
                                                "war, ist wieder offen (2 Artikel). Bitte "
                                                "schliessen Sie ihn ab oder nehmen Sie die Artikel "
                                                "zurück."))});
    QCOMPARE(m_C->VerkaufOffen, !abgeschlossen);
    // The open-sale file is gone when the sale was already closed. It is kept while the sale is
    // reopened, and the close then removes it.
    QCOMPARE(QFileInfo::exists(datei), !abgeschlossen);
    if (!abgeschlossen) {
        QCOMPARE(nummern(m_C->Verkauf), QStringLiteral("1,3"));
        m_C->VerkaufAbschliessen();
        QVERIFY(!QFileInfo::exists(datei));
    }
    // Either way, articles 1 and 3 end up sold once, with a single journal row.
    QCOMPARE(VerkauftGespeichert(), QStringLiteral("1,3,4"));
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Verkaeufe")),
                           QStringLiteral("SELECT count(*) FROM Verkaeufe")),
             QStringList{QStringLiteral("1")});
}

// A damaged file of the open sale: one clear message at the start, no sale
// opened from it, and the file set aside (kept) so that the next start
// does not report it again.
void TestVeoController::offenerVerkaufBeschaedigt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // Three kinds of damage: an empty file, JSON cut off mid-array, and a complete object without
    // VerkaufsId.
    QTest::newRow("leer") << QByteArray();
    QTest::newRow("abgeschnitten") << QByteArray("{\"VerkaufsId\":\"a1b2\",\"Artikel\":[1,");
    QTest::newRow("ohne Verkaufs-Id") << QByteArray("{\"Artikel\":[1,3]}");
}

void TestVeoController::offenerVerkaufBeschaedigt()
{
    QFETCH(QByteArray, inhalt);
    const QString datei = m_Ordner->Datei(QStringLiteral("OffenerVerkauf.json"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    Starten(true);
    // Exactly one message after the start message. Its text is checked through Eintraege, since
    // only fragments of it are fixed.
    QCOMPARE(Protokoll().mid(1).size(), 1);
    const QString meldung = m_Meldungen->Eintraege.last().Text;
    QVERIFY2(meldung.contains(QStringLiteral("ist unlesbar oder beschädigt")) &&
                 meldung.contains(QStringLiteral("beiseitegelegt")),
             qPrintable(meldung));
    QVERIFY(!m_C->VerkaufOffen);
    QVERIFY(!QFileInfo::exists(datei));
    const QStringList beiseite =
        QDir(m_Ordner->Pfad()).entryList({QStringLiteral("OffenerVerkauf.beschaedigt-*.json")});
    QCOMPARE(beiseite.size(), 1);
    QFile kopie(QDir(m_Ordner->Pfad()).filePath(beiseite[0]));
    QVERIFY(kopie.open(QIODevice::ReadOnly));
    QCOMPARE(kopie.readAll(), inhalt);

    // A second start finds no file and shows only the start message.
    m_C.reset();
    Protokoll();
    Starten(true);
    QCOMPARE(Protokoll().mid(1), QStringList());
}

void TestVeoController::beendenNichtGespeichert()
{
    Starten(true);
    Protokoll();
    if (!Schuetzen(QStringLiteral("BoersenInfo")))
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");

    // An end that could not be written is not kept for later: written then,
    // it would settle sales closed in the meantime. The bazaar runs on.
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Nein);
    m_C->BoerseBeenden();
    // mid(3) skips the login, the settlement and kWirklichBeenden. The failure comes after the
    // print question, followed by the state going back to Bereit.
    QCOMPARE(Protokoll().mid(3), (QStringList{Q3(kDruckfrage), F(kBoerseNichtBeendet),
                                              QStringLiteral("Zustand: Bereit")}));
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    // The record is Unveraendert while the row is unchanged, so nothing of the failed end is
    // pending to write.
    QCOMPARE(m_C->BoersenInfo->Status, int32_t{Unveraendert});
    QCOMPARE(BoersenZeilen().value(1), kZeileAktiv);
    // No sale is open, so quitting stays allowed.
    QVERIFY(m_C->BeendenMoeglich());

    // Once protection is lifted, the same answers end the bazaar and the row shows the end day of
    // kJetzt.
    Freigeben();
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Nein);
    m_C->BoerseBeenden();
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    QCOMPARE(BoersenZeilen().value(1),
             QStringLiteral("2|Frühling 2024|2.0|10.0|2024-03-09|2024-03-10|0"));
}

void TestVeoController::startOhneZeile()
{
    Starten(false);
    Protokoll();
    if (!Schuetzen(QStringLiteral("BoersenInfo")))
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");

    // Without its row the bazaar does not count as started.
    m_C->BoerseStarten();
    // The state changes to Bereit before the row is written, then back to KeineBoerse after the
    // failed write.
    QCOMPARE(Protokoll(),
             (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                          QStringLiteral("Zustand: Bereit"), F(kBoerseNichtGespeichert),
                          QStringLiteral("Zustand: KeineBoerse")}));
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    QCOMPARE(BoersenZeilen().size(), 2);
    // Selling is refused as without a bazaar, and quitting is allowed.
    Verkaufen(1);
    QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(Protokoll(), QStringList{F(kKeineBoerse)});

    Freigeben();
    m_C->BoerseStarten();
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                                       QStringLiteral("Zustand: Bereit")}));
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    // The second start writes row 3 with the same values boerseStarten expects.
    QCOMPARE(BoersenZeilen().value(2),
             QStringLiteral("3|Sommer 2024|3.0|15.0|2024-06-01|1899-12-30|1"));
    QCOMPARE(m_C->BoersenInfo->BoersenNummer, 3);
}

void TestVeoController::startSchreibtAusstehendes()
{
    Starten(true);
    Protokoll();
    if (!Schuetzen(QStringLiteral("Artikel")))
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");
    TVeoArtikel* artikel = m_C->BoersenArtikel->Suchen(1);
    artikel->Preis = 9.5;
    artikel->Status = Geaendert;
    // The save fails while the file is protected, leaving the price change pending in memory.
    QVERIFY(!Datenbank().Speichern(*m_C->BoersenArtikel));
    // (An immutable file keeps SQLite from writing the others as well.)
    Freigeben();
    m_Meldungen->Antworten(Antwort::Ja);
    m_Meldungen->Antworten(Antwort::Nein);
    m_C->BoerseBeenden();
    Protokoll();
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    // Protected again after the end, so the start must retry the pending write and fail on it.
    QVERIFY(Schuetzen(QStringLiteral("Artikel")));

    // The edit of an article of the ended bazaar is still pending: no start
    // without it.
    m_C->BoerseStarten();
    // The start stops after the login, before the start dialog opens.
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), F(kArtikelNichtGespeichert)}));
    QVERIFY(!m_C->BoersenInfo->BoerseActive);

    Freigeben();
    m_C->BoerseStarten();
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                                       QStringLiteral("Zustand: Bereit")}));
    // Once the file is free, the start writes the pending price.
    QCOMPARE(SqlAusfuehren(Datei(QStringLiteral("Artikel")),
                           QStringLiteral("SELECT Preis FROM Artikel WHERE ArtikelNummer = 1")),
             QStringList{QStringLiteral("9.5")});
}

// A vendor whose save failed is not dropped by the reload at the start.
void TestVeoController::startSchreibtAusstehendeAnbieter()
{
    Starten(false);
    if (!Schuetzen(QStringLiteral("Personen")))
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");
    // A new vendor number 9 whose save is made to fail, so it exists only in memory.
    TVeoPersonen* neu = m_C->AnbieterListe->NeuePerson();
    neu->PersonenNummer = 9;
    neu->Initialen = QStringLiteral("XY");
    QVERIFY(!Datenbank().Speichern(*m_C->AnbieterListe));
    Protokoll();

    m_C->BoerseStarten();
    // As with pending articles, the failed vendor save stops the start after the login.
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), F(kAnbieterNichtGespeichert)}));
    QVERIFY(!m_C->BoersenInfo->BoerseActive);

    Freigeben();
    m_C->BoerseStarten();
    QCOMPARE(Protokoll(), (QStringList{QStringLiteral("Login"), QStringLiteral("Start"),
                                       QStringLiteral("Zustand: Bereit")}));
    // After the start's reload, vendor 9 is still in memory and is found in the table.
    QVERIFY(m_C->AnbieterListe->Suchen(9));
    QVERIFY(SqlAusfuehren(Datei(QStringLiteral("Personen")),
                          QStringLiteral("SELECT Initialen FROM Personen WHERE PersonenNummer = 9"))
                .contains(QStringLiteral("XY")));
}

void TestVeoController::ladefehler_data()
{
    QTest::addColumn<QString>("tabelle");
    // One row per table file read at start.
    for (const char* t : {"BoersenInfo", "Artikel", "Personen", "Anbieter"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

// A table that cannot be read at start: what was read must not pass for the
// bazaar. The reason names the file, and selling, entering and starting or
// ending a bazaar are refused with it until the program starts again.
void TestVeoController::ladefehler()
{
    QFETCH(QString, tabelle);
    // The module is closed so the table file can be overwritten, then reopened over the damaged
    // file.
    m_Ordner->ModulSchliessen();
    {
        QFile datei(Datei(tabelle));
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' replace the table's contents, so reading it at start fails.
        datei.write(QByteArray(4096, 'x'));
    }
    m_Ordner->Modul();
    Starten(true);
    const QString grund = QStringLiteral("Die Datei „%1“ konnte beim Start nicht gelesen werden.")
                              .arg(QDir::toNativeSeparators(Datei(tabelle)));
    QCOMPARE(m_C->Ladefehler, grund);
    // The store names the file when it opens, the failed read once more.
    const QStringList start = std::exchange(m_Protokoll, {});
    QVERIFY2(!start.isEmpty() && start.last().startsWith(F(QStringLiteral("Die "))) &&
                 start.last().contains(Datei(tabelle)),
             qPrintable(start.join(QLatin1Char('\n'))));

    // Each of the four attempts is refused with the same reason; starting and ending show the
    // login first.
    Verkaufen(1);
    m_C->BoerseStarten();
    m_C->BoerseBeenden();
    QVERIFY(!m_C->ErfassenMoeglich());
    QCOMPARE(std::exchange(m_Protokoll, {}),
             (QStringList{F(grund + kGesperrt), QStringLiteral("Login"), F(grund + kGesperrt),
                          QStringLiteral("Login"), F(grund + kGesperrt), F(grund + kGesperrt)}));
    QVERIFY(!m_C->VerkaufOffen);
    // When BoersenInfo itself is the damaged file, the read back yields one entry instead of its
    // two rows.
    QCOMPARE(BoersenZeilen().size(), tabelle == QLatin1String("BoersenInfo") ? 1 : 2);
}

// A data folder that cannot be created is reported once, with its path, by
// the start-up; the loading adds no message of its own.
void TestVeoController::datenordnerFehlt()
{
    m_Ordner->ModulSchliessen();
    // A plain file at keinOrdner means no folder can be created beneath it.
    const QString datei = m_Ordner->Datei(QStringLiteral("keinOrdner"));
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString ordner = datei + QStringLiteral("/Vek");
    // A module built over the folder that cannot be created; its StartFehler holds the start-up's
    // report.
    TVeObDatenModul modul(ordner);
    Starten(true);
    // Loading adds no message; the start-up report is the only one.
    QCOMPARE(std::exchange(m_Protokoll, {}), QStringList());
    QCOMPARE(modul.StartFehler().size(), 1); // the start-up shows it
    QVERIFY2(modul.StartFehler().first().Text().startsWith(
                 QStringLiteral("Fehler beim Anlegen des Datenbankpfades „%1“.")
                     .arg(QDir::toNativeSeparators(ordner))),
             qPrintable(modul.StartFehler().first().Text()));
    const QString grund = QStringLiteral("Der Datenordner „%1“ konnte nicht angelegt werden.")
                              .arg(QDir::toNativeSeparators(ordner));
    QCOMPARE(m_C->Ladefehler, grund);
    QVERIFY(!m_C->BoersenInfo->BoerseActive);
    Verkaufen(1);
    // Selling is refused at once with the reason and kGesperrt, and no code display opens.
    QCOMPARE(std::exchange(m_Protokoll, {}), QStringList{F(grund + kGesperrt)});
}

// Builds a main without a GUI application object, so no widget can be shown while these tests run.
QTEST_GUILESS_MAIN(TestVeoController)
#include "tst_VeoController.moc"
