#pragma once
// The receipt of a closed sale: "Quittung", one numbered row per article in
// scan order (article code, description, price) and the total.

#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

class TVeQrpQuittung : public TVeQrpBaseReport
{
public:
    TVeQrpQuittung();

    // The sale to print; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;

    // What the customer handed over; 0: not entered, nothing printed for it.
    double Gegeben = 0.0;

    // The sale's receipt number (0: none, nothing printed for it) and, for
    // a receipt printed again later, what the copy says of the sale (empty:
    // the original).
    int32_t Beleg = 0;
    QString Kopie;

    // Stores the sale and prints at once (never previewed).
    bool QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf, double gegeben = 0.0,
                         int32_t beleg = 0, const QString& kopie = QString());
    // The data of the receipt number's barcode: not a label's code, also
    // when a scanner at the checkout drops the letter (seven digits).
    static QString BelegCode(int32_t beleg);
    // The column heads and one article row, shared with the cancellation
    // slip: position, article code, description and price.
    static TBerichtBand Spaltenkoepfe();
    static TBerichtBand Artikelzeile(int32_t position, int32_t artikelNummer,
                                     const QString& beschreibung, double preis);

protected:
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Quittung"); }
    // Fills the article row for list index i.
    TBerichtBand BndArtikelBeforePrint(int32_t i) const;

private:
    TVeoFormat m_Format;
};
