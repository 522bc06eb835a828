#pragma once
// A deadline for a call that waits on a network socket and has no timeout
// of its own (Qt's PostgreSQL driver waits in libpq until an answer comes).
//
// While a Frist lives, one watcher thread of the process holds its socket.
// When the deadline passes first, the watcher shuts the socket down: the
// waiting call returns at once with a broken connection, which its owner
// then drops and makes anew. A network that goes silent without closing
// anything thus costs a caller the deadline, never the whole outage.
//
// A Frist is made and ended by the thread that owns the socket, and ends
// before that socket is closed; after its destructor returns the watcher
// never touches the socket again.

#include <memory>

class Frist
{
public:
    // socket < 0: no deadline (nothing to watch).
    Frist(int socket, int millisekunden);
    ~Frist();
    Frist(const Frist&) = delete;
    Frist& operator=(const Frist&) = delete;

    // True once the deadline passed and the socket was shut down.
    bool Abgelaufen() const;

    struct Eintrag;

private:
    std::shared_ptr<Eintrag> m_Eintrag;
};
