#pragma once
// The person record (the program's vendors) and the vendor list.
//
// The list owns its persons and frees them with itself (or by Loeschen and
// Leeren); a person's ArtikelListe only refers to articles owned by the
// bazaar's article bestand. Persons marked Geloescht stay in the list but
// count as gone for the initials check and the vendor overview.

#include "VeoArtikelListe.h"
#include "VeoDatensatz.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVeoPersonen
{
public:
    TVeoNummer PersonenNummer = 0;
    QString Initialen;
    QString Name;
    QString Ort;
    QString Plz;
    QString Strasse;
    QString Vorname;
    // How the vendor is reached; both optional, kept beside the address.
    QString Telefon;
    QString EMail;
    TVeoStatus Status = Unveraendert;
    // The change stamp of its row on a shared server (see TVeoArtikel).
    int32_t Stempel = 0;
    // On a shared server: the id of a new vendor (see TVeoArtikel::Kennung).
    QString Kennung;
    // The vendor's articles of the active bazaar: the list is owned, the
    // articles in it are not.
    TVeoArtikelListe ArtikelListe;

    // Number, the six texts and the contact from the source; Status and
    // ArtikelListe stay.
    void Zuweisen(const TVeoPersonen& quelle);
    // The articles lose this vendor (their Anbieter becomes none) and the
    // vendor's list is emptied; the articles stay where they are owned.
    void ArtikelAbgeben();

    // Set by the data layer once the row of a deleted person is gone.
    bool ZeileEntfernt = false;
};

class TVeoPersonenListe
{
public:
    using Vergleich = std::function<int(const TVeoPersonen*, const TVeoPersonen*)>;

    TVeoPersonenListe() = default;
    ~TVeoPersonenListe(); // frees the persons
    TVeoPersonenListe(const TVeoPersonenListe&) = delete;
    TVeoPersonenListe& operator=(const TVeoPersonenListe&) = delete;

    // A new empty person with Status Neu, appended.
    TVeoPersonen* NeuePerson();
    // A new person with the source's number and texts, Status Neu, appended.
    TVeoPersonen* KopieHinzufuegen(const TVeoPersonen* quelle);
    int32_t Anzahl() const { return static_cast<int32_t>(m_Personen.size()); }
    TVeoPersonen* Person(int32_t index) const { return m_Personen.at(static_cast<size_t>(index)); }
    // Takes the person out and frees it.
    void Loeschen(TVeoPersonen* person);
    // The last entry with this number, or nullptr, through an index that is
    // rebuilt after the list or a person's number changed.
    TVeoPersonen* Suchen(int32_t personenNummer) const;
    // The greatest number in the list (deleted persons included); 0 when empty.
    int32_t HoechstePersonenNummer() const;
    // The rule that no two live vendors share their initials: blanks at
    // either end do not count ("AB " is AB), nor does the case of a-z.
    // True when another live vendor has the person's initials.
    bool InitialenExistieren(const TVeoPersonen* person) const;
    // The first of geprueft whose initials another live vendor has too;
    // nullptr when there is none.
    const TVeoPersonen* InitialenDoppelt(const std::vector<const TVeoPersonen*>& geprueft) const;
    // Initials as the check compares them: without blanks at either end,
    // a-z folded onto A-Z.
    static QString InitialenSchluessel(const QString& initialen);

    void Sortieren(const Vergleich& vergleich);
    void NachInitialenSortieren();
    void NachVornameSortieren();
    void NachNameSortieren();
    void NachPlzSortieren();
    void NachOrtSortieren();
    // By one of the texts, as the five above (&TVeoPersonen::Telefon).
    void NachFeldSortieren(QString TVeoPersonen::*feld);
    // Ascending by PersonenNummer, as numbers (2 before 10).
    void NachNummerSortieren();

    // Frees every person (and its ArtikelListe, not the articles), then empties.
    void Leeren();

    // Case-insensitive for a-z only; every other character compares by its
    // code (Latin-1 order). Negative, 0 or positive.
    static int TextVergleich(const QString& a, const QString& b);

private:
    TVeoPersonen* uebernehmen(std::unique_ptr<TVeoPersonen> person);

    std::vector<std::unique_ptr<TVeoPersonen>> m_Eigene;
    std::vector<TVeoPersonen*> m_Personen; // in the list's order
    // Advances with every change of the entries, their order or a number.
    uint64_t m_Stand = 0;
    TVeoNummernIndex<TVeoPersonen> m_Index;
};
