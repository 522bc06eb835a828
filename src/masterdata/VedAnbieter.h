#pragma once
// The vendor entry dialog: the address frame for one person in the modes
// enter (with "&Weitere erfassen..."), edit and copy. OK is the default.

#include "masterdata/VedBasisErfassen.h"

class QLabel;
class TFrmAdressdaten;
class TVeoPersonen;

class TVeDlgAnbieter : public TDlgBasisErfassen
{
    Q_OBJECT

public:
    explicit TVeDlgAnbieter(QWidget* parent = nullptr);

    // Keeps the person and shows the dialog in the mode of its Status.
    int Ausfuehren(TVeoPersonen* person);

protected:
    void BeschriftungenSetzen() override;
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    TVeoPersonen* m_Person = nullptr; // not owned

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    TFrmAdressdaten* m_FrmAdressdaten;
    QLabel* m_ImgPersonen;
};
