/*
 * Shows a bazaar's statistics as rendered page images in a scrolling view. Ausfuehren resets the
 * dialog's state, reads through lesen, builds the page labels through seitenZeigen, and runs the
 * dialog modally. lesen finds the bazaar's row among all rows and computes a new TVeoStatistik,
 * which replaces the old one only when it succeeds. Auffrischen repeats the read while the dialog
 * is visible. seitenBild draws each page into an image at the screen's resolution. Printing and
 * the PDF export work from the same statistics object.
 */
#include "VedStatistik.h"

#include "data/VeoFruehereBoerse.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"
#include "platform/Uhr.h"
#include "reports/VepStatistik.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kMmProZoll = 25.4;

// A page as the screen shows it: at the screen's resolution, sharp on
// screens of more device pixels per point.
QPixmap seitenBild(const TBerichtDokument& d, int seite, double dpi, double faktor)
{
    // k is the number of device pixels per millimetre. At 96 dpi with a factor of 2, k = 192 /
    // 25.4 ≈ 7.56, so a 210 mm wide page becomes 1588 pixels wide.
    const double k = dpi * faktor / kMmProZoll;
    QImage bild(qRound(d.seitenBreiteMm * k), qRound(d.seitenHoeheMm * k), QImage::Format_RGB32);
    // This is the same density expressed per metre. At 96 dpi with a factor of 1 it comes to
    // 3779.5, which rounds to 3780.
    const int proMeter = qRound(dpi * faktor / kMmProZoll * 1000.0);
    bild.setDotsPerMeterX(proMeter);
    bild.setDotsPerMeterY(proMeter);
    // A Format_RGB32 image starts uninitialised, so it has to be painted white before drawing.
    bild.fill(Qt::white);
    QPainter maler(&bild);
    d.zeichnen(maler, seite, dpi * faktor);
    maler.end();
    QPixmap pixmap = QPixmap::fromImage(bild);
    // With the ratio set, the label shows the pixmap at its logical size, one page width in
    // points, while keeping every device pixel.
    pixmap.setDevicePixelRatio(faktor);
    return pixmap;
}

} // namespace

TVeDlgStatistik::TVeDlgStatistik(QWidget* parent)
    : QDialog(parent), m_Report(std::make_unique<TVeQrpStatistik>())
{
    m_Report->Eltern = this;
    setWindowTitle(QStringLiteral("Statistik"));
    setObjectName(QStringLiteral("VeDlgStatistik"));
    auto* haupt = new QVBoxLayout(this);

    m_ScrSeiten = new QScrollArea(this);
    m_ScrSeiten->setObjectName(QStringLiteral("m_ScrSeiten"));
    m_ScrSeiten->setBackgroundRole(QPalette::Dark);
    m_ScrSeiten->setAlignment(Qt::AlignHCenter);
    m_ScrSeiten->setFocusPolicy(Qt::StrongFocus); // arrows and page keys scroll
    // The widget is created without a parent; setWidget then gives the scroll area ownership of
    // it.
    m_Seiten = new QWidget;
    m_SeitenLayout = new QVBoxLayout(m_Seiten);
    m_SeitenLayout->setSpacing(12);
    m_ScrSeiten->setWidget(m_Seiten); // owns it
    // With this, the page column widens with the view, so the AlignHCenter of the labels centres
    // the pages.
    m_ScrSeiten->setWidgetResizable(true);
    haupt->addWidget(m_ScrSeiten, 1);

    auto* leiste = new QHBoxLayout;
    haupt->addLayout(leiste);
    m_LblStand = new QLabel(this);
    m_LblStand->setObjectName(QStringLiteral("m_LblStand"));
    leiste->addWidget(m_LblStand, 1);
    m_BtnAktualisieren = knopf("m_BtnAktualisieren", QStringLiteral("&Aktualisieren"));
    m_BtnDrucken = knopf("m_BtnDrucken", QStringLiteral("&Drucken"));
    m_BtnPdf = knopf("m_BtnPdf", QStringLiteral("Als &PDF speichern..."));
    m_BtnSchliessen = knopf("m_BtnSchliessen", QStringLiteral("&Schliessen"));
    for (QPushButton* k : {m_BtnAktualisieren, m_BtnDrucken, m_BtnPdf, m_BtnSchliessen})
        leiste->addWidget(k);
    // Enter closes the dialog, like the Schliessen button does.
    m_BtnSchliessen->setDefault(true);
    m_BtnAktualisieren->setToolTip(QStringLiteral("Die Zahlen neu lesen (F5)"));
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &TVeDlgStatistik::Auffrischen);
    connect(m_BtnAktualisieren, &QPushButton::clicked, this, &TVeDlgStatistik::Auffrischen);
    connect(m_BtnDrucken, &QPushButton::clicked, this, &TVeDlgStatistik::BtnDruckenClick);
    connect(m_BtnPdf, &QPushButton::clicked, this, &TVeDlgStatistik::BtnPdfClick);
    // The dialog ends with the platform's mrSchliessen result rather than accept or reject.
    connect(m_BtnSchliessen, &QPushButton::clicked, this, [this] { done(mrSchliessen); });

    // A whole page width, within a 1366 x 768 screen.
    QSize groesse(900, 700);
    // The size is only ever shrunk to fit the screen. On an available area of 1366 x 728, the
    // bound is 1326 x 668, giving a size of 900 x 668.
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        groesse = groesse.boundedTo(bildschirm->availableGeometry().size() - QSize(40, 60));
    resize(groesse);
}

TVeDlgStatistik::~TVeDlgStatistik() = default;

QPushButton* TVeDlgStatistik::knopf(const char* name, const QString& text)
{
    auto* k = new QPushButton(text, this);
    k->setObjectName(QLatin1String(name));
    return k;
}

// Every call rereads the list of all bazaars, so a refresh also picks up changed bazaar data.
bool TVeDlgStatistik::lesen(TVeoFehler* fehler)
{
    // The bazaar's row anew too: it may have ended meanwhile.
    std::vector<TVeoBoersenZeile> boersen;
    if (!TVeoFruehereBoerse(*m_Db).Alle(boersen, fehler))
        return false;
    // A nonzero number looks for that bazaar; zero looks for the first active one.
    const auto gesucht = std::find_if(boersen.begin(), boersen.end(), [this](const auto& b) {
        return m_Boerse.BoersenNummer != 0 ? b.BoersenNummer == m_Boerse.BoersenNummer
                                           : b.BoerseActive;
    });
    // The whole found row is copied in, including its number, so later refreshes look for that
    // same bazaar by number.
    if (gesucht != boersen.end())
        m_Boerse = *gesucht;
    else if (m_Boerse.BoersenNummer == 0 && !boersen.empty())
        m_Boerse = boersen.back(); // none active: the newest
    // This returns without touching *fehler, so an empty error tells the caller that no bazaar
    // exists.
    if (m_Boerse.BoersenNummer == 0)
        return false; // no bazaar at all: nothing failed
    // The statistics are built in a local object and moved in only on success, so a failed refresh
    // keeps the previous figures and pages.
    auto statistik = std::make_unique<TVeoStatistik>(*m_Db);
    if (!statistik->Berechnen(m_Boerse, fehler))
        return false;
    m_Statistik = std::move(statistik);
    return true;
}

int TVeDlgStatistik::Ausfuehren(TVeoDatenbank& db, int32_t boersenNummer)
{
    m_Db = &db;
    m_Boerse = TVeoBoersenZeile();
    m_Boerse.BoersenNummer = boersenNummer;
    m_Statistik.reset();
    m_Gestoert = false;
    TVeoFehler f;
    if (!lesen(&f)) {
        // An empty error means lesen found no bazaar at all, which is reported as information
        // rather than as an error.
        if (f.Leer())
            MeldungInformation(QStringLiteral("Es wurde noch keine Börse gestartet."));
        else
            MeldungFehler(f);
        return mrAbbrechen;
    }
    seitenZeigen();
    // seitenZeigen restores the old scroll position, which means nothing for a new showing, so the
    // view is reset to the first page.
    m_ScrSeiten->verticalScrollBar()->setValue(0);
    m_ScrSeiten->setFocus(Qt::OtherFocusReason);
    return exec();
}

void TVeDlgStatistik::Auffrischen()
{
    // The m_Statistik check means a refresh before the first successful read does nothing.
    if (!m_Db || !m_Statistik || !isVisible())
        return;
    TVeoFehler f;
    if (!lesen(&f)) {
        // Failures in a row are reported only once. m_Gestoert is cleared by the next successful
        // read.
        if (!m_Gestoert)
            MeldungFehler(f);
        m_Gestoert = true;
        return;
    }
    m_Gestoert = false;
    seitenZeigen();
}

void TVeDlgStatistik::seitenZeigen()
{
    // The position is saved before the labels are rebuilt, so a refresh keeps the user's place.
    const int position = m_ScrSeiten->verticalScrollBar()->value();
    m_Dokument = m_Report->Dokument(*m_Statistik);
    setWindowTitle(QStringLiteral("Statistik – %1").arg(m_Statistik->Info.Titel));
    m_LblStand->setText(QStringLiteral("Stand: %1").arg(TVeoFormat::DatumUndZeit(Uhr::jetzt())));
    // The old page labels are removed and deleted one at a time until the layout is empty.
    while (QLayoutItem* alt = m_SeitenLayout->takeAt(0)) {
        delete alt->widget();
        delete alt;
    }
    // The dpi and pixel ratio are read on each rebuild, so the images follow the screen's current
    // values.
    const double dpi = logicalDpiX();
    const double faktor = devicePixelRatioF();
    for (int i = 0; i < int(m_Dokument.seiten.size()); ++i) {
        auto* seite = new QLabel(m_Seiten);
        seite->setObjectName(QStringLiteral("Seite%1").arg(i + 1));
        seite->setPixmap(seitenBild(m_Dokument, i, dpi, faktor));
        seite->setAlignment(Qt::AlignHCenter);
        m_SeitenLayout->addWidget(seite);
    }
    m_ScrSeiten->verticalScrollBar()->setValue(position);
}

void TVeDlgStatistik::BtnDruckenClick()
{
    // The print path reports its own failures.
    if (m_Statistik)
        m_Report->Drucken(*m_Statistik);
}

void TVeDlgStatistik::BtnPdfClick()
{
    // The export gets a function that builds the document anew, but the file name of the document
    // shown now.
    if (m_Statistik)
        BerichtAusgabe::PdfSpeichern([this] { return m_Report->Dokument(*m_Statistik); },
                                     m_Dokument.dateiName, this);
}
