#include "VedArtikelCodeAnzeige.h"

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

    m_TimCodeAnzeige.setInterval(500);
    connect(&m_TimCodeAnzeige, &QTimer::timeout, this, [this] { TimCodeAnzeigeTimer(); });
}

TVeDlgArtikelCodeAnzeige::~TVeDlgArtikelCodeAnzeige() = default;

int TVeDlgArtikelCodeAnzeige::Ausfuehren(int32_t ersteZiffer)
{
    // After Escape the half second of the previous code may still run: its
    // field would stay locked and its timer would close this display early,
    // losing the code being scanned now.
    m_TimCodeAnzeige.stop();
    m_EdtNummer->setEnabled(true);
    m_EdtNummer->clear();
    m_EdtNummer->setText(QString::number(ersteZiffer));
    m_EdtNummer->deselect();
    m_EdtNummer->setCursorPosition(m_EdtNummer->text().size());
    // Centred on the screen the display is on now.
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->geometry().center() - rect().center());

    QEventLoop schleife;
    m_Loop = &schleife;
    m_Geschlossen = false;
    qApp->installEventFilter(this);
    show();
    raise();
    schleife.exec();
    qApp->removeEventFilter(this);
    m_Loop = nullptr;
    spaeteTastenWeitergeben();
    return 0;
}

void TVeDlgArtikelCodeAnzeige::spaeteTastenWeitergeben()
{
    // Each key is handed on in a turn of its own, after the caller has taken
    // this number: the first digit of the next code opens the display again
    // and the following ones must reach it there, in their order.
    for (const SpaeteTaste& t : std::exchange(m_SpaeteTasten, {})) {
        QMetaObject::invokeMethod(
            this,
            [t] {
                // A message about this number would have taken the key.
                if (!t.Ziel || QGuiApplication::modalWindow())
                    return;
                QKeyEvent taste(t.Art, t.Taste, t.Modifikatoren, t.Text);
                QCoreApplication::sendEvent(t.Ziel, &taste);
            },
            Qt::QueuedConnection);
    }
}

int32_t TVeDlgArtikelCodeAnzeige::Nummer() const
{
    return m_EdtNummer->text().toInt();
}

void TVeDlgArtikelCodeAnzeige::EdtNummerChange()
{
    TVeoCheck::EingabeFiltern(m_EdtNummer, false);
    if (m_EdtNummer->text().size() >= 6 && m_EdtNummer->isEnabled()) {
        m_EdtNummer->setEnabled(false); // a seventh digit is not taken
        m_TimCodeAnzeige.start();
    }
}

void TVeDlgArtikelCodeAnzeige::TimCodeAnzeigeTimer()
{
    schliessen();
    m_EdtNummer->setEnabled(true);
    m_TimCodeAnzeige.stop();
}

void TVeDlgArtikelCodeAnzeige::FormKeyDown(QKeyEvent* taste)
{
    if (taste->key() == Qt::Key_Escape) {
        schliessen();
        return;
    }
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)
        return; // no meaning here: a scanner's Enter after the code is swallowed
    if (!m_EdtNummer->isEnabled())
        return;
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

bool TVeDlgArtikelCodeAnzeige::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Only while open (the filter is installed by Ausfuehren): every key and
    // mouse input of the program belongs to the display, whether it reaches
    // a window or, sent directly, a control.
    if (!m_Loop || !(ziel->isWidgetType() || ziel->isWindowType()))
        return false;
    switch (ereignis->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut fires meanwhile, also not for a key passed on to the
        // field (Qt tries the shortcuts of every key sent to a control).
        ereignis->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_Weiterleiten)
            return false;
        if (m_Geschlossen) {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            m_SpaeteTasten.append(
                {ziel, taste->type(), taste->key(), taste->modifiers(), taste->text()});
        } else if (ereignis->type() == QEvent::KeyPress) {
            FormKeyDown(static_cast<QKeyEvent*>(ereignis));
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
