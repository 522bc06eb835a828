/*
 * Carries out the article rules on the bazaar's owning bestand, the database and the bazaar info.
 * It creates and copies articles, attaches them to their vendor, deletes them, collects them for
 * labels, finds one by number, and moves one to another vendor. A new article is appended to the
 * bestand first and joins its vendor's list only through Aufnehmen. Deletes and vendor moves are
 * refused for sold articles.
 */
#include "VeoArtikelVerwaltung.h"

#include "VeoDatenBank.h"
#include "VeoFormat.h"
#include "VeoPersonenListe.h"

#include <algorithm>

TVeoArtikel* TVeoArtikelVerwaltung::Erfassen(TVeoPersonen* anbieter)
{
    // The article enters the bestand here but its vendor's list only in Aufnehmen. Its number
    // stays 0 until it is saved.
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
    // KopierenVon keeps the vendor and sets Status Kopie; the bazaar number is set by Aufnehmen.
    kopie->KopierenVon(quelle);
    kopie->Verkauft = false; // a copy gets its own number and is for sale
    return kopie;
}

void TVeoArtikelVerwaltung::Aufnehmen(TVeoArtikel* artikel)
{
    // Call this once per article: Hinzufuegen adds an entry even when the article is already
    // listed.
    if (artikel->Anbieter)
        artikel->Anbieter->ArtikelListe.Hinzufuegen(artikel);
    artikel->BoersenNummer = m_Info.BoersenNummer;
}

void TVeoArtikelVerwaltung::Verwerfen(TVeoArtikel* artikel)
{
    m_Artikel.Loeschen(artikel);
}

QString TVeoArtikelVerwaltung::LoeschenVerboten(const TVeoArtikel& artikel)
{
    if (!artikel.Verkauft)
        return QString();
    return QStringLiteral("Der Artikel „%1“ ist verkauft und kann nicht gelöscht werden: sein "
                          "Preis ist in der Kasse und im Erlös seines Anbieters.")
        .arg(artikel.Beschreibung);
}

QString TVeoArtikelVerwaltung::LoeschenFrage(const TVeoArtikel& artikel)
{
    return QStringLiteral("Wollen Sie den Artikel „%1“ wirklich löschen?")
        .arg(artikel.Beschreibung);
}

bool TVeoArtikelVerwaltung::Loeschen(TVeoArtikel* artikel)
{
    if (!LoeschenVerboten(*artikel).isEmpty())
        return false;
    // The article leaves its vendor's list in both cases. A stored one stays in the bestand as
    // Geloescht, and ZumVerkauf refuses it.
    if (artikel->Anbieter)
        artikel->Anbieter->ArtikelListe.Entfernen(artikel);
    if (HatZeile(artikel->Status))
        artikel->Status = Geloescht; // stays in the bazaar's list, its rows go
    else
        m_Artikel.Loeschen(artikel); // never stored: nothing to delete in the tables
    return true;
}

void TVeoArtikelVerwaltung::Etikettierbar(const TVeoArtikelListe& liste, TVeoArtikelListe& ziel,
                                          QStringList* ohneNummer)
{
    for (int32_t i = 0; i < liste.Anzahl(); ++i) {
        TVeoArtikel* a = liste.Artikel(i);
        // Articles without a number have no code to print, so only their descriptions are
        // reported. ziel is not cleared first.
        if (a->ArtikelNummer > 0)
            ziel.Hinzufuegen(a);
        else if (ohneNummer)
            ohneNummer->append(a->Beschreibung);
    }
}

// anbieter is taken by value, so sorting leaves the caller's list alone. The stable sort keeps
// equal numbers in their given order.
void TVeoArtikelVerwaltung::EtikettenDerAnbieter(QList<TVeoPersonen*> anbieter, bool nurUnverkaufte,
                                                 TVeoArtikelListe& ziel)
{
    // Sheets are cut and handed out by vendor number.
    std::stable_sort(anbieter.begin(), anbieter.end(),
                     [](const TVeoPersonen* a, const TVeoPersonen* b) {
                         return a->PersonenNummer < b->PersonenNummer;
                     });
    for (const TVeoPersonen* p : anbieter) {
        const TVeoArtikelListe& liste = p->ArtikelListe;
        for (int32_t i = 0; i < liste.Anzahl(); ++i) {
            TVeoArtikel* a = liste.Artikel(i);
            if (a->Status != Geloescht && !(nurUnverkaufte && a->Verkauft))
                ziel.Hinzufuegen(a);
        }
    }
}

QString TVeoArtikelVerwaltung::Finden(int32_t nummer, TVeoPersonenListe& personen,
                                      TVeoArtikel** artikel, TVeoFehler* fehler)
{
    *artikel = nullptr;
    // (Number 0 would ask for every article: there is no article 0.)
    if (nummer > 0 &&
        !m_Db.ArtikelAuffrischen(m_Artikel, personen, nummer, m_Info.BoersenNummer, fehler))
        return QString();
    const QString code = TVeoFormat::NummerText(nummer);
    TVeoArtikel* a = nummer > 0 ? m_Artikel.Suchen(nummer) : nullptr;
    if (!a)
        return QStringLiteral("Den Artikel %1 gibt es in dieser Börse nicht.").arg(code);
    if (a->Status == Geloescht)
        return QStringLiteral("Der Artikel %1 („%2“) wurde gelöscht.").arg(code, a->Beschreibung);
    // A vendor that is marked Geloescht but still in memory counts as no vendor.
    if (!a->Anbieter || a->Anbieter->Status == Geloescht)
        return QStringLiteral("Der Artikel %1 („%2“) hat keinen Anbieter mehr: sein Anbieter "
                              "wurde gelöscht.")
            .arg(code, a->Beschreibung);
    *artikel = a;
    return QString();
}

QString TVeoArtikelVerwaltung::UmhaengenVerboten(const TVeoArtikel& artikel)
{
    if (!artikel.Verkauft)
        return QString();
    return QStringLiteral("Der Artikel „%1“ ist verkauft und kann keinem anderen Anbieter "
                          "zugeordnet werden: sein Erlös gehört dem Anbieter, dessen Artikel "
                          "verkauft wurde.")
        .arg(artikel.Beschreibung);
}

bool TVeoArtikelVerwaltung::Umhaengen(TVeoArtikel* artikel, TVeoPersonen* ziel, TVeoFehler* fehler)
{
    TVeoPersonen* vorher = artikel->Anbieter;
    // Refused, changing nothing, when there is no target, when the target is the current vendor,
    // or when the article is sold.
    if (!ziel || ziel == vorher || !UmhaengenVerboten(*artikel).isEmpty())
        return false;
    if (vorher)
        vorher->ArtikelListe.Entfernen(artikel);
    ziel->ArtikelListe.Hinzufuegen(artikel);
    artikel->Anbieter = ziel;
    artikel->Status =
        NachAenderung(artikel->Status); // one never stored gets its link when inserted
    // Only a stored article needs its link row changed; a new one gets its link when it is
    // inserted.
    artikel->AnbieterGewechselt = artikel->Status == Geaendert;
    // Saves every pending change of the bestand, not only this article.
    if (m_Db.Speichern(m_Artikel, fehler))
        return true;
    // These statuses mean the change is still pending after the failed save, so the move is kept.
    if (artikel->Status == Geaendert || artikel->Status == Neu || artikel->Status == Kopie)
        return false; // still pending: the next save writes it
    // Refused: the article now shows the server's state, with its old vendor.
    ziel->ArtikelListe.Entfernen(artikel);
    artikel->AnbieterGewechselt = false;
    artikel->Anbieter = vorher;
    if (vorher && artikel->Status != Geloescht)
        vorher->ArtikelListe.Hinzufuegen(artikel);
    return false;
}
