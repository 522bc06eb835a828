/*
 * Stores data on a PostgreSQL server through Qt's QPSQL driver, and also reaches into the driver's
 * libpq connection for statements whose rows are handed on as Datenzeile. Each instance owns one
 * named QSqlDatabase connection, kept distinct by a process-wide counter. Each call to the server
 * runs inside begrenzt, which builds a Frist on the socket for kFristMs. When that Frist reports
 * Abgelaufen, m_Abgelaufen is set and m_Verstummt restarted, and bereit then refuses at once for
 * kFristMs. Reads go through lesenWiederholt, which retries once on a new connection after a lost
 * link; writes go through Schreiben, one transaction around the caller's work, whose statements
 * leave their failure in m_Fehler or m_FehltDatensatz. Both statement caches are emptied whenever
 * the connection is reopened or closed.
 */
#include "Serverspeicher.h"

#include "Frist.h"

#include <QAtomicInteger>
#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Counter for the connection names; it is atomic, so instances created on different threads still
// get distinct names.
QAtomicInteger<quint64> g_Nummer;

// A value inside a libpq connect string: quoted, with quote and backslash
// escaped. QPSQL turns ';' into blanks, so the name keeps none.
QString verbindungsWert(QString wert)
{
    // Example: a till named O'Ha;1 becomes 'O\'Ha,1'.
    wert.replace(QLatin1Char(';'), QLatin1Char(','));
    wert.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    wert.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + wert + QLatin1Char('\'');
}

// The link itself failed (not the statement): the server ended the
// session, the network broke, or libpq gave up waiting.
bool verbindungWeg(const QSqlDatabase& db, const QSqlError& fehler)
{
    // In SQLSTATE, class 08 means connection exceptions and 57P operator intervention; an error
    // with no SQLSTATE at all is taken as a lost link too.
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
    // Matched as substrings, ignoring case; the trailing blank in "role " and "rolle " asks for
    // the word followed by a name.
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

// Type ids of libpq for the values (pg_type.h is not installed).
constexpr Oid kBool = 16, kInt8 = 20, kInt4 = 23, kFloat8 = 701;

// The statement with the driver's placeholders (?) numbered as the server
// takes them ($1, $2, ...); a ? inside quotes stays.
QByteArray nummeriert(const QString& sql)
{
    QByteArray aus;
    aus.reserve(sql.size() + 16);
    const QByteArray ein = sql.toUtf8();
    // Holds the opening quote character while inside quotes and 0 outside; a doubled quote closes
    // and reopens, so escaped quotes keep the state right.
    char anfuehrung = 0;
    int nummer = 0;
    // Works on UTF-8 bytes; multibyte characters never contain the ASCII bytes ?, ' or ", so they
    // pass through unchanged. Example: WHERE b = ? AND c = '?' becomes WHERE b = $1 AND c = '?'.
    for (char z : ein) {
        if (anfuehrung) {
            if (z == anfuehrung)
                anfuehrung = 0;
        } else if (z == '\'' || z == '"') {
            anfuehrung = z;
        } else if (z == '?') {
            aus += '$';
            aus += QByteArray::number(++nummer);
            continue;
        }
        aus += z;
    }
    return aus;
}

// One row of a libpq result. Values come as text; numbers are read with
// std::from_chars, which ignores the locale the program runs in.
class PgZeile : public Datenzeile
{
public:
    explicit PgZeile(const PGresult* ergebnis)
        : m_Ergebnis(ergebnis), m_Spalten(PQnfields(ergebnis))
    {
    }
    void setzen(int zeile) { m_Zeile = zeile; }

    bool Null(int spalte) const override
    {
        // Columns outside the result count as NULL, so the readers return 0 or an empty string
        // instead of calling libpq out of range.
        return spalte < 0 || spalte >= m_Spalten || PQgetisnull(m_Ergebnis, m_Zeile, spalte);
    }
    int32_t Ganzzahl(int spalte) const override { return static_cast<int32_t>(GrosseZahl(spalte)); }
    qint64 GrosseZahl(int spalte) const override
    {
        if (Null(spalte))
            return 0;
        const char* text = PQgetvalue(m_Ergebnis, m_Zeile, spalte);
        const char* ende = text + PQgetlength(m_Ergebnis, m_Zeile, spalte);
        qint64 wert = 0;
        const std::from_chars_result gelesen = std::from_chars(text, ende, wert);
        // The whole text must be an integer; 12.5 or t falls through to Zahl and is rounded, so
        // 12.5 gives 13 and t gives 1.
        if (gelesen.ec == std::errc() && gelesen.ptr == ende)
            return wert;
        return std::llround(Zahl(spalte)); // a decimal, a boolean
    }
    double Zahl(int spalte) const override
    {
        if (Null(spalte))
            return 0.0;
        const char* text = PQgetvalue(m_Ergebnis, m_Zeile, spalte);
        const char* ende = text + PQgetlength(m_Ergebnis, m_Zeile, spalte);
        double wert = 0.0;
        const std::from_chars_result gelesen = std::from_chars(text, ende, wert);
        if (gelesen.ec == std::errc() && gelesen.ptr == ende)
            return wert;
        // libpq sends booleans as t or f; t gives 1.0, while f and any other text that is not a
        // number give 0.0.
        return ende - text == 1 && *text == 't' ? 1.0 : 0.0; // true; not a number
    }
    QString Text(int spalte) const override
    {
        if (Null(spalte))
            return QString();
        return QString::fromUtf8(PQgetvalue(m_Ergebnis, m_Zeile, spalte),
                                 PQgetlength(m_Ergebnis, m_Zeile, spalte));
    }

private:
    const PGresult* m_Ergebnis;
    int m_Spalten;
    int m_Zeile = 0;
};

// libpq's own words for a failed call: the server's message with its
// SQLSTATE, or libpq's when the connection failed.
QSqlError pgFehler(PGconn* pg, const PGresult* ergebnis)
{
    // Without a result the message comes from the connection and the SQLSTATE stays empty, which
    // verbindungWeg then counts as a lost link.
    const char* code = ergebnis ? PQresultErrorField(ergebnis, PG_DIAG_SQLSTATE) : nullptr;
    QString text = QString::fromUtf8(ergebnis ? PQresultErrorMessage(ergebnis) : "").trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    // Classed as a connection error whenever the connection is no longer OK after the call,
    // whatever the statement reported.
    const bool verbindung = PQstatus(pg) != CONNECTION_OK;
    return QSqlError(QStringLiteral("libpq"), text,
                     verbindung ? QSqlError::ConnectionError : QSqlError::StatementError,
                     code ? QString::fromLatin1(code) : QString());
}

} // namespace

struct Serverspeicher::PgWerte
{
    // texte owns the bytes and zeiger points into them, or holds nullptr for a null value, which
    // libpq sends as SQL NULL; the reserve below keeps texte from reallocating while those
    // pointers are taken.
    std::vector<QByteArray> texte;
    std::vector<const char*> zeiger;
    std::vector<Oid> typen;

    // Numbers keep their type, as the driver writes them into the
    // statement unquoted; texts take the type the statement gives them.
    explicit PgWerte(const QVariantList& werte)
    {
        texte.reserve(werte.size());
        for (const QVariant& w : werte) {
            // Oid 0 leaves the type to the server, which infers it from the statement.
            Oid typ = 0;
            QByteArray text;
            switch (w.typeId()) {
            case QMetaType::Bool:
                typ = kBool;
                text = w.toBool() ? "true" : "false";
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::UShort:
                typ = kInt4;
                text = QByteArray::number(w.toInt());
                break;
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                typ = kInt8;
                // UInt goes into int8 as well, because its range exceeds int4.
                text = QByteArray::number(w.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                typ = kFloat8;
                // Writes the shortest text that reads back as the same double, so 0.1 stays 0.1.
                text = QByteArray::number(w.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            default:
                text = w.toString().toUtf8();
            }
            typen.push_back(typ);
            texte.push_back(std::move(text));
            // A null QVariant sends SQL NULL whatever its type; its text is stored but not passed.
            zeiger.push_back(w.isNull() ? nullptr : texte.back().constData());
        }
    }
    int anzahl() const { return static_cast<int>(zeiger.size()); }
    // Part of the key of a kept statement: it was prepared for these types.
    QString signatur() const
    {
        // Example: an int, a text and a double give ",23,0,701".
        QString s;
        for (Oid t : typen)
            s += QLatin1Char(',') + QString::number(t);
        return s;
    }
};

void Serverspeicher::ErgebnisFreigeben::operator()(pg_result* ergebnis) const
{
    PQclear(ergebnis);
}

// Only names the connection; nothing is opened until Oeffnen or bereit calls verbinden.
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
    // connect_timeout and tcp_user_timeout cap waiting at 3 s, and the keepalives give up on a
    // silent link after about 5 + 2·3 s. The server-side options end lock waits after 3 s and idle
    // open transactions after 30 s.
    return QStringLiteral("connect_timeout=3;keepalives=1;keepalives_idle=5;"
                          "keepalives_interval=2;keepalives_count=3;tcp_user_timeout=3000;"
                          "options='-c lock_timeout=3s -c idle_in_transaction_session_timeout=30s';"
                          "application_name=") +
           verbindungsWert(QStringLiteral("VEK ") + kasse);
}

bool Serverspeicher::verbinden(QString* text)
{
    // Reuses the named connection when it is registered and registers it otherwise; the handle is
    // invalid when the QPSQL driver cannot be loaded.
    QSqlDatabase db = QSqlDatabase::contains(m_Verbindung)
                          ? QSqlDatabase::database(m_Verbindung, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_Verbindung);
    if (!db.isValid()) {
        *text = QStringLiteral("Der PostgreSQL-Treiber von Qt fehlt (Paket libqt6sql6-psql).");
        return false;
    }
    // They belong to the connection that is closed now.
    m_Vorbereitet.clear();
    m_PgVorbereitet.clear();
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
    // libpq's own text is preferred; the driver's generic text is used only when libpq's is empty.
    if (text->isEmpty())
        *text = db.lastError().driverText();
    return false;
}

PGconn* Serverspeicher::pgVerbindung() const
{
    if (!QSqlDatabase::contains(m_Verbindung))
        return nullptr;
    const QSqlDatabase db = Verbindung();
    if (!db.driver())
        return nullptr;
    // The driver's handle is a QVariant that wraps the PGconn pointer; any other type name leaves
    // the libpq path unused (nullptr).
    const QVariant h = db.driver()->handle();
    // (Registered by the driver under the struct's name.)
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

int Serverspeicher::socket() const
{
    PGconn* verbindung = pgVerbindung();
    // Gives -1 while not connected, and Frist receives that as the socket.
    return verbindung && PQstatus(verbindung) == CONNECTION_OK ? PQsocket(verbindung) : -1;
}

bool Serverspeicher::verstummt() const
{
    // True for kFristMs after the last expired Frist; an invalid timer means none has expired yet.
    return m_Verstummt.isValid() && m_Verstummt.elapsed() < kFristMs;
}

bool Serverspeicher::begrenzt(const std::function<bool()>& aufruf)
{
    // The call's own result counts only if the Frist did not expire, so a late success still gives
    // false. Example: a commit that returns true after the deadline yields false here, and
    // fehlerBilden then speaks of a server that does not answer.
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
    // Cleared so that an expiry from an earlier call does not decide this call's error text.
    m_Abgelaufen = false;
    const QString vorgang = QStringLiteral("Die Verbindung zum Server konnte nicht hergestellt "
                                           "werden.");
    QString text;
    const bool verbunden = verbinden(&text);
    // A refused login gets its own text pointing at the password file; any other failure to
    // connect is reported as no answer.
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
    // The schema runs inside Schreiben, so it forms one transaction: the advisory lock is held
    // until commit, and SET LOCAL applies only within it.
    return Schreiben(
        {},
        [&] {
            // Two tills starting at once: the second waits for the first.
            // (Statements that create tables cannot be prepared; the notices
            // about tables that exist already are of no interest.) All in
            // one round trip: every start sends them, and a server across
            // the hall answers each one a little later.
            QSqlQuery q(Verbindung());
            // Example: a schema of {A, B} gives four statements joined by ";\n" and sent in one
            // exec.
            const QString anweisungen =
                (QStringList{QStringLiteral("SET LOCAL client_min_messages = warning"),
                             QStringLiteral("SELECT pg_advisory_xact_lock(5310001)")} +
                 schema)
                    .join(QStringLiteral(";\n"));
            if (!begrenzt([&] { return q.exec(anweisungen); })) {
                // Schreiben reads m_Fehler when the work returns false.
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
    // The cached queries use the connection, so they are dropped before removeDatabase; the
    // temporary handle is gone by then as well.
    m_Vorbereitet.clear();
    m_PgVorbereitet.clear();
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
    // Example: host db1 and port 5433 give Server „db1:5433“, Datenbank „…“.
    const QString host =
        m_Server.Port.isEmpty() ? m_Server.Host : m_Server.Host + QLatin1Char(':') + m_Server.Port;
    return QStringLiteral("Server „%1“, Datenbank „%2“").arg(host, m_Server.Datenbank);
}

QString Serverspeicher::Datei(const QString&) const
{
    // The argument is ignored; the server location stands for any file.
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
    // Verbunden checks only the open flag; a link that broke unnoticed passes here and fails on
    // its first statement.
    if (Verbunden())
        return true;
    QString text;
    // Connecting anew also empties both statement caches.
    if (verbinden(&text))
        return true;
    return Fehlschlag(
        fehler,
        fehlerBilden(vorgang, QSqlError(text, text, QSqlError::ConnectionError), schreibend));
}

QSqlQuery* Serverspeicher::Vorbereitet(const QString& sql)
{
    // operator[] inserts an empty entry for a new text; it is filled below or erased on failure.
    auto& q = m_Vorbereitet[sql];
    if (q)
        return q.get();
    // Past 200 entries the whole cache is dropped and the call starts over, so the entry just
    // inserted is created again in an empty map.
    if (m_Vorbereitet.size() > 200) { // statements built for many sizes of sale
        m_Vorbereitet.clear();
        return Vorbereitet(sql);
    }
    q = std::make_unique<QSqlQuery>(Verbindung());
    q->setForwardOnly(true);
    QSqlQuery* neu = q.get();
    if (begrenzt([&] { return neu->prepare(sql); }))
        return neu;
    // A statement that failed to prepare is not kept, so the next call tries again.
    m_Vorbereitet.erase(sql);
    return nullptr;
}

bool Serverspeicher::lesenEinmal(const QString& sql, const QVariantList& werte,
                                 const std::function<void(const QSqlQuery&)>& proZeile,
                                 QSqlError* fehler)
{
    // eigene is the fallback for a statement that could not be kept, and it must outlive q, which
    // may point at it.
    QSqlQuery eigene(Verbindung());
    QSqlQuery* q = Vorbereitet(sql);
    if (!q) {
        q = &eigene;
        q->setForwardOnly(true);
        // When the failed prepare was cut off by the Frist, no second attempt is made.
        if (m_Abgelaufen) {
            *fehler =
                QSqlError(QString(), QStringLiteral("keine Antwort"), QSqlError::ConnectionError);
            return false;
        }
        // The result is ignored: a statement that did not prepare fails in exec below and is
        // reported there.
        begrenzt([&] { return q->prepare(sql); });
    }
    for (int i = 0; i < werte.size(); ++i)
        q->bindValue(i, werte[i]);
    if (!begrenzt([&] { return q->exec(); })) {
        *fehler = q->lastError();
        // exec can fail with no error recorded when the Frist expired; that case is reported as no
        // answer.
        if (fehler->type() == QSqlError::NoError)
            *fehler =
                QSqlError(QString(), QStringLiteral("keine Antwort"), QSqlError::ConnectionError);
        return false;
    }
    while (q->next())
        proZeile(*q);
    *fehler = q->lastError();
    // finish releases the result so that the kept query can be run again.
    q->finish();
    return fehler->type() == QSqlError::NoError;
}

bool Serverspeicher::lesenWiederholt(const std::function<bool(QSqlError*)>& einmal,
                                     const QString& vorgang, TVeoFehler* fehler)
{
    // Reset for each read, so that only expiries during this read stop the retry.
    m_Abgelaufen = false;
    if (!bereit(vorgang, false, fehler))
        return false;
    QSqlError f;
    if (einmal(&f))
        return true;
    // A connection the server ended while this program was idle fails its
    // next statement only: once more on a new connection. A server that
    // did not answer in time is not asked again now.
    if (!m_Abgelaufen && verbindungWeg(Verbindung(), f)) {
        QString text;
        // verbinden reopens the same named connection and empties the caches, so the second
        // attempt prepares anew.
        if (verbinden(&text) && einmal(&f))
            return true;
    }
    // The error reported is the one from the last attempt.
    return Fehlschlag(fehler, fehlerBilden(vorgang, f, false));
}

bool Serverspeicher::Lesen(const QString&, const QString& sql, const QVariantList& werte,
                           const std::function<void(const QSqlQuery&)>& proZeile,
                           const QString& vorgang, TVeoFehler* fehler)
{
    return lesenWiederholt([&](QSqlError* f) { return lesenEinmal(sql, werte, proZeile, f); },
                           vorgang, fehler);
}

bool Serverspeicher::LesenZeilen(const QString&, const QString& sql, const QVariantList& werte,
                                 const std::function<void(const Datenzeile&)>& proZeile,
                                 const QString& vorgang, TVeoFehler* fehler)
{
    // The whole result arrives before the first row is passed on: a read
    // repeated after a failure never passes a row twice.
    return lesenWiederholt(
        [&](QSqlError* f) {
            // behalten is false: reads run as unnamed PQexecParams and never use the kept libpq
            // statements.
            const Ergebnis ergebnis = pgAusfuehren(sql, werte, false, f);
            if (!ergebnis)
                return false;
            // A single PgZeile moves over the rows, and the result is freed when this lambda ends.
            PgZeile zeile(ergebnis.get());
            for (int i = 0, n = PQntuples(ergebnis.get()); i < n; ++i) {
                zeile.setzen(i);
                proZeile(zeile);
            }
            return true;
        },
        vorgang, fehler);
}

Serverspeicher::Ergebnis Serverspeicher::pgAusfuehren(const QString& sql, const QVariantList& werte,
                                                      bool behalten, QSqlError* fehler)
{
    // The libpq connection behind the Qt driver; statements sent here skip QSqlQuery but share its
    // session and transaction.
    PGconn* pg = pgVerbindung();
    if (!pg) {
        *fehler = QSqlError(QString(), QStringLiteral("Die Verbindung ist geschlossen."),
                            QSqlError::ConnectionError);
        return nullptr;
    }
    const PgWerte w(werte);
    Ergebnis ergebnis;
    // The lambda always reports true; only the Frist decides rechtzeitig, and success is judged
    // from the result status below.
    const bool rechtzeitig = begrenzt([&] {
        // With behalten, pgVorbereitet returns a kept name; it returns an empty name with ergebnis
        // set when PQprepare failed, or an empty name and no ergebnis when the cache is full, and
        // the statement then runs unprepared.
        const QByteArray name = behalten ? pgVorbereitet(pg, sql, w, &ergebnis) : QByteArray();
        if (!name.isEmpty())
            ergebnis.reset(PQexecPrepared(pg, name.constData(), w.anzahl(), w.zeiger.data(),
                                          nullptr, nullptr, 0));
        else if (!ergebnis)
            ergebnis.reset(PQexecParams(pg, nummeriert(sql).constData(), w.anzahl(), w.typen.data(),
                                        w.zeiger.data(), nullptr, nullptr, 0));
        return true;
    });
    // Notifications that libpq collected while reading this result are drained here and handed to
    // the driver's subscribers.
    mitteilungenWeitergeben(pg);
    // No result at all counts as a fatal error.
    const ExecStatusType status = ergebnis ? PQresultStatus(ergebnis.get()) : PGRES_FATAL_ERROR;
    if (rechtzeitig && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
        return ergebnis;
    *fehler = pgFehler(pg, ergebnis.get());
    return nullptr;
}

QByteArray Serverspeicher::pgVorbereitet(PGconn* pg, const QString& sql, const PgWerte& werte,
                                         Ergebnis* ergebnis)
{
    constexpr size_t kHoechstens = 100; // statements built for many sizes of sale
    // The key is the text plus the parameter types, so the same text bound with other types gets
    // its own statement. Example: SELECT ? with an int gives the key "SELECT ?,23".
    const QString schluessel = sql + werte.signatur();
    const auto gefunden = m_PgVorbereitet.find(schluessel);
    if (gefunden != m_PgVorbereitet.end())
        return gefunden->second;
    // Once 100 are kept, new statements run unprepared, and the cache is not emptied.
    if (m_PgVorbereitet.size() >= kHoechstens)
        return {};
    const QByteArray name = "vek_" + QByteArray::number(++m_PgNamen);
    ergebnis->reset(PQprepare(pg, name.constData(), nummeriert(sql).constData(), werte.anzahl(),
                              werte.typen.data()));
    // A failed prepare leaves its result in ergebnis, from which pgAusfuehren takes the error.
    if (PQresultStatus(ergebnis->get()) != PGRES_COMMAND_OK)
        return {};
    ergebnis->reset();
    m_PgVorbereitet.emplace(schluessel, name);
    return name;
}

void Serverspeicher::mitteilungenWeitergeben(PGconn* pg)
{
    QSqlDriver* treiber = Verbindung().driver();
    while (PGnotify* n = PQnotifies(pg)) {
        const QString kanal = QString::fromUtf8(n->relname);
        const QString nachricht = QString::fromUtf8(n->extra);
        const QSqlDriver::NotificationSource quelle =
            n->be_pid == PQbackendPID(pg) ? QSqlDriver::SelfSource : QSqlDriver::OtherSource;
        // Freed before use, since the strings were already copied into QStrings above.
        PQfreemem(n);
        // Channels not subscribed through the driver are dropped.
        if (!treiber || !treiber->subscribedToNotifications().contains(kanal))
            continue;
        // Queued, as the driver does: the caller is in the middle of its work.
        QMetaObject::invokeMethod(
            treiber,
            [treiber, kanal, quelle, nachricht] {
                emit treiber->notification(kanal, quelle, nachricht);
            },
            Qt::QueuedConnection);
    }
}

bool Serverspeicher::Schreiben(const QStringList&, const std::function<bool()>& arbeit,
                               const QString& vorgang, TVeoFehler* fehler)
{
    // Reset for each write; the retry of BEGIN below and fehlerBilden read it.
    m_Abgelaufen = false;
    if (!bereit(vorgang, true, fehler))
        return false;
    QSqlDatabase db = Verbindung();
    // When BEGIN fails on a lost link, it is tried once more on a new connection unless the Frist
    // expired; db is taken anew because verbinden reopened the connection.
    if (!begrenzt([&] { return db.transaction(); })) {
        QString text;
        if (m_Abgelaufen || !verbindungWeg(db, db.lastError()) || !verbinden(&text) ||
            !begrenzt([&] { return (db = Verbindung()).transaction(); }))
            return Fehlschlag(fehler, fehlerBilden(vorgang, db.lastError(), true));
    }
    // Cleared before the work, so that a failure left by Ausfuehren or AusfuehrenEineZeile belongs
    // to this transaction.
    m_Fehler = QSqlError();
    m_FehltDatensatz.clear();
    if (!arbeit()) {
        const QSqlError f = m_Fehler;
        if (db.isOpen())
            begrenzt([&] { return db.rollback(); });
        // A record missing from an update outranks the SQL error and gets a text asking the user
        // to reopen the overview.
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
    // A commit that fails or runs late may still have been applied on the server; passing commit
    // as true makes the text say so.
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

bool Serverspeicher::Anweisen(const QString&, const QString& sql, const QVariantList& werte,
                              const std::function<void(const Datenzeile&)>& proZeile)
{
    QSqlError f;
    // behalten is true, so statements inside a write are kept as named libpq statements, up to 100
    // of them.
    const Ergebnis ergebnis = pgAusfuehren(sql, werte, true, &f);
    if (!ergebnis) {
        // Kept in m_Fehler, as Ausfuehren does, for Schreiben to report.
        m_Fehler = f;
        return false;
    }
    if (proZeile) {
        PgZeile zeile(ergebnis.get());
        for (int i = 0, n = PQntuples(ergebnis.get()); i < n; ++i) {
            zeile.setzen(i);
            proZeile(zeile);
        }
    }
    return true;
}

bool Serverspeicher::AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                                         const QString& datensatz)
{
    if (!Ausfuehren(abfrage, tabelle))
        return false;
    // Zero affected rows means the record was changed or deleted elsewhere; its name goes to
    // m_FehltDatensatz for Schreiben's message.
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
    // The first fitting cause wins: silence first, then a lost link, then SQLSTATE 55P03 (lock not
    // available) or 40P01 (deadlock), then any other refusal.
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
    // Reads carry neither flag and get no Folge.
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
    // A transaction-level advisory lock held until commit or rollback, so writers using the same
    // key run one after another.
    return anweisung(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), tabelle, {schluessel});
}

bool Serverspeicher::Mitteilen(const QString& tabelle, const QString& was)
{
    // Example: was Artikel from till 2 sends the payload Artikel:2 on channel vek.
    return anweisung(QStringLiteral("SELECT pg_notify('vek', ?)"), tabelle,
                     {was + QLatin1Char(':') + m_Kasse});
}

bool Serverspeicher::anweisung(const QString& sql, const QString& tabelle,
                               const QVariantList& werte)
{
    QSqlQuery eigene(Verbindung());
    // Falls back to a query that is not kept when preparing fails; that prepare's result is not
    // checked, and a failure shows up in Ausfuehren.
    QSqlQuery* q = Vorbereitet(sql);
    if (!q) {
        eigene.prepare(sql);
        q = &eigene;
    }
    for (int i = 0; i < werte.size(); ++i)
        q->bindValue(i, werte[i]);
    const bool ok = Ausfuehren(*q, tabelle);
    // finish frees the result so that the kept statement can be bound again.
    q->finish();
    return ok;
}
