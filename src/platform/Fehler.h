#pragma once
// A failure of the data layer as the user is to read it: which file, what
// could not be done, what happened and what to do, in German. The data layer
// returns it and shows nothing; whoever asked shows it once (Meldung.h).
//
// Operations report it the way the rest of the program does: they return
// false and fill the TVeoFehler they are given (none: the caller does not
// want the details).

#include <QString>

struct TVeoFehler
{
    QString Datei;   // the file or folder concerned, as the user reads it; may be empty
    QString Vorgang; // what could not be done: "Die Artikel konnten nicht gespeichert werden."
    QString Ursache; // what happened and what to do, naming the file
    QString Folge;   // what became of the user's changes; may be empty

    bool Leer() const { return Vorgang.isEmpty() && Ursache.isEmpty(); }
    // The whole message: its parts as paragraphs.
    QString Text() const;
};

// Hands fehler to the caller's ziel (when given) and returns false, so that
// an operation can end with "return Fehlschlag(ziel, ...)".
bool Fehlschlag(TVeoFehler* ziel, TVeoFehler fehler);
