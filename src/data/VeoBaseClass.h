#pragma once
// The empty base of the program's plain record and list classes, and the
// change state that every record carries.

#include <cstdint>

// What the next save has to do with a record.
enum TVeoStatus : int32_t {
    Unveraendert = 0, // matches its row
    Neu = 1,          // created in this run, no row yet: insert
    Geaendert = 2,    // changed: update the row with the same number
    Kopie = 3,        // created as a copy, no row yet: insert
    Geloescht = 4     // deleted by the user: delete the row, keep the mark
};

class TVeoBaseClass
{
};
