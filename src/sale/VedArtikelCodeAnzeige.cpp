#include "VedArtikelCodeAnzeige.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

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

    m_TimCodeAnzeige.setInterval(500);
    connect(&m_TimCodeAnzeige, &QTimer::timeout, this, [this] { TimCodeAnzeigeTimer(); });
}

TVeDlgArtikelCodeAnzeige::~TVeDlgArtikelCodeAnzeige() = default;

int TVeDlgArtikelCodeAnzeige::Ausfuehren(int32_t ersteZiffer)
{
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(30);
    m_EdtNummer->setFont(schrift);
    m_EdtNummer->clear();
    m_EdtNummer->setText(QString::number(ersteZiffer));
    m_EdtNummer->deselect();
    m_EdtNummer->setCursorPosition(m_EdtNummer->text().size());
    m_EdtNummer->setStyleSheet(QStringLiteral("background-color: rgb(200, 200, 200);"));
    // Wide enough for six digits of the large font; centred on the screen.
    const int breite = QFontMetrics(schrift).horizontalAdvance(QStringLiteral("0000000")) + 16;
    setFixedSize(qMax(139, breite), qMax(53, QFontMetrics(schrift).height() + 12));
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->geometry().center() - rect().center());

    QEventLoop schleife;
    m_Loop = &schleife;
    qApp->installEventFilter(this);
    show();
    raise();
    schleife.exec();
    qApp->removeEventFilter(this);
    m_Loop = nullptr;
    return 0;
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
    m_Loop->quit();
}

bool TVeDlgArtikelCodeAnzeige::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Only while open (the filter is installed by Ausfuehren): every key and
    // mouse input of the program belongs to the display, whether it reaches
    // a window or, sent directly, a control.
    if (!m_Loop || m_Weiterleiten || !(ziel->isWidgetType() || ziel->isWindowType()))
        return false;
    switch (ereignis->type()) {
    case QEvent::ShortcutOverride:
        ereignis->accept(); // no menu shortcut fires meanwhile
        return true;
    case QEvent::KeyPress:
        FormKeyDown(static_cast<QKeyEvent*>(ereignis));
        return true;
    case QEvent::KeyRelease:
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
