#pragma once
// The final settlement: its figures, and the closing report with a first
// page of bazaar data and statistics and one section per vendor (each on a
// new page) listing all of the vendor's articles with the vendor's turnover
// and the amount due after both levies. Articles without a vendor (their
// vendor was deleted) are counted in the figures and listed last in a
// section "Ohne Anbieter", without fixed levy.

#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "reports/VepBaseReport.h"

#include <memory>

// The settlement figures of a bazaar, computed from its article list.
// Deleted articles do not count: after a restart they are gone.
struct TVeoAbschlussZahlen
{
    double Umsatz = 0.0; // sum of the sold articles' prices
    double Gewinn = 0.0; // fixed levy + percentage levy
    int32_t Angeboten = 0;
    int32_t Verkauft = 0;
    int32_t NichtVerkauft = 0;

    static TVeoAbschlussZahlen Berechnen(const TVeoBoersenInfo& info,
                                         const TVeoArtikelListe& artikel);
    // Appends the articles of the list that count (not deleted) to ziel,
    // which only refers to them.
    static void Abrechenbare(const TVeoArtikelListe& artikel, TVeoArtikelListe& ziel);
    // A percentage in the shortest general form: 5 shows as 5, 7.5 as 7.5.
    static QString ProzentText(double prozent);
    // What is due to a vendor of this turnover: U - U * (p / 100) - A.
    static double Auszahlung(double umsatz, double prozent, double betrag);
};

class TVeQrpAbschlussdaten : public TVeQrpBaseReport
{
public:
    // The bazaar's articles; not owned.
    TVeoArtikelListe* ArtikelListe = nullptr;

    void AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel);

protected:
    void QuickRepBeforePrint() override;
    void QuickRepAfterPrint() override;
    void BaenderAusgeben(TBerichtAufbau& aufbau) override;
    QString Auftragsname() const override { return QStringLiteral("VEK-Schlussabrechnung"); }

private:
    struct Abschnitt
    {
        int32_t von = 0; // first entry in the print list
        int32_t bis = 0; // one past the last entry
    };

    TBerichtBand QrBndDatenBeforePrint() const;
    TBerichtBand QrBndAnbieterDataBeforePrint(const Abschnitt& abschnitt) const;
    TBerichtBand QrBndArtikelDataBeforePrint(int32_t j) const;
    TBerichtBand QrBndTotalBeforePrint(const Abschnitt& abschnitt) const;

    std::unique_ptr<TVeoArtikelListe> Druckliste; // sorted copies, owned during a run
    std::vector<Abschnitt> m_Abschnitte;
    TVeoFormat m_Format;
};
