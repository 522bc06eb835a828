#include "VeoCheck.h"

#include "data/VeoFormat.h"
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

// The text an amount field held after its last filtering.
const char* const kGefiltert = "vekGefiltert";

// Where the text differs from the one before: start and length of the new
// part, found from the common beginning and end.
struct Aenderung
{
    qsizetype pos;
    qsizetype laenge;
};

Aenderung aenderung(const QString& vorher, const QString& nachher)
{
    const qsizetype kuerzer = qMin(vorher.size(), nachher.size());
    qsizetype anfang = 0;
    while (anfang < kuerzer && vorher.at(anfang) == nachher.at(anfang))
        ++anfang;
    qsizetype ende = 0;
    while (ende < kuerzer - anfang &&
           vorher.at(vorher.size() - 1 - ende) == nachher.at(nachher.size() - 1 - ende))
        ++ende;
    return {anfang, nachher.size() - anfang - ende};
}

// Point and comma both separate the decimals, whatever the region: a
// German number pad types the comma, a Swiss one the point. The field shows
// the region's separator, as the amounts are shown everywhere else.
void trennzeichenAngleichen(QString& text)
{
    const QChar trenner = TVeoFormat::Dezimalzeichen();
    text.replace(trenner == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'), trenner);
}

void betragAblehnen(QLineEdit* feld, const QString& meldung)
{
    MeldungFehler(meldung);
    feld->setFocus(Qt::OtherFocusReason);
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
    if (!beschriftung.startsWith(QLatin1Char('*')) || !feld)
        return true;
    const bool wieGetippt = feld->echoMode() != QLineEdit::Normal; // a password
    if (!(wieGetippt ? feld->text() : feld->text().trimmed()).isEmpty())
        return true;
    QString name = beschriftung;
    name.remove(name.indexOf(QLatin1Char('&')), name.contains(QLatin1Char('&')) ? 1 : 0);
    name.remove(name.indexOf(QLatin1Char('*')), 1);
    MeldungFehler(QStringLiteral("Das Feld „%1“ muss abgefüllt werden").arg(name));
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TVeoCheck::AuswahlPruefen(QAbstractItemView* liste)
{
    if (liste->selectionModel() && liste->selectionModel()->hasSelection())
        return true;
    MeldungInformation(QStringLiteral("Bitte wählen Sie einen Eintrag aus"));
    return false;
}

bool TVeoCheck::UngueltigeZeichenEntfernen(QString& text, bool mitPunkt)
{
    if (mitPunkt)
        trennzeichenAngleichen(text);
    const QChar trenner = TVeoFormat::Dezimalzeichen();
    const qsizetype vorher = text.size();
    text.removeIf([mitPunkt, trenner](QChar c) {
        return !((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (mitPunkt && c == trenner));
    });
    return text.size() != vorher;
}

void TVeoCheck::EingabeFiltern(QLineEdit* feld, bool mitPunkt)
{
    int caret = feld->cursorPosition();
    QString text = feld->text();
    if (!mitPunkt) {
        if (UngueltigeZeichenEntfernen(text, false)) {
            feld->setText(text); // raises the change event once more; that pass finds nothing
            feld->setCursorPosition(qMax(0, caret - 1));
        }
        return;
    }
    trennzeichenAngleichen(text);
    // One new character is a keystroke: a refused one goes. More is pasted
    // or set by the program and stays for the check on OK.
    const Aenderung neu = aenderung(feld->property(kGefiltert).toString(), text);
    QString zeichen = text.mid(neu.pos, neu.laenge);
    if (neu.laenge == 1 && UngueltigeZeichenEntfernen(zeichen, true)) {
        text.remove(neu.pos, 1);
        if (caret > neu.pos)
            --caret;
    }
    feld->setProperty(kGefiltert, text);
    if (text != feld->text()) {
        feld->setText(text); // the next pass finds its own text
        feld->setCursorPosition(caret);
    }
}

bool TVeoCheck::BetragPruefen(QLineEdit* feld, double minimum, double& betrag)
{
    const QString text = feld->text().trimmed();
    double zahl = 0.0;
    const TVeoFormat format;
    if (!TVeoFormat::DezimalzahlLesen(text, zahl)) {
        const QString beispiel = format.PreisText(12.5);
        betragAblehnen(feld, text.isEmpty()
                                 ? QStringLiteral("Bitte geben Sie einen Betrag ein, zum "
                                                  "Beispiel %1.")
                                       .arg(beispiel)
                                 : QStringLiteral("„%1“ ist kein gültiger Betrag. Bitte geben "
                                                  "Sie nur Ziffern und höchstens einen "
                                                  "Dezimalpunkt oder ein Dezimalkomma ein, zum "
                                                  "Beispiel %2.")
                                       .arg(text, beispiel));
        return false;
    }
    zahl = TVeoFormat::HundertstelRunden(zahl);
    if (zahl < minimum) {
        betragAblehnen(feld, QStringLiteral("Der Betrag „%1“ ist zu klein. Bitte geben Sie "
                                            "mindestens %2 ein.")
                                 .arg(text, format.PreisText(minimum)));
        return false;
    }
    if (zahl > HoechstBetrag) {
        betragAblehnen(feld, QStringLiteral("Der Betrag „%1“ ist zu gross. Bitte geben Sie "
                                            "höchstens %2 ein.")
                                 .arg(text, format.PreisText(HoechstBetrag)));
        return false;
    }
    betrag = zahl;
    return true;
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
    TVeoFehler fehler;
    const bool richtig = m_Registry->PasswortPruefen(text, &fehler);
    if (!fehler.Leer())
        MeldungFehler(fehler);
    return richtig;
}
