#pragma once
// Watches the link to a shared server from a thread of its own, so that a
// dead network never blocks the window: every second it writes this till's
// sign of life (its row in Kassen) over a connection of its own, and it
// listens for what the other places change (channel "vek").
//
// The state of the link is the age of the last answer to a sign of life,
// judged by a timer in the creator's thread: a thread that waits for an
// answer that never comes cannot report, and a network that goes silent
// closes nothing that would tell.
//
// Created by whoever assembles the program, in the thread of the windows;
// it owns its thread and the connection in it and stops both when it is
// destroyed. Its signals arrive in the creator's thread.

#include "platform/Installation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

class TVeoWaechterArbeit;

class TVeoVerbindungswaechter : public QObject
{
    Q_OBJECT

public:
    // takt: milliseconds between two signs of life.
    TVeoVerbindungswaechter(const ServerDaten& server, const QString& kasse, int takt = 1000);
    // Without an answer for this long, the link counts as lost.
    static constexpr int kStummMs = 3000;
    ~TVeoVerbindungswaechter() override;
    TVeoVerbindungswaechter(const TVeoVerbindungswaechter&) = delete;
    TVeoVerbindungswaechter& operator=(const TVeoVerbindungswaechter&) = delete;

signals:
    // The server answered again, or has not answered for kStummMs.
    void VerbindungGeaendert(bool verbunden);
    // Another place changed "boerse", "anbieter" or "artikel".
    void AnderswoGeaendert(const QString& was);

private:
    void beurteilen();

    QElapsedTimer m_Seit;
    // Milliseconds of m_Seit at the last answer, -1 before the first;
    // written by the watcher's thread.
    std::shared_ptr<std::atomic<qint64>> m_LetzteAntwort;
    QTimer m_Urteil;
    int m_Verbunden = -1; // as last reported; -1 before the first report
    QThread m_Thread;
    TVeoWaechterArbeit* m_Arbeit; // lives in m_Thread; deleted there when it ends
};
