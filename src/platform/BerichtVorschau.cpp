/*
 * A preview dialog that pulls pages from one run of a report in short timed pieces and shows them
 * one below the other in a scrollable widget that draws only the pages in sight. The layout is
 * driven by a zero-interval single-shot timer that each piece restarts until the run ends; it
 * waits for the first page to be drawn, with a 250 ms fallback. Drawn pages are cached as pixmaps,
 * at most kBilder of them, and a zoom change drops the cache. Printing and saving as PDF first lay
 * out the preview's run to its end, then start a fresh run from m_Lauf.
 */
#include "BerichtVorschau.h"

#include "platform/BerichtAusgabe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <map>

namespace {

// Millimetres per inch: a resolution in dots per inch divided by this gives dots per millimetre.
constexpr double kMmProZoll = 25.4;
constexpr int kAbstand = 12;        // px around and between the pages
// The cache holds at most this many pixmaps; drawing a ninth page evicts the page drawn earliest.
constexpr int kBilder = 8;          // pages kept drawn for the screen
// weiterSetzen keeps taking pages until this much time has passed, then returns to the event loop;
// a single slow page still finishes.
constexpr int kStueckMs = 15;       // layout between two looks at the window's events
constexpr int kSpaetestensMs = 250; // the layout goes on even if nothing was drawn
constexpr double kZoomSchritt = 1.25;
constexpr double kZoomMin = 0.25;
constexpr double kZoomMax = 4.0;

} // namespace

// The pages one below the other, each drawn when it comes into sight; a few
// drawn pages are kept for scrolling back and forth.
class TBerichtVorschau::Flaeche : public QWidget
{
public:
    explicit Flaeche(TBerichtVorschau& vorschau) : m_Vorschau(vorschau)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Page size on the screen in logical pixels.
    QSize seitenGroesse() const
    {
        // Pixels per mm, e.g. 96 dpi at zoom 1: k = 96 / 25.4 ≈ 3.78, so an A4 page of 210 × 297
        // mm becomes 794 × 1123 px.
        const double k = logicalDpiX() * m_Vorschau.m_Zoom / kMmProZoll;
        return {qRound(m_Vorschau.m_BreiteMm * k), qRound(m_Vorschau.m_HoeheMm * k)};
    }
    int seitenOben(int seite) const
    {
        // With a page height of 1123 px, page 2 starts at 12 + 2 × 1135 = 2282 px.
        return kAbstand + seite * (seitenGroesse().height() + kAbstand);
    }
    void groesseAnpassen()
    {
        const QSize s = seitenGroesse();
        // At least one page of height, so the area is not empty before the first page arrives.
        const int n = std::max(1, m_Vorschau.seitenAnzahl());
        // The height equals seitenOben(n), which is what anzeigen compares against to decide
        // whether to resize.
        setFixedSize(s.width() + 2 * kAbstand, n * (s.height() + kAbstand) + kAbstand);
    }
    // Needed after a zoom change, because the cached pixmaps have the old size.
    void vergessen()
    {
        m_Bilder.clear();
        m_Reihe.clear();
    }

protected:
    void paintEvent(QPaintEvent* ereignis) override
    {
        QPainter maler(this);
        // With WA_OpaquePaintEvent set, nothing is cleared for the widget, so the whole dirty
        // rectangle must be filled here, including the gaps between pages.
        maler.fillRect(ereignis->rect(), palette().color(QPalette::Dark));
        const QSize s = seitenGroesse();
        const int schritt = s.height() + kAbstand;
        // Integer division finds the pages the dirty rectangle touches; letzte is clamped to the
        // pages laid out so far, and with none it is -1, so the loop is skipped.
        const int erste = std::max(0, (ereignis->rect().top() - kAbstand) / schritt);
        const int letzte = std::min(m_Vorschau.seitenAnzahl() - 1,
                                    (ereignis->rect().bottom() - kAbstand) / schritt);
        for (int i = erste; i <= letzte; ++i) {
            const QRect platz(kAbstand, seitenOben(i), s.width(), s.height());
            maler.fillRect(platz.translated(3, 3), QColor(0, 0, 0, 80)); // shadow
            maler.drawPixmap(platz.topLeft(), bild(i));
        }
    }

private:
    const QPixmap& bild(int seite)
    {
        // The eviction order is first-drawn-first-out: a cache hit does not move the page to the
        // back of m_Reihe.
        auto it = m_Bilder.find(seite);
        if (it != m_Bilder.end())
            return it->second;
        if (static_cast<int>(m_Reihe.size()) >= kBilder) {
            m_Bilder.erase(m_Reihe.front());
            m_Reihe.pop_front();
        }
        m_Reihe.push_back(seite);
        // The eviction happens before insertion, and std::map references stay valid across later
        // inserts, so p can be returned.
        const QPixmap& p = m_Bilder[seite] = zeichnen(seite);
        emit m_Vorschau.seiteGezeichnet(seite);
        // Only the first page ever drawn starts the layout timer, so that page appears before
        // layout work competes with it.
        if (!m_Vorschau.m_Gezeichnet) {
            m_Vorschau.m_Gezeichnet = true;
            if (!m_Vorschau.fertig())
                m_Vorschau.m_Setzen->start();
        }
        return p;
    }

    // Sharp on screens of more device pixels per point.
    QPixmap zeichnen(int seite) const
    {
        const double faktor = devicePixelRatioF();
        const double dpi = logicalDpiX() * m_Vorschau.m_Zoom * faktor;
        // The image is made at device pixels, e.g. 794 × 1123 logical px at ratio 2 becomes 1588 ×
        // 2246.
        const QSize s = seitenGroesse() * faktor;
        QImage bild(s, QImage::Format_RGB32);
        // Dots per metre = dpi / 25.4 × 1000; for 192 dpi this is 7559.
        const int proMeter = qRound(dpi / kMmProZoll * 1000.0);
        bild.setDotsPerMeterX(proMeter);
        bild.setDotsPerMeterY(proMeter);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        m_Vorschau.seite(seite).zeichnen(maler, dpi);
        maler.end();
        QPixmap pixmap = QPixmap::fromImage(bild);
        // With the ratio set, drawPixmap paints the image at the logical page size while keeping
        // its full sharpness.
        pixmap.setDevicePixelRatio(faktor);
        return pixmap;
    }

    TBerichtVorschau& m_Vorschau;
    std::map<int, QPixmap> m_Bilder;
    std::deque<int> m_Reihe; // drawn pages, oldest first
};

TBerichtVorschau::TBerichtVorschau(Lauf lauf, QWidget* eltern)
    : QDialog(eltern), m_Lauf(std::move(lauf)), m_Quelle(m_Lauf())
{
    m_Titel = m_Quelle->titel;
    m_DateiName = m_Quelle->dateiName.isEmpty() ? m_Titel : m_Quelle->dateiName;
    m_BreiteMm = m_Quelle->seitenBreiteMm;
    m_HoeheMm = m_Quelle->seitenHoeheMm;
    setObjectName(QStringLiteral("BerichtVorschau"));
    setWindowTitle(QStringLiteral("Vorschau – %1").arg(m_Titel));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    const auto knopf = [this](const char* name, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        k->setAutoDefault(true); // Enter presses the button that has the focus
        return k;
    };
    m_BtnDrucken = knopf("m_BtnDrucken", QStringLiteral("&Drucken"));
    m_BtnDrucken->setToolTip(QStringLiteral("Auf dem Standarddrucker drucken (Strg+P)"));
    m_BtnPdf = knopf("m_BtnPdf", QStringLiteral("Als &PDF speichern …"));
    m_BtnPdf->setToolTip(QStringLiteral("Als PDF-Datei speichern (Strg+S)"));
    m_BtnKleiner = knopf("m_BtnKleiner", QStringLiteral("Ver&kleinern"));
    m_BtnKleiner->setToolTip(QStringLiteral("Verkleinern (-)"));
    m_BtnGroesser = knopf("m_BtnGroesser", QStringLiteral("Ver&größern"));
    m_BtnGroesser->setToolTip(QStringLiteral("Vergrößern (+)"));
    m_BtnSchliessen = knopf("m_BtnSchliessen", QStringLiteral("S&chließen"));
    m_LblZoom = new QLabel(this);
    m_LblSeite = new QLabel(this);
    m_LblSeite->setObjectName(QStringLiteral("m_LblSeite"));

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(m_BtnDrucken);
    leiste->addWidget(m_BtnPdf);
    leiste->addSpacing(16);
    leiste->addWidget(m_BtnKleiner);
    leiste->addWidget(m_BtnGroesser);
    leiste->addWidget(m_LblZoom);
    leiste->addStretch();
    leiste->addWidget(m_LblSeite);
    leiste->addSpacing(16);
    leiste->addWidget(m_BtnSchliessen);

    m_Flaeche = new Flaeche(*this);
    m_Ansicht = new QScrollArea(this);
    m_Ansicht->setObjectName(QStringLiteral("m_Ansicht"));
    m_Ansicht->setBackgroundRole(QPalette::Dark);
    m_Ansicht->setAlignment(Qt::AlignHCenter);
    m_Ansicht->setWidget(m_Flaeche);
    m_Ansicht->setFocusPolicy(Qt::StrongFocus); // arrows scroll

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(leiste);
    haupt->addWidget(m_Ansicht, 1);

    // Each timeout runs one piece of layout; weiterSetzen restarts the timer until the run is
    // finished.
    m_Setzen = new QTimer(this);
    m_Setzen->setSingleShot(true);
    m_Setzen->setInterval(0);
    connect(m_Setzen, &QTimer::timeout, this, &TBerichtVorschau::weiterSetzen);
    // The layout waits for the first page to be drawn, so that it shows
    // first; a window that is not drawn (hidden) does not hold it up long.
    QTimer::singleShot(kSpaetestensMs, this, [this] {
        // The isActive check keeps this fallback from restarting the timer if drawing the first
        // page already started it.
        if (!fertig() && !m_Setzen->isActive())
            m_Setzen->start();
    });

    connect(m_BtnDrucken, &QPushButton::clicked, this, &TBerichtVorschau::drucken);
    connect(m_BtnPdf, &QPushButton::clicked, this, &TBerichtVorschau::pdfSpeichern);
    connect(m_BtnKleiner, &QPushButton::clicked, this, [this] { zoomen(1.0 / kZoomSchritt); });
    connect(m_BtnGroesser, &QPushButton::clicked, this, [this] { zoomen(kZoomSchritt); });
    connect(m_BtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    // Scrolling updates the page label.
    connect(m_Ansicht->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TBerichtVorschau::anzeigen);
    tasten();

    // One page is laid out at once, so the first paint and the initial size have a page to work
    // with.
    eineSeiteSetzen();
    const QRect verfuegbar = screen()->availableGeometry();
    // On a small screen the page starts as wide as the window can be.
    const int rand = 2 * kAbstand + 100;
    // For example, 210 mm at 96 dpi is 794 px, and the margin is 124 px; on a screen 800 px wide
    // the zoom becomes (800 − 124) / 794 ≈ 0.85.
    const double breitePx = m_BreiteMm / kMmProZoll * m_Flaeche->logicalDpiX();
    if (breitePx + rand > verfuegbar.width())
        m_Zoom = std::max(kZoomMin, (verfuegbar.width() - rand) / breitePx);
    // Sizes the area at the chosen zoom before the window's size is taken from it.
    anzeigen();
    resize(std::min(m_Flaeche->width() + 60, verfuegbar.width() - 40),
           std::min(m_Flaeche->seitenGroesse().height() + 120, verfuegbar.height() - 60));
    m_Ansicht->setFocus();
}

TBerichtVorschau::~TBerichtVorschau() = default;

void TBerichtVorschau::tasten()
{
    const auto taste = [this](const QKeySequence& folge, const std::function<void()>& tun) {
        auto* kurz = new QShortcut(folge, this);
        connect(kurz, &QShortcut::activated, this, tun);
    };
    // zurSeite clamps, so PageDown past the last page laid out so far stays on that page.
    taste(QKeySequence(Qt::Key_PageDown), [this] { zurSeite(aktuelleSeite() + 1); });
    taste(QKeySequence(Qt::Key_PageUp), [this] { zurSeite(aktuelleSeite() - 1); });
    taste(QKeySequence(Qt::Key_Home), [this] { zurSeite(0); });
    taste(QKeySequence(Qt::Key_End), [this] {
        // Lays out everything first, so End reaches the report's real last page.
        allesSetzen();
        zurSeite(seitenAnzahl() - 1);
    });
    taste(QKeySequence::Print, [this] { drucken(); });
    taste(QKeySequence::Save, [this] { pdfSpeichern(); });
    for (const QKeySequence& k : {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                                  QKeySequence(QKeySequence::ZoomIn)})
        taste(k, [this] { zoomen(kZoomSchritt); });
    for (const QKeySequence& k : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)})
        taste(k, [this] { zoomen(1.0 / kZoomSchritt); });
}

// Returns false when the run is over; resetting m_Quelle drops the source, so later calls return
// at once.
bool TBerichtVorschau::eineSeiteSetzen()
{
    if (!m_Quelle)
        return false;
    TBerichtSeite seite;
    if (!m_Quelle->naechsteSeite(seite)) {
        m_Quelle.reset(); // the run ends
        return false;
    }
    m_Seiten.push_back(std::move(seite));
    return true;
}

void TBerichtVorschau::weiterSetzen()
{
    QElapsedTimer uhr;
    uhr.start();
    // A page is taken before the clock is checked, so each piece lays out at least one page.
    while (eineSeiteSetzen() && uhr.elapsed() < kStueckMs) {
    }
    anzeigen();
    if (!fertig())
        m_Setzen->start();
}

void TBerichtVorschau::allesSetzen()
{
    if (fertig())
        return;
    m_Setzen->stop();
    // The layout blocks the event loop until the end, so a wait cursor shows meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (eineSeiteSetzen()) {
    }
    QApplication::restoreOverrideCursor();
    anzeigen();
}

void TBerichtVorschau::anzeigen()
{
    // Resizes only when the page count or the zoom has changed the required height.
    if (m_Flaeche->height() != m_Flaeche->seitenOben(seitenAnzahl()))
        m_Flaeche->groesseAnpassen();
    m_LblZoom->setText(QStringLiteral("%1 %").arg(qRound(m_Zoom * 100)));
    // While laid out, the count is still growing.
    m_LblSeite->setText(QStringLiteral("Seite %1 von %2%3")
                            .arg(seitenAnzahl() ? aktuelleSeite() + 1 : 0)
                            .arg(seitenAnzahl())
                            .arg(fertig() ? QString() : QStringLiteral(" …")));
}

int TBerichtVorschau::aktuelleSeite() const
{
    const QScrollBar* balken = m_Ansicht->verticalScrollBar();
    // At the end the last page is the one looked at, even if the one above
    // it shows too.
    if (balken->maximum() > 0 && balken->value() == balken->maximum() && fertig())
        return seitenAnzahl() - 1;
    const int schritt = m_Flaeche->seitenGroesse().height() + kAbstand;
    // E.g. a scroll value of 2300 with a 1135 px step gives page index 2, the third page.
    return std::clamp(balken->value() / schritt, 0, std::max(0, seitenAnzahl() - 1));
}

void TBerichtVorschau::zurSeite(int seite)
{
    seite = std::clamp(seite, 0, std::max(0, seitenAnzahl() - 1));
    // Half a gap above the page top, so a little background shows above the page.
    m_Ansicht->verticalScrollBar()->setValue(m_Flaeche->seitenOben(seite) - kAbstand / 2);
    anzeigen();
}

void TBerichtVorschau::zoomen(double faktor)
{
    const double neu = std::clamp(m_Zoom * faktor, kZoomMin, kZoomMax);
    // At either limit the clamp returns the current zoom, and nothing is redrawn.
    if (neu == m_Zoom)
        return;
    // Taken before the zoom changes, since the page step depends on the zoom.
    const int seite = aktuelleSeite();
    m_Zoom = neu;
    m_Flaeche->vergessen();
    m_Flaeche->groesseAnpassen();
    zurSeite(seite);
    m_Flaeche->update();
}

void TBerichtVorschau::drucken()
{
    // The preview's run ends before the print's begins: both would use the
    // same report.
    allesSetzen();
    // A new run for the print; Drucken reports its own failures, so its result is not needed here.
    const std::unique_ptr<TBerichtQuelle> lauf = m_Lauf();
    BerichtAusgabe::Drucken(*lauf, this);
}

void TBerichtVorschau::pdfSpeichern()
{
    // Finishes the preview's run before PdfSpeichern starts its own from m_Lauf.
    allesSetzen();
    BerichtAusgabe::PdfSpeichern(m_Lauf, m_DateiName, this);
}
