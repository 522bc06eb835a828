#pragma once
// Vendors and articles in memory for the tests of the papers and exports,
// owned together: the articles are freed before their vendors.

#include "data/VeoArtikelListe.h"
#include "data/VeoPersonenListe.h"

#include <QString>

#include <cstdint>

struct TestBestand
{
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;

    ~TestBestand()
    {
        artikel.Leeren();
        personen.Leeren();
    }
    TVeoPersonen* anbieter(int32_t nummer, const QString& initialen, const QString& vorname,
                           const QString& name)
    {
        TVeoPersonen* p = personen.NeuePerson();
        p->PersonenNummer = nummer;
        p->Initialen = initialen;
        p->Vorname = vorname;
        p->Name = name;
        return p;
    }
    TVeoArtikel* neu(int32_t nummer, const QString& beschreibung, double preis,
                     bool verkauft = true, TVeoPersonen* anbieter = nullptr)
    {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->ArtikelNummer = nummer;
        a->Beschreibung = beschreibung;
        a->Preis = preis;
        a->Verkauft = verkauft;
        a->Anbieter = anbieter;
        return a;
    }
};
