/*
 * Loads and saves the bazaar record by passing it to a temporary database object.
 */
#include "VeoBoersenInfo.h"

#include "VeoDatenBank.h"

bool TVeoBoersenInfo::Laden(TVeoFehler* fehler)
{
    return TVeoDatenbank().BoersenInfoLaden(*this, fehler);
}

bool TVeoBoersenInfo::Speichern(TVeoFehler* fehler)
{
    return TVeoDatenbank().BoersenInfoSpeichern(*this, fehler);
}
