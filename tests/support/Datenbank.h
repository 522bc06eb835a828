#pragma once
// The database of the data module that lives now (the one the test or its
// fixture made), for tests that read and write records past the windows.

#include "data/VebDmo.h"

#include <QtGlobal>

inline TVeoDatenbank& Datenbank()
{
    Q_ASSERT(VeObDatenModul);
    return VeObDatenModul->Datenbank();
}
