#pragma once
// Where the tables live, as the database access sees it: one interface with
// two engines. Tabellenspeicher keeps each table in a SQLite file of the data
// folder (a single till); Serverspeicher keeps them on a PostgreSQL server
// that several tills share. Nothing above the database access knows which
// one runs; the SQL it sends is the same on both except where Art() says.
//
// Failure reporting: operations show nothing. They return false and fill
// the TVeoFehler they are given with one German message that names the file
// or the server and says what to do; the caller shows it. A failed write is
// rolled back completely.

#include "Fehler.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>

// One row of a read through LesenZeilen or a statement through Anweisen:
// its values by column (from 0) as the caller needs them. NULL reads as 0
// or an empty text.
class Datenzeile
{
public:
    virtual ~Datenzeile() = default;
    virtual bool Null(int spalte) const = 0;
    virtual int32_t Ganzzahl(int spalte) const = 0;
    virtual qint64 GrosseZahl(int spalte) const = 0;
    virtual double Zahl(int spalte) const = 0;
    virtual QString Text(int spalte) const = 0;
};

// A row of Qt's SQL layer seen as a Datenzeile (the engines that read
// through QSqlQuery).
class AbfrageZeile : public Datenzeile
{
public:
    explicit AbfrageZeile(const QSqlQuery& abfrage) : m_Abfrage(abfrage) {}
    bool Null(int spalte) const override { return m_Abfrage.isNull(spalte); }
    int32_t Ganzzahl(int spalte) const override { return m_Abfrage.value(spalte).toInt(); }
    qint64 GrosseZahl(int spalte) const override { return m_Abfrage.value(spalte).toLongLong(); }
    double Zahl(int spalte) const override { return m_Abfrage.value(spalte).toDouble(); }
    QString Text(int spalte) const override { return m_Abfrage.value(spalte).toString(); }

private:
    const QSqlQuery& m_Abfrage;
};

class Datenspeicher
{
public:
    enum class Art
    {
        Dateien, // SQLite files of the data folder, one program at a time
        Server   // a PostgreSQL server, several tills at once
    };

    virtual ~Datenspeicher() = default;

    virtual Art Typ() const = 0;
    // How the user knows where a table is: its file, or the server.
    virtual QString Datei(const QString& tabelle) const = 0;
    virtual QSqlDatabase Verbindung() const = 0;

    // Runs a read; proZeile is called for every row. vorgang is the first
    // sentence of the error message ("Die Artikel konnten nicht geladen werden.").
    virtual bool Lesen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                       const std::function<void(const QSqlQuery&)>& proZeile,
                       const QString& vorgang, TVeoFehler* fehler = nullptr) = 0;
    // The same for reads of many rows (a start loads every article): an
    // engine may read these past Qt's SQL layer, which turns every value
    // into a QVariant and back.
    virtual bool LesenZeilen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                             const std::function<void(const Datenzeile&)>& proZeile,
                             const QString& vorgang, TVeoFehler* fehler = nullptr)
    {
        return Lesen(
            tabelle, sql, werte, [&](const QSqlQuery& q) { proZeile(AbfrageZeile(q)); }, vorgang,
            fehler);
    }

    // Runs arbeit in one write transaction over the given tables. arbeit
    // executes its statements with Ausfuehren and returns false on failure;
    // the transaction then rolls back. Returns true only after COMMIT.
    virtual bool Schreiben(const QStringList& tabellen, const std::function<bool()>& arbeit,
                           const QString& vorgang, TVeoFehler* fehler = nullptr) = 0;
    // The statement prepared once for this connection and kept for the
    // next calls (owned by the store, gone when the connection is made
    // anew); nullptr when the engine keeps none or it could not be
    // prepared: the caller then prepares its own.
    virtual QSqlQuery* Vorbereitet(const QString& sql)
    {
        (void)sql;
        return nullptr;
    }
    // Executes one statement inside Schreiben; on failure notes the error
    // against the table so that Schreiben can report it.
    virtual bool Ausfuehren(QSqlQuery& abfrage, const QString& tabelle) = 0;
    // Inside Schreiben: an INSERT of many rows (sql holds the placeholders
    // of all of them), the anzahl values from werte in their order; *letzte
    // the row id the last row got (a file's counter). Noted against the
    // table on failure, as Ausfuehren.
    virtual bool Einfuegen(const QString& tabelle, const QString& sql, const QVariant* werte,
                           qsizetype anzahl, qint64* letzte = nullptr)
    {
        QSqlQuery eigene(Verbindung());
        QSqlQuery* abfrage = Vorbereitet(sql);
        if (!abfrage) {
            eigene.prepare(sql);
            abfrage = &eigene;
        }
        for (qsizetype i = 0; i < anzahl; ++i)
            abfrage->bindValue(static_cast<int>(i), werte[i]);
        if (!Ausfuehren(*abfrage, tabelle))
            return false;
        if (letzte)
            *letzte = abfrage->lastInsertId().toLongLong();
        return true;
    }
    // Inside Schreiben: runs one statement with its values, prepared once
    // for the connection where the engine keeps statements; every row it
    // returns goes to proZeile. Noted against the table on failure, as
    // Ausfuehren.
    virtual bool Anweisen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                          const std::function<void(const Datenzeile&)>& proZeile = {})
    {
        QSqlQuery eigene(Verbindung());
        QSqlQuery* abfrage = Vorbereitet(sql);
        if (!abfrage) {
            eigene.prepare(sql);
            abfrage = &eigene;
        }
        for (int i = 0; i < werte.size(); ++i)
            abfrage->bindValue(i, werte[i]);
        if (!Ausfuehren(*abfrage, tabelle))
            return false;
        while (abfrage->next())
            if (proZeile)
                proZeile(AbfrageZeile(*abfrage));
        // A statement left open would keep SQLite from committing.
        abfrage->finish();
        return true;
    }
    // Like Ausfuehren for an UPDATE or DELETE of one record: changing no row
    // is a failure too (the row the record stands for is gone or was changed
    // elsewhere), reported with datensatz naming the record
    // ("Artikel 000012 (Jacke)").
    virtual bool AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                                     const QString& datensatz) = 0;
    // True when the last Schreiben failed because AusfuehrenEineZeile found
    // no row (the record was changed or deleted elsewhere), not because a
    // statement or the connection failed.
    virtual bool DatensatzFehlte() const = 0;

    // What the engines do differently, so that the statements above read
    // the same for both.
    //
    // True where other places change the tables at the same time (a
    // server): rows carry change stamps, tills their signs of life, and
    // every change is told to the others.
    bool Geteilt() const { return Typ() == Art::Server; }
    // The SQL of the greatest of the expressions.
    virtual QString Groesstes(const QStringList& ausdruecke) const = 0;
    // Appended to a SELECT inside Schreiben: takes the rows it reads, to
    // change them (aendern) or to keep them as they are until COMMIT, where
    // others write at the same time. Nothing for the files: a write holds
    // them whole.
    virtual QString Zeilensperre(bool aendern) const = 0;
    // Inside Schreiben: one place at a time passes here with this key until
    // its transaction ends (numbering new rows). True at once for the files.
    virtual bool Nacheinander(const QString& tabelle, int schluessel) = 0;
    // Inside Schreiben: tells the other places "<was>:<this till>" once the
    // transaction commits. True at once for the files: nobody else reads them.
    virtual bool Mitteilen(const QString& tabelle, const QString& was) = 0;
    // Reads every page of the engine's own files to find damage; true when
    // there is none, or nothing to check (a server checks its own).
    virtual bool SeitenPruefen(TVeoFehler* fehler = nullptr)
    {
        (void)fehler;
        return true;
    }
};
