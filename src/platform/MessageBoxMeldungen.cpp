#include "MessageBoxMeldungen.h"

#include "Tastenbuendel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

MessageBoxMeldungen::MessageBoxMeldungen()
{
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
    if (Tastenbuendel::istZiffer(taste)) {
        LetzteZiffer = taste->timestamp();
        return false;
    }
    // Only a box's Enter is kept back; every other control gets its keys.
    return Tastenbuendel::istEnter(taste) && ziel->isWidgetType() &&
           qobject_cast<QMessageBox*>(static_cast<QWidget*>(ziel)->window()) &&
           Tastenbuendel::folgt(LetzteZiffer, taste->timestamp());
}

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

Antwort MessageBoxMeldungen::zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe)
{
    QMessageBox box(QApplication::activeWindow());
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
        return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    }
}
