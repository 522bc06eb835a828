#pragma once
// The page frame shared by the receipt and the closing report: A4 portrait,
// margins 10 (top, bottom), 15 (left), 10 (right); a page header with the
// bazaar's title and a page footer with the date and time of the run, on
// every page. A run (preview, print, or print from the preview) builds the
// document anew from the current state of the inputs.

#include "data/VeoBoersenInfo.h"
#include "platform/Bericht.h"

#include <QString>

#include <memory>

class QWidget;

class TVeQrpBaseReport
{
public:
    virtual ~TVeQrpBaseReport() = default;

    // The bazaar record of the last call; not owned.
    TVeoBoersenInfo* BoersenInfo = nullptr;

    // Stores the record and shows the document in the preview.
    void Vorschau(TVeoBoersenInfo& info);
    // Stores the record and prints at once on the default printer; false
    // after a reported failure.
    bool Drucken(TVeoBoersenInfo& info);
    // One run: the document as it would print now.
    TBerichtDokument Erzeugen();
    // One run whose pages are laid out as they are taken (a report with page
    // numbers is laid out whole first). The run ends when its last page is
    // taken or when it is destroyed; one run at a time.
    std::unique_ptr<TBerichtQuelle> Lauf();

    // Window that owns progress and preview dialogs; not owned.
    QWidget* Eltern = nullptr;

    static constexpr double kBandBreite = 185.2;

protected:
    void TitelSetzen();
    void DatumSetzen();
    // Start of a run: title, then date; derived reports prepare after it.
    virtual void QuickRepBeforePrint();
    // End of a run: releases what the start created.
    virtual void QuickRepAfterPrint() {}
    // Places the report's bands between header and footer.
    virtual void BaenderAusgeben(TBerichtAufbau& aufbau) = 0;
    // Places the bands of step schritt (0, 1, …) of a run, so that a long
    // report is laid out piece by piece; false when there is no such step.
    // By default all bands are step 0.
    virtual bool BaenderSchritt(TBerichtAufbau& aufbau, int schritt);
    virtual QString Auftragsname() const = 0;
    // The name proposed for saving the document; empty: the job name.
    virtual QString Dateiname() const { return {}; }

    // The page footer: height and the date field's position.
    double m_FussHoehe = 17.73;
    double m_DatumLinks = 158.75;
    double m_DatumOben = 10.58;
    // "Seite 3 von 12" at the footer's left, level with the date.
    bool m_Seitenzahlen = false;

    QString m_Titel; // title field
    QString m_Datum; // date field

private:
    class Schrittweise;
    // Start of a run: the frame of its pages.
    std::unique_ptr<TBerichtAufbau> Beginnen();
};
