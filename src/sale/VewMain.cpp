/*
 * The checkout window: it builds the toolbar, the bazaar title bar, the sale list, the total row,
 * the payment panel and the status bar, and it shows the states, sales, payments and takings
 * passed to its display methods. Every key passes first through an event filter on the platform
 * window. Characters go to the controller as the start of an article code, except a leading 9,
 * which starts a control code; two timers tell a scanner's burst from typed keys. The actions
 * either call the controller or emit request signals that carry the controller's database and
 * lists for other windows. Nearly every action ends by putting the focus back on the close-sale
 * button, so that an Enter passed through presses it.
 */
#include "VewMain.h"

#include "data/VeoSteuercodes.h"
#include "platform/Meldung.h"
#include "platform/Tastenbuendel.h"
#include "platform/Uhr.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

// A toolbar button that, like any focused button, is also pressed by Enter.
class TVeWerkzeugKnopf : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // animateClick shows the press and emits clicked, so Enter runs the same connection as a
        // mouse click. A disabled button lets the key go on to the base class.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
            animateClick();
            return;
        }
        QToolButton::keyPressEvent(e);
    }
};

// The toolbar panel: a grey gradient, dark at the left, nearly white at the right.
class TVeVerlaufsPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs horizontally across the full width at every repaint, so it follows
        // resizes.
        QLinearGradient verlauf(0, 0, width(), 0);
        verlauf.setColorAt(0.0, QColor(96, 96, 96));
        verlauf.setColorAt(1.0, QColor(244, 244, 244));
        p.fillRect(rect(), verlauf);
    }
};

QFont arialPixel(int pixel)
{
    // The size is set in pixels, so the layout widths computed from font metrics do not depend on
    // the screen's point scaling.
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(pixel);
    return schrift;
}

// The columns of the sale lines and of the totals row below them.
enum Spalte
{
    SpalteNummer,
    SpalteBeschreibung,
    SpaltePreis,
    // SpalteRand is a narrow empty column at the right edge, 10 px wide, that keeps the prices off
    // the border.
    SpalteRand
};

// A plain background in the colour given.
void hinterlegen(QWidget* w, const QColor& farbe)
{
    // A plain QWidget or QLabel does not paint its Window colour until auto-fill is on.
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, farbe);
    w->setPalette(palette);
}

const QFont& nummernSchrift()
{
    // The font is built once, on the first call, and then shared by every number cell and by the
    // width of the number column.
    static const QFont schrift = arialPixel(26);
    return schrift;
}

// The description takes what the number and the price leave: a long one is
// cut at its end, never the price.
QTreeWidget* verkaufsListe(QWidget* eltern, const QColor& farbe)
{
    auto* liste = new QTreeWidget(eltern);
    // The fourth column is the empty margin. With sorting off, the rows stay in the order they are
    // added. NoFocus keeps the list from taking the focus away from the close-sale button. The
    // selection is moved only by AuswahlBewegen.
    liste->setColumnCount(4);
    liste->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Beschreibung"),
                            QStringLiteral("Preis"), QStringLiteral("Platzhalter")});
    liste->setHeaderHidden(true);
    liste->setRootIsDecorated(false);
    liste->setSortingEnabled(false);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->setFocusPolicy(Qt::NoFocus);
    liste->setFont(arialPixel(40));
    liste->setTextElideMode(Qt::ElideRight);
    QHeaderView* kopf = liste->header();
    kopf->setStretchLastSection(false);
    kopf->setSectionResizeMode(QHeaderView::Fixed);
    kopf->setSectionResizeMode(SpalteBeschreibung, QHeaderView::Stretch);
    // The number column fits six digits in the 26 px number font plus 24 px padding, and the price
    // column fits "99999.90" in the 40 px list font plus 16 px. The description stretches over
    // whatever width is left.
    kopf->resizeSection(SpalteNummer,
                        QFontMetrics(nummernSchrift()).horizontalAdvance(QStringLiteral("000000")) +
                            24);
    kopf->resizeSection(SpaltePreis,
                        QFontMetrics(liste->font()).horizontalAdvance(QStringLiteral("99999.90")) +
                            16);
    kopf->resizeSection(SpalteRand, 10);
    QPalette palette = liste->palette();
    palette.setColor(QPalette::Base, farbe);
    liste->setPalette(palette);
    return liste;
}

void zeileAnfuegen(QTreeWidget* liste, const QString& nummer, const QString& text,
                   const QString& preis)
{
    // Creating the item with the list as its parent appends it as the last row. The number uses
    // the smaller number font, while the other cells keep the list's 40 px font.
    auto* zeile = new QTreeWidgetItem(liste, {nummer, text, preis, QString()});
    zeile->setFont(SpalteNummer, nummernSchrift());
    zeile->setTextAlignment(SpalteNummer, Qt::AlignLeft | Qt::AlignVCenter);
    zeile->setTextAlignment(SpaltePreis, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TVeWinMain::TVeWinMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vekaria"));
    setWindowIcon(QIcon(QStringLiteral(":/bilder/vek.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(arialPixel(40));
    // The actions must exist before the components and the menus: the close-sale button takes its
    // action as its default, and the menus add the actions. AnzeigeLeeren needs the lists built by
    // komponentenAnlegen.
    aktionenAnlegen();
    komponentenAnlegen();
    menueAnlegen();

    // FormCreate: both lists start empty.
    AnzeigeLeeren();

    // The clock ticks once a second, only to refresh the time in the status bar.
    m_TimZeit = new QTimer(this);
    m_TimZeit->setObjectName(QStringLiteral("m_TimZeit"));
    m_TimZeit->setInterval(1000);
    connect(m_TimZeit, &QTimer::timeout, this, [this] { TimZeitTimer(); });
    m_TimZeit->start();
    // This timer is started each time a control code runs. While it is active, an Enter is
    // swallowed. Its first timeout clears any digits and stops it, so it acts as a 100 ms window.
    m_TimEingabe = new QTimer(this);
    m_TimEingabe->setObjectName(QStringLiteral("m_TimEingabe"));
    m_TimEingabe->setInterval(100);
    connect(m_TimEingabe, &QTimer::timeout, this, [this] { TimEingabeTimer(); });
    // Single shot: it fires once no further digit of a scanned burst has come within the burst
    // spacing, and then the collected code is evaluated.
    m_TimBuendel = new QTimer(this);
    m_TimBuendel->setObjectName(QStringLiteral("m_TimBuendel"));
    m_TimBuendel->setSingleShot(true);
    m_TimBuendel->setInterval(int(Tastenbuendel::kAbstandMs));
    connect(m_TimBuendel, &QTimer::timeout, this, [this] { steuercodeAuswerten(); });
    // Shows the time at once instead of after the first tick.
    ZeitAnzeigen();

    // Key preview: the window sees every key before the focused control.
    winId(); // creates the platform window, which receives the keys first
    // windowHandle() stays null until winId() has created the platform window, so the filter can
    // only be installed after that call.
    windowHandle()->installEventFilter(this);
}

TVeWinMain::~TVeWinMain() = default;

QToolButton* TVeWinMain::knopfAnlegen(const QString& name, const QString& beschriftung,
                                      const QString& bild)
{
    // The panel and its layout must already exist; komponentenAnlegen creates them before its
    // first call here.
    auto* knopf = new TVeWerkzeugKnopf(m_PanFUebersicht);
    knopf->setObjectName(name);
    knopf->setText(beschriftung);
    knopf->setIcon(QIcon(QStringLiteral(":/bilder/%1.svg").arg(bild)));
    knopf->setIconSize(QSize(32, 32));
    knopf->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    knopf->setMinimumSize(130, 55);
    knopf->setFont(arialPixel(11));
    // The close-sale button gets its focus only from AbschliessenFokussieren, never from Tab or a
    // stray focus move.
    knopf->setFocusPolicy(Qt::ClickFocus); // not reachable with Tab
    m_PanFUebersicht->layout()->addWidget(knopf);
    return knopf;
}

void TVeWinMain::komponentenAnlegen()
{
    auto* mitte = new QWidget(this);
    auto* spalte = new QVBoxLayout(mitte);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    setCentralWidget(mitte);

    m_PanFUebersicht = new TVeVerlaufsPanel(mitte);
    m_PanFUebersicht->setObjectName(QStringLiteral("m_PanFUebersicht"));
    m_PanFUebersicht->setFont(arialPixel(11));
    auto* knoepfe = new QHBoxLayout(m_PanFUebersicht);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    knoepfe->setSpacing(0);
    // This button has no text of its own: the default action supplies its text, icon and enabled
    // state. The other buttons are connected through clicked, so ZustandSetzen enables them
    // separately.
    m_BtnVerkaufAbschliessen = knopfAnlegen(QStringLiteral("m_BtnVerkaufAbschliessen"), QString(),
                                            QStringLiteral("banknoten"));
    m_BtnVerkaufAbschliessen->setDefaultAction(m_ActVerkaufAbschliessen);
    m_BtnGegeben = knopfAnlegen(QStringLiteral("m_BtnGegeben"), QStringLiteral("Gegeben... F6"),
                                QStringLiteral("banknoten"));
    m_BtnQuittung = knopfAnlegen(QStringLiteral("m_BtnQuittung"),
                                 QStringLiteral("Quittung drucken F1"), QStringLiteral("quittung"));
    m_BtnAnbieterErfassen =
        knopfAnlegen(QStringLiteral("m_BtnAnbieterErfassen"),
                     QStringLiteral("Anbieter erfassen... F2"), QStringLiteral("personen"));
    m_BtnArtikel = knopfAnlegen(QStringLiteral("m_BtnArtikel"), QStringLiteral("Artikel... F3"),
                                QStringLiteral("ente"));
    m_BtnBoerseStart =
        knopfAnlegen(QStringLiteral("m_BtnBoerseStart"), QStringLiteral("Börse starten... F4"),
                     QStringLiteral("birne_an"));
    m_BtnBoerseStop =
        knopfAnlegen(QStringLiteral("m_BtnBoerseStop"), QStringLiteral("Börse beenden... F5"),
                     QStringLiteral("birne_aus"));
    // The stretch keeps the buttons packed at the left of the gradient.
    knoepfe->addStretch(1);
    // The receipt button calls the handler directly, not the action. Its enabled state therefore
    // follows the button rule in ZustandSetzen; the receipt action itself is enabled only while
    // ready.
    connect(m_BtnQuittung, &QToolButton::clicked, this, [this] { ActQuittungDruckenExecute(); });
    connect(m_BtnGegeben, &QToolButton::clicked, m_ActGegeben, &QAction::trigger);
    connect(m_BtnAnbieterErfassen, &QToolButton::clicked, m_ActAnbieterNeu, &QAction::trigger);
    connect(m_BtnArtikel, &QToolButton::clicked, m_ActArtikelUebersicht, &QAction::trigger);
    connect(m_BtnBoerseStart, &QToolButton::clicked, m_ActStartBoerse, &QAction::trigger);
    connect(m_BtnBoerseStop, &QToolButton::clicked, m_ActEndBoerse, &QAction::trigger);
    spalte->addWidget(m_PanFUebersicht);

    m_PanBoersenTitel = new QWidget(mitte);
    m_PanBoersenTitel->setObjectName(QStringLiteral("m_PanBoersenTitel"));
    m_PanBoersenTitel->setMinimumHeight(42);
    hinterlegen(m_PanBoersenTitel, QColor(0xf0, 0xf0, 0xf0));
    auto* titelZeile = new QHBoxLayout(m_PanBoersenTitel);
    titelZeile->setContentsMargins(8, 8, 8, 8);
    m_LblBoersenTitel = new QLabel(m_PanBoersenTitel);
    m_LblBoersenTitel->setObjectName(QStringLiteral("m_LblBoersenTitel"));
    m_LblBoersenTitel->setFont(arialPixel(21));
    titelZeile->addWidget(m_LblBoersenTitel, 1);
    m_LblKassenstand = new QLabel(m_PanBoersenTitel);
    m_LblKassenstand->setObjectName(QStringLiteral("m_LblKassenstand"));
    m_LblKassenstand->setFont(arialPixel(21));
    m_LblKassenstand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titelZeile->addWidget(m_LblKassenstand);
    spalte->addWidget(m_PanBoersenTitel);

    m_LivArtikelliste = verkaufsListe(mitte, QColor(0xd4, 0xd0, 0xc8));
    m_LivArtikelliste->setObjectName(QStringLiteral("m_LivArtikelliste"));
    // With stretch 1 the sale list takes all the height the fixed rows leave.
    spalte->addWidget(m_LivArtikelliste, 1);
    m_LivTotal = verkaufsListe(mitte, QColor(0xa0, 0xa0, 0xa0));
    m_LivTotal->setObjectName(QStringLiteral("m_LivTotal"));
    // One row of the 40 px font plus 8 px, and at least 52 px; scrolling is off because the total
    // row never has more than one line.
    m_LivTotal->setFixedHeight(qMax(52, QFontMetrics(arialPixel(40)).height() + 8));
    m_LivTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The count stands beside the total, on the same grey: the cashier
    // compares it with the pile on the table.
    m_LblAnzahl = new QLabel(mitte);
    m_LblAnzahl->setObjectName(QStringLiteral("m_LblAnzahl"));
    m_LblAnzahl->setFont(arialPixel(28));
    m_LblAnzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_LblAnzahl->setMinimumWidth(
        QFontMetrics(arialPixel(28)).horizontalAdvance(QStringLiteral("999 Artikel")) + 24);
    m_LblAnzahl->setContentsMargins(0, 0, 16, 0);
    hinterlegen(m_LblAnzahl, QColor(0xa0, 0xa0, 0xa0));
    auto* totalZeile = new QHBoxLayout;
    totalZeile->setSpacing(0);
    totalZeile->addWidget(m_LivTotal, 1);
    totalZeile->addWidget(m_LblAnzahl);
    spalte->addLayout(totalZeile);

    // Shown once money was handed over, until the next customer's first
    // scan: the cashier reads the change from across the table.
    m_PanZahlung = new QWidget(mitte);
    m_PanZahlung->setObjectName(QStringLiteral("m_PanZahlung"));
    hinterlegen(m_PanZahlung, QColor(0xff, 0xf0, 0xa0));
    auto* zahlungZeile = new QHBoxLayout(m_PanZahlung);
    zahlungZeile->setContentsMargins(16, 4, 16, 4);
    m_LblGegeben = new QLabel(m_PanZahlung);
    m_LblGegeben->setObjectName(QStringLiteral("m_LblGegeben"));
    m_LblRueckgeld = new QLabel(m_PanZahlung);
    m_LblRueckgeld->setObjectName(QStringLiteral("m_LblRueckgeld"));
    for (QLabel* l : {m_LblGegeben, m_LblRueckgeld})
        l->setFont(arialPixel(40));
    m_LblRueckgeld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zahlungZeile->addWidget(m_LblGegeben);
    zahlungZeile->addStretch(1);
    zahlungZeile->addWidget(m_LblRueckgeld);
    // Stays hidden until ZahlungAnzeigen gets a positive amount handed over.
    m_PanZahlung->hide();
    spalte->addWidget(m_PanZahlung);

    m_StbStatusZustand = new QLabel(this);
    m_StbStatusZustand->setObjectName(QStringLiteral("m_StbStatusZustand"));
    m_StbStatusZustand->setMinimumWidth(200);
    m_StbStatusZeit = new QLabel(this);
    m_StbStatusZeit->setObjectName(QStringLiteral("m_StbStatusZeit"));
    m_StbStatusZeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_StbKasse = new QLabel(this);
    m_StbKasse->setObjectName(QStringLiteral("m_StbKasse"));
    m_StbKasse->hide();
    m_StbAbgewiesen = new QLabel(this);
    m_StbAbgewiesen->setObjectName(QStringLiteral("m_StbAbgewiesen"));
    m_StbAbgewiesen->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_StbAbgewiesen->hide();
    // The status bar and, in menueAnlegen, the menu bar use the application font, not the window's
    // 40 px font.
    statusBar()->setFont(QApplication::font());
    // Plain widgets sit at the left and are covered by temporary messages. The till and the clock
    // are permanent widgets, so they stay visible at the right.
    statusBar()->addWidget(m_StbStatusZustand);
    statusBar()->addWidget(m_StbAbgewiesen);
    statusBar()->addPermanentWidget(m_StbKasse);
    statusBar()->addPermanentWidget(m_StbStatusZeit);
}

void TVeWinMain::KasseAnzeigen(const QString& name)
{
    // The name is kept so that VerbindungAnzeigen can put it in front of the connection state.
    m_Kasse = name;
    m_StbKasse->setText(name);
    m_StbKasse->show();
}

void TVeWinMain::VerbindungAnzeigen(bool verbunden)
{
    // For a till named "Kasse 2" this gives, for example, "Kasse 2: Keine Verbindung zum Server"
    // in red. The empty style sheet of the connected state removes the red again.
    m_StbKasse->setText(QStringLiteral("%1: %2").arg(
        m_Kasse,
        verbunden ? QStringLiteral("Verbunden") : QStringLiteral("Keine Verbindung zum Server")));
    m_StbKasse->setStyleSheet(verbunden ? QString() : QStringLiteral("color: #b00000;"));
    m_StbKasse->show();
}

void TVeWinMain::AbgewiesenAnzeigen(const QString& code)
{
    m_StbAbgewiesen->setText(QStringLiteral("Abgewiesen: %1").arg(code));
    // An empty code hides the label instead of showing "Abgewiesen: " with nothing after it.
    m_StbAbgewiesen->setVisible(!code.isEmpty());
}

void TVeWinMain::ZahlungAnzeigen(double total, double gegeben)
{
    // A total of 37.50 with 50.00 handed over shows "Rückgeld 12.50". With 20.00 handed over it
    // shows "Fehlt 17.50" in red. With 0 the panel is hidden and the labels keep their old text.
    m_PanZahlung->setVisible(gegeben > 0.0);
    if (gegeben <= 0.0)
        return;
    const bool reicht = gegeben >= total;
    m_LblGegeben->setText(QStringLiteral("Gegeben %1").arg(m_Format.PreisText(gegeben)));
    m_LblRueckgeld->setText(
        reicht ? QStringLiteral("Rückgeld %1").arg(m_Format.PreisText(gegeben - total))
               : QStringLiteral("Fehlt %1").arg(m_Format.PreisText(total - gegeben)));
    m_LblRueckgeld->setStyleSheet(reicht ? QString() : QStringLiteral("color: #b00000;"));
}

void TVeWinMain::KassenstandAnzeigen(const QString& text)
{
    m_LblKassenstand->setText(text);
}

void TVeWinMain::aktionenAnlegen()
{
    // Each action gets its name, text, shortcut and handler, and is connected with the window as
    // context, so the connection ends with the window.
    const auto aktion = [this](const QString& name, const QString& text, const QKeySequence& taste,
                               auto handler) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(taste);
        connect(a, &QAction::triggered, this, handler);
        addAction(a); // shortcuts work also for actions without a menu entry
        return a;
    };
    // The function keys: F4 starts and F5 ends a bazaar, F1 prints the receipt, F2 enters a
    // vendor, F3 opens the articles, F6 asks the amount handed over and F7 lists the sales.
    m_ActStartBoerse =
        aktion(QStringLiteral("m_ActStartBoerse"), QStringLiteral("Börse &starten..."), Qt::Key_F4,
               &TVeWinMain::ActStartBoerseExecute);
    m_ActAnbieterUebersicht =
        aktion(QStringLiteral("m_ActAnbieterUebersicht"), QStringLiteral("&Übersicht..."),
               QKeySequence(), &TVeWinMain::ActAnbieterUebersichtExecute);
    m_ActQuittungDrucken =
        aktion(QStringLiteral("m_ActQuittungDrucken"), QStringLiteral("Quittung drucken F1"),
               Qt::Key_F1, &TVeWinMain::ActQuittungDruckenExecute);
    m_ActAnbieterNeu =
        aktion(QStringLiteral("m_ActAnbieterNeu"), QStringLiteral("Anbieter &erfassen... "),
               Qt::Key_F2, &TVeWinMain::ActAnbieterNeuExecute);
    m_ActArtikelUebersicht =
        aktion(QStringLiteral("m_ActArtikelUebersicht"), QStringLiteral("&Artikel..."), Qt::Key_F3,
               &TVeWinMain::ActArtikelUebersichtExecute);
    m_ActPasswortAendern =
        aktion(QStringLiteral("m_ActPasswortAendern"), QStringLiteral("&Passwort ändern..."),
               QKeySequence(), &TVeWinMain::ActPasswortAendernExecute);
    m_ActEndBoerse = aktion(QStringLiteral("m_ActEndBoerse"), QStringLiteral("Börse b&eenden..."),
                            Qt::Key_F5, &TVeWinMain::ActEndBoerseExecute);
    m_ActEinstellungen =
        aktion(QStringLiteral("m_ActEinstellungen"), QStringLiteral("E&instellungen..."),
               QKeySequence(), &TVeWinMain::ActEinstellungenExecute);
    m_ActFruehereBoersen =
        aktion(QStringLiteral("m_ActFruehereBoersen"), QStringLiteral("&Frühere Börsen..."),
               QKeySequence(), &TVeWinMain::ActFruehereBoersenExecute);
    m_ActStatistik = aktion(QStringLiteral("m_ActStatistik"), QStringLiteral("S&tatistik..."),
                            QKeySequence(), &TVeWinMain::ActStatistikExecute);
    m_ActDateienPruefen =
        aktion(QStringLiteral("m_ActDateienPruefen"), QStringLiteral("&Dateien prüfen..."),
               QKeySequence(), &TVeWinMain::ActDateienPruefenExecute);
    m_ActVerkaufAbschliessen =
        aktion(QStringLiteral("m_ActVerkaufAbschliessen"), QStringLiteral("Verkauf abschliessen"),
               QKeySequence(), &TVeWinMain::ActVerkaufAbschliessenExecute);
    // The icon reaches the close-sale button through its default action.
    m_ActVerkaufAbschliessen->setIcon(QIcon(QStringLiteral(":/bilder/banknoten.svg")));
    m_ActGegeben = aktion(QStringLiteral("m_ActGegeben"), QStringLiteral("&Gegeben..."), Qt::Key_F6,
                          &TVeWinMain::ActGegebenExecute);
    m_ActKassenwechsel =
        aktion(QStringLiteral("m_ActKassenwechsel"), QStringLiteral("&Kassenwechsel..."),
               QKeySequence(), &TVeWinMain::ActKassenwechselExecute);
    m_ActVorlagen =
        aktion(QStringLiteral("m_ActVorlagen"), QStringLiteral("&Vorlagen für Anbieter..."),
               QKeySequence(), &TVeWinMain::ActVorlagenExecute);
    m_ActArtikelImport =
        aktion(QStringLiteral("m_ActArtikelImport"), QStringLiteral("Artikelliste &importieren..."),
               QKeySequence(), &TVeWinMain::ActArtikelImportExecute);
    m_ActEtikettenPdf =
        aktion(QStringLiteral("m_ActEtikettenPdf"), QStringLiteral("Etiketten als &PDF..."),
               QKeySequence(), &TVeWinMain::ActEtikettenPdfExecute);
    m_ActVerkaeufe = aktion(QStringLiteral("m_ActVerkaeufe"), QStringLiteral("&Verkäufe..."),
                            Qt::Key_F7, &TVeWinMain::ActVerkaeufeExecute);
    m_ActAnbieterImport =
        aktion(QStringLiteral("m_ActAnbieterImport"), QStringLiteral("Anbieter &importieren..."),
               QKeySequence(), &TVeWinMain::ActAnbieterImportExecute);
}

void TVeWinMain::menueAnlegen()
{
    QMenuBar* leiste = menuBar();
    leiste->setFont(QApplication::font());
    // Every entry has its letter for Alt (F10 or Alt alone open the bar).
    QMenu* datei = leiste->addMenu(QStringLiteral("&Datei"));
    m_MnuBeenden = datei->addAction(QStringLiteral("&Beenden"));
    m_MnuBeenden->setObjectName(QStringLiteral("m_MnuBeenden"));
    // close() goes through closeEvent, which asks before the program ends.
    connect(m_MnuBeenden, &QAction::triggered, this, &QWidget::close);
    QMenu* kasse = leiste->addMenu(QStringLiteral("&Kasse"));
    kasse->addAction(m_ActGegeben);
    kasse->addAction(m_ActVerkaeufe);
    QMenu* artikel = leiste->addMenu(QStringLiteral("A&rtikel"));
    artikel->addAction(m_ActArtikelUebersicht);
    artikel->addSeparator();
    artikel->addAction(m_ActVorlagen);
    artikel->addAction(m_ActArtikelImport);
    artikel->addAction(m_ActEtikettenPdf);
    QMenu* anbieter = leiste->addMenu(QStringLiteral("&Anbieter"));
    anbieter->addAction(m_ActAnbieterUebersicht);
    anbieter->addAction(m_ActAnbieterNeu);
    anbieter->addAction(m_ActAnbieterImport);
    QMenu* admin = leiste->addMenu(QStringLiteral("Ad&ministrator"));
    admin->addAction(m_ActStartBoerse);
    admin->addAction(m_ActEndBoerse);
    admin->addAction(m_ActKassenwechsel);
    admin->addAction(m_ActPasswortAendern);
    admin->addAction(m_ActEinstellungen);
    admin->addAction(m_ActFruehereBoersen);
    admin->addAction(m_ActStatistik);
    admin->addAction(m_ActDateienPruefen);
    m_MnuInfo = leiste->addMenu(QStringLiteral("&?"))->addAction(QStringLiteral("&Info"));
    m_MnuInfo->setObjectName(QStringLiteral("m_MnuInfo"));
    connect(m_MnuInfo, &QAction::triggered, this, [this] { MnuInfoClick(); });

    // F10 opens the first menu, as on other desktops.
    auto* menueTaste = new QAction(this);
    menueTaste->setObjectName(QStringLiteral("m_ActMenue"));
    menueTaste->setShortcut(Qt::Key_F10);
    // value(0) is the first top-level menu, Datei; setting it active opens that menu as if it were
    // clicked.
    connect(menueTaste, &QAction::triggered, leiste,
            [leiste] { leiste->setActiveAction(leiste->actions().value(0)); });
    addAction(menueTaste);
}

void TVeWinMain::ZustandSetzen(TVeZustand zustand)
{
    StatuszeileSetzen(zustand);
    // Both states other than a running sale count as no sale here, including the state without a
    // bazaar.
    const bool keinVerkauf = zustand != VerkaufLaeuft;
    for (QAction* a : {m_ActAnbieterUebersicht, m_ActAnbieterNeu, m_ActArtikelUebersicht,
                       m_ActPasswortAendern, m_ActEinstellungen, m_ActFruehereBoersen,
                       m_ActStatistik, m_ActDateienPruefen, m_ActVorlagen, m_ActArtikelImport,
                       m_ActEtikettenPdf, m_ActAnbieterImport, m_ActVerkaeufe})
        a->setEnabled(keinVerkauf);
    // The receipt action runs only while ready: with a sale running or without a bazaar, F1 falls
    // through to FormKeyDown instead.
    m_ActQuittungDrucken->setEnabled(zustand == Bereit);
    for (QToolButton* k :
         {m_BtnAnbieterErfassen, m_BtnArtikel, m_BtnBoerseStop, m_BtnBoerseStart, m_BtnQuittung})
        k->setEnabled(keinVerkauf);
    // While ready, the close-sale action is left as it was; only a running sale enables it, and
    // only the state without a bazaar disables it.
    if (zustand == VerkaufLaeuft)
        m_ActVerkaufAbschliessen->setEnabled(true);
    else if (zustand == KeineBoerse)
        m_ActVerkaufAbschliessen->setEnabled(false);
    m_ActGegeben->setEnabled(zustand != KeineBoerse);
    m_BtnGegeben->setEnabled(zustand != KeineBoerse);
    // Without a bazaar the sale, the total row, the payment panel and the takings are all emptied.
    if (zustand == KeineBoerse) {
        m_LblBoersenTitel->setText(QStringLiteral("Es wurde keine Börse gestartet!"));
        AnzeigeLeeren();
        m_PanZahlung->hide();
        m_LblKassenstand->clear();
    } else if (m_Controller) {
        // This assumes the controller always holds a BoersenInfo.
        m_LblBoersenTitel->setText(m_Controller->BoersenInfo->Titel);
    }
    // Data that could not be read at start: the title says which file.
    if (m_Controller && !m_Controller->Ladefehler.isEmpty())
        m_LblBoersenTitel->setText(m_Controller->Ladefehler);
    AbschliessenFokussieren();
}

void TVeWinMain::VerkaufAnzeigen(bool abgeschlossen)
{
    // The sale is always rebuilt from scratch, never patched.
    AnzeigeLeeren();
    const TVeoArtikelListe* verkauf = m_Controller ? m_Controller->Verkauf : nullptr;
    if (!verkauf)
        return;
    // Row 0 shows the newest article, so row r holds sale index Anzahl-1-r;
    // GewaehltenArtikelEntfernen relies on this reversal.
    for (int32_t i = verkauf->Anzahl() - 1; i >= 0; --i) { // the newest article on top
        const TVeoArtikel* artikel = verkauf->Artikel(i);
        zeileAnfuegen(m_LivArtikelliste, TVeoFormat::NummerText(artikel->ArtikelNummer),
                      artikel->Beschreibung, m_Format.PreisText(artikel->Preis));
    }
    zeileAnfuegen(m_LivTotal, QString(),
                  abgeschlossen ? QStringLiteral("Total") : QStringLiteral("Zwischentotal"),
                  m_Format.PreisText(verkauf->Total()));
    // Only a closed sale with a receipt number shows it: receipt 17 with 3 articles reads "Beleg
    // 17 · 3 Artikel". An open sale reads "3 Artikel".
    const int32_t beleg = abgeschlossen ? m_Controller->Beleg : 0;
    m_LblAnzahl->setText(
        beleg > 0 ? QStringLiteral("Beleg %1 · %2 Artikel").arg(beleg).arg(verkauf->Anzahl())
                  : QStringLiteral("%1 Artikel").arg(verkauf->Anzahl()));
}

void TVeWinMain::BetraegeNeuAnzeigen()
{
    if (!m_Controller)
        return;
    // Redraws the amounts in the current price format, for example after the settings changed.
    m_Controller->ZustandAnzeigen(); // the open sale and the till's takings
    // Nothing more is drawn while a sale is open (ZustandAnzeigen has drawn it), when the total
    // row is empty (no closed sale is on screen), or when there is no sale.
    if (m_Controller->VerkaufOffen || m_LivTotal->topLevelItemCount() == 0 ||
        !m_Controller->Verkauf)
        return;
    VerkaufAnzeigen(true); // the closed sale still on screen, with its payment
    ZahlungAnzeigen(m_Controller->Verkauf->Total(), m_Controller->Gegeben);
}

void TVeWinMain::AnzeigeLeeren()
{
    m_LivArtikelliste->clear();
    m_LivTotal->clear();
    m_LblAnzahl->clear();
}

bool TVeWinMain::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Key preview: the platform delivers every key to the window first, once,
    // before it goes on to the focused control (which gets it too).
    if (ziel == static_cast<QObject*>(windowHandle()) && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // The Enter a scanner sends right after a control code belongs to
        // the code: it must not press the focused close-sale button. Any
        // other Enter presses it, also after a stray 9, whose digits it
        // ends: the next scan starts a code of its own.
        if (Tastenbuendel::istEnter(taste)) {
            // A scanned burst still running: its code is evaluated now, and the Enter is
            // swallowed.
            if (steuercodeBeenden(taste->timestamp()))
                return true;
            // The Enter ends any digits typed by hand, so a lone 9 followed by Enter is dropped.
            m_Steuercode.clear();
            // A control code ran less than 100 ms ago: this Enter is the scanner's terminator and
            // is swallowed.
            if (m_TimEingabe->isActive())
                return true;
            return QMainWindow::eventFilter(ziel, ereignis);
        }
        // Every key goes through FormKeyDown, and then every character of its text goes through
        // FormKeyPress. The filter then returns the base result, so the key goes on to the focused
        // control.
        FormKeyDown(taste->key());
        for (QChar zeichen : taste->text())
            FormKeyPress(zeichen, taste->timestamp());
    }
    return QMainWindow::eventFilter(ziel, ereignis);
}

void TVeWinMain::FormKeyDown(int taste)
{
    // Space closes the sale; Delete takes back the selected article, or the last one; Up and Down
    // move the selection; Escape clears it.
    if (!m_Controller)
        return;
    switch (taste) {
    case Qt::Key_Space:
        m_Controller->VerkaufAbschliessen();
        break;
    case Qt::Key_Delete:
        GewaehltenArtikelEntfernen();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        AuswahlBewegen(taste == Qt::Key_Up ? -1 : 1);
        break;
    case Qt::Key_Escape:
        m_LivArtikelliste->clearSelection();
        break;
    case Qt::Key_F1:
        // Reaches the window only while the receipt action is disabled.
        ActQuittungDruckenExecute();
        break;
    default:
        break;
    }
}

void TVeWinMain::FormKeyPress(QChar zeichen, ulong zeit)
{
    // A character that is neither a 9 nor part of a code being collected goes to the controller as
    // the start of an article entry.
    if (zeichen != QLatin1Char('9') && m_Steuercode.isEmpty()) {
        ArtikelVerkaufen(zeichen);
        return;
    }
    // While a code is being collected, characters other than digits are ignored.
    if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
        return;
    // Here folgt means that this digit came within the burst spacing of the previous one.
    const bool folgt = !m_Steuercode.isEmpty() && Tastenbuendel::folgt(m_SteuercodeZeit, zeit);
    if (m_TimBuendel->isActive() && !folgt) {
        // The burst had ended before this key (the window was busy).
        steuercodeAuswerten();
        // The old code is now evaluated and emptied, so the recursive call treats this digit as
        // the first character of a new entry.
        FormKeyPress(zeichen, zeit);
        return;
    }
    // A lone first digit counts as scanned until the second shows otherwise.
    m_SteuercodeGescannt = m_Steuercode.isEmpty() || (m_SteuercodeGescannt && folgt);
    m_Steuercode += zeichen;
    m_SteuercodeZeit = zeit;
    const int64_t nummer = m_Steuercode.toLongLong();
    // The code always begins with 9. The digits "9", "98" and so on up to "98765" stay at or below
    // 900000, so a code is ready only with its sixth digit: "987654" is. "900000" itself waits for
    // a seventh digit.
    if (nummer <= 900000)
        return; // wait for the next digit
    if (m_SteuercodeGescannt) {
        // Scanned: a longer barcode, such as a 13-digit one, may go on. The bundle timer or the
        // terminating Enter decides.
        m_TimBuendel->start(); // a longer code may still be coming
        return;
    }
    // Typed by hand: the code runs as soon as it passes 900000, with no wait.
    m_TimEingabe->start();
    m_Steuercode.clear();
    SteuercodeAusfuehren(nummer);
}

bool TVeWinMain::steuercodeBeenden(ulong zeit)
{
    // Only a scanned code whose Enter arrives within the burst spacing is finished here. In every
    // other case the Enter is left to the event filter's own handling.
    if (m_Steuercode.isEmpty() || !m_SteuercodeGescannt ||
        !Tastenbuendel::folgt(m_SteuercodeZeit, zeit))
        return false;
    steuercodeAuswerten();
    return true;
}

void TVeWinMain::steuercodeAuswerten()
{
    m_TimBuendel->stop();
    const QString code = std::exchange(m_Steuercode, QString());
    // Only exactly six digits are a control code. A scanned "98765" and a 13-digit barcode are
    // both refused, and the refusal carries what was read.
    if (code.size() != 6) {
        // A product's own barcode beginning with 9 (a book's ISBN), or a
        // control code read short.
        if (m_Controller)
            m_Controller->CodeAbweisen(code);
        return;
    }
    // Opens the 100 ms window so that the scanner's Enter after this code is swallowed.
    m_TimEingabe->start();
    SteuercodeAusfuehren(code.toLongLong()); // 900000 and below are no command
}

void TVeWinMain::ArtikelVerkaufen(QChar zeichen)
{
    if (!m_Controller)
        return;
    // The controller's entry may run the modal code display, and keys may nest further calls.
    // Keeping the previous value means that only the outermost call clears the flag.
    const bool vorher = std::exchange(m_CodeWirdGelesen, true);
    m_Controller->ArtikelVerkaufen(zeichen);
    m_CodeWirdGelesen = vorher;
    // A close request that came meanwhile is asked now.
    if (!vorher && std::exchange(m_SchliessenAngefragt, false))
        QTimer::singleShot(0, this, [this] { close(); });
}

void TVeWinMain::SteuercodeAusfuehren(int64_t code)
{
    switch (code) {
    case Steuercode::VerkaufAbschliessen:
        // The receipt, vendor and article codes below call their handlers directly, and each
        // handler checks the controller itself.
        m_ActVerkaufAbschliessen->trigger(); // nothing while the action is disabled
        return;
    case Steuercode::QuittungDrucken:
        ActQuittungDruckenExecute();
        return;
    case Steuercode::AnbieterErfassen:
        ActAnbieterNeuExecute();
        return;
    case Steuercode::ArtikelErfassen:
        ActArtikelUebersichtExecute();
        return;
    case Steuercode::LetztenArtikelZuruecknehmen:
        if (m_Controller)
            m_Controller->LetztenArtikelEntfernen();
        return;
    default:
        break;
    }
    // Any other code counts as payment only when Notenwert gives it a positive value.
    if (const int32_t note = Steuercode::Notenwert(code); note > 0 && m_Controller) {
        m_Controller->Bezahlen(double(note));
        AbschliessenFokussieren();
    }
    // any other number above 900000 is dropped
}

void TVeWinMain::AuswahlBewegen(int schritt)
{
    const int anzahl = m_LivArtikelliste->topLevelItemCount();
    if (anzahl == 0)
        return;
    QTreeWidgetItem* gewaehlt = m_LivArtikelliste->currentItem();
    // Row 0 is the newest article, so Up moves towards newer and Down towards older articles.
    int zeile = 0; // without a selection either key starts at the newest
    if (gewaehlt && gewaehlt->isSelected())
        zeile = qBound(0, m_LivArtikelliste->indexOfTopLevelItem(gewaehlt) + schritt, anzahl - 1);
    QTreeWidgetItem* neu = m_LivArtikelliste->topLevelItem(zeile);
    m_LivArtikelliste->setCurrentItem(neu);
    neu->setSelected(true);
    m_LivArtikelliste->scrollToItem(neu);
}

void TVeWinMain::GewaehltenArtikelEntfernen()
{
    // The lines show the newest article on top.
    const QList<QTreeWidgetItem*> gewaehlt = m_LivArtikelliste->selectedItems();
    const int anzahl = m_LivArtikelliste->topLevelItemCount();
    // This assumes a controller: FormKeyDown has checked it. With no selection, or with no open
    // sale, the last article is taken back.
    if (gewaehlt.isEmpty() || !m_Controller->VerkaufOffen) {
        m_Controller->LetztenArtikelEntfernen();
        return;
    }
    const int zeile = m_LivArtikelliste->indexOfTopLevelItem(gewaehlt.first());
    // The rows are reversed: with 5 lines, selected row 1 (the second newest) is sale index 5-1-1
    // = 3.
    m_Controller->ArtikelEntfernen(anzahl - 1 - zeile);
}

void TVeWinMain::TimEingabeTimer()
{
    // The 100 ms window after a control code has ended: digits typed during it are dropped.
    m_Steuercode.clear();
    m_TimEingabe->stop();
}

void TVeWinMain::TimZeitTimer()
{
    ZeitAnzeigen();
}

void TVeWinMain::ZeitAnzeigen()
{
    const QDateTime jetzt = Uhr::jetzt();
    // The date in the locale's short format, then the long time, for example a date followed by "
    // / 14:32:05".
    m_StbStatusZeit->setText(QLocale().toString(jetzt.date(), QLocale::ShortFormat) +
                             QStringLiteral(" / ") + TVeoFormat::LangeZeit(jetzt.time()));
}

void TVeWinMain::StatuszeileSetzen(TVeZustand zustand)
{
    switch (zustand) {
    case Bereit:
        m_StbStatusZustand->setText(QStringLiteral("Bereit für den nächsten Kunden"));
        break;
    case VerkaufLaeuft:
        m_StbStatusZustand->setText(QStringLiteral("Verkauf läuft"));
        break;
    case KeineBoerse:
        m_StbStatusZustand->setText(QStringLiteral("Keine Börse gestartet"));
        break;
    }
}

void TVeWinMain::AbschliessenFokussieren()
{
    // Focusing the close-sale button lets an Enter passed on by the event filter close the sale.
    if (m_BtnVerkaufAbschliessen->isEnabled())
        m_BtnVerkaufAbschliessen->setFocus(Qt::OtherFocusReason);
}

void TVeWinMain::ActStartBoerseExecute()
{
    if (m_Controller)
        m_Controller->BoerseStarten();
    AbschliessenFokussieren();
}

void TVeWinMain::ActAnbieterUebersichtExecute()
{
    // The first argument tells the two actions apart: 0 comes from the overview, 1 from entering a
    // new vendor.
    if (m_Controller && m_Controller->ErfassenMoeglich())
        emit AnbieterUebersichtAngefordert(0, m_Controller->Datenbank(),
                                           *m_Controller->AnbieterListe);
    AbschliessenFokussieren();
}

void TVeWinMain::ActQuittungDruckenExecute()
{
    if (m_Controller)
        m_Controller->QuittungAusgeben();
    AbschliessenFokussieren();
}

void TVeWinMain::ActAnbieterNeuExecute()
{
    if (m_Controller && m_Controller->ErfassenMoeglich())
        emit AnbieterUebersichtAngefordert(1, m_Controller->Datenbank(),
                                           *m_Controller->AnbieterListe);
    AbschliessenFokussieren();
}

void TVeWinMain::ActArtikelUebersichtExecute()
{
    ArtikelZeigen(nullptr);
}

bool TVeWinMain::artikelMoeglich()
{
    if (!m_Controller || !m_Controller->ErfassenMoeglich())
        return false; // refused with the reason
    // Articles belong to one bazaar, so every article window needs one that is active.
    if (m_Controller->BoersenInfo->BoerseActive)
        return true;
    MeldungFehler(QStringLiteral("Da sich Artikel auf eine bestimmte Börse beziehen, können "
                                 "keine Artikel angezeigt werden, solange keine Börse aktiv "
                                 "ist -> Bitte starten Sie erst eine Börse"));
    return false;
}

void TVeWinMain::ArtikelZeigen(TVeoPersonen* anbieter)
{
    if (artikelMoeglich())
        emit ArtikelUebersichtAngefordert(m_Controller->Datenbank(), *m_Controller->AnbieterListe,
                                          *m_Controller->BoersenArtikel, *m_Controller->BoersenInfo,
                                          anbieter);
    AbschliessenFokussieren();
}

void TVeWinMain::ActVorlagenExecute()
{
    if (m_Controller && m_Controller->ErfassenMoeglich())
        emit VorlagenAngefordert(*m_Controller->AnbieterListe);
    AbschliessenFokussieren();
}

void TVeWinMain::ActEtikettenPdfExecute()
{
    if (artikelMoeglich())
        emit EtikettenPdfAngefordert(m_Controller->Datenbank(), *m_Controller->AnbieterListe,
                                     *m_Controller->BoersenArtikel,
                                     m_Controller->BoersenInfo->BoersenNummer);
    AbschliessenFokussieren();
}

void TVeWinMain::ActArtikelImportExecute()
{
    if (artikelMoeglich())
        emit ArtikelImportAngefordert(m_Controller->Datenbank(), *m_Controller->AnbieterListe,
                                      *m_Controller->BoersenArtikel, *m_Controller->BoersenInfo);
    AbschliessenFokussieren();
}

void TVeWinMain::ActAnbieterImportExecute()
{
    if (m_Controller && m_Controller->ErfassenMoeglich())
        emit AnbieterImportAngefordert(m_Controller->Datenbank(), *m_Controller->AnbieterListe);
    AbschliessenFokussieren();
}

void TVeWinMain::ActPasswortAendernExecute()
{
    // Changing the password needs only the administrator login, not the controller.
    if (m_Partner && m_Partner->AdministratorLogin() == mrOk)
        emit PasswortAendernAngefordert();
    AbschliessenFokussieren();
}

void TVeWinMain::ActEndBoerseExecute()
{
    if (m_Controller)
        m_Controller->BoerseBeenden();
    AbschliessenFokussieren();
}

void TVeWinMain::ActEinstellungenExecute()
{
    if (m_Partner && m_Partner->AdministratorLogin() == mrOk) {
        emit EinstellungenAngefordert();
        // Redraws only after the settings were opened.
        BetraegeNeuAnzeigen(); // the region may have changed
    }
    AbschliessenFokussieren();
}

void TVeWinMain::ActFruehereBoersenExecute()
{
    if (m_Controller && m_Partner && m_Partner->AdministratorLogin() == mrOk)
        emit FruehereBoersenAngefordert(m_Controller->Datenbank());
    AbschliessenFokussieren();
}

void TVeWinMain::ActVerkaeufeExecute()
{
    // The sales list needs an active bazaar. The articles are passed by pointer, and the lists the
    // signal reaches show the sales from them.
    if (m_Controller && m_Controller->BoersenInfo->BoerseActive)
        emit VerkaeufeAngefordert(m_Controller->Datenbank(), *m_Controller->BoersenInfo,
                                  m_Controller->BoersenArtikel.get());
    else if (m_Controller)
        MeldungFehler(QStringLiteral("Es ist keine Börse aktiv. Die Verkäufe früherer Börsen "
                                     "zeigt „Administrator > Frühere Börsen...“."));
    AbschliessenFokussieren();
}

void TVeWinMain::ActStatistikExecute()
{
    if (m_Controller && m_Partner && m_Partner->AdministratorLogin() == mrOk)
        emit StatistikAngefordert(m_Controller->Datenbank());
    AbschliessenFokussieren();
}

void TVeWinMain::ActDateienPruefenExecute()
{
    if (!m_Controller)
        return;
    TVeoDatenbank& db = m_Controller->Datenbank();
    // A shared server checks its own files. Only a local data folder is checked here.
    if (db.Geteilt()) {
        MeldungInformation(QStringLiteral("Die Tabellen dieser Kasse liegen auf dem Server, der "
                                          "seine Dateien selbst prüft."));
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TVeoFehler fehler;
        const bool ok = db.DateienPruefen(&fehler);
        // The wait cursor is restored before any message is shown.
        QApplication::restoreOverrideCursor();
        if (ok)
            MeldungInformation(QStringLiteral("Alle Dateien im Datenordner „%1“ sind in Ordnung.")
                                   .arg(QDir::toNativeSeparators(db.Ordner())));
        else
            MeldungFehler(fehler);
    }
    AbschliessenFokussieren();
}

void TVeWinMain::ActGegebenExecute()
{
    if (m_Controller)
        m_Controller->GegebenErfassen();
    AbschliessenFokussieren();
}

void TVeWinMain::ActKassenwechselExecute()
{
    if (m_Controller)
        m_Controller->KasseWechseln();
    AbschliessenFokussieren();
}

void TVeWinMain::ActVerkaufAbschliessenExecute()
{
    if (m_Controller)
        m_Controller->VerkaufAbschliessen();
    AbschliessenFokussieren();
}

void TVeWinMain::MnuInfoClick()
{
    emit InfoAngefordert();
}

void TVeWinMain::showEvent(QShowEvent* ereignis)
{
    QMainWindow::showEvent(ereignis);
    // The state is first drawn on the first show that has a controller. A show without one leaves
    // m_Gezeigt false, so a later show still draws it.
    if (m_Gezeigt || !m_Controller)
        return;
    m_Gezeigt = true; // FormShow: the window is shown once, when the program starts
    m_Controller->ZustandAnzeigen();
}

void TVeWinMain::closeEvent(QCloseEvent* ereignis)
{
    // While an article code is read, the code display takes every key and
    // click: the quit question could not be answered. It follows the code.
    if (m_CodeWirdGelesen) {
        m_SchliessenAngefragt = true;
        ereignis->ignore();
        return;
    }
    // BeendenMoeglich is asked only after a Yes, and it refuses, with its message, while a sale is
    // open.
    const bool verlassen =
        MeldungFrage(QStringLiteral("Wollen Sie das Programm verlassen?")) == Antwort::Ja &&
        (!m_Controller || m_Controller->BeendenMoeglich());
    if (verlassen)
        ereignis->accept();
    else
        ereignis->ignore();
}
