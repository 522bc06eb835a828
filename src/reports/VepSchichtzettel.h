#pragma once
// The slip of a shift change: which till, which shift, from when to when,
// how many sales and what they took in, with lines for the two people who
// count and hand over the cash box. Printed at once on the default printer.

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

class TVeQrpSchichtzettel : public TVeQrpBaseReport
{
public:
    // The ended shift to print (copied).
    TVeoSchicht Schicht;

    bool SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Kassenwechsel"); }

private:
    TVeoFormat m_Format;
};
