#include "VeoVorlage.h"

#include "VeoPersonenListe.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// The workbook is written as its XML parts into a ZIP file with QuaZip.
// libxlsxwriter cannot be used beside QuaZip in one process: both bring
// minizip's functions under the same names, and whichever library is loaded
// first serves the other's calls with its own, incompatible ones.

namespace VeoVorlage {

namespace {

// The rows (from 1) of the layout the article import reads back.
constexpr int ZeileKopf = 7;
constexpr int ErsteArtikelZeile = 8;
constexpr int LetzteArtikelZeile = 1007;

// Cell styles of styles.xml.
enum Stil
{
    Standard = 0,
    Fett = 1,
    Betrag = 2,
    Ganzzahl = 3,
    Hinweis = 4
};

const char* const Haupt = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const Beziehungen =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray Kopfzeile = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Characters a file name must not hold on Windows or Linux.
QString dateiNamenTeil(const QString& text)
{
    QString teil;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(c))
            teil += c;
    return teil.trimmed();
}

// Text for XML, without the control characters XML cannot hold.
QByteArray xml(const QString& text)
{
    QString sauber;
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            sauber += c;
    return sauber.toHtmlEscaped().toUtf8();
}

QByteArray textZelle(const char* bezug, const QString& text, Stil stil = Standard)
{
    return QByteArray("<c r=\"") + bezug + "\" s=\"" + QByteArray::number(stil) +
           "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml(text) + "</t></is></c>";
}

QByteArray zeile(int nummer, const QByteArray& zellen)
{
    return "<row r=\"" + QByteArray::number(nummer) + "\">" + zellen + "</row>";
}

// A hint across columns A and B, wrapped in a row of the given lines (a
// spreadsheet program does not fit the height of merged cells itself).
QByteArray hinweisZeile(int nummer, const QString& text, int zeilen)
{
    return "<row r=\"" + QByteArray::number(nummer) + "\" ht=\"" + QByteArray::number(15 * zeilen) +
           "\" customHeight=\"1\">" +
           textZelle(("A" + QByteArray::number(nummer)).constData(), text, Hinweis) + "</row>";
}

QByteArray kopfZeilen(const TVeoPersonen* anbieter)
{
    QByteArray zeilen;
    const QString name =
        anbieter ? (anbieter->Vorname.trimmed() + u' ' + anbieter->Name.trimmed()).trimmed()
                 : QString();
    zeilen += zeile(
        1, textZelle("A1", QStringLiteral("Anbieter-Nr."), Fett) +
               (anbieter ? "<c r=\"B1\" s=\"" + QByteArray::number(Ganzzahl) + "\"><v>" +
                               QByteArray::number(int32_t{anbieter->PersonenNummer}) + "</v></c>"
                         : QByteArray()));
    zeilen += zeile(2, textZelle("A2", QStringLiteral("Initialen"), Fett) +
                           (anbieter ? textZelle("B2", anbieter->Initialen) : QByteArray()));
    zeilen += zeile(3, textZelle("A3", QStringLiteral("Name"), Fett) +
                           (anbieter ? textZelle("B3", name) : QByteArray()));
    if (!anbieter)
        zeilen += hinweisZeile(4,
                               QStringLiteral("Anbieter-Nr. und Initialen erhalten Sie von der "
                                              "Börse; bitte tragen Sie sie oben zusammen mit "
                                              "Ihrem Namen ein."),
                               3);
    zeilen += hinweisZeile(5,
                           QStringLiteral("Bitte tragen Sie ab Zeile 8 je Artikel eine "
                                          "Beschreibung (höchstens 25 Zeichen) und einen Preis "
                                          "(0,10 bis 99.999,90) ein."),
                           3);
    zeilen += hinweisZeile(6,
                           anbieter ? QStringLiteral("Zeilen 1 bis 7 bitte nicht ändern. Die "
                                                     "Datei zurücksenden an die Börse.")
                                    : QStringLiteral("Zeilen 4 bis 7 bitte nicht ändern. Die "
                                                     "Datei zurücksenden an die Börse."),
                           2);
    zeilen += zeile(ZeileKopf, textZelle("A7", QStringLiteral("Beschreibung"), Fett) +
                                   textZelle("B7", QStringLiteral("Preis"), Fett));
    return zeilen;
}

// A check the spreadsheet program applies to each entry as it is typed
// (titles up to 32 characters, messages up to 255).
QByteArray pruefung(const char* typ, const char* bereich, const char* von, const char* bis,
                    const QString& titel, const QString& hinweis, const QString& fehlerTitel,
                    const QString& fehler)
{
    return QByteArray("<dataValidation type=\"") + typ +
           "\" allowBlank=\"1\" showInputMessage=\"1\" showErrorMessage=\"1\" errorTitle=\"" +
           xml(fehlerTitel) + "\" error=\"" + xml(fehler) + "\" promptTitle=\"" + xml(titel) +
           "\" prompt=\"" + xml(hinweis) + "\" sqref=\"" + bereich + "\"><formula1>" + von +
           "</formula1><formula2>" + bis + "</formula2></dataValidation>";
}

QByteArray blatt(const TVeoPersonen* anbieter)
{
    const QByteArray beschreibungen =
        "A" + QByteArray::number(ErsteArtikelZeile) + ":A" + QByteArray::number(LetzteArtikelZeile);
    const QByteArray preise =
        "B" + QByteArray::number(ErsteArtikelZeile) + ":B" + QByteArray::number(LetzteArtikelZeile);
    return Kopfzeile + "<worksheet xmlns=\"" + Haupt + "\" xmlns:r=\"" + Beziehungen +
           "\"><dimension ref=\"A1:B7\"/><sheetViews><sheetView tabSelected=\"1\" "
           "workbookViewId=\"0\"><pane ySplit=\"7\" topLeftCell=\"A8\" activePane=\"bottomLeft\" "
           "state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"A8\" sqref=\"A8\"/>"
           "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>"
           "<col min=\"1\" max=\"1\" width=\"32\" customWidth=\"1\"/>"
           "<col min=\"2\" max=\"2\" width=\"12\" style=\"2\" customWidth=\"1\"/></cols>"
           "<sheetData>" +
           kopfZeilen(anbieter) + "</sheetData><mergeCells count=\"" + (anbieter ? "2" : "3") +
           "\">" + (anbieter ? "" : "<mergeCell ref=\"A4:B4\"/>") +
           "<mergeCell ref=\"A5:B5\"/><mergeCell ref=\"A6:B6\"/></mergeCells>"
           "<dataValidations count=\"2\">" +
           pruefung("textLength", beschreibungen.constData(), "1", "25",
                    QStringLiteral("Beschreibung"),
                    QStringLiteral("Höchstens 25 Zeichen, z. B. „Hose blau Gr. 116“."),
                    QStringLiteral("Beschreibung zu lang"),
                    QStringLiteral("Die Beschreibung darf höchstens 25 Zeichen lang sein.")) +
           pruefung("decimal", preise.constData(), "0.1", "99999.9", QStringLiteral("Preis"),
                    QStringLiteral("Der Preis als Zahl, z. B. 2,50."),
                    QStringLiteral("Preis ungültig"),
                    QStringLiteral("Bitte einen Preis von 0,10 bis 99.999,90 als Zahl "
                                   "eingeben.")) +
           "</dataValidations><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
           "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
}

// Styles: 1 bold, 2 amount with two decimals ("0.00", shown in the user's
// language), 3 whole number ("0") for the vendor's number, left as the
// texts below it, 4 a wrapped hint.
QByteArray stile()
{
    return Kopfzeile + "<styleSheet xmlns=\"" + Haupt +
           "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/>"
           "<family val=\"2\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/>"
           "<family val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill "
           "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
           "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
           "</border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"5\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\"/><xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment "
           "horizontal=\"left\"/></xf><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment vertical=\"top\" "
           "wrapText=\"1\"/></xf></cellXfs><cellStyles "
           "count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

QList<QPair<QString, QByteArray>> teile(const TVeoPersonen* anbieter)
{
    const QByteArray typ = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const QByteArray paket = "http://schemas.openxmlformats.org/package/2006/";
    return {{QStringLiteral("[Content_Types].xml"),
             Kopfzeile + "<Types xmlns=\"" + paket +
                 "content-types\"><Default Extension=\"rels\" "
                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
                 typ +
                 "sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" "
                 "ContentType=\"" +
                 typ +
                 "worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"" +
                 typ +
                 "styles+xml\"/><Override PartName=\"/docProps/core.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                 "</Types>"},
            {QStringLiteral("_rels/.rels"),
             Kopfzeile + "<Relationships xmlns=\"" + paket +
                 "relationships\"><Relationship "
                 "Id=\"rId1\" Type=\"" +
                 Beziehungen +
                 "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                 "<Relationship Id=\"rId2\" Type=\"" +
                 paket +
                 "relationships/metadata/"
                 "core-properties\" Target=\"docProps/core.xml\"/></Relationships>"},
            {QStringLiteral("docProps/core.xml"),
             Kopfzeile + "<cp:coreProperties xmlns:cp=\"" + paket +
                 "metadata/core-properties\" "
                 "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
                 xml(QStringLiteral("Artikelliste für die Börse")) +
                 "</dc:title></cp:coreProperties>"},
            {QStringLiteral("xl/workbook.xml"),
             Kopfzeile + "<workbook xmlns=\"" + Haupt + "\" xmlns:r=\"" + Beziehungen +
                 "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"Artikel\" "
                 "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             Kopfzeile + "<Relationships xmlns=\"" + paket +
                 "relationships\"><Relationship "
                 "Id=\"rId1\" Type=\"" +
                 Beziehungen +
                 "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "<Relationship Id=\"rId2\" Type=\"" +
                 Beziehungen +
                 "/styles\" "
                 "Target=\"styles.xml\"/></Relationships>"},
            {QStringLiteral("xl/styles.xml"), stile()},
            {QStringLiteral("xl/worksheets/sheet1.xml"), blatt(anbieter)}};
}

QString nichtBeschreibbar(const QFileInfo& info)
{
    return QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Der Ordner „%2“ "
                          "ist nicht beschreibbar oder die Datei ist in einem anderen Programm "
                          "geöffnet.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

// The parts into the ZIP file on datei; false when a write failed.
bool zipSchreiben(QSaveFile& datei, const TVeoPersonen* anbieter)
{
    QuaZip zip(&datei);
    zip.setAutoClose(false); // QuaZip would commit the file itself, unchecked
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, inhalt] : teile(anbieter)) {
        QuaZipFile teil(&zip);
        if (!teil.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) ||
            teil.write(inhalt) != inhalt.size())
            return false;
        teil.close();
        if (teil.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

} // namespace

QString AnbieterDateiName(const QString& vorsatz, const TVeoPersonen& anbieter,
                          const QString& endung)
{
    const QString nummer =
        QStringLiteral("%1").arg(int32_t{anbieter.PersonenNummer}, 3, 10, QLatin1Char('0'));
    const QString initialen = dateiNamenTeil(anbieter.Initialen);
    return (initialen.isEmpty() ? QStringLiteral("%1 %2").arg(vorsatz, nummer)
                                : QStringLiteral("%1 %2 %3").arg(vorsatz, nummer, initialen)) +
           QLatin1Char('.') + endung;
}

QString DateiName(const TVeoPersonen* anbieter)
{
    return anbieter ? AnbieterDateiName(QStringLiteral("Anbieter"), *anbieter,
                                        QStringLiteral("xlsx"))
                    : QStringLiteral("Anbieter Vorlage.xlsx");
}

bool Schreiben(const QString& pfad, const TVeoPersonen* anbieter, QString* fehler)
{
    const QFileInfo info(pfad);
    QString meldung;
    if (!info.absoluteDir().exists()) {
        meldung = QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Den Ordner "
                                 "„%2“ gibt es nicht.")
                      .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    } else {
        // Written beside and put in place at the end: a failure leaves no
        // half file and keeps an earlier one.
        QSaveFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly))
            meldung = nichtBeschreibbar(info);
        else if (!zipSchreiben(datei, anbieter))
            meldung = QStringLiteral("Die Vorlage „%1“ konnte nicht vollständig geschrieben "
                                     "werden. Ist der Datenträger voll?")
                          .arg(info.fileName());
        else if (!datei.commit())
            meldung = nichtBeschreibbar(info);
    }
    if (fehler)
        *fehler = meldung;
    return meldung.isEmpty();
}

} // namespace VeoVorlage
