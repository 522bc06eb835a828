#pragma once
// Input checks shared by the dialogs and frames.
//
// A field is required when the caption of the label bound to it (its buddy)
// begins with "*", e.g. "*&Preis". There is no other list of required fields.
// Labels are visited in the order the dialog creates them (creation order of
// the widgets), the labels inside the dialog's frames one level deep.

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
    TVeoCheck();
    ~TVeoCheck();

    // False (after the message for the first empty required field, with the
    // focus put into it) when a required field of the dialog is empty.
    bool PflichtfelderPruefen(QWidget* dialog);
    bool PflichtfeldPruefen(QLabel* label);
    // False after "Bitte wählen Sie einen Eintrag aus" when no row is selected.
    bool AuswahlPruefen(QAbstractItemView* liste);
    // Removes every character but the digits (and the point, mitPunkt);
    // true when something was removed.
    static bool UngueltigeZeichenEntfernen(QString& text, bool mitPunkt);
    // The change handler of a numeric field: keeps only allowed characters
    // and leaves the caret where it stood before a refused keystroke.
    static void EingabeFiltern(QLineEdit* feld, bool mitPunkt);
    // Empties every single-line edit field of the dialog and its frames.
    static void EingabenLeeren(QWidget* dialog);
    // Whether the text is the administrator password.
    bool PasswortPruefen(const QString& text);

private:
    std::unique_ptr<TVeoRegistry> m_Registry;
};
