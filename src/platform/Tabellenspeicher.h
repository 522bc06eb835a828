#pragma once
// The table store: one SQLite connection over the table files of the data
// folder, each file holding one table of the same name.
//
// The first usable file is the main database of the connection, the others
// are attached under their table name, so one transaction spans all files and
// SQLite commits it atomically across them (rollback journal, never WAL).
// Every write runs in BEGIN IMMEDIATE ... COMMIT with synchronous=EXTRA.
//
// Failure reporting: operations show nothing. They return false and fill the
// TVeoFehler they are given with one German message that names the file and
// says what to do; the caller shows it. A failed write is rolled back
// completely. Files that are damaged or not databases are reported by
// Oeffnen, left untouched and not attached; operations on their table fail.
// A file that was busy or write-protected when the store opened is
// connected anew by the next operation that needs it, so a retry works once
// the cause is gone.

#include "Datenspeicher.h"
#include "Fehler.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

class QSqlQuery;
class QSqlError;

// One table file.
struct TabellenDatei
{
    QString Tabelle;      // table name, also the schema name in the connection
    QString Pfad;         // absolute path of the file
    QString ErstellenSql; // CREATE TABLE statement of the table
};

class Tabellenspeicher : public Datenspeicher
{
public:
    // What a file on disk holds. Unzugaenglich: it cannot be read now (held
    // by another program, no permission, I/O error), which may pass.
    enum class Befund
    {
        Fehlt,
        LeereDatenbank,
        MitTabelle,
        OhneTabelle,
        KeineDatenbank,
        Unzugaenglich
    };

    Tabellenspeicher();
    ~Tabellenspeicher() override;
    Tabellenspeicher(const Tabellenspeicher&) = delete;
    Tabellenspeicher& operator=(const Tabellenspeicher&) = delete;

    // Examines a file without changing it (a hot journal left by a crash is
    // rolled back, as SQLite does on every open).
    static Befund Pruefen(const QString& pfad, const QString& tabelle);
    // Creates the file with its table; false when SQLite fails.
    static bool TabelleAnlegen(const TabellenDatei& datei);

    // Opens the connection over the files that hold their table. Every other
    // file is described in *fehler (left empty when all are usable). Returns
    // false when no file could be opened. Every file's pages are checked for
    // damage first, except those of the tables in ungeprueft (files known to
    // be unchanged since they were last closed cleanly); a file connected
    // anew later is always checked.
    bool Oeffnen(const QVector<TabellenDatei>& dateien, TVeoFehler* fehler = nullptr,
                 const QStringList& ungeprueft = {});
    void Schliessen();

    bool Verfuegbar(const QString& tabelle) const;
    // The schema name of a table's file in the connection ("main" for the
    // first), for statements that name it (CREATE INDEX).
    QString Schema(const QString& tabelle) const;

    Art Typ() const override { return Art::Dateien; }
    QString Datei(const QString& tabelle) const override;
    QSqlDatabase Verbindung() const override;
    bool Lesen(const QString& tabelle, const QString& sql, const QVariantList& werte,
               const std::function<void(const QSqlQuery&)>& proZeile, const QString& vorgang,
               TVeoFehler* fehler = nullptr) override;
    // Reads through SQLite itself: the start reads every article, and
    // Qt's driver spends more on making QVariants of the values than SQLite
    // on reading them.
    bool LesenZeilen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                     const std::function<void(const Datenzeile&)>& proZeile, const QString& vorgang,
                     TVeoFehler* fehler = nullptr) override;
    bool Schreiben(const QStringList& tabellen, const std::function<bool()>& arbeit,
                   const QString& vorgang, TVeoFehler* fehler = nullptr) override;
    bool Ausfuehren(QSqlQuery& abfrage, const QString& tabelle) override;
    // Binds through SQLite itself: Qt's driver spends more on binding
    // thousands of values (a list taken in) than SQLite on writing them.
    bool Einfuegen(const QString& tabelle, const QString& sql, const QVariant* werte,
                   qsizetype anzahl, qint64* letzte = nullptr) override;
    bool AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                             const QString& datensatz) override;
    bool DatensatzFehlte() const override { return m_FehlerCode == kZeileFehlt; }
    QString Groesstes(const QStringList& ausdruecke) const override
    {
        return QStringLiteral("max(%1)").arg(ausdruecke.join(QStringLiteral(", ")));
    }
    QString Zeilensperre(bool) const override { return {}; }
    bool Nacheinander(const QString&, int) override { return true; }
    bool Mitteilen(const QString&, const QString&) override { return true; }
    // Every attached file's pages (quick_check); a file left aside at the
    // start is named again.
    bool SeitenPruefen(TVeoFehler* fehler = nullptr) override;

    // Failure code of a change that found no row (outside SQLite's codes).
    static constexpr int kZeileFehlt = 0x10000;

    // The German explanation of an SQLite failure on a file, with advice.
    static QString Ursache(int sqliteCode, const QString& datei, const QString& ordner,
                           const QString& sqliteText);

private:
    struct Untersuchung
    {
        Befund befund;
        int code = 0; // SQLite result code when the file is no usable table
        QString text;
    };
    // Where a failure lies: the file to name and the cause to explain.
    struct Fehlerort
    {
        QString datei;
        int code;
    };

    static Untersuchung untersuchen(const QString& pfad, const QString& tabelle, bool inhalt);
    // Both describe what they could not use in *fehler, when given.
    bool verbinden(TVeoFehler* fehler);
    bool anhaengen(const QVector<TabellenDatei>& brauchbar, TVeoFehler* fehler);
    QString bereitstellen(const QStringList& tabellen, bool schreibend);
    bool nurLesend(const QString& tabelle) const;
    // SQLite's own handle of the connection; nullptr without one.
    sqlite3* sqliteVerbindung() const;
    Fehlerort fehlerort(int code, const QString& tabelle, const QStringList& tabellen) const;
    TVeoFehler fehlerBilden(const QString& vorgang, int code, const QString& datei,
                            const QString& text, bool schreibend) const;

    QString m_Verbindung;
    // The statements of Einfuegen, prepared once on the connection and
    // finalized before it closes.
    QHash<QString, sqlite3_stmt*> m_Einfuegen;
    QString m_Ordner;
    QVector<TabellenDatei> m_Dateien;
    QStringList m_Verfuegbar; // attached tables; the first is the main database
    // Why a table is not attached (SQLite result code).
    QHash<QString, int> m_Grund;
    // Tables whose files the next connection attaches without the check.
    QStringList m_Ungeprueft;

    // Error noted by Ausfuehren during Schreiben.
    int m_FehlerCode = 0;
    QString m_FehlerTabelle;
    QString m_FehlerText;
};

// The SQLite primary result code of a Qt SQL error.
int SqliteCode(const QSqlError& fehler);
