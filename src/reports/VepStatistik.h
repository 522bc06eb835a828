#pragma once
// The statistics of a bazaar as pages of bar charts (A4, the bazaar's title
// in the header, the time of the run in the footer): the key figures, the
// takings and sales per hour and per till, the sell-through of the best and
// the worst vendors, the takings and sell-through by price band, and the
// cancellations. The charts are drawn by the report engine itself (filled
// rectangles, lines and texts), so screen, printer and PDF show one drawing.

#include "data/VeoStatistik.h"
#include "reports/VepBaseReport.h"

class TVeQrpStatistik : public TVeQrpBaseReport
{
public:
    // The document of the figures as they are now (not re-read).
    TBerichtDokument Dokument(TVeoStatistik& statistik);
    // Prints it at once on the default printer; false after a reported failure.
    bool Drucken(TVeoStatistik& statistik);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Statistik"); }
    QString Dateiname() const override;

private:
    const TVeoStatistik* m_Statistik = nullptr; // during a run; not owned
};
