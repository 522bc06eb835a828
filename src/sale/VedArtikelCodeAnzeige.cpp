#include "VedArtikelCodeAnzeige.h"

#include "data/VeoFormat.h"
#include "platform/Tastenbuendel.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

TVeDlgArtikelCodeAnzeige::TVeDlgArtikelCodeAnzeige(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_Check(std::make_unique<TVeoCheck>())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowModality(Qt::NonModal);
    m_EdtNummer = new QLineEdit(this);
    m_EdtNummer->setObjectName(QStringLiteral("m_EdtNummer"));
    m_EdtNummer->setFocusPolicy(Qt::NoFocus);
    m_EdtNummer->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_EdtNummer);
    connect(m_EdtNummer, &QLineEdit::textChanged, this, [this] { EdtNummerChange(); });
    // Set once: a style sheet set for every code would restyle the field
    // while the scanner types.
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(30);
    m_EdtNummer->setFont(schrift);
    // Black also while the field is locked: the cashier reads the complete
    // code in that half second (the disabled grey is hardly visible).
    m_EdtNummer->setStyleSheet(
        QStringLiteral("background-color: rgb(200, 200, 200); color: black;"));
    // Wide enough for six digits of the large font.
    const QFontMetrics masse(schrift);
    setFixedSize(qMax(139, masse.horizontalAdvance(QStringLiteral("0000000")) + 16),
                 qMax(53, masse.height() + 12));

    m_TimCodeAnzeige = new QTimer(this);
    m_TimCodeAnzeige->setObjectName(QStringLiteral("m_TimCodeAnzeige"));
    m_TimCodeAnzeige->setInterval(500);
    connect(m_TimCodeAnzeige, &QTimer::timeout, this, [this] { TimCodeAnzeigeTimer(); });
}

TVeDlgArtikelCodeAnzeige::~TVeDlgArtikelCodeAnzeige() = default;

int TVeDlgArtikelCodeAnzeige::Ausfuehren(int32_t ersteZiffer)
{
    // After Escape the half second of the previous code may still run: its
    // field would stay locked and its timer would close this display early,
    // losing the code being scanned now.
    m_TimCodeAnzeige->stop();
    m_EdtNummer->setEnabled(true);
    m_EdtNummer->clear();
    m_EdtNummer->setText(QString::number(ersteZiffer));
    m_EdtNummer->deselect();
    m_EdtNummer->setCursorPosition(m_EdtNummer->text().size());
    m_BuendelOffen = false; // the first digit's time is the window's
    // Centred on the screen the display is on now.
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->geometry().center() - rect().center());

    QEventLoop schleife;
    m_Loop = &schleife;
    m_Geschlossen = false;
    filterAnpassen();
    show();
    raise();
    schleife.exec();
    m_Loop = nullptr;
    m_Geschlossen = false;
    filterAnpassen();
    // The keys kept meanwhile go on once the caller has taken this number.
    vorlaufPlanen(0);
    return 0;
}

bool TVeDlgArtikelCodeAnzeige::gesperrt() const
{
    return m_Loop && !m_EdtNummer->isEnabled();
}

namespace {

// While the display shows a complete code, Enter (a scanner's end of that
// code) and Escape still belong to it; any other key begins the next one.
bool beginntNaechstenCode(QEvent::Type art, int taste)
{
    return art == QEvent::KeyPress && taste != Qt::Key_Escape && taste != Qt::Key_Return &&
           taste != Qt::Key_Enter;
}

} // namespace

void TVeDlgArtikelCodeAnzeige::filterAnpassen()
{
    // Installed while the display is open and while kept keys wait: a key
    // typed meanwhile must queue up behind them.
    const bool noetig = m_Loop || !m_Vorlauf.isEmpty();
    if (noetig && !m_FilterAktiv)
        qApp->installEventFilter(this);
    else if (!noetig && m_FilterAktiv)
        qApp->removeEventFilter(this);
    m_FilterAktiv = noetig;
}

void TVeDlgArtikelCodeAnzeige::vorlaufPlanen(int ms)
{
    if (m_Vorlauf.isEmpty() || m_VorlaufGeplant)
        return;
    m_VorlaufGeplant = true;
    QTimer::singleShot(ms, this, [this] { vorlaufSchritt(); });
}

void TVeDlgArtikelCodeAnzeige::vorlaufSchritt()
{
    // One kept key per turn of the event loop, as the window system would
    // deliver them.
    m_VorlaufGeplant = false;
    if (m_Vorlauf.isEmpty())
        return;
    if (QApplication::activeModalWidget()) {
        vorlaufPlanen(20); // a message about the previous number is answered first
        return;
    }
    const GehalteneTaste& erste = m_Vorlauf.first();
    if (m_Loop && (m_Geschlossen || (gesperrt() && beginntNaechstenCode(erste.Art, erste.Taste))))
        return; // goes on when the display has closed
    const GehalteneTaste t = m_Vorlauf.takeFirst();
    filterAnpassen();
    // Planned first: the key may open the display again, whose loop must see
    // the following ones.
    vorlaufPlanen(0);
    if (!t.Ziel)
        return;
    QKeyEvent taste(t.Art, t.Taste, t.Modifikatoren, t.Text);
    taste.setTimestamp(t.Zeit);
    const QEvent* vorher = std::exchange(m_Wiedergabe, &taste);
    QCoreApplication::sendEvent(t.Ziel, &taste);
    m_Wiedergabe = vorher;
}

QString TVeDlgArtikelCodeAnzeige::Code() const
{
    return m_EdtNummer->text();
}

int32_t TVeDlgArtikelCodeAnzeige::Nummer() const
{
    int32_t nummer = 0; // an empty field reads as 0
    TVeoFormat::ArtikelNummerLesen(m_EdtNummer->text(), nummer);
    return nummer;
}

void TVeDlgArtikelCodeAnzeige::EdtNummerChange()
{
    TVeoCheck::EingabeFiltern(m_EdtNummer, false);
    if (m_EdtNummer->text().size() >= 6 && m_EdtNummer->isEnabled()) {
        m_EdtNummer->setEnabled(false); // a seventh digit is not taken
        m_TimCodeAnzeige->start();
    }
}

void TVeDlgArtikelCodeAnzeige::TimCodeAnzeigeTimer()
{
    schliessen();
    m_EdtNummer->setEnabled(true);
    m_TimCodeAnzeige->stop();
}

void TVeDlgArtikelCodeAnzeige::FormKeyDown(QKeyEvent* taste)
{
    if (taste->key() == Qt::Key_Escape) {
        schliessen();
        return;
    }
    if (Tastenbuendel::istEnter(taste)) {
        m_BuendelOffen = false;
        // A scanner's Enter after a complete code is swallowed; before the
        // sixth digit it ends a code read short.
        if (m_EdtNummer->isEnabled())
            schliessen();
        return;
    }
    if (!m_EdtNummer->isEnabled()) {
        if (setztBuendelFort(taste)) { // a code too long for a label: read on
            m_LetzteZiffer = taste->timestamp();
            m_EdtNummer->setText(m_EdtNummer->text() + taste->text());
            m_TimCodeAnzeige->start();
        }
        return;
    }
    if (Tastenbuendel::istZiffer(taste)) {
        m_LetzteZiffer = taste->timestamp();
        m_BuendelOffen = true;
    }
    QKeyEvent kopie(QEvent::KeyPress, taste->key(), taste->modifiers(), taste->text(),
                    taste->isAutoRepeat(), taste->count());
    m_Weiterleiten = true;
    QCoreApplication::sendEvent(m_EdtNummer, &kopie);
    m_Weiterleiten = false;
}

void TVeDlgArtikelCodeAnzeige::FormClose()
{
    if (m_EdtNummer->text().isEmpty())
        m_EdtNummer->setText(QStringLiteral("0"));
}

void TVeDlgArtikelCodeAnzeige::schliessen()
{
    if (!m_Loop)
        return; // the timer fires once more after Escape
    hide();
    FormClose();
    m_Geschlossen = true;
    m_Loop->quit();
}

bool TVeDlgArtikelCodeAnzeige::setztBuendelFort(const QKeyEvent* taste) const
{
    return m_BuendelOffen && taste->type() == QEvent::KeyPress && Tastenbuendel::istZiffer(taste) &&
           Tastenbuendel::folgt(m_LetzteZiffer, taste->timestamp());
}

bool TVeDlgArtikelCodeAnzeige::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // While open, every key and mouse input of the program belongs to the
    // display, whether it reaches a window or, sent directly, a control.
    if (!(ziel->isWidgetType() || ziel->isWindowType()))
        return false;
    // A message box opened meanwhile must be answerable.
    if (QApplication::activeModalWidget())
        return false;
    switch (ereignis->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut fires meanwhile, also not for a key passed on to the
        // field (Qt tries the shortcuts of every key sent to a control).
        ereignis->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return tasteFiltern(ziel, static_cast<QKeyEvent*>(ereignis));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return m_Loop != nullptr;
    default:
        return false;
    }
}

bool TVeDlgArtikelCodeAnzeige::tasteFiltern(QObject* ziel, QKeyEvent* taste)
{
    if (m_Weiterleiten)
        return false;
    if (taste == m_Wiedergabe) {
        if (!m_Loop)
            return false; // a kept key on its way to the checkout window
    } else if (!m_Vorlauf.isEmpty() || (m_Loop && m_Geschlossen) ||
               (gesperrt() && beginntNaechstenCode(taste->type(), taste->key()) &&
                !setztBuendelFort(taste))) {
        // Passed on from its window to the focused control: the key that
        // opened the display, delivered before the kept ones.
        if (!m_Loop && !ziel->isWindowType())
            return false;
        m_Vorlauf.append({ziel, taste->type(), taste->key(), taste->modifiers(), taste->text(),
                          taste->timestamp()});
        filterAnpassen();
        return true;
    } else if (!m_Loop) {
        return false;
    }
    if (taste->type() == QEvent::KeyPress)
        FormKeyDown(taste);
    return true;
}
