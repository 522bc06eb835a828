#pragma once
// "Stornieren": the articles of one closed sale to take back (the whole
// sale, or those ticked) with an optional reason, and the amount to pay
// back. Writes the cancellation through the data layer; a failed attempt
// keeps the dialog open, and trying again with the same articles is the
// same cancellation (it is never written twice).

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "reports/VepStornobeleg.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TVeoArtikelBestand;
class TVeoBoersenInfo;

class TVeDlgStornieren : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgStornieren(QWidget* parent = nullptr);

    // Shows the sale's articles (those cancelled before greyed out, the
    // others ticked: the whole sale) modally; true once the
    // cancellation is written, with what the slip prints in *angaben.
    bool Ausfuehren(TVeoDatenbank& db, const TVeoVerkauf& verkauf,
                    const std::vector<TVeoArtikelZeile>& artikel,
                    const std::vector<int32_t>& storniert, const TVeoBoersenInfo& info,
                    const QString& kasse, TVeoArtikelBestand* bestand,
                    TVeQrpStornobeleg::Angaben* angaben);

private:
    std::vector<int32_t> gewaehlt() const;
    void betragAnzeigen();
    void BtnStornierenClick();

    TVeoDatenbank* m_Db = nullptr; // not owned, during Ausfuehren
    const TVeoVerkauf* m_Verkauf = nullptr;
    const std::vector<TVeoArtikelZeile>* m_Artikel = nullptr;
    const TVeoBoersenInfo* m_Info = nullptr;
    TVeoArtikelBestand* m_Bestand = nullptr;
    QString m_Kasse;
    TVeQrpStornobeleg::Angaben* m_Angaben = nullptr;
    // The id of the cancellation as now chosen: the same for a retry.
    QString m_StornoId;
    std::vector<int32_t> m_IdFuer;
    TVeoFormat m_Format;

    // Components, owned through their Qt parent.
    QLabel* m_LblVerkauf;
    QListWidget* m_LstArtikel;
    QPushButton* m_BtnAlle;
    QLineEdit* m_EdtGrund;
    QLabel* m_LblBetrag;
    QPushButton* m_BtnStornieren;
    QPushButton* m_BtnAbbrechen;
};
