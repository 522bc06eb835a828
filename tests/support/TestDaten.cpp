/*
 * Provides test helpers for the data tests. TestDatenordner holds a temporary folder that it
 * registers as the installation's data folder on construction, and it opens the data module over
 * that folder lazily. The two write-protection functions switch between plain permission bits and
 * the immutable attribute, depending on whether the process runs as root. SqlAusfuehren opens its
 * own SQLite connection for each call and collects the result rows through a row callback.
 */
#include "TestDaten.h"

#include "data/VebDmo.h"
#include "platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <sqlite3.h>
#include <unistd.h>

TestDatenordner::TestDatenordner()
{
    // Registered at construction, so that the data module created later by Modul() already finds
    // this folder as the data folder.
    Installation::setzen(Installation::mitWerten(m_Dir.path(), QStringLiteral("123456")));
}

TestDatenordner::~TestDatenordner()
{
    // Closes the data module while the temporary folder it works in still exists.
    m_Modul.reset();
}

QString TestDatenordner::Datei(const QString& name) const
{
    return QDir(m_Dir.path()).filePath(name);
}

TVeObDatenModul& TestDatenordner::Modul()
{
    // Only creates a module when none is open, so repeated calls return the same module until
    // ModulSchliessen resets it.
    if (!m_Modul) {
        m_Modul = std::make_unique<TVeObDatenModul>(m_Dir.path());
    }
    return *m_Modul;
}

void TestDatenordner::ModulSchliessen()
{
    m_Modul.reset();
}

bool SchreibschutzSetzen(const QString& pfad)
{
    // Root ignores permission bits, so only the immutable attribute stops root from writing.
    if (geteuid() != 0) {
        // Clears every write bit and keeps read and execute bits, so a folder can still be listed
        // and entered.
        const QFile::Permissions nurLesen = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                            QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        return QFile::setPermissions(pfad, nurLesen);
    }
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), pfad}) == 0;
}

void SchreibschutzAufheben(const QString& pfad)
{
    if (geteuid() != 0) {
        // Adds back only the owner's write bit, which is enough for the test process that owns the
        // file.
        QFile::setPermissions(pfad, QFile::permissions(pfad) | QFile::WriteOwner);
        return;
    }
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), pfad});
}

namespace {

// Called by sqlite3_exec once per result row. It appends the row, for example "1|NULL|abc", and
// returns 0 so that the statement runs on to the end.
int zeileMerken(void* ziel, int spalten, char** werte, char**)
{
    QStringList felder;
    for (int i = 0; i < spalten; ++i)
        felder.append(werte[i] ? QString::fromUtf8(werte[i]) : QStringLiteral("NULL"));
    static_cast<QStringList*>(ziel)->append(felder.join(QLatin1Char('|')));
    return 0;
}

} // namespace

QStringList SqlAusfuehren(const QString& datei, const QString& anweisung, bool geschuetzt)
{
    QStringList zeilen;
    sqlite3* db = nullptr;
    const QByteArray name =
        geschuetzt ? QUrl::fromLocalFile(datei).toEncoded() + "?immutable=1" : datei.toUtf8();
    const int art = geschuetzt ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(name.constData(), &db, art, nullptr) == SQLITE_OK) {
        // The test prepares and reads the files; it needs no disk sync.
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        char* fehler = nullptr;
        if (sqlite3_exec(db, anweisung.toUtf8().constData(), zeileMerken, &zeilen, &fehler) !=
            SQLITE_OK)
            zeilen.append(QStringLiteral("FEHLER: ") + QString::fromUtf8(fehler));
        // Also called when there is no message, because sqlite3_free accepts a null pointer.
        sqlite3_free(fehler);
    } else {
        zeilen.append(QStringLiteral("FEHLER: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Also runs when the open failed, which releases a handle that sqlite3_open_v2 may have left
    // in db.
    sqlite3_close(db);
    return zeilen;
}
