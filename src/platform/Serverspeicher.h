#pragma once
// The tables on a PostgreSQL server that several tills share (Qt's QPSQL
// driver). One connection for this program, used from the thread that
// opened it.
//
// The link is bounded so that a dead network is noticed within seconds
// instead of blocking for minutes: connect and TCP timeouts, keepalives, a
// lock timeout, and the server frees the row locks of a till that died in
// the middle of a transaction (idle_in_transaction_session_timeout). Every
// call that waits for the server has a deadline of its own (kFristMs, see
// Frist): a network that goes silent without closing anything, which no
// TCP timeout notices, costs one call that long; the connection is then
// given up and made anew by the next operation.
//
// Reads of many rows (LesenZeilen) and the statements of Anweisen go
// past Qt's driver to libpq on the driver's own connection (same session,
// settings, deadline and error handling): the driver fetches a forward-only
// result row by row and turns every value into a QVariant, which costs a
// start that loads 20,000 articles more than the server's work. Statements
// of Anweisen are prepared once per connection with the protocol's own
// PREPARE (the driver sends SQL-level PREPARE and EXECUTE with the values as
// text inside).
//
// A lost connection is taken up again by the next operation: a read is
// repeated once on the new connection, a write whose BEGIN found the
// connection gone starts again. A write that broke off later fails; the
// server has rolled it back, except when only the answer to its COMMIT was
// lost. Only the caller can tell that case (the sale close looks its sale
// id up), so the message says so.
//
// The password is never part of the settings: libpq takes it from its
// password file (~/.pgpass or PGPASSFILE) or the server authenticates
// otherwise.

#include "Datenspeicher.h"
#include "Installation.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

struct pg_conn;
struct pg_result;

class Serverspeicher : public Datenspeicher
{
public:
    // kasse names this program on the server (application_name).
    Serverspeicher(const ServerDaten& server, const QString& kasse);
    ~Serverspeicher() override;
    Serverspeicher(const Serverspeicher&) = delete;
    Serverspeicher& operator=(const Serverspeicher&) = delete;

    // Connects and runs the schema statements (each creates what is
    // missing) in one transaction that only one till at a time runs.
    bool Oeffnen(const QStringList& schema, TVeoFehler* fehler = nullptr);
    void Schliessen();
    // The state after the last statement: false once the link broke.
    bool Verbunden() const;
    // "Server „host:5432“, Datenbank „vek“": where the tables are.
    QString Ort() const;
    // How many connections were made so far (a new one after every loss).
    int Verbindungen() const { return m_Verbindungen; }
    // Told by whoever watches the link: while it is known to be down, the
    // operations fail at once instead of waiting for the network's timeouts.
    void LeitungGestoert(bool gestoert) { m_Gestoert = gestoert; }

    Art Typ() const override { return Art::Server; }
    QString Datei(const QString& tabelle) const override;
    QSqlDatabase Verbindung() const override;
    bool Lesen(const QString& tabelle, const QString& sql, const QVariantList& werte,
               const std::function<void(const QSqlQuery&)>& proZeile, const QString& vorgang,
               TVeoFehler* fehler = nullptr) override;
    bool LesenZeilen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                     const std::function<void(const Datenzeile&)>& proZeile, const QString& vorgang,
                     TVeoFehler* fehler = nullptr) override;
    bool Schreiben(const QStringList& tabellen, const std::function<bool()>& arbeit,
                   const QString& vorgang, TVeoFehler* fehler = nullptr) override;
    bool Anweisen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                  const std::function<void(const Datenzeile&)>& proZeile = {}) override;
    bool Ausfuehren(QSqlQuery& abfrage, const QString& tabelle) override;
    bool AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                             const QString& datensatz) override;
    bool DatensatzFehlte() const override { return !m_FehltDatensatz.isEmpty(); }
    QString Groesstes(const QStringList& ausdruecke) const override
    {
        return QStringLiteral("GREATEST(%1)").arg(ausdruecke.join(QStringLiteral(", ")));
    }
    QString Zeilensperre(bool aendern) const override
    {
        return aendern ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
    }
    // An advisory lock of the transaction.
    bool Nacheinander(const QString& tabelle, int schluessel) override;
    // On the channel "vek" (LISTEN vek).
    bool Mitteilen(const QString& tabelle, const QString& was) override;
    // Kept per connection: QPSQL prepares with a round trip of its own and
    // frees with another, which would double the trips of a sale.
    QSqlQuery* Vorbereitet(const QString& sql) override;

    // How long one call may wait for the server's answer.
    static constexpr int kFristMs = 3500;

    // Listens on the channel (LISTEN), anew on this connection, under the
    // deadline; the driver's notification signal then reports.
    bool Abonnieren(const QString& kanal);

    // The libpq connect options VEK uses (timeouts, keepalives, server
    // settings, application_name from kasse).
    static QString Verbindungsoptionen(const QString& kasse);

private:
    struct ErgebnisFreigeben
    {
        void operator()(pg_result* ergebnis) const;
    };
    using Ergebnis = std::unique_ptr<pg_result, ErgebnisFreigeben>;
    // Values as libpq takes them.
    struct PgWerte;

    bool verbinden(QString* text);
    // The driver's libpq connection; nullptr without one.
    pg_conn* pgVerbindung() const;
    // Runs one call that waits for the server under the deadline; notes
    // in m_Abgelaufen when the deadline cut it off.
    bool begrenzt(const std::function<bool()>& aufruf);
    // A call ran into the deadline a moment ago.
    bool verstummt() const;
    int socket() const;
    bool bereit(const QString& vorgang, bool schreibend, TVeoFehler* fehler);
    bool lesenEinmal(const QString& sql, const QVariantList& werte,
                     const std::function<void(const QSqlQuery&)>& proZeile, QSqlError* fehler);
    // A read that failed because the connection was lost while this
    // program was idle runs once more on a new connection.
    bool lesenWiederholt(const std::function<bool(QSqlError*)>& einmal, const QString& vorgang,
                         TVeoFehler* fehler);
    // Runs sql with werte through libpq under the deadline, prepared once
    // per connection when behalten; nullptr with *fehler on failure.
    Ergebnis pgAusfuehren(const QString& sql, const QVariantList& werte, bool behalten,
                          QSqlError* fehler);
    // The name sql is prepared under on pg (prepared now if new); empty
    // when it is not kept (too many kept) or *ergebnis holds the failure.
    QByteArray pgVorbereitet(pg_conn* pg, const QString& sql, const PgWerte& werte,
                             Ergebnis* ergebnis);
    // Notifications libpq received meanwhile go to the driver's signal, as
    // the driver passes on those it receives itself.
    void mitteilungenWeitergeben(pg_conn* pg);
    TVeoFehler fehlerBilden(const QString& vorgang, const QSqlError& fehler, bool schreibend,
                            bool commit = false) const;

    ServerDaten m_Server;
    // Runs one statement of a write with its values.
    bool anweisung(const QString& sql, const QString& tabelle, const QVariantList& werte);

    QString m_Kasse;
    QString m_Verbindung;
    // Noted by Ausfuehren during Schreiben.
    QSqlError m_Fehler;
    QString m_FehltDatensatz;
    int m_Verbindungen = 0;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_Vorbereitet;
    // Statements of Anweisen prepared on this connection: SQL and value
    // types to the statement's name.
    std::map<QString, QByteArray> m_PgVorbereitet;
    int m_PgNamen = 0;
    bool m_Gestoert = false;
    // The current operation's call ran into the deadline: not repeated.
    bool m_Abgelaufen = false;
    // Since the last call that ran into the deadline.
    QElapsedTimer m_Verstummt;
};
