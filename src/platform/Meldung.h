#pragma once
// The one place through which the program shows messages.
//
// Every message the user sees goes through Meldungen::aktuell(): the data
// layer shows nothing and returns its failures as TVeoFehler, which the
// windows, dialogs and the controller hand to MeldungFehler. The program
// installs the message boxes (MessageBoxMeldungen); tests install a scripted
// sink that records the texts and returns prepared answers; programs
// without windows (benchmarks, helpers) install KonsolenMeldungen. Showing
// a message while no sink is installed is a programming error: it stops the
// program instead of answering a question nobody asked.

#include "platform/Fehler.h"

#include <QString>

#include <functional>

enum class MeldungArt
{
    Fehler,
    Information,
    Frage
};

// Buttons of a message box. Ok for errors and information. Yes is the
// default button (Enter) except in JaNeinVorgabeNein, the question before
// something that cannot be undone, where Enter answers No.
// AusfuehrlichKurzNeinAbbrechen asks which of two forms of a document to
// print: "&Ausführlich" (Yes, the default), "&Kurzfassung" (Kurz), "&Nicht
// drucken" (No) and "Abbrechen" (Cancel, also Escape).
enum class Knoepfe
{
    Ok,
    JaNein,
    JaNeinAbbrechen,
    JaNeinVorgabeNein,
    AusfuehrlichKurzNeinAbbrechen
};

// The answer, numbered like modal results (1 OK, 2 Cancel, 6 Yes, 7 No);
// Kurz follows them.
enum class Antwort
{
    Ok = 1,
    Abbrechen = 2,
    Ja = 6,
    Nein = 7,
    Kurz = 20
};

class Meldungen
{
public:
    virtual ~Meldungen() = default;
    virtual Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) = 0;
    // Shows an information (OK only) and does arbeit while it is on the
    // screen, so that the user's reading and the work overlap; returns once
    // both are done. By default the information is answered first.
    virtual void zeigenWaehrend(const QString& text, const std::function<void()>& arbeit);

    // The installed sink; the program stops when there is none.
    static Meldungen& aktuell();
    // The installed sink, or nullptr (to restore it later).
    static Meldungen* installiert();
    // Installs a sink (not owned); nullptr removes it.
    static void setzen(Meldungen* meldungen);
};

// For programs without windows: writes every message to the log and
// answers a question with its default button.
class KonsolenMeldungen : public Meldungen
{
public:
    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override;
};

// Shorthands for the three kinds of message box.
void MeldungFehler(const QString& text);
void MeldungFehler(const TVeoFehler& fehler);
void MeldungInformation(const QString& text);
void MeldungInformationWaehrend(const QString& text, const std::function<void()>& arbeit);
Antwort MeldungFrage(const QString& text, Knoepfe knoepfe = Knoepfe::JaNein);
