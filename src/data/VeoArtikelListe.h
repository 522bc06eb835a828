#pragma once
// The article record and the one container for articles.
//
// A TVeoArtikelListe holds references. It never frees an article on its own:
// only Leeren, Loeschen and Freigeben with its flag set free articles, and the
// owning list's user decides when to call them. The same article may stand in
// several lists at once (the bazaar's list, its vendor's list and a sale).

#include "VeoBaseClass.h"

#include "platform/Fehler.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVeoPersonen;

class TVeoArtikel
{
public:
    double Preis = 0.0;
    bool Verkauft = false;
    TVeoNummer ArtikelNummer = 0; // 0 until the article has been saved for the first time
    QString Beschreibung;
    int32_t Status = Unveraendert;
    TVeoPersonen* Anbieter = nullptr; // not owned; none for an article without vendor
    int32_t BoersenNummer = 0;

    // Price, description and vendor from the source; Status becomes Kopie.
    void KopierenVon(const TVeoArtikel& quelle);

    // Set by the data layer once the rows of a deleted article are gone, so
    // later saves do not look for them again.
    bool ZeilenEntfernt = false;
};

class TVeoArtikelListe : public TVeoBaseClass
{
public:
    // Compares two articles: negative sorts the first earlier.
    using Vergleich = std::function<int(const TVeoArtikel*, const TVeoArtikel*)>;

    TVeoArtikelListe() = default;
    ~TVeoArtikelListe() = default; // the articles stay
    TVeoArtikelListe(const TVeoArtikelListe&) = delete;
    TVeoArtikelListe& operator=(const TVeoArtikelListe&) = delete;

    int32_t Hinzufuegen(TVeoArtikel* artikel);
    TVeoArtikel* NeuerArtikel();
    // A new article with the source's fields but BoersenNummer 0.
    TVeoArtikel* KopieHinzufuegen(const TVeoArtikel* quelle);
    void KopienHinzufuegen(const TVeoArtikelListe& andere);
    // Takes the first reference out without freeing; nullptr when absent.
    TVeoArtikel* Entfernen(TVeoArtikel* artikel);
    // Entfernen, then frees the article (only when it was in the list).
    void Loeschen(TVeoArtikel* artikel);
    // Takes the entry out without freeing; an index outside changes nothing.
    void EntfernenAn(int32_t index);
    int32_t Anzahl() const { return static_cast<int32_t>(m_Artikel.size()); }
    TVeoArtikel* Artikel(int32_t index) const { return m_Artikel.at(static_cast<size_t>(index)); }
    // The last entry with this number, or nullptr. Looks the number up in an
    // index that is rebuilt after the list or any record number changed.
    TVeoArtikel* Suchen(int32_t artikelNummer) const;

    double Total() const;
    double Umsatz() const;
    double UmsatzVon(const TVeoPersonen* person) const;
    int32_t AnzahlVerkauft() const;
    int32_t AnzahlNichtVerkauft() const { return Anzahl() - AnzahlVerkauft(); }
    // Umsatz * (prozent / 100).
    double GewinnProzent(double prozent) const;
    // Over the distinct vendors: each pays the amount, but never more than it
    // took. Articles without vendor pay no fixed levy.
    double GewinnBetrag(double betrag) const;

    void Sortieren(const Vergleich& vergleich);
    // Ascending vendor number; articles without vendor come last.
    void NachAnbieterSortieren();

    // Frees every article, then empties the list.
    void Leeren();
    // Destroys the list, freeing its articles first when mitArtikeln is set.
    static void Freigeben(std::unique_ptr<TVeoArtikelListe> liste, bool mitArtikeln);

    // The articles of one bazaar from the tables; false with *fehler filled
    // when they could not be read.
    bool Laden(int32_t boersenNummer, TVeoFehler* fehler = nullptr);
    // Writes every pending change; false with *fehler filled when nothing
    // could be written.
    bool Speichern(TVeoFehler* fehler = nullptr);

private:
    void indexVerwerfen() { m_IndexGueltig = false; }

    std::vector<TVeoArtikel*> m_Artikel;
    // Number -> its last entry; valid while m_IndexStand equals TVeoNummer::Stand().
    mutable QHash<int32_t, TVeoArtikel*> m_Index;
    mutable bool m_IndexGueltig = false;
    mutable uint64_t m_IndexStand = 0;
};
