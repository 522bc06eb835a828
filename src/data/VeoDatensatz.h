#pragma once
// What every record of the tables carries: its change state and its number,
// and the lookup by number of the lists that own records.

#include <QHash>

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
constexpr bool HatZeile(TVeoStatus status)
{
    return status != Neu && status != Kopie;
}

// The state a change in memory (an edit, a sale) leaves. A record still
// waiting for its insert stays an insert, so that the next save writes it
// instead of updating a row that does not exist; a deleted record stays
// deleted.
constexpr TVeoStatus NachAenderung(TVeoStatus status)
{
    return HatZeile(status) && status != Geloescht ? Geaendert : status;
}

// The number of an article or person record. It reads and assigns like an
// int32_t. The list that owns the record looks records up by number through
// an index; it hands the number its count of changes (Beobachten), and
// every assignment advances that count, so the owning list knows that its
// index has gone stale, whoever changed the number. A copy belongs to no list.
class TVeoNummer
{
public:
    constexpr TVeoNummer(int32_t wert = 0) noexcept : m_Wert(wert) {}
    TVeoNummer(const TVeoNummer& andere) noexcept : m_Wert(andere.m_Wert) {}
    TVeoNummer& operator=(int32_t wert) noexcept
    {
        m_Wert = wert;
        if (m_Stand)
            ++*m_Stand;
        return *this;
    }
    TVeoNummer& operator=(const TVeoNummer& andere) noexcept { return *this = andere.m_Wert; }
    constexpr operator int32_t() const noexcept { return m_Wert; }

    // The owning list's count of changes, advanced by every assignment; not
    // owned (nullptr: the record is in no owning list).
    void Beobachten(uint64_t* stand) noexcept { m_Stand = stand; }

private:
    int32_t m_Wert;
    uint64_t* m_Stand = nullptr;
};

// The lookup by number of an owning list: number -> its last entry, built
// anew on the first lookup after the list's count of changes moved.
template <typename T> class TVeoNummernIndex
{
public:
    template <typename Eintraege, typename NummerVon>
    T* Suchen(int32_t nummer, uint64_t stand, const Eintraege& eintraege, NummerVon nummerVon) const
    {
        if (m_Stand != stand) {
            m_Index.clear();
            m_Index.reserve(static_cast<qsizetype>(eintraege.size()));
            for (T* e : eintraege)
                m_Index.insert(nummerVon(e), e); // later entries replace earlier ones
            m_Stand = stand;
        }
        return m_Index.value(nummer, nullptr);
    }
    void Leeren() { m_Index.clear(); }

private:
    mutable QHash<int32_t, T*> m_Index;
    mutable uint64_t m_Stand = ~uint64_t{0};
};
