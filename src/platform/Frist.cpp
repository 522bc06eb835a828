#include "Frist.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

using Uhrzeit = std::chrono::steady_clock::time_point;

struct Frist::Eintrag
{
    int Socket;
    Uhrzeit Ende;
    std::atomic<bool> Abgelaufen{false};
};

namespace {

// The watcher thread, started with the first deadline and stopped when the
// process ends.
class Wache
{
public:
    static Wache& instanz()
    {
        static Wache wache;
        return wache;
    }

    void hinzufuegen(const std::shared_ptr<Frist::Eintrag>& e)
    {
        std::lock_guard<std::mutex> sperre(m_Sperre);
        if (!m_Thread.joinable())
            m_Thread = std::thread([this] { laufen(); });
        m_Eintraege.push_back(e);
        // Woken only when it would sleep past this deadline: a call of a
        // few milliseconds costs no switch to the watcher and back.
        if (e->Ende < m_Geweckt)
            m_Signal.notify_one();
    }

    // Under the lock: once this returns, the socket is never shut down.
    void entfernen(const std::shared_ptr<Frist::Eintrag>& e)
    {
        std::lock_guard<std::mutex> sperre(m_Sperre);
        m_Eintraege.remove(e);
    }

    ~Wache()
    {
        {
            std::lock_guard<std::mutex> sperre(m_Sperre);
            m_Ende = true;
            m_Signal.notify_one();
        }
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    Wache() = default;

    void laufen()
    {
        std::unique_lock<std::mutex> sperre(m_Sperre);
        while (!m_Ende) {
            const Uhrzeit jetzt = std::chrono::steady_clock::now();
            Uhrzeit naechstes = Uhrzeit::max();
            for (auto i = m_Eintraege.begin(); i != m_Eintraege.end();) {
                if ((*i)->Ende <= jetzt) {
                    // Marked first: the call returns the moment the socket goes.
                    (*i)->Abgelaufen = true;
                    ::shutdown((*i)->Socket, SHUT_RDWR);
                    i = m_Eintraege.erase(i);
                } else {
                    naechstes = std::min(naechstes, (*i)->Ende);
                    ++i;
                }
            }
            m_Geweckt = naechstes;
            if (naechstes == Uhrzeit::max())
                m_Signal.wait(sperre);
            else
                m_Signal.wait_until(sperre, naechstes);
            m_Geweckt = Uhrzeit::min(); // awake: sees every entry on its next turn
        }
    }

    std::mutex m_Sperre;
    std::condition_variable m_Signal;
    std::list<std::shared_ptr<Frist::Eintrag>> m_Eintraege;
    std::thread m_Thread;
    // When the watcher wakes up next by itself (Uhrzeit::max(): not before it
    // is told; Uhrzeit::min() while it is awake).
    Uhrzeit m_Geweckt = Uhrzeit::max();
    bool m_Ende = false;
};

} // namespace

Frist::Frist(int socket, int millisekunden)
{
    if (socket < 0)
        return;
    m_Eintrag = std::make_shared<Eintrag>();
    m_Eintrag->Socket = socket;
    m_Eintrag->Ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisekunden);
    Wache::instanz().hinzufuegen(m_Eintrag);
}

Frist::~Frist()
{
    if (m_Eintrag)
        Wache::instanz().entfernen(m_Eintrag);
}

bool Frist::Abgelaufen() const
{
    return m_Eintrag && m_Eintrag->Abgelaufen;
}
