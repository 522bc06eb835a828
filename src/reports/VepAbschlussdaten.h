#pragma once
// The closing report: a first page of bazaar data and statistics and one
// section per vendor (each on a new page) listing all of the vendor's
// articles with the vendor's turnover and the amount due after both levies,
// as TVeoAbrechnung computes them; articles without a vendor last, under
// "Ohne Anbieter". This report only lays them out.

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

#include <memory>

class TVeQrpAbschlussdaten : public TVeQrpBaseReport
{
public:
    // The bazaar's articles; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;

    void AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

protected:
    void QuickRepBeforePrint() override;
    void QuickRepAfterPrint() override;
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Schlussabrechnung"); }

private:
    TBerichtBand QrBndDatenBeforePrint() const;
    TBerichtBand QrBndAnbieterDataBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const;
    TBerichtBand QrBndArtikelDataBeforePrint(const TVeoArtikel& artikel) const;
    TBerichtBand QrBndTotalBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const;

    // During a run: the copies the report reads (owned), and their settlement.
    std::unique_ptr<TVeoArtikelBestand> Druckliste;
    std::unique_ptr<TVeoAbrechnung> m_Abrechnung;
    TVeoFormat m_Format;
};
