#pragma once
// The closing report: a first page of bazaar data and statistics and one
// section per vendor (each on a new page) listing all of the vendor's
// articles with the vendor's turnover and the amount due after both levies,
// as TVeoAbrechnung computes them; articles without a vendor last, under
// "Ohne Anbieter". This report only lays them out.

#include "reports/VepAbrechnungsBericht.h"

class TVeQrpAbschlussdaten : public TVeQrpAbrechnungsBericht
{
public:
    void AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    // Step 0 is the first page, each further step one vendor's section.
    bool BaenderSchritt(TBerichtAufbau& aufbau, int schritt) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Schlussabrechnung"); }

private:
    // The currency in the caption of the fixed levy.
    QString waehrung() const;
    TBerichtBand QrBndDatenBeforePrint() const;
    TBerichtBand QrBndAnbieterDataBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const;
    TBerichtBand QrBndArtikelDataBeforePrint(const TVeoArtikel& artikel) const;
    TBerichtBand QrBndTotalBeforePrint(const TVeoAbrechnung::Abschnitt& abschnitt) const;
};
