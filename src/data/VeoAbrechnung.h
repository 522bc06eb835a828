#pragma once
// The settlement of a bazaar: its figures and what is due to each vendor.
// The settlement dialog and the closing report show what is computed here.
//
// Deleted articles do not count (after a restart they are gone); articles
// without vendor (their vendor was deleted) count for the turnover and the
// percentage levy and form a section of their own, without fixed levy.

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"

#include <QString>

#include <cstdint>
#include <vector>

class TVeoPersonen;

// The settlement figures of a bazaar, computed from its article list.
struct TVeoAbschlussZahlen
{
    double Umsatz = 0.0; // sum of the sold articles' prices
    double Gewinn = 0.0; // fixed levy + percentage levy
    // The fixed levy that vendors who took less still owe: payouts and
    // profit together are the takings less this amount.
    double NochZuZahlen = 0.0;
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

// The vendor sections of the closing report: the articles that count,
// grouped by vendor in ascending vendor number (articles without vendor
// last) and by article number within a vendor, with each vendor's turnover
// and the amount due after both levies.
class TVeoAbrechnung
{
public:
    struct Abschnitt
    {
        const TVeoPersonen* Anbieter = nullptr; // none: "Ohne Anbieter"
        std::vector<const TVeoArtikel*> Artikel;
        double Umsatz = 0.0;     // the section's sold articles
        double Auszahlung = 0.0; // Umsatz less both levies (no fixed levy without vendor)
        int32_t AnzahlVerkauft = 0;
        // The two levies the vendor's statement lists: Umsatz * (p / 100),
        // and the fixed amount charged (the whole of it, even when the
        // vendor took less: Auszahlung then is negative).
        double AbgabeProzent = 0.0;
        double AbgabeBetrag = 0.0;
    };

    // The totals of all sections, as the lists of all vendors print them.
    struct Summe
    {
        int32_t Angeboten = 0;
        int32_t Verkauft = 0;
        double Umsatz = 0.0;
        double Auszahlung = 0.0; // the sections' amounts due, added in their order
    };

    enum class Reihenfolge
    {
        Nummer, // ascending vendor number
        Name    // name, first name, then number
    };

    // The articles are not owned and must outlive the object.
    TVeoAbrechnung(const TVeoBoersenInfo& info, const TVeoArtikelListe& artikel);

    const TVeoAbschlussZahlen& Zahlen() const { return m_Zahlen; }
    const std::vector<Abschnitt>& Abschnitte() const { return m_Abschnitte; }
    Summe Summen() const;
    // Puts the sections in this order; articles without vendor stay last.
    void Ordnen(Reihenfolge reihenfolge);

private:
    TVeoAbschlussZahlen m_Zahlen;
    std::vector<Abschnitt> m_Abschnitte;
};
