#include "VeoBoersenInfo.h"

#include "VeoDatenBank.h"

bool TVeoBoersenInfo::Laden()
{
    return TVeoDatenbank().BoersenInfoLaden(*this);
}

bool TVeoBoersenInfo::Speichern()
{
    return TVeoDatenbank().BoersenInfoSpeichern(*this);
}
