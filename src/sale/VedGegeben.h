#pragma once
// "Gegeben": the amount the customer handed over for the sale just closed,
// typed as a cashier does ("50", "12,50" or "12.50"). OK (1) only with an
// amount from 0.05 to the greatest amount; Cancel, Escape and the close box
// return Cancel (2).

#include "data/VeoFormat.h"
#include "masterdata/VedBaseDialog.h"

class QLabel;
class QLineEdit;

class TVeDlgGegeben : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgGegeben(QWidget* parent = nullptr);

    // Shows the dialog for a sale of this total; the amount after OK.
    int Ausfuehren(double total, double& betrag);

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    TVeoFormat m_Format;
    double m_Betrag = 0.0;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblTotal;
    QLabel* m_LblBetrag;
    QLineEdit* m_EdtBetrag;
};
