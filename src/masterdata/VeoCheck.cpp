#include "VeoCheck.h"

#include "platform/Meldung.h"
#include "platform/Rahmen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

// A single-line edit field of the dialog's own, not the editor inside a spin
// box or date field.
QLineEdit* eingabefeld(QObject* o)
{
    auto* feld = qobject_cast<QLineEdit*>(o);
    if (!feld || qobject_cast<QAbstractSpinBox*>(feld->parent()))
        return nullptr;
    return feld;
}

// Visits the widgets of a dialog in creation order; inside a frame only the
// frame's own widgets (frames within frames are not entered). Stops when
// besuchen returns false.
bool durchlaufen(QObject* wurzel, int rahmenTiefe, const std::function<bool(QObject*)>& besuchen)
{
    for (QObject* kind : wurzel->children()) {
        if (!kind->isWidgetType())
            continue;
        const bool istRahmen = qobject_cast<TVeRahmen*>(kind) != nullptr;
        if (istRahmen && rahmenTiefe >= 1)
            continue;
        if (!istRahmen && !besuchen(kind))
            return false;
        if (!durchlaufen(kind, rahmenTiefe + (istRahmen ? 1 : 0), besuchen))
            return false;
    }
    return true;
}

} // namespace

TVeoCheck::TVeoCheck() : m_Registry(std::make_unique<TVeoRegistry>()) {}

TVeoCheck::~TVeoCheck() = default;

bool TVeoCheck::PflichtfelderPruefen(QWidget* dialog)
{
    return durchlaufen(dialog, 0, [this](QObject* o) {
        auto* label = qobject_cast<QLabel*>(o);
        return !label || PflichtfeldPruefen(label);
    });
}

bool TVeoCheck::PflichtfeldPruefen(QLabel* label)
{
    const QString beschriftung = label->text();
    QLineEdit* feld = label->buddy() ? eingabefeld(label->buddy()) : nullptr;
    if (!beschriftung.startsWith(QLatin1Char('*')) || !feld || !feld->text().isEmpty())
        return true;
    QString name = beschriftung;
    name.remove(name.indexOf(QLatin1Char('&')), name.contains(QLatin1Char('&')) ? 1 : 0);
    name.remove(name.indexOf(QLatin1Char('*')), 1);
    MeldungFehler(QStringLiteral("Das Feld \"%1\" muss abgefüllt werden").arg(name));
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TVeoCheck::AuswahlPruefen(QAbstractItemView* liste)
{
    if (liste->selectionModel() && liste->selectionModel()->hasSelection())
        return true;
    MeldungFehler(QStringLiteral("Bitte wählen Sie einen Eintrag aus"));
    return false;
}

bool TVeoCheck::UngueltigeZeichenEntfernen(QString& text, bool mitPunkt)
{
    const qsizetype vorher = text.size();
    text.removeIf([mitPunkt](QChar c) {
        return !((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                 (mitPunkt && c == QLatin1Char('.')));
    });
    return text.size() != vorher;
}

void TVeoCheck::EingabeFiltern(QLineEdit* feld, bool mitPunkt)
{
    const int caret = feld->cursorPosition();
    QString text = feld->text();
    if (UngueltigeZeichenEntfernen(text, mitPunkt)) {
        feld->setText(text); // raises the change event once more; that pass finds nothing
        feld->setCursorPosition(qMax(0, caret - 1));
    }
}

void TVeoCheck::EingabenLeeren(QWidget* dialog)
{
    durchlaufen(dialog, 0, [](QObject* o) {
        if (QLineEdit* feld = eingabefeld(o))
            feld->clear();
        return true;
    });
}

bool TVeoCheck::PasswortPruefen(const QString& text)
{
    return m_Registry->PasswortPruefen(text);
}
