#pragma once
// The rules of the start and the end of a bazaar, as the tables see them.
// The checkout asks the user (the administrator's login, the start dialog,
// the settlement, the questions) and shows what these return; nothing here
// shows anything.
//
// Works on the controller's records and lists, which it does not own: the
// bazaar's record, its articles and the vendors.

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "platform/Fehler.h"

#include <QList>
#include <QString>

class TVeoBoersenVerwaltung
{
public:
    TVeoBoersenVerwaltung(TVeoDatenbank& db, TVeoBoersenInfo& info, TVeoArtikelBestand& artikel,
                          TVeoPersonenListe& personen)
        : m_Db(db), m_Info(info), m_Artikel(artikel), m_Personen(personen)
    {
    }

    // Before a start: writes every change a failed save left pending, since
    // the start reads the records anew. False with *fehler: the start waits.
    bool AusstehendesSpeichern(TVeoFehler* fehler = nullptr);

    // What a start did: whether the bazaar runs, and what went wrong, in
    // order (the bazaar's row not written, a list not read).
    struct Start
    {
        bool Gestartet = false;
        QList<TVeoFehler> Fehler;
    };
    // Starts the bazaar the record describes now (title, levies and date
    // from the start dialog): its row is added and the vendors and its
    // (empty) articles are read. Without its row the bazaar is not started
    // and the record is as before; a list that could not be read leaves it
    // running.
    Start Starten();

    // What the settlement shown now counts.
    TVeoAbschlussZahlen Abrechnung() const;
    // Ends the bazaar with the settlement that was shown: the record takes
    // today's end date and the end is written only while the tables still
    // hold exactly the sales of abgerechnet and no other till than kasse has
    // a sale open. Otherwise nothing is written: the bazaar runs on as
    // before, its articles are brought up to date for the next attempt, and
    // *fehler says why.
    bool Beenden(const TVeoAbschlussZahlen& abgerechnet, const QString& kasse,
                 TVeoFehler* fehler = nullptr);
    // The end was cancelled at the last question: the bazaar stays open and
    // keeps the date of the attempt as its end date, as before.
    bool Offenlassen(TVeoFehler* fehler = nullptr);

private:
    TVeoDatenbank& m_Db;
    TVeoBoersenInfo& m_Info;
    TVeoArtikelBestand& m_Artikel;
    TVeoPersonenListe& m_Personen;
};
