// The parts of the database access that belong to no table family; the
// vendors, articles, bazaars and sales each have their own file.

#include "VeoDatenbankIntern.h"

TVeoDatenbank::TVeoDatenbank() = default;

Datenspeicher* TVeoDatenbank::speicher(TVeoFehler* fehler) const
{
    if (m_Speicher)
        return m_Speicher;
    if (VeObDatenModul)
        return &VeObDatenModul->Speicher();
    Fehlschlag(fehler, {QString(), QStringLiteral("Die Datenbank ist nicht geöffnet."), QString(),
                        QString()});
    return nullptr;
}

bool TVeoDatenbank::Geteilt() const
{
    const Datenspeicher* s = speicher(nullptr);
    return s && s->Geteilt();
}

QString TVeoDatenbank::FehlenderDatenordner()
{
    return VeObDatenModul && !VeObDatenModul->OrdnerVorhanden() ? VeObDatenModul->Ordner()
                                                                : QString();
}
