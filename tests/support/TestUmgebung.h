#pragma once
// Test support: scripted message boxes, temporary data folders and
// write protection that also holds for root.

#include "platform/Meldung.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

class TVeObDatenModul;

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

// A temporary data folder set as the installation's data folder, with the
// initial password "123456". The data module is created on demand.
class TestDatenordner
{
public:
    TestDatenordner();
    ~TestDatenordner();

    QString Pfad() const { return m_Dir.path(); }
    QString Datei(const QString& name) const;
    // Creates (or re-creates) the data module over the folder.
    TVeObDatenModul& Modul();
    void ModulSchliessen();

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<TVeObDatenModul> m_Modul;
};

// Makes a file or folder unwritable, also for root (chattr +i); false when
// the file system does not allow it. Lifted by SchreibschutzAufheben.
bool SchreibschutzSetzen(const QString& pfad);
void SchreibschutzAufheben(const QString& pfad);

// Runs SQL on one table file through a connection of its own, past the
// program's. Rows come back as "a|b|c" (NULL as "NULL"); a failure as a row
// "FEHLER: <cause>". A write-protected file (geschuetzt) is read as it lies:
// the journal a failed write leaves behind could not be rolled back by this
// connection, and the failed write changed nothing.
QStringList SqlAusfuehren(const QString& datei, const QString& anweisung, bool geschuetzt = false);

class QAbstractButton;
class QWindow;
class QWidget;

// Types like a barcode scanner: each character as a real key press and
// release through the window system layer of the given window (the way
// keys reach the program), one every msProZeichen milliseconds, driven by a
// timer so that modal dialogs and nested event loops opened by a key see the
// following keys. "\n" types Enter. Returns when everything was typed.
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
