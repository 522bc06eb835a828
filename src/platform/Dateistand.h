#pragma once
// What the table files looked like when the program last ended cleanly.
//
// Checking every page of every file at each start costs time that grows
// with the bazaar, and finds nothing in a file nobody touched since it was
// last closed cleanly. The program therefore notes each file's size, change
// time and inode at its clean end (Festhalten) and takes the note away at
// its start (Uebernehmen), so that a run that does not end cleanly leaves
// none. A file is Unveraendert only when the note was there and names it as
// it still is, and no journal of an interrupted write lies beside it; every
// other file is checked. The change time (ctime) cannot be set back by
// copying or touching, so a file replaced or written by another program,
// even with its old modification time, counts as changed.

#include <QHash>
#include <QString>
#include <QStringList>

class Dateistand
{
public:
    // The note in the given folder.
    explicit Dateistand(const QString& ordner);

    // Reads the note of the last clean end and removes it from the folder.
    void Uebernehmen();
    // The file is as it was noted at the last clean end.
    bool Unveraendert(const QString& pfad) const;
    // Notes the files as they are now; false when the note could not be
    // written (the next start then checks every file).
    bool Festhalten(const QStringList& pfade) const;

    // The note's file name in the data folder.
    static QString Dateiname();

private:
    static QString merkmale(const QString& pfad);

    QString m_Pfad;
    QHash<QString, QString> m_Vermerkt; // file name -> its marks
};
