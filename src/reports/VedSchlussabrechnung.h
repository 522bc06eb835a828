#pragma once
// The final settlement dialog "Börsenabschluss": the bazaar's name, date and
// levies, its turnover and profit and the counts of offered, sold and unsold
// articles, computed when it is shown. "&Börse abschliessen" (1) goes on with
// ending the bazaar, "&Abbrechen" (2) stops; "Börsendaten &Vorschau" shows
// the closing report in the preview; "Aus&zahlungsliste" the payout list in
// the preview (from where it prints or goes to a PDF), "E&xportieren..." the
// payout list and the articles as CSV files. "&Kurzfassung Vorschau" shows
// the short closing report, "Abrechnungen je A&nbieter..." lets the vendors'
// statements be chosen; "&Reihenfolge der Anbieter" orders the papers.

#include "data/VeoFormat.h"
#include "masterdata/VedBaseDialog.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class TVeoArtikelListe;
class TVeoBoersenInfo;
class TVeQrpAuszahlungsliste;
class TVeQrpKurzabschluss;

class TVeDlgSchlussabrechnung : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgSchlussabrechnung(QWidget* parent = nullptr);
    ~TVeDlgSchlussabrechnung() override;

    int Anzeigen(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    void DatenAnzeigen();

signals:
    // "Börsendaten &Vorschau": the controller's preview of the closing report.
    void VorschauAngefordert();

protected:
    void FormShow() override;

private:
    TVeoBoersenInfo* m_Info = nullptr;     // not owned
    TVeoArtikelListe* m_Artikel = nullptr; // not owned
    TVeoFormat m_Format;
    std::unique_ptr<TVeQrpAuszahlungsliste> m_Auszahlungsliste;
    std::unique_ptr<TVeQrpKurzabschluss> m_Kurzabschluss;

    QPushButton* zusatzKnopf(const char* name, const QString& text);
    void BtnAuszahlungClick();
    void BtnAbrechnungenClick();
    void BtnExportierenClick();

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnKurz;
    QPushButton* m_BtnAuszahlung;
    QPushButton* m_BtnAbrechnungen;
    QComboBox* m_CbxReihenfolge;
    QPushButton* m_BtnExportieren;
    QGroupBox* m_GrpBoersendaten;
    QGroupBox* m_GrpAbgaben;
    QGroupBox* m_GrpUebersicht;
    QLabel* m_LblName;
    QLabel* m_LblDatum;
    QLabel* m_LblProzent;
    QLabel* m_LblBetrag;
    QLabel* m_LblUmsatz;
    QLabel* m_LblGewinn;
    QLabel* m_LblAngeboten;
    QLabel* m_LblVerkauft;
    QLabel* m_LblNichtVerkauft;
};
