// The parts of the database access that belong to no table family; the
// vendors, articles, bazaars and sales each have their own file.

#include "VeoDatenbankIntern.h"

TVeoDatenbank::TVeoDatenbank(Datenspeicher& speicher, const QString& ordner, bool vorhanden)
    : m_Speicher(&speicher), m_Ordner(ordner), m_OrdnerVorhanden(vorhanden)
{
}

bool TVeoDatenbank::Geteilt() const
{
    return m_Speicher->Geteilt();
}

bool TVeoDatenbank::DateienPruefen(TVeoFehler* fehler)
{
    return m_Speicher->SeitenPruefen(fehler);
}
