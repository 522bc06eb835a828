#pragma once
// A report over a bazaar's settlement (the closing report, the payout
// list): each run reads copies of the bazaar's articles made when it starts,
// whatever happens to the list meanwhile, and their settlement as
// TVeoAbrechnung computes it. Both live for the run only.

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

#include <memory>

class TVeQrpAbrechnungsBericht : public TVeQrpBaseReport
{
public:
    // The bazaar's articles; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;
    // The order of the vendors in the next runs.
    TVeoAbrechnung::Reihenfolge Reihenfolge = TVeoAbrechnung::Reihenfolge::Nummer;

    // A file name for a paper of the bazaar: "Auszahlungsliste Herbstbörse
    // 2026" for art "Auszahlungsliste"; "Börse 7" when it has no title.
    // Characters that file systems refuse ("/", ":", ...) become "-".
    static QString DateiName(const QString& art, const TVeoBoersenInfo& info);

    // The paper of the bazaar's articles in the preview, or printed.
    using TVeQrpBaseReport::Drucken;
    using TVeQrpBaseReport::Vorschau;
    void Vorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    bool Drucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

protected:
    void QuickRepBeforePrint() override;
    void QuickRepAfterPrint() override;

    // During a run: the copies the report reads (owned), and their settlement.
    std::unique_ptr<TVeoArtikelBestand> Druckliste;
    std::unique_ptr<TVeoAbrechnung> m_Abrechnung;
    TVeoFormat m_Format;
};
