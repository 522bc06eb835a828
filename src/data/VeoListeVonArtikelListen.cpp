/*
 * Each new sale list is created on the heap, owned by the vector and returned as a plain pointer.
 */
#include "VeoListeVonArtikelListen.h"

TVeoArtikelListe* TVeoListeVonArtikelListen::NeueListe()
{
    m_Listen.push_back(std::make_unique<TVeoArtikelListe>());
    return m_Listen.back().get();
}
