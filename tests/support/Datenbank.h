#pragma once
// The database of the data module that lives now (the one the test or its
// fixture made), for tests that read and write records past the windows,
// and what such tests ask of the records.

#include "data/VebDmo.h"
#include "data/VeoPersonenListe.h"

#include <QtGlobal>

inline TVeoDatenbank& Datenbank()
{
    Q_ASSERT(VeObDatenModul);
    return VeObDatenModul->Datenbank();
}

// Whether the list holds this very person.
inline bool enthaelt(const TVeoPersonenListe& liste, const TVeoPersonen* person)
{
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        if (liste.Person(i) == person)
            return true;
    return false;
}
