/*
 * Shows messages as modal QMessageBox dialogs parented to the active window, with a title and icon
 * chosen by kind. While an instance lives, its ScannerEnter filter watches the whole application:
 * it notes the timestamp of each digit key press. It swallows an Enter aimed at a message box when
 * Tastenbuendel::folgt accepts it as following that digit. zeigen maps Knoepfe to buttons and the
 * pressed button back to an Antwort, while the print-form question takes its own path with custom
 * buttons. zeigenWaehrend shows the box without blocking, waits until it is exposed, runs the work
 * and then waits modally.
 */
#include "MessageBoxMeldungen.h"

#include "Tastenbuendel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWindow>

MessageBoxMeldungen::MessageBoxMeldungen()
{
    // Without an application object there is nothing to filter; the destructor checks again before
    // removing the filter.
    if (qApp)
        qApp->installEventFilter(&m_Filter);
}

MessageBoxMeldungen::~MessageBoxMeldungen()
{
    if (qApp)
        qApp->removeEventFilter(&m_Filter);
}

bool MessageBoxMeldungen::ScannerEnter::eventFilter(QObject* ziel, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::KeyPress)
        return false;
    const auto* taste = static_cast<const QKeyEvent*>(ereignis);
    // Digits pass through; only their time is noted, so that a following Enter can be compared
    // with it.
    if (Tastenbuendel::istZiffer(taste)) {
        LetzteZiffer = taste->timestamp();
        return false;
    }
    // Only a box's Enter is kept back; every other control gets its keys.
    return Tastenbuendel::istEnter(taste) && ziel->isWidgetType() &&
           qobject_cast<QMessageBox*>(static_cast<QWidget*>(ziel)->window()) &&
           Tastenbuendel::folgt(LetzteZiffer, taste->timestamp());
}

// Both print forms carry YesRole, so the answer is told apart by comparing clickedButton with each
// pointer; when no button was clicked the result is Abbrechen.
Antwort MessageBoxMeldungen::zweiFormen(QMessageBox& box)
{
    QPushButton* lang = box.addButton(QStringLiteral("&Ausführlich"), QMessageBox::YesRole);
    QPushButton* kurz = box.addButton(QStringLiteral("&Kurzfassung"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nicht drucken"), QMessageBox::NoRole);
    QPushButton* abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(lang);
    box.setEscapeButton(abbrechen);
    box.exec();
    const QAbstractButton* gewaehlt = box.clickedButton();
    if (gewaehlt == lang)
        return Antwort::Ja;
    if (gewaehlt == kurz)
        return Antwort::Kurz;
    return gewaehlt == nein ? Antwort::Nein : Antwort::Abbrechen;
}

void MessageBoxMeldungen::einrichten(QMessageBox& box, MeldungArt art, const QString& text)
{
    switch (art) {
    case MeldungArt::Fehler:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Fehler"));
        break;
    case MeldungArt::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case MeldungArt::Frage:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Bestätigung"));
        break;
    }
    box.setText(text);
}

void MessageBoxMeldungen::zeigenWaehrend(const QString& text, const std::function<void()>& arbeit)
{
    QMessageBox box(QApplication::activeWindow());
    einrichten(box, MeldungArt::Information, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    // Drawn before the work holds the event loop: the window system shows
    // it a moment after it was asked to.
    QElapsedTimer warten;
    warten.start();
    const QWindow* fenster = box.windowHandle();
    // Spins the event loop in 2 ms steps for at most 500 ms, until the window system reports the
    // box exposed, the box was closed or it has no native window.
    while (box.isVisible() && fenster && !fenster->isExposed() && warten.elapsed() < 500) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    box.repaint();
    // User input stays queued here, so keys typed during the work reach the box only once exec
    // runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    arbeit();
    // The user may have closed the box during the waiting loop; otherwise exec waits for the
    // answer.
    if (box.isVisible())
        box.exec();
}

Antwort MessageBoxMeldungen::zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe)
{
    QMessageBox box(QApplication::activeWindow());
    einrichten(box, art, text);
    // The print-form question uses its own buttons and its own mapping of the answer.
    if (knoepfe == Knoepfe::AusfuehrlichKurzNeinAbbrechen)
        return zweiFormen(box);
    switch (knoepfe) {
    case Knoepfe::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Knoepfe::JaNein:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Knoepfe::JaNeinVorgabeNein:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case Knoepfe::JaNeinAbbrechen:
    case Knoepfe::AusfuehrlichKurzNeinAbbrechen:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Antwort::Ja;
    case QMessageBox::No:
        return Antwort::Nein;
    case QMessageBox::Cancel:
        return Antwort::Abbrechen;
    default:
        // Any other result, such as a box closed without a standard button, counts as Ok for a
        // plain message and as Abbrechen for a question.
        return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    }
}
