#pragma once
// Message boxes shown with QMessageBox (the application's Meldungen).
//
// A barcode scanner ends every code with Enter. A box must not be answered
// by it: neither by the Enter of a label scanned while the box is open nor
// by one typed while the program was busy and delivered once the box showed.
// An Enter that follows a digit within one scanner burst is therefore
// swallowed; the cashier answers the box with a key of their own.

#include "Meldung.h"

#include <QObject>

class QMessageBox;

class MessageBoxMeldungen : public Meldungen
{
public:
    MessageBoxMeldungen();
    ~MessageBoxMeldungen() override;

    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override;
    // The box is drawn first; the work then holds the event loop, and what
    // the user typed meanwhile answers the box when it is done.
    void zeigenWaehrend(const QString& text, const std::function<void()>& arbeit) override;

private:
    static void einrichten(QMessageBox& box, MeldungArt art, const QString& text);
    // The question with "&Ausführlich", "&Kurzfassung", "&Nicht drucken"
    // and "Abbrechen".
    static Antwort zweiFormen(QMessageBox& box);

    // Notes the time of every digit typed anywhere in the program, and
    // keeps a scanner's Enter from the box it watches.
    class ScannerEnter : public QObject
    {
    public:
        bool eventFilter(QObject* ziel, QEvent* ereignis) override;
        ulong LetzteZiffer = 0;
    };
    ScannerEnter m_Filter;
};
