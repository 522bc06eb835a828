#pragma once
// The administrator login: returns OK (1) only after the right password.
// No limit on attempts; Cancel, Escape and the close box return Cancel (2).

#include "masterdata/VedBaseDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TVeDlgAdministratorLogin : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgAdministratorLogin(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpPasswort;
    QLabel* m_LblPasswort;
    QLineEdit* m_EdtPasswort;
};
