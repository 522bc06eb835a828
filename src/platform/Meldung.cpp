#include "Meldung.h"

#include <QDebug>

namespace {

class ProtokollMeldungen : public Meldungen
{
public:
    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override
    {
        qWarning().noquote() << (art == MeldungArt::Fehler ? "Fehler:" : "Meldung:") << text;
        return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Ja;
    }
};

ProtokollMeldungen g_Protokoll;
Meldungen* g_Aktuell = nullptr;

} // namespace

Meldungen& Meldungen::aktuell()
{
    return g_Aktuell ? *g_Aktuell : g_Protokoll;
}

void Meldungen::setzen(Meldungen* meldungen)
{
    g_Aktuell = meldungen;
}

void MeldungFehler(const QString& text)
{
    Meldungen::aktuell().zeigen(MeldungArt::Fehler, text, Knoepfe::Ok);
}

void MeldungInformation(const QString& text)
{
    Meldungen::aktuell().zeigen(MeldungArt::Information, text, Knoepfe::Ok);
}

Antwort MeldungFrage(const QString& text, Knoepfe knoepfe)
{
    return Meldungen::aktuell().zeigen(MeldungArt::Frage, text, knoepfe);
}
