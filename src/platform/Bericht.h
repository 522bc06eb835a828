#pragma once
// A small banded report engine: A4 pages laid out in millimetres.
//
// A report fills bands (a height, frame lines and fields whose positions are
// millimetres from the band's top-left corner) and hands them in print order
// to a TBerichtAufbau, which places them on pages between the page header
// and the page footer (both on every page), moves a band that no longer fits
// to the next page and starts a new page before a band that asks for it.
// The result, a TBerichtDokument, holds every field of every page at its
// absolute position in millimetres: it is what the tests look at, and the one
// renderer (TBerichtDokument::zeichnen) draws it on any device (printer,
// preview, PDF) with fonts in points and positions in millimetres.
// A long report need not exist whole: a TBerichtQuelle hands its pages out
// one at a time as they are laid out, and printing draws and drops each.

#include "platform/Strichcode.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

enum class TBerichtLinie
{
    Keine,
    Schwarz,
    GrauStrichPunkt
};

struct TBerichtSchrift
{
    QString familie = QStringLiteral("Arial");
    double punkte = 10.0;
    bool fett = false;
    bool kursiv = false;

    QFont font() const;
};

struct TBerichtElement
{
    enum class Art
    {
        Text,
        Linie,
        Rechteck,
        Flaeche, // a filled rectangle without frame (the bars of a chart)
        Strichcode
    };
    Art art = Art::Text;
    // Position and size in mm. For a text that is as wide (high) as its
    // content, the size is measured when the field is added.
    QRectF mm;
    QString text; // the text, or the data of a barcode
    TBerichtSchrift schrift;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    TBerichtLinie linie = TBerichtLinie::Schwarz; // for lines and rectangles
    QColor farbe = Qt::black;                     // for filled rectangles
    double modulMm = kStrichcodeModulMm;          // barcodes: narrow-bar width
    // Barcodes: the symbol encoded when the field was added, drawn by
    // every rendering of the document.
    std::shared_ptr<const TStrichcode> symbol;
};

// The smallest font a fitted text shrinks to: its small letters still about
// 1.3 mm high, clear of the 1.2 mm that goods labels are required to keep.
constexpr double kMindestPunkte = 7.0;

// A text fitted to a box: its lines (one or two) and their font.
struct TBerichtZeilen
{
    TBerichtSchrift schrift;
    QStringList zeilen;
};

// A column of a table: its left edge and width in mm, and the alignment of
// its texts.
struct TBerichtSpalte
{
    double links;
    double breite;
    Qt::Alignment ausrichtung;
};

class TBerichtBand
{
public:
    explicit TBerichtBand(double hoeheMm = 0.0, double breiteMm = 0.0);

    double hoehe() const { return m_Hoehe; }
    double breite() const { return m_Breite; }
    const std::vector<TBerichtElement>& elemente() const { return m_Elemente; }

    // Frame lines along the band's top and bottom edge.
    TBerichtBand& linieOben(TBerichtLinie art);
    TBerichtBand& linieUnten(TBerichtLinie art);
    // The band starts on a new page (unless the page is still empty).
    TBerichtBand& neueSeite();
    bool mitNeuerSeite() const { return m_NeueSeite; }

    // A text as wide and high as its content, aligned left at x.
    TBerichtBand& text(double x, double y, const QString& text, const TBerichtSchrift& s = {});
    // A text in a box of fixed width (height of one line, or given): clipped
    // to the box, aligned in it.
    TBerichtBand& textImFeld(double x, double y, double breite, const QString& text,
                             Qt::Alignment ausrichtung, const TBerichtSchrift& s = {},
                             double hoehe = 0.0);
    // Fitted lines one below the other from y, each in a box of the width
    // and of its line's height.
    TBerichtBand& zeilen(double x, double y, double breite, const TBerichtZeilen& z,
                         Qt::Alignment ausrichtung);
    // One row of a table at y: the n-th text in the n-th column, cut short
    // to the column's width (gekuerzt) unless it is a column title, which
    // may reach past it. No more texts than columns.
    enum class Zeilenart
    {
        Titel,
        Werte
    };
    TBerichtBand& spaltenTexte(const TBerichtSpalte* spalten, double y, const QStringList& texte,
                               const TBerichtSchrift& s, Zeilenart art = Zeilenart::Werte);
    // A text right-aligned so that it ends at x.
    TBerichtBand& textBis(double x, double y, const QString& text, const TBerichtSchrift& s = {});
    TBerichtBand& rechteck(double x, double y, double breite, double hoehe);
    // A rectangle filled with the colour, without frame.
    TBerichtBand& flaeche(double x, double y, double breite, double hoehe, const QColor& farbe);
    // A Code 39 barcode of the data, bars hoehe mm high, left edge of the
    // first bar at x.
    TBerichtBand& strichcode(double x, double y, const QString& daten, double hoehe,
                             double modulMm = kStrichcodeModulMm);

    // The width in mm of a text in a font (measured at print resolution).
    static double textBreite(const QString& text, const TBerichtSchrift& s);
    // The text followed by anhang, as it fits the width: when too wide, the
    // text is cut short with "…" and anhang stays whole, so that a reader
    // sees that something is missing rather than a letter cut in half.
    static QString gekuerzt(const QString& text, double breiteMm, const TBerichtSchrift& s = {},
                            const QString& anhang = {});
    // The text followed by anhang, fitted to the width: on one line in the
    // largest font from s down to minPunkte (half-point steps); else on two
    // lines in minPunkte, broken at a blank (not before a digit, so that
    // "Gr. 122" stays together), or inside a word too long for a line. Only
    // what two lines cannot hold is cut short with "…", before anhang,
    // which stays whole as long as it fits a line.
    static TBerichtZeilen eingepasst(const QString& text, double breiteMm, TBerichtSchrift s,
                                     double minPunkte = kMindestPunkte, const QString& anhang = {});
    static double zeilenHoehe(const TBerichtSchrift& s);

private:
    double m_Hoehe;
    double m_Breite;
    bool m_NeueSeite = false;
    std::vector<TBerichtElement> m_Elemente;
};

struct TBerichtSeite
{
    std::vector<TBerichtElement> elemente; // absolute mm on the page

    // Draws the page on a painter whose device has the given resolution
    // (device units per inch); the page's top-left corner is the device's
    // origin.
    void zeichnen(QPainter& maler, double dpi) const;
    // The texts of all text fields in print order (for tests and checks).
    QStringList texte() const;
};

// A document handed out page by page, in print order, each page as soon as
// it is laid out; a page taken is the taker's.
class TBerichtQuelle
{
public:
    virtual ~TBerichtQuelle() = default;
    QString titel;     // job name of the print
    QString dateiName; // proposed when saved (without ".pdf"); empty: the job name
    double seitenBreiteMm = 210.0;
    double seitenHoeheMm = 297.0;
    int anzahlSeiten = 0; // when known before the end, else 0

    // The next page; false when there is none left.
    virtual bool naechsteSeite(TBerichtSeite& seite) = 0;
};

class TBerichtDokument
{
public:
    QString titel; // job name of the print
    // The name proposed when the document is saved (without ".pdf");
    // empty: the job name.
    QString dateiName;
    double seitenBreiteMm = 210.0;
    double seitenHoeheMm = 297.0;
    std::vector<TBerichtSeite> seiten;

    // Draws one page (see TBerichtSeite::zeichnen).
    void zeichnen(QPainter& maler, int seite, double dpi) const;
    // Draws all pages on a paged device (printer, PDF writer), beginning and
    // ending the painter itself. fortschritt (page, pages) may return false to
    // cancel. False when the painter could not start or the run was cancelled.
    bool ausgeben(QPagedPaintDevice& geraet, double dpi,
                  const std::function<bool(int, int)>& fortschritt = {}) const;
    // Draws the pages of a source as they come, holding one at a time; the
    // page count passed to fortschritt is the source's anzahlSeiten.
    static bool ausgeben(TBerichtQuelle& quelle, QPagedPaintDevice& geraet, double dpi,
                         const std::function<bool(int, int)>& fortschritt = {});
    // The texts of all fields of a page in print order (for tests and checks).
    QStringList texte(int seite) const;
    // All pages of a source, for those who need the whole document.
    static TBerichtDokument gesammelt(TBerichtQuelle& quelle);
};

// A finished document as a source.
class TBerichtDokumentQuelle : public TBerichtQuelle
{
public:
    explicit TBerichtDokumentQuelle(TBerichtDokument dokument);
    bool naechsteSeite(TBerichtSeite& seite) override;

private:
    std::vector<TBerichtSeite> m_Seiten;
    size_t m_Naechste = 0;
};

// Places bands on pages: margins in mm, a page header and footer on every page.
class TBerichtAufbau
{
public:
    struct Raender
    {
        double oben = 0, unten = 0, links = 0, rechts = 0;
    };

    TBerichtAufbau(const QString& titel, Raender raender, TBerichtBand kopf = TBerichtBand(),
                   TBerichtBand fuss = TBerichtBand());

    // The width between the left and right margins.
    double bandBreite() const;
    void band(const TBerichtBand& band);
    // Numbers the pages "Seite 3 von 12" in the page footer, the text left
    // at x (mm from the footer's left edge, y from its top). Takes effect
    // when the document is finished and the number of pages is known.
    void seitenzahlen(double x, double y, const TBerichtSchrift& s = {});
    TBerichtDokument fertig();

    // Streaming: the pages finished so far (not the one being filled) may be
    // taken, oldest first, while bands are still added; abschliessen
    // finishes the last page. Pages taken are not numbered.
    bool seiteFertig() const { return m_Seiten.size() > (m_Abgeschlossen ? 0 : 1); }
    TBerichtSeite seiteNehmen();
    void abschliessen();

private:
    void neueSeite();
    void setzen(const TBerichtBand& band, double oben, TBerichtSeite& seite);
    double koerperUnten() const;

    TBerichtDokument m_Dokument;        // title and page size
    std::deque<TBerichtSeite> m_Seiten; // not yet taken; the last one being filled
    int m_Begonnen = 0;                 // pages begun in all
    bool m_Abgeschlossen = false;
    Raender m_Raender;
    TBerichtBand m_Kopf;
    TBerichtBand m_Fuss;
    double m_Y = 0.0;   // where the next band goes on the current page
    bool m_Leer = true; // nothing but header and footer on the current page
    bool m_Seitenzahlen = false;
    double m_SeitenzahlX = 0.0;
    double m_SeitenzahlY = 0.0;
    TBerichtSchrift m_SeitenzahlSchrift;
};
