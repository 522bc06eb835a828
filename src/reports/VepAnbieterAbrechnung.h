#pragma once
// The statement handed to a vendor at the payout, "Abrechnung für Anbieter
// 12": all of the vendor's articles of the bazaar, sold or not, in two
// columns, then the articles offered and sold, the turnover, both levies and
// the amount due, from the same settlement as the payout list. Each vendor
// starts on a new page; up to kArtikelProSeite articles fit on one page,
// more continue on the next ("Seite 2 von 2"), the figures after the last.
// Articles without vendor get no statement.

#include "reports/VepAbrechnungsBericht.h"

#include <vector>

class TVeQrpAnbieterAbrechnung : public TVeQrpAbrechnungsBericht
{
public:
    static constexpr int kZeilenProSeite = 36;
    static constexpr int kArtikelProSeite = 2 * kZeilenProSeite;

    // The vendors (numbers) of the next runs; empty: all.
    std::vector<int32_t> Anbieter;

    void AbrechnungVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                            const std::vector<int32_t>& anbieter);
    bool AbrechnungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                           const std::vector<int32_t>& anbieter);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Anbieterabrechnung"); }
    QString Dateiname() const override;

private:
    bool gewaehlt(const TVeoAbrechnung::Abschnitt& abschnitt) const;
    void abschnittAusgeben(TBerichtAufbau& aufbau, const TVeoAbrechnung::Abschnitt& a) const;
    TBerichtBand kopf(const TVeoAbrechnung::Abschnitt& a, int seite, int seiten) const;
    TBerichtBand spaltenkoepfe(bool zweiSpalten) const;
    TBerichtBand zeile(const TVeoArtikel* links, const TVeoArtikel* rechts) const;
    TBerichtBand zahlen(const TVeoAbrechnung::Abschnitt& a) const;
};
