#pragma once
// The rules of the article management: a new article of a vendor, a copy,
// an edit, a delete and the save, and which articles can get a label. The
// windows ask the user and show what these return; nothing here shows
// anything.
//
// Works on the active bazaar's article bestand and its bazaar record, which
// it does not own (the controller's). A new article or copy is owned by the
// bestand from the start and joins its vendor's list when its entry is
// confirmed (Aufnehmen) or is freed when it is cancelled (Verwerfen).

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "platform/Fehler.h"

#include <QList>
#include <QStringList>

class TVeoPersonen;
class TVeoPersonenListe;

class TVeoArtikelVerwaltung
{
public:
    TVeoArtikelVerwaltung(TVeoDatenbank& db, TVeoArtikelBestand& artikel,
                          const TVeoBoersenInfo& info)
        : m_Db(db), m_Artikel(artikel), m_Info(info)
    {
    }

    // A new, empty, unsold article of the vendor for the active bazaar;
    // Status Neu.
    TVeoArtikel* Erfassen(TVeoPersonen* anbieter);
    // A copy of quelle's price, description and vendor, unsold; Status Kopie.
    TVeoArtikel* Kopieren(const TVeoArtikel& quelle);
    // The entry of a new article or copy was confirmed: it joins its
    // vendor's list and the active bazaar.
    void Aufnehmen(TVeoArtikel* artikel);
    // The entry of a new article or copy was cancelled: taken out and freed.
    void Verwerfen(TVeoArtikel* artikel);
    // Marks an edit before its dialog opens (an article never stored stays
    // an insert); a sold article stays sold.
    static void Bearbeiten(TVeoArtikel* artikel)
    {
        artikel->Status = NachAenderung(artikel->Status);
    }
    // Why the article must not be deleted: it is sold (its price is in the
    // cash box and in its vendor's takings). Empty when it may be deleted.
    static QString LoeschenVerboten(const TVeoArtikel& artikel);
    // The question before the delete.
    static QString LoeschenFrage(const TVeoArtikel& artikel);
    // Deletes an article: out of its vendor's list; marked for the next
    // save, or, never stored, freed at once. False, changing nothing, when
    // LoeschenVerboten says why not.
    bool Loeschen(TVeoArtikel* artikel);

    // Why the article must not go to another vendor: it is sold (its
    // takings belong to the vendor whose article was sold). Empty when it
    // may.
    static QString UmhaengenVerboten(const TVeoArtikel& artikel);
    // Moves the article to the vendor ziel and saves it with its new link
    // row; its number (and label) stays. False, changing nothing, when it
    // must not move or already is ziel's. A failed save keeps the move
    // pending for the next save, unless the server refused it because the
    // article changed elsewhere: then it is back with its vendor.
    bool Umhaengen(TVeoArtikel* artikel, TVeoPersonen* ziel, TVeoFehler* fehler = nullptr);

    // The article of the active bazaar with this number, for the search of
    // the overview; on a shared server it is first asked for (registered,
    // changed or deleted elsewhere), its vendor added to personen when new.
    // *artikel is the article when it is shown with its vendor; otherwise
    // the text says why not (unknown, deleted, without vendor), or *fehler
    // is filled when the server could not be asked.
    QString Finden(int32_t nummer, TVeoPersonenListe& personen, TVeoArtikel** artikel,
                   TVeoFehler* fehler = nullptr);

    // Writes every pending change of the bazaar's articles.
    bool Speichern(TVeoFehler* fehler = nullptr) { return m_Db.Speichern(m_Artikel, fehler); }

    // The articles of liste that can get a label (those stored: only they
    // have a number for the code) go into ziel, which refers to them; the
    // descriptions of the others into *ohneNummer.
    static void Etikettierbar(const TVeoArtikelListe& liste, TVeoArtikelListe& ziel,
                              QStringList* ohneNummer = nullptr);

    // The articles whose labels the vendors need, into ziel (which refers
    // to them): each vendor's articles together, in the order of its list,
    // the vendors by number; only the unsold ones when nurUnverkaufte.
    static void EtikettenDerAnbieter(QList<TVeoPersonen*> anbieter, bool nurUnverkaufte,
                                     TVeoArtikelListe& ziel);

private:
    TVeoDatenbank& m_Db;
    TVeoArtikelBestand& m_Artikel;
    const TVeoBoersenInfo& m_Info;
};
