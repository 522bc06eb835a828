// Receipt numbers and cancellations, on the files of a single till and on
// the database server: every case leaves the journal and the sold flags in
// agreement, and the settlement equals what the journal gives.

#include "../support/Datenbank.h"
#include "../support/TcpProxy.h"
#include "../support/TestDaten.h"
#include "../support/TestServer.h"
#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoVerbindungswaechter.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// One store with bazaar 1 (active): AB sells articles 1-3, CD 4-6.
class Boerse
{
public:
    // Sets up the store either on a fresh server database or on a file folder, writes the fixture
    // rows with outside SQL, then loads them into memory; false when no server database could be
    // made. A nonzero port replaces the database's own, so the program can reach the server
    // through a proxy.
    bool anlegen(bool server, int port = 0)
    {
        m_Server = server;
        if (server) {
            m_Db = m_TestServer.neueDatenbank();
            if (!m_Db)
                return false;
            // Only the program's connection uses the overriding port; Daten() and the outside
            // connection in ausfuehren() still use the database's real port.
            const ServerDaten daten{m_Db->Host(), QString::number(port ? port : m_Db->Port()),
                                    m_Db->Datenbank(), m_Db->Benutzer()};
            m_Modul = std::make_unique<TVeObDatenModul>(m_Ordner.path(), false, daten,
                                                        QStringLiteral("Kasse 1"));
        } else {
            // File mode: Modul() opens the program's module on the test folder before any fixture
            // row is written.
            m_Dateien = std::make_unique<TestDatenordner>();
            m_Dateien->Modul();
        }
        // Fixture prices: AB's articles add up to 12.50 + 2 + 0.30 = 14.80, CD's to 20 + 5 + 7.20
        // = 32.20. The rows go in after the module is open and before laden(), so the loaded lists
        // hold them.
        return ausfuehren("BoersenInfo",
                          "INSERT INTO BoersenInfo (BoersenNummer, Titel, AbgabeBetrag, "
                          "AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, BoerseActive) "
                          "VALUES (1, 'Herbst', 1, 10, '2026-10-10', '1899-12-30', 1)") &&
               ausfuehren("Personen", "INSERT INTO Personen (PersonenNummer, Initialen, Name) "
                                      "VALUES (1, 'AB', 'Adler'), (2, 'CD', 'Christ')") &&
               ausfuehren("Artikel",
                          "INSERT INTO Artikel (ArtikelNummer, Beschreibung, BoersenNummer, "
                          "Preis, Verkauft) VALUES (1, 'Jacke', 1, 12.5, 0), (2, 'Ball', 1, 2, "
                          "0), (3, 'Buch', 1, 0.3, 0), (4, 'Roller', 1, 20, 0), (5, 'Puppe', 1, "
                          "5, 0), (6, 'Helm', 1, 7.2, 0)") &&
               ausfuehren("Anbieter", "INSERT INTO Anbieter (ArtikelNummer, PersonenNummer) "
                                      "VALUES (1, 1), (2, 1), (3, 1), (4, 2), (5, 2), (6, 2)") &&
               laden();
    }

    // The real server port, not a proxy's; only meaningful in server mode, where m_Db is set.
    ServerDaten Daten() const
    {
        return {m_Db->Host(), QString::number(m_Db->Port()), m_Db->Datenbank(), m_Db->Benutzer()};
    }

    // Replacing the unique_ptrs destroys the previous lists, so callers must copy anything they
    // need from them before reloading.
    bool laden()
    {
        Artikel = std::make_unique<TVeoArtikelBestand>();
        Personen = std::make_unique<TVeoPersonenListe>();
        return Datenbank().Laden(Info) && Datenbank().Laden(*Personen) &&
               Datenbank().Laden(*Artikel, 1) && Datenbank().AnbieterZuordnen(*Artikel, *Personen);
    }

    // SQL outside the program, on the table's file or on the server.
    bool ausfuehren(const QString& tabelle, const QString& anweisung)
    {
        // File mode: each table lives in its own <table>.db file, and an empty result from
        // SqlAusfuehren means the statement succeeded.
        if (!m_Server)
            return SqlAusfuehren(m_Dateien->Datei(tabelle + QStringLiteral(".db")), anweisung)
                .isEmpty();
        // Server mode: one connection named "aussen" is opened on first use and reused, kept apart
        // from the program's own connection.
        QSqlQuery q(QSqlDatabase::contains(QStringLiteral("aussen"))
                        ? QSqlDatabase::database(QStringLiteral("aussen"))
                        : m_Db->oeffnen(QStringLiteral("aussen")));
        if (!q.exec(anweisung))
            qWarning("%s", qPrintable(anweisung));
        return q.isActive();
    }

    // Closes a sale as a till does (its articles marked sold here first).
    int32_t verkaufen(const QString& id, const std::vector<int32_t>& nummern,
                      TVeoFehler* f = nullptr)
    {
        // The articles are marked sold in memory before the save; the receipt number comes back
        // through the last argument, and -1 stands for a refused or failed save.
        TVeoVerkaufsbeleg b{id, QStringLiteral("Kasse 1"), QDateTime::currentDateTime(), 1, {}};
        for (int32_t n : nummern) {
            b.Artikel.push_back(Artikel->Suchen(n));
            b.Artikel.back()->Verkaufen();
        }
        int32_t beleg = -1;
        return Datenbank().VerkaufSpeichern(b, f, nullptr, &beleg) ? beleg : -1;
    }

    bool stornieren(const QString& verkauf, const std::vector<int32_t>& nummern,
                    const QString& stornoId, double* betrag, TVeoFehler* f)
    {
        // Cancels from till "Kasse 2" in bazaar 1; passing the in-memory articles lets
        // StornoSpeichern clear their sold flags, which the server tests check after a
        // cancellation.
        const TVeoStorno s{stornoId,
                           verkauf,
                           1,
                           QStringLiteral("Kasse 2"),
                           QDateTime::currentDateTime(),
                           QStringLiteral("falsch gescannt"),
                           nummern};
        return Datenbank().StornoSpeichern(s, betrag, Artikel.get(), f);
    }

    TVeoBoersenInfo Info;
    std::unique_ptr<TVeoPersonenListe> Personen;
    std::unique_ptr<TVeoArtikelBestand> Artikel;

private:
    bool m_Server = false;
    std::unique_ptr<TestDatenordner> m_Dateien;
    TestServer m_TestServer;
    std::unique_ptr<TestDatenbank> m_Db;
    QTemporaryDir m_Ordner;
    std::unique_ptr<TVeObDatenModul> m_Modul;
};

// Splits on spaces and skips empty parts, so " 2 6 " gives {2, 6} and an empty text gives no
// numbers.
std::vector<int32_t> nummern(const QString& text)
{
    std::vector<int32_t> n;
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        n.push_back(t.toInt());
    return n;
}

// What each vendor took, from the journal alone: the articles its sales
// hold one time more than they were taken back.
std::map<int32_t, TVeoRappen> ausDemJournal(const Boerse& b)
{
    std::vector<TVeoVerkauf> verkaeufe;
    std::vector<TVeoStornoZeile> stornos;
    // A failed read gives an empty map, which then disagrees with any vendor whose settlement is
    // not zero.
    if (!Datenbank().VerkaeufeLesen(1, verkaeufe, stornos))
        return {};
    // Net count per article: each sale that holds it adds one, each cancellation line subtracts
    // one. In "wieder verkauft", article 2 is sold by a, cancelled, then sold by c: 1 - 1 + 1 = 1,
    // so it counts once.
    std::map<int32_t, int> netto;
    for (const TVeoVerkauf& v : verkaeufe)
        for (int32_t n : v.Artikel)
            ++netto[n];
    for (const TVeoStornoZeile& s : stornos)
        --netto[s.ArtikelNummer];
    std::map<int32_t, TVeoRappen> umsatz;
    for (const auto& [nummer, anzahl] : netto) {
        const TVeoArtikel* a = b.Artikel->Suchen(nummer);
        // Only a net count of exactly 1 is revenue; articles not in memory are skipped, and an
        // article without a vendor is booked under 0.
        if (anzahl == 1 && a)
            umsatz[a->Anbieter ? int32_t{a->Anbieter->PersonenNummer} : 0] += Rappen(a->Preis);
    }
    return umsatz;
}

} // namespace

class TestBelege : public QObject
{
    Q_OBJECT

private slots:
    void belegnummern();
    void stornos_data();
    void stornos();
    // The server variant runs the same rows as the file variant.
    void serverStornos_data() { stornos_data(); }
    void serverStornos() { stornosAuf(true); }
    void serverVerbindungWeg();
    void serverAndereKasse();
    void endePrueftJournal() { endePrueftJournalAuf(false); }
    void serverEndePrueftJournal() { endePrueftJournalAuf(true); }

private:
    void stornosAuf(bool server);
    void endePrueftJournalAuf(bool server);
};

// Numbers count up per bazaar; a repeated close keeps its number and
// spends none.
void TestBelege::belegnummern()
{
    Boerse b;
    QVERIFY(b.anlegen(false));
    TVeoFehler f;
    // The first close of a bazaar gets receipt 1.
    const int32_t erster = b.verkaufen("v1", {1}, &f);
    QVERIFY2(erster == 1, qPrintable(f.Text()));
    QCOMPARE(b.verkaufen("v2", {2, 3}), 2);
    // Same id "v1" as the first sale: the save succeeds and returns receipt 1 again, and the next
    // sale still gets 3.
    TVeoVerkaufsbeleg nochmal{
        "v1", "Kasse 1", QDateTime::currentDateTime(), 1, {b.Artikel->Suchen(1)}};
    int32_t beleg = 0;
    QVERIFY(Datenbank().VerkaufSpeichern(nochmal, nullptr, nullptr, &beleg));
    QCOMPARE(beleg, 1);
    QCOMPARE(b.verkaufen("v3", {4}), 3);
    // Outside the program: bazaar 1 is deactivated, bazaar 2 becomes active and article 5 moves to
    // it, so its first sale starts again at receipt 1.
    QVERIFY(b.ausfuehren("BoersenInfo", "UPDATE BoersenInfo SET BoerseActive = 0"));
    QVERIFY(b.ausfuehren("BoersenInfo",
                         "INSERT INTO BoersenInfo (BoersenNummer, Titel, AbgabeBetrag, "
                         "AbgabeProzent, BoersenDatum, BoersenAbschlussDatum, BoerseActive) "
                         "VALUES (2, 'Frühling', 1, 10, '2027-03-10', '1899-12-30', 1)"));
    QVERIFY(
        b.ausfuehren("Artikel", "UPDATE Artikel SET BoersenNummer = 2 WHERE ArtikelNummer = 5"));
    TVeoVerkaufsbeleg andere{
        "w1", "Kasse 1", QDateTime::currentDateTime(), 2, {b.Artikel->Suchen(5)}};
    QVERIFY(Datenbank().VerkaufSpeichern(andere, nullptr, nullptr, &beleg));
    QCOMPARE(beleg, 1);
}

// Each row: sales "id: numbers", then cancellations "sale: numbers [#id]"
// with what each gives ("ok <amount in hundredths>" or a part of the
// refusal), and whether the bazaar ends before the last one.
void TestBelege::stornos_data()
{
    QTest::addColumn<QStringList>("verkaeufe");
    QTest::addColumn<QStringList>("stornos");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<bool>("beenden");

    // Cancelling all of AB's articles gives 12.50 + 2 + 0.30 = 14.80, that is 1480 hundredths.
    QTest::newRow("ganzer Verkauf") << QStringList{"a: 1 2 3", "b: 4"} << QStringList{"a: 1 2 3"}
                                    << QStringList{"ok 1480"} << false;
    QTest::newRow("ein Artikel") << QStringList{"a: 1 2 3"} << QStringList{"a: 2"}
                                 << QStringList{"ok 200"} << false;
    // Article 2 was already taken back, so the second cancellation, which includes it, is refused.
    QTest::newRow("zweimal") << QStringList{"a: 1 2 3"} << QStringList{"a: 2", "a: 2 3"}
                             << QStringList{"ok 200", "schon storniert"} << false;
    // "c= 2" is a new sale c of article 2 (receipt 3, expected text unused); afterwards sale a can
    // no longer give article 2 back, but sale c can.
    QTest::newRow("wieder verkauft")
        << QStringList{"a: 1 2", "b: 4"} << QStringList{"a: 2", "c= 2", "a: 2", "c: 2"}
        << QStringList{"ok 200", "", "schon storniert", "ok 200"} << false;
    QTest::newRow("fremder Artikel") << QStringList{"a: 1", "b: 4"} << QStringList{"a: 4"}
                                     << QStringList{"gehört nicht zu diesem Verkauf"} << false;
    QTest::newRow("unbekannter Verkauf") << QStringList{"a: 1"} << QStringList{"x: 1"}
                                         << QStringList{"nicht im Verkaufsjournal"} << false;
    QTest::newRow("nach dem Ende")
        << QStringList{"a: 1 2"} << QStringList{"a: 1"} << QStringList{"Börse ist beendet"} << true;
    // The repeated cancellation with the same id "s1" reports the same 2 + 7.20 = 9.20.
    QTest::newRow("wiederholt mit derselben Kennung")
        << QStringList{"a: 1 2 6"} << QStringList{"a: 2 6 #s1", "a: 2 6 #s1"}
        << QStringList{"ok 920", "ok 920"} << false;
}

void TestBelege::stornos()
{
    stornosAuf(false);
}

void TestBelege::stornosAuf(bool server)
{
    QFETCH(QStringList, verkaeufe);
    QFETCH(QStringList, stornos);
    QFETCH(QStringList, erwartet);
    QFETCH(bool, beenden);
    Boerse b;
    QVERIFY(b.anlegen(server));
    // Rows read "id: numbers" or "id= numbers": for "c= 2" the colon section is the whole row, the
    // '=' section gives "c", and the part after the first ':' or '=' gives {2}.
    const auto verkaufen = [&](const QString& zeile) {
        const QString id = zeile.section(QLatin1Char(':'), 0, 0).section('=', 0, 0);
        return b.verkaufen(id, nummern(zeile.section(QRegularExpression("[:=]"), 1)));
    };
    int32_t beleg = 0;
    // Receipts must come out 1, 2, … in the order the rows are sold.
    for (const QString& v : verkaeufe)
        QCOMPARE(verkaufen(v), ++beleg);
    if (beenden) {
        // The bazaar is ended with the totals computed from memory, before any cancellation is
        // tried.
        const TVeoAbschlussZahlen z = TVeoAbschlussZahlen::Berechnen(b.Info, *b.Artikel);
        b.Info.BoerseActive = false;
        b.Info.Status = Geaendert;
        TVeoFehler f;
        QVERIFY2(Datenbank().BoerseBeenden(b.Info, z.Verkauft, z.Umsatz, "Kasse 1", &f),
                 qPrintable(f.Text()));
    }
    for (int i = 0; i < stornos.size(); ++i) {
        // A sale row among the cancellations continues the receipt count.
        if (stornos[i].contains(QLatin1Char('='))) { // sold again
            QCOMPARE(verkaufen(stornos[i]), ++beleg);
            continue;
        }
        const QString verkauf = stornos[i].section(QLatin1Char(':'), 0, 0);
        QString rest = stornos[i].section(QLatin1Char(':'), 1);
        // Each cancellation gets its own id unless the row names one after '#': "a: 2 6 #s1" gives
        // sale "a", numbers " 2 6 " and id "s1", so repeated rows share the id.
        QString id = QStringLiteral("storno%1").arg(i);
        if (rest.contains(QLatin1Char('#'))) {
            id = rest.section(QLatin1Char('#'), 1);
            rest = rest.section(QLatin1Char('#'), 0, 0);
        }
        // Negative sentinel, so an amount left unset cannot pass as a refund of zero.
        double betrag = -1;
        TVeoFehler f;
        const bool ok = b.stornieren(verkauf, nummern(rest), id, &betrag, &f);
        // Success rows compare the refund in hundredths; refusal rows only require the expected
        // fragment to appear in the error text.
        if (erwartet[i].startsWith(QLatin1String("ok "))) {
            QVERIFY2(ok, qPrintable(f.Text()));
            QCOMPARE(Rappen(betrag), erwartet[i].mid(3).toLongLong());
        } else {
            QVERIFY(!ok);
            QVERIFY2(f.Text().contains(erwartet[i]), qPrintable(f.Text()));
        }
    }

    // Prefilled with -1 so that a call which leaves the vector untouched still fails the
    // comparison.
    std::vector<int32_t> abweichend{-1};
    QVERIFY(Datenbank().JournalAbweichungen(1, abweichend));
    QCOMPARE(abweichend, std::vector<int32_t>());
    // The flags in memory are those of the tables, and the settlement of
    // every vendor is what the journal gives.
    std::map<int32_t, bool> imSpeicher;
    // The flags are copied before laden() replaces the lists.
    for (int32_t i = 0; i < b.Artikel->Anzahl(); ++i)
        imSpeicher[b.Artikel->Artikel(i)->ArtikelNummer] = b.Artikel->Artikel(i)->Verkauft;
    QVERIFY(b.laden());
    for (int32_t i = 0; i < b.Artikel->Anzahl(); ++i)
        QCOMPARE(imSpeicher[b.Artikel->Artikel(i)->ArtikelNummer], b.Artikel->Artikel(i)->Verkauft);
    const std::map<int32_t, TVeoRappen> journal = ausDemJournal(b);
    TVeoAbrechnung abrechnung(b.Info, *b.Artikel);
    TVeoRappen summe = 0;
    for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
        // Sections without a vendor are compared under number 0, as ausDemJournal books them; a
        // vendor absent from the journal must have zero revenue.
        const int32_t nummer = a.Anbieter ? int32_t{a.Anbieter->PersonenNummer} : 0;
        const auto it = journal.find(nummer);
        QCOMPARE(Rappen(a.Umsatz), it == journal.end() ? 0 : it->second);
        summe += Rappen(a.Umsatz);
    }
    // The settlement's total must equal the sum of its vendor sections.
    QCOMPARE(Rappen(abrechnung.Zahlen().Umsatz), summe);
}

// A cancellation cut off by a lost connection writes nothing; one whose
// answer was lost is found by its id when the till tries again, and not
// written twice.
void TestBelege::serverVerbindungWeg()
{
    // A probe database only supplies the server port the proxy forwards to; Boerse then sets up
    // its own database and connects through proxy.Port().
    TestServer probe;
    auto db = probe.neueDatenbank();
    QVERIFY2(db, qPrintable(probe.Fehler()));
    TcpProxy proxy(quint16(db->Port()));
    QVERIFY(proxy.Port());
    db.reset();
    Boerse b;
    QVERIFY(b.anlegen(true, proxy.Port()));
    QCOMPARE(b.verkaufen("a", {1, 2}), 1);

    // In Trennen mode the connection drops before the cancellation is written: it fails and
    // article 2 stays sold in memory.
    QVERIFY(proxy.modusSetzen(TcpProxy::Trennen));
    double betrag = 0;
    TVeoFehler f;
    QVERIFY(!b.stornieren("a", {2}, "s1", &betrag, &f));
    QVERIFY(b.Artikel->Suchen(2)->Verkauft);
    // Written, but the answer is lost: the till still believes it sold.
    QVERIFY(proxy.modusSetzen(TcpProxy::NachCommitTrennen));
    QVERIFY(!b.stornieren("a", {2}, "s1", &betrag, &f));
    QVERIFY(b.Artikel->Suchen(2)->Verkauft);
    QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
    // Retries until the program gets through again; the id "s1" is the same, so the cancellation
    // written earlier is found, and the single journal line below shows it was not written twice.
    QTRY_VERIFY(b.stornieren("a", {2}, "s1", &betrag, &f));
    QCOMPARE(Rappen(betrag), 200);
    std::vector<TVeoVerkauf> verkaeufe;
    std::vector<TVeoStornoZeile> stornos;
    QVERIFY(Datenbank().VerkaeufeLesen(1, verkaeufe, stornos));
    QCOMPARE(stornos.size(), size_t(1));
    QVERIFY(!b.Artikel->Suchen(2)->Verkauft);
}

// Another till hears of a sale and of a cancellation at once, and takes
// the article that was taken back as unsold.
void TestBelege::serverAndereKasse()
{
    Boerse b;
    QVERIFY(b.anlegen(true));
    // Waiting for the first connection signal before selling keeps the watcher from missing the
    // sale's notification.
    TVeoVerbindungswaechter andere(b.Daten(), QStringLiteral("Kasse 2"), 100);
    QSignalSpy verbunden(&andere, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy gehoert(&andere, &TVeoVerbindungswaechter::AnderswoGeaendert);
    QTRY_COMPARE(verbunden.count(), 1);

    QCOMPARE(b.verkaufen("a", {1, 2}), 1);
    QTRY_COMPARE(gehoert.count(), 1);
    // The signal's first argument names the kind of change, "verkauf" here and "storno" after the
    // cancellation.
    QCOMPARE(gehoert.at(0).at(0).toString(), QStringLiteral("verkauf"));
    // What the other till knows: both sold, at the state after the sale.
    TVeoArtikelBestand dort;
    QVERIFY(Datenbank().Laden(dort, 1));
    QVERIFY(dort.Suchen(2)->Verkauft);

    double betrag = 0;
    TVeoFehler f;
    QVERIFY2(b.stornieren("a", {2}, "s1", &betrag, &f), qPrintable(f.Text()));
    QTRY_COMPARE(gehoert.count(), 2);
    QCOMPARE(gehoert.at(1).at(0).toString(), QStringLiteral("storno"));
    QVERIFY(Datenbank().ArtikelAuffrischen(dort, *b.Personen, 0, 1));
    QVERIFY(!dort.Suchen(2)->Verkauft);
    QVERIFY(dort.Suchen(1)->Verkauft);
}

// Should a sold mark ever be lost outside the program, the end is refused
// and names the article: the vendors would be paid wrongly.
void TestBelege::endePrueftJournalAuf(bool server)
{
    // The sold mark of article 2 is cleared outside the program and the lists are reloaded, so the
    // totals agree with the tables but not with the journal.
    Boerse b;
    QVERIFY(b.anlegen(server));
    QCOMPARE(b.verkaufen("a", {1, 2}), 1);
    QCOMPARE(b.verkaufen("b", {5}), 2);
    QVERIFY(b.ausfuehren("Artikel", "UPDATE Artikel SET Verkauft = 0 WHERE ArtikelNummer = 2"));
    QVERIFY(b.laden());
    const TVeoAbschlussZahlen z = TVeoAbschlussZahlen::Berechnen(b.Info, *b.Artikel);
    b.Info.BoerseActive = false;
    b.Info.Status = Geaendert;
    TVeoFehler f;
    // The end is refused, names article 2 in the error, and a fresh read still shows the bazaar
    // active.
    QVERIFY(!Datenbank().BoerseBeenden(b.Info, z.Verkauft, z.Umsatz, "Kasse 1", &f));
    QVERIFY2(f.Text().contains(QStringLiteral("stimmen nicht überein: 000002.")),
             qPrintable(f.Text()));
    TVeoBoersenInfo gelesen;
    QVERIFY(Datenbank().Laden(gelesen));
    QVERIFY(gelesen.BoerseActive);
}

QTEST_GUILESS_MAIN(TestBelege)
#include "tst_Belege.moc"
