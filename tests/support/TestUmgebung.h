#pragma once
// Test support of the tests that show windows or messages: scripted message
// boxes, keys and clicks through the window system. The data tests' part
// (data folders, write protection, SQL past the program) is TestDaten.h,
// which this includes.

#include "support/TestDaten.h"

#include "platform/Meldung.h"

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

// Records every message and answers questions from a prepared queue.
// Installed while the object lives.
class TestMeldungen : public Meldungen
{
public:
    struct Eintrag
    {
        MeldungArt Art;
        QString Text;
        Knoepfe Knoepfe_;
    };

    TestMeldungen();
    ~TestMeldungen() override;

    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override;

    // The answer to the next question (then the default: Ok or Ja).
    void Antworten(Antwort antwort) { m_Antworten.append(antwort); }
    QList<Eintrag> Eintraege;
    QStringList Texte() const;
    // The texts shown so far, then forgets them.
    QStringList Abholen();

private:
    QList<Antwort> m_Antworten;
    Meldungen* m_Vorher = nullptr;
};

class QAbstractButton;
class QWindow;
class QWidget;

// Types like a barcode scanner: each character as a real key press and
// release through the window system layer of the given window (the way
// keys reach the program), one every msProZeichen milliseconds, driven by a
// timer so that modal dialogs and nested event loops opened by a key see the
// following keys. "\n" types Enter. Returns when everything was typed. Like
// a person moving the scanner to the next label, the first key comes at
// least 120 ms after the last key of the scan before.
void ScannerTippen(QWindow* fenster, const QString& text, int msProZeichen = 8);

// Starts typing like ScannerTippen but returns at once; true from
// ScannerFertig() once all characters were sent.
void ScannerStarten(QWindow* fenster, const QString& text, int msProZeichen = 8);
bool ScannerFertig();

// Runs aktion on the next modal dialog of the given class as soon as it is
// shown (polling every 10 ms, giving up after timeoutMs). Use it before the
// call that opens the dialog; aktion must close the dialog.
void BeiNaechstemDialog(const char* klasse, std::function<void(QWidget*)> aktion,
                        int timeoutMs = 5000);

// Like BeiNaechstemDialog, but runs aktion only once the dialog's window is
// active: only then do the focus and the keys land where a user's would.
void BeiAktivemDialog(const char* klasse, std::function<void(QWidget*)> aktion);

// A key through the window system layer of the widget's window, as a user
// types it (access keys work).
void FensterTaste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier);

// A key for the widget that has the focus (a failed check, not a crash,
// when nothing has it).
void ImFokusTaste(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier);

// A mouse click on the button; a check box only reacts to clicks on its box
// or caption, so it is clicked there.
void Klicken(QAbstractButton* knopf);

// Saves a picture of the widget as <name>.png in the folder named by
// VEK_DOKUMENTE; does nothing when that is not set.
void BildAblegen(QWidget* fenster, const QString& name);
