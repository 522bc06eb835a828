#include "VeoArtikelVerwaltung.h"

#include "VeoPersonenListe.h"

TVeoArtikel* TVeoArtikelVerwaltung::Erfassen(TVeoPersonen* anbieter)
{
    TVeoArtikel* artikel = m_Artikel.NeuerArtikel();
    artikel->Status = Neu;
    artikel->Verkauft = false;
    artikel->Anbieter = anbieter;
    artikel->BoersenNummer = m_Info.BoersenNummer;
    return artikel;
}

TVeoArtikel* TVeoArtikelVerwaltung::Kopieren(const TVeoArtikel& quelle)
{
    TVeoArtikel* kopie = m_Artikel.NeuerArtikel();
    kopie->KopierenVon(quelle);
    kopie->Verkauft = false; // a copy gets its own number and is for sale
    return kopie;
}

void TVeoArtikelVerwaltung::Aufnehmen(TVeoArtikel* artikel)
{
    if (artikel->Anbieter)
        artikel->Anbieter->ArtikelListe.Hinzufuegen(artikel);
    artikel->BoersenNummer = m_Info.BoersenNummer;
}

void TVeoArtikelVerwaltung::Verwerfen(TVeoArtikel* artikel)
{
    m_Artikel.Loeschen(artikel);
}

void TVeoArtikelVerwaltung::Loeschen(TVeoArtikel* artikel)
{
    if (artikel->Anbieter)
        artikel->Anbieter->ArtikelListe.Entfernen(artikel);
    if (HatZeile(artikel->Status))
        artikel->Status = Geloescht; // stays in the bazaar's list, its rows go
    else
        m_Artikel.Loeschen(artikel); // never stored: nothing to delete in the tables
}

void TVeoArtikelVerwaltung::Etikettierbar(const TVeoArtikelListe& liste, TVeoArtikelListe& ziel,
                                          QStringList* ohneNummer)
{
    for (int32_t i = 0; i < liste.Anzahl(); ++i) {
        TVeoArtikel* a = liste.Artikel(i);
        if (a->ArtikelNummer > 0)
            ziel.Hinzufuegen(a);
        else if (ohneNummer)
            ohneNummer->append(a->Beschreibung);
    }
}
