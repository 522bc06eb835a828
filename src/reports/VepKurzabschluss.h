#pragma once
// The short closing report: the bazaar's data and statistics, then one line
// per vendor (number, initials, name, articles offered and sold, turnover,
// amount due) with the totals: the figures of the payout list, from the same
// settlement, in a few pages instead of one page per vendor. Pages are
// numbered "Seite 3 von 12".

#include "reports/VepAbrechnungsBericht.h"

class TVeQrpKurzabschluss : public TVeQrpAbrechnungsBericht
{
public:
    // Lines on the first page (below the bazaar's data) and on the others.
    static constexpr int kZeilenErsteSeite = 32;
    static constexpr int kZeilenProSeite = 41;

    TVeQrpKurzabschluss();

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Schlussabrechnung kurz"); }
    QString Dateiname() const override;

private:
    TBerichtBand daten() const;
    TBerichtBand kopf(bool neueSeite) const;
    TBerichtBand zeile(const QStringList& werte, bool summe) const;
};
