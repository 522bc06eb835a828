#pragma once
// The article entry dialog: description and price of one article in the
// modes enter, edit and copy. While "&Weitere erfassen..." is shown it is the
// default button, so Enter saves the article and opens the next one; in the
// other modes Enter presses no button.

#include "masterdata/VedBasisErfassen.h"

class QGroupBox;
class TFrmArtikeldaten;
class TVeoArtikel;

class TVeDlgArtikel : public TDlgBasisErfassen
{
    Q_OBJECT

public:
    explicit TVeDlgArtikel(QWidget* parent = nullptr);

    int Ausfuehren(TVeoArtikel* artikel);

protected:
    void BeschriftungenSetzen() override;
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    TVeoArtikel* m_Artikel = nullptr; // not owned

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpArtikel;
    TFrmArtikeldaten* m_FrmArtikelDaten;
};
