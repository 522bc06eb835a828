#pragma once
// The bazaar record. One object serves the controller for the whole run.

#include "VeoDatensatz.h"
#include "VeoFormat.h"
#include "VeoListeVonArtikelListen.h"

#include "platform/Fehler.h"

#include <QString>

#include <cstdint>

class TVeoBoersenInfo
{
public:
    double AbgabeBetrag = 0.0;  // fixed levy per vendor; 0 when not used
    double AbgabeProzent = 0.0; // levy in percent of a vendor's takings; 0 when not used
    TDateTime BoersenDatum = 0.0;
    TDateTime BoersenAbschlussDatum = 0.0;
    QString Titel;
    TVeoStatus Status = Unveraendert;    // Unveraendert, Neu or Geaendert
    int32_t BoersenNummer = 0;           // 0 until the bazaar has been inserted
    TVeoListeVonArtikelListen Verkaeufe; // the sales of this run, owned
    bool BoerseActive = false;
};
