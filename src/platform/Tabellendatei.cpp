/*
 * Reads the first sheet of a .xlsx, .ods, .csv or .txt file into a Tabelle of numbered, non-empty
 * rows, under bounds on file size, unpacked bytes, rows, columns and cell length. Lesen clears the
 * table and calls dateiLesen, which tells the format by the first bytes and the extension. It
 * hands the file to XlsxLeser or OdsLeser, both reading through ZipLeser, or to textLesen. All
 * readers share one Leser, which holds the bounds, builds the messages and appends the rows. A
 * failing step throws Abbruch with a German message; only Lesen catches it, and it then empties
 * the table.
 */
#include "Tabellendatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <array>
#include <cmath>
#include <limits>

namespace Tabellendatei {

namespace {

// Raised inside the readers and turned into the German message at the top,
// so that the many small parsing steps need not pass errors along.
struct Abbruch
{
    QString meldung;
};

// What the readers share: the file's name for messages, the bounds and the
// table filled so far.
class Leser
{
public:
    // Only the file name, without its folder, goes into the messages as %1.
    Leser(const QString& pfad, const Grenzen& grenzen, Tabelle& tabelle)
        : m_Name(QFileInfo(pfad).fileName()), m_Grenzen(grenzen), m_Tabelle(tabelle)
    {
    }

    const Grenzen& grenzen() const { return m_Grenzen; }
    QString name() const { return m_Name; }

    // arg fills the lowest placeholder, so text must use %1 for the file name and no other
    // placeholder.
    [[noreturn]] void abbrechen(const QString& text) const { throw Abbruch{text.arg(m_Name)}; }
    [[noreturn]] void beschaedigt() const
    {
        abbrechen(QStringLiteral("Die Datei „%1“ ist beschädigt und kann nicht gelesen werden."));
    }
    [[noreturn]] void zuVieleSpalten(int zeile) const
    {
        throw Abbruch{QStringLiteral("Die Datei „%1“ hat in Zeile %2 mehr als %3 Spalten. "
                                     "Bitte nur die benötigten Spalten einreichen.")
                          .arg(m_Name, zahl(zeile), zahl(m_Grenzen.Spalten))};
    }
    [[noreturn]] void zelleZuLang(int zeile) const
    {
        throw Abbruch{
            QStringLiteral("Die Datei „%1“ hat in Zeile %2 eine Zelle mit mehr als %3 Zeichen.")
                .arg(m_Name, zahl(zeile), zahl(m_Grenzen.ZellZeichen))};
    }

    // Checks a cell's text against the bound; text may hold one character
    // more than allowed, so that a reader can stop as soon as it is too long.
    void zellePruefen(int zeile, const QString& text) const
    {
        // Readers stop appending at grenze + 1 characters, so a text of exactly ZellZeichen + 1
        // characters trips this; e.g. with 1000 allowed, 1001 characters fail.
        if (text.size() > m_Grenzen.ZellZeichen)
            zelleZuLang(zeile);
    }

    // Adds a row that holds anything (trailing empty cells dropped).
    void zeileAnfuegen(int nummer, std::vector<TabellenZelle> zellen)
    {
        // Trailing empty cells go first, so a row of empty cells adds nothing and the column check
        // counts up to the last filled cell; e.g. "A", "", "" counts as one column.
        while (!zellen.empty() && zellen.back().Text.isEmpty())
            zellen.pop_back();
        if (zellen.empty())
            return;
        if (int(zellen.size()) > m_Grenzen.Spalten)
            zuVieleSpalten(nummer);
        // Checked before the push, so the table never holds more than Zeilen rows; the row that
        // would be one too many throws.
        if (int(m_Tabelle.Zeilen.size()) >= m_Grenzen.Zeilen)
            throw Abbruch{QStringLiteral("Die Datei „%1“ hat mehr als %2 gefüllte Zeilen "
                                         "(bei Zeile %3). So viele Artikel werden nicht "
                                         "aus einer Datei gelesen.")
                              .arg(m_Name, zahl(m_Grenzen.Zeilen), zahl(nummer))};
        m_Tabelle.Zeilen.push_back(TabellenZeile{nummer, std::move(zellen)});
    }

    // German digit grouping, e.g. 100000 as "100.000".
    static QString zahl(qint64 wert) { return QLocale(QLocale::German).toString(wert); }

private:
    QString m_Name;
    Grenzen m_Grenzen;
    // The caller's table, filled in place.
    Tabelle& m_Tabelle;
};

// A number as the cell's text: with a point, without exponent where it
// reads well, as short as gives the same number back.
QString zahlText(double wert)
{
    // Zero, -0.0 included, gives "0". Magnitudes from 1e-9 up to below 1e15 use fixed notation and
    // others use exponent notation, both with the shortest digits that give the same double back.
    if (wert == 0.0)
        return QStringLiteral("0");
    const double betrag = std::fabs(wert);
    const char format = betrag >= 1e-9 && betrag < 1e15 ? 'f' : 'g';
    return QString::number(wert, format, QLocale::FloatingPointShortest);
}

TabellenZelle zahlZelle(const QString& wert)
{
    bool ok = false;
    // Parsed with a point as the decimal sign, so "3,5" stays text; "3.50" becomes text "3.5" with
    // number 3.5, and anything not finite stays text without a number.
    const double zahl = wert.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(zahl))
        return TabellenZelle{wert, std::nullopt};
    return TabellenZelle{zahlText(zahl), zahl};
}

// ---------------------------------------------------------------------------
// ZIP containers

// One entry of the ZIP file as a device that unpacks as it is read and
// counts what it unpacked; past the bound it fails (a ZIP bomb unpacks no
// further, whatever sizes the file declares).
class ZipEintrag : public QIODevice
{
public:
    // gezaehlt belongs to the ZipLeser and is shared by all its entries, so the bound covers
    // everything unpacked from the file, not each entry alone.
    ZipEintrag(unzFile zip, qint64& gezaehlt, qint64 grenze)
        : m_Zip(zip), m_Gezaehlt(gezaehlt), m_Grenze(grenze)
    {
        // Opened unbuffered, so every read of QXmlStreamReader passes through readData and is
        // counted.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool ueberschritten() const { return m_Ueberschritten; }
    bool beschaedigt() const { return m_Beschaedigt; }

protected:
    qint64 readData(char* daten, qint64 hoechstens) override
    {
        // Once failed, it stays failed, so the XML reader sees the data end instead of reading
        // past a broken or oversized entry.
        if (m_Ueberschritten || m_Beschaedigt)
            return -1;
        // At most 1 MiB per call, which keeps the length within the unsigned int minizip takes.
        const int n = unzReadCurrentFile(m_Zip, daten,
                                         static_cast<unsigned>(qMin<qint64>(hoechstens, 1 << 20)));
        if (n < 0) {
            m_Beschaedigt = true;
            return -1;
        }
        m_Gezaehlt += n;
        // The chunk that crosses the bound is not handed out; ueberschritten lets xmlLesen report
        // a bomb instead of damage.
        if (m_Gezaehlt > m_Grenze) {
            m_Ueberschritten = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_Zip;
    qint64& m_Gezaehlt;
    qint64 m_Grenze;
    bool m_Ueberschritten = false;
    bool m_Beschaedigt = false;
};

// The ZIP container of .xlsx and .ods, read with minizip, the ZIP library
// the template writer (libxlsxwriter) uses too: one implementation of the
// same functions in the process.
class ZipLeser
{
public:
    ZipLeser(const QString& pfad, Leser& leser)
        : m_Zip(unzOpen64(QFile::encodeName(pfad).constData())), m_Leser(leser)
    {
        // The caller saw a ZIP signature, but minizip could not open the file, so it counts as
        // damaged.
        if (!m_Zip)
            m_Leser.beschaedigt();
    }
    ~ZipLeser()
    {
        if (m_Zip)
            unzClose(m_Zip);
    }
    ZipLeser(const ZipLeser&) = delete;
    ZipLeser& operator=(const ZipLeser&) = delete;

    bool enthaelt(const QString& eintrag)
    {
        // The last argument asks for a case-sensitive match; a found entry becomes minizip's
        // current file, which the open calls that follow rely on.
        return unzLocateFile(m_Zip, eintrag.toUtf8().constData(), 1) == UNZ_OK;
    }

    // Reads an entry as XML: lesen gets the reader positioned before the
    // first token. A missing entry or broken XML is damage; too many bytes
    // unpacked is a bomb.
    template <typename F> void xmlLesen(const QString& eintrag, F&& lesen)
    {
        // enthaelt must come first, as it makes the entry current for unzOpenCurrentFile.
        if (!enthaelt(eintrag) || unzOpenCurrentFile(m_Zip) != UNZ_OK)
            m_Leser.beschaedigt();
        // Made before reading, so the entry is closed on every way out, also when lesen throws.
        Geoeffnet offen{m_Zip};
        ZipEintrag datei(m_Zip, m_Entpackt, m_Leser.grenzen().EntpacktBytes);
        QXmlStreamReader xml(&datei);
        // A read cut off at the bound makes the XML look broken, so an Abbruch raised meanwhile is
        // replaced by the bomb message.
        try {
            lesen(xml);
        } catch (const Abbruch&) {
            if (datei.ueberschritten())
                bombe();
            throw;
        }
        // The bound is checked before damage, so a cut-off entry is never reported as broken XML.
        if (datei.ueberschritten())
            bombe();
        if (xml.hasError() || datei.beschaedigt() || offen.schliessen() != UNZ_OK)
            m_Leser.beschaedigt();
    }

    // Text of a small entry (the ODS mimetype), or empty when missing.
    QByteArray klein(const QString& eintrag)
    {
        if (!enthaelt(eintrag))
            return {};
        if (unzOpenCurrentFile(m_Zip) != UNZ_OK)
            m_Leser.beschaedigt();
        Geoeffnet offen{m_Zip};
        // 256 bytes are enough for the mimetype prefix the caller compares; an empty entry gives
        // an empty text.
        QByteArray text(256, Qt::Uninitialized);
        const int n = unzReadCurrentFile(m_Zip, text.data(), 256);
        if (n < 0)
            m_Leser.beschaedigt();
        text.truncate(n);
        return text;
    }

private:
    // Closes the entry opened last, also when reading it stopped early
    // (minizip checks the entry's checksum then, when it was read whole).
    struct Geoeffnet
    {
        unzFile zip;
        bool zu = false;
        int schliessen()
        {
            zu = true;
            return unzCloseCurrentFile(zip);
        }
        ~Geoeffnet()
        {
            if (!zu)
                unzCloseCurrentFile(zip);
        }
    };

    [[noreturn]] void bombe() const
    {
        throw Abbruch{
            QStringLiteral("Die Datei „%1“ entpackt sich zu mehr als %2 MB und wird "
                           "nicht gelesen. Sie ist beschädigt oder keine gewöhnliche "
                           "Tabelle.")
                .arg(m_Leser.name(), Leser::zahl(m_Leser.grenzen().EntpacktBytes / (1024 * 1024)))};
    }

    unzFile m_Zip;
    Leser& m_Leser;
    qint64 m_Entpackt = 0;
};

// Room left in a text that may grow to one character past grenze (enough
// to tell that it is too long).
qsizetype platz(const QString& text, int grenze)
{
    // E.g. grenze 5 with a 3-character text leaves 3 and with 6 characters leaves 0, so appending
    // stops at grenze + 1.
    return qMax<qsizetype>(0, qsizetype(grenze) + 1 - text.size());
}

// Reads to the end of the current element; the text of its descendants
// named by text (empty: all its text), without those named by
// ueberspringen, is appended to ziel up to grenze + 1 characters.
void textSammeln(QXmlStreamReader& xml, QString& ziel, int grenze, QLatin1StringView text,
                 QLatin1StringView ueberspringen)
{
    // tiefe counts open descendants, so the current element's own end tag ends the loop. imText
    // counts open elements named text and starts at 1 when text is empty, so then all characters
    // count. Skipped elements add neither text nor depth.
    int tiefe = 0;
    int imText = text.isEmpty() ? 1 : 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == ueberspringen) {
                xml.skipCurrentElement();
                continue;
            }
            ++tiefe;
            if (xml.name() == text)
                ++imText;
        } else if (xml.isEndElement()) {
            if (tiefe-- == 0)
                return;
            if (xml.name() == text)
                --imText;
        } else if (xml.isCharacters() && imText > 0) {
            // Capped by platz, so ziel never grows past grenze + 1 characters, however much text
            // the XML holds.
            ziel += xml.text().left(platz(ziel, grenze));
        }
    }
}

// Excel writes characters XML cannot hold as _xHHHH_.
QString ooxmlEntschluesseln(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        // Needs seven characters from i: '_', 'x', four hex digits and '_'. E.g. "_x000D_" becomes
        // a carriage return and "A_x0041_" becomes "AA"; a sequence without valid hex stays as
        // written.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                ergebnis += QChar(code);
                i += 6;
                continue;
            }
        }
        ergebnis += text[i];
    }
    return ergebnis;
}

// ---------------------------------------------------------------------------
// .xlsx

class XlsxLeser
{
public:
    XlsxLeser(ZipLeser& zip, Leser& leser) : m_Zip(zip), m_Leser(leser) {}

    void lesen()
    {
        // The sheet's part is found first, but the shared strings are read before the sheet,
        // because cells of type s index into m_Texte.
        const QString blatt = ersteBlattDatei();
        if (m_Zip.enthaelt(QStringLiteral("xl/sharedStrings.xml")))
            m_Zip.xmlLesen(QStringLiteral("xl/sharedStrings.xml"),
                           [this](QXmlStreamReader& xml) { gemeinsameTexte(xml); });
        m_Zip.xmlLesen(blatt, [this](QXmlStreamReader& xml) { blattLesen(xml); });
    }

private:
    static QString relationsKennung(const QXmlStreamAttributes& attribute)
    {
        // Only an attribute named id that has a namespace counts, so the sheet's r:id matches and
        // an id without namespace is passed over.
        for (const QXmlStreamAttribute& a : attribute)
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                return a.value().toString();
        return {};
    }

    // The part of the first sheet: its r:id in the workbook, its target in
    // the workbook's relations (relative to xl/ or absolute).
    QString ersteBlattDatei()
    {
        QString kennung;
        m_Zip.xmlLesen(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader& xml) {
            // Stops at the first sheet element, so only the first sheet is read; the rest of the
            // entry is left unread.
            while (kennung.isEmpty() && !xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("sheet"))
                    kennung = relationsKennung(xml.attributes());
        });
        QString ziel;
        m_Zip.xmlLesen(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader& xml) {
            while (ziel.isEmpty() && !xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("Relationship") &&
                    xml.attributes().value(QLatin1String("Id")) == kennung)
                    ziel = xml.attributes().value(QLatin1String("Target")).toString();
        });
        // A workbook without a sheet, or an r:id with no matching relationship, counts as damaged.
        if (kennung.isEmpty() || ziel.isEmpty())
            m_Leser.beschaedigt();
        // A leading slash means a path from the package root, else one relative to xl/; e.g.
        // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
        // "xl/worksheets/sheet1.xml".
        if (ziel.startsWith(u'/'))
            return QDir::cleanPath(ziel.mid(1));
        return QDir::cleanPath(QStringLiteral("xl/") + ziel);
    }

    void gemeinsameTexte(QXmlStreamReader& xml)
    {
        // More distinct texts than cells can be read is no real table.
        const qint64 hoechstens = qint64(m_Leser.grenzen().Zeilen) * m_Leser.grenzen().Spalten;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("si"))
                continue;
            // Checked before the text is added, so at most rows times columns texts are kept, e.g.
            // 1,000,000 with 20,000 rows and 50 columns.
            if (qint64(m_Texte.size()) >= hoechstens)
                m_Leser.beschaedigt();
            QString text;
            // Only t elements count, so the runs of a formatted text are joined into one string.
            textSammeln(xml, text, m_Leser.grenzen().ZellZeichen, QLatin1StringView("t"),
                        QLatin1StringView("rPh"));
            m_Texte.push_back(ooxmlEntschluesseln(text));
        }
    }

    // "C7": column C (from 0: 2); -1 when the reference holds no letters.
    static qint64 spalteAus(QStringView bezug)
    {
        // Letters are read as base-26 digits with A as 1, and the first non-letter ends them. E.g.
        // "AB12": A gives 1, B gives 1 * 26 + 2 = 28, and minus 1 is column 27.
        qint64 spalte = 0;
        int buchstaben = 0;
        for (QChar c : bezug) {
            const char16_t z = c.toUpper().unicode();
            if (z < u'A' || z > u'Z')
                break;
            // Five or more letters give int max, which is never below the column bound.
            if (++buchstaben > 4)
                return std::numeric_limits<int>::max();
            spalte = spalte * 26 + (z - u'A' + 1);
        }
        return buchstaben == 0 ? -1 : spalte - 1;
    }

    void blattLesen(QXmlStreamReader& xml)
    {
        int letzteZeile = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("row")) {
                bool ok = false;
                const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                // A row without a valid r follows the previous one, e.g. a missing r after r="5"
                // gives row 6; numbers are the sheet's own, counted from 1.
                letzteZeile = ok && r > 0 ? r : letzteZeile + 1;
                zeileLesen(xml, letzteZeile);
            }
        }
    }

    void zeileLesen(QXmlStreamReader& xml, int nummer)
    {
        std::vector<TabellenZelle> zellen;
        qint64 spalte = -1;
        // readNextStartElement returns false at the row's end tag, so the loop stays within this
        // row.
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const qint64 angegeben = spalteAus(xml.attributes().value(QLatin1String("r")));
            // A cell without a usable r takes the column after the previous cell, e.g. column 3
            // after C.
            spalte = angegeben >= 0 ? angegeben : spalte + 1;
            TabellenZelle zelle = zelleLesen(xml, nummer);
            // Empty cells neither widen the row nor count against the column bound.
            if (zelle.Text.isEmpty())
                continue;
            if (spalte >= m_Leser.grenzen().Spalten)
                m_Leser.zuVieleSpalten(nummer);
            // Gaps before a filled cell stay as empty cells, so every cell keeps its column
            // position.
            if (qint64(zellen.size()) <= spalte)
                zellen.resize(size_t(spalte + 1));
            zellen[size_t(spalte)] = std::move(zelle);
        }
        m_Leser.zeileAnfuegen(nummer, std::move(zellen));
    }

    TabellenZelle zelleLesen(QXmlStreamReader& xml, int nummer)
    {
        const QString typ = xml.attributes().value(QLatin1String("t")).toString();
        QString wert;
        const int grenze = m_Leser.grenzen().ZellZeichen;
        // Only v and, for inline strings, is are read, so a formula cell yields the value cached
        // in v.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                textSammeln(xml, wert, grenze, {}, {});
            else if (xml.name() == QLatin1String("is") && typ == QLatin1String("inlineStr"))
                textSammeln(xml, wert, grenze, QLatin1StringView("t"), QLatin1StringView("rPh"));
            else
                xml.skipCurrentElement(); // the formula, never run
        }
        TabellenZelle zelle = zelleAusWert(typ, wert);
        // A shared string passes this check too, so an overlong one fails at the first cell that
        // uses it, naming that cell's row.
        m_Leser.zellePruefen(nummer, zelle.Text);
        return zelle;
    }

    TabellenZelle zelleAusWert(const QString& typ, const QString& wert) const
    {
        if (typ == QLatin1String("s")) {
            bool ok = false;
            const qint64 index = wert.toLongLong(&ok);
            // A value that is not a number, or an index outside the texts read, counts as damage;
            // without a sharedStrings part, every s cell fails here.
            if (!ok || index < 0 || index >= qint64(m_Texte.size()))
                m_Leser.beschaedigt();
            return TabellenZelle{m_Texte[size_t(index)], std::nullopt};
        }
        // Booleans become German words, and any value other than 1 counts as false.
        if (typ == QLatin1String("b"))
            return TabellenZelle{wert.trimmed() == QLatin1String("1") ? QStringLiteral("WAHR")
                                                                      : QStringLiteral("FALSCH"),
                                 std::nullopt};
        // An empty numeric cell stays empty; others pass through zahlZelle, so "1E3" is kept as
        // "1000" with the number 1000.
        if (typ.isEmpty() || typ == QLatin1String("n"))
            return wert.isEmpty() ? TabellenZelle{} : zahlZelle(wert);
        return TabellenZelle{ooxmlEntschluesseln(wert), std::nullopt}; // str, inlineStr, e, d
    }

    ZipLeser& m_Zip;
    Leser& m_Leser;
    std::vector<QString> m_Texte;
};

// ---------------------------------------------------------------------------
// .ods

constexpr QLatin1StringView OfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
// Elements are matched by local name and, where it matters, by these namespace URIs, so any prefix
// the writer chose works.
constexpr QLatin1StringView TableNs("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
constexpr QLatin1StringView TextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

class OdsLeser
{
public:
    OdsLeser(ZipLeser& zip, Leser& leser) : m_Zip(zip), m_Leser(leser) {}

    void lesen()
    {
        // Checked first: an encrypted content.xml would only show as broken XML and be reported as
        // damage.
        if (verschluesselt())
            m_Leser.abbrechen(passwortMeldung());
        m_Zip.xmlLesen(QStringLiteral("content.xml"), [this](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                // Only the first table:table is read; returning leaves the rest of content.xml
                // unread.
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("table") && xml.namespaceUri() == TableNs) {
                    tabelleLesen(xml);
                    return;
                }
            }
        });
    }

    static QString passwortMeldung()
    {
        return QStringLiteral("Die Datei „%1“ ist mit einem Passwort geschützt. Bitte ohne "
                              "Passwort speichern und diese Datei einlesen.");
    }

private:
    bool verschluesselt()
    {
        bool ja = false;
        if (!m_Zip.enthaelt(QStringLiteral("META-INF/manifest.xml")))
            return false;
        m_Zip.xmlLesen(QStringLiteral("META-INF/manifest.xml"), [&](QXmlStreamReader& xml) {
            while (!ja && !xml.atEnd())
                ja = xml.readNext() == QXmlStreamReader::StartElement &&
                     xml.name() == QLatin1String("encryption-data");
        });
        return ja;
    }

    static qint64 wiederholt(const QXmlStreamAttributes& a, QLatin1StringView name)
    {
        // A missing, zero, negative or unreadable count reads as 1.
        return qMax<qint64>(1, a.value(TableNs, name).toLongLong());
    }

    // Rows may sit in groups and header sections; empty repeats are only
    // counted, never kept.
    void tabelleLesen(QXmlStreamReader& xml)
    {
        // zeile counts the rows so far, repeats included, so row numbers match the sheet even past
        // long empty stretches. tiefe counts open row groups, so only the table's own end tag
        // returns.
        qint64 zeile = 0;
        int tiefe = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && tiefe-- == 0)
                return;
            if (!xml.isStartElement())
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("table-row")) {
                const qint64 mal =
                    wiederholt(xml.attributes(), QLatin1StringView("number-rows-repeated"));
                zeileLesen(xml, zeile, mal);
                zeile += mal;
            } else if (name == QLatin1String("table-row-group") ||
                       name == QLatin1String("table-header-rows") ||
                       name == QLatin1String("table-rows")) {
                ++tiefe;
            } else {
                // Columns, shapes and other children of the table are skipped whole.
                xml.skipCurrentElement();
            }
        }
    }

    // zeile: rows before this one.
    void zeileLesen(QXmlStreamReader& xml, qint64 zeile, qint64 mal)
    {
        // Capped at int max, because repeat counts can push zeile past it.
        const int nummer = int(qMin<qint64>(zeile + 1, std::numeric_limits<int>::max()));
        std::vector<TabellenZelle> zellen;
        qint64 spalte = 0;
        while (xml.readNextStartElement()) {
            const bool bedeckt = xml.name() == QLatin1String("covered-table-cell");
            if (!bedeckt && xml.name() != QLatin1String("table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            // A repeated cell fills every column it spans, e.g. number-columns-repeated="3" with
            // text "x" at column 2 fills columns 2, 3 and 4 through the resize and fill below.
            const qint64 breite =
                wiederholt(xml.attributes(), QLatin1StringView("number-columns-repeated"));
            TabellenZelle zelle = zelleLesen(xml, nummer);
            // Covered cells, hidden by a merge, and empty cells only move the column on, so a
            // merged text stays in its first cell.
            if (!bedeckt && !zelle.Text.isEmpty()) {
                if (spalte + breite > m_Leser.grenzen().Spalten)
                    m_Leser.zuVieleSpalten(nummer);
                zellen.resize(size_t(spalte + breite));
                std::fill(zellen.begin() + spalte, zellen.end(), zelle);
            }
            spalte += breite;
        }
        if (zellen.empty())
            return;
        // At most Zeilen + 1 copies are added, and the last of them makes zeileAnfuegen throw, so
        // a row repeated a million times fails at once instead of after a million appends.
        const qint64 hoechstens = qint64(m_Leser.grenzen().Zeilen) + 1; // the next one fails
        for (qint64 i = 0; i < qMin(mal, hoechstens); ++i)
            m_Leser.zeileAnfuegen(int(qMin<qint64>(zeile + 1 + i, std::numeric_limits<int>::max())),
                                  zellen);
    }

    TabellenZelle zelleLesen(QXmlStreamReader& xml, int nummer)
    {
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView typ = a.value(OfficeNs, QLatin1String("value-type"));
        // For numeric types office:value wins over the shown text, e.g. a cell shown as "12,50 €"
        // with value "12.5" yields 12.5; a value that does not parse keeps the shown text.
        const bool zahl = typ == QLatin1String("float") || typ == QLatin1String("currency") ||
                          typ == QLatin1String("percentage");
        const QString wert = a.value(OfficeNs, QLatin1String("value")).toString();
        QString text;
        bool erster = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("p") || xml.namespaceUri() != TextNs) {
                xml.skipCurrentElement(); // notes, drawings, detective marks
                continue;
            }
            // A cell's paragraphs are joined by line breaks.
            if (!erster)
                text += u'\n';
            erster = false;
            absatzLesen(xml, text, nummer);
        }
        if (zahl) {
            TabellenZelle zelle = zahlZelle(wert);
            if (zelle.Zahl)
                return zelle;
        }
        return TabellenZelle{text, std::nullopt};
    }

    // A text:p with its spans, links, counted spaces, tabs and line breaks.
    void absatzLesen(QXmlStreamReader& xml, QString& text, int nummer)
    {
        const int grenze = m_Leser.grenzen().ZellZeichen;
        // tiefe counts spans and links opened inside the paragraph, so only the paragraph's own
        // end tag returns.
        int tiefe = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) {
                text += xml.text().left(platz(text, grenze));
            } else if (xml.isEndElement()) {
                if (tiefe-- == 0)
                    return;
            } else if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("s")) {
                    // text:s stands for c spaces, at least one, capped at the room left, so a huge
                    // c cannot grow the text past grenze + 1.
                    const qint64 c = qMax<qint64>(
                        1, xml.attributes().value(TextNs, QLatin1String("c")).toLongLong());
                    text += QString(qMin<qint64>(c, platz(text, grenze)), u' ');
                    xml.skipCurrentElement();
                } else if (name == QLatin1String("tab")) {
                    text += u'\t';
                    xml.skipCurrentElement();
                } else if (name == QLatin1String("line-break")) {
                    text += u'\n';
                    xml.skipCurrentElement();
                } else if (name == QLatin1String("annotation") || name == QLatin1String("note")) {
                    xml.skipCurrentElement();
                } else {
                    ++tiefe; // span, a and the like: their text counts
                }
            }
            // Checked after every token, so tabs and line breaks, which are not capped, still stop
            // the reading once the text passes the bound.
            m_Leser.zellePruefen(nummer, text);
        }
    }

    ZipLeser& m_Zip;
    Leser& m_Leser;
};

// ---------------------------------------------------------------------------
// .csv / .txt

QString alsUtf16(const QByteArray& daten, bool kleinesEnde, int ab)
{
    // ab skips a two-byte byte order mark, or is 0 when there is none.
    QStringDecoder dekodierer(kleinesEnde ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return dekodierer(QByteArrayView(daten).sliced(ab));
}

QString alsWindows1252(const QByteArray& daten)
{
    static constexpr std::array<char16_t, 32> c1 = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Bytes 0x80 to 0x9F are looked up in c1; every other byte maps to the code point of the same
    // value.
    QString text(daten.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < daten.size(); ++i) {
        const uchar b = uchar(daten[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? c1[b - 0x80] : char16_t(b));
    }
    return text;
}

// UTF-16 without a byte order mark shows by its zero bytes: in the odd
// places for little endian, the even ones for big endian.
int utf16OhneBom(const QByteArray& daten)
{
    // At most the first 4096 bytes, rounded down to an even count so the pairs line up.
    const qsizetype n = qMin<qsizetype>(daten.size(), 4096) & ~qsizetype(1);
    qsizetype gerade = 0;
    qsizetype ungerade = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        gerade += daten[i] == 0;
        ungerade += daten[i + 1] == 0;
    }
    // Little endian needs a zero odd byte in more than a quarter of the pairs and fewer than an
    // eighth as many zero even bytes; e.g. "A\0B\0" gives 2 and 0, so 1. Big endian is the mirror,
    // and text without zeros gives 0.
    if (n >= 2 && ungerade * 4 > n / 2 && gerade * 8 < ungerade)
        return 1; // little endian
    if (n >= 2 && gerade * 4 > n / 2 && ungerade * 8 < gerade)
        return 2;
    return 0;
}

QString dekodieren(const QByteArray& daten)
{
    // Byte order marks decide first, then UTF-16 guessed from zero bytes, then strict UTF-8. Any
    // invalid UTF-8 sequence sends the whole file to the single-byte decoding, so a file in an
    // 8-bit code page with umlauts still reads.
    if (daten.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(daten.constData() + 3, daten.size() - 3);
    if (daten.startsWith("\xFF\xFE"))
        return alsUtf16(daten, true, 2);
    if (daten.startsWith("\xFE\xFF"))
        return alsUtf16(daten, false, 2);
    if (const int utf16 = utf16OhneBom(daten))
        return alsUtf16(daten, utf16 == 1, 0);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(daten);
    return utf8.hasError() ? alsWindows1252(daten) : text;
}

// Binary data named .csv: NUL or many control characters.
bool siehtBinaerAus(const QString& text)
{
    // Only the first 8192 characters. A NUL means binary, else control characters other than tab,
    // CR and LF must stay at or below 1 percent; e.g. 82 of 8192 fails.
    const qsizetype n = qMin<qsizetype>(text.size(), 8192);
    qsizetype steuer = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            return true;
        steuer += c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    }
    return steuer * 100 > n;
}

// Splits text into records by RFC 4180: quoted fields may hold the
// separator, doubled quotes and line breaks; CRLF, CR and LF end a record.
class CsvZerleger
{
public:
    CsvZerleger(const QString& text, QChar trenner) : m_Text(text), m_Trenner(trenner) {}

    bool amEnde() const { return m_Pos >= m_Text.size(); }

    // The next record's fields; a field stops growing past grenze + 1.
    QStringList naechster(int grenze)
    {
        QStringList felder;
        QString feld;
        // warAnfuehrung notes that the field began with a quote, so a quote after the closing one,
        // as in "ab"c", is plain text and does not reopen quoting.
        bool inAnfuehrung = false;
        bool warAnfuehrung = false;
        while (m_Pos < m_Text.size()) {
            const QChar c = m_Text[m_Pos++];
            if (inAnfuehrung) {
                if (c == u'\r') { // a line break in a cell is \n, whatever the file uses
                    anhaengen(feld, u'\n', grenze);
                    if (m_Pos < m_Text.size() && m_Text[m_Pos] == u'\n')
                        ++m_Pos;
                } else if (c != u'"') {
                    anhaengen(feld, c, grenze);
                } else if (m_Pos < m_Text.size() && m_Text[m_Pos] == u'"') {
                    // A doubled quote inside quotes is one literal quote, e.g. "a""b" gives a"b.
                    anhaengen(feld, m_Text[m_Pos++], grenze);
                } else {
                    // A single quote closes the quoting; what follows up to the separator is
                    // appended unquoted.
                    inAnfuehrung = false;
                }
            } else if (c == u'"' && feld.isEmpty() && !warAnfuehrung) {
                // A quote opens quoting only at a field's start, so in 5"3 it is an ordinary
                // character.
                inAnfuehrung = warAnfuehrung = true;
            } else if (c == m_Trenner) {
                felder.append(feld);
                feld.clear();
                warAnfuehrung = false;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && m_Pos < m_Text.size() && m_Text[m_Pos] == u'\n')
                    ++m_Pos;
                // A line end outside quotes ends the record, and CRLF counts as one.
                break;
            } else {
                anhaengen(feld, c, grenze);
            }
        }
        // The last field is always added, so an empty line yields one empty field, which
        // zeileAnfuegen drops.
        felder.append(feld);
        return felder;
    }

private:
    static void anhaengen(QString& feld, QChar c, int grenze)
    {
        // Appends while the field holds at most grenze characters, so it stops at grenze + 1 and
        // zellePruefen can still tell it was too long.
        if (feld.size() <= grenze)
            feld += c;
    }

    // A reference: the text must outlive the parser.
    const QString& m_Text;
    QChar m_Trenner;
    qsizetype m_Pos = 0;
};

constexpr int ProbeZeilen = 50;

// The separator with which one of the first rows holds a header cell the
// caller looks for; else the one found most often outside quotes.
QChar trennerFinden(const QString& text, const QStringList& kopf, int grenze)
{
    // Tried in this order of preference. With header keys, the first separator that splits out a
    // known header cell wins, e.g. "Artikel;Preis" with "artikel" among kopf gives ';' at once.
    const std::array<QChar, 3> kandidaten = {u';', u'\t', u','};
    if (!kopf.isEmpty()) {
        for (QChar trenner : kandidaten) {
            CsvZerleger zerleger(text, trenner);
            for (int i = 0; i < ProbeZeilen && !zerleger.amEnde(); ++i)
                for (const QString& feld : zerleger.naechster(grenze))
                    if (kopf.contains(Kopfschluessel(feld)))
                        return trenner;
        }
    }
    // Counts cover the first ProbeZeilen lines outside quotes. Ties go to the earlier candidate,
    // so text without any separator gives ';'.
    std::array<qsizetype, 3> anzahl{};
    bool inAnfuehrung = false;
    int zeilen = 0;
    for (qsizetype i = 0; i < text.size() && zeilen < ProbeZeilen; ++i) {
        const QChar c = text[i];
        if (c == u'"')
            inAnfuehrung = !inAnfuehrung;
        else if (!inAnfuehrung && c == u'\n')
            ++zeilen;
        for (size_t k = 0; k < kandidaten.size(); ++k)
            anzahl[k] += !inAnfuehrung && c == kandidaten[k];
    }
    size_t beste = 0;
    for (size_t k = 1; k < kandidaten.size(); ++k)
        if (anzahl[k] > anzahl[beste])
            beste = k;
    return kandidaten[beste];
}

void textLesen(const QByteArray& daten, const QStringList& kopf, Leser& leser)
{
    QString text = dekodieren(daten);
    if (siehtBinaerAus(text))
        leser.abbrechen(QStringLiteral("Die Datei „%1“ ist keine Tabelle im Textformat "
                                       "(.csv oder .txt) und kann nicht gelesen werden."));
    const int grenze = leser.grenzen().ZellZeichen;
    int nummer = 0;
    QChar trenner;
    // Excel's hint "sep=;" in the first line names the separator.
    if (text.startsWith(QLatin1String("sep=")) && text.size() > 4 &&
        (text.size() == 5 || text[5] == u'\r' || text[5] == u'\n')) {
        // The first line must be exactly "sep=" and one character, e.g. "sep=,\r\n" gives ','. The
        // line is removed and counted, so the first data row is numbered 2, as a spreadsheet shows
        // it.
        trenner = text[4];
        text.remove(0, text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n') + 1);
        nummer = 1;
    } else {
        trenner = trennerFinden(text, kopf, grenze);
    }
    CsvZerleger zerleger(text, trenner);
    // Records are numbered in order, empty ones included, so numbers match the file's lines unless
    // a quoted field holds a line break.
    while (!zerleger.amEnde()) {
        const QStringList felder = zerleger.naechster(grenze);
        ++nummer;
        std::vector<TabellenZelle> zellen;
        for (const QString& feld : felder) {
            // Text cells are never taken as numbers; each field is checked against the length
            // bound before the row is added.
            leser.zellePruefen(nummer, feld);
            zellen.push_back(TabellenZelle{feld, std::nullopt});
        }
        leser.zeileAnfuegen(nummer, std::move(zellen));
    }
}

// ---------------------------------------------------------------------------
// The file as a whole

const QByteArray OleKennung("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// An OLE compound file holds an encrypted .xlsx in its stream
// "EncryptionInfo" (its name in UTF-16 in the directory), else it is an old
// Excel workbook or another Office document.
bool oleVerschluesselt(QFile& datei)
{
    const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    datei.seek(0);
    QByteArray rest;
    while (!datei.atEnd()) {
        // Read in 1 MiB pieces, each prefixed by the last name-length bytes of the one before, so
        // a name split across two pieces is still found.
        const QByteArray stueck = rest + datei.read(1 << 20);
        if (stueck.contains(name))
            return true;
        rest = stueck.right(name.size());
    }
    return false;
}

void containerLesen(const QString& pfad, Leser& leser)
{
    ZipLeser zip(pfad, leser);
    // The content decides the format, not the extension: a workbook part means .xlsx, else a
    // mimetype entry with the spreadsheet type means .ods.
    if (zip.enthaelt(QStringLiteral("xl/workbook.xml"))) {
        XlsxLeser(zip, leser).lesen();
        return;
    }
    if (zip.klein(QStringLiteral("mimetype"))
            .startsWith("application/vnd.oasis.opendocument.spreadsheet")) {
        OdsLeser(zip, leser).lesen();
        return;
    }
    leser.abbrechen(QStringLiteral("Die Datei „%1“ ist keine Tabelle (.xlsx oder .ods) und "
                                   "kann nicht gelesen werden."));
}

void dateiLesen(const QString& pfad, const QStringList& kopf, Leser& leser)
{
    const QFileInfo info(pfad);
    if (!info.exists())
        leser.abbrechen(QStringLiteral("Die Datei „%1“ wurde nicht gefunden."));
    if (info.isDir())
        leser.abbrechen(QStringLiteral("„%1“ ist ein Ordner und keine Tabellendatei."));
    const QString endung = info.suffix().toLower();
    if (!Endungen().contains(endung))
        leser.abbrechen(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: gelesen werden "
                                       "Tabellen als .xlsx, .ods, .csv oder .txt."));
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        leser.abbrechen(QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden. Bitte prüfen "
                                       "Sie, ob Sie sie lesen dürfen."));
    // An empty file gets its own message instead of an empty table.
    if (datei.size() == 0)
        leser.abbrechen(QStringLiteral("Die Datei „%1“ ist leer."));
    // Sizes are shown in MB, the file's rounded up, e.g. 5.2 MB as 6.
    if (datei.size() > leser.grenzen().DateiBytes)
        throw Abbruch{QStringLiteral("Die Datei „%1“ ist zu groß (%2 MB, höchstens %3 MB).")
                          .arg(leser.name(), Leser::zahl((datei.size() + (1 << 20) - 1) >> 20),
                               Leser::zahl(leser.grenzen().DateiBytes >> 20))};
    // peek leaves the position unchanged, so readAll below still gets the whole file.
    const QByteArray anfang = datei.peek(8);
    if (anfang.startsWith(OleKennung)) {
        // An encrypted workbook is an OLE file too and gets the password message; every other OLE
        // file is reported as an old .xls.
        if (oleVerschluesselt(datei))
            leser.abbrechen(OdsLeser::passwortMeldung());
        leser.abbrechen(QStringLiteral("Die Datei „%1“ ist im alten Excel-Format (.xls). Bitte "
                                       "in Excel als „Excel-Arbeitsmappe (*.xlsx)“ speichern und "
                                       "diese Datei einlesen."));
    }
    // Either ZIP signature counts; the file is closed before minizip opens it by its path.
    if (anfang.startsWith("PK\x03\x04") || anfang.startsWith("PK\x05\x06")) {
        datei.close();
        containerLesen(pfad, leser); // also a workbook named .csv: its content decides
        return;
    }
    if (anfang.startsWith("%PDF"))
        leser.abbrechen(QStringLiteral("Die Datei „%1“ ist ein PDF-Dokument und keine Tabelle. "
                                       "Bitte die Tabelle selbst (.xlsx, .ods oder .csv) "
                                       "einlesen."));
    // A .xlsx or .ods that is neither ZIP, OLE nor PDF is not read as text. replace is used
    // instead of arg so that %1 remains for abbrechen to fill with the name.
    if (endung == QLatin1String("xlsx") || endung == QLatin1String("ods"))
        leser.abbrechen(QStringLiteral("Die Datei „%1“ ist keine Tabelle im Format .%2 und kann "
                                       "nicht gelesen werden.")
                            .replace(QLatin1String("%2"), endung));
    const QByteArray daten = datei.readAll();
    // A short read fails instead of parsing a truncated table.
    if (daten.size() != datei.size())
        leser.abbrechen(QStringLiteral("Die Datei „%1“ kann nicht vollständig gelesen werden."));
    textLesen(daten, kopf, leser);
}

} // namespace

QStringList Endungen()
{
    return {QStringLiteral("xlsx"), QStringLiteral("ods"), QStringLiteral("csv"),
            QStringLiteral("txt")};
}

QString Kopfschluessel(const QString& text)
{
    // Compatibility decomposition and lower case, then only letters and digits kept, with ß as ss;
    // e.g. "Größe" gives "grosse" and "Preis (€)" gives "preis".
    const QString zerlegt = text.normalized(QString::NormalizationForm_KD).toLower();
    QString schluessel;
    schluessel.reserve(zerlegt.size());
    for (QChar c : zerlegt) {
        if (c == u'ß')
            schluessel += QLatin1String("ss");
        else if (c.isLetterOrNumber())
            schluessel += c;
    }
    return schluessel;
}

bool Lesen(const QString& pfad, Tabelle& tabelle, QString* fehler, const QStringList& kopf,
           const Grenzen& grenzen)
{
    // Cleared at the start and on every failure, so on false the table is empty and on true it
    // holds only this file's rows.
    tabelle.Zeilen.clear();
    Leser leser(pfad, grenzen, tabelle);
    try {
        dateiLesen(pfad, kopf, leser);
        return true;
    } catch (const Abbruch& abbruch) {
        tabelle.Zeilen.clear();
        if (fehler)
            *fehler = abbruch.meldung;
    } catch (const std::bad_alloc&) {
        tabelle.Zeilen.clear();
        if (fehler)
            *fehler = QStringLiteral("Die Datei „%1“ ist zu groß, um gelesen zu werden.")
                          .arg(leser.name());
    }
    return false;
}

} // namespace Tabellendatei
