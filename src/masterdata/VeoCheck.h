#pragma once
// Input checks shared by the dialogs and frames.
//
// A field is required when the caption of the label bound to it (its buddy)
// begins with "*", e.g. "*&Preis". There is no other list of required fields.
// Blanks at the ends of an entered text are not kept, so a required text
// field holding only blanks counts as empty; password fields are taken as
// typed.
// Labels are visited in the order the dialog creates them (creation order of
// the widgets), the labels inside the dialog's frames one level deep.

#include "data/VeoFormat.h"
#include "data/VeoRegistry.h"

#include <QString>

#include <memory>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QWidget;

class TVeoCheck
{
public:
    // The characters a text column of the tables holds; entry fields for
    // stored texts take no more.
    static constexpr int TextLaenge = TVeoFormat::kTextLaenge;
    // The greatest amount an amount field takes.
    static constexpr double HoechstBetrag = 99999.90;

    TVeoCheck();
    ~TVeoCheck();

    // False (after the message for the first empty required field, with the
    // focus put into it) when a required field of the dialog is empty.
    bool PflichtfelderPruefen(QWidget* dialog);
    bool PflichtfeldPruefen(QLabel* label);
    // False after "Bitte wählen Sie einen Eintrag aus" when no row is selected.
    bool AuswahlPruefen(QAbstractItemView* liste);
    // Removes every character but the digits (and, mitPunkt, the decimal
    // separator of the region, to which point and comma are both turned);
    // true when something was removed.
    static bool UngueltigeZeichenEntfernen(QString& text, bool mitPunkt);
    // The change handler of a numeric field: keeps only allowed characters
    // and leaves the caret where it stood before a refused keystroke. In an
    // amount field (mitPunkt) point and comma become the region's separator
    // (TVeoFormat::Dezimalzeichen), and pasted text is kept as it is, for
    // BetragPruefen to refuse rather than to turn into another number ("1e3"
    // is not 13).
    static void EingabeFiltern(QLineEdit* feld, bool mitPunkt);
    // Reads an amount field: blanks at the ends are ignored, point and
    // comma both separate the decimals. The number is rounded to whole
    // hundredths and must lie between minimum and HoechstBetrag. False after
    // the message, with the focus in the field.
    static bool BetragPruefen(QLineEdit* feld, double minimum, double& betrag);
    // Empties every single-line edit field of the dialog and its frames.
    static void EingabenLeeren(QWidget* dialog);
    // Whether the text is the administrator password.
    bool PasswortPruefen(const QString& text);

private:
    std::unique_ptr<TVeoRegistry> m_Registry;
};
