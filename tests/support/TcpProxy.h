#pragma once
// A TCP proxy on 127.0.0.1 between a client under test and a server, for the
// faults of a network: the connection lost right after a COMMIT went out, a
// dead link, a cut. It runs in a thread with an event loop of its own, since
// a database client blocks the test's thread while it waits for an answer.
//
//   TcpProxy proxy(db->Port());
//   QSqlDatabase kasse = db->oeffnen(QStringLiteral("kasse1"), {}, proxy.Port());
//   proxy.modusSetzen(TcpProxy::Verschlucken);

#include <QThread>

#include <memory>

class TcpProxyArbeiter;

class TcpProxy
{
public:
    enum Modus
    {
        // Forwards both ways.
        Durchlassen,
        // The next client packet containing "COMMIT" (any case) is passed on;
        // once the server answered, both sides are closed without the answer
        // reaching the client (after 5 s without an answer, too). Then the
        // mode falls back to Durchlassen.
        NachCommitTrennen,
        // A dead link: nothing is forwarded and the proxy's end of every
        // connection drops all packets unacknowledged (also new connection
        // attempts), so the client's TCP timeouts and keepalives run out.
        // Back in Durchlassen the link returns and what was held is passed on.
        Verschlucken,
        // Closes every connection now, and new ones at once, until the mode
        // changes.
        Trennen,
    };

    // Forwards the connections made to Port() to zielPort on 127.0.0.1.
    explicit TcpProxy(quint16 zielPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // The port the proxy listens on; 0 when it could not listen.
    quint16 Port() const { return m_Port; }
    Modus modus() const;
    // Callable from any thread; the mode is in effect when it returns. False
    // when the system refused the socket filter of Verschlucken.
    bool modusSetzen(Modus modus);

private:
    QThread m_Thread;
    std::unique_ptr<TcpProxyArbeiter> m_Arbeiter;
    quint16 m_Port = 0;
};
