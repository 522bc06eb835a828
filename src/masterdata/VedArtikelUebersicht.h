#pragma once
// The article overview "Artikelübersicht": the vendors on top, below the
// articles of the vendor selected there ("Artikel von " and the initials, or
// "Kein Anbieter selektiert" with the article actions disabled). The article
// pane follows the vendor selection through WM_ANBIETER_GEWAEHLT, which the
// vendor list posts, so it reads the selection once it has settled.
// "&Schliessen" is the default and the cancel button; Enter on a focused
// button presses that button.

#include "masterdata/VedBaseDialog.h"

class QGroupBox;
class TFrmAnbieterUebersicht;
class TFrmArtikelUebersicht;
class TVeDlgAnbieter;
class TVeDlgArtikel;
class TVeoArtikelBestand;
class TVeoBoersenInfo;
class TVeoPersonenListe;

class TVeDlgArtikelUebersicht : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    TVeDlgArtikelUebersicht(TVeDlgAnbieter& anbieterEingabe, TVeDlgArtikel& artikelEingabe,
                            QWidget* parent = nullptr);

    int Ausfuehren(TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel, TVeoBoersenInfo& info);
    void AnbieterWechsel();

    QGroupBox* m_GrpAnbieter;
    TFrmAnbieterUebersicht* m_FrmAnbieterUebersicht;
    QGroupBox* m_GrpArtikel;
    TFrmArtikelUebersicht* m_FrmArtikelUebersicht;
    QPushButton* m_BtnNeu;
    QPushButton* m_BtnKopieren;
    QPushButton* m_BtnBearbeiten;
    QPushButton* m_BtnLoeschen;
    QPushButton* m_BtnEtikettenDrucken;

    void reject() override;

protected:
    void FormShow() override;
    bool event(QEvent* ereignis) override;

private:
    TVeoPersonenListe* m_Anbieter = nullptr; // not owned
    TVeoArtikelBestand* m_Artikel = nullptr; // not owned
    TVeoBoersenInfo* m_Info = nullptr;       // not owned
};
