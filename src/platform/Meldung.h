#pragma once
// Message boxes of the program, behind a seam that tests can answer.
//
// Every message the user sees goes through Meldungen::aktuell(). The
// application installs the widget implementation (MessageBoxMeldungen);
// tests install a scripted one that records the texts and returns prepared
// answers, so no test ever waits on a modal box. Without an installed sink
// the messages go to the log and questions are answered with the first
// button (used only by command-line helpers such as the benchmarks).

#include <QString>

enum class MeldungArt
{
    Fehler,
    Information,
    Frage
};

// Buttons of a message box. Ok for errors and information.
enum class Knoepfe
{
    Ok,
    JaNein,
    JaNeinAbbrechen
};

// The answer, numbered like modal results (1 OK, 2 Cancel, 6 Yes, 7 No).
enum class Antwort
{
    Ok = 1,
    Abbrechen = 2,
    Ja = 6,
    Nein = 7
};

class Meldungen
{
public:
    virtual ~Meldungen() = default;
    virtual Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) = 0;

    // The sink in use; never null. The installed sink is not owned.
    static Meldungen& aktuell();
    // Installs a sink (nullptr restores the logging fallback).
    static void setzen(Meldungen* meldungen);
};

// Shorthands for the three kinds of message box.
void MeldungFehler(const QString& text);
void MeldungInformation(const QString& text);
Antwort MeldungFrage(const QString& text, Knoepfe knoepfe = Knoepfe::JaNein);
