#pragma once
// The sales of the current run: each entry is one sale's article list.
// Owns the sale lists; a sale list only refers to its articles.

#include "VeoArtikelListe.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVeoListeVonArtikelListen
{
public:
    // A new empty sale list, appended and returned (owned by this object).
    TVeoArtikelListe* NeueListe();
    int32_t Anzahl() const { return static_cast<int32_t>(m_Listen.size()); }
    TVeoArtikelListe* Liste(int32_t index) const
    {
        return m_Listen.at(static_cast<size_t>(index)).get();
    }

private:
    std::vector<std::unique_ptr<TVeoArtikelListe>> m_Listen;
};
