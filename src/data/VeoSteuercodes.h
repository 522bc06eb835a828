#pragma once
// The control codes of the checkout: six-digit numbers beginning with 9
// that the checkout window runs as commands when they are scanned, and that
// the control-code sheet prints. The one list of them.
//
// The four specified commands are 900001 to 900004. The till's own codes
// begin with 91 and 92: a stray 9 typed before a label (whose numbers begin
// with 0) makes 90xxxx, never one of them.

#include <cstdint>

namespace Steuercode {

constexpr int32_t VerkaufAbschliessen = 900001;
constexpr int32_t QuittungDrucken = 900002;
constexpr int32_t AnbieterErfassen = 900003;
constexpr int32_t ArtikelErfassen = 900004;
constexpr int32_t LetztenArtikelZuruecknehmen = 910001;
// A note handed over: 920000 plus its value.
constexpr int32_t Gegeben = 920000;
constexpr int32_t Noten[] = {5, 10, 20, 50, 100};

// The value of a note's code, 0 for any other code.
constexpr int32_t Notenwert(int64_t code)
{
    for (int32_t wert : Noten)
        if (code == Gegeben + wert)
            return wert;
    return 0;
}

} // namespace Steuercode
