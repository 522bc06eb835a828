// The statistics of a bazaar computed from real table files: the journal
// per hour and per till with a cancellation, the vendors' sell-through as
// the settlement attributes articles (a deleted vendor's article counts as
// "Ohne Anbieter"), the price bands at their edges, an ended bazaar of two
// days (no empty hours for the night between), an empty bazaar, and the
// best and worst vendors.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoStatistik.h"
#include "support/StatistikBestand.h"
#include "support/TestDaten.h"
#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QtTest>

#include <memory>

namespace {

// Formats an amount the way the expected rows spell it, so 7.0 becomes "7.00" and 34.01 stays
// "34.01"; a new TVeoFormat is made for each call.
QString betrag(double wert)
{
    return TVeoFormat().PreisText(wert);
}

// One vendor or price band as "Name sold/offered turnover", e.g. "AA (Anna Adler) 2/3 7.00": two
// of three offered articles sold for 7.00.
QString quote(const TVeoStatistikQuote& q)
{
    return QStringLiteral("%1 %2/%3 %4")
        .arg(q.Name)
        .arg(q.Verkauft)
        .arg(q.Angeboten)
        .arg(betrag(q.Umsatz));
}

// Every figure as a line of text, so that a row of the table lists them all.
QStringList zahlen(const TVeoStatistik& s)
{
    // The cancellation share is printed times 100 with two decimals: 1.50 / 34.01 = 0.0441 gives
    // "4.41", and net takings are 34.01 − 1.50 = 32.51.
    QStringList t{
        QStringLiteral("Verkäufe %1 für %2, Durchschnitt %3")
            .arg(s.Verkaeufe)
            .arg(betrag(s.Verkaufssumme), betrag(s.Durchschnitt)),
        QStringLiteral("Stornos %1 für %2 (%3 %), netto %4")
            .arg(s.Stornos)
            .arg(betrag(s.Stornosumme), QString::number(s.StornoAnteil * 100, 'f', 2),
                 betrag(s.Einnahmen)),
        QStringLiteral("Artikel %1/%2 %3").arg(s.Verkauft).arg(s.Angeboten).arg(betrag(s.Umsatz))};
    // Each hour the statistics hold is listed, including one that sold nothing, as with "03.10.
    // 11:00: 0 0.00".
    for (const TVeoStatistikGruppe& g : s.Stunden)
        t << QStringLiteral("Stunde %1: %2 %3")
                 .arg(g.Stunde.toString(QStringLiteral("dd.MM. HH:mm")))
                 .arg(g.Verkaeufe)
                 .arg(betrag(g.Einnahmen));
    for (const TVeoStatistikGruppe& g : s.Kassen)
        t << QStringLiteral("%1: %2 %3").arg(g.Name).arg(g.Verkaeufe).arg(betrag(g.Einnahmen));
    // Vendors come out in the order s.Anbieter keeps them, so the expected rows also pin that
    // order (BB before AA in the two-day bazaar).
    for (const TVeoStatistikQuote& q : s.Anbieter)
        t << quote(q);
    // Articles without a vendor are listed only when any were offered, so the empty bazaar has no
    // "Ohne Anbieter" row.
    if (s.OhneAnbieter.Angeboten > 0)
        t << quote(s.OhneAnbieter);
    // Price bands are listed even when empty; the empty bazaar still shows all five with 0/0.
    for (const TVeoStatistikQuote& k : s.Preisklassen)
        t << QStringLiteral("Preis ") + quote(k);
    return t;
}

} // namespace

// zahlen and rangliste run against table files in a fresh data folder for each test, while server
// runs against a database made on a test server.
class TestVeoStatistik : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zahlen_data();
    void zahlen();
    void rangliste_data();
    void rangliste();
    // The same figures from the tables on a database server.
    void server_data() { zahlen_data(); }
    void server();

private:
    std::unique_ptr<TestDatenordner> m_Ordner;
};

void TestVeoStatistik::init()
{
    // The server test builds its own module in a QTemporaryDir, so no data folder is made for it
    // and m_Ordner stays null.
    if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("server"))
        return;
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
}

void TestVeoStatistik::cleanup()
{
    // Resetting a null pointer does nothing, so this also holds after the server test.
    m_Ordner.reset();
}

void TestVeoStatistik::zahlen_data()
{
    // A 1-based bazaar number; zahlen and server use it as the index boerse − 1 into the loaded
    // bazaars.
    QTest::addColumn<int>("boerse");
    QTest::addColumn<QStringList>("erwartet");

    // The band edges: 2.00 falls in "bis 2.00" and 2.01 in the next band, and the same holds at
    // 5.00/5.01, 10.00/10.01 and 20.00.
    const QStringList leerePreisklassen{
        "Preis bis 2.00 0/0 0.00", "Preis 2.01 – 5.00 0/0 0.00", "Preis 5.01 – 10.00 0/0 0.00",
        "Preis 10.01 – 20.00 0/0 0.00", "Preis über 20.00 0/0 0.00"};
    // Net takings (34.01 - 1.50) are the sold articles' turnover, as the
    // cancelled article's flag went back; the cancellation counts at its
    // own till and hour. 11 o'clock sold nothing and shows as empty.
    QTest::newRow("zwei Stunden, zwei Kassen, ein Storno")
        << 2
        << QStringList{"Verkäufe 3 für 34.01, Durchschnitt 11.34",
                       "Stornos 1 für 1.50 (4.41 %), netto 32.51",
                       "Artikel 4/7 32.51",
                       "Stunde 03.10. 10:00: 2 13.51",
                       "Stunde 03.10. 11:00: 0 0.00",
                       "Stunde 03.10. 12:00: 1 19.00",
                       "Kasse 1: 2 26.00",
                       "Kasse 2: 1 6.51",
                       "AA (Anna Adler) 2/3 7.00",
                       "BB (Berta Bauer) 1/3 5.01",
                       "Ohne Anbieter 1/1 20.50",
                       "Preis bis 2.00 1/2 2.00",
                       "Preis 2.01 – 5.00 1/2 5.00",
                       "Preis 5.01 – 10.00 1/1 5.01",
                       "Preis 10.01 – 20.00 0/1 0.00",
                       "Preis über 20.00 1/1 20.50"};
    // Unlike 11:00 in the row above, no empty hours appear between 14.03. 09:00 and 15.03. 10:00;
    // the average is 7.00 / 2 = 3.50.
    QTest::newRow("beendete Börse, zwei Tage")
        << 1
        << QStringList{"Verkäufe 2 für 7.00, Durchschnitt 3.50",
                       "Stornos 0 für 0.00 (0.00 %), netto 7.00",
                       "Artikel 2/2 7.00",
                       "Stunde 14.03. 09:00: 1 3.00",
                       "Stunde 15.03. 10:00: 1 4.00",
                       "Kasse 1: 1 3.00",
                       "Kasse 2: 1 4.00",
                       "BB (Berta Bauer) 1/1 4.00",
                       "AA (Anna Adler) 1/1 3.00",
                       "Preis bis 2.00 0/0 0.00",
                       "Preis 2.01 – 5.00 2/2 7.00",
                       "Preis 5.01 – 10.00 0/0 0.00",
                       "Preis 10.01 – 20.00 0/0 0.00",
                       "Preis über 20.00 0/0 0.00"};
    // With no sales the average is 0.00 and there are no hour, till or vendor rows.
    QTest::newRow("leere Börse") << 3
                                 << QStringList{"Verkäufe 0 für 0.00, Durchschnitt 0.00",
                                                "Stornos 0 für 0.00 (0.00 %), netto 0.00",
                                                "Artikel 0/0 0.00"} +
                                        leerePreisklassen;
}

void TestVeoStatistik::zahlen()
{
    QFETCH(int, boerse);
    QFETCH(QStringList, erwartet);
    // Lays the shared fixture into the folder's tables; any problems come back as lines of text,
    // and an empty list means success.
    const QStringList fehler = statistikBestandAnlegen(*m_Ordner);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));

    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY(Datenbank().BoersenLaden(boersen));
    TVeoStatistik s(Datenbank());
    TVeoFehler f;
    QVERIFY2(s.Berechnen(boersen.at(size_t(boerse - 1)), &f), qPrintable(f.Text()));
    QCOMPARE(::zahlen(s), erwartet);
    // The bazaar picked at index boerse − 1 must carry number boerse, so BoersenLaden lists these
    // three bazaars in number order.
    QCOMPARE(s.Info.BoersenNummer, boerse);
}

void TestVeoStatistik::rangliste_data()
{
    QTest::addColumn<int>("anbieter");
    QTest::addColumn<QStringList>("beste");
    QTest::addColumn<QStringList>("schwaechste");

    // Vendor n offers 10 articles and sold n of them (at most 10), so the
    // higher numbers rank first; equal shares go by the number.
    QTest::newRow("drei: nur die besten") << 3 << QStringList{"A3", "A2", "A1"} << QStringList{};
    // Ranking for twelve: A10, A11, A12 (all 10/10, ties by number), then A9 down to A1; the best
    // take the first ten, and the weakest come from the remaining end, reversed, so only A1 and A2
    // are left.
    QTest::newRow("zwölf: zwei schwächste")
        << 12 << QStringList{"A10", "A11", "A12", "A9", "A8", "A7", "A6", "A5", "A4", "A3"}
        << QStringList{"A1", "A2"};
    // A13 to A25 also sold 10/10, and the ranking ends …A24, A25, A9 … A1; read from the bottom
    // this gives A1 to A9, then A25.
    QTest::newRow("fünfundzwanzig: je zehn")
        << 25 << QStringList{"A10", "A11", "A12", "A13", "A14", "A15", "A16", "A17", "A18", "A19"}
        << QStringList{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A25"};
}

void TestVeoStatistik::rangliste()
{
    QFETCH(int, anbieter);
    QFETCH(QStringList, beste);
    QFETCH(QStringList, schwaechste);
    SqlAusfuehren(m_Ordner->Datei(QStringLiteral("BoersenInfo.db")),
                  QStringLiteral("INSERT INTO BoersenInfo VALUES (1, 'Rang', 0, 10, '2026-10-03', "
                                 "'1899-12-30', 1)"));
    QStringList personen, artikel, links;
    int nummer = 0;
    // Vendor p gets ten articles numbered on from the previous vendor (vendor 2 has 11 to 20), and
    // the first p of them are flagged 1, so A3 sells 3 of 10 and any p above 10 sells all ten.
    for (int p = 1; p <= anbieter; ++p) {
        personen << QStringLiteral("(%1, 'A%1', '', '', '', '', '')").arg(p);
        for (int i = 0; i < 10; ++i) {
            ++nummer;
            artikel << QStringLiteral("(%1, 'Buch', 1, 1.0, %2)").arg(nummer).arg(i < p ? 1 : 0);
            links << QStringLiteral("(%1, %2)").arg(nummer).arg(p);
        }
    }
    // One multi-row INSERT per table; links ties each article number to its vendor.
    SqlAusfuehren(m_Ordner->Datei(QStringLiteral("Personen.db")),
                  QStringLiteral("INSERT INTO Personen VALUES ") + personen.join(QLatin1Char(',')));
    SqlAusfuehren(m_Ordner->Datei(QStringLiteral("Artikel.db")),
                  QStringLiteral("INSERT INTO Artikel VALUES ") + artikel.join(QLatin1Char(',')));
    SqlAusfuehren(m_Ordner->Datei(QStringLiteral("Anbieter.db")),
                  QStringLiteral("INSERT INTO Anbieter VALUES ") + links.join(QLatin1Char(',')));

    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY(Datenbank().BoersenLaden(boersen));
    TVeoStatistik s(Datenbank());
    QVERIFY(s.Berechnen(boersen.at(0)));
    // Reduces a ranking to its names so that whole lists compare in one QCOMPARE.
    const auto namen = [](const std::vector<TVeoStatistikQuote>& liste) {
        QStringList n;
        for (const TVeoStatistikQuote& q : liste)
            n << q.Name;
        return n;
    };
    QCOMPARE(namen(s.Beste()), beste);
    QCOMPARE(namen(s.Schwaechste()), schwaechste);
}

void TestVeoStatistik::server()
{
    QFETCH(int, boerse);
    QFETCH(QStringList, erwartet);
    TestServer testServer;
    const std::unique_ptr<TestDatenbank> db = testServer.neueDatenbank();
    // A null database fails here with the server's own error text.
    QVERIFY2(db, qPrintable(testServer.Fehler()));
    QTemporaryDir ordner;
    TVeObDatenModul modul(
        ordner.path(), false,
        {db->Host(), QString::number(db->Port()), db->Datenbank(), db->Benutzer()},
        QStringLiteral("Kasse 1"));
    QVERIFY(modul.StartFehler().isEmpty());
    // The fixture is written through a separate connection named "aussen", not through the module,
    // so Berechnen reads what that connection stored.
    QSqlQuery aussen(db->oeffnen(QStringLiteral("aussen")));
    // A failing statement names its table along with the database error.
    for (const auto& [tabelle, sql] : statistikBestandSql())
        QVERIFY2(aussen.exec(sql),
                 qPrintable(tabelle + QStringLiteral(": ") + aussen.lastError().text()));

    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY(modul.Datenbank().BoersenLaden(boersen));
    TVeoStatistik s(modul.Datenbank());
    TVeoFehler f;
    QVERIFY2(s.Berechnen(boersen.at(size_t(boerse - 1)), &f), qPrintable(f.Text()));
    // Runs the same rows from zahlen_data, so the server must give exactly the figures the table
    // files give.
    QCOMPARE(::zahlen(s), erwartet);
}

QTEST_GUILESS_MAIN(TestVeoStatistik)
#include "tst_VeoStatistik.moc"
