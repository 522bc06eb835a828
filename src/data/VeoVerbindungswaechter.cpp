/*
 * Splits the watcher into a worker object moved into its own QThread and an owner in the creator's
 * thread. The worker opens its own server connection and writes this till's sign of life on a
 * timer. After each successful write it stores the elapsed milliseconds in a shared atomic. The
 * owner reads that atomic every 100 ms and emits VerbindungGeaendert only when its judgement
 * changes. Notifications on channel "vek" from other tills are passed on as AnderswoGeaendert.
 * Anfangen and Beenden run in the worker's thread, queued from the owner.
 */
#include "VeoVerbindungswaechter.h"

#include "platform/Serverspeicher.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>

#include <memory>

// The part that runs in the watcher's thread.
class TVeoWaechterArbeit : public QObject
{
    Q_OBJECT

public:
    TVeoWaechterArbeit(const ServerDaten& server, const QString& kasse, int takt,
                       const QElapsedTimer& seit, std::shared_ptr<std::atomic<qint64>> antwort)
        : m_ServerDaten(server), m_Kasse(kasse), m_Takt(takt), m_Seit(seit),
          m_LetzteAntwort(std::move(antwort))
    {
    }

    void Anfangen()
    {
        // Made here rather than in the constructor, so that the connection is opened in the
        // worker's thread.
        m_Speicher =
            std::make_unique<Serverspeicher>(m_ServerDaten, m_Kasse + QStringLiteral(" (Wache)"));
        m_Uhr = new QTimer(this);
        connect(m_Uhr, &QTimer::timeout, this, &TVeoWaechterArbeit::pruefen);
        m_Uhr->start(m_Takt);
        // The first sign of life is sent at once instead of after one takt.
        pruefen();
    }

    void Beenden()
    {
        delete m_Uhr;
        m_Uhr = nullptr;
        m_Speicher.reset();
    }

signals:
    void AnderswoGeaendert(const QString& was);

private:
    void pruefen()
    {
        const bool ok = m_Speicher->Schreiben(
            {},
            [this] {
                QSqlQuery q(m_Speicher->Verbindung());
                // The first write inserts the till's row; every later one only sets Herzschlag to
                // the server's now().
                q.prepare(QStringLiteral("INSERT INTO Kassen (Name) VALUES (?) ON CONFLICT (Name) "
                                         "DO UPDATE SET Herzschlag = now()"));
                q.addBindValue(m_Kasse);
                return m_Speicher->Ausfuehren(q, QString());
            },
            QString());
        // Every new connection listens anew: a lost one took its
        // subscription along, although the driver still lists it.
        if (ok && m_Abonniert != m_Speicher->Verbindungen())
            abonnieren();
        // Only a successful write refreshes the time; a failed write leaves the old value to age
        // past kStummMs.
        if (ok)
            *m_LetzteAntwort = m_Seit.elapsed();
    }

    void abonnieren()
    {
        QSqlDriver* treiber = m_Speicher->Verbindung().driver();
        // If subscribing fails, m_Abonniert keeps its old value, so the next successful sign of
        // life tries again.
        if (!m_Speicher->Abonnieren(QStringLiteral("vek")))
            return;
        m_Abonniert = m_Speicher->Verbindungen();
        // The old handler is dropped first, so a renewed subscription never delivers a
        // notification twice.
        disconnect(m_Nachrichten);
        m_Nachrichten =
            connect(treiber, &QSqlDriver::notification, this,
                    [this](const QString&, QSqlDriver::NotificationSource, const QVariant& inhalt) {
                        const QString text = inhalt.toString();
                        const qsizetype trenner = text.indexOf(QLatin1Char(':'));
                        // The payload is read as "what:till". Example: "artikel:Kasse 2" emits
                        // "artikel" unless this till is named "Kasse 2". A payload with no colon,
                        // or one that starts with it, is ignored.
                        if (trenner > 0 && text.mid(trenner + 1) != m_Kasse)
                            emit AnderswoGeaendert(text.left(trenner));
                    });
    }

    ServerDaten m_ServerDaten;
    QString m_Kasse;
    int m_Takt;
    std::unique_ptr<Serverspeicher> m_Speicher;
    QTimer* m_Uhr = nullptr; // child of this object
    int m_Abonniert = -1;
    QMetaObject::Connection m_Nachrichten;
    QElapsedTimer m_Seit;
    std::shared_ptr<std::atomic<qint64>> m_LetzteAntwort;
};

TVeoVerbindungswaechter::TVeoVerbindungswaechter(const ServerDaten& server, const QString& kasse,
                                                 int takt)
    : m_LetzteAntwort(std::make_shared<std::atomic<qint64>>(-1))
{
    m_Seit.start();
    m_Arbeit = new TVeoWaechterArbeit(server, kasse, takt, m_Seit, m_LetzteAntwort);
    m_Arbeit->moveToThread(&m_Thread);
    // The worker is deleted in its own thread once that thread's loop ends.
    connect(&m_Thread, &QThread::finished, m_Arbeit, &QObject::deleteLater);
    connect(m_Arbeit, &TVeoWaechterArbeit::AnderswoGeaendert, this,
            &TVeoVerbindungswaechter::AnderswoGeaendert);
    m_Thread.setObjectName(QStringLiteral("Verbindungswächter"));
    m_Thread.start();
    // Queued into the worker's thread, which now runs its event loop.
    QMetaObject::invokeMethod(m_Arbeit, [a = m_Arbeit] { a->Anfangen(); });
    connect(&m_Urteil, &QTimer::timeout, this, &TVeoVerbindungswaechter::beurteilen);
    m_Urteil.start(100);
}

void TVeoVerbindungswaechter::beurteilen()
{
    const qint64 letzte = *m_LetzteAntwort;
    const qint64 jetzt = m_Seit.elapsed();
    if (letzte < 0 && jetzt <= kStummMs)
        return; // the first answer may still come
    // Example: last answer at 1000 ms, now 4500 ms; 3500 > 3000, so the link counts as lost. With
    // no answer at all, the first report (lost) comes after 3000 ms.
    const int verbunden = letzte >= 0 && jetzt - letzte <= kStummMs ? 1 : 0;
    if (verbunden == m_Verbunden)
        return;
    m_Verbunden = verbunden;
    emit VerbindungGeaendert(verbunden == 1);
}

TVeoVerbindungswaechter::~TVeoVerbindungswaechter()
{
    m_Urteil.stop();
    // The connection is closed in the thread that opened it.
    QMetaObject::invokeMethod(
        m_Arbeit, [a = m_Arbeit] { a->Beenden(); }, Qt::BlockingQueuedConnection);
    m_Thread.quit();
    m_Thread.wait();
}

#include "VeoVerbindungswaechter.moc"
