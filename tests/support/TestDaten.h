#pragma once
// Test support of the data tests, on the data library alone: temporary data
// folders, write protection that also holds for root, and SQL run on a table
// file past the program.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TVeObDatenModul;

// A temporary data folder set as the installation's data folder, with the
// initial password "123456". The data module is created on demand.
class TestDatenordner
{
public:
    TestDatenordner();
    ~TestDatenordner();

    QString Pfad() const { return m_Dir.path(); }
    QString Datei(const QString& name) const;
    // Creates (or re-creates) the data module over the folder.
    TVeObDatenModul& Modul();
    void ModulSchliessen();

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<TVeObDatenModul> m_Modul;
};

// Makes a file or folder unwritable, also for root (chattr +i); false when
// the file system does not allow it. Lifted by SchreibschutzAufheben.
bool SchreibschutzSetzen(const QString& pfad);
void SchreibschutzAufheben(const QString& pfad);

// Runs SQL on one table file through a connection of its own, past the
// program's. Rows come back as "a|b|c" (NULL as "NULL"); a failure as a row
// "FEHLER: <cause>". A write-protected file (geschuetzt) is read as it lies:
// the journal a failed write leaves behind could not be rolled back by this
// connection, and the failed write changed nothing.
QStringList SqlAusfuehren(const QString& datei, const QString& anweisung, bool geschuetzt = false);
