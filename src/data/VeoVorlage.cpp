/*
 * Writes the article list a vendor fills in and sends back. It has one sheet "Artikel": the
 * vendor's number, initials and name, or empty fields and a hint when no vendor is given. Below
 * come hints, the header in row 7, and input checks on description and price for the article rows.
 * Schreiben builds the workbook with libxlsxwriter in a hidden file beside the target. It renames
 * that file onto the target only after workbook_close succeeded. The row constants must match the
 * layout the article import reads back.
 */
#include "VeoVorlage.h"

#include "VeoPersonenListe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

namespace VeoVorlage {

namespace {

// The rows (from 0, as libxlsxwriter counts) of the layout the article
// import reads back: the header in row 7 of the sheet, the articles below.
constexpr lxw_row_t ZeileKopf = 6;
constexpr lxw_row_t ErsteArtikelZeile = 7;
// 1000 article rows, rows 8 to 1007 of the sheet; the input checks cover exactly these.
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

// libxlsxwriter takes UTF-8; the control characters a cell cannot hold are
// left out.
QByteArray utf8(const QString& text)
{
    QString sauber;
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            sauber += c;
    return sauber.toUtf8();
}

struct Formate
{
    lxw_format* fett;
    lxw_format* betrag;  // two decimals, shown in the user's language
    lxw_format* nummer;  // the vendor's number, left as the texts below it
    lxw_format* hinweis; // wrapped across A and B
};

Formate formateAnlegen(lxw_workbook* buch)
{
    // Four formats are made in the order of the struct's fields, then each is set up.
    Formate f{workbook_add_format(buch), workbook_add_format(buch), workbook_add_format(buch),
              workbook_add_format(buch)};
    format_set_bold(f.fett);
    format_set_num_format(f.betrag, "0.00");
    format_set_num_format(f.nummer, "0");
    format_set_align(f.nummer, LXW_ALIGN_LEFT);
    format_set_text_wrap(f.hinweis);
    format_set_align(f.hinweis, LXW_ALIGN_VERTICAL_TOP);
    return f;
}

// A hint across columns A and B in a row of the given lines (a spreadsheet
// program does not fit the height of merged cells itself).
void hinweis(lxw_worksheet* blatt, const Formate& f, lxw_row_t zeile, const QString& text,
             int zeilen)
{
    // 15 points per line: a hint of 3 lines gets a 45-point row.
    worksheet_set_row(blatt, zeile, 15.0 * zeilen, nullptr);
    worksheet_merge_range(blatt, zeile, 0, zeile, 1, utf8(text).constData(), f.hinweis);
}

void kopfSchreiben(lxw_worksheet* blatt, const Formate& f, const TVeoPersonen* anbieter)
{
    worksheet_write_string(blatt, 0, 0, "Anbieter-Nr.", f.fett);
    worksheet_write_string(blatt, 1, 0, "Initialen", f.fett);
    worksheet_write_string(blatt, 2, 0, "Name", f.fett);
    if (anbieter) {
        const QString name =
            (anbieter->Vorname.trimmed() + u' ' + anbieter->Name.trimmed()).trimmed();
        // Written as a number with the left-aligned format, so it lines up with the texts below
        // it.
        worksheet_write_number(blatt, 0, 1, int32_t{anbieter->PersonenNummer}, f.nummer);
        worksheet_write_string(blatt, 1, 1, utf8(anbieter->Initialen).constData(), nullptr);
        worksheet_write_string(blatt, 2, 1, utf8(name).constData(), nullptr);
    } else {
        // Without a vendor, column B of rows 1 to 3 stays empty and row 4 asks for it to be filled
        // in.
        hinweis(blatt, f, 3,
                QStringLiteral("Anbieter-Nr. und Initialen erhalten Sie von der Börse; bitte "
                               "tragen Sie sie oben zusammen mit Ihrem Namen ein."),
                3);
    }
    hinweis(blatt, f, 4,
            QStringLiteral("Bitte tragen Sie ab Zeile 8 je Artikel eine Beschreibung (höchstens "
                           "25 Zeichen) und einen Preis (0,10 bis 99.999,90) ein."),
            3);
    // The rows named as fixed differ: with a vendor, the filled-in rows 1 to 3 must stay as they
    // are too.
    hinweis(blatt, f, 5,
            anbieter ? QStringLiteral("Zeilen 1 bis 7 bitte nicht ändern. Die Datei zurücksenden "
                                      "an die Börse.")
                     : QStringLiteral("Zeilen 4 bis 7 bitte nicht ändern. Die Datei zurücksenden "
                                      "an die Börse."),
            2);
    worksheet_write_string(blatt, ZeileKopf, 0, "Beschreibung", f.fett);
    worksheet_write_string(blatt, ZeileKopf, 1, "Preis", f.fett);
}

// A check the spreadsheet program applies to each entry as it is typed
// (titles up to 32 characters, messages up to 255).
void pruefen(lxw_worksheet* blatt, lxw_col_t spalte, uint8_t art, double von, double bis,
             const QString& titel, const QString& text, const QString& fehlerTitel,
             const QString& fehler)
{
    // The UTF-8 copies are kept as locals, so the pointers stored in v stay valid until the
    // validation call below returns.
    QByteArray t = utf8(titel), m = utf8(text), ft = utf8(fehlerTitel), f = utf8(fehler);
    lxw_data_validation v{};
    v.validate = art;
    v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    v.minimum_number = von;
    v.maximum_number = bis;
    v.input_title = t.data();
    v.input_message = m.data();
    v.error_title = ft.data();
    v.error_message = f.data();
    worksheet_data_validation_range(blatt, ErsteArtikelZeile, spalte, LetzteArtikelZeile, spalte,
                                    &v);
}

void blattSchreiben(lxw_workbook* buch, const TVeoPersonen* anbieter)
{
    const Formate f = formateAnlegen(buch);
    lxw_worksheet* blatt = workbook_add_worksheet(buch, "Artikel");
    worksheet_set_column(blatt, 0, 0, 32, nullptr);
    // Column B carries the amount format in every cell, so a typed price shows two decimals.
    worksheet_set_column(blatt, 1, 1, 12, f.betrag);
    kopfSchreiben(blatt, f, anbieter);
    // Freezes rows 1 to 7, so the vendor and the header stay in view while the articles scroll.
    worksheet_freeze_panes(blatt, ErsteArtikelZeile, 0);
    pruefen(blatt, 0, LXW_VALIDATION_TYPE_LENGTH, 1, 25, QStringLiteral("Beschreibung"),
            QStringLiteral("Höchstens 25 Zeichen, z. B. „Hose blau Gr. 116“."),
            QStringLiteral("Beschreibung zu lang"),
            QStringLiteral("Die Beschreibung darf höchstens 25 Zeichen lang sein."));
    // The same range the hint states: 0.10 to 99999.90.
    pruefen(blatt, 1, LXW_VALIDATION_TYPE_DECIMAL, 0.1, 99999.9, QStringLiteral("Preis"),
            QStringLiteral("Der Preis als Zahl, z. B. 2,50."), QStringLiteral("Preis ungültig"),
            QStringLiteral("Bitte einen Preis von 0,10 bis 99.999,90 als Zahl eingeben."));
    static char titel[] = "Artikelliste für die Börse";
    lxw_doc_properties eigenschaften{};
    eigenschaften.title = titel;
    workbook_set_properties(buch, &eigenschaften);
}

QString nichtBeschreibbar(const QFileInfo& info)
{
    return QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Der Ordner „%2“ "
                          "ist nicht beschreibbar oder die Datei ist in einem anderen Programm "
                          "geöffnet.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

} // namespace

QString AnbieterDateiName(const QString& vorsatz, const TVeoPersonen& anbieter,
                          const QString& endung)
{
    const QString nummer =
        QStringLiteral("%1").arg(int32_t{anbieter.PersonenNummer}, 3, 10, QLatin1Char('0'));
    const QString initialen = dateiNamenTeil(anbieter.Initialen);
    // Without usable initials the name is just prefix and number, with no trailing space.
    return (initialen.isEmpty() ? QStringLiteral("%1 %2").arg(vorsatz, nummer)
                                : QStringLiteral("%1 %2 %3").arg(vorsatz, nummer, initialen)) +
           QLatin1Char('.') + endung;
}

QString DateiName(const TVeoPersonen* anbieter)
{
    return anbieter
               ? AnbieterDateiName(QStringLiteral("Anbieter"), *anbieter, QStringLiteral("xlsx"))
               : QStringLiteral("Anbieter Vorlage.xlsx");
}

bool Schreiben(const QString& pfad, const TVeoPersonen* anbieter, QString* fehler)
{
    const QFileInfo info(pfad);
    QString meldung;
    // Checked first, so a missing folder gets its own message instead of the general one.
    if (!info.absoluteDir().exists()) {
        meldung = QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden: Den Ordner "
                                 "„%2“ gibt es nicht.")
                      .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    } else {
        // Written beside and put in place at the end: a failure leaves no
        // half file and keeps an earlier one.
        const QString neben = info.absoluteDir().filePath(QStringLiteral(".%1.%2").arg(
            info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
        lxw_workbook* buch = workbook_new(QFile::encodeName(neben).constData());
        if (!buch) {
            meldung = nichtBeschreibbar(info);
        } else {
            blattSchreiben(buch, anbieter);
            // workbook_close writes the file. A file that could not be created gets the general
            // message; any other error is reported as an incomplete write, with the library's
            // text.
            const lxw_error e = workbook_close(buch);
            if (e != LXW_NO_ERROR)
                meldung = e == LXW_ERROR_CREATING_XLSX_FILE
                              ? nichtBeschreibbar(info)
                              : QStringLiteral("Die Vorlage „%1“ konnte nicht vollständig "
                                               "geschrieben werden (%2). Ist der Datenträger "
                                               "voll?")
                                    .arg(info.fileName(), QString::fromUtf8(lxw_strerror(e)));
            else if (std::rename(QFile::encodeName(neben).constData(),
                                 QFile::encodeName(pfad).constData()) != 0)
                meldung = nichtBeschreibbar(info);
        }
        // Removed on every path; after a successful rename nothing is left under that name.
        QFile::remove(neben);
    }
    // fehler may be null; on success it is set to an empty text.
    if (fehler)
        *fehler = meldung;
    return meldung.isEmpty();
}

} // namespace VeoVorlage
