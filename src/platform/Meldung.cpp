/*
 * Keeps one process-wide pointer to the installed message sink and sends every shorthand through
 * it. aktuell() stops the program with qFatal when no sink is installed. KonsolenMeldungen writes
 * each message to the log through qWarning and answers with the default button. The base
 * zeigenWaehrend shows the information first and runs the work only after it returns.
 */
#include "Meldung.h"

#include <QDebug>

namespace {

Meldungen* g_Aktuell = nullptr;

} // namespace

Antwort KonsolenMeldungen::zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe)
{
    qWarning().noquote() << (art == MeldungArt::Fehler ? "Fehler:" : "Meldung:") << text;
    switch (knoepfe) {
    case Knoepfe::Ok:
        return Antwort::Ok;
    // JaNeinVorgabeNein answers Nein. Every other question (JaNein, JaNeinAbbrechen,
    // AusfuehrlichKurzNeinAbbrechen) answers Ja.
    case Knoepfe::JaNeinVorgabeNein:
        return Antwort::Nein;
    default:
        return Antwort::Ja;
    }
}

Meldungen& Meldungen::aktuell()
{
    if (!g_Aktuell)
        qFatal("Es ist keine Meldungsausgabe eingerichtet (Meldungen::setzen).");
    return *g_Aktuell;
}

Meldungen* Meldungen::installiert()
{
    return g_Aktuell;
}

void Meldungen::setzen(Meldungen* meldungen)
{
    g_Aktuell = meldungen;
}

void MeldungFehler(const QString& text)
{
    Meldungen::aktuell().zeigen(MeldungArt::Fehler, text, Knoepfe::Ok);
}

void MeldungFehler(const TVeoFehler& fehler)
{
    MeldungFehler(fehler.Text());
}

void MeldungInformation(const QString& text)
{
    Meldungen::aktuell().zeigen(MeldungArt::Information, text, Knoepfe::Ok);
}

void MeldungInformationWaehrend(const QString& text, const std::function<void()>& arbeit)
{
    Meldungen::aktuell().zeigenWaehrend(text, arbeit);
}

void Meldungen::zeigenWaehrend(const QString& text, const std::function<void()>& arbeit)
{
    zeigen(MeldungArt::Information, text, Knoepfe::Ok);
    arbeit();
}

Antwort MeldungFrage(const QString& text, Knoepfe knoepfe)
{
    return Meldungen::aktuell().zeigen(MeldungArt::Frage, text, knoepfe);
}
