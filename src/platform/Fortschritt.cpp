/*
 * A window-modal progress dialog that appears after 300 ms; each step updates it and reports
 * whether the user cancelled.
 */
#include "Fortschritt.h"

#include <QApplication>

Fortschritt::Fortschritt(QWidget* eltern, const QString& text, int anzahl)
    : m_Dialog(text, QStringLiteral("Abbrechen"), 0, anzahl, eltern)
{
    m_Dialog.setObjectName(QStringLiteral("Fortschritt"));
    m_Dialog.setWindowTitle(QStringLiteral("VEK"));
    m_Dialog.setWindowModality(Qt::WindowModal);
    // Keeps the dialog from resetting itself at anzahl; fertig resets it.
    m_Dialog.setAutoReset(false);
    m_Dialog.setMinimumDuration(300);
}

bool Fortschritt::weiter(int erledigt)
{
    m_Dialog.setValue(erledigt);
    // Lets the window redraw and lets a click on "Abbrechen" arrive.
    QApplication::processEvents();
    return !m_Dialog.wasCanceled();
}

void Fortschritt::fertig()
{
    m_Dialog.reset();
}
