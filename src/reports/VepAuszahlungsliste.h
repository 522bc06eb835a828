#pragma once
// The payout list of a bazaar: one row per vendor of the settlement (in its
// order, articles without vendor last as "Ohne Anbieter") with the number
// of articles offered and sold, the turnover and the amount due as
// TVeoAbrechnung computes them, and a column "Erhalten" for the vendor's
// signature; 23 vendors a page, numbered "Seite 3 von 12", the totals
// after the last row. The vendors in the order of Reihenfolge.
//
// Also the export of a bazaar's settlement as CSV files, which asks for the
// folder and reports the result; the files are written by TVeoExport.

#include "reports/VepAbrechnungsBericht.h"

class TVeoPersonen;

class TVeQrpAuszahlungsliste : public TVeQrpAbrechnungsBericht
{
public:
    static constexpr int kAnbieterProSeite = 23;

    TVeQrpAuszahlungsliste();

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Auszahlungsliste"); }
    QString Dateiname() const override;

private:
    TBerichtBand kopf(bool neueSeite) const;
    // A row of the columns; darunter mm more room below it.
    TBerichtBand zeile(const QStringList& werte, bool summe, double darunter = 0.0) const;
    void kontaktZeigen(TBerichtBand& band, const TVeoPersonen& p) const;
};

class QWidget;

namespace AbrechnungExport {

// Asks for a folder and writes into it the payout list and the article
// list of the bazaar as CSV files, then says which files were written, or
// which one could not be. Nothing happens when no folder is chosen.
void Exportieren(const TVeoBoersenInfo& info, const TVeoArtikelListe& artikel, QWidget* eltern);

// The names of the two files in a folder.
QString AuszahlungslisteDatei(const QString& ordner, const TVeoBoersenInfo& info);
QString ArtikelDatei(const QString& ordner, const TVeoBoersenInfo& info);

// Tests: the folder to take instead of asking; empty asks again.
void OrdnerVorgeben(const QString& ordner);

} // namespace AbrechnungExport
