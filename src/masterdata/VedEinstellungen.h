#pragma once
// The settings dialog: whether labels carry the vendor's initials (read at
// every show, written only on OK), the system's print dialog, and printing
// the control-code sheet at once.

#include "data/VeoRegistry.h"
#include "masterdata/VedBaseDialog.h"

#include <functional>
#include <memory>

class QCheckBox;

class TVeDlgEinstellungen : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgEinstellungen(QWidget* parent = nullptr);
    ~TVeDlgEinstellungen() override;

    // Prints the control-code sheet on the default printer.
    std::function<void()> SteuercodesDrucken;

    QCheckBox* m_ChkInitialenDrucken;
    QPushButton* m_BtnDruckerEinrichten;
    QPushButton* m_BtnSteuerCodes;

    void done(int ergebnis) override;

protected:
    void FormShow() override;

private:
    void BtnDruckerEinrichtenClick();

    std::unique_ptr<TVeoRegistry> m_Registry;
};
