#pragma once
// Base of the two entry dialogs (vendor, article).
//
// Opened in an entry mode equal to the record's Status: Neu (1) shows the
// caption for entering and offers "&Weitere erfassen..." (result 4),
// Geaendert (2) and Kopie (3) show their captions and hide it. Every show
// empties all edit fields before the concrete dialog fills them.

#include "masterdata/VedBaseDialog.h"

class TDlgBasisErfassen : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TDlgBasisErfassen(QWidget* parent = nullptr);

    int32_t Modus = 0;

    // Stores the mode, shows the dialog modally, returns 1, 2 or 4.
    int Ausfuehren(int32_t modus);

protected:
    // Fills the three captions (Neu, Geaendert, Kopie).
    virtual void BeschriftungenSetzen() = 0;
    void FormShow() override;

    QString m_BeschriftungNeu;
    QString m_BeschriftungGeaendert;
    QString m_BeschriftungKopie;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QPushButton* m_BtnWeitere;

private:
    QFrame* m_PanSeparator;
};
