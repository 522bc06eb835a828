// Article lists and registration lists taken in from spreadsheets, without
// a window: the columns and vendor a list names, its prices and rows, the
// one transaction that writes them with the list's fingerprint, the second
// import of the same list, and the rows sent back. Over a real data folder
// and, for the functions named server*, the test database server.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoImport.h"
#include "data/VeoVerbindungswaechter.h"
#include "platform/Tabellendatei.h"

#include "support/TcpProxy.h"
#include "support/TestDaten.h"
#include "support/TestServer.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// A sheet from rows of texts: an empty row is a blank one (left out, as
// the reading leaves it out, the numbering goes on); a cell "#2.5" holds
// the number 2.5.
Tabelle blatt(const QList<QStringList>& zeilen)
{
    // Nummer counts every listed row, blank ones included, so rows {"a"}, {}, {"b"} become rows
    // numbered 1 and 3, as a spreadsheet would show them.
    Tabelle t;
    int nummer = 0;
    for (const QStringList& zeile : zeilen) {
        ++nummer;
        if (zeile.isEmpty())
            continue;
        TabellenZeile z;
        z.Nummer = nummer;
        for (const QString& text : zeile) {
            TabellenZelle zelle;
            // A leading # makes a number cell: Zahl gets the value and Text the digits without the
            // #, so the importer sees both, as a real sheet gives them.
            if (text.startsWith(QLatin1Char('#'))) {
                zelle.Zahl = text.mid(1).toDouble();
                zelle.Text = text.mid(1);
            } else {
                zelle.Text = text;
            }
            z.Zellen.push_back(zelle);
        }
        t.Zeilen.push_back(z);
    }
    return t;
}

// A list laid out as the template is, its articles from row 8.
Tabelle vorlage(const QString& nummer, const QString& initialen, const QList<QStringList>& daten)
{
    // Vendor number and initials sit in column B of rows 1 and 2, instructions fill rows 4 to 6
    // and the header is row 7, so the first article is row 8; an empty nummer or initialen still
    // leaves the label with an empty cell beside it.
    QList<QStringList> zeilen{{"Anbieter-Nr.", nummer},
                              {"Initialen", initialen},
                              {"Name", "Berger"},
                              {"Bitte tragen Sie unten Ihre Artikel ein."},
                              {"Preise in Euro, etwa 2,50."},
                              {"Höchstens 25 Zeichen je Beschreibung."},
                              {"Beschreibung", "Preis"}};
    return blatt(zeilen + daten);
}

QStringList fehlerDer(const TVeoImportDatei& d)
{
    // Lists each refused row as "row: reason" in row order, so all errors of a file can be
    // compared at once.
    QStringList f;
    for (const TVeoImportZeile& z : d.Zeilen)
        if (!z.Fehler.isEmpty())
            f.append(QStringLiteral("%1: %2").arg(z.Zeile).arg(z.Fehler));
    return f;
}

} // namespace

// Every test except the server ones gets a fresh data folder from init and gives it up in cleanup;
// import() binds an importer to the shared lists, so what it writes shows both in those lists and
// in the files.
class TestVeoImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void preise_data();
    void preise();
    void kopfzeile_data();
    void kopfzeile();
    void anbieter_data();
    void anbieter();
    void zeilen();
    void importieren();
    void doppelt();
    void fehlschlag();
    void ohneBoerse();
    void abgelehnteSpeichern();
    void anbieterImport();
    void anbieterAktualisieren_data();
    void anbieterAktualisieren();

    void serverImport();
    void serverFehlschlag();

private:
    void laden();
    TVeoArtikelImport import();
    // Artikel.db joined with the link rows: "number|description|price|vendor".
    QStringList artikelZeilen() const;

    // Bazaar 2 active; AB (1) with Hose (1), CD (2), EF (5); a link row of a
    // vendor 9 deleted long ago.
    std::unique_ptr<TestDatenordner> m_Ordner;
    TVeoBoersenInfo m_Info;
    std::unique_ptr<TVeoPersonenListe> m_Personen;
    std::unique_ptr<TVeoArtikelBestand> m_Artikel;
};

void TestVeoImport::init()
{
    // Server tests build their own database through Servertest, so no folder is made for them and
    // m_Ordner stays empty.
    if (QString(QTest::currentTestFunction()).startsWith(QLatin1String("server")))
        return;
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    // The errors of all four statements are gathered, so one failure reports every one of them;
    // article 1 belongs to bazaar 2, and the link row (50, 9) points at an article and a vendor
    // that do not exist.
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                      "INSERT INTO BoersenInfo VALUES (2, 'Frühling', 0, 10, '2024-03-09', "
                      "'1899-12-30', 1)") +
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "INSERT INTO Personen (PersonenNummer, Initialen, Name) VALUES "
                      "(1, 'AB', 'Adler'), (2, 'CD', 'Christ'), (5, 'EF', 'Fink')") +
        SqlAusfuehren(m_Ordner->Datei("Artikel.db"), "INSERT INTO Artikel VALUES (1, 'Hose', 2, "
                                                     "5.0, 0)") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"),
                      "INSERT INTO Anbieter VALUES (1, 1), (50, 9)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    laden();
}

void TestVeoImport::laden()
{
    // New objects on each call, so a second call throws away what the test added in memory and
    // shows only what the files hold.
    m_Artikel = std::make_unique<TVeoArtikelBestand>();
    m_Personen = std::make_unique<TVeoPersonenListe>();
    TVeoFehler f;
    // The && chain stops at the first failing load, with f holding its message; Info comes first
    // because its BoersenNummer selects the articles, and AnbieterZuordnen needs both lists to
    // fill each vendor's ArtikelListe.
    QVERIFY2(Datenbank().Laden(m_Info, &f) && Datenbank().Laden(*m_Personen, &f) &&
                 Datenbank().Laden(*m_Artikel, m_Info.BoersenNummer, &f) &&
                 Datenbank().AnbieterZuordnen(*m_Artikel, *m_Personen, &f),
             qPrintable(f.Text()));
}

void TestVeoImport::cleanup()
{
    // The lists are dropped before the folder their data came from.
    m_Artikel.reset();
    m_Personen.reset();
    m_Ordner.reset();
}

TVeoArtikelImport TestVeoImport::import()
{
    // The importer works on the members themselves, so Importieren changes m_Artikel and
    // m_Personen as the tests expect.
    return TVeoArtikelImport(Datenbank(), *m_Personen, *m_Artikel, m_Info);
}

QStringList TestVeoImport::artikelZeilen() const
{
    // Columns come out as number, description, bazaar and price, and the vendor is appended,
    // giving rows like 1|Hose|2|5.0|1.
    const QStringList artikel =
        SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                      "SELECT ArtikelNummer, Beschreibung, BoersenNummer, Preis FROM Artikel");
    const QStringList links =
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "SELECT ArtikelNummer, PersonenNummer "
                                                      "FROM Anbieter ORDER BY rowid");
    // Links go into a hash in rowid order, so a later link of the same article replaces an earlier
    // one; links to absent articles, such as 50, never show up.
    QHash<QString, QString> anbieter;
    for (const QString& l : links)
        anbieter.insert(l.section('|', 0, 0), l.section('|', 1, 1));
    QStringList zeilen;
    for (const QString& a : artikel)
        zeilen.append(a + '|' + anbieter.value(a.section('|', 0, 0), "-"));
    return zeilen;
}

void TestVeoImport::preise_data()
{
    QTest::addColumn<QString>("zelle");
    QTest::addColumn<double>("preis"); // 0: refused
    // fehler need only be part of the row's reason, since preise() checks it with contains.
    QTest::addColumn<QString>("fehler");

    QTest::newRow("Komma") << "2,50" << 2.5 << "";
    QTest::newRow("Punkt") << "2.50" << 2.5 << "";
    // Currency marks, a trailing ,- and a leading EUR are stripped before the number is read.
    QTest::newRow("mit €") << "2,50 €" << 2.5 << "";
    QTest::newRow("ganze Euro mit €") << "2 €" << 2.0 << "";
    QTest::newRow("Strich") << "2,-" << 2.0 << "";
    QTest::newRow("EUR vorn") << "EUR 12" << 12.0 << "";
    QTest::newRow("nur Cent") << ",50" << 0.5 << "";
    QTest::newRow("eine Stelle") << "7,5" << 7.5 << "";
    QTest::newRow("kleinster") << "0,10" << 0.1 << "";
    QTest::newRow("grösster") << "99999,90" << 99999.9 << "";
    QTest::newRow("Zahl") << "#3" << 3.0 << "";
    // A number cell a floating-point hair off whole cents is rounded to them, unlike #2.505 below,
    // which has a real third decimal.
    QTest::newRow("Zahl mit Rundungsrest") << "#2.4999999999" << 2.5 << "";
    QTest::newRow("Tausenderpunkt und Komma")
        << "1.250,00" << 0.0 << "Der Preis „1.250,00“ enthält ein Tausendertrennzeichen";
    // A point before exactly three digits counts as a thousands separator and is refused, while
    // 2.50, with two digits after the point, is a decimal.
    QTest::newRow("Tausenderpunkt") << "1.250" << 0.0 << "enthält ein Tausendertrennzeichen";
    // A comma before three digits is read as decimals instead, and refused for having too many.
    QTest::newRow("drei Nachkommastellen")
        << "2,505" << 0.0 << "Der Preis „2,505“ hat mehr als zwei Nachkommastellen.";
    QTest::newRow("Zahl mit drei Stellen") << "#2.505" << 0.0 << "mehr als zwei Nachkommastellen";
    // Accepted prices run from 0,10 to 99.999,90 inclusive.
    QTest::newRow("zu klein") << "0,09" << 0.0 << "Der Preis ist kleiner als 0,10.";
    QTest::newRow("null") << "#0" << 0.0 << "Der Preis ist kleiner als 0,10.";
    QTest::newRow("negativ") << "-2" << 0.0 << "Der Preis ist kleiner als 0,10.";
    QTest::newRow("zu gross") << "100000" << 0.0 << "Der Preis ist höher als 99.999,90.";
    QTest::newRow("Text") << "gratis" << 0.0 << "„gratis“ ist kein Preis.";
    QTest::newRow("leer") << "" << 0.0 << "Der Preis fehlt.";
}

// Prices as German users write them, and the reason for each one refused.
void TestVeoImport::preise()
{
    QFETCH(QString, zelle);
    QFETCH(double, preis);
    QFETCH(QString, fehler);
    // The sheet names no vendor, so vendor 1 is passed as chosen; without one the whole file would
    // be refused and keep no rows.
    const TVeoImportDatei d = import().Pruefen(
        "liste.xlsx", blatt({{"Beschreibung", "Preis"}, {"Jacke", zelle}}), m_Personen->Suchen(1));
    // A bad price is an error of its row, never of the file.
    QCOMPARE(d.Fehler, QString());
    QCOMPARE(d.Zeilen.size(), size_t(1));
    const TVeoImportZeile& z = d.Zeilen.front();
    // contains alone would let any text match an empty fehler, so the second test requires a good
    // row to have no error at all.
    QVERIFY2(z.Fehler.contains(fehler) && z.Fehler.isEmpty() == fehler.isEmpty(),
             qPrintable(z.Fehler));
    if (fehler.isEmpty())
        QCOMPARE(z.Preis, preis);
}

void TestVeoImport::kopfzeile_data()
{
    QTest::addColumn<QStringList>("kopf");
    QTest::addColumn<int>("gute"); // -1: no header found

    QTest::newRow("wie die Vorlage") << QStringList{"Beschreibung", "Preis"} << 1;
    QTest::newRow("Gross und klein") << QStringList{"BESCHREIBUNG", "preis"} << 1;
    QTest::newRow("andere Reihenfolge") << QStringList{"Preis", "Beschreibung"} << 1;
    QTest::newRow("Artikel und Betrag") << QStringList{"Artikel", "Betrag"} << 1;
    QTest::newRow("Bezeichnung und VK") << QStringList{"Bezeichnung", "VK"} << 1;
    QTest::newRow("Leerzeichen und Zeichen") << QStringList{" Beschreibung ", "Preis (€)"} << 1;
    QTest::newRow("Akzent") << QStringList{"Beschréibung", "Preis"} << 1;
    QTest::newRow("unbekannte Spalten")
        << QStringList{"Nr.", "Grösse", "Beschreibung", "Farbe", "Preis"} << 1;
    QTest::newRow("ohne Preis") << QStringList{"Beschreibung", "Menge"} << -1;
}

// The header is found by its texts; the data follow it, each in its column.
void TestVeoImport::kopfzeile()
{
    QFETCH(QStringList, kopf);
    QFETCH(int, gute);
    QStringList daten;
    for (const QString& k : kopf) {
        // Cells are chosen by the key the importer derives from a header text: price-like columns
        // get 4,50, description-like ones Mütze and the rest x, so a recognised header must put
        // Mütze and 4.5 into the row.
        const QString s = Tabellendatei::Kopfschluessel(k);
        daten.append(s.startsWith("preis") || s == "betrag" || s == "vk"           ? "4,50"
                     : s.contains("besch") || s == "artikel" || s == "bezeichnung" ? "Mütze"
                                                                                   : "x");
    }
    // Title in row 1, header in row 2 and data in row 3, so the header has to be searched for
    // rather than assumed at the top.
    const TVeoImportDatei d =
        import().Pruefen("liste.csv", blatt({{"Meine Liste"}, kopf, daten}), m_Personen->Suchen(1));
    if (gute < 0) {
        // Without the header, the message names the file and no rows are kept.
        QCOMPARE(d.Fehler, QStringLiteral("In „liste.csv“ fehlt die Kopfzeile mit den Spalten "
                                          "„Beschreibung“ und „Preis“."));
        QVERIFY(d.Zeilen.empty());
        return;
    }
    QCOMPARE(d.Fehler, QString());
    QCOMPARE(d.Gute(), gute);
    QCOMPARE(d.Zeilen.front().Beschreibung, QStringLiteral("Mütze"));
    QCOMPARE(d.Zeilen.front().Preis, 4.5);
    // Zeile is the sheet's row number, not the index among the data rows.
    QCOMPARE(d.Zeilen.front().Zeile, 3);
}

void TestVeoImport::anbieter_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("initialen");
    QTest::addColumn<int>("gewaehlt"); // 0: none chosen
    QTest::addColumn<int>("anbieter"); // 0: the file is refused
    QTest::addColumn<QString>("fehler");

    QTest::newRow("Nummer") << "2"
                            << "" << 0 << 2 << "";
    // Leading zeros and number cells give the same vendor number, and initials match regardless of
    // case, as cd finds CD.
    QTest::newRow("Nummer mit Nullen") << "002"
                                       << "" << 0 << 2 << "";
    QTest::newRow("Nummer als Zahl") << "#5"
                                     << "" << 0 << 5 << "";
    QTest::newRow("Initialen") << ""
                               << "cd" << 0 << 2 << "";
    QTest::newRow("beide") << "2"
                           << "CD" << 0 << 2 << "";
    // The chosen vendor is used when the file names none, and must agree with the file when it
    // names one.
    QTest::newRow("gewählt, Datei nennt keinen") << ""
                                                 << "" << 5 << 5 << "";
    QTest::newRow("gewählt und genannt") << "5"
                                         << "EF" << 5 << 5 << "";
    QTest::newRow("unbekannte Nummer")
        << "9"
        << "" << 0 << 0 << "Die Datei nennt den Anbieter Nr. 9, den es nicht gibt.";
    QTest::newRow("unbekannte Initialen")
        << ""
        << "XY" << 0 << 0 << "Die Datei nennt die Initialen „XY“, die kein Anbieter hat.";
    // Number and initials belonging to two vendors refuse the file, and the message names both.
    QTest::newRow("Nummer und Initialen verschieden")
        << "2"
        << "AB" << 0 << 0
        << "Die Datei nennt die Anbieternummer 2 und die Initialen „AB“; sie gehören zu "
           "verschiedenen Anbietern (2 (CD) und 1 (AB)).";
    QTest::newRow("anderer gewählt")
        << "2"
        << "" << 1 << 0
        << "Die Datei gehört dem Anbieter 2 (CD), gewählt ist aber der Anbieter 1 (AB).";
    QTest::newRow("keiner") << ""
                            << "" << 0 << 0 << "Die Datei nennt keinen Anbieter";
    QTest::newRow("Nummer kein Wert")
        << "zwei"
        << "" << 0 << 0 << "Die Anbieternummer „zwei“ in der Datei ist keine Nummer.";
}

// The vendor of a list: named at its top by number or initials, or chosen;
// a list that names another or none is refused as a whole with the reason.
void TestVeoImport::anbieter()
{
    QFETCH(QString, nummer);
    QFETCH(QString, initialen);
    QFETCH(int, gewaehlt);
    QFETCH(int, anbieter);
    QFETCH(QString, fehler);
    const TVeoImportDatei d =
        import().Pruefen("liste.xlsx", vorlage(nummer, initialen, {{"Ball", "3"}}),
                         gewaehlt ? m_Personen->Suchen(gewaehlt) : nullptr);
    // Messages are matched by their beginning, so a longer ending may follow.
    QVERIFY2(fehler.isEmpty() ? d.Fehler.isEmpty() : d.Fehler.startsWith(fehler),
             qPrintable(d.Fehler));
    QCOMPARE(d.Anbieter, anbieter ? m_Personen->Suchen(anbieter) : nullptr);
    // A refused file keeps no vendor and none of its rows; an accepted one keeps its single data
    // row.
    QCOMPARE(d.Zeilen.size(), size_t(anbieter ? 1 : 0));
}

// A list moved about by its vendor: the header further down, the number
// beside another label in a later column; blank rows and instruction rows
// are passed over, each refused row is named with its number and reason.
void TestVeoImport::zeilen()
{
    const QString lang = QStringLiteral("Schneeanzug mit Kapuze, Gr"); // 26
    const QString genau = QStringLiteral("Schneeanzug mit Kapuze Gr"); // 25
    // Row 2 holds the number in column D after its label in column B, and row 6 is the header;
    // below it rows 7 and 11 are good, 9, 10 and 13 refused, 8 is blank, and 12, with only its Nr
    // cell filled, is passed over without an error.
    const Tabelle t = blatt({{"Flohmarkt Frühling"},
                             {"", "Anbieter-Nr.", "", "1"},
                             {"Name", "Adler"},
                             {"Tragen Sie Ihre Artikel ein"},
                             {},
                             {"Nr", "Bezeichnung", "Grösse", "VK"},
                             {"1", "Jacke", "116", "12,50"},
                             {},
                             {"2", "", "", "3"},
                             {"3", lang, "", "4"},
                             {"4", genau, "", "4"},
                             {"5", "", "", ""},
                             {"6", "", "", "0,05"}});
    // No vendor is chosen, so the number found in row 2 decides it.
    const TVeoImportDatei d = import().Pruefen("adler.ods", t);
    QCOMPARE(d.Fehler, QString());
    QCOMPARE(d.Anbieter, m_Personen->Suchen(1));
    // BisherigeArtikel counts the articles the vendor already has, here Hose.
    QCOMPARE(d.BisherigeArtikel, 1);
    QCOMPARE(d.Gute(), 2);
    QCOMPARE(d.Fehlerhafte(), 3);
    // The reasons of one row are joined with a space, as row 13 lacks both description and a valid
    // price; the 25-character limit is inclusive, so row 10 fails and row 11 passes.
    QCOMPARE(fehlerDer(d), QStringList({"9: Die Beschreibung fehlt.",
                                        "10: Die Beschreibung ist länger als 25 Zeichen.",
                                        "13: Die Beschreibung fehlt. Der Preis ist kleiner als "
                                        "0,10."}));
    // Zellen keeps the row's texts unchanged, including the unrecognised Nr and Grösse columns.
    QCOMPARE(d.Zeilen[0].Zellen, QStringList({"1", "Jacke", "116", "12,50"}));
    QVERIFY(d.Importierbar());
    // Checking already computes the fingerprint that Importieren stores.
    QVERIFY(!d.Fingerabdruck.isEmpty());
}

// The good rows of every file are written in one go and read back from the
// tables as they are: each with its vendor, and one row per file in
// Importe. The articles join the bestand and their vendors.
void TestVeoImport::importieren()
{
    TVeoArtikelImport imp = import();
    // Ball with price - is refused, #3 is read as a number, cd.csv is found by its initials alone,
    // and xy.csv is refused as a whole.
    std::vector<TVeoImportDatei> dateien{
        imp.Pruefen("/listen/Anbieter 001 AB.xlsx",
                    vorlage("1", "AB", {{"Jacke", "12,50"}, {"Ball", "-"}, {"Puppe", "#3"}})),
        imp.Pruefen("/listen/cd.csv", vorlage("", "CD", {{"Roller", "20 €"}})),
        imp.Pruefen("/listen/xy.csv", vorlage("", "XY", {{"Hut", "2"}}))};
    QCOMPARE(dateien[0].Fehlerhafte(), 1);
    QVERIFY(!dateien[2].Importierbar());
    int geschrieben = 0;
    TVeoFehler f;
    // A file that cannot be imported is passed over; it does not make the call fail.
    QVERIFY2(imp.Importieren(dateien, &geschrieben, &f), qPrintable(f.Text()));
    // 3 = Jacke and Puppe from the first file plus Roller; Ball is not written.
    QCOMPARE(geschrieben, 3);
    QCOMPARE(m_Artikel->Anzahl(), 4);
    // Vendor 1 now has Hose and two new articles, and vendor 2 has Roller.
    QCOMPARE(m_Personen->Suchen(1)->ArtikelListe.Anzahl(), 3);
    QCOMPARE(m_Personen->Suchen(2)->ArtikelListe.Anzahl(), 1);
    // The existing article Hose is still marked unchanged after the import.
    QCOMPARE(m_Artikel->Artikel(1)->Status, int32_t(Unveraendert));
    QVERIFY(dateien[0].FruehererImport.isValid()); // a second call writes it no more

    // New numbers continue after the highest article, 1, in file and row order, and the prices are
    // stored as numbers.
    QCOMPARE(artikelZeilen(), QStringList({"1|Hose|2|5.0|1", "2|Jacke|2|12.5|1", "3|Puppe|2|3.0|1",
                                           "4|Roller|2|20.0|2"}));
    const QStringList importe =
        SqlAusfuehren(m_Ordner->Datei("Importe.db"),
                      "SELECT BoersenNummer, PersonenNummer, Datei, Artikel, length(Fingerabdruck) "
                      "FROM Importe ORDER BY rowid");
    // Importe gets one row for each written file, holding the bazaar, the vendor, the file name
    // without its folder, the count of articles written and a 64-character fingerprint; xy.csv has
    // none.
    QCOMPARE(importe, QStringList({"2|1|Anbieter 001 AB.xlsx|2|64", "2|2|cd.csv|1|64"}));

    laden(); // as the next start finds them
    QCOMPARE(m_Artikel->Anzahl(), 4);
    QCOMPARE(m_Personen->Suchen(1)->ArtikelListe.Anzahl(), 3);
    // Called again with the same files, each already carries FruehererImport, so nothing is
    // written.
    QVERIFY(imp.Importieren(dateien, &geschrieben));
    QCOMPARE(geschrieben, 0);
}

// The same list again (read anew, as after saving it once more) is
// recognised with the date of its import and written only when confirmed;
// the same rows for another vendor are another list.
void TestVeoImport::doppelt()
{
    const QList<QStringList> daten{{"Jacke", "12,50"}, {"Ball", "2"}};
    TVeoArtikelImport imp = import();
    std::vector<TVeoImportDatei> erste{imp.Pruefen("ab.xlsx", vorlage("1", "AB", daten))};
    QVERIFY(imp.Importieren(erste));
    // FruehererImport holds when this list was written; the same list checked later must report
    // it.
    const QDateTime zeit = erste[0].FruehererImport;

    std::vector<TVeoImportDatei> zweite{
        imp.Pruefen("ab (2).xlsx", vorlage("1", "AB", daten)),
        imp.Pruefen("blanko.xlsx", vorlage("", "", daten), m_Personen->Suchen(2))};
    // The fingerprint ignores the file name: ab (2).xlsx with the same rows matches.
    QCOMPARE(zweite[0].Fingerabdruck, erste[0].Fingerabdruck);
    // The recorded time is checked to the second.
    QCOMPARE(zweite[0].FruehererImport.toSecsSinceEpoch(), zeit.toSecsSinceEpoch());
    QCOMPARE(zweite[0].BisherigeArtikel, 3); // Hose and the two imported
    QVERIFY(!zweite[0].Importierbar());
    // The same rows for vendor 2 show no earlier import.
    QVERIFY(!zweite[1].FruehererImport.isValid());
    int geschrieben = 0;
    QVERIFY(imp.Importieren(zweite, &geschrieben));
    QCOMPARE(geschrieben, 2); // CD's only

    std::vector<TVeoImportDatei> dritte{imp.Pruefen("ab.xlsx", vorlage("1", "AB", daten))};
    // TrotzdemImportieren writes a recognised list anyway.
    dritte[0].TrotzdemImportieren = true;
    QVERIFY(imp.Importieren(dritte, &geschrieben));
    QCOMPARE(geschrieben, 2);
    // 5 = Hose, the two imported first and the two written again.
    QCOMPARE(m_Personen->Suchen(1)->ArtikelListe.Anzahl(), 5);
    // Each written file adds its own row to Importe, repeats included: the first import, CD's list
    // and the forced one.
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Importe.db"), "SELECT count(*) FROM Importe"),
             QStringList{"3"});

    // Twice in one import: the second is passed over unless confirmed.
    std::vector<TVeoImportDatei> zweimal{imp.Pruefen("a.csv", vorlage("5", "", {{"Hut", "2"}})),
                                         imp.Pruefen("b.csv", vorlage("5", "", {{"Hut", "2"}}))};
    QVERIFY(imp.Importieren(zweimal, &geschrieben));
    QCOMPARE(geschrieben, 1);
}

// A write that fails (Artikel.db cannot be written) leaves nothing in the
// tables and nothing added: no article in the bestand or a vendor's list,
// no fingerprint, and the list can be imported later.
void TestVeoImport::fehlschlag()
{
    TVeoArtikelImport imp = import();
    std::vector<TVeoImportDatei> dateien{
        imp.Pruefen("ab.xlsx", vorlage("1", "AB", {{"Jacke", "12,50"}})),
        imp.Pruefen("cd.xlsx", vorlage("2", "", {{"Ball", "1"}}))};
    // Importe.db is the file made read-only, and the error must name it; nothing may reach
    // Artikel.db or Anbieter.db either, as artikelZeilen checks below.
    const QString datei = m_Ordner->Datei("Importe.db");
    if (!SchreibschutzSetzen(datei))
        QFAIL("Der Schreibschutz lässt sich hier nicht setzen.");
    TVeoFehler f;
    int geschrieben = -1;
    const bool ok = imp.Importieren(dateien, &geschrieben, &f);
    // The write protection is lifted before any check, since a failing QVERIFY returns at once and
    // would leave the file read-only.
    SchreibschutzAufheben(datei);
    QVERIFY(!ok);
    QCOMPARE(f.Vorgang, QStringLiteral("Die Artikel konnten nicht gespeichert werden."));
    QVERIFY2(f.Text().contains("Importe.db"), qPrintable(f.Text()));
    // geschrieben started at -1 and must be set to 0 on failure.
    QCOMPARE(geschrieben, 0);
    QCOMPARE(m_Artikel->Anzahl(), 1);
    QCOMPARE(m_Personen->Suchen(1)->ArtikelListe.Anzahl(), 1);
    QCOMPARE(m_Personen->Suchen(2)->ArtikelListe.Anzahl(), 0);
    QCOMPARE(artikelZeilen(), QStringList{"1|Hose|2|5.0|1"});
    // The list stays importable, and once the protection is gone the same files write both
    // articles.
    QVERIFY(dateien[0].Importierbar());
    QVERIFY(imp.Importieren(dateien, &geschrieben));
    QCOMPARE(geschrieben, 2);
}

void TestVeoImport::ohneBoerse()
{
    // Only the info in memory is changed; the importer is built afterwards, so it sees no active
    // bazaar.
    m_Info.BoerseActive = false;
    TVeoArtikelImport imp = import();
    std::vector<TVeoImportDatei> dateien{imp.Pruefen("ab.xlsx", vorlage("1", "", {{"Ball", "1"}}))};
    TVeoFehler f;
    // geschrieben may be null when the count is not wanted.
    QVERIFY(!imp.Importieren(dateien, nullptr, &f));
    QVERIFY2(f.Ursache.startsWith("Es ist keine Börse aktiv."), qPrintable(f.Ursache));
    QCOMPARE(m_Artikel->Anzahl(), 1);
}

// The refused rows as a CSV file that Excel opens in UTF-8: with its mark,
// semicolons, quotes where a text needs them, and no formula from a text.
void TestVeoImport::abgelehnteSpeichern()
{
    TVeoArtikelImport imp = import();
    // Row 8, Jacke, is good and left out of the output; row 9 has a semicolon in its description
    // and a third decimal, row 10 a formula-like description and price 0, and xy.xlsx is refused
    // as a whole.
    const std::vector<TVeoImportDatei> dateien{
        imp.Pruefen(
            "/x/ab.xlsx",
            vorlage("1", "", {{"Jacke", "12,50"}, {"Hose; blau", "1,234"}, {"=SUMME(A1)", "0"}})),
        imp.Pruefen("/x/xy.xlsx", vorlage("", "XY", {{"Ball", "1"}}))};
    const QTemporaryDir dir;
    const QString pfad = dir.filePath("abgelehnt.csv");
    QString fehler;
    QVERIFY(TVeoArtikelImport::AbgelehnteSpeichern(dateien, pfad, &fehler));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The byte order mark comes first and lines end in CR LF; only the file name is written, a
    // field containing the separator is quoted, a text starting with = gets an apostrophe in
    // front, and a refused file fills only its name and its reason.
    QCOMPARE(f.readAll(),
             QStringLiteral("\uFEFFDatei;Zeile;Beschreibung;Preis;Fehler\r\n"
                            "ab.xlsx;9;\"Hose; blau\";1,234;Der Preis „1,234“ hat mehr als zwei "
                            "Nachkommastellen.\r\n"
                            "ab.xlsx;10;'=SUMME(A1);0;Der Preis ist kleiner als 0,10.\r\n"
                            "xy.xlsx;;;;Die Datei nennt die Initialen „XY“, die kein Anbieter "
                            "hat.\r\n")
                 .toUtf8());
    // The folder fehlt does not exist, so opening fails and fehler gives the reason.
    QVERIFY(!TVeoArtikelImport::AbgelehnteSpeichern(dateien, dir.filePath("fehlt/a.csv"), &fehler));
    QVERIFY2(fehler.startsWith("Die Liste der abgelehnten Zeilen konnte nicht als"),
             qPrintable(fehler));
}

// A registration list: a number given is kept when free, else the next
// free one (the link rows of vendor 9 keep 9 taken); clashing initials, the
// same initials twice and a bad telephone number are errors of their row.
void TestVeoImport::anbieterImport()
{
    TVeoAnbieterImport imp(Datenbank(), *m_Personen);
    // Row 3 keeps its free number 3; rows 4 and 6 name taken numbers and row 5 none, so they get
    // 13, 14 and 15 in row order, above every number in use or named in the list, the 12 of row 11
    // included. Row 7 clashes with AB and row 8 with row 6, regardless of case, row 9 has a bad
    // telephone number, and row 10 is blank and left out.
    const Tabelle t = blatt(
        {{"Anmeldungen Frühling"},
         {"Nr.", "Vorname", "Name", "Straße", "PLZ", "Ort", "Telefon", "E-Mail", "Initialen"},
         {"3", "Gabi", "Gans", "Weg 1", "89073", "Ulm", "0731 12345", "gabi@example.org", "GG"},
         {"9", "Hans", "Huber", "", "", "", "", "", "HH"},
         {"", "Ida", "Igel", "", "", "", "", "", "II"},
         {"2", "Jana", "Jung", "", "", "", "", "", "jj"},
         {"", "Karl", "Kunz", "", "", "", "", "", "ab"},
         {"", "Jutta", "Jäger", "", "", "", "", "", "JJ"},
         {"", "Lea", "Lang", "", "", "", "abc", "", "LL"},
         {"", "", "", "", "", "", "", "", ""},
         {"#12", "Max", "Maier", "", "", "", "", "", "MM"}});
    TVeoAnbieterImportDatei d = imp.Pruefen("anmeldungen.xlsx", t);
    QCOMPARE(d.Fehler, QString());
    QStringList zeilen;
    for (const TVeoAnbieterImportZeile& z : d.Zeilen)
        zeilen.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(z.Zeile)
                          .arg(z.Initialen)
                          .arg(z.Nummer)
                          .arg(z.Fehler, z.Hinweis)
                          .simplified());
    QCOMPARE(zeilen[0], QStringLiteral("3 GG 3"));
    // A taken number gives a note, not an error: the row still counts as new.
    QCOMPARE(zeilen[1], QStringLiteral("4 HH 13 Die Nummer 9 ist schon vergeben; der Anbieter "
                                       "erhält die Nummer 13."));
    QCOMPARE(zeilen[2], QStringLiteral("5 II 14"));
    QCOMPARE(zeilen[3], QStringLiteral("6 jj 15 Die Nummer 2 ist schon vergeben; der Anbieter "
                                       "erhält die Nummer 15."));
    // A refused row keeps the number 0.
    QCOMPARE(zeilen[4], QStringLiteral("7 ab 0 Die Initialen „ab“ hat schon der Anbieter 1 (AB)."));
    QCOMPARE(zeilen[5], QStringLiteral("8 JJ 0 Die Initialen „JJ“ stehen schon in Zeile 6."));
    QVERIFY2(zeilen[6].startsWith("9 LL 0 ") && zeilen[6].size() > 10, qPrintable(zeilen[6]));
    QCOMPARE(zeilen[7], QStringLiteral("11 MM 12"));
    // 5 new rows (3, 4, 5, 6 and 11) and 3 refused rows (7, 8 and 9).
    QCOMPARE(d.Neue(), 5);
    QCOMPARE(d.Fehlerhafte(), 3);

    int neu = 0;
    TVeoFehler f;
    // false leaves existing vendors as they are, and nullptr skips the count of updated ones.
    QVERIFY2(imp.Importieren(d, false, &neu, nullptr, &f), qPrintable(f.Text()));
    QCOMPARE(neu, 5);
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                           "SELECT PersonenNummer, Initialen, Vorname, Name, Strasse, Plz, Ort "
                           "FROM Personen WHERE PersonenNummer = 3"),
             QStringList{"3|GG|Gabi|Gans|Weg 1|89073|Ulm"});
    // Telephone and e-mail go to Kontakte.db under the vendor number, not into Personen.db.
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Kontakte.db"), "SELECT * FROM Kontakte"),
             QStringList{"3|0731 12345|gabi@example.org"});
    // 9 stays unused, taken only by the old link rows.
    QCOMPARE(
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "SELECT group_concat(PersonenNummer, ' ') FROM (SELECT PersonenNummer FROM "
                      "Personen ORDER BY PersonenNummer)"),
        QStringList{"1 2 3 5 12 13 14 15"});
}

void TestVeoImport::anbieterAktualisieren_data()
{
    QTest::addColumn<bool>("aktualisieren");
    QTest::addColumn<bool>("schreibschutz");
    QTest::newRow("nicht gewählt") << false << false;
    QTest::newRow("gewählt") << true << false;
    QTest::newRow("gewählt, Schreiben scheitert") << true << true;
}

// A vendor of the list with the same number and initials is updated only
// when chosen (an empty cell keeps its text); a failed save leaves the list
// as it was.
void TestVeoImport::anbieterAktualisieren()
{
    QFETCH(bool, aktualisieren);
    QFETCH(bool, schreibschutz);
    TVeoAnbieterImport imp(Datenbank(), *m_Personen);
    // Row 2 repeats the number 2 and the initials CD of an existing vendor, with Name empty and
    // Ort Bern; row 3 is a new vendor NN.
    TVeoAnbieterImportDatei d = imp.Pruefen("liste.csv", blatt({{"Nr", "Initialen", "Name", "Ort"},
                                                                {"2", "CD", "", "Bern"},
                                                                {"", "NN", "Neu", ""}}));
    QCOMPARE(d.Vorhandene(), 1);
    // Vorhanden points at the vendor in the list that the row matches.
    QCOMPARE(d.Zeilen[0].Vorhanden, m_Personen->Suchen(2));
    const QString datei = m_Ordner->Datei("Personen.db");
    if (schreibschutz && !SchreibschutzSetzen(datei))
        QFAIL("Der Schreibschutz lässt sich hier nicht setzen.");
    int neu = 0, aktualisiert = 0;
    TVeoFehler f;
    const bool ok = imp.Importieren(d, aktualisieren, &neu, &aktualisiert, &f);
    // The protection is lifted before the checks, as in fehlschlag.
    if (schreibschutz)
        SchreibschutzAufheben(datei);
    // Write protection on Personen.db makes the whole call fail.
    QCOMPARE(ok, !schreibschutz);
    TVeoPersonen* cd = m_Personen->Suchen(2);
    const bool geaendert = aktualisieren && !schreibschutz;
    // Ort changes only when updating was chosen and the save succeeded; the empty Name cell keeps
    // Christ, and the vendor is not left marked as changed.
    QCOMPARE(cd->Ort, geaendert ? QStringLiteral("Bern") : QString());
    QCOMPARE(cd->Name, QStringLiteral("Christ"));
    QCOMPARE(cd->Status, int32_t(Unveraendert));
    // On failure the new vendor NN is not added in memory either.
    QCOMPARE(m_Personen->Anzahl(), schreibschutz ? 3 : 4);
    // coalesce turns a missing Ort into an empty text, so every vendor gives a row.
    QCOMPARE(SqlAusfuehren(datei, "SELECT Name || '/' || coalesce(Ort, '') FROM Personen "
                                  "ORDER BY PersonenNummer"),
             schreibschutz
                 ? QStringList({"Adler/", "Christ/", "Fink/"})
                 : QStringList({"Adler/", geaendert ? "Christ/Bern" : "Christ/", "Fink/", "Neu/"}));
    if (!schreibschutz)
        QCOMPARE(std::make_pair(neu, aktualisiert), std::make_pair(1, geaendert ? 1 : 0));
}

// --- on the server ---------------------------------------------------------------

namespace {

// Members are destroyed in reverse order, so the module goes before the folder and database it
// uses, and the database before its server.
struct Servertest
{
    TestServer Server;
    std::unique_ptr<TestDatenbank> Db;
    QTemporaryDir Ordner;
    std::unique_ptr<TVeObDatenModul> Modul;
    TVeoBoersenInfo Info;
    TVeoPersonenListe Personen;
    TVeoArtikelBestand Artikel;

    // A given port replaces the database's own, so the module can be sent through a proxy.
    ServerDaten Daten(int port = 0) const
    {
        return {Db->Host(), QString::number(port ? port : Db->Port()), Db->Datenbank(),
                Db->Benutzer()};
    }
    // On failure Db stays null and Server.Fehler() gives the reason.
    bool datenbank()
    {
        Db = Server.neueDatenbank();
        return Db != nullptr;
    }
    // Bazaar 1 active, vendors 1 AB and 2 CD; the module of "Kasse 1" (through
    // port when given), and its lists loaded.
    bool anlegen(int port = 0)
    {
        // The database is made here unless datenbank() was called first, as serverFehlschlag does
        // to learn the port for its proxy.
        if (!Db && !datenbank())
            return false;
        Modul = std::make_unique<TVeObDatenModul>(Ordner.path(), false, Daten(port),
                                                  QStringLiteral("Kasse 1"));
        // Rows are inserted through a separate connection named aussen, which sql() later finds by
        // that name.
        QSqlQuery q(Db->oeffnen(QStringLiteral("aussen")));
        // && stops at the first failing step; the lists are loaded only after the rows they should
        // contain have been inserted.
        return Modul->StartFehler().isEmpty() &&
               q.exec("INSERT INTO BoersenInfo (Titel, AbgabeBetrag, AbgabeProzent, BoersenDatum, "
                      "BoersenAbschlussDatum, BoerseActive) VALUES ('Herbst', 1, 10, "
                      "'2026-10-10', '1899-12-30', 1)") &&
               q.exec("INSERT INTO Personen (PersonenNummer, Initialen) VALUES (1, 'AB'), "
                      "(2, 'CD')") &&
               Datenbank().Laden(Info) && Datenbank().Laden(Personen) &&
               Datenbank().Laden(Artikel, Info.BoersenNummer);
    }
    QStringList sql(const QString& anweisung)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("aussen")));
        QStringList zeilen;
        // A failed statement yields <Fehler>, which no expected list contains; of each row only
        // the first column is kept.
        if (!q.exec(anweisung))
            return {QStringLiteral("<Fehler>")};
        while (q.next())
            zeilen.append(q.value(0).toString());
        return zeilen;
    }
};

} // namespace

// On a server the articles, their links and the fingerprint are written at
// once, another till hears of them, and a second import of the list is
// recognised there too.
void TestVeoImport::serverImport()
{
    Servertest s;
    QVERIFY2(s.anlegen(), qPrintable(s.Server.Fehler()));
    // A second till watches the same database and must hear of the import.
    TVeoVerbindungswaechter andere(s.Daten(), QStringLiteral("Kasse 2"), 100);
    QSignalSpy verbunden(&andere, &TVeoVerbindungswaechter::VerbindungGeaendert);
    QSignalSpy gehoert(&andere, &TVeoVerbindungswaechter::AnderswoGeaendert);
    // Waits until the watcher has connected once, before anything is written.
    QTRY_COMPARE(verbunden.count(), 1);

    TVeoArtikelImport imp(Datenbank(), s.Personen, s.Artikel, s.Info);
    std::vector<TVeoImportDatei> dateien{
        imp.Pruefen("ab.xlsx", vorlage("1", "AB", {{"Jacke", "12,50"}, {"Ball", "2"}})),
        imp.Pruefen("cd.xlsx", vorlage("2", "CD", {{"Roller", "20"}}))};
    int geschrieben = 0;
    TVeoFehler f;
    QVERIFY2(imp.Importieren(dateien, &geschrieben, &f), qPrintable(f.Text()));
    QCOMPARE(geschrieben, 3);
    QTRY_COMPARE(gehoert.count(), 1);
    // The change is reported with the text artikel as its first argument.
    QCOMPARE(gehoert.at(0).at(0).toString(), QStringLiteral("artikel"));

    // Prices come back as the server prints them, so 2 has no decimals.
    QCOMPARE(s.sql("SELECT a.Beschreibung || '|' || a.Preis || '|' || v.PersonenNummer FROM "
                   "Artikel a JOIN Anbieter v ON v.ArtikelNummer = a.ArtikelNummer ORDER BY "
                   "a.ArtikelNummer"),
             QStringList({"Jacke|12.5|1", "Ball|2|1", "Roller|20|2"}));
    // One Importe row per vendor, with its article count.
    QCOMPARE(s.sql("SELECT PersonenNummer || '|' || Artikel FROM Importe ORDER BY PersonenNummer"),
             QStringList({"1|2", "2|1"}));

    // Fresh lists, loaded as another till would load them, show the links written on the server.
    TVeoArtikelBestand neu;
    TVeoPersonenListe neuePersonen;
    QVERIFY(Datenbank().Laden(neu, s.Info.BoersenNummer) && Datenbank().Laden(neuePersonen) &&
            Datenbank().AnbieterZuordnen(neu, neuePersonen));
    QCOMPARE(neuePersonen.Suchen(1)->ArtikelListe.Anzahl(), 2);
    // Checked again, the same list is recognised through the fingerprint stored on the server.
    const TVeoImportDatei wieder =
        imp.Pruefen("ab.xlsx", vorlage("1", "AB", {{"Jacke", "12,50"}, {"Ball", "2"}}));
    QVERIFY(wieder.FruehererImport.isValid());
    QVERIFY(!wieder.Importierbar());
}

// The connection cut: nothing written on the server, nothing added here.
void TestVeoImport::serverFehlschlag()
{
    Servertest s;
    // The database is made first so the proxy can forward to its port; the module then connects
    // through the proxy.
    QVERIFY2(s.datenbank(), qPrintable(s.Server.Fehler()));
    TcpProxy proxy(quint16(s.Db->Port()));
    QVERIFY(proxy.Port());
    QVERIFY(s.anlegen(proxy.Port()));
    TVeoArtikelImport imp(Datenbank(), s.Personen, s.Artikel, s.Info);
    std::vector<TVeoImportDatei> dateien{
        imp.Pruefen("ab.xlsx", vorlage("1", "AB", {{"Jacke", "12,50"}, {"Ball", "2"}}))};
    QVERIFY(dateien[0].Importierbar());

    // Trennen cuts the connection before Importieren writes anything.
    QVERIFY(proxy.modusSetzen(TcpProxy::Trennen));
    TVeoFehler f;
    QVERIFY(!imp.Importieren(dateien, nullptr, &f));
    QCOMPARE(f.Vorgang, QStringLiteral("Die Artikel konnten nicht gespeichert werden."));
    // Nothing was added to the lists in memory.
    QCOMPARE(s.Artikel.Anzahl(), 0);
    QCOMPARE(s.Personen.Suchen(1)->ArtikelListe.Anzahl(), 0);
    // The count goes through the aussen connection, which reaches the database without the proxy,
    // and all three tables must be empty.
    QCOMPARE(s.sql("SELECT (SELECT count(*) FROM Artikel) + (SELECT count(*) FROM Anbieter) + "
                   "(SELECT count(*) FROM Importe)"),
             QStringList{"0"});

    // With traffic let through again, the same files import in full.
    QVERIFY(proxy.modusSetzen(TcpProxy::Durchlassen));
    int geschrieben = 0;
    QVERIFY2(imp.Importieren(dateien, &geschrieben, &f), qPrintable(f.Text()));
    QCOMPARE(geschrieben, 2);
}

QTEST_GUILESS_MAIN(TestVeoImport)
#include "tst_VeoImport.moc"
