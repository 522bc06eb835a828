#include "VeoVorlage.h"

#include "VeoPersonenListe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace VeoVorlage {

namespace {

// The rows (from 0) of the layout the article import reads back.
constexpr lxw_row_t ZeileKopf = 6;
constexpr lxw_row_t ErsteArtikelZeile = 7;
constexpr lxw_row_t LetzteArtikelZeile = 1006;

// Characters a file name must not hold on Windows or Linux.
QString dateiNamenTeil(const QString& text)
{
    QString teil;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(c))
            teil += c;
    return teil.trimmed();
}

// A cell text without control characters, which XML cannot hold.
QByteArray zellText(const QString& text)
{
    QString sauber;
    for (QChar c : text)
        if (c.unicode() >= 0x20)
            sauber += c;
    return sauber.toUtf8();
}

// Collects the first failure of the writer's calls.
struct Pruefer
{
    lxw_error fehler = LXW_NO_ERROR;
    void operator()(lxw_error e)
    {
        if (fehler == LXW_NO_ERROR)
            fehler = e;
    }
};

// ganz: the vendor's number, which would otherwise take the amount format
// of its column.
void kopfSchreiben(lxw_worksheet* blatt, const TVeoPersonen* anbieter, lxw_format* fett,
                   lxw_format* ganz, Pruefer& pruefen)
{
    pruefen(worksheet_write_string(blatt, 0, 0, "Anbieter-Nr.", fett));
    pruefen(worksheet_write_string(blatt, 1, 0, "Initialen", fett));
    pruefen(worksheet_write_string(blatt, 2, 0, "Name", fett));
    if (anbieter) {
        const QString name =
            (anbieter->Vorname.trimmed() + u' ' + anbieter->Name.trimmed()).trimmed();
        pruefen(worksheet_write_number(blatt, 0, 1, int32_t{anbieter->PersonenNummer}, ganz));
        pruefen(worksheet_write_string(blatt, 1, 1, zellText(anbieter->Initialen).constData(),
                                       nullptr));
        pruefen(worksheet_write_string(blatt, 2, 1, zellText(name).constData(), nullptr));
    } else {
        pruefen(worksheet_write_string(
            blatt, 3, 0,
            "Anbieter-Nr. und Initialen erhalten Sie von der Börse; bitte tragen Sie sie "
            "oben zusammen mit Ihrem Namen ein.",
            nullptr));
    }
    pruefen(worksheet_write_string(
        blatt, 4, 0,
        "Bitte tragen Sie ab Zeile 8 je Artikel eine Beschreibung (höchstens 25 Zeichen) "
        "und einen Preis (0,10 bis 99.999,90) ein.",
        nullptr));
    pruefen(worksheet_write_string(
        blatt, 5, 0,
        anbieter ? "Zeilen 1 bis 7 bitte nicht ändern. Die Datei zurücksenden an die Börse."
                 : "Zeilen 4 bis 7 bitte nicht ändern. Die Datei zurücksenden an die Börse.",
        nullptr));
    pruefen(worksheet_write_string(blatt, ZeileKopf, 0, "Beschreibung", fett));
    pruefen(worksheet_write_string(blatt, ZeileKopf, 1, "Preis", fett));
}

// The spreadsheet program checks each entry as it is typed.
void pruefungenSetzen(lxw_worksheet* blatt, Pruefer& pruefen)
{
    lxw_data_validation text{};
    text.validate = LXW_VALIDATION_TYPE_LENGTH;
    text.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    text.minimum_number = 1;
    text.maximum_number = 25;
    text.input_title = const_cast<char*>("Beschreibung");
    text.input_message = const_cast<char*>("Höchstens 25 Zeichen, z. B. „Hose blau Gr. 116“.");
    text.error_title = const_cast<char*>("Beschreibung zu lang");
    text.error_message = const_cast<char*>("Die Beschreibung darf höchstens 25 Zeichen lang sein.");
    pruefen(
        worksheet_data_validation_range(blatt, ErsteArtikelZeile, 0, LetzteArtikelZeile, 0, &text));

    lxw_data_validation preis{};
    preis.validate = LXW_VALIDATION_TYPE_DECIMAL;
    preis.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    preis.minimum_number = 0.1;
    preis.maximum_number = 99999.9;
    preis.input_title = const_cast<char*>("Preis");
    preis.input_message = const_cast<char*>("Preis in Euro bzw. Franken, z. B. 2,50.");
    preis.error_title = const_cast<char*>("Preis ungültig");
    preis.error_message =
        const_cast<char*>("Bitte einen Preis von 0,10 bis 99.999,90 als Zahl eingeben.");
    pruefen(worksheet_data_validation_range(blatt, ErsteArtikelZeile, 1, LetzteArtikelZeile, 1,
                                            &preis));
}

QString fehlerText(const QString& pfad, lxw_error fehler)
{
    const QFileInfo info(pfad);
    if (fehler == LXW_ERROR_CREATING_XLSX_FILE || fehler == LXW_ERROR_CREATING_TMPFILE)
        return QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Der Ordner "
                              "„%2“ ist nicht beschreibbar oder die Datei ist in einem anderen "
                              "Programm geöffnet.")
            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    return QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden (%2).")
        .arg(info.fileName(), QString::fromUtf8(lxw_strerror(fehler)));
}

} // namespace

QString DateiName(const TVeoPersonen* anbieter)
{
    if (!anbieter)
        return QStringLiteral("Anbieter Vorlage.xlsx");
    const QString nummer =
        QStringLiteral("%1").arg(int32_t{anbieter->PersonenNummer}, 3, 10, QLatin1Char('0'));
    const QString initialen = dateiNamenTeil(anbieter->Initialen);
    return initialen.isEmpty() ? QStringLiteral("Anbieter %1.xlsx").arg(nummer)
                               : QStringLiteral("Anbieter %1 %2.xlsx").arg(nummer, initialen);
}

bool Schreiben(const QString& pfad, const TVeoPersonen* anbieter, QString* fehler)
{
    const QFileInfo info(pfad);
    if (!info.absoluteDir().exists()) {
        if (fehler)
            *fehler = QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Den "
                                     "Ordner „%2“ gibt es nicht.")
                          .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    const QByteArray ziel = QFile::encodeName(pfad);
    lxw_workbook_options optionen{};
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    optionen.tmpdir = const_cast<char*>(temp.constData());
    lxw_workbook* mappe = workbook_new_opt(ziel.constData(), &optionen);
    if (!mappe) {
        if (fehler)
            *fehler = fehlerText(pfad, LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
    Pruefer pruefen;
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, "Artikel");
    lxw_format* fett = workbook_add_format(mappe);
    format_set_bold(fett);
    lxw_format* betrag = workbook_add_format(mappe);
    format_set_num_format(betrag, "0.00");
    lxw_format* ganz = workbook_add_format(mappe);
    format_set_num_format(ganz, "0");

    kopfSchreiben(blatt, anbieter, fett, ganz, pruefen);
    pruefungenSetzen(blatt, pruefen);
    pruefen(worksheet_set_column(blatt, 0, 0, 30, nullptr));
    pruefen(worksheet_set_column(blatt, 1, 1, 12, betrag));
    worksheet_freeze_panes(blatt, ErsteArtikelZeile, 0);

    lxw_doc_properties eigenschaften{};
    eigenschaften.title = const_cast<char*>("Artikelliste für die Börse");
    pruefen(workbook_set_properties(mappe, &eigenschaften));

    pruefen(workbook_close(mappe)); // writes the file and frees the workbook
    if (pruefen.fehler == LXW_NO_ERROR)
        return true;
    if (pruefen.fehler != LXW_ERROR_CREATING_XLSX_FILE)
        QFile::remove(pfad); // written, but not as it should be
    if (fehler)
        *fehler = fehlerText(pfad, pruefen.fehler);
    return false;
}

} // namespace VeoVorlage
