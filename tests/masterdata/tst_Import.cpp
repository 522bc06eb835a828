// The imports of vendors' article lists and of registration lists through
// their previews, the templates and label PDFs for the vendors: the real
// dialogs and file choosers driven with keys and clicks over a real data
// folder; what they write is read back from the table files.

#include "../support/Datenbank.h"
#include "Stammdatentest.h"

#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterWahl.h"
#include "masterdata/VedImport.h"
#include "reports/VedAnbieterDateien.h"
#include "reports/VepEtikettenReport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

using namespace stammdaten;

namespace {

// WriteOnly truncates an existing file, so a second call replaces its contents. If opening fails,
// QVERIFY fails the test and returns from this helper before anything is written.
void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// The next file chooser takes the path as typed into its name field.
void dateiwahl(const QString& pfad)
{
    // Only registers the step. It must be called before the click that opens the chooser, since
    // that click blocks until the chooser closes. fileNameEdit is the name field of Qt's own
    // widget-based file dialog.
    Dialogfolge("QFileDialog", {[pfad](QWidget* d) {
                    auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(feld);
                    // Focus goes to the field first so that the Return key is taken by it.
                    feld->setFocus(Qt::OtherFocusReason);
                    feld->setText(pfad);
                    QTest::keyClick(feld, Qt::Key_Return);
                }});
}

QString anbieterListe(const QString& kopf, const QStringList& zeilen)
{
    return kopf + QStringLiteral("\nBeschreibung;Preis\n") + zeilen.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

} // namespace

// The base class supplies m_Ordner, m_C, m_Partner and m_Meldungen and the helpers used below. Its
// Einrichten and Aufraeumen are called from init and cleanup.
class TestImport : public Stammdatentest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void artikellistenEinesOrdners();
    void abbrechenSchreibtNichts();
    void wiederholterImport_data();
    void wiederholterImport();
    void anbieterZuordnenUndFehlerliste();
    void anbieterImportieren_data();
    void anbieterImportieren();
    void vorlagenUndEtikettenPdf();

private:
    // Opens the article import, runs schritt in it, then presses the button.
    void artikelImport(const std::function<void(TVeDlgArtikelImport*)>& schritt,
                       const char* knopf = "m_BtnOk");
    QStringList artikel() const;

    // Made once for the whole test object. init empties and recreates it so that no list carries
    // over to the next row.
    QTemporaryDir m_Listen;
    std::unique_ptr<TVeDlgAnbieter> m_AnbieterEingabe;
    // Declared after the vendor input and given a reference to it in init. cleanup resets the
    // import first so that it never outlives that input.
    std::unique_ptr<TVeDlgArtikelImport> m_Import;
};

void TestImport::init()
{
    Einrichten();
    // The errors of all four statements are joined, so one failure message reports every statement
    // that went wrong. The rows give a bazaar, the persons 1 AB and 12 MK, and article 1, "Hose"
    // at 5.0, for person 1, so artikel() starts as "AB|Hose|5.00".
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                      "INSERT INTO BoersenInfo VALUES "
                      "(1, 'Frühling', 0, 10, '2024-03-09', '1899-12-30', 1)") +
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "INSERT INTO Personen (PersonenNummer, Initialen, Vorname, Name, Strasse, "
                      "Plz, Ort) VALUES (1, 'AB', 'Anna', 'Adler', 'Weg 1', '8000', 'Zürich'), "
                      "(12, 'MK', 'Maria', 'Keller', 'Gasse 2', '3000', 'Bern')") +
        SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                      "INSERT INTO Artikel VALUES (1, 'Hose', 1, 5.0, 0)") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "INSERT INTO Anbieter VALUES (1, 1)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    // The controller is built only after the rows are in place, so it loads them.
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    // Exactly one message is expected at this point; it is collected here.
    QCOMPARE(m_Meldungen->Abholen().size(), 1); // the active bazaar is announced
    m_AnbieterEingabe = std::make_unique<TVeDlgAnbieter>();
    m_Import = std::make_unique<TVeDlgArtikelImport>(*m_AnbieterEingabe);
    QVERIFY(QDir(m_Listen.path()).removeRecursively() && QDir().mkpath(m_Listen.path()));
}

void TestImport::cleanup()
{
    m_Import.reset();
    m_AnbieterEingabe.reset();
    Aufraeumen();
}

void TestImport::artikelImport(const std::function<void(TVeDlgArtikelImport*)>& schritt,
                               const char* knopf)
{
    // The step runs when the import dialog becomes active. The button is pressed only if the
    // dialog is still the active modal widget, so a step that already closed it gets no second
    // click.
    Dialogfolge("TVeDlgArtikelImport", {[this, schritt, knopf](QWidget* d) {
                    schritt(static_cast<TVeDlgArtikelImport*>(d));
                    if (QApplication::activeModalWidget() == d)
                        klicken(Komponente<QPushButton>(d, knopf));
                }});
    // Ausfuehren opens the dialog and blocks, which is why the step was registered first.
    m_Import->Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                         *m_C->BoersenInfo);
}

// The articles of the tables as "vendor|description|price", by number.
QStringList TestImport::artikel() const
{
    // printf('%.2f') fixes two decimals, so the stored 5.0 reads "5.00".
    return Lesen(m_Ordner->Pfad(),
                 "SELECT p.Initialen || '|' || a.Beschreibung || '|' || printf('%.2f', a.Preis) "
                 "FROM Artikel.Artikel a JOIN Anbieter.Anbieter v ON v.ArtikelNummer = "
                 "a.ArtikelNummer JOIN Personen.Personen p ON p.PersonenNummer = "
                 "v.PersonenNummer ORDER BY a.ArtikelNummer");
}

// A folder of returned lists: each file names its vendor at the top; the
// preview shows every file and row with its state before anything is
// written, and Importieren writes the good rows of all files.
void TestImport::artikellistenEinesOrdners()
{
    const QString ordner = m_Listen.path();
    // Three lists: AB's by number 1, MK's by initials, and one naming number 99, for whom init
    // created no person.
    schreiben(ordner + "/Anbieter 001 AB.csv",
              anbieterListe("Anbieter-Nr.;1", {"Jacke Gr. 110;12,50", "Mütze;2 €", "Ball;0,05"})
                  .toUtf8());
    schreiben(ordner + "/Anbieter 012 MK.csv",
              anbieterListe("Initialen;MK", {"Buch;3.20", ";", "Puzzle;4,-"}).toUtf8());
    schreiben(ordner + "/Anbieter 099.csv", anbieterListe("Anbieter-Nr.;99", {"Rock;5"}).toUtf8());
    QStringList dateien, zeilenAB, summe;
    artikelImport([&](TVeDlgArtikelImport* d) {
        dateiwahl(ordner);
        klicken(Komponente<QPushButton>(d, "m_BtnOrdner"));
        auto* liste = Komponente<TVeListenAnsicht>(d, "m_LivDateien");
        dateien = zeilen(liste);
        zeilenAB = zeilen(Komponente<TVeListenAnsicht>(d, "m_LivZeilen"));
        summe.append(Komponente<QLabel>(d, "m_LblSumme")->text());
    });
    QCOMPARE(dateien.size(), 3);
    // Traced: AB's Ball at 0,05 has an error, so two of three rows are taken. MK's blank row ";"
    // is not counted, leaving two rows, both taken. Together that is 4 taken, 1 error and the 099
    // list refused, as the sum line states.
    QVERIFY2(dateien[0].startsWith("Anbieter 001 AB.csv|001 AB – Anna Adler|1|3|2|1|"),
             qPrintable(dateien[0]));
    QVERIFY2(dateien[0].endsWith("Anbieter hat schon 1 Artikel"), qPrintable(dateien[0]));
    QVERIFY2(dateien[1].startsWith("Anbieter 012 MK.csv|012 MK – Maria Keller|0|2|2|0|"),
             qPrintable(dateien[1]));
    QVERIFY2(dateien[2].startsWith("Anbieter 099.csv||||0||") && dateien[2].contains("99"),
             qPrintable(dateien[2]));
    QCOMPARE(zeilenAB.size(), 3);
    // The first field is the line in the file, 3 for the first data row. Prices are shown
    // normalised ("12,50" as 12.50, "2 €" as 2.00), while the row with an error keeps its text as
    // written.
    QCOMPARE(zeilenAB[0], QStringLiteral("3|Jacke Gr. 110|12.50|übernehmen"));
    QCOMPARE(zeilenAB[1], QStringLiteral("4|Mütze|2.00|übernehmen"));
    QVERIFY2(zeilenAB[2].startsWith("5|Ball|0,05|Fehler: "), qPrintable(zeilenAB[2]));
    QVERIFY2(summe[0].startsWith("3 Listen, 4 Artikel werden übernommen, 1 Zeile mit Fehler, 1 "
                                 "Liste abgelehnt"),
             qPrintable(summe[0]));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"4 Artikel wurden von 2 Anbietern importiert."});
    // Hose is article 1 and the imports follow it in list order, so the Jacke is article 2, which
    // is the number used just below.
    QCOMPARE(artikel(), (QStringList{"AB|Hose|5.00", "AB|Jacke Gr. 110|12.50", "AB|Mütze|2.00",
                                     "MK|Buch|3.20", "MK|Puzzle|4.00"}));
    // They are in the program at once: the new articles can be sold.
    TVeoArtikel* jacke = nullptr;
    // Sold through the controller's in-memory articles, which shows the import updated them as
    // well as the tables.
    QCOMPARE(m_C->BoersenArtikel->ZumVerkauf(2, &jacke), TVeoArtikelBestand::Verkaufbar::Ja);
    QCOMPARE(jacke->Beschreibung, QStringLiteral("Jacke Gr. 110"));
    QCOMPARE(jacke->Anbieter->Initialen, QStringLiteral("AB"));
}

void TestImport::abbrechenSchreibtNichts()
{
    const QString datei = m_Listen.filePath("Anbieter 012 MK.csv");
    schreiben(datei, anbieterListe("Anbieter-Nr.;12", {"Buch;3.20"}).toUtf8());
    QStringList dateien;
    artikelImport(
        [&](TVeDlgArtikelImport* d) {
            dateiwahl(datei);
            klicken(Komponente<QPushButton>(d, "m_BtnDateien"));
            dateien = zeilen(Komponente<TVeListenAnsicht>(d, "m_LivDateien"));
        },
        "m_BtnAbbrechen");
    QCOMPARE(dateien.size(), 1);
    // Nothing was written: the tables still hold only Hose, and the in-memory count is still 1.
    QCOMPARE(artikel(), QStringList{"AB|Hose|5.00"});
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 1);
}

void TestImport::wiederholterImport_data()
{
    // antwort is the reply to the question asked before a list is imported a second time.
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("danach");
    QTest::newRow("Nein") << Antwort::Nein << QStringList{"AB|Hose|5.00", "MK|Buch|3.20"};
    QTest::newRow("Ja") << Antwort::Ja
                        << QStringList{"AB|Hose|5.00", "MK|Buch|3.20", "MK|Buch|3.20"};
}

// The same list again (saved anew by the vendor, with the same rows) is
// recognised with the date of its first import and written again only when
// the user says so.
void TestImport::wiederholterImport()
{
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, danach);
    const QString datei = m_Listen.filePath("Anbieter 012 MK.csv");
    schreiben(datei, anbieterListe("Anbieter-Nr.;12", {"Buch;3.20"}).toUtf8());
    const auto importieren = [&] {
        artikelImport([&](TVeDlgArtikelImport* d) {
            dateiwahl(datei);
            klicken(Komponente<QPushButton>(d, "m_BtnDateien"));
        });
    };
    importieren();
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"1 Artikel wurde von 1 Anbieter importiert."});
    // Saved again by a spreadsheet program: other line ends, the same rows.
    schreiben(datei,
              anbieterListe("Anbieter-Nr.;12", {"Buch;3.20"}).replace("\n", "\r\n").toUtf8());
    // Queued before the run, because the question comes up while the dialog's modal loop is
    // running.
    m_Meldungen->Antworten(antwort);
    // A step of its own instead of artikelImport. After OK with the answer Nein no row can be
    // taken and the dialog stays open, so it is then closed with Abbrechen.
    Dialogfolge("TVeDlgArtikelImport", {[&](QWidget* d) {
                    dateiwahl(datei);
                    klicken(Komponente<QPushButton>(d, "m_BtnDateien"));
                    const QStringList dateien =
                        zeilen(Komponente<TVeListenAnsicht>(d, "m_LivDateien"));
                    // value(0) yields an empty string on an empty list, so the check fails with a
                    // message instead of reading past the end.
                    QVERIFY2(dateien.value(0).contains("schon importiert am "),
                             qPrintable(dateien.value(0)));
                    klicken(Komponente<QPushButton>(d, "m_BtnOk"));
                    if (QApplication::activeModalWidget() == d)
                        klicken(Komponente<QPushButton>(d, "m_BtnAbbrechen"));
                }});
    m_Import->Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                         *m_C->BoersenInfo);
    const QStringList meldungen = m_Meldungen->Abholen();
    QVERIFY2(
        meldungen.value(0).startsWith("Diese Liste wurde schon einmal importiert:\n\n„Anbieter "
                                      "012 MK.csv“ am "),
        qPrintable(meldungen.join('\n')));
    QCOMPARE(meldungen.value(1), antwort == Antwort::Ja
                                     ? QStringLiteral("1 Artikel wurde von 1 Anbieter importiert.")
                                     : QStringLiteral("Keine Zeile kann übernommen werden. Es "
                                                      "wurde nichts importiert."));
    QCOMPARE(artikel(), danach);
}

// A blank template names no vendor: the list is refused until the user
// assigns one; the rows with errors go back to the vendor as a CSV file.
void TestImport::anbieterZuordnenUndFehlerliste()
{
    const QString datei = m_Listen.filePath("Vorlage ausgefüllt.csv");
    // The number after "Anbieter-Nr.;" is empty. "Kleid;8,50" is expected to be taken and
    // "Schuhe;1.234,00" to fail.
    schreiben(datei, anbieterListe("Anbieter-Nr.;", {"Kleid;8,50", "Schuhe;1.234,00"}).toUtf8());
    const QString fehlerliste = m_Listen.filePath("zurück.csv");
    QStringList vorher, nachher;
    artikelImport([&](TVeDlgArtikelImport* d) {
        dateiwahl(datei);
        klicken(Komponente<QPushButton>(d, "m_BtnDateien"));
        vorher = zeilen(Komponente<TVeListenAnsicht>(d, "m_LivDateien"));
        // Registered before the click on m_BtnAnbieter, which blocks while the vendor choice is
        // open. Inside it, the row with MK is clicked and confirmed.
        Dialogfolge("TVeDlgAnbieterWahl", {[](QWidget* w) {
                        auto* liste = w->findChild<TVeListenAnsicht*>();
                        QVERIFY(liste);
                        zeileKlicken(liste, QStringLiteral("MK"));
                        klicken(Komponente<QPushButton>(w, "m_BtnOk"));
                    }});
        klicken(Komponente<QPushButton>(d, "m_BtnAnbieter"));
        nachher = zeilen(Komponente<TVeListenAnsicht>(d, "m_LivDateien"));
        // A file path this time: where the rows with errors are written.
        dateiwahl(fehlerliste);
        klicken(Komponente<QPushButton>(d, "m_BtnFehlerliste"));
    });
    QVERIFY2(vorher.value(0).startsWith("Vorlage ausgefüllt.csv||||0||"), qPrintable(vorher[0]));
    QVERIFY2(nachher.value(0).startsWith("Vorlage ausgefüllt.csv|012 MK – Maria Keller|0|2|1|1|"),
             qPrintable(nachher.value(0)));
    // Two messages: first the error list written, then the import after OK.
    const QStringList meldungen = m_Meldungen->Abholen();
    QCOMPARE(meldungen.size(), 2);
    QVERIFY2(meldungen[0].startsWith("Die Zeilen mit Fehlern wurden in "),
             qPrintable(meldungen[0]));
    QCOMPARE(meldungen[1], QStringLiteral("1 Artikel wurde von 1 Anbieter importiert."));
    QCOMPARE(artikel(), (QStringList{"AB|Hose|5.00", "MK|Kleid|8.50"}));
    QFile f(fehlerliste);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(f.readAll());
    // The error file holds the failed row as written plus the name of its source list, but not the
    // row that was imported.
    QVERIFY2(inhalt.contains("Schuhe") && inhalt.contains("1.234,00") &&
                 inhalt.contains(QStringLiteral("Vorlage ausgefüllt.csv")),
             qPrintable(inhalt));
    QVERIFY2(!inhalt.contains("Kleid"), qPrintable(inhalt));
}

void TestImport::anbieterImportieren_data()
{
    QTest::addColumn<bool>("aktualisieren");
    QTest::addColumn<QStringList>("personen");
    // 12 MK exists: updated only when chosen; 1 is taken by AB, so CD gets
    // the next number after all those given (EF's 40 is free and kept); AB's initials in
    // another row clash with the live vendor AB.
    QTest::newRow("vorhandene bleiben") << false
                                        << QStringList{"1|AB|Adler|Zürich", "12|MK|Keller|Bern",
                                                       "40|EF|Frei|Chur", "41|CD|Christ|Olten"};
    QTest::newRow("vorhandene aktualisiert")
        << true
        << QStringList{"1|AB|Adler|Zürich", "12|MK|Keller|Thun", "40|EF|Frei|Chur",
                       "41|CD|Christ|Olten"};
}

void TestImport::anbieterImportieren()
{
    QFETCH(bool, aktualisieren);
    QFETCH(QStringList, personen);
    const QString datei = m_Listen.filePath("Anmeldungen.csv");
    // The rows cover four cases: MK under the existing number 12, CD under the number 1 already
    // held by AB, EF under the free 40, and "ab", whose initials match AB's apart from case.
    schreiben(datei, QStringLiteral("Nr.;Initialen;Name;Vorname;Straße;PLZ;Ort;Telefon\n"
                                    "12;MK;Keller;Maria;Gasse 2;3600;Thun;031 123 45 67\n"
                                    "1;CD;Christ;Carla;Weg 3;4600;Olten;\n"
                                    "40;EF;Frei;Eva;Platz 4;7000;Chur;081 234 56 78\n"
                                    "41;ab;Anders;Bea;Ring 5;8000;Zürich;\n")
                         .toUtf8());
    TVeDlgAnbieterImport dialog;
    QStringList zeilenListe;
    Dialogfolge("TVeDlgAnbieterImport", {[&](QWidget* d) {
                    dateiwahl(datei);
                    klicken(Komponente<QPushButton>(d, "m_BtnDatei"));
                    // Ticked only in the updating row. The preview is read afterwards, so it
                    // reflects the choice.
                    if (aktualisieren)
                        klicken(Komponente<QCheckBox>(d, "m_CbAktualisieren"));
                    zeilenListe = zeilen(Komponente<TVeListenAnsicht>(d, "m_LivZeilen"));
                    klicken(Komponente<QPushButton>(d, "m_BtnOk"));
                }});
    dialog.Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe);
    QCOMPARE(zeilenListe.size(), 4);
    QVERIFY2(zeilenListe[0].endsWith(aktualisieren ? "|vorhanden: wird aktualisiert"
                                                   : "|vorhanden: bleibt unverändert"),
             qPrintable(zeilenListe[0]));
    QVERIFY2(zeilenListe[1].startsWith("3|41|CD|") && zeilenListe[1].contains("|neu ("),
             qPrintable(zeilenListe[1]));
    QVERIFY2(zeilenListe[2].startsWith("4|40|EF|") && zeilenListe[2].endsWith("|neu"),
             qPrintable(zeilenListe[2]));
    QVERIFY2(zeilenListe[3].contains("|Fehler: "), qPrintable(zeilenListe[3]));
    // The two new vendors are CD and EF. MK counts as updated only when the box was ticked.
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList{aktualisieren ? "2 Anbieter wurden importiert, 1 aktualisiert."
                                       : "2 Anbieter wurden importiert."});
    // MK's town changes to Thun only when updated, and the "ab" row adds no person.
    QCOMPARE(Lesen(m_Ordner->Pfad(), "SELECT PersonenNummer || '|' || Initialen || '|' || Name "
                                     "|| '|' || Ort FROM Personen.Personen ORDER BY "
                                     "PersonenNummer"),
             personen);
}

// Templates for the chosen vendors and a blank one; the labels of the
// vendors' unsold articles as one PDF each, as they print here.
void TestImport::vorlagenUndEtikettenPdf()
{
    TVepQrEtikettenReport report;
    auto fenster = std::make_unique<QWidget>();
    TVeAnbieterDateien dateien(fenster.get(), report);
    const QString ordner = m_Listen.path();
    // Step for the vendor choice: select all vendors, register the folder chooser, then press OK,
    // which opens that chooser.
    const auto alleUndSchreiben = [&](QWidget* d) {
        klicken(Komponente<QPushButton>(d, "m_BtnAlle"));
        dateiwahl(ordner);
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    };
    // Each run needs its own registration, so the same step is queued again before the PDFs.
    Dialogfolge("TVeDlgEtikettenAnbieter", {alleUndSchreiben});
    dateien.VorlagenSchreiben(*m_C->AnbieterListe);
    // entryList sorts by name by default. The three files are one template per vendor plus the
    // blank one.
    QCOMPARE(
        QDir(ordner).entryList(QDir::Files),
        (QStringList{"Anbieter 001 AB.xlsx", "Anbieter 012 MK.xlsx", "Anbieter Vorlage.xlsx"}));
    QStringList meldungen = m_Meldungen->Abholen();
    QVERIFY2(meldungen.value(0).startsWith("3 Vorlagen wurden in den Ordner "),
             qPrintable(meldungen.join('\n')));

    Dialogfolge("TVeDlgEtikettenAnbieter", {alleUndSchreiben});
    dateien.EtikettenPdfSchreiben(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                                  m_C->BoersenInfo->BoersenNummer);
    // MK has no article: no file for MK.
    QVERIFY(QFile::exists(ordner + "/Etiketten 001 AB.pdf"));
    QVERIFY(!QFile::exists(ordner + "/Etiketten 012 MK.pdf"));
    meldungen = m_Meldungen->Abholen();
    QVERIFY2(meldungen.value(0).startsWith("1 PDF-Datei wurde mit 1 Etikett in den Ordner "),
             qPrintable(meldungen.join('\n')));
    // Renders each page at 150 dpi to PNG files in the same folder and reads their barcodes with
    // zbarimg. Both tools must be on the path.
    QProcess zbar;
    zbar.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
                QStringLiteral("pdftoppm -r 150 -png '%1' '%2/seite' && zbarimg -q --raw "
                               "'%2'/seite*.png")
                    .arg(ordner + "/Etiketten 001 AB.pdf", ordner)});
    // Allows up to 60 s for rendering and decoding.
    QVERIFY(zbar.waitForFinished(60000));
    // The single label's code must come back as exactly this text, trimmed of the trailing line
    // end.
    QCOMPARE(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("000001"));
}

// QTEST_MAIN supplies main. The .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestImport)
#include "tst_Import.moc"
