#pragma once
// The control-code sheet: an A4 page titled "VEK-Steuercodes" with the four
// checkout commands and their Code 39 barcodes 900001 to 900004, top to
// bottom, and a second page with the codes a cashier uses at a busy till:
// taking back the newest article (910001) and the notes a customer hands
// over (920005 to 920100, the note's value in the last digits). They begin
// with 91 and 92: a stray 9 typed before a label makes 90xxxx, never one of
// them. Prints directly on the default printer.

#include "data/VeoFormat.h"
#include "platform/Bericht.h"

class QWidget;

class TVepQrSteuerCodes
{
public:
    static constexpr double kBalkenHoehe = 15.0; // mm; larger than on labels
    static constexpr double kModulMm = 0.33;     // narrow bar, mm

    // False after a reported printing failure.
    bool Drucken();
    TBerichtDokument Erzeugen();

    QWidget* Eltern = nullptr; // not owned

private:
    void QuickRepBeforePrint();
    TBerichtBand kassenSeite() const;

    QString m_LblQrVerkaufAbschlussCode;
    QString m_LblQrQuittungCode;
    QString m_LblQrAnbieterCode;
    QString m_LblQrArtikelCode;
    TVeoFormat m_Format;
};
