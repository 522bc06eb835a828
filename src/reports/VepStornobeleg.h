#pragma once
// The slip of a cancellation: which articles of which sale were taken back,
// why, and the amount to pay back to the customer. Printed at once on the
// default printer, in the frame of the receipt.

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

#include <vector>

class TVeQrpStornobeleg : public TVeQrpBaseReport
{
public:
    // What was cancelled: the sale (its receipt number, till and time), the
    // articles taken back and the cancellation's till, time and reason.
    struct Angaben
    {
        int32_t Beleg = 0;
        QString VerkaufKasse;
        QString VerkaufZeit; // as the journal keeps it
        QString Kasse;
        QDateTime Zeit;
        QString Grund;
        std::vector<TVeoArtikelZeile> Artikel;
        double Betrag = 0.0;
    };

    bool StornoDrucken(TVeoBoersenInfo& info, const Angaben& angaben);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Storno"); }

private:
    Angaben m_Angaben;
    TVeoFormat m_Format;
};
