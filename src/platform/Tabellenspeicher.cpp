/*
 * Keeps a set of SQLite files, one per table, behind one long-lived Qt SQL connection: the first
 * usable file is opened as "main" and each other one is attached under its table's name. Before
 * connecting, each file is checked on a short-lived connection of its own (does it exist, does it
 * hold its table, does quick_check pass), and each failure becomes a German message plus a code
 * remembered per table in m_Grund. Reads use QSqlQuery or the raw sqlite3 handle. Writes run
 * inside Schreiben's transaction, where Ausfuehren, Einfuegen and AusfuehrenEineZeile record a
 * failure for Schreiben to report. Before every read or write, bereitstellen reconnects when an
 * unusable or read-only file may have become usable.
 */
#include "Tabellenspeicher.h"

#include "Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>

namespace {

// Qt's SQLite driver; both the long-lived connection and the short checking connections use it.
const QString kTreiber = QStringLiteral("QSQLITE");
// Passed as QSQLITE_BUSY_TIMEOUT to every connection except the probes in fehlerort, which use 0
// so they fail at once.
const int kWarteMs = 2000; // how long a write waits for a lock held by another program

// QSqlDatabase needs a connection name unique in the process, and the counter gives one even when
// two threads ask at the same time.
std::atomic<int> g_Zaehler{0}; // connections are also made by the start's reading thread

QString eindeutigerName(const QString& art)
{
    // Pre-increment, so the first name is "vek-einzeln-1" or "vek-tabellen-1". The counter is
    // shared by both kinds, so no two connections of a run get the same number.
    return QStringLiteral("vek-%1-%2").arg(art).arg(++g_Zaehler);
}

// A short-lived connection of its own to one file; removed with the object.
class EinzelVerbindung
{
public:
    // The result of open() is kept in m_Offen; on failure the reason stays readable through
    // db().lastError().
    EinzelVerbindung(const QString& pfad, int warteMs)
        : m_Name(eindeutigerName(QStringLiteral("einzeln")))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kTreiber, m_Name);
        db.setDatabaseName(pfad);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(warteMs));
        m_Offen = db.open();
    }
    // The inner block lets the QSqlDatabase copy go out of scope before removeDatabase runs, so no
    // handle to the connection is still alive at that point.
    ~EinzelVerbindung()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_Name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_Name);
    }
    bool offen() const { return m_Offen; }
    // The false argument returns the registered connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_Name, false); }
    // Runs one statement and discards any rows; only success or failure is returned.
    bool exec(const QString& sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }

private:
    QString m_Name;
    bool m_Offen = false;
};

// Paths in messages are shown with the platform's separators, for example backslashes on Windows.
QString dateiName(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// Fills %1, %2, ... in one pass: a text need not use every value, and a value
// that contains "%2" (a path may) is not filled in again.
QString einsetzen(const QString& vorlage, const QStringList& werte)
{
    QString s;
    for (qsizetype i = 0; i < vorlage.size(); ++i) {
        // Only the single digit after '%' counts: with werte {"C:/a%2", "D"}, "%1 in %2" gives
        // "C:/a%2 in D". A "%3" with only two values stays literally "%3", and "%12" gives value 1
        // followed by "2".
        const int n = i + 1 < vorlage.size() ? vorlage.at(i + 1).digitValue() : -1;
        if (vorlage.at(i) == QLatin1Char('%') && n >= 1 && n <= werte.size()) {
            s += werte.at(n - 1);
            // Skips the digit that was just replaced.
            ++i;
        } else {
            s += vorlage.at(i);
        }
    }
    return s;
}

// Failures that say nothing about the file's content and may pass.
bool voruebergehend(int code)
{
    // Any code other than not-a-database and corrupt counts as passing, including busy, locked,
    // cannot-open, read-only and the SQLITE_ERROR that SqliteCode returns for an unreadable code.
    // This choice decides both the Unzugaenglich finding and whether bereitstellen reconnects.
    return code != SQLITE_NOTADB && code != SQLITE_CORRUPT;
}

// Binds the values to the statement's parameters, in their order.
void binden(sqlite3_stmt* st, const QVariant* werte, qsizetype anzahl)
{
    // SQLite numbers parameters from 1, hence i + 1 throughout.
    for (int i = 0; i < static_cast<int>(anzahl); ++i) {
        const QVariant& v = werte[i];
        const void* wert = v.constData();
        // The null test comes first, so a null QVariant binds NULL even when it carries a type
        // such as Int.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(st, i + 1);
            break;
        case QMetaType::Int:
            // constData() points at the stored value of exactly the type that typeId() reported,
            // so the cast matches the case.
            sqlite3_bind_int(st, i + 1, *static_cast<const int*>(wert));
            break;
        case QMetaType::Bool:
            sqlite3_bind_int(st, i + 1, *static_cast<const bool*>(wert) ? 1 : 0);
            break;
        case QMetaType::LongLong:
            sqlite3_bind_int64(st, i + 1, *static_cast<const qlonglong*>(wert));
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i + 1, *static_cast<const double*>(wert));
            break;
        // Every other type is bound as the UTF-8 text of toString(). SQLITE_TRANSIENT makes SQLite
        // copy the bytes, because the local array ends with this case.
        default: {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        }
    }
}

// A row of a statement as SQLite gives it.
class SqliteZeile : public Datenzeile
{
public:
    // Does not own the statement; it is only valid while LesenZeilen's step loop stands on a row.
    // Column indexes start at 0.
    explicit SqliteZeile(sqlite3_stmt* st) : m_St(st) {}
    bool Null(int spalte) const override
    {
        return sqlite3_column_type(m_St, spalte) == SQLITE_NULL;
    }
    int32_t Ganzzahl(int spalte) const override { return sqlite3_column_int(m_St, spalte); }
    qint64 GrosseZahl(int spalte) const override { return sqlite3_column_int64(m_St, spalte); }
    double Zahl(int spalte) const override { return sqlite3_column_double(m_St, spalte); }
    QString Text(int spalte) const override
    {
        // column_text is called before column_bytes, so the byte count belongs to the UTF-8 text
        // just fetched. A NULL column gives a null QString.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_St, spalte));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_St, spalte)) : QString();
    }

private:
    sqlite3_stmt* m_St;
};

} // namespace

// nativeErrorCode holds the extended code as decimal text; masking with 0xff keeps the primary
// code, so SQLITE_IOERR_WRITE (SQLITE_IOERR | 3<<8) becomes SQLITE_IOERR. Empty or non-numeric
// text gives SQLITE_ERROR.
int SqliteCode(const QSqlError& fehler)
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : SQLITE_ERROR;
}

// The connection name stays fixed for the object's life and is reused on every reconnect.
Tabellenspeicher::Tabellenspeicher() : m_Verbindung(eindeutigerName(QStringLiteral("tabellen"))) {}

Tabellenspeicher::~Tabellenspeicher()
{
    Schliessen();
}

// A quick test that a file holds the table, without the quick_check of its pages.
Tabellenspeicher::Befund Tabellenspeicher::Pruefen(const QString& pfad, const QString& tabelle)
{
    return untersuchen(pfad, tabelle, false).befund;
}

// The checks run in order: existence, listing the tables, finding the one named, then, when inhalt
// is set, quick_check. The code returned is SQLITE_CANTOPEN for a missing file, SQLITE_NOTADB for
// a missing table, 0 when the table is found, and otherwise SQLite's own code.
Tabellenspeicher::Untersuchung Tabellenspeicher::untersuchen(const QString& pfad,
                                                             const QString& tabelle, bool inhalt)
{
    if (!QFileInfo::exists(pfad))
        return {Befund::Fehlt, SQLITE_CANTOPEN, {}};
    // Existence is tested first because opening through QSQLITE would create a missing file.
    EinzelVerbindung v(pfad, kWarteMs);
    // A busy or unreadable file is not called damaged: the user must not be
    // told to replace a good file.
    const auto fehler = [](const QSqlError& e) -> Untersuchung {
        const int code = SqliteCode(e);
        return {voruebergehend(code) ? Befund::Unzugaenglich : Befund::KeineDatenbank, code,
                e.databaseText()};
    };
    if (!v.offen())
        return fehler(v.db().lastError());
    QSqlQuery q(v.db());
    q.setForwardOnly(true);
    // The escaped underscore keeps LIKE from treating '_' as a wildcard, so only SQLite's own
    // "sqlite_" tables are skipped. This is also the first read of the file, where a file that is
    // not a database fails.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return fehler(q.lastError());
    bool irgendeine = false;
    bool gefunden = false;
    // All rows are read, so a file holding other tables (OhneTabelle) can be told apart from one
    // holding none (LeereDatenbank).
    while (q.next()) {
        irgendeine = true;
        gefunden = gefunden || q.value(0).toString() == tabelle;
    }
    // An error during stepping shows only after next() has returned false.
    if (q.lastError().type() != QSqlError::NoError)
        return fehler(q.lastError());
    if (!gefunden)
        return {irgendeine ? Befund::OhneTabelle : Befund::LeereDatenbank, SQLITE_NOTADB, {}};
    if (!inhalt)
        return {Befund::MitTabelle, 0, {}};
    // Damage inside the file shows only when its pages are read; found now,
    // before anything is written into it.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return fehler(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok"))
        return {Befund::KeineDatenbank, SQLITE_CORRUPT, q.value(0).toString()};
    return {Befund::MitTabelle, 0, {}};
}

// The steps are joined by &&, so the first failing one stops the rest. The table is created inside
// BEGIN IMMEDIATE … COMMIT, and closing the connection at the end of the block ends any
// transaction left open.
bool Tabellenspeicher::TabelleAnlegen(const TabellenDatei& datei)
{
    // Created by the program for its owner only; SQLite gives the journals
    // the permissions of the database file.
    const bool neu = !QFileInfo::exists(datei.Pfad);
    if (!PrivateDateiAnlegen(datei.Pfad))
        return false;
    bool ok = false;
    {
        EinzelVerbindung v(datei.Pfad, kWarteMs);
        ok = v.offen() && v.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) &&
             v.exec(QStringLiteral("PRAGMA synchronous = EXTRA")) &&
             v.exec(QStringLiteral("BEGIN IMMEDIATE")) && v.exec(datei.ErstellenSql) &&
             v.exec(QStringLiteral("COMMIT"));
    }
    // A file is removed only if this call created it and it is still empty, so an existing file or
    // one that got content is never deleted.
    if (!ok && neu && QFileInfo(datei.Pfad).size() == 0)
        QFile::remove(datei.Pfad); // a missing file, not an empty database, as before
    return ok;
}

// m_Ordner is taken from the first file's folder and is used in messages for every file. *fehler
// is reset so that it holds only what this opening finds.
bool Tabellenspeicher::Oeffnen(const QVector<TabellenDatei>& dateien, TVeoFehler* fehler,
                               const QStringList& ungeprueft)
{
    Schliessen();
    m_Dateien = dateien;
    m_Ungeprueft = ungeprueft;
    m_Ordner = dateien.isEmpty() ? QString() : QFileInfo(dateien.first().Pfad).absolutePath();
    if (fehler)
        *fehler = TVeoFehler();
    return verbinden(fehler);
}

// Records a code in m_Grund for each unusable table and connects only the usable files. Tables
// listed in m_Ungeprueft skip quick_check once; the list is cleared afterwards, so every later
// reconnect checks all files.
bool Tabellenspeicher::verbinden(TVeoFehler* fehler)
{
    m_Grund.clear();
    QVector<TabellenDatei> brauchbar;
    QStringList gruende;
    QString ersteDatei;
    for (const TabellenDatei& d : m_Dateien) {
        const Untersuchung u = untersuchen(d.Pfad, d.Tabelle, !m_Ungeprueft.contains(d.Tabelle));
        if (u.befund == Befund::MitTabelle) {
            brauchbar.append(d);
            continue;
        }
        m_Grund.insert(d.Tabelle, u.code);
        if (u.befund == Befund::Fehlt && !QFileInfo(m_Ordner).isDir())
            continue; // the missing data folder has been reported already
        QString grund;
        switch (u.befund) {
        case Befund::Fehlt:
            grund = QStringLiteral("Die Datei „%1“ fehlt und konnte nicht angelegt werden. Bitte "
                                   "prüfen Sie, ob der Datenordner „%2“ beschreibbar ist.");
            break;
        case Befund::OhneTabelle:
        case Befund::LeereDatenbank:
            grund = QStringLiteral("Die Datei „%1“ enthält keine Tabelle „%3“. Sie wird nicht "
                                   "verwendet und nicht verändert. Bitte ersetzen Sie sie durch "
                                   "eine Datensicherung oder entfernen Sie sie; beim nächsten "
                                   "Start wird dann eine leere Tabelle angelegt.");
            break;
        case Befund::Unzugaenglich:
            grund = Ursache(u.code, QStringLiteral("%1"), QStringLiteral("%2"), u.text);
            break;
        default:
            grund = QStringLiteral("Die Datei „%1“ ist beschädigt oder keine Datenbank. Sie wird "
                                   "nicht verwendet und nicht verändert. Bitte stellen Sie die "
                                   "Datei aus einer Datensicherung wieder her oder entfernen Sie "
                                   "sie; beim nächsten Start wird dann eine leere Tabelle "
                                   "angelegt.");
            break;
        }
        // The order is fixed: %1 is the file, %2 the folder, %3 the table; each text uses only the
        // ones it needs.
        gruende.append(einsetzen(grund, {dateiName(d.Pfad), dateiName(m_Ordner), d.Tabelle}));
        if (ersteDatei.isEmpty())
            ersteDatei = dateiName(d.Pfad);
    }
    m_Ungeprueft.clear();
    if (fehler && !gruende.isEmpty())
        *fehler = {ersteDatei, QString(), gruende.join(QStringLiteral("\n\n")), QString()};
    // With no usable file there is no connection at all, and every table is unavailable.
    return !brauchbar.isEmpty() && anhaengen(brauchbar, fehler);
}

// The first usable file becomes "main", and each further one is attached with its table name as
// schema. A failed ATTACH leaves only that table unavailable; the rest go on and the call still
// returns true.
bool Tabellenspeicher::anhaengen(const QVector<TabellenDatei>& brauchbar, TVeoFehler* fehler)
{
    // Datei is set only while fehler->Leer() holds, so a file already named by verbinden stays the
    // one named. Causes are added after it, separated by blank lines.
    const auto fehlschlag = [&](const TabellenDatei& d, const QSqlError& e) {
        m_Grund.insert(d.Tabelle, SqliteCode(e));
        if (!fehler)
            return;
        const QString ursache =
            Ursache(SqliteCode(e), dateiName(d.Pfad), dateiName(m_Ordner), e.databaseText());
        if (fehler->Leer())
            fehler->Datei = dateiName(d.Pfad);
        fehler->Ursache +=
            (fehler->Ursache.isEmpty() ? QString() : QStringLiteral("\n\n")) + ursache;
    };
    // When opening fails, every usable table gets this failure's code, so bereitstellen and the
    // read and write calls report it. The registered name is still removed later by Schliessen.
    QSqlDatabase db = QSqlDatabase::addDatabase(kTreiber, m_Verbindung);
    db.setDatabaseName(brauchbar.first().Pfad);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWarteMs));
    if (!db.open()) {
        for (const TabellenDatei& d : brauchbar)
            m_Grund.insert(d.Tabelle, SqliteCode(db.lastError()));
        fehlschlag(brauchbar.first(), db.lastError());
        return false;
    }
    QSqlQuery q(db);
    QStringList schemata{QStringLiteral("main")};
    for (int i = 1; i < brauchbar.size(); ++i) {
        // The schema name goes into the text in double quotes; the path is bound as a parameter.
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(brauchbar[i].Tabelle));
        q.addBindValue(brauchbar[i].Pfad);
        if (!q.exec()) {
            fehlschlag(brauchbar[i], q.lastError());
            continue;
        }
        schemata.append(brauchbar[i].Tabelle);
        m_Verfuegbar.append(brauchbar[i].Tabelle);
    }
    // Added in front after the loop, so index 0 is always the table in "main", which Schema relies
    // on.
    m_Verfuegbar.prepend(brauchbar.first().Tabelle);
    // Rollback journals keep a transaction over attached files atomic; EXTRA
    // syncs the directory after the journal is deleted, so a commit survives
    // a power loss.
    for (const QString& s : schemata) {
        // The settings are given per schema, because journal mode and sync level are kept for each
        // attached file separately.
        q.exec(QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(s));
        q.exec(QStringLiteral("PRAGMA \"%1\".synchronous = EXTRA").arg(s));
    }
    return true;
}

void Tabellenspeicher::Schliessen()
{
    // Cached insert statements belong to the connection's handle, so they are finalized before the
    // connection is closed.
    for (sqlite3_stmt* st : std::as_const(m_Einfuegen))
        sqlite3_finalize(st);
    m_Einfuegen.clear();
    // Safe to call more than once: without a registered connection there is nothing more to do.
    if (!QSqlDatabase::contains(m_Verbindung))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_Verbindung, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_Verbindung);
    m_Verfuegbar.clear();
}

bool Tabellenspeicher::Verfuegbar(const QString& tabelle) const
{
    return m_Verfuegbar.contains(tabelle);
}

QString Tabellenspeicher::Datei(const QString& tabelle) const
{
    for (const TabellenDatei& d : m_Dateien)
        if (d.Tabelle == tabelle)
            return d.Pfad;
    // A table not among the files still gets a path: the data folder plus the table name and
    // ".db".
    return QDir(m_Ordner).filePath(tabelle + QStringLiteral(".db"));
}

QSqlDatabase Tabellenspeicher::Verbindung() const
{
    return QSqlDatabase::database(m_Verbindung, false);
}

// A table that is still unavailable after bereitstellen fails with the code recorded for it, or
// with SQLITE_CANTOPEN if none was recorded. Values are bound by position.
bool Tabellenspeicher::Lesen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                             const std::function<void(const QSqlQuery&)>& proZeile,
                             const QString& vorgang, TVeoFehler* fehler)
{
    const QString fehlt = bereitstellen({tabelle}, false);
    if (!fehlt.isEmpty())
        return Fehlschlag(fehler, fehlerBilden(vorgang, m_Grund.value(fehlt, SQLITE_CANTOPEN),
                                               Datei(fehlt), QString(), false));
    QSqlQuery q(Verbindung());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ok = ok && q.exec();
    while (ok && q.next())
        proZeile(q);
    // An error while stepping ends the loop at once and shows up only in lastError.
    if (ok && q.lastError().type() == QSqlError::NoError)
        return true;
    return Fehlschlag(fehler, fehlerBilden(vorgang, SqliteCode(q.lastError()), Datei(tabelle),
                                           q.lastError().databaseText(), false));
}

// Checks every file, including those unusable since the start, so a single report lists all
// problems. If quick_check itself fails, its error text is not "ok" and counts as damage.
bool Tabellenspeicher::SeitenPruefen(TVeoFehler* fehler)
{
    QStringList gruende;
    QString ersteDatei;
    const auto beschaedigt = [&](const QString& tabelle, const QString& grund) {
        gruende.append(grund.arg(dateiName(Datei(tabelle))));
        if (ersteDatei.isEmpty())
            ersteDatei = dateiName(Datei(tabelle));
    };
    for (const TabellenDatei& d : m_Dateien) {
        if (!m_Verfuegbar.contains(d.Tabelle)) {
            beschaedigt(d.Tabelle, QStringLiteral("Die Datei „%1“ wird seit dem Start nicht "
                                                  "verwendet (siehe die Meldung beim Start)."));
            continue;
        }
        QSqlQuery q(Verbindung());
        // Schema gives "main" for the first file and the attach name for the others.
        const QString ergebnis =
            q.exec(QStringLiteral("PRAGMA \"%1\".quick_check(1)").arg(Schema(d.Tabelle))) &&
                    q.next()
                ? q.value(0).toString()
                : q.lastError().databaseText();
        if (ergebnis != QLatin1String("ok"))
            beschaedigt(d.Tabelle,
                        QStringLiteral("Die Datei „%1“ ist beschädigt. Bitte beenden Sie VEK und "
                                       "stellen Sie die Datei aus einer Datensicherung wieder "
                                       "her."));
    }
    if (gruende.isEmpty())
        return true;
    return Fehlschlag(fehler, {ersteDatei,
                               QStringLiteral("Die Prüfung der Dateien hat Fehler "
                                              "gefunden."),
                               gruende.join(QStringLiteral("\n\n")), QString()});
}

// Reads through the raw sqlite3 handle, so each row's values are fetched without a QSqlQuery. If
// the driver does not give a sqlite3 handle, the base class does the work.
bool Tabellenspeicher::LesenZeilen(const QString& tabelle, const QString& sql,
                                   const QVariantList& werte,
                                   const std::function<void(const Datenzeile&)>& proZeile,
                                   const QString& vorgang, TVeoFehler* fehler)
{
    const QString fehlt = bereitstellen({tabelle}, false);
    if (!fehlt.isEmpty())
        return Fehlschlag(fehler, fehlerBilden(vorgang, m_Grund.value(fehlt, SQLITE_CANTOPEN),
                                               Datei(fehlt), QString(), false));
    sqlite3* db = sqliteVerbindung();
    if (!db)
        return Datenspeicher::LesenZeilen(tabelle, sql, werte, proZeile, vorgang, fehler);
    sqlite3_stmt* st = nullptr;
    // If preparing fails, st stays null and rc holds the error, so the code goes straight to the
    // error path; finalizing a null statement does nothing.
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        binden(st, werte.constData(), werte.size());
        const SqliteZeile zeile(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            proZeile(zeile);
    }
    // The message is read before finalize, which may change the connection's last error.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE)
        return true;
    // Only SQLITE_DONE means every row was read; a prepare or step error is reduced to its primary
    // code.
    return Fehlschlag(fehler, fehlerBilden(vorgang, rc & 0xff, Datei(tabelle), text, false));
}

// First bereitstellen, which reconnects if a file is read-only. Then BEGIN IMMEDIATE takes the
// write lock on every attached file, so "busy" shows up before any work. arbeit issues its
// statements through Ausfuehren or Einfuegen, which record a failure. If arbeit fails without
// recording one, code 0 gives the general message.
bool Tabellenspeicher::Schreiben(const QStringList& tabellen, const std::function<bool()>& arbeit,
                                 const QString& vorgang, TVeoFehler* fehler)
{
    const QString fehlt = bereitstellen(tabellen, true);
    if (!fehlt.isEmpty())
        return Fehlschlag(fehler, fehlerBilden(vorgang, m_Grund.value(fehlt, SQLITE_CANTOPEN),
                                               Datei(fehlt), QString(), true));
    m_FehlerCode = 0;
    m_FehlerTabelle = tabellen.value(0);
    m_FehlerText.clear();
    QSqlQuery steuerung(Verbindung());
    const auto scheitern = [&](int code, const QString& tabelle, const QString& text) {
        const Fehlerort ort = fehlerort(code, tabelle, tabellen);
        return Fehlschlag(fehler, fehlerBilden(vorgang, ort.code, ort.datei, text, true));
    };
    // QSqlDatabase::transaction() would send a deferred BEGIN.
    if (!steuerung.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return scheitern(SqliteCode(steuerung.lastError()), tabellen.value(0),
                         steuerung.lastError().databaseText());
    if (!arbeit()) {
        steuerung.exec(QStringLiteral("ROLLBACK"));
        return scheitern(m_FehlerCode, m_FehlerTabelle, m_FehlerText);
    }
    if (!steuerung.exec(QStringLiteral("COMMIT"))) {
        const int code = SqliteCode(steuerung.lastError());
        const QString text = steuerung.lastError().databaseText();
        // A COMMIT that failed, for example as busy, can leave the transaction open, so it is
        // rolled back before the failure is reported.
        steuerung.exec(QStringLiteral("ROLLBACK"));
        return scheitern(code, tabellen.value(0), text);
    }
    return true;
}

// Meant for arbeit inside Schreiben: a failure leaves its code, table and text for Schreiben's
// report.
bool Tabellenspeicher::Ausfuehren(QSqlQuery& abfrage, const QString& tabelle)
{
    if (abfrage.exec())
        return true;
    m_FehlerCode = SqliteCode(abfrage.lastError());
    m_FehlerTabelle = tabelle;
    m_FehlerText = abfrage.lastError().databaseText();
    return false;
}

// Prepared statements are cached by their SQL text in m_Einfuegen until Schliessen. operator[]
// first adds an empty entry, which is removed when preparing fails, so the next call tries again.
bool Tabellenspeicher::Einfuegen(const QString& tabelle, const QString& sql, const QVariant* werte,
                                 qsizetype anzahl, qint64* letzte)
{
    sqlite3* db = sqliteVerbindung();
    if (!db)
        return Datenspeicher::Einfuegen(tabelle, sql, werte, anzahl, letzte);
    const auto fehlschlag = [&] {
        m_FehlerCode = sqlite3_errcode(db) & 0xff;
        m_FehlerTabelle = tabelle;
        m_FehlerText = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    };
    sqlite3_stmt*& st = m_Einfuegen[sql];
    if (!st && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        m_Einfuegen.remove(sql);
        return fehlschlag();
    }
    binden(st, werte, anzahl);
    // For an INSERT, success is SQLITE_DONE; rowid is read from the connection right after it.
    const int rc = sqlite3_step(st);
    sqlite3_reset(st); // every value is bound anew by the next call
    if (rc != SQLITE_DONE)
        return fehlschlag();
    if (letzte)
        *letzte = sqlite3_last_insert_rowid(db);
    return true;
}

// A statement that ran but changed no row fails with kZeileFehlt; datensatz becomes the text that
// Ursache puts into %3.
bool Tabellenspeicher::AusfuehrenEineZeile(QSqlQuery& abfrage, const QString& tabelle,
                                           const QString& datensatz)
{
    if (!Ausfuehren(abfrage, tabelle))
        return false;
    if (abfrage.numRowsAffected() > 0)
        return true;
    m_FehlerCode = kZeileFehlt;
    m_FehlerTabelle = tabelle;
    m_FehlerText = datensatz;
    return false;
}

// Returns the first named table that is still unavailable, or an empty string when all are there.
// Example: table A recorded as SQLITE_BUSY triggers a reconnect; as SQLITE_CORRUPT it does not,
// and "A" is returned. A table with no recorded code counts as SQLITE_CANTOPEN, which is passing.
QString Tabellenspeicher::bereitstellen(const QStringList& tabellen, bool schreibend)
{
    // A file that was busy, unreadable or write-protected when the connection
    // was made may be usable now. SQLite keeps a file it could only open for
    // reading read-only for the connection's life, so connect anew: a retry
    // after the user has removed the cause then works without a restart.
    bool erneut = false;
    for (const QString& t : tabellen) {
        if (!Verfuegbar(t))
            erneut = erneut || voruebergehend(m_Grund.value(t, SQLITE_CANTOPEN));
        else if (schreibend && nurLesend(t))
            erneut = true;
    }
    if (erneut) {
        Schliessen();
        verbinden(nullptr); // what is still unusable fails the operation itself
    }
    for (const QString& t : tabellen)
        if (!Verfuegbar(t))
            return t;
    return {};
}

sqlite3* Tabellenspeicher::sqliteVerbindung() const
{
    const QVariant h = Verbindung().driver()->handle();
    // The QSQLITE driver gives its handle as a QVariant holding a sqlite3*. The type name is
    // checked before the cast; for any other content the result is nullptr, and callers fall back
    // to the base class.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

bool Tabellenspeicher::nurLesend(const QString& tabelle) const
{
    sqlite3* db = sqliteVerbindung();
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for an unknown schema; only
    // 1 counts.
    return db && sqlite3_db_readonly(db, Schema(tabelle).toUtf8().constData()) == 1;
}

QString Tabellenspeicher::Schema(const QString& tabelle) const
{
    // The table at index 0 of m_Verfuegbar was opened as "main"; the others go by the names they
    // were attached with.
    return tabelle == m_Verfuegbar.value(0) ? QStringLiteral("main") : tabelle;
}

Tabellenspeicher::Fehlerort Tabellenspeicher::fehlerort(int code, const QString& tabelle,
                                                        const QStringList& tabellen) const
{
    // SQLite's error does not name the file: BEGIN IMMEDIATE and COMMIT
    // concern every attached file, and a write-protected file or folder shows
    // as "readonly", "unable to open" or "disk I/O error" depending on when
    // the protection came.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // Each usable file is probed on a new connection with a zero wait, and the first one that
        // cannot be locked is named. The main connection holds no lock here, because Schreiben has
        // already rolled back or never began.
        for (const QString& t : m_Verfuegbar) {
            EinzelVerbindung v(Datei(t), 0);
            // EXCLUSIVE also meets a program that only reads.
            if (v.offen() && !v.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return {Datei(t), code};
        }
    } else if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_CANTOPEN ||
               code == SQLITE_IOERR) {
        // The failing table is checked first, then all tables of the operation; a file that is not
        // writable, or else the folder, is reported as SQLITE_READONLY, so the message says it is
        // write-protected.
        QStringList reihe{tabelle};
        reihe += tabellen;
        for (const QString& t : reihe)
            if (!QFileInfo(Datei(t)).isWritable())
                return {Datei(t), SQLITE_READONLY};
        if (!QFileInfo(m_Ordner).isWritable())
            return {Datei(tabelle), SQLITE_READONLY};
    }
    // Otherwise the code stays as it was, and the file of the failing table is named.
    return {Datei(tabelle), code};
}

TVeoFehler Tabellenspeicher::fehlerBilden(const QString& vorgang, int code, const QString& datei,
                                          const QString& text, bool schreibend) const
{
    // The follow-up text is set only for writes; reads leave it empty.
    TVeoFehler f{dateiName(datei), vorgang,
                 Ursache(code, dateiName(datei), dateiName(m_Ordner), text), QString()};
    if (schreibend)
        f.Folge = QStringLiteral("Es wurde nichts gespeichert. Die Änderungen bleiben im Programm "
                                 "erhalten und werden beim nächsten Speichern erneut geschrieben.");
    return f;
}

// kZeileFehlt is handled first and puts sqliteText into %3 instead of adding it at the end. For
// every other code the text is filled from file and folder, then SQLite's own message is added in
// parentheses. Example: SQLITE_FULL with folder "D:\x" says the disk of „D:\x“ is full.
QString Tabellenspeicher::Ursache(int sqliteCode, const QString& datei, const QString& ordner,
                                  const QString& sqliteText)
{
    if (sqliteCode == kZeileFehlt)
        return einsetzen(QStringLiteral("In der Datei „%1“ fehlt der Datensatz „%3“, der geändert "
                                        "oder gelöscht werden sollte: Die Datei wurde ausserhalb "
                                        "von VEK verändert oder ersetzt. Bitte prüfen Sie den "
                                        "Datenordner „%2“ und starten Sie VEK neu."),
                         {datei, ordner, sqliteText});
    QString s;
    switch (sqliteCode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        s = QStringLiteral("Die Datei „%1“ wird von einem anderen Programm verwendet. Bitte "
                           "schliessen Sie das andere Programm und versuchen Sie es erneut.");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        s = QStringLiteral("Die Datei „%1“ oder der Datenordner „%2“ ist schreibgeschützt. Bitte "
                           "prüfen Sie die Schreibrechte und versuchen Sie es erneut.");
        break;
    case SQLITE_CANTOPEN:
        s = QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden. Bitte prüfen Sie, ob der "
                           "Datenordner „%2“ vorhanden und beschreibbar ist.");
        break;
    case SQLITE_FULL:
        s = QStringLiteral("Der Datenträger des Datenordners „%2“ ist voll (Datei „%1“). Bitte "
                           "schaffen Sie freien Speicherplatz und versuchen Sie es erneut.");
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        s = QStringLiteral("Die Datei „%1“ ist beschädigt oder keine Datenbank. Bitte stellen Sie "
                           "sie aus einer Datensicherung wieder her.");
        break;
    case SQLITE_IOERR:
        s = QStringLiteral("Beim Lesen oder Schreiben der Datei „%1“ ist ein Fehler des "
                           "Datenträgers aufgetreten. Bitte prüfen Sie den Datenträger.");
        break;
    case SQLITE_CONSTRAINT:
        s = QStringLiteral("Die Datei „%1“ hat einen Datensatz abgelehnt, weil ein Pflichtfeld "
                           "leer ist oder eine Nummer doppelt vorkäme.");
        break;
    default:
        s = QStringLiteral("Beim Zugriff auf die Datei „%1“ ist ein Fehler aufgetreten.");
        break;
    }
    s = einsetzen(s, {datei, ordner});
    if (!sqliteText.isEmpty())
        s += QStringLiteral(" (SQLite: %1)").arg(sqliteText);
    return s;
}
