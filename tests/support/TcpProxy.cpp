/*
 * Sits between a client and a server on localhost and forwards TCP bytes both ways. A mode lets
 * traffic pass, drops every packet in the kernel, cuts connections, or cuts a connection right
 * after the client sends a COMMIT, so that its answer never arrives. TcpProxy owns a worker moved
 * into its own thread. Construction, destruction and mode changes reach the worker through
 * blocking queued calls, and all socket signals are handled in that thread. Each accepted client
 * gets a Verbindung holding both sockets, and the worker lists the open ones until ende or trennen
 * takes them off.
 */
#include "TcpProxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/filter.h>
#include <sys/socket.h>

namespace {

// Attaches (or removes) a socket filter that drops every incoming packet
// before TCP sees it: nothing is acknowledged, no keepalive answered, no
// connection attempt accepted. A proxy that merely stopped reading would
// still have its kernel acknowledge everything, and the client would wait
// forever instead of noticing the dead link.
bool allesVerwerfen(qintptr deskriptor, bool an)
{
    // A socket that is not open (descriptor -1) has nothing to filter, so it counts as success.
    if (deskriptor < 0)
        return true;
    if (!an) {
        const int leer = 0;
        // ENOENT means no filter was attached, which is already the wanted state.
        return setsockopt(deskriptor, SOL_SOCKET, SO_DETACH_FILTER, &leer, sizeof leer) == 0 ||
               errno == ENOENT;
    }
    // A classic BPF program of one instruction that returns 0 keeps zero bytes of each packet,
    // which drops it.
    static sock_filter verwerfen[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
    const sock_fprog programm{1, verwerfen};
    return setsockopt(deskriptor, SOL_SOCKET, SO_ATTACH_FILTER, &programm, sizeof programm) == 0;
}

// One client connection and its connection to the server; owns both sockets.
struct Verbindung : QObject
{
    explicit Verbindung(QObject* eltern) : QObject(eltern) {}

    QTcpSocket* Client = nullptr;
    QTcpSocket* Server = nullptr;
    QByteArray Rest;            // the client's last bytes: a COMMIT split in two
    bool Abgeschnitten = false; // a COMMIT went on; its answer does not come back
    // Once set, weiterleiten forwards nothing more, and the Verbindung is no longer in
    // m_Verbindungen.
    bool Geschlossen = false;
};

} // namespace

// Lives in the proxy's thread; everything here runs there.
class TcpProxyArbeiter : public QObject
{
public:
    explicit TcpProxyArbeiter(quint16 ziel) : m_Ziel(ziel) {}

    quint16 starten();
    void beenden();
    bool setzen(TcpProxy::Modus modus);
    TcpProxy::Modus modus() const { return m_Modus.load(); }

private:
    void annehmen();
    void weiterleiten(Verbindung* v, bool vomClient);
    void ende(Verbindung* v);
    void trennen(Verbindung* v);
    void entfernen(Verbindung* v);
    bool verwerfen(bool an);
    static bool enthaeltCommit(Verbindung* v, const QByteArray& daten);

    quint16 m_Ziel;
    QTcpServer* m_Server = nullptr;          // Qt child
    std::vector<Verbindung*> m_Verbindungen; // Qt children
    // Atomic because TcpProxy::modus reads it from the caller's thread while the worker thread
    // changes it.
    std::atomic<TcpProxy::Modus> m_Modus{TcpProxy::Durchlassen};
};

quint16 TcpProxyArbeiter::starten()
{
    m_Server = new QTcpServer(this);
    connect(m_Server, &QTcpServer::newConnection, this, [this] { annehmen(); });
    // Listens on a port the system picks; 0 tells the caller that listening failed.
    if (m_Server->listen(QHostAddress::LocalHost))
        return m_Server->serverPort();
    qWarning().noquote() << "TcpProxy: kein freier Port:" << m_Server->errorString();
    return 0;
}

void TcpProxyArbeiter::beenden()
{
    for (Verbindung* v : m_Verbindungen) {
        // Signals are cut before abort, so the disconnected signal that abort may raise cannot run
        // ende on a Verbindung about to be deleted.
        v->Client->disconnect(v);
        v->Server->disconnect(v);
        v->Client->abort();
        v->Server->abort();
    }
    m_Verbindungen.clear();
    // Deletes the server and each Verbindung, with their sockets, at once rather than later,
    // because the thread stops right after.
    const QObjectList kinder = children();
    qDeleteAll(kinder);
    m_Server = nullptr;
}

bool TcpProxyArbeiter::setzen(TcpProxy::Modus modus)
{
    // The filter goes on when entering Verschlucken and comes off only when leaving it, so a
    // switch between the other modes touches no socket option.
    const TcpProxy::Modus alt = m_Modus.exchange(modus);
    bool ok = true;
    if (modus == TcpProxy::Verschlucken)
        ok = verwerfen(true);
    else if (alt == TcpProxy::Verschlucken)
        ok = verwerfen(false);
    // Iterates over a copy, because trennen removes entries from m_Verbindungen during the loop.
    const std::vector<Verbindung*> alle = m_Verbindungen;
    for (Verbindung* v : alle) {
        if (modus == TcpProxy::Trennen) {
            trennen(v);
        } else if (modus != TcpProxy::Verschlucken) {
            weiterleiten(v, true); // what was held back
            weiterleiten(v, false);
        }
    }
    return ok;
}

void TcpProxyArbeiter::annehmen()
{
    while (QTcpSocket* client = m_Server->nextPendingConnection()) {
        // In Trennen mode, a new client is refused at once.
        if (modus() == TcpProxy::Trennen) {
            client->abort();
            delete client;
            continue;
        }
        auto* v = new Verbindung(this);
        // Both sockets are children of the Verbindung, so deleting it frees them.
        client->setParent(v);
        v->Client = client;
        v->Server = new QTcpSocket(v);
        m_Verbindungen.push_back(v);
        if (modus() == TcpProxy::Verschlucken)
            allesVerwerfen(client->socketDescriptor(), true);
        connect(client, &QTcpSocket::readyRead, v, [this, v] { weiterleiten(v, true); });
        // Client bytes that arrived before the server side was connected stay in the client socket
        // and are sent once it connects.
        connect(v->Server, &QTcpSocket::connected, v, [this, v] { weiterleiten(v, true); });
        connect(v->Server, &QTcpSocket::readyRead, v, [this, v] { weiterleiten(v, false); });
        for (QTcpSocket* s : {client, v->Server}) {
            connect(s, &QTcpSocket::disconnected, v, [this, v] { ende(v); });
            // A remote close is left to the disconnected signal and ende; any other error cuts
            // both sides at once.
            connect(s, &QTcpSocket::errorOccurred, v, [this, v](QAbstractSocket::SocketError e) {
                if (e != QAbstractSocket::RemoteHostClosedError)
                    trennen(v);
            });
        }
        v->Server->connectToHost(QHostAddress::LocalHost, m_Ziel);
    }
}

void TcpProxyArbeiter::weiterleiten(Verbindung* v, bool vomClient)
{
    if (v->Geschlossen)
        return;
    QTcpSocket* von = vomClient ? v->Client : v->Server;
    QTcpSocket* nach = vomClient ? v->Server : v->Client;
    // After a cut COMMIT, everything read is thrown away, and the first bytes from the server end
    // the connection.
    if (v->Abgeschnitten) {
        von->readAll();
        if (!vomClient)
            trennen(v); // the answer to the COMMIT: it never reaches the client
        return;
    }
    // Bytes stay unread in the socket while swallowing or while the other side is down; setzen or
    // the connected signal pushes them on later.
    if (modus() == TcpProxy::Verschlucken || nach->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray daten = von->readAll();
    if (daten.isEmpty())
        return;
    nach->write(daten);
    // enthaeltCommit runs only on client data, so Rest holds only the client's bytes. Falling back
    // to Durchlassen cuts only the first COMMIT seen, and the timer cuts the connection after 5 s
    // even if no answer comes.
    if (vomClient && enthaeltCommit(v, daten) && modus() == TcpProxy::NachCommitTrennen) {
        nach->flush();
        v->Abgeschnitten = true;
        m_Modus = TcpProxy::Durchlassen;
        QTimer::singleShot(5000, v, [this, v] { trennen(v); });
    }
}

bool TcpProxyArbeiter::enthaeltCommit(Verbindung* v, const QByteArray& daten)
{
    // The last five bytes of the chunk before are prepended, so a COMMIT split across reads is
    // still found: "com" then "mit" gives "commit". Five bytes are enough for any split of the six
    // letters. Any case of the word matches.
    const QByteArray fenster = (v->Rest + daten).toLower();
    v->Rest = fenster.right(5);
    return fenster.contains("commit");
}

// One side closed: pass on what is left, then close the other side too.
void TcpProxyArbeiter::ende(Verbindung* v)
{
    if (!v->Geschlossen) {
        // Whatever is still buffered on either side is passed on before both are closed.
        weiterleiten(v, true);
        weiterleiten(v, false);
        v->Geschlossen = true;
        entfernen(v);
        v->Client->disconnectFromHost();
        v->Server->disconnectFromHost();
    }
    // The Verbindung is deleted only when both sockets are unconnected. disconnectFromHost may
    // finish later, and the next disconnected signal brings control back here.
    if (v->Client->state() == QAbstractSocket::UnconnectedState &&
        v->Server->state() == QAbstractSocket::UnconnectedState)
        v->deleteLater();
}

void TcpProxyArbeiter::trennen(Verbindung* v)
{
    // Only when ende has not already taken it off the list.
    if (!v->Geschlossen)
        entfernen(v);
    v->Geschlossen = true;
    // Cut before abort, so abort cannot call ende or trennen again on this Verbindung.
    v->Client->disconnect(v);
    v->Server->disconnect(v);
    v->Client->abort();
    v->Server->abort();
    v->deleteLater();
}

void TcpProxyArbeiter::entfernen(Verbindung* v)
{
    m_Verbindungen.erase(std::remove(m_Verbindungen.begin(), m_Verbindungen.end(), v),
                         m_Verbindungen.end());
}

bool TcpProxyArbeiter::verwerfen(bool an)
{
    // The listening socket is filtered too, so new connection attempts get no answer. With "&& ok"
    // after each call, every socket is tried even after a failure.
    bool ok = m_Server && allesVerwerfen(m_Server->socketDescriptor(), an);
    for (Verbindung* v : m_Verbindungen) {
        ok = allesVerwerfen(v->Client->socketDescriptor(), an) && ok;
        ok = allesVerwerfen(v->Server->socketDescriptor(), an) && ok;
    }
    if (!ok)
        qWarning("TcpProxy: Socketfilter nicht gesetzt: %s", strerror(errno));
    return ok;
}

TcpProxy::TcpProxy(quint16 zielPort) : m_Arbeiter(std::make_unique<TcpProxyArbeiter>(zielPort))
{
    m_Arbeiter->moveToThread(&m_Thread);
    m_Thread.start();
    // Blocks until the worker listens, so m_Port is set when the constructor returns.
    QMetaObject::invokeMethod(
        m_Arbeiter.get(), [this] { m_Port = m_Arbeiter->starten(); }, Qt::BlockingQueuedConnection);
}

TcpProxy::~TcpProxy()
{
    // The sockets are closed in the worker's own thread before its event loop is stopped.
    QMetaObject::invokeMethod(
        m_Arbeiter.get(), [this] { m_Arbeiter->beenden(); }, Qt::BlockingQueuedConnection);
    m_Thread.quit();
    m_Thread.wait();
}

TcpProxy::Modus TcpProxy::modus() const
{
    return m_Arbeiter->modus();
}

bool TcpProxy::modusSetzen(Modus modus)
{
    bool ok = false;
    const auto setzen = [this, modus, &ok] { ok = m_Arbeiter->setzen(modus); };
    // A blocking queued call from the worker's own thread would wait forever for itself, so there
    // the change runs directly.
    if (QThread::currentThread() == &m_Thread)
        setzen();
    else
        QMetaObject::invokeMethod(m_Arbeiter.get(), setzen, Qt::BlockingQueuedConnection);
    return ok;
}
