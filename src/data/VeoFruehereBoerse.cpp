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
    // An ended bazaar has kept its vendors as they were at its end; one
    // ended before they were kept takes today's, and the links to vendors
    // gone since are passed over: those articles stay without vendor.
    TVeoDatenbank& db = m_Db;
    bool festgehalten = false;
    if (!db.Laden(Artikel, zeile.BoersenNummer, fehler) ||
        (!zeile.BoerseActive &&
         !db.AbschlussAnbieterLaden(Personen, zeile.BoersenNummer, &festgehalten, fehler)))
        return false;
    return (festgehalten || db.Laden(Personen, fehler)) &&
           db.AnbieterZuordnen(Artikel, Personen, fehler);
}

bool TVeoFruehereBoerse::Alle(std::vector<TVeoBoersenZeile>& boersen, TVeoFehler* fehler)
{
    return m_Db.BoersenLaden(boersen, fehler);
}
