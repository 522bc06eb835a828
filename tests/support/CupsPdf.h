#pragma once
// What the PDF printer of the test spooler (cups-pdf) has written: its
// folder and the files in it with their time of change. cups-pdf writes the
// next job of the same title over the file, so a new print shows as a file
// that is new or changed since a look taken before.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QString>

inline const QString kCupsPdfAblage = QStringLiteral("/var/spool/cups-pdf");

inline QHash<QString, QDateTime> cupsPdfDateien()
{
    QHash<QString, QDateTime> dateien;
    QDirIterator it(kCupsPdfAblage, {QStringLiteral("*.pdf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        dateien.insert(it.filePath(), it.fileInfo().lastModified());
    }
    return dateien;
}
