#pragma once
// The payout list of a bazaar: one row per vendor of the settlement (in its
// order, articles without vendor last as "Ohne Anbieter") with the number
// of articles offered and sold, the turnover and the amount due as
// TVeoAbrechnung computes them, and a column "Erhalten" for the vendor's
// signature; 30 vendors a page, the totals after the last row.

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

#include <memory>

class TVeQrpAuszahlungsliste : public TVeQrpBaseReport
{
public:
    static constexpr int kAnbieterProSeite = 30;

    // The bazaar's articles; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;

    void AuszahlungVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    bool AuszahlungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

protected:
    void QuickRepBeforePrint() override;
    void QuickRepAfterPrint() override;
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Auszahlungsliste"); }

private:
    TBerichtBand kopf(bool neueSeite) const;
    TBerichtBand zeile(const QStringList& werte, bool summe) const;

    // During a run: the copies the list reads (owned), and their settlement.
    std::unique_ptr<TVeoArtikelBestand> m_Druckliste;
    std::unique_ptr<TVeoAbrechnung> m_Abrechnung;
    TVeoFormat m_Format;
};
