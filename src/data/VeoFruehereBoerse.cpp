#include "VeoFruehereBoerse.h"

bool TVeoFruehereBoerse::Laden(const TVeoBoersenZeile& zeile, TVeoFehler* fehler)
{
    Info.BoersenNummer = zeile.BoersenNummer;
    Info.Titel = zeile.Titel;
    Info.BoersenDatum = zeile.BoersenDatum;
    Info.BoersenAbschlussDatum = zeile.BoersenAbschlussDatum;
    Info.AbgabeProzent = zeile.AbgabeProzent;
    Info.AbgabeBetrag = zeile.AbgabeBetrag;
    Info.BoerseActive = zeile.BoerseActive;
    Info.Status = Unveraendert; // read only: never written from here
    // The links to vendors gone since are passed over: those articles
    // stay without vendor.
    TVeoDatenbank db;
    return db.ArtikelLaden(Artikel, zeile.BoersenNummer, fehler) &&
           db.PersonenLaden(Personen, fehler) && db.AnbieterZuordnen(Artikel, Personen, fehler);
}
