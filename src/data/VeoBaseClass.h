#pragma once
// The empty base of the program's plain record and list classes, and the
// change state that every record carries.

#include <cstdint>

// What the next save has to do with a record.
enum TVeoStatus : int32_t
{
    Unveraendert = 0, // matches its row
    Neu = 1,          // created in this run, no row yet: insert
    Geaendert = 2,    // changed: update the row with the same number
    Kopie = 3,        // created as a copy, no row yet: insert
    Geloescht = 4     // deleted by the user: delete the row, keep the mark
};

// Whether a record in this state has a row in its table. A new record or a
// copy has none until its insert succeeded, also after a failed save.
constexpr bool HatZeile(int32_t status)
{
    return status != Neu && status != Kopie;
}

// The state a change in memory (an edit, a sale) leaves. A record still
// waiting for its insert stays an insert, so that the next save writes it
// instead of updating a row that does not exist; a deleted record stays
// deleted.
constexpr int32_t NachAenderung(int32_t status)
{
    return HatZeile(status) && status != Geloescht ? int32_t{Geaendert} : status;
}

class TVeoBaseClass
{
};

// The number of an article or person record. It reads and assigns like an
// int32_t; every assignment also advances a program-wide count, so a list
// knows when its number index has gone stale, whoever changed a number.
class TVeoNummer
{
public:
    constexpr TVeoNummer(int32_t wert = 0) noexcept : m_Wert(wert) {}
    TVeoNummer(const TVeoNummer& andere) noexcept = default;
    TVeoNummer& operator=(int32_t wert) noexcept
    {
        m_Wert = wert;
        ++s_Stand;
        return *this;
    }
    TVeoNummer& operator=(const TVeoNummer& andere) noexcept { return *this = andere.m_Wert; }
    constexpr operator int32_t() const noexcept { return m_Wert; }

    // Advances with every assignment of any record number.
    static uint64_t Stand() noexcept { return s_Stand; }

private:
    int32_t m_Wert;
    static inline uint64_t s_Stand = 0;
};
