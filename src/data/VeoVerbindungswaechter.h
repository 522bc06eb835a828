#pragma once
// Watches the link to a shared server from a thread of its own, so that a
// dead network never blocks the window: every second it writes this till's
// sign of life (its row in Kassen) over a connection of its own, and it
// listens for what the other places change (channel "vek").
//
// Created by whoever assembles the program, in the thread of the windows;
// it owns its thread and the connection in it and stops both when it is
// destroyed. Its signals arrive in the creator's thread (queued).

#include "platform/Installation.h"

#include <QObject>
#include <QThread>

class TVeoWaechterArbeit;

class TVeoVerbindungswaechter : public QObject
{
    Q_OBJECT

public:
    // takt: milliseconds between two signs of life.
    TVeoVerbindungswaechter(const ServerDaten& server, const QString& kasse, int takt = 1000);
    ~TVeoVerbindungswaechter() override;
    TVeoVerbindungswaechter(const TVeoVerbindungswaechter&) = delete;
    TVeoVerbindungswaechter& operator=(const TVeoVerbindungswaechter&) = delete;

signals:
    // The server answered again, or did not answer within the timeouts.
    void VerbindungGeaendert(bool verbunden);
    // Another place changed "boerse", "anbieter" or "artikel".
    void AnderswoGeaendert(const QString& was);

private:
    QThread m_Thread;
    TVeoWaechterArbeit* m_Arbeit; // lives in m_Thread; deleted there when it ends
};
