/*
 * Builds printable reports in millimetres and draws them on paged devices. A TBerichtBand collects
 * positioned elements (texts, lines, rectangles, fills, barcodes) relative to its own top left
 * corner. TBerichtAufbau stacks bands onto pages between a repeated header and footer, starting a
 * new page when a band does not fit or asks for one. fertig then stamps "Seite x von y" and hands
 * over a TBerichtDokument. TBerichtSeite::zeichnen turns millimetres into device units, and
 * ausgeben prints pages either from a finished document or one by one from a TBerichtQuelle. Text
 * widths come from font metrics measured on a fixed 1200 dpi image and cached per font.
 */
#include "Bericht.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

constexpr double kMmProZoll = 25.4;
constexpr double kMessDpi = 1200.0;
constexpr double kLinienStaerkeMm = 0.25;
constexpr double kToleranz = 1e-6;

// Text is measured on a device of print resolution, so a field's size in mm
// does not depend on the screen.
const QImage& messGeraet()
{
    static const QImage bild = [] {
        QImage b(1, 1, QImage::Format_Mono);
        // 1200 dpi / 25.4 mm per inch * 1000 = 47244.09, rounded to 47244 dots per metre on both
        // axes.
        const int proMeter = qRound(kMessDpi / kMmProZoll * 1000.0);
        b.setDotsPerMeterX(proMeter);
        b.setDotsPerMeterY(proMeter);
        return b;
    }();
    return bild;
}

// Declared ahead because messung compares against the last font before gleich is defined.
bool gleich(const TBerichtSchrift& a, const TBerichtSchrift& b);

// One metrics object per font: a report measures tens of thousands of texts,
// mostly in the font of the text before.
const QFontMetricsF& messung(const TBerichtSchrift& s)
{
    // Function-level statics shared by every measurement in the program: the cache keyed by font,
    // and the font and metrics of the previous call for the fast path.
    static QHash<QString, QFontMetricsF> cache;
    static TBerichtSchrift letzte;
    static const QFontMetricsF* letzteMessung = nullptr;
    // Fast path: the same font as the call before skips building the key and the hash lookup.
    if (letzteMessung && gleich(s, letzte))
        return *letzteMessung;
    // The key holds the same four properties that gleich compares, e.g. "Arial|10|1|0" for Arial
    // 10 pt bold upright.
    const QString schluessel = QStringLiteral("%1|%2|%3|%4")
                                   .arg(s.familie)
                                   .arg(s.punkte)
                                   .arg(int(s.fett))
                                   .arg(int(s.kursiv));
    auto it = cache.constFind(schluessel);
    if (it == cache.constEnd())
        it = cache.insert(schluessel, QFontMetricsF(s.font(), &messGeraet()));
    letzte = s;
    letzteMessung = &*it; // valid until the next insert, which sets it anew
    return *it;
}

bool gleich(const TBerichtSchrift& a, const TBerichtSchrift& b)
{
    return a.punkte == b.punkte && a.fett == b.fett && a.kursiv == b.kursiv &&
           a.familie == b.familie;
}

double pxZuMm(double px)
{
    // Measuring pixels are at 1200 dpi, so 1200 px give 25.4 mm and about 47.24 px give 1 mm.
    return px / kMessDpi * kMmProZoll;
}

bool passt(const QString& text, double breiteMm, const TBerichtSchrift& s)
{
    return TBerichtBand::textBreite(text, s) <= breiteMm;
}

// The text on two lines of the width, broken at the blank that leaves the
// longer line shortest; else inside a word, where the first line is full.
// Empty when it does not fit two lines.
QStringList zweiZeilen(const QString& text, double breiteMm, const TBerichtSchrift& s)
{
    QStringList beste;
    double besteBreite = 0;
    // Each blank is tried as the break. A blank at position 0 ends the search, because the loop
    // needs i > 0.
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i > 0;
         i = text.indexOf(QLatin1Char(' '), i + 1)) {
        // For example, "Hose Gr 38" is never broken between "Gr" and "38".
        if (i + 1 < text.size() && text.at(i + 1).isDigit())
            continue; // a size or number stays with the word before it
        const QString erste = text.left(i).trimmed();
        const QString zweite = text.mid(i + 1).trimmed();
        const double breite =
            qMax(TBerichtBand::textBreite(erste, s), TBerichtBand::textBreite(zweite, s));
        // Of the breaks where both lines fit, the one whose wider line is narrowest wins.
        if (breite <= breiteMm && (beste.isEmpty() || breite < besteBreite)) {
            beste = QStringList{erste, zweite};
            besteBreite = breite;
        }
    }
    if (!beste.isEmpty())
        return beste;
    // No usable blank: voll becomes the count of leading characters that still fit the width.
    qsizetype voll = 0;
    while (voll < text.size() && passt(text.left(voll + 1), breiteMm, s))
        ++voll;
    const QString zweite = text.mid(voll).trimmed();
    // Empty result when not even one character fits, or when the rest is still too wide for the
    // second line.
    if (voll == 0 || !passt(zweite, breiteMm, s))
        return {};
    return {text.left(voll).trimmed(), zweite};
}

// Too long even for two lines: the text gives way, the appendix stays whole
// while it fits a line.
QStringList zweiZeilenGekuerzt(const QString& text, double breiteMm, const TBerichtSchrift& s,
                               const QString& anhang)
{
    const QString ende = anhang.trimmed();
    // An appendix wider than a line cannot stay whole, so each line is shortened on its own with
    // an ellipsis.
    if (!passt(ende, breiteMm, s))
        return {TBerichtBand::gekuerzt(text, breiteMm, s),
                TBerichtBand::gekuerzt(ende, breiteMm, s)};
    QString kurz = text;
    QStringList zeilen;
    // One character is dropped from the end of the text per pass until text, ellipsis and appendix
    // fit on two lines.
    while (zeilen.isEmpty() && !kurz.isEmpty()) {
        kurz.chop(1);
        zeilen = zweiZeilen(kurz.trimmed() + QStringLiteral("…") + anhang, breiteMm, s);
    }
    // If the text is used up without a fit, only the ellipsis and the appendix remain.
    return zeilen.isEmpty() ? QStringList{QStringLiteral("…") + ende} : zeilen;
}

} // namespace

QFont TBerichtSchrift::font() const
{
    QFont f(familie);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    f.setItalic(kursiv);
    return f;
}

TBerichtBand::TBerichtBand(double hoeheMm, double breiteMm) : m_Hoehe(hoeheMm), m_Breite(breiteMm)
{
}

double TBerichtBand::textBreite(const QString& text, const TBerichtSchrift& s)
{
    return pxZuMm(messung(s).horizontalAdvance(text));
}

QString TBerichtBand::gekuerzt(const QString& text, double breiteMm, const TBerichtSchrift& s,
                               const QString& anhang)
{
    // The text is returned unchanged when it already fits together with the appendix.
    if (textBreite(text + anhang, s) <= breiteMm)
        return text + anhang;
    QString kurz = text;
    // When every character has been removed, the result is "…" plus the appendix, even if that is
    // still too wide.
    while (!kurz.isEmpty() && textBreite(kurz + QStringLiteral("…") + anhang, s) > breiteMm)
        kurz.chop(1);
    return kurz.trimmed() + QStringLiteral("…") + anhang;
}

TBerichtZeilen TBerichtBand::eingepasst(const QString& text, double breiteMm, TBerichtSchrift s,
                                        double minPunkte, const QString& anhang)
{
    const QString ganz = text + anhang;
    // The font shrinks in 0.5 pt steps while above the minimum. For example, starting at 10 pt
    // with a minimum of 8 pt, it tries 10, 9.5, 9 and 8.5; starting at 9.3 pt it tries 9.3, 8.8
    // and 8.3. The minimum itself is tried below.
    for (; s.punkte > minPunkte; s.punkte -= 0.5)
        if (passt(ganz, breiteMm, s))
            return {s, {ganz}};
    s.punkte = minPunkte;
    if (passt(ganz, breiteMm, s))
        return {s, {ganz}};
    // The appendix on a line of its own reads best (the initials together).
    const QString ende = anhang.trimmed();
    // From here on the font stays at minPunkte. The remaining fallbacks are tried in order: text
    // and appendix on separate lines, then a two-line break of the whole text, then a shortened
    // text.
    if (!ende.isEmpty() && passt(text, breiteMm, s) && passt(ende, breiteMm, s))
        return {s, {text.trimmed(), ende}};
    const QStringList zeilen = zweiZeilen(ganz, breiteMm, s);
    return {s, zeilen.isEmpty() ? zweiZeilenGekuerzt(text, breiteMm, s, anhang) : zeilen};
}

double TBerichtBand::zeilenHoehe(const TBerichtSchrift& s)
{
    // The height of one line in the font, as the metrics give it, in mm.
    return pxZuMm(messung(s).height());
}

TBerichtBand& TBerichtBand::linieOben(TBerichtLinie art)
{
    // TBerichtLinie::Keine adds nothing. Otherwise the line spans the full band width at the
    // band's top edge (y 0).
    if (art != TBerichtLinie::Keine) {
        TBerichtElement e;
        e.art = TBerichtElement::Art::Linie;
        e.mm = QRectF(0, 0, m_Breite, 0);
        e.linie = art;
        m_Elemente.push_back(e);
    }
    return *this;
}

TBerichtBand& TBerichtBand::linieUnten(TBerichtLinie art)
{
    if (art != TBerichtLinie::Keine) {
        TBerichtElement e;
        e.art = TBerichtElement::Art::Linie;
        // Bottom edge of the band, at y equal to the band's height.
        e.mm = QRectF(0, m_Hoehe, m_Breite, 0);
        e.linie = art;
        m_Elemente.push_back(e);
    }
    return *this;
}

TBerichtBand& TBerichtBand::neueSeite()
{
    m_NeueSeite = true;
    return *this;
}

TBerichtBand& TBerichtBand::text(double x, double y, const QString& text, const TBerichtSchrift& s)
{
    TBerichtElement e;
    // The field is exactly as wide as the text, so alignment has no effect here.
    e.mm = QRectF(x, y, textBreite(text, s), zeilenHoehe(s));
    e.text = text;
    e.schrift = s;
    m_Elemente.push_back(e);
    return *this;
}

TBerichtBand& TBerichtBand::spaltenTexte(const TBerichtSpalte* spalten, double y,
                                         const QStringList& texte, const TBerichtSchrift& s,
                                         Zeilenart art)
{
    // spalten must have at least as many entries as texte. Title rows are printed uncut, other
    // rows are shortened to the column width.
    for (int i = 0; i < texte.size(); ++i)
        textImFeld(spalten[i].links, y, spalten[i].breite,
                   art == Zeilenart::Titel ? texte[i] : gekuerzt(texte[i], spalten[i].breite, s),
                   spalten[i].ausrichtung, s);
    return *this;
}

TBerichtBand& TBerichtBand::textImFeld(double x, double y, double breite, const QString& text,
                                       Qt::Alignment ausrichtung, const TBerichtSchrift& s,
                                       double hoehe)
{
    TBerichtElement e;
    // A height of zero or less falls back to one line height of the font.
    e.mm = QRectF(x, y, breite, hoehe > 0 ? hoehe : zeilenHoehe(s));
    e.text = text;
    e.schrift = s;
    e.ausrichtung = ausrichtung;
    m_Elemente.push_back(e);
    return *this;
}

TBerichtBand& TBerichtBand::zeilen(double x, double y, double breite, const TBerichtZeilen& z,
                                   Qt::Alignment ausrichtung)
{
    const double hoehe = zeilenHoehe(z.schrift);
    // The lines are stacked one line height apart, and all of them use the font eingepasst settled
    // on.
    for (qsizetype i = 0; i < z.zeilen.size(); ++i)
        textImFeld(x, y + i * hoehe, breite, z.zeilen.at(i), ausrichtung, z.schrift, hoehe);
    return *this;
}

TBerichtBand& TBerichtBand::textBis(double x, double y, const QString& text,
                                    const TBerichtSchrift& s)
{
    const double breite = textBreite(text, s);
    TBerichtElement e;
    // x is the right edge: the field begins one text width to the left of it.
    e.mm = QRectF(x - breite, y, breite, zeilenHoehe(s));
    e.text = text;
    e.schrift = s;
    e.ausrichtung = Qt::AlignRight;
    m_Elemente.push_back(e);
    return *this;
}

TBerichtBand& TBerichtBand::rechteck(double x, double y, double breite, double hoehe)
{
    TBerichtElement e;
    e.art = TBerichtElement::Art::Rechteck;
    e.mm = QRectF(x, y, breite, hoehe);
    m_Elemente.push_back(e);
    return *this;
}

TBerichtBand& TBerichtBand::flaeche(double x, double y, double breite, double hoehe,
                                    const QColor& farbe)
{
    TBerichtElement e;
    e.art = TBerichtElement::Art::Flaeche;
    e.mm = QRectF(x, y, breite, hoehe);
    e.farbe = farbe;
    m_Elemente.push_back(e);
    return *this;
}

TBerichtBand& TBerichtBand::strichcode(double x, double y, const QString& daten, double hoehe,
                                       double modulMm)
{
    TBerichtElement e;
    e.art = TBerichtElement::Art::Strichcode;
    e.symbol = std::make_shared<const TStrichcode>(TStrichcode::Code39(daten));
    // The width follows from the Code39 symbol's own width for the given module size. The data is
    // also kept as the element's text.
    e.mm = QRectF(x, y, e.symbol->breiteMm(modulMm), hoehe);
    e.text = daten;
    e.modulMm = modulMm;
    m_Elemente.push_back(e);
    return *this;
}

void TBerichtSeite::zeichnen(QPainter& maler, double dpi) const
{
    // At 300 dpi, k is about 11.81, so a field 10 mm wide becomes about 118.1 device units.
    const double k = dpi / kMmProZoll; // device units per mm
    const auto px = [k](const QRectF& mm) {
        return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
    };
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing, true);
    maler.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts and pens change seldom from field to field: setting them anew
    // for each field cost more than drawing it.
    const TBerichtSchrift* schrift = nullptr;
    // -1 forces the first element to set its pen. Lines and rectangles use 1 + their line kind, so
    // a change of line kind also sets a new pen.
    int stiftArt = -1; // the kind of line the pen is set for; 0: text
    for (const TBerichtElement& e : elemente) {
        switch (e.art) {
        case TBerichtElement::Art::Text: {
            // Fonts are given in points: the painter resolves them for the
            // device, so the painter itself is never scaled.
            if (!schrift || !gleich(*schrift, e.schrift)) {
                maler.setFont(e.schrift.font());
                schrift = &e.schrift;
            }
            if (stiftArt != 0) {
                maler.setPen(Qt::black);
                stiftArt = 0;
            }
            // AlignTop is always added, so a text starts at the top of its field whatever vertical
            // alignment was asked for.
            maler.drawText(px(e.mm), int(e.ausrichtung | Qt::AlignTop), e.text);
            break;
        }
        case TBerichtElement::Art::Linie:
        case TBerichtElement::Art::Rechteck: {
            if (stiftArt != 1 + int(e.linie)) {
                const bool grau = e.linie == TBerichtLinie::GrauStrichPunkt;
                QPen stift(grau ? QColor(128, 128, 128) : QColor(Qt::black));
                // The 0.25 mm line width is scaled by k, so lines keep the same thickness at every
                // dpi.
                stift.setWidthF(kLinienStaerkeMm * k);
                stift.setStyle(grau ? Qt::DashDotLine : Qt::SolidLine);
                maler.setPen(stift);
                // No brush, so rectangles are drawn as outlines only.
                maler.setBrush(Qt::NoBrush);
                stiftArt = 1 + int(e.linie);
            }
            if (e.art == TBerichtElement::Art::Linie)
                maler.drawLine(px(e.mm).topLeft(), px(e.mm).topRight());
            else
                maler.drawRect(px(e.mm));
            break;
        }
        case TBerichtElement::Art::Flaeche:
            // fillRect leaves the pen untouched, so the cached pen kind stays valid.
            maler.fillRect(px(e.mm), e.farbe);
            break;
        case TBerichtElement::Art::Strichcode:
            // The symbol restores the painter's pen and brush.
            e.symbol->zeichnen(maler, e.mm.x() * k, e.mm.y() * k, e.modulMm * k, e.mm.height() * k);
            break;
        }
    }
    maler.restore();
}

QStringList TBerichtSeite::texte() const
{
    QStringList liste;
    for (const TBerichtElement& e : elemente)
        if (e.art == TBerichtElement::Art::Text)
            liste.append(e.text);
    return liste;
}

void TBerichtDokument::zeichnen(QPainter& maler, int seite, double dpi) const
{
    // at() throws std::out_of_range for a page number outside the document.
    seiten.at(static_cast<size_t>(seite)).zeichnen(maler, dpi);
}

bool TBerichtDokument::ausgeben(QPagedPaintDevice& geraet, double dpi,
                                const std::function<bool(int, int)>& fortschritt) const
{
    QPainter maler;
    if (!maler.begin(&geraet))
        return false;
    const int anzahl = static_cast<int>(seiten.size());
    for (int i = 0; i < anzahl; ++i) {
        // The progress callback is asked before each page with (index, total). A false answer ends
        // the painter and stops with false, leaving the pages so far on the device.
        if (fortschritt && !fortschritt(i, anzahl)) {
            maler.end();
            return false;
        }
        // The device starts on its first page, so a new page is opened only between pages.
        if (i > 0)
            geraet.newPage();
        zeichnen(maler, i, dpi);
    }
    // The result is whether the painter could end cleanly.
    return maler.end();
}

bool TBerichtDokument::ausgeben(TBerichtQuelle& quelle, QPagedPaintDevice& geraet, double dpi,
                                const std::function<bool(int, int)>& fortschritt)
{
    QPainter maler;
    if (!maler.begin(&geraet))
        return false;
    TBerichtSeite seite;
    // Pages are drawn as the source produces them, and one page object is reused each time. The
    // total handed to the progress callback is the source's anzahlSeiten.
    for (int i = 0; quelle.naechsteSeite(seite); ++i) {
        if (fortschritt && !fortschritt(i, quelle.anzahlSeiten)) {
            maler.end();
            return false;
        }
        if (i > 0)
            geraet.newPage();
        seite.zeichnen(maler, dpi);
    }
    return maler.end();
}

TBerichtDokument TBerichtDokument::gesammelt(TBerichtQuelle& quelle)
{
    TBerichtDokument d;
    d.titel = quelle.titel;
    d.dateiName = quelle.dateiName;
    d.seitenBreiteMm = quelle.seitenBreiteMm;
    d.seitenHoeheMm = quelle.seitenHoeheMm;
    TBerichtSeite seite;
    // Collects every page of the source into memory, in order.
    while (quelle.naechsteSeite(seite))
        d.seiten.push_back(std::move(seite));
    return d;
}

TBerichtDokumentQuelle::TBerichtDokumentQuelle(TBerichtDokument dokument)
    : m_Seiten(std::move(dokument.seiten))
{
    titel = dokument.titel;
    dateiName = dokument.dateiName;
    seitenBreiteMm = dokument.seitenBreiteMm;
    seitenHoeheMm = dokument.seitenHoeheMm;
    anzahlSeiten = static_cast<int>(m_Seiten.size());
}

bool TBerichtDokumentQuelle::naechsteSeite(TBerichtSeite& seite)
{
    // After the last page, every further call returns false.
    if (m_Naechste >= m_Seiten.size())
        return false;
    seite = std::move(m_Seiten[m_Naechste++]);
    return true;
}

QStringList TBerichtDokument::texte(int seite) const
{
    return seiten.at(static_cast<size_t>(seite)).texte();
}

TBerichtAufbau::TBerichtAufbau(const QString& titel, Raender raender, TBerichtBand kopf,
                               TBerichtBand fuss)
    : m_Raender(raender), m_Kopf(std::move(kopf)), m_Fuss(std::move(fuss))
{
    m_Dokument.titel = titel;
}

double TBerichtAufbau::bandBreite() const
{
    // The width a band may use: the page width minus the left and right margins.
    return m_Dokument.seitenBreiteMm - m_Raender.links - m_Raender.rechts;
}

double TBerichtAufbau::koerperUnten() const
{
    // The top of the footer, which is also the lowest point the body may reach.
    return m_Dokument.seitenHoeheMm - m_Raender.unten - m_Fuss.hoehe();
}

void TBerichtAufbau::neueSeite()
{
    m_Seiten.emplace_back();
    ++m_Begonnen;
    TBerichtSeite& seite = m_Seiten.back();
    // A header or footer with no height and no elements is not copied onto the page.
    if (m_Kopf.hoehe() > 0 || !m_Kopf.elemente().empty())
        setzen(m_Kopf, m_Raender.oben, seite);
    if (m_Fuss.hoehe() > 0 || !m_Fuss.elemente().empty())
        setzen(m_Fuss, koerperUnten(), seite);
    // Bands start directly below the header. m_Leer marks the new page as holding no band yet.
    m_Y = m_Raender.oben + m_Kopf.hoehe();
    m_Leer = true;
}

void TBerichtAufbau::setzen(const TBerichtBand& band, double oben, TBerichtSeite& seite)
{
    auto& ziel = seite.elemente;
    for (const TBerichtElement& e : band.elemente()) {
        ziel.push_back(e);
        // The band's elements are copied, shifted right by the left margin and down to the given
        // top.
        ziel.back().mm.translate(m_Raender.links, oben);
    }
}

void TBerichtAufbau::band(const TBerichtBand& band)
{
    // The first band opens the first page.
    if (m_Begonnen == 0)
        neueSeite();
    // kToleranz lets a band that ends exactly at the footer (up to rounding) stay on the page.
    const bool passtNicht = m_Y + band.hoehe() > koerperUnten() + kToleranz;
    // A band taller than a whole page stays where it is rather than looping.
    if (!m_Leer && (band.mitNeuerSeite() || passtNicht))
        neueSeite();
    setzen(band, m_Y, m_Seiten.back());
    m_Y += band.hoehe();
    m_Leer = false;
}

void TBerichtAufbau::abschliessen()
{
    const bool rahmen = m_Kopf.hoehe() > 0 || m_Fuss.hoehe() > 0;
    // A report with no bands still gets one page when its header or footer has a height.
    if (m_Begonnen == 0 && rahmen)
        neueSeite();
    m_Abgeschlossen = true;
}

TBerichtSeite TBerichtAufbau::seiteNehmen()
{
    // Needs at least one page held: front() on an empty deque is undefined.
    TBerichtSeite seite = std::move(m_Seiten.front());
    m_Seiten.pop_front();
    return seite;
}

TBerichtDokument TBerichtAufbau::fertig()
{
    abschliessen();
    const size_t anzahl = m_Seiten.size();
    // Page numbers are added only once every page exists, so the total is known, e.g. "Seite 2 von
    // 5". They are placed relative to the footer's top and the left margin.
    for (size_t i = 0; m_Seitenzahlen && i < anzahl; ++i) {
        TBerichtBand zahl;
        zahl.text(m_SeitenzahlX, m_SeitenzahlY,
                  QStringLiteral("Seite %1 von %2").arg(i + 1).arg(anzahl), m_SeitenzahlSchrift);
        setzen(zahl, koerperUnten(), m_Seiten[i]);
    }
    m_Dokument.seiten.assign(std::make_move_iterator(m_Seiten.begin()),
                             std::make_move_iterator(m_Seiten.end()));
    m_Seiten.clear();
    // The document is moved out, so fertig is meant to be called once.
    return std::move(m_Dokument);
}

void TBerichtAufbau::seitenzahlen(double x, double y, const TBerichtSchrift& s)
{
    // x and y count from the left margin and from the top of the footer, since fertig places the
    // number there.
    m_Seitenzahlen = true;
    m_SeitenzahlX = x;
    m_SeitenzahlY = y;
    m_SeitenzahlSchrift = s;
}
