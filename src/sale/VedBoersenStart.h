#pragma once
// The bazaar start dialog: name, date and levies of a new bazaar.
//
// Starts empty at every show. On OK it writes Titel, BoersenDatum,
// AbgabeProzent and AbgabeBetrag into the record it was given; it writes
// nothing to the tables. On Cancel the record stays as it was. The fixed
// levy is an amount from 0 to 99999.90, rounded to whole hundredths. A line
// below the levies says in words which will be in force. Tab leaves the
// date field at once (its parts are reached with the arrow keys), so that
// it goes from control to control in the order they stand.

#include "masterdata/VedBaseDialog.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TVeoBoersenInfo;

class TVeDlgBoersenStart : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgBoersenStart(QWidget* parent = nullptr);

    // Keeps the record, shows the dialog modally, returns its result.
    int Ausfuehren(TVeoBoersenInfo& info);

    TVeoBoersenInfo* BoersenInfo = nullptr; // not owned

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    void FelderZuruecksetzen();
    void EingabenAktivieren();
    void DatenUebernehmen(double betrag);
    void AbgabenZeigen();
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpDatumTitel;
    QLabel* m_LblTitel;
    QLineEdit* m_EdtTitel;
    QLabel* m_LblDatum;
    QDateEdit* m_DtpDatum;
    QGroupBox* m_GrpAbgaben;
    QCheckBox* m_ChkPozent;
    QSpinBox* m_SpeAbgabenProzent;
    QCheckBox* m_ChkBetrag;
    QLineEdit* m_EdtBetrag;
    QLabel* m_LblAbgaben;
    QLabel* m_ImgBoerseStart;
};
