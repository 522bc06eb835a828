#pragma once
// The settings dialog: whether labels carry the vendor's initials, the
// region whose money texts the program writes, and how many places of the
// partly used label sheet are gone (each read at every show, written only
// on OK, the region then in force at once); the system's print dialog, and
// printing the control-code sheet at once.

#include "data/VeoRegistry.h"
#include "masterdata/VedBaseDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class TVeDlgEinstellungen : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgEinstellungen(QWidget* parent = nullptr);
    ~TVeDlgEinstellungen() override;

    void done(int ergebnis) override;

signals:
    // "Steuercodes drucken": the control-code sheet is to be printed on the
    // default printer at once, whether or not the dialog is confirmed later.
    void SteuercodesAngefordert();

protected:
    void FormShow() override;

private:
    void BtnDruckerEinrichtenClick();
    void EinstellungenSchreiben();

    std::unique_ptr<TVeoRegistry> m_Registry;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QCheckBox* m_ChkInitialenDrucken;
    QLabel* m_LblRegion;
    QComboBox* m_CmbRegion;
    QLabel* m_LblFehlendeEtiketten;
    QSpinBox* m_SpeFehlendeEtiketten;
    QPushButton* m_BtnDruckerEinrichten;
    QPushButton* m_BtnSteuerCodes;
};
