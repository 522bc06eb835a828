#pragma once
// Asks for the number of label places already used on the sheet
// ("Fehlende Etiketten"). A sheet has 24 places, so the number is 0 to 23.

#include "masterdata/VedBaseDialog.h"

class QGroupBox;
class QLabel;
class QSpinBox;

class TVeDlgAnzahlEtiketten : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgAnzahlEtiketten(QWidget* parent = nullptr);

    // The number in the field.
    int32_t AnzahlLesen() const;

protected:
    void FormShow() override;

private:
    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpAnzahl;
    QLabel* m_LblAnzahl;
    QSpinBox* m_EdtAnzahl;
};
