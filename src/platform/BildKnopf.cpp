/*
 * Builds a tool button with an optional resource picture above its caption that also answers
 * Return and Enter.
 */
#include "BildKnopf.h"

#include <QIcon>
#include <QKeyEvent>

TVeBildKnopf::TVeBildKnopf(const QString& beschriftung, const QString& bild,
                           const QSize& bildGroesse, QWidget* parent)
    : QToolButton(parent)
{
    setText(beschriftung);
    if (!bild.isEmpty())
        setIcon(QIcon(QStringLiteral(":/bilder/%1.svg").arg(bild)));
    setIconSize(bildGroesse);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void TVeBildKnopf::keyPressEvent(QKeyEvent* ereignis)
{
    // While enabled, either Enter key gives a visible click; a disabled button passes the key to
    // the base class.
    if ((ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) && isEnabled()) {
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(ereignis);
}
