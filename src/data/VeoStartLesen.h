#pragma once
// The start's big reads, begun before the checkout window is built.
//
// A single till reads the active bazaar's articles, every vendor and the
// article-to-vendor links on a connection of its own to the table files, in
// a worker thread, while the program builds its window and shows the start
// message; the controller then takes the lists (Nehmen). The worker opens
// only the files the data module attached (each checked, or known unchanged
// since the last clean end) and writes nothing. Whatever fails there is not
// reported: the controller reads again the usual way, which reports it.

#include "data/VeoArtikelListe.h"
#include "data/VeoPersonenListe.h"
#include "platform/Tabellenspeicher.h"

#include <QVector>

#include <cstdint>
#include <memory>
#include <thread>

class TVeoStartLesen
{
public:
    // Begins reading the active bazaar's articles from the given files
    // (nothing when no bazaar is active).
    explicit TVeoStartLesen(const QVector<TabellenDatei>& dateien);
    // Waits for the worker.
    ~TVeoStartLesen();
    TVeoStartLesen(const TVeoStartLesen&) = delete;
    TVeoStartLesen& operator=(const TVeoStartLesen&) = delete;

    // Waits for the reads and hands over the lists when they are of that
    // bazaar and complete; false (nothing handed over) otherwise.
    bool Nehmen(int32_t boersenNummer, std::unique_ptr<TVeoArtikelBestand>& artikel,
                std::unique_ptr<TVeoPersonenListe>& personen);

private:
    void lesen(const QVector<TabellenDatei>& dateien);

    int32_t m_BoersenNummer = 0; // the active bazaar's, read by the worker
    std::unique_ptr<TVeoArtikelBestand> m_Artikel;
    std::unique_ptr<TVeoPersonenListe> m_Personen;
    bool m_Gelesen = false;
    std::thread m_Arbeiter;
};
