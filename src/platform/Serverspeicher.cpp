#include "Serverspeicher.h"

#include "Frist.h"

#include <QAtomicInteger>
#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace {

QAtomicInteger<quint64> g_Nummer;

// A value inside a libpq connect string: quoted, with quote and backslash
// escaped. QPSQL turns ';' into blanks, so the name keeps none.
QString verbindungsWert(QString wert)
{
    wert.replace(QLatin1Char(';'), QLatin1Char(','));
    wert.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    wert.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + wert + QLatin1Char('\'');
}

// The link itself failed (not the statement): the server ended the
// session, the network broke, or libpq gave up waiting.
bool verbindungWeg(const QSqlDatabase& db, const QSqlError& fehler)
{
    const QString code = fehler.nativeErrorCode();
    return !db.isOpen() || code.startsWith(QLatin1String("08")) ||
           code.startsWith(QLatin1String("57P")) ||
           (fehler.type() != QSqlError::NoError && code.isEmpty());
}

// libpq's words (English or, with a German server, German) when the
// server refused the role or its password, no password was found, or the
// role does not exist.
bool anmeldungAbgelehnt(const QString& text)
{
    for (const char* wort :
         {"password", "passwort", "authentifi", "authenticat", "role ", "rolle "})
        if (text.contains(QLatin1String(wort), Qt::CaseInsensitive))
            return true;
    return false;
}

// Where libpq looks for the password.
QString passwortDatei()
{
    const QString datei = qEnvironmentVariable("PGPASSFILE");
    return datei.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : datei;
}

} // namespace

Serverspeicher::Serverspeicher(const ServerDaten& server, const QString& kasse)
    : m_Server(server), m_Kasse(kasse),
      m_Verbindung(QStringLiteral("vek-server-%1").arg(g_Nummer.fetchAndAddRelaxed(1)))
{
}

Serverspeicher::~Serverspeicher()
{
    Schliessen();
}

QString Serverspeicher::Verbindungsoptionen(const QString& kasse)
{
    return QStringLiteral("connect_timeout=3;keepalives=1;keepalives_idle=5;"
                          "keepalives_interval=2;keepalives_count=3;tcp_user_timeout=3000;"
                          "options='-c lock_timeout=3s -c idle_in_transaction_session_timeout=30s';"
                          "application_name=") +
           verbindungsWert(QStringLiteral("VEK ") + kasse);
}

bool Serverspeicher::verbinden(QString* text)
{
    QSqlDatabase db = QSqlDatabase::contains(m_Verbindung)
                          ? QSqlDatabase::database(m_Verbindung, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_Verbindung);
    if (!db.isValid()) {
        *text = QStringLiteral("Der PostgreSQL-Treiber von Qt fehlt (Paket libqt6sql6-psql).");
        return false;
    }
    m_Vorbereitet.clear(); // they belong to the connection that is closed now
    db.close();
    db.setHostName(m_Server.Host);
    if (!m_Server.Port.isEmpty())
        db.setPort(m_Server.Port.toInt());
    db.setDatabaseName(m_Server.Datenbank);
    db.setUserName(m_Server.Benutzer);
    db.setConnectOptions(Verbindungsoptionen(m_Kasse));
    if (db.open()) {
        ++m_Verbindungen;
        return true;
    }
    *text = db.lastError().databaseText().trimmed();
    if (text->isEmpty())
        *text = db.lastError().driverText();
    return false;
}

int Serverspeicher::socket() const
{
    if (!QSqlDatabase::contains(m_Verbindung))
        return -1;
    const QSqlDatabase db = Verbindung();
    if (!db.isOpen() || !db.driver())
        return -1;
    const QVariant h = db.driver()->handle();
    // (Registered by the driver under the struct's name.)
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return -1;
    PGconn* verbindung = *static_cast<PGconn* const*>(h.constData());
    return verbindung ? PQsocket(verbindung) : -1;
}

bool Serverspeicher::verstummt() const
{
    return m_Verstummt.isValid() && m_Verstummt.elapsed() < kFristMs;
}

bool Serverspeicher::begrenzt(const std::function<bool()>& aufruf)
{
    Frist frist(socket(), kFristMs);
    const bool ok = aufruf();
    if (frist.Abgelaufen()) {
        m_Abgelaufen = true;
        m_Verstummt.start();
    }
    return ok && !frist.Abgelaufen();
}

bool Serverspeicher::Oeffnen(const QStringList& schema, TVeoFehler* fehler)
{
    m_Abgelaufen = false;
    const QString vorgang = QStringLiteral("Die Verbindung zum Server konnte nicht hergestellt "
                                           "werden.");
    QString text;
    const bool verbunden = verbinden(&text);
    if (!verbunden && anmeldungAbgelehnt(text))
        return Fehlschlag(fehler, {Ort(), vorgang,
                                   QStringLiteral("Der %1 hat die Anmeldung der Rolle „%2“ "
                                                  "abgelehnt: %3 Bitte prüfen Sie den Eintrag für "
                                                  "diese Rolle in der Passwortdatei „%4“ (Zeile "
                                                  "Rechner:Port:Datenbank:Rolle:Passwort, Rechte "
                                                  "0600) und den Benutzer unter [Server] in "
                                                  "vek.conf.")
                                       .arg(Ort(), m_Server.Benutzer, text, passwortDatei()),
                                   QString()});
    if (!verbunden)
        return Fehlschlag(fehler, {Ort(), vorgang,
                                   QStringLiteral("Der %1 antwortet nicht: %2 Bitte prüfen Sie "
                                                  "das Netzwerk, ob der Server läuft, und die "
                                                  "Angaben unter [Server] in vek.conf.")
                                       .arg(Ort(), text),
                                   QString()});
    return Schreiben(
        {},
        [&] {
            // Two tills starting at once: the second waits for the first.
            // (Statements that create tables cannot be prepared; the notices
            // about tables that exist already are of no interest.)
            QSqlQuery q(Verbindung());
            for (const QString& anweisung :
                 QStringList{QStringLiteral("SET LOCAL client_min_messages = warning"),
                             QStringLiteral("SELECT pg_advisory_xact_lock(5310001)")} +
                     schema)
                if (!begrenzt([&] { return q.exec(anweisung); })) {
                    m_Fehler = q.lastError();
                    return false;
                }
            return true;
        },
        QStringLiteral("Die Tabellen auf dem Server konnten nicht angelegt werden."), fehler);
}

bool Serverspeicher::Abonnieren(const QString& kanal)
{
    QSqlDriver* treiber = Verbindung().driver();
    if (!treiber)
        return false;
    return begrenzt([&] {
        // A lost connection took its subscription along, although the
        // driver still lists it.
        if (treiber->subscribedToNotifications().contains(kanal))
            treiber->unsubscribeFromNotification(kanal);
        return treiber->subscribeToNotification(kanal);
    });
}

void Serverspeicher::Schliessen()
{
    m_Vorbereitet.clear();
    if (!QSqlDatabase::contains(m_Verbindung))
        return;
    QSqlDatabase::database(m_Verbindung, false).close();
    QSqlDatabase::removeDatabase(m_Verbindung);
}

bool Serverspeicher::Verbunden() const
{
    return QSqlDatabase::contains(m_Verbindung) && Verbindung().isOpen();
}

QString Serverspeicher::Ort() const
{
    const QString host =
        m_Server.Port.isEmpty() ? m_Server.Host : m_Server.Host + QLatin1Char(':') + m_Server.Port;
    return QStringLiteral("Server „%1“, Datenbank „%2“").arg(host, m_Server.Datenbank);
}

QString Serverspeicher::Datei(const QString&) const
{
    return Ort();
}

QSqlDatabase Serverspeicher::Verbindung() const
{
    return QSqlDatabase::database(m_Verbindung, false);
}

// Connects anew when the link was lost; the first statement after a loss
// the driver has not noticed yet fails and is repeated by the caller.
bool Serverspeicher::bereit(const QString& vorgang, bool schreibend, TVeoFehler* fehler)
{
    // A server that just left a call unanswered is not asked again at once:
    // connecting anew would wait for the connect timeout as well.
    if (m_Gestoert || verstummt())
        return Fehlschlag(fehler, fehlerBilden(vorgang,
                                               QSqlError(QString(), QStringLiteral("keine Antwort"),
                                                         QSqlError::ConnectionError),
                                               schreibend));
    if (Verbunden())
        return true;
    QString text;
    if (verbinden(&text))
        return true;
    return Fehlschlag(
        fehler,
        fehlerBilden(vorgang, QSqlError(text, text, QSqlError::ConnectionError), schreibend));
}

QSqlQuery* Serverspeicher::Vorbereitet(const QString& sql)
{
    auto& q = m_Vorbereitet[sql];
    if (q)
        return q.get();
    if (m_Vorbereitet.size() > 200) { // statements built for many sizes of sale
        m_Vorbereitet.clear();
        return Vorbereitet(sql);
    }
    q = std::make_unique<QSqlQuery>(Verbindung());
    q->setForwardOnly(true);
    QSqlQuery* neu = q.get();
    if (begrenzt([&] { return neu->prepare(sql); }))
        return neu;
    m_Vorbereitet.erase(sql);
    return nullptr;
}

bool Serverspeicher::lesenEinmal(const QString& sql, const QVariantList& werte,
                                 const std::function<void(const QSqlQuery&)>& proZeile,
                                 QSqlError* fehler)
{
    QSqlQuery eigene(Verbindung());
    QSqlQuery* q = Vorbereitet(sql);
    if (!q) {
        q = &eigene;
        q->setForwardOnly(true);
        if (m_Abgelaufen) {
            *fehler =
                QSqlError(QString(), QStringLiteral("keine Antwort"), QSqlError::ConnectionError);
            return false;
        }
        begrenzt([&] { return q->prepare(sql); });
    }
    for (int i = 0; i < werte.size(); ++i)
        q->bindValue(i, werte[i]);
    if (!begrenzt([&] { return q->exec(); })) {
        *fehler = q->lastError();
        if (fehler->type() == QSqlError::NoError)
            *fehler =
                QSqlError(QString(), QStringLiteral("keine Antwort"), QSqlError::ConnectionError);
        return false;
    }
    while (q->next())
        proZeile(*q);
    *fehler = q->lastError();
    q->finish();
    return fehler->type() == QSqlError::NoError;
}

bool Serverspeicher::Lesen(const QString&, const QString& sql, const QVariantList& werte,
                           const std::function<void(const QSqlQuery&)>& proZeile,
                           const QString& vorgang, TVeoFehler* fehler)
{
    m_Abgelaufen = false;
    if (!bereit(vorgang, false, fehler))
        return false;
    QSqlError f;
    if (lesenEinmal(sql, werte, proZeile, &f))
        return true;
    // A connection the server ended while this program was idle fails its
    // next statement only: once more on a new connection. A server that
    // did not answer in time is not asked again now.
    if (!m_Abgelaufen && verbindungWeg(Verbindung(), f)) {
        QString text;
        if (verbinden(&text) && lesenEinmal(sql, werte, proZeile, &f))
            return true;
    }
    return Fehlschlag(fehler, fehlerBilden(vorgang, f, false));
}

bool Serverspeicher::Schreiben(const QStringList&, const std::function<bool()>& arbeit,
                               const QString& vorgang, TVeoFehler* fehler)
{
    m_Abgelaufen = false;
    if (!bereit(vorgang, true, fehler))
        return false;
    QSqlDatabase db = Verbindung();
    if (!begrenzt([&] { return db.transaction(); })) {
        QString text;
        if (m_Abgelaufen || !verbindungWeg(db, db.lastError()) || !verbinden(&text) ||
            !begrenzt([&] { return (db = Verbindung()).transaction(); }))
            return Fehlschlag(fehler, fehlerBilden(vorgang, db.lastError(), true));
    }
    m_Fehler = QSqlError();
    m_FehltDatensatz.clear();
    if (!arbeit()) {
        const QSqlError f = m_Fehler;
        if (db.isOpen())
            begrenzt([&] { return db.rollback(); });
        if (!m_FehltDatensatz.isEmpty())
            return Fehlschlag(
                fehler,
                {Ort(), vorgang,
                 QStringLiteral("Der Datensatz „%1“ wurde inzwischen an einem anderen Platz "
                                "geändert oder gelöscht.")
                     .arg(m_FehltDatensatz),
                 QStringLiteral("Es wurde nichts gespeichert. Bitte schliessen Sie die Übersicht "
                                "und öffnen Sie sie erneut, um den aktuellen Stand zu sehen.")});
        return Fehlschlag(fehler, fehlerBilden(vorgang, f, true));
    }
    if (begrenzt([&] { return db.commit(); }))
        return true;
    const QSqlError f = db.lastError();
    if (db.isOpen())
        begrenzt([&] { return db.rollback(); });
    return Fehlschlag(fehler, fehlerBilden(vorgang, f, true, true));
}

bool Serverspeicher::Ausfuehren(QSqlQuery& abfrage, const QString&)
{
    if (begrenzt([&] { return abfrage.exec(); }))
        return true;
    m_Fehler = abfrage.lastError();
    if (m_Fehler.type() == QSqlError::NoError) // the driver found the connection closed
        m_Fehler = QSqlError(QString(), QStringLiteral("Die Verbindung ist geschlossen."),
                             QSqlError::ConnectionError);
    return false;
}

bool Serverspeicher::AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                                         const QString& datensatz)
{
    if (!Ausfuehren(abfrage, tabelle))
        return false;
    if (abfrage.numRowsAffected() > 0)
        return true;
    m_FehltDatensatz = datensatz;
    return false;
}

TVeoFehler Serverspeicher::fehlerBilden(const QString& vorgang, const QSqlError& fehler,
                                        bool schreibend, bool commit) const
{
    const QString code = fehler.nativeErrorCode();
    QString text = fehler.databaseText().trimmed();
    if (text.isEmpty())
        text = fehler.driverText().trimmed();
    TVeoFehler f{Ort(), vorgang, QString(), QString()};
    if (m_Abgelaufen || m_Gestoert || verstummt())
        f.Ursache = QStringLiteral("Der %1 antwortet nicht. Bitte prüfen Sie das Netzwerk und ob "
                                   "der Server läuft; VEK verbindet sich von selbst neu, sobald er "
                                   "wieder antwortet.")
                        .arg(Ort());
    else if (verbindungWeg(Verbindung(), fehler) || fehler.type() == QSqlError::ConnectionError)
        f.Ursache = QStringLiteral("Die Verbindung zum %1 ist unterbrochen (%2). Bitte prüfen Sie "
                                   "das Netzwerk und ob der Server läuft; VEK verbindet sich beim "
                                   "nächsten Versuch von selbst neu.")
                        .arg(Ort(), text);
    else if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        f.Ursache = QStringLiteral("Die Daten werden gerade an einer anderen Kasse geändert. Bitte "
                                   "versuchen Sie es gleich noch einmal.");
    else
        f.Ursache = QStringLiteral("Der %1 hat die Änderung abgelehnt: %2").arg(Ort(), text);
    if (commit)
        f.Folge = QStringLiteral("Die Antwort des Servers auf das Speichern ging verloren; ob es "
                                 "gespeichert wurde, zeigt der nächste Versuch. Die Änderungen "
                                 "bleiben im Programm erhalten.");
    else if (schreibend)
        f.Folge = QStringLiteral("Es wurde nichts gespeichert. Die Änderungen bleiben im Programm "
                                 "erhalten und werden beim nächsten Speichern erneut geschrieben.");
    return f;
}

bool Serverspeicher::Nacheinander(const QString& tabelle, int schluessel)
{
    return anweisung(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), tabelle, {schluessel});
}

bool Serverspeicher::Mitteilen(const QString& tabelle, const QString& was)
{
    return anweisung(QStringLiteral("SELECT pg_notify('vek', ?)"), tabelle,
                     {was + QLatin1Char(':') + m_Kasse});
}

bool Serverspeicher::anweisung(const QString& sql, const QString& tabelle,
                               const QVariantList& werte)
{
    QSqlQuery eigene(Verbindung());
    QSqlQuery* q = Vorbereitet(sql);
    if (!q) {
        eigene.prepare(sql);
        q = &eigene;
    }
    for (int i = 0; i < werte.size(); ++i)
        q->bindValue(i, werte[i]);
    const bool ok = Ausfuehren(*q, tabelle);
    q->finish();
    return ok;
}
