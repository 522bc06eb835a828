/*
 * Runs the start's reads in a worker thread that the constructor starts. Nehmen and the destructor
 * both join that thread before they touch its results, so the lists, the bazaar number and
 * m_Gelesen are only read once the worker has finished. m_Gelesen turns true only when the
 * articles, the vendors and their assignment were all read.
 */
#include "VeoStartLesen.h"

#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"

#include <QFileInfo>

TVeoStartLesen::TVeoStartLesen(const QVector<TabellenDatei>& dateien)
    : m_Artikel(std::make_unique<TVeoArtikelBestand>()),
      m_Personen(std::make_unique<TVeoPersonenListe>())
{
    // dateien is captured by value, so the caller's vector need not outlive the worker.
    m_Arbeiter = std::thread([this, dateien] { lesen(dateien); });
}

TVeoStartLesen::~TVeoStartLesen()
{
    if (m_Arbeiter.joinable())
        m_Arbeiter.join();
}

void TVeoStartLesen::lesen(const QVector<TabellenDatei>& dateien)
{
    if (dateien.isEmpty())
        return;
    QStringList tabellen;
    for (const TabellenDatei& d : dateien)
        tabellen.append(d.Tabelle);
    // Its own connection, made and closed in this thread.
    Tabellenspeicher speicher;
    if (!speicher.Oeffnen(dateien, nullptr, tabellen))
        return;
    TVeoDatenbank db(speicher, QFileInfo(dateien.first().Pfad).absolutePath());
    TVeoBoersenInfo info;
    if (!db.Laden(info) || !info.BoerseActive)
        return; // no bazaar to sell in: the controller reads what it needs
    m_BoersenNummer = info.BoersenNummer;
    m_Gelesen = db.Laden(*m_Artikel, m_BoersenNummer) && db.Laden(*m_Personen) &&
                db.AnbieterZuordnen(*m_Artikel, *m_Personen);
}

bool TVeoStartLesen::Nehmen(int32_t boersenNummer, std::unique_ptr<TVeoArtikelBestand>& artikel,
                            std::unique_ptr<TVeoPersonenListe>& personen)
{
    if (m_Arbeiter.joinable())
        m_Arbeiter.join();
    // A different number means the active bazaar is no longer the one the worker read, so its
    // lists are refused. The null checks make any call after a successful one return false.
    if (!m_Gelesen || boersenNummer != m_BoersenNummer || !m_Artikel || !m_Personen)
        return false;
    artikel = std::move(m_Artikel);
    personen = std::move(m_Personen);
    return true;
}
