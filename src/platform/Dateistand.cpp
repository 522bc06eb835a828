/*
 * Writes, reads and compares a note of each table file's size, change time and inode. The note is
 * one text file in the data folder with one line per file: its name, a tab, then its marks.
 * Unveraendert consults only what Uebernehmen loaded, so before that call it reports every file as
 * changed.
 */
#include "Dateistand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

Dateistand::Dateistand(const QString& ordner) : m_Pfad(QDir(ordner).filePath(Dateiname())) {}

QString Dateistand::Dateiname()
{
    return QStringLiteral("Dateistand.txt");
}

QString Dateistand::merkmale(const QString& pfad)
{
    struct stat s = {};
    if (stat(QFile::encodeName(pfad).constData(), &s) != 0)
        return {};
    // Nanoseconds are padded to nine digits so that the text compares exactly, e.g. size 4096,
    // ctime 12 s and 5 ns, inode 77 give "4096 12.000000005 77".
    return QStringLiteral("%1 %2.%3 %4")
        .arg(s.st_size)
        .arg(s.st_ctim.tv_sec)
        .arg(s.st_ctim.tv_nsec, 9, 10, QLatin1Char('0'))
        .arg(s.st_ino);
}

void Dateistand::Uebernehmen()
{
    m_Vermerkt.clear();
    QFile f(m_Pfad);
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const qsizetype tab = zeile.indexOf('\t');
        // A line without a tab, or one starting with it, names no file and is skipped.
        if (tab > 0)
            m_Vermerkt.insert(QString::fromUtf8(zeile.left(tab)),
                              QString::fromUtf8(zeile.mid(tab + 1)));
    }
    f.close();
    // Should it stay (no right to remove it), nothing may rely on it.
    if (!QFile::remove(m_Pfad))
        m_Vermerkt.clear();
}

bool Dateistand::Unveraendert(const QString& pfad) const
{
    const QString name = QFileInfo(pfad).fileName();
    const QString m = merkmale(pfad);
    // A file that stat cannot read yields empty marks and therefore counts as changed.
    return !m.isEmpty() && m_Vermerkt.value(name) == m &&
           !QFileInfo::exists(pfad + QStringLiteral("-journal"));
}

bool Dateistand::Festhalten(const QStringList& pfade) const
{
    QByteArray text;
    for (const QString& pfad : pfade) {
        const QString m = merkmale(pfad);
        if (!m.isEmpty())
            text +=
                (QFileInfo(pfad).fileName() + QLatin1Char('\t') + m + QLatin1Char('\n')).toUtf8();
    }
    QSaveFile f(m_Pfad);
    // QSaveFile replaces the note only on commit, so a failed write leaves no half-written note.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}
