// The sales list: what a search finds (typed, or scanned from a label or a
// receipt), and a long list that shows its newest sales at once and all of
// them a moment later, without losing a search typed meanwhile.

#include "../support/Datenbank.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "reports/VedVerkaeufe.h"
#include "support/Komponente.h"
#include "support/TestDaten.h"
#include "support/TestUmgebung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TestVerkaufsliste : public QObject
{
    Q_OBJECT

private slots:
    void suchen_data();
    void suchen();
    void langeListe();
};

void TestVerkaufsliste::suchen_data()
{
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QStringList>("belege"); // the receipt numbers found, newest first

    // Sales: receipt 1 holds article 2, receipt 2 articles 1 and 12,
    // receipt 12 article 7.
    QTest::newRow("Beleg gescannt") << "B0000002" << QStringList{"2"};
    QTest::newRow("Beleg getippt") << "b 12" << QStringList{"12"};
    QTest::newRow("Etikett gescannt: nur der Artikel") << "000001" << QStringList{"2"};
    QTest::newRow("Etikett eines Belegs: nur der Artikel") << "000012" << QStringList{"2"};
    QTest::newRow("Ziffern: Beleg oder Artikel") << "12" << QStringList{"12", "2"};
    QTest::newRow("Ziffern: beides derselbe Verkauf") << "2" << QStringList{"2", "1"};
    QTest::newRow("unbekannt") << "99" << QStringList{};
    QTest::newRow("kein Code") << "Jacke" << QStringList{};
    QTest::newRow("leer: alle") << " " << QStringList{"12", "2", "1"};
}

void TestVerkaufsliste::suchen()
{
    QFETCH(QString, suche);
    QFETCH(QStringList, belege);
    TVeVerkaufsModell modell;
    modell.Setzen({{"c", 12, "Kasse 1", "2026-12-17T11:00:00.000", 3.0, {7}},
                   {"b", 2, "Kasse 2", "2026-12-17T10:00:00.000", 2.0, {1, 12}},
                   {"a", 1, "Kasse 1", "2026-12-17T09:00:00.000", 1.0, {2}}},
                  {});
    modell.Filtern(QString(), suche);
    QStringList gefunden;
    for (int z = 0; z < modell.rowCount(); ++z)
        gefunden.append(modell.index(z, 0).data().toString());
    QCOMPARE(gefunden, belege);
}

// 250 sales: the list opens with the newest 200 and fills up; an article
// of the oldest sale scanned at once is found when all have arrived.
void TestVerkaufsliste::langeListe()
{
    TestDatenordner ordner;
    ordner.Modul();
    TestMeldungen meldungen;
    const QStringList fehler =
        SqlAusfuehren(ordner.Datei(QStringLiteral("BoersenInfo.db")),
                      "INSERT INTO BoersenInfo VALUES (1, 'Herbst', 1, 10, '2026-10-10', "
                      "'1899-12-30', 1)") +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Artikel.db")),
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "250) INSERT INTO Artikel SELECT i, 'Artikel ' || i, 1, 2.5, 0 FROM n");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    TVeoBoersenInfo info;
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(info) && Datenbank().Laden(artikel, 1));
    for (int32_t n = 1; n <= 250; ++n) {
        TVeoVerkaufsbeleg b{QStringLiteral("v%1").arg(n),
                            QStringLiteral("Kasse 1"),
                            QDateTime::currentDateTime(),
                            1,
                            {artikel.Suchen(n)}};
        QVERIFY(Datenbank().VerkaufSpeichern(b));
    }

    TVeDlgVerkaeufe liste;
    int ersteZeilen = 0;
    BeiNaechstemDialog("TVeDlgVerkaeufe", [&](QWidget* d) {
        auto* tabelle = Komponente<QTableView>(d, "m_TbvVerkaeufe");
        ersteZeilen = tabelle->model()->rowCount();
        Komponente<QLineEdit>(d, "m_EdtSuche")->setText(QStringLiteral("000001"));
        QTRY_COMPARE(Komponente<QLabel>(d, "m_LblTreffer")->text(), QStringLiteral("1 gefunden"));
        QCOMPARE(tabelle->model()->index(0, 0).data().toString(), QStringLiteral("1"));
        Komponente<QLineEdit>(d, "m_EdtSuche")->clear();
        QCOMPARE(tabelle->model()->rowCount(), 250);
        QCOMPARE(tabelle->model()->index(0, 0).data().toString(), QStringLiteral("250"));
        Klicken(Komponente<QPushButton>(d, "m_BtnSchliessen"));
    });
    liste.Ausfuehren(Datenbank(), info, &artikel);
    QCOMPARE(ersteZeilen, 200);
    QCOMPARE(meldungen.Abholen(), QStringList());
}

QTEST_MAIN(TestVerkaufsliste)
#include "tst_Verkaufsliste.moc"
