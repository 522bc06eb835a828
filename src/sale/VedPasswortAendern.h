#pragma once
// Sets a new administrator password after both entries matched exactly.
// Shown only after a successful login.

#include "data/VeoRegistry.h"
#include "masterdata/VedBaseDialog.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;

class TVeDlgPasswortAendern : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgPasswortAendern(QWidget* parent = nullptr);
    ~TVeDlgPasswortAendern() override;

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    std::unique_ptr<TVeoRegistry> m_Registry;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpPasswort;
    QLabel* m_LblPasswort1;
    QLineEdit* m_EdtPasswort1;
    QLabel* m_LblPasswort2;
    QLineEdit* m_EdtPasswort2;
};
