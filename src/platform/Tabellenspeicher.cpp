#include "Tabellenspeicher.h"

#include "Meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <sqlite3.h>

namespace {

const QString kTreiber = QStringLiteral("QSQLITE");
const int kWarteMs = 2000; // how long a write waits for a lock held by another program

int g_Zaehler = 0;

QString eindeutigerName(const QString& art)
{
    return QStringLiteral("vek-%1-%2").arg(art).arg(++g_Zaehler);
}

// A short-lived connection of its own to one file; removed with the object.
class EinzelVerbindung
{
public:
    EinzelVerbindung(const QString& pfad, int warteMs)
        : m_Name(eindeutigerName(QStringLiteral("einzeln")))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kTreiber, m_Name);
        db.setDatabaseName(pfad);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(warteMs));
        m_Offen = db.open();
    }
    ~EinzelVerbindung()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_Name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_Name);
    }
    bool offen() const { return m_Offen; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_Name, false); }
    bool exec(const QString& sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }

private:
    QString m_Name;
    bool m_Offen = false;
};

QString dateiName(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

} // namespace

int SqliteCode(const QSqlError& fehler)
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : SQLITE_ERROR;
}

Tabellenspeicher::Tabellenspeicher() : m_Verbindung(eindeutigerName(QStringLiteral("tabellen"))) {}

Tabellenspeicher::~Tabellenspeicher()
{
    Schliessen();
}

Tabellenspeicher::Befund Tabellenspeicher::Pruefen(const QString& pfad, const QString& tabelle)
{
    if (!QFileInfo::exists(pfad))
        return Befund::Fehlt;
    EinzelVerbindung v(pfad, kWarteMs);
    if (!v.offen())
        return Befund::KeineDatenbank;
    QSqlQuery q(v.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return Befund::KeineDatenbank;
    bool irgendeine = false;
    while (q.next()) {
        irgendeine = true;
        if (q.value(0).toString() == tabelle)
            return Befund::MitTabelle;
    }
    if (q.lastError().type() != QSqlError::NoError)
        return Befund::KeineDatenbank;
    return irgendeine ? Befund::OhneTabelle : Befund::LeereDatenbank;
}

bool Tabellenspeicher::TabelleAnlegen(const TabellenDatei& datei)
{
    EinzelVerbindung v(datei.Pfad, kWarteMs);
    return v.offen() && v.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) &&
           v.exec(QStringLiteral("PRAGMA synchronous = EXTRA")) &&
           v.exec(QStringLiteral("BEGIN IMMEDIATE")) && v.exec(datei.ErstellenSql) &&
           v.exec(QStringLiteral("COMMIT"));
}

bool Tabellenspeicher::Oeffnen(const QVector<TabellenDatei>& dateien)
{
    Schliessen();
    m_Dateien = dateien;
    m_Ordner = dateien.isEmpty() ? QString() : QFileInfo(dateien.first().Pfad).absolutePath();

    QVector<TabellenDatei> brauchbar;
    QStringList gruende;
    for (const TabellenDatei& d : dateien) {
        const Befund b = Pruefen(d.Pfad, d.Tabelle);
        if (b == Befund::MitTabelle) {
            brauchbar.append(d);
            continue;
        }
        QString grund;
        switch (b) {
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
        default:
            grund = QStringLiteral("Die Datei „%1“ ist beschädigt oder keine Datenbank. Sie wird "
                                   "nicht verwendet und nicht verändert. Bitte stellen Sie die "
                                   "Datei aus einer Datensicherung wieder her oder entfernen Sie "
                                   "sie; beim nächsten Start wird dann eine leere Tabelle "
                                   "angelegt.");
            break;
        }
        gruende.append(grund.arg(dateiName(d.Pfad), dateiName(m_Ordner), d.Tabelle));
    }
    if (!gruende.isEmpty())
        MeldungFehler(gruende.join(QStringLiteral("\n\n")));
    if (brauchbar.isEmpty())
        return false;

    QSqlDatabase db = QSqlDatabase::addDatabase(kTreiber, m_Verbindung);
    db.setDatabaseName(brauchbar.first().Pfad);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWarteMs));
    if (!db.open()) {
        MeldungFehler(Ursache(SqliteCode(db.lastError()), dateiName(brauchbar.first().Pfad),
                              dateiName(m_Ordner), db.lastError().databaseText()));
        return false;
    }
    QSqlQuery q(db);
    QStringList schemata{QStringLiteral("main")};
    for (int i = 1; i < brauchbar.size(); ++i) {
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(brauchbar[i].Tabelle));
        q.addBindValue(brauchbar[i].Pfad);
        if (!q.exec()) {
            MeldungFehler(Ursache(SqliteCode(q.lastError()), dateiName(brauchbar[i].Pfad),
                                  dateiName(m_Ordner), q.lastError().databaseText()));
            continue;
        }
        schemata.append(brauchbar[i].Tabelle);
        m_Verfuegbar.append(brauchbar[i].Tabelle);
    }
    m_Verfuegbar.prepend(brauchbar.first().Tabelle);
    // Rollback journals keep a transaction over attached files atomic; EXTRA
    // syncs the directory after the journal is deleted, so a commit survives
    // a power loss.
    for (const QString& s : schemata) {
        q.exec(QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(s));
        q.exec(QStringLiteral("PRAGMA \"%1\".synchronous = EXTRA").arg(s));
    }
    return true;
}

void Tabellenspeicher::Schliessen()
{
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
    return QDir(m_Ordner).filePath(tabelle + QStringLiteral(".db"));
}

QString Tabellenspeicher::Ordner() const
{
    return m_Ordner;
}

QSqlDatabase Tabellenspeicher::Verbindung() const
{
    return QSqlDatabase::database(m_Verbindung, false);
}

bool Tabellenspeicher::Lesen(const QString& tabelle, const QString& sql, const QVariantList& werte,
                             const std::function<void(const QSqlQuery&)>& proZeile,
                             const QString& vorgang)
{
    if (!Verfuegbar(tabelle)) {
        melden(vorgang, SQLITE_NOTADB, Datei(tabelle), QString(), false);
        return false;
    }
    QSqlQuery q(Verbindung());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ok = ok && q.exec();
    while (ok && q.next())
        proZeile(q);
    if (ok && q.lastError().type() == QSqlError::NoError)
        return true;
    melden(vorgang, SqliteCode(q.lastError()), Datei(tabelle), q.lastError().databaseText(),
           false);
    return false;
}

bool Tabellenspeicher::Schreiben(const QStringList& tabellen, const std::function<bool()>& arbeit,
                                 const QString& vorgang)
{
    for (const QString& t : tabellen) {
        if (!Verfuegbar(t)) {
            melden(vorgang, SQLITE_NOTADB, Datei(t), QString(), true);
            return false;
        }
    }
    m_FehlerCode = 0;
    QSqlQuery steuerung(Verbindung());
    // QSqlDatabase::transaction() would send a deferred BEGIN.
    if (!steuerung.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        const int code = SqliteCode(steuerung.lastError());
        melden(vorgang, code, schuldigeDatei(code, tabellen),
               steuerung.lastError().databaseText(), true);
        return false;
    }
    if (!arbeit()) {
        steuerung.exec(QStringLiteral("ROLLBACK"));
        melden(vorgang, m_FehlerCode, Datei(m_FehlerTabelle), m_FehlerText, true);
        return false;
    }
    if (!steuerung.exec(QStringLiteral("COMMIT"))) {
        const int code = SqliteCode(steuerung.lastError());
        const QString text = steuerung.lastError().databaseText();
        steuerung.exec(QStringLiteral("ROLLBACK"));
        melden(vorgang, code, schuldigeDatei(code, tabellen), text, true);
        return false;
    }
    return true;
}

bool Tabellenspeicher::Ausfuehren(QSqlQuery& abfrage, const QString& tabelle)
{
    if (abfrage.exec())
        return true;
    m_FehlerCode = SqliteCode(abfrage.lastError());
    m_FehlerTabelle = tabelle;
    m_FehlerText = abfrage.lastError().databaseText();
    return false;
}

QString Tabellenspeicher::schuldigeDatei(int code, const QStringList& tabellen) const
{
    // BEGIN IMMEDIATE and COMMIT concern every attached file; find the one
    // that stands in the way, so the message can name it.
    for (const QString& t : m_Verfuegbar) {
        const QString pfad = Datei(t);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            EinzelVerbindung v(pfad, 0);
            if (v.offen() && !v.exec(QStringLiteral("BEGIN IMMEDIATE")))
                return pfad;
        } else if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_CANTOPEN) {
            QFile f(pfad);
            if (!f.open(QIODevice::ReadWrite))
                return pfad;
        }
    }
    return Datei(tabellen.isEmpty() ? m_Verfuegbar.value(0) : tabellen.first());
}

void Tabellenspeicher::melden(const QString& vorgang, int code, const QString& datei,
                              const QString& text, bool schreibend) const
{
    QString meldung = vorgang + QStringLiteral("\n\n") +
                      Ursache(code, dateiName(datei), dateiName(m_Ordner), text);
    if (schreibend)
        meldung += QStringLiteral("\n\nEs wurde nichts gespeichert. Die Änderungen bleiben im "
                                  "Programm erhalten und werden beim nächsten Speichern erneut "
                                  "geschrieben.");
    MeldungFehler(meldung);
}

QString Tabellenspeicher::Ursache(int sqliteCode, const QString& datei, const QString& ordner,
                                  const QString& sqliteText)
{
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
    s = s.arg(datei, ordner);
    if (!sqliteText.isEmpty())
        s += QStringLiteral(" (SQLite: %1)").arg(sqliteText);
    return s;
}
