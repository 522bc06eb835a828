#pragma once
// The receipt of a closed sale: "Quittung", one numbered row per article in
// scan order (article code, description, price) and the total.

#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

class TVeQrpQuittung : public TVeQrpBaseReport
{
public:
    TVeQrpQuittung();

    // The sale to print; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;

    // What the customer handed over; 0: not entered, nothing printed for it.
    double Gegeben = 0.0;

    // Stores the sale and prints at once (never previewed).
    bool QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf, double gegeben = 0.0);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Quittung"); }
    // Fills the article row for list index i.
    TBerichtBand BndArtikelBeforePrint(int32_t i) const;

private:
    TVeoFormat m_Format;
};
