// Spreadsheet files as vendors send them back, read into rows: files saved
// by LibreOffice (tabellen/, made by tabellen/erzeugen.sh), text files in
// every encoding and separator spreadsheet programs write, and broken or
// hostile files, each with its German message. Also the vendor template:
// written, opened by LibreOffice Calc headless and read back.
//
// The tests with LibreOffice (soffice) are skipped without it, under CI
// they fail. With VEK_DOKUMENTE=<folder> the written templates are kept
// there.

#include "data/VeoPersonenListe.h"
#include "data/VeoVorlage.h"
#include "platform/Tabellendatei.h"

#include "support/TestDaten.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/resource.h>

namespace {

// The header keys handed to Lesen, in the lowered form Kopfschluessel produces (" Preis (€)" gives
// "preis"), so a header cell matches whatever case, spacing or punctuation the file uses;
// kodierungen passes an empty list instead, to make the reader guess the separator without a
// header.
const QStringList Kopf{QStringLiteral("beschreibung"), QStringLiteral("preis")};

// VEK_TABELLEN is a string literal pasted before "/" at compile time, so the result is that folder
// plus the bare file name; fixtures are read in place and never copied.
QString fixture(const QString& name)
{
    return QStringLiteral(VEK_TABELLEN "/") + name;
}

// A table as lines "8: Hose | 2.5#": a number's text marked with '#',
// line breaks and tabs inside a cell as \n and \t.
QStringList alsText(const Tabelle& tabelle)
{
    // Each row becomes one line so a whole table compares with a single QCOMPARE and a failure
    // prints readably.
    QStringList zeilen;
    for (const TabellenZeile& zeile : tabelle.Zeilen) {
        QStringList zellen;
        for (const TabellenZelle& zelle : zeile.Zellen) {
            QString text = zelle.Text;
            // Escaping breaks and tabs keeps every row on one line and shows them as \n and \t in
            // the expected strings.
            text.replace(u'\n', QLatin1String("\\n")).replace(u'\t', QLatin1String("\\t"));
            if (zelle.Zahl)
                text += zelle.Text.toDouble() == *zelle.Zahl
                            ? QStringLiteral("#")
                            : QStringLiteral("# (Zahl %1)").arg(*zelle.Zahl);
            zellen.append(text);
        }
        // Nummer is the row number in the file, not the position in Zeilen: skipped rows leave
        // gaps, as in the csvFelder rows numbered 1, 4, 5.
        zeilen.append(QString::number(zeile.Nummer) + QStringLiteral(": ") +
                      zellen.join(QStringLiteral(" | ")));
    }
    return zeilen;
}

// On failure the result is a single "FEHLER: " line, so a comparison with expected rows fails and
// prints the message. The message also goes to *fehler when it is given. The default Grenzen are
// the reader's own bounds.
QStringList lesen(const QString& pfad, QString* fehler = nullptr,
                  const Tabellendatei::Grenzen& grenzen = {})
{
    Tabelle tabelle;
    QString meldung;
    if (!Tabellendatei::Lesen(pfad, tabelle, &meldung, Kopf, grenzen)) {
        if (fehler)
            *fehler = meldung;
        return {QStringLiteral("FEHLER: ") + meldung};
    }
    return alsText(tabelle);
}

// Writes the bytes and checks that the file opened and that every byte was written; a failed check
// is recorded against the running test and returns from this helper only.
void schreiben(const QString& pfad, const QByteArray& daten)
{
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    QCOMPARE(datei.write(daten), daten.size());
}

// A ZIP file of the given entries, written by minizip.
void zipSchreiben(const QString& pfad, const QList<QPair<QString, QByteArray>>& eintraege)
{
    // APPEND_STATUS_CREATE starts a new archive. Entries are written in the given order, each
    // deflated and then closed before the next one opens, as minizip requires.
    zipFile zip = zipOpen64(QFile::encodeName(pfad).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (const auto& [name, inhalt] : eintraege) {
        // The last argument asks for ZIP64 headers, which this gives only for entries above 4 GiB;
        // zipWriteInFileInZip also takes an unsigned length.
        QCOMPARE(zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr,
                                       0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                       inhalt.size() > 0xffffffffLL),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zip, inhalt.constData(), static_cast<unsigned>(inhalt.size())),
                 ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
    }
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// Returns one entry's unpacked bytes, looked up case-sensitively (the 1). The result is empty when
// the archive does not open or the entry is missing. Reading goes in 64 KB chunks until
// unzReadCurrentFile returns 0 at the end, or a negative value on error.
QByteArray zipEintrag(const QString& pfad, const QString& name)
{
    unzFile zip = unzOpen64(QFile::encodeName(pfad).constData());
    if (!zip)
        return {};
    QByteArray inhalt;
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        char puffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, puffer, sizeof puffer)) > 0)
            inhalt.append(puffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return inhalt;
}

// The smallest workbook: its first sheet's XML given.
QList<QPair<QString, QByteArray>> xlsxMappe()
{
    // The workbook names its sheet through relationship rId7, and the relationship points to an
    // absolute target /xl/worksheets/blatt.xml rather than a sheet1.xml. The reading tests expect
    // these files to read, so the reader has to follow the relationship and not assume a fixed
    // path.
    return {
        {QStringLiteral("xl/workbook.xml"),
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="A" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId7" Target="/xl/worksheets/blatt.xml" Type="x"/></Relationships>)"}};
}

// The sheet always goes to the path xlsxMappe points at. A shared strings part is added only for
// non-empty texte, so rows without t="s" cells need none.
void xlsxSchreiben(const QString& pfad, const QByteArray& blatt, const QByteArray& texte = {})
{
    QList<QPair<QString, QByteArray>> eintraege = xlsxMappe();
    eintraege.append({QStringLiteral("xl/worksheets/blatt.xml"), blatt});
    if (!texte.isEmpty())
        eintraege.append({QStringLiteral("xl/sharedStrings.xml"), texte});
    zipSchreiben(pfad, eintraege);
}

// Wraps the given row XML in a worksheet and sheetData carrying the spreadsheetml main namespace.
QByteArray xlsxBlatt(const QByteArray& zeilen)
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           "<sheetData>" +
           zeilen + "</sheetData></worksheet>";
}

// The peak memory of this process so far, in MB.
long spitzenspeicherMb()
{
    // On Linux ru_maxrss is the peak resident size in kilobytes, hence /1024 for MB. A peak never
    // falls, so a later reading above an earlier one means real growth past the old high.
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    return nutzung.ru_maxrss / 1024;
}

} // namespace

// The test cases share one temporary folder and the soffice path. Rows reuse file names, so each
// test removes or overwrites its file before writing.
class TestTabellendatei : public QObject
{
    Q_OBJECT

private slots:
    // Looks up soffice on PATH once; an empty path makes calcDa skip, or under CI fail, the tests
    // that need it.
    void initTestCase();

    void bombe();
    void fixtures_data();
    void fixtures();
    void xlsxAufbau_data();
    void xlsxAufbau();
    void odsAufbau_data();
    void odsAufbau();
    void kodierungen_data();
    void kodierungen();
    void csvFelder_data();
    void csvFelder();
    void kopfschluessel_data();
    void kopfschluessel();
    void falscheDateien_data();
    void falscheDateien();
    void grenzen_data();
    void grenzen();

    void dateiName_data();
    void dateiName();
    void vorlage_data();
    void vorlage();
    // Reuses vorlage_data, so the Calc check runs the same two rows against the same expected
    // cells.
    void vorlageInCalc_data() { vorlage_data(); }
    void vorlageInCalc();
    void vorlageNichtSchreibbar();

private:
    // Converts the file with LibreOffice Calc to a UTF-8 CSV with ';'
    // beside it; its path, empty on failure (QVERIFY in the caller).
    QString nachCsv(const QString& pfad, QString& ausgabe);
    // Skips or, under CI, fails when LibreOffice is missing.
    bool calcDa();
    // The template of vendor 12 "MK" (or the blank one) in ordner; kept in
    // VEK_DOKUMENTE when set.
    QString vorlageSchreiben(bool fuerAnbieter, const QTemporaryDir& ordner);

    QTemporaryDir m_Ordner;
    // It is handed to soffice as -env:UserInstallation, so conversions use this throwaway profile
    // and not the user's own.
    QTemporaryDir m_Profil; // Calc's user profile, once for all runs
    QString m_Soffice;
};

void TestTabellendatei::initTestCase()
{
    QVERIFY(m_Ordner.isValid());
    m_Soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool TestTabellendatei::calcDa()
{
    if (!m_Soffice.isEmpty())
        return true;
    const QByteArray grund = "LibreOffice (soffice) ist nicht installiert "
                             "(Paket libreoffice-calc-nogui)";
    // qEnvironmentVariableIsEmpty is true when CI is unset or empty, so any non-empty CI fails.
    // qFail and qSkip are called directly instead of the macros, because the macros would return
    // from calcDa itself; the caller returns on false instead.
    if (!qEnvironmentVariableIsEmpty("CI"))
        QTest::qFail(grund.constData(), __FILE__, __LINE__);
    else
        QTest::qSkip(grund.constData(), __FILE__, __LINE__);
    return false;
}

QString TestTabellendatei::nachCsv(const QString& pfad, QString& ausgabe)
{
    // The export filter for the CSV form the declaration describes: text CSV with the options
    // given after the filter name.
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76");
    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    // --outdir is the input's own folder, so the CSV lands beside the input under its complete
    // base name: "Anbieter 012 MK.xlsx" gives "Anbieter 012 MK.csv".
    calc.start(m_Soffice, {QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(m_Profil.path()).toString(),
                           QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                           QFileInfo(pfad).absolutePath(), pfad});
    // Waits at most three minutes. Merged channels put soffice's messages into ausgabe, which the
    // caller prints when the conversion fails.
    const bool fertig = calc.waitForFinished(180000);
    ausgabe = QString::fromLocal8Bit(calc.readAll());
    const QString csv = QFileInfo(pfad).absolutePath() + u'/' + QFileInfo(pfad).completeBaseName() +
                        QStringLiteral(".csv");
    // An empty path stands for any failure: a timeout, a non-zero exit code, or no CSV written.
    return fertig && calc.exitCode() == 0 && QFile::exists(csv) ? csv : QString();
}

// First, while the process is small: a ZIP bomb of 300 MB stops at the
// unpacked bound, and the memory stays low.
void TestTabellendatei::bombe()
{
    const QString pfad = m_Ordner.filePath(QStringLiteral("Bombe.xlsx"));
    {
        // The workbook and relationship entries go in first. The archive is then reopened to
        // append the sheet, so the huge sheet can be streamed chunk by chunk and the 300 MB never
        // sit in this process at once.
        zipSchreiben(pfad, xlsxMappe());
        zipFile zip = zipOpen64(QFile::encodeName(pfad).constData(), APPEND_STATUS_ADDINZIP);
        QVERIFY(zip);
        QCOMPARE(zipOpenNewFileInZip64(zip, "xl/worksheets/blatt.xml", nullptr, nullptr, 0, nullptr,
                                       0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                 ZIP_OK);
        // Only the opening part of the sheet is written here; the rows follow, and the closing
        // tags never come, because the reader must stop at the bound long before the end.
        const QByteArray anfang = xlsxBlatt({}).replace("</sheetData></worksheet>", "");
        QCOMPARE(zipWriteInFileInZip(zip, anfang.constData(), static_cast<unsigned>(anfang.size())),
                 ZIP_OK);
        // "<row/>" is 6 bytes; 6 × 131,072 = 786,432 bytes, that is 768 KB. 400 such chunks give
        // 314,572,800 bytes, which is 300 MB unpacked.
        const QByteArray zeilen = QByteArray("<row/>").repeated(1 << 17); // 768 KB
        for (int i = 0; i < 400; ++i)
            QCOMPARE(
                zipWriteInFileInZip(zip, zeilen.constData(), static_cast<unsigned>(zeilen.size())),
                ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
        QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
    }
    // The repetition deflates to under 2 MB, so the file size bound alone cannot stop it; only the
    // unpacked bound can.
    QVERIFY(QFileInfo(pfad).size() < 2 * 1024 * 1024);

    const long vorher = spitzenspeicherMb();
    Tabellendatei::Grenzen grenzen;
    // The unpacked bound is lowered to 20 MB so the stop comes early, and the message names that
    // figure.
    grenzen.EntpacktBytes = 20 * 1024 * 1024;
    QString fehler;
    // A single line means Lesen failed.
    QCOMPARE(lesen(pfad, &fehler, grenzen).size(), 1);
    QCOMPARE(fehler, QStringLiteral("Die Datei „Bombe.xlsx“ entpackt sich zu mehr als 20 MB und "
                                    "wird nicht gelesen. Sie ist beschädigt oder keine "
                                    "gewöhnliche Tabelle."));
    // The peak may rise less than 100 MB. Since the peak only grows, this holds only if the reader
    // never keeps anything near the 300 MB unpacked.
    QVERIFY2(spitzenspeicherMb() < vorher + 100,
             qPrintable(QStringLiteral("%1 MB").arg(spitzenspeicherMb() - vorher)));
}

void TestTabellendatei::fixtures_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QStringList>("erwartet");

    // The template of vendor 12 "MK" filled in and saved by LibreOffice.
    const QStringList kopf{
        QStringLiteral("1: Anbieter-Nr. | 12#"),
        QStringLiteral("2: Initialen | MK"),
        QStringLiteral("3: Name | Maria Krüger"),
        QStringLiteral("5: Bitte tragen Sie ab Zeile 8 je Artikel eine Beschreibung (höchstens 25 "
                       "Zeichen) und einen Preis (0,10 bis 99.999,90) ein."),
        QStringLiteral("6: Zeilen 1 bis 7 bitte nicht ändern. Die Datei zurücksenden an die "
                       "Börse."),
        QStringLiteral("7: Beschreibung | Preis")};
    // Rows 8 to 16 are typed in the xlsx and ods files, so amounts carry '#'. "gratis", an empty
    // description and -1 come through as read. Row 4 is empty in the filled template and so it is
    // absent.
    QStringList zahlen = kopf;
    zahlen << QStringLiteral("8: Hose blau Gr. 116 | 2.5#")
           << QStringLiteral("9: Jacke „Winter“; rot | 12#")
           << QStringLiteral("10: Mütze, Größe 2 | 0.1#")
           << QStringLiteral("11: Puzzle \"100\" Teile | 99999.9#")
           << QStringLiteral("12: Zwei\\nZeilen | 3.3#")
           << QStringLiteral("13: Hose blau Gr. 116 gross | 5#")
           << QStringLiteral("14: Buch | gratis") << QStringLiteral("15:  | 3#")
           << QStringLiteral("16: Roller | -1#");
    // The xlsx and the ods save of the same sheet must give the same rows.
    QTest::newRow("xlsx") << QStringLiteral("Anbieter 012 MK.xlsx") << zahlen;
    QTest::newRow("ods") << QStringLiteral("Anbieter 012 MK.ods") << zahlen;

    QStringList texte = kopf;
    // CSV and TXT carry no types, so there is no '#', and the amounts appear as written with a
    // decimal comma; even the vendor number is plain text "12".
    texte[0] = QStringLiteral("1: Anbieter-Nr. | 12");
    texte << QStringLiteral("8: Hose blau Gr. 116 | 2,50")
          << QStringLiteral("9: Jacke „Winter“; rot | 12,00")
          << QStringLiteral("10: Mütze, Größe 2 | 0,10")
          << QStringLiteral("11: Puzzle \"100\" Teile | 99999,90")
          << QStringLiteral("12: Zwei\\nZeilen | 3,30")
          << QStringLiteral("13: Hose blau Gr. 116 gross | 5,00")
          << QStringLiteral("14: Buch | gratis") << QStringLiteral("15:  | 3,00")
          << QStringLiteral("16: Roller | -1,00");
    QTest::newRow("csv UTF-8 ;") << QStringLiteral("Anbieter 012 MK.csv") << texte;
    QTest::newRow("txt UTF-16 tab") << QStringLiteral("Anbieter 012 MK.txt") << texte;

    // Saved by Excel as "CSV (Trennzeichen-getrennt)": Windows-1252, ';',
    // the amounts as shown.
    QTest::newRow("Excel-CSV Windows-1252")
        << QStringLiteral("Excel.csv")
        << QStringList{QStringLiteral("1: Beschreibung | Preis"),
                       QStringLiteral("2: Kleid „Sommer“ | 2,50 €"),
                       QStringLiteral("3: Schuhe Größe 25 – Leder | 12,00 €"),
                       QStringLiteral("4: Spiel; \"Mühle\" | 1.234,50 €")};

    // Columns in another order, one the import does not know.
    const QStringList andere{QStringLiteral("1: Preis | Bemerkung | Beschreibung"),
                             QStringLiteral("2: 4.5# | neu | Bagger gelb"),
                             QStringLiteral("3: 0.5# |  | Malbuch")};
    // The columns are kept in file order, the unknown "Bemerkung" column included, and its empty
    // cell in row 3 stays in place between the others.
    QTest::newRow("andere Spalten xlsx") << QStringLiteral("Spalten.xlsx") << andere;
    QTest::newRow("andere Spalten ods") << QStringLiteral("Spalten.ods") << andere;
}

void TestTabellendatei::fixtures()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, erwartet);
    QCOMPARE(lesen(fixture(datei)), erwartet);
}

// Parts of the format LibreOffice does not write here, as Excel and others do.
void TestTabellendatei::xlsxAufbau_data()
{
    QTest::addColumn<QByteArray>("zeilen");
    QTest::addColumn<QByteArray>("texte"); // xl/sharedStrings.xml, empty: none
    QTest::addColumn<QStringList>("erwartet");

    // Index 0 is plain. Index 1 is rich text whose runs join to "Hose rot"; the bold run
    // properties and the phonetic rPh run add nothing. Index 2 holds the _x0009_ escape, which
    // must come back as a tab.
    const QByteArray sst =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Preis</t></si>)"
        R"(<si><r><t>Ho</t></r><r><rPr><b/></rPr><t xml:space="preserve">se </t></r>)"
        R"(<r><t>rot</t></r><rPh sb="0" eb="1"><t>ほ</t></rPh></si>)"
        R"(<si><t>Tab_x0009_Zeichen</t></si></sst>)";
    // Row r="2" puts its only cell in C, leaving A and B empty. The row without r takes the next
    // number, 3, and its cell without r takes the column after B. Row 9 has only empty styled
    // cells and is dropped.
    QTest::newRow("gemeinsame Texte, Lücken, Zeilen ohne r")
        << QByteArray(R"(<row r="2"><c r="C2" t="s"><v>0</v></c></row>)"
                      R"(<row><c r="B3" t="s"><v>1</v></c><c t="s"><v>2</v></c></row>)"
                      R"(<row r="9" spans="1:3"><c r="A9" s="1"/><c r="B9"/></row>)")
        << sst
        << QStringList{QStringLiteral("2:  |  | Preis"),
                       QStringLiteral("3:  | Hose rot | Tab\\tZeichen")};
    // A str formula gives its cached text and no number, and a numeric formula gives its cached
    // 0.25. t="b" 1 shows as WAHR, and an error keeps its text. Number text is rebuilt from the
    // value: 1E-3 becomes 0.001, 1.5E+20 becomes 1.5e+20, -0 becomes 0. I1 has a formula with no
    // cached value, so it is an empty trailing cell and the row ends at H.
    QTest::newRow("Typen und Formeln")
        << QByteArray(R"(<row r="1"><c r="A1" t="str"><f>B1&amp;"x"</f><v>2.5x</v></c>)"
                      R"(<c r="B1"><f>1/4</f><v>0.25</v></c><c r="C1" t="b"><v>1</v></c>)"
                      R"(<c r="D1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"
                      R"(<c r="E1" t="inlineStr"><is><t>innen</t></is></c>)"
                      R"(<c r="F1" t="n"><v>1E-3</v></c><c r="G1"><v>1.5E+20</v></c>)"
                      R"(<c r="H1"><v>-0</v></c><c r="I1"><f>A1</f></c></row>)")
        << QByteArray()
        << QStringList{QStringLiteral("1: 2.5x | 0.25# | WAHR | #DIV/0! | innen | 0.001# | "
                                      "1.5e+20# | 0#")};
}

// Each row writes a fresh archive at the same path after removing the previous row's file.
void TestTabellendatei::xlsxAufbau()
{
    QFETCH(QByteArray, zeilen);
    QFETCH(QByteArray, texte);
    QFETCH(QStringList, erwartet);
    const QString pfad = m_Ordner.filePath(QStringLiteral("Aufbau.xlsx"));
    QFile::remove(pfad);
    xlsxSchreiben(pfad, xlsxBlatt(zeilen), texte);
    QCOMPARE(lesen(pfad), erwartet);
}

void TestTabellendatei::odsAufbau_data()
{
    QTest::addColumn<QByteArray>("tabelle");
    QTest::addColumn<QStringList>("erwartet");

    // The annotation text is left out. text:s with c="3" gives three spaces and without c gives
    // one, text:tab gives a tab. A second paragraph and text:line-break each give a line break,
    // and span and link contents are kept.
    QTest::newRow("Absätze, Leerzeichen, Spannen, Verweise, Notizen")
        << QByteArray(
               R"(<table:table-row><table:table-cell office:value-type="string">)"
               R"(<office:annotation><text:p>Notiz</text:p></office:annotation>)"
               R"(<text:p>a<text:s text:c="3"/>b<text:tab/>c<text:s/>d</text:p>)"
               R"(<text:p><text:span>x</text:span><text:line-break/><text:a>y</text:a></text:p>)"
               R"(</table:table-cell></table:table-row>)")
        << QStringList{QStringLiteral("1: a   b\\tc d\\nx\\ny")};
    // Currency, percentage and float cells take office:value as both number and text ("2.5", not
    // the shown "2,50 €"), while the boolean keeps its shown WAHR without a number.
    QTest::newRow("Zahlen, Währung, Prozent, Wahrheitswert")
        << QByteArray(R"(<table:table-row><table:table-cell office:value-type="currency" )"
                      R"(office:currency="EUR" office:value="2.5"><text:p>2,50 €</text:p>)"
                      R"(</table:table-cell><table:table-cell office:value-type="percentage" )"
                      R"(office:value="0.07"><text:p>7%</text:p></table:table-cell>)"
                      R"(<table:table-cell office:value-type="float" office:value="12">)"
                      R"(<text:p>12</text:p></table:table-cell><table:table-cell )"
                      R"(office:value-type="boolean" office:boolean-value="true">)"
                      R"(<text:p>WAHR</text:p></table:table-cell></table:table-row>)")
        << QStringList{QStringLiteral("1: 2.5# | 0.07# | 12# | WAHR")};
    // LibreOffice's end of a sheet: a million empty rows of 1024 cells.
    QTest::newRow("Wiederholungen, Gruppen, verbundene Zellen")
        << QByteArray(
               R"(<table:table-header-rows><table:table-row><table:table-cell )"
               R"(table:number-columns-spanned="2"><text:p>Kopf</text:p></table:table-cell>)"
               R"(<table:covered-table-cell><text:p>verdeckt</text:p></table:covered-table-cell>)"
               R"(<table:table-cell><text:p>C</text:p></table:table-cell></table:table-row>)"
               R"(</table:table-header-rows><table:table-row table:number-rows-repeated="2">)"
               R"(<table:table-cell table:number-columns-repeated="2"/><table:table-cell )"
               R"(table:number-columns-repeated="2"><text:p>z</text:p></table:table-cell>)"
               R"(<table:table-cell table:number-columns-repeated="16000"/></table:table-row>)"
               R"(<table:table-row-group><table:table-row table:number-rows-repeated="1048000">)"
               R"(<table:table-cell table:number-columns-repeated="1024"/></table:table-row>)"
               R"(</table:table-row-group><table:table-row><table:table-cell><text:p>Ende)"
               R"(</text:p></table:table-cell></table:table-row>)")
        << QStringList{QStringLiteral("1: Kopf |  | C"), QStringLiteral("2:  |  | z | z"),
                       QStringLiteral("3:  |  | z | z"), QStringLiteral("1048004: Ende")};
}

void TestTabellendatei::odsAufbau()
{
    QFETCH(QByteArray, tabelle);
    QFETCH(QStringList, erwartet);
    // Only the first sheet counts: "zweites Blatt" from sheet B must not appear. In the third row,
    // the spanned "Kopf" cell is followed by an empty cell in place of the covered cell's
    // "verdeckt". The row repeated twice gives rows 2 and 3, with two empty and two "z" cells and
    // the 16,000 empty cells dropped. The 1,048,000 empty rows count but are not kept, so "Ende"
    // is row 1 + 2 + 1,048,000 + 1 = 1,048,004.
    const QByteArray inhalt =
        R"(<office:document-content )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)"
        R"(<office:spreadsheet><table:table table:name="A">)" +
        tabelle +
        R"(</table:table><table:table table:name="B"><table:table-row><table:table-cell>)"
        R"(<text:p>zweites Blatt</text:p></table:table-cell></table:table-row></table:table>)"
        R"(</office:spreadsheet></office:body></office:document-content>)";
    const QString pfad = m_Ordner.filePath(QStringLiteral("Aufbau.ods"));
    QFile::remove(pfad);
    // The mimetype entry comes first, as in an OpenDocument package.
    zipSchreiben(pfad,
                 {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                  {QStringLiteral("content.xml"), inhalt}});
    QCOMPARE(lesen(pfad), erwartet);
}

// The same table in each encoding and with each separator: the separator
// found by the header, or without one by its count.
void TestTabellendatei::kodierungen_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<bool>("mitKopf");

    // With ';' or tab the commas stay inside unquoted fields. The comma variant below quotes every
    // field that contains a comma.
    const QString text = QStringLiteral("Beschreibung;Preis\r\nÄrmel-Shirt, grün;2,50 €\r\n"
                                        "Spiel „Mühle“ – Holz;1.234,00\r\n");
    const QList<QPair<const char*, QChar>> trenner{{";", u';'}, {"Tab", u'\t'}, {",", u','}};
    for (const auto& [name, zeichen] : trenner) {
        QString t = text;
        if (zeichen == u',')
            t = QStringLiteral("Beschreibung,Preis\r\n\"Ärmel-Shirt, grün\",\"2,50 €\"\r\n"
                               "Spiel „Mühle“ – Holz,\"1.234,00\"\r\n");
        else
            t.replace(u';', zeichen);
        // The encoders emit no byte order mark; the BOM variants below prepend one by hand, and
        // the variants without a BOM must be recognised from the bytes alone.
        const QByteArray utf16le = QStringEncoder(QStringEncoder::Utf16LE).encode(t);
        const QByteArray utf16be = QStringEncoder(QStringEncoder::Utf16BE).encode(t);
        // toLatin1 gives one byte per character, which suits the characters inside Latin-1. The
        // loop then replaces the four characters outside Latin-1 by their Windows-1252 bytes.
        // Index i lines up in both strings because each character here is one UTF-16 unit and one
        // byte.
        QByteArray cp1252 = t.toLatin1();
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            cp1252[i] = c == u'€'   ? '\x80'
                        : c == u'„' ? '\x84'
                        : c == u'“' ? '\x93'
                        : c == u'–' ? '\x96'
                                    : cp1252[i];
        }
        // Seven encodings times three separators, each with and without the header keys: 42 rows.
        const QList<QPair<const char*, QByteArray>> kodierungen{
            {"UTF-8", t.toUtf8()},
            {"UTF-8 BOM", "\xEF\xBB\xBF" + t.toUtf8()},
            {"UTF-16LE BOM", "\xFF\xFE" + utf16le},
            {"UTF-16BE BOM", "\xFE\xFF" + utf16be},
            {"UTF-16LE", utf16le},
            {"UTF-16BE", utf16be},
            {"Windows-1252", cp1252}};
        for (const auto& [kodierung, daten] : kodierungen) {
            QTest::addRow("%s %s", kodierung, name) << daten << true;
            QTest::addRow("%s %s ohne Kopf", kodierung, name) << daten << false;
        }
    }
}

void TestTabellendatei::kodierungen()
{
    QFETCH(QByteArray, daten);
    QFETCH(bool, mitKopf);
    // QFile's WriteOnly truncates, so each row overwrites the previous row's file at the same
    // path.
    const QString pfad = m_Ordner.filePath(QStringLiteral("Kodierung.csv"));
    schreiben(pfad, daten);
    Tabelle tabelle;
    QString fehler;
    // Without header keys the separator has to come from counting; every variant must still give
    // the same three rows.
    QVERIFY2(Tabellendatei::Lesen(pfad, tabelle, &fehler, mitKopf ? Kopf : QStringList()),
             qPrintable(fehler));
    QCOMPARE(alsText(tabelle), (QStringList{QStringLiteral("1: Beschreibung | Preis"),
                                            QStringLiteral("2: Ärmel-Shirt, grün | 2,50 €"),
                                            QStringLiteral("3: Spiel „Mühle“ – Holz | 1.234,00")}));
}

void TestTabellendatei::csvFelder_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QStringList>("erwartet");

    // A quoted separator stays text, and doubled quotes become one quote. CRLF and a lone CR
    // inside quotes become a line break, and the last line needs no final newline.
    QTest::newRow("Anführungszeichen, Trenner und Umbrüche im Feld")
        << QByteArray("Beschreibung;Preis\n\"Hose; blau\";\"2,50\"\n\"Sagt \"\"Hallo\"\"\";1\n"
                      "\"Zwei\r\nZeilen\";3\n\"Drei\rZeilen\nhier\";4\nletzte;5")
        << QStringList{QStringLiteral("1: Beschreibung | Preis"),
                       QStringLiteral("2: Hose; blau | 2,50"),
                       QStringLiteral("3: Sagt \"Hallo\" | 1"),
                       QStringLiteral("4: Zwei\\nZeilen | 3"),
                       QStringLiteral("5: Drei\\nZeilen\\nhier | 4"),
                       QStringLiteral("6: letzte | 5")};
    // A lone CR ends a line. Empty trailing fields are dropped, and the row of only empty fields
    // (3) is skipped. A quote inside an unquoted field stays literal. In "\"3\"x" the quoted part
    // closes and x is appended, giving 3x, and the empty quoted field after it is a dropped
    // trailing field.
    QTest::newRow("CR, leere Zeilen und Felder, Anführungszeichen mitten im Feld")
        << QByteArray("Preis;Beschreibung;;\r\r;;\r2;Zoll 5\" Rad;\r\"3\"x;\"\"\r")
        << QStringList{QStringLiteral("1: Preis | Beschreibung"),
                       QStringLiteral("4: 2 | Zoll 5\" Rad"), QStringLiteral("5: 3x")};
    // The sep= line chooses ',' even though the header holds ';'. The line itself is not a row, so
    // the header is row 2.
    QTest::newRow("Excels sep= bestimmt den Trenner")
        << QByteArray("sep=,\r\nBeschreibung;x,Preis\r\na;b,1\r\n")
        << QStringList{QStringLiteral("2: Beschreibung;x | Preis"), QStringLiteral("3: a;b | 1")};
    QTest::newRow("Kopf erst in Zeile 3, Komma häufiger als Semikolon")
        << QByteArray("Liste von Anna, Ben, Carla\n\n\"beschreibung \";Preis\nBall, rot;1,50\n")
        << QStringList{QStringLiteral("1: Liste von Anna, Ben, Carla"),
                       QStringLiteral("3: beschreibung  | Preis"),
                       QStringLiteral("4: Ball, rot | 1,50")};
    // An unclosed quote runs to the end of the file, taking the later lines and the final newline
    // into one cell.
    QTest::newRow("offenes Anführungszeichen bis zum Ende")
        << QByteArray("Beschreibung;Preis\n\"Hose;2\nJacke;3\n")
        << QStringList{QStringLiteral("1: Beschreibung | Preis"),
                       QStringLiteral("2: Hose;2\\nJacke;3\\n")};
}

void TestTabellendatei::csvFelder()
{
    QFETCH(QByteArray, daten);
    QFETCH(QStringList, erwartet);
    // A .txt name goes through the same text reader as .csv.
    const QString pfad = m_Ordner.filePath(QStringLiteral("Felder.txt"));
    schreiben(pfad, daten);
    QCOMPARE(lesen(pfad), erwartet);
}

void TestTabellendatei::kopfschluessel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("schluessel");
    // Keys are lowercase and keep only letters and digits. ß becomes ss, and accented letters lose
    // their marks (ö gives o, so "Größe" gives "grosse"). A combining diaeresis after u is
    // dropped, a no-break space is removed, and digits stay, as the "1" in "beschreibung1".
    QTest::newRow("Punkt und Bindestrich")
        << QStringLiteral("Anbieter-Nr.") << QStringLiteral("anbieternr");
    QTest::newRow("ß") << QStringLiteral("STRASSE / Straße") << QStringLiteral("strassestrasse");
    QTest::newRow("Umlaute, Akzente")
        << QStringLiteral("Größe: Café Ångström") << QStringLiteral("grossecafeangstrom");
    QTest::newRow("Leerzeichen, Klammern, Währung")
        << QStringLiteral(" Preis (€)\t") << QStringLiteral("preis");
    QTest::newRow("zerlegte Umlaute, geschütztes Leerzeichen")
        << QStringLiteral("Beschreibu\u0308ng\u00a0 1") << QStringLiteral("beschreibung1");
    QTest::newRow("leer") << QString() << QString();
}

void TestTabellendatei::kopfschluessel()
{
    QFETCH(QString, text);
    QFETCH(QString, schluessel);
    QCOMPARE(Tabellendatei::Kopfschluessel(text), schluessel);
}

void TestTabellendatei::falscheDateien_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QByteArray>("daten"); // written to datei in the test folder; null: none
    QTest::addColumn<QString>("meldung");

    // A null array means no file is written; QByteArray("") in the next row is empty but not null,
    // so that row writes a zero-byte file.
    const QByteArray keine;
    QTest::newRow("fehlt") << QStringLiteral("Anbieter 012 MK.xlsx") << keine
                           << QStringLiteral(
                                  "Die Datei „Anbieter 012 MK.xlsx“ wurde nicht gefunden.");
    QTest::newRow("leer") << QStringLiteral("leer.csv") << QByteArray("")
                          << QStringLiteral("Die Datei „leer.csv“ ist leer.");
    // The content starts like a ZIP, but the .docx name already brings the message listing the
    // readable extensions.
    QTest::newRow("Endung") << QStringLiteral("Liste.docx") << QByteArray("PK\x03\x04")
                            << QStringLiteral("Die Datei „Liste.docx“ kann nicht gelesen werden: "
                                              "gelesen werden Tabellen als .xlsx, .ods, .csv "
                                              "oder .txt.");
    QTest::newRow("Zufall als xlsx")
        << QStringLiteral("Zufall.xlsx") << QByteArray::fromHex("8f3a0c77e1d2b4a9")
        << QStringLiteral("Die Datei „Zufall.xlsx“ ist keine Tabelle im Format .xlsx und kann "
                          "nicht gelesen werden.");
    // The PDF is recognised from its content despite the .xlsx name, and the message says what the
    // file is.
    QTest::newRow("PDF als xlsx")
        << QStringLiteral("Liste.xlsx") << QByteArray("%PDF-1.7\n%\xe2\xe3\n1 0 obj")
        << QStringLiteral("Die Datei „Liste.xlsx“ ist ein PDF-Dokument und keine Tabelle. Bitte "
                          "die Tabelle selbst (.xlsx, .ods oder .csv) einlesen.");
    QTest::newRow("Binärdaten als csv")
        << QStringLiteral("Bild.csv") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
        << QStringLiteral("Die Datei „Bild.csv“ ist keine Tabelle im Textformat (.csv oder .txt) "
                          "und kann nicht gelesen werden.");
    const QString beschaedigt =
        QStringLiteral("Die Datei „%1“ ist beschädigt und kann nicht gelesen werden.");
    // Marker values such as "abgeschnitten", "XML", "Index", "Brief" and "OLE" are not written as
    // they are; falscheDateien turns each into a matching broken file.
    QTest::newRow("abgeschnittene xlsx")
        << QStringLiteral("Anbieter 012 MK.xlsx") << QByteArray("abgeschnitten")
        << beschaedigt.arg(QStringLiteral("Anbieter 012 MK.xlsx"));
    QTest::newRow("zerstörtes XML") << QStringLiteral("XML.xlsx") << QByteArray("XML")
                                    << beschaedigt.arg(QStringLiteral("XML.xlsx"));
    QTest::newRow("gemeinsamer Text fehlt") << QStringLiteral("Index.xlsx") << QByteArray("Index")
                                            << beschaedigt.arg(QStringLiteral("Index.xlsx"));
    // A valid ZIP holding no workbook gets its own message instead of the one for damaged files.
    QTest::newRow("anderes ZIP")
        << QStringLiteral("Brief.xlsx") << QByteArray("Brief")
        << QStringLiteral("Die Datei „Brief.xlsx“ ist keine Tabelle (.xlsx oder .ods) und kann "
                          "nicht gelesen werden.");
    const QString passwort = QStringLiteral("Die Datei „%1“ ist mit einem Passwort geschützt. "
                                            "Bitte ohne Passwort speichern und diese Datei "
                                            "einlesen.");
    QTest::newRow("Passwort xlsx") << QStringLiteral("Passwort.xlsx") << keine
                                   << passwort.arg(QStringLiteral("Passwort.xlsx"));
    QTest::newRow("Passwort ods") << QStringLiteral("Passwort.ods") << keine
                                  << passwort.arg(QStringLiteral("Passwort.ods"));
    // A file in the older compound format, named .xlsx, must be recognised from its content.
    QTest::newRow("altes Excel")
        << QStringLiteral("Alt.xls.xlsx") << QByteArray("OLE")
        << QStringLiteral("Die Datei „Alt.xls.xlsx“ ist im alten Excel-Format (.xls). Bitte in "
                          "Excel als „Excel-Arbeitsmappe (*.xlsx)“ speichern und diese Datei "
                          "einlesen.");
}

void TestTabellendatei::falscheDateien()
{
    QFETCH(QString, datei);
    QFETCH(QByteArray, daten);
    QFETCH(QString, meldung);
    QString pfad = m_Ordner.filePath(datei);
    // Clears any file left by an earlier row; for "fehlt" nothing is written afterwards, so the
    // file is truly missing.
    QFile::remove(pfad);
    // The password files cannot be built here, so the saved fixtures are read in place.
    if (datei.startsWith(QLatin1String("Passwort")))
        pfad = fixture(datei); // saved with a password by LibreOffice
    else if (daten == "abgeschnitten") {
        QFile ganz(fixture(QStringLiteral("Spalten.xlsx")));
        QVERIFY(ganz.open(QIODevice::ReadOnly));
        // Cutting off the last third of a real xlsx removes the ZIP's central directory at the end
        // of the file.
        schreiben(pfad, ganz.read(ganz.size() * 2 / 3));
    } else if (daten == "XML")
        xlsxSchreiben(pfad, "<worksheet><sheetData><row><c><v>1</v></row>");
    else if (daten == "Index")
        xlsxSchreiben(pfad, xlsxBlatt(R"(<row><c t="s"><v>3</v></c></row>)"));
    else if (daten == "Brief")
        zipSchreiben(pfad, {{QStringLiteral("word/document.xml"), "<w:document/>"}});
    else if (daten == "OLE")
        schreiben(pfad, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(1024, '\0') +
                            QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    else if (!daten.isNull())
        schreiben(pfad, daten);
    Tabelle tabelle;
    // A row left in the table checks that a failed Lesen empties it instead of leaving stale rows.
    tabelle.Zeilen.push_back({1, {}}); // left from an earlier file
    QString fehler;
    QVERIFY(!Tabellendatei::Lesen(pfad, tabelle, &fehler, Kopf));
    QCOMPARE(fehler, meldung);
    QVERIFY(tabelle.Zeilen.empty());
}

// Each bound with its message, at the default bounds where a real file can
// reach them, else at smaller ones.
void TestTabellendatei::grenzen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("dateiBytes"); // 0: the defaults
    QTest::addColumn<QString>("meldung");

    QByteArray zeilen("Beschreibung;Preis\n");
    for (int i = 0; i < 100000; ++i)
        zeilen += "Artikel " + QByteArray::number(i) + ";1,50\n";
    QTest::newRow("100.000 Zeilen")
        << QStringLiteral("Zeilen.csv") << zeilen << 0
        << QStringLiteral("Die Datei „Zeilen.csv“ hat mehr als 20.000 gefüllte Zeilen (bei Zeile "
                          "20.001). So viele Artikel werden nicht aus einer Datei gelesen.");
    QTest::newRow("Zelle mit 1 MB")
        << QStringLiteral("Zelle.csv")
        << "Beschreibung;Preis\n\n" + QByteArray(1 << 20, 'x') + ";1\n"
        << 0
        << QStringLiteral("Die Datei „Zelle.csv“ hat in Zeile 3 eine Zelle mit mehr als 10.000 "
                          "Zeichen.");
    // 200 semicolons and x make 201 fields, with x in column 201, one past the bound.
    QTest::newRow("201 Spalten")
        << QStringLiteral("Spalten.csv") << "a;b\n" + QByteArray(200, ';') + "x\n"
        << 0
        << QStringLiteral("Die Datei „Spalten.csv“ hat in Zeile 2 mehr als 200 Spalten. Bitte nur "
                          "die benötigten Spalten einreichen.");
    // 5,002 fields, of which only the first two are filled. Trailing empty columns do not count,
    // so no error, and grenzen checks the row reads "1: a | b".
    QTest::newRow("leere Spalten zählen nicht")
        << QStringLiteral("Leer.csv") << "a;b" + QByteArray(5000, ';') + "\n"
        << 0 << QString();
    // The bound is set to exactly 3 MiB and the file is one byte larger; the message rounds the
    // size up to 4 MB.
    QTest::newRow("Datei zu groß")
        << QStringLiteral("Groß.csv") << QByteArray(3 * 1024 * 1024 + 1, 'a') << 3 * 1024 * 1024
        << QStringLiteral("Die Datei „Groß.csv“ ist zu groß (4 MB, höchstens 3 MB).");
    // The letters XFD stand for column 16,384, far past 200, and the row number 7 comes from r.
    QTest::newRow("xlsx: Spalte XFD")
        << QStringLiteral("Spalten.xlsx")
        << xlsxBlatt(R"(<row r="7"><c r="XFD7" t="inlineStr"><is><t>x</t></is></c></row>)") << 0
        << QStringLiteral("Die Datei „Spalten.xlsx“ hat in Zeile 7 mehr als 200 Spalten. Bitte "
                          "nur die benötigten Spalten einreichen.");
    // Each of the two runs has 6,000 characters, below the 10,000 bound, but joined they make
    // 12,000, so the whole shared string is measured.
    QTest::newRow("xlsx: langer gemeinsamer Text")
        << QStringLiteral("Lang.xlsx") << QByteArray("Lang") << 0
        << QStringLiteral("Die Datei „Lang.xlsx“ hat in Zeile 4 eine Zelle mit mehr als 10.000 "
                          "Zeichen.");
    // Two billion spaces must be refused before they are expanded; the count is also close to the
    // largest 32-bit int.
    QTest::newRow("ods: Millionen Leerzeichen")
        << QStringLiteral("Leer.ods") << QByteArray(R"(<text:s text:c="2000000000"/>)") << 0
        << QStringLiteral("Die Datei „Leer.ods“ hat in Zeile 1 eine Zelle mit mehr als 10.000 "
                          "Zeichen.");
    // 1,048,576 repetitions of a filled row must stop at row 20,001 without building every row.
    QTest::newRow("ods: wiederholte volle Zeilen")
        << QStringLiteral("Voll.ods") << QByteArray("1048576") << 0
        << QStringLiteral("Die Datei „Voll.ods“ hat mehr als 20.000 gefüllte Zeilen (bei Zeile "
                          "20.001). So viele Artikel werden nicht aus einer Datei gelesen.");
}

void TestTabellendatei::grenzen()
{
    QFETCH(QString, datei);
    QFETCH(QByteArray, daten);
    QFETCH(int, dateiBytes);
    QFETCH(QString, meldung);
    const QString pfad = m_Ordner.filePath(datei);
    QFile::remove(pfad);
    const QByteArray ns = R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                          R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                          R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")";
    // The long shared string needs its own sheet and shared strings part, so this row is built
    // here and not from daten.
    if (datei == QLatin1String("Lang.xlsx"))
        xlsxSchreiben(pfad, xlsxBlatt(R"(<row r="4"><c t="s"><v>0</v></c></row>)"),
                      "<sst><si><r><t>" + QByteArray(6000, 'a') + "</t></r><r><t>" +
                          QByteArray(6000, 'b') + "</t></r></si></sst>");
    else if (datei.endsWith(QLatin1String(".xlsx"))) {
        xlsxSchreiben(pfad, daten);
    } else if (datei.endsWith(QLatin1String(".ods"))) {
        // For ods, daten starting with '<' goes into a paragraph after the letter a; otherwise it
        // is a repeat count for a row with one filled cell.
        const QByteArray zeile =
            daten.startsWith('<') ? "<table:table-row><table:table-cell><text:p>a" + daten +
                                        "</text:p></table:table-cell></table:table-row>"
                                  : "<table:table-row table:number-rows-repeated=\"" + daten +
                                        "\"><table:table-cell><text:p>a</text:p></table:table-cell>"
                                        "</table:table-row>";
        zipSchreiben(
            pfad, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                   {QStringLiteral("content.xml"),
                    "<office:document-content " + ns +
                        "><office:body><office:spreadsheet><table:table>" + zeile +
                        "</table:table></office:spreadsheet></office:body>"
                        "</office:document-content>"}});
    } else {
        schreiben(pfad, daten);
    }
    Tabellendatei::Grenzen grenzen;
    // 0 keeps the default file size bound.
    if (dateiBytes)
        grenzen.DateiBytes = dateiBytes;
    QString fehler;
    const QStringList zeilen = lesen(pfad, &fehler, grenzen);
    QCOMPARE(fehler, meldung);
    // Rows that expect no error must also give the right cells.
    if (meldung.isEmpty())
        QCOMPARE(zeilen, QStringList{QStringLiteral("1: a | b")});
}

void TestTabellendatei::dateiName_data()
{
    // Numbers are padded to three digits (12 gives 012) and longer ones are kept. Forbidden and
    // control characters are removed; when nothing is left, the initials and their space are
    // omitted. -1 stands for no vendor and gives the template name.
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("initialen");
    QTest::addColumn<QString>("name");
    QTest::newRow("drei Stellen") << 12 << QStringLiteral("MK")
                                  << QStringLiteral("Anbieter 012 MK.xlsx");
    QTest::newRow("mehr Stellen") << 1234 << QStringLiteral("Jö")
                                  << QStringLiteral("Anbieter 1234 Jö.xlsx");
    QTest::newRow("verbotene Zeichen") << 7 << QStringLiteral("A/B\\C:D*E?F\"G<H>I|J\tK\u0001")
                                       << QStringLiteral("Anbieter 007 ABCDEFGHIJK.xlsx");
    QTest::newRow("nur verbotene Zeichen")
        << 3 << QStringLiteral("?") << QStringLiteral("Anbieter 003.xlsx");
    QTest::newRow("Vorlage") << -1 << QString() << QStringLiteral("Anbieter Vorlage.xlsx");
}

void TestTabellendatei::dateiName()
{
    QFETCH(int, nummer);
    QFETCH(QString, initialen);
    QFETCH(QString, name);
    TVeoPersonen anbieter;
    anbieter.PersonenNummer = nummer;
    anbieter.Initialen = initialen;
    // A negative number passes nullptr, which asks for the blank template's name.
    QCOMPARE(VeoVorlage::DateiName(nummer < 0 ? nullptr : &anbieter), name);
}

void TestTabellendatei::vorlage_data()
{
    QTest::addColumn<bool>("fuerAnbieter");
    QTest::addColumn<QStringList>("erwartet");
    const QString hinweis = QStringLiteral(
        "5: Bitte tragen Sie ab Zeile 8 je Artikel eine Beschreibung (höchstens 25 Zeichen) und "
        "einen Preis (0,10 bis 99.999,90) ein.");
    // The vendor number is written as a number (12#). Row 4 is empty in this template, so it is
    // absent.
    QTest::newRow("Anbieter 12")
        << true
        << QStringList{QStringLiteral("1: Anbieter-Nr. | 12#"),
                       QStringLiteral("2: Initialen | MK"),
                       QStringLiteral("3: Name | Maria Krüger"),
                       hinweis,
                       QStringLiteral("6: Zeilen 1 bis 7 bitte nicht ändern. Die Datei "
                                      "zurücksenden an die Börse."),
                       QStringLiteral("7: Beschreibung | Preis")};
    // The blank template has labels only, adds the instruction in row 4, and row 6 protects rows 4
    // to 7 instead of 1 to 7.
    QTest::newRow("leer") << false
                          << QStringList{
                                 QStringLiteral("1: Anbieter-Nr."),
                                 QStringLiteral("2: Initialen"),
                                 QStringLiteral("3: Name"),
                                 QStringLiteral("4: Anbieter-Nr. und Initialen erhalten Sie "
                                                "von der Börse; bitte tragen Sie sie oben "
                                                "zusammen mit Ihrem Namen ein."),
                                 hinweis,
                                 QStringLiteral("6: Zeilen 4 bis 7 bitte nicht ändern. Die "
                                                "Datei zurücksenden an die Börse."),
                                 QStringLiteral("7: Beschreibung | Preis")};
}

QString TestTabellendatei::vorlageSchreiben(bool fuerAnbieter, const QTemporaryDir& ordner)
{
    TVeoPersonen anbieter;
    anbieter.PersonenNummer = 12;
    anbieter.Initialen = QStringLiteral("MK");
    anbieter.Vorname = QStringLiteral("Maria");
    anbieter.Name = QStringLiteral("Krüger");
    // nullptr asks for the blank template, which leaves out vendor number, initials and name.
    const TVeoPersonen* wer = fuerAnbieter ? &anbieter : nullptr;
    const QString pfad = ordner.filePath(VeoVorlage::DateiName(wer));
    QString fehler;
    if (!VeoVorlage::Schreiben(pfad, wer, &fehler)) {
        // Records the failure and returns an empty path; callers QVERIFY the path and stop.
        QTest::qFail(qPrintable(fehler), __FILE__, __LINE__);
        return {};
    }
    const QString ablage = qEnvironmentVariable("VEK_DOKUMENTE");
    if (!ablage.isEmpty()) {
        QDir().mkpath(ablage);
        // QFile::copy does not overwrite an existing file, so an older copy is removed first.
        QFile::remove(QDir(ablage).filePath(QFileInfo(pfad).fileName()));
        QFile::copy(pfad, QDir(ablage).filePath(QFileInfo(pfad).fileName()));
    }
    return pfad;
}

// The template read back and its checks in the sheet.
void TestTabellendatei::vorlage()
{
    QFETCH(bool, fuerAnbieter);
    QFETCH(QStringList, erwartet);
    // Each row gets its own folder, removed with the QTemporaryDir when the test returns.
    QTemporaryDir ordner;
    const QString pfad = vorlageSchreiben(fuerAnbieter, ordner);
    QVERIFY(!pfad.isEmpty());
    QCOMPARE(lesen(pfad), erwartet);

    // The written workbook has its first sheet at sheet1.xml, unlike the test workbooks built
    // above.
    const QString blatt =
        QString::fromUtf8(zipEintrag(pfad, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Two validations: text length on A8:A1007 and decimal on B8:B1007, each covering the 1,000
    // rows from row 8.
    QVERIFY(blatt.contains(QLatin1String("<dataValidations count=\"2\">")));
    QVERIFY(blatt.contains(QLatin1String("type=\"textLength\"")) &&
            blatt.contains(QLatin1String("sqref=\"A8:A1007\"")));
    QVERIFY(blatt.contains(QLatin1String("type=\"decimal\"")) &&
            blatt.contains(QLatin1String("sqref=\"B8:B1007\"")));
    // Splitting after row 7 keeps the seven header rows visible, with scrolling starting at A8.
    QVERIFY(blatt.contains(QLatin1String("<pane ySplit=\"7\" topLeftCell=\"A8\"")));
    QVERIFY(QString::fromUtf8(zipEintrag(pfad, QStringLiteral("xl/workbook.xml")))
                .contains(QLatin1String("<sheet name=\"Artikel\"")));
}

// The template as LibreOffice Calc opens it: the same cells.
void TestTabellendatei::vorlageInCalc()
{
    QFETCH(bool, fuerAnbieter);
    QFETCH(QStringList, erwartet);
    // calcDa has already skipped or failed the test when it returns false.
    if (!calcDa())
        return;
    QTemporaryDir ordner;
    const QString pfad = vorlageSchreiben(fuerAnbieter, ordner);
    QVERIFY(!pfad.isEmpty());
    QString ausgabe;
    const QString csv = nachCsv(pfad, ausgabe);
    QVERIFY2(!csv.isEmpty(), qPrintable(ausgabe));
    // The CSV carries no types, so the '#' markers are removed from a copy of the expected rows:
    // "12#" is compared as "12".
    QCOMPARE(lesen(csv), QStringList(erwartet).replaceInStrings(QStringLiteral("#"), QString()));
}

void TestTabellendatei::vorlageNichtSchreibbar()
{
    QTemporaryDir ordner;
    QString fehler;
    // The missing folder is named in the message, with its full path.
    QVERIFY(!VeoVorlage::Schreiben(ordner.filePath(QStringLiteral("fehlt/Anbieter Vorlage.xlsx")),
                                   nullptr, &fehler));
    QCOMPARE(fehler, QStringLiteral("Die Vorlage „Anbieter Vorlage.xlsx“ konnte nicht geschrieben "
                                    "werden: Den Ordner „%1“ gibt es nicht.")
                         .arg(ordner.filePath(QStringLiteral("fehlt"))));

    // A folder where the file should go cannot be replaced by it.
    const QString pfad = ordner.filePath(QStringLiteral("Anbieter 012 MK.xlsx"));
    // A folder occupying the file's path makes writing fail; the message names the parent folder.
    QVERIFY(QDir().mkpath(pfad));
    QVERIFY(!VeoVorlage::Schreiben(pfad, nullptr, &fehler));
    QCOMPARE(fehler, QStringLiteral("Die Vorlage „Anbieter 012 MK.xlsx“ konnte nicht geschrieben "
                                    "werden: Der Ordner „%1“ ist nicht beschreibbar oder die Datei "
                                    "ist in einem anderen Programm geöffnet.")
                         .arg(ordner.path()));

    // When the folder cannot be write-protected, only this last case is skipped.
    if (!SchreibschutzSetzen(ordner.path()))
        QSKIP("Schreibschutz wird vom Dateisystem nicht unterstützt");
    const bool geschrieben = VeoVorlage::Schreiben(
        ordner.filePath(QStringLiteral("Anbieter Vorlage.xlsx")), nullptr, &fehler);
    // Protection is lifted before the checks, because a failing QVERIFY returns at once and would
    // otherwise leave a folder the QTemporaryDir cannot remove.
    SchreibschutzAufheben(ordner.path());
    QVERIFY(!geschrieben);
    QVERIFY(fehler.contains(QLatin1String("ist nicht beschreibbar")));
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTabellendatei)
#include "tst_Tabellendatei.moc"
