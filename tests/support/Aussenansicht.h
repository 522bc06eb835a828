#pragma once
// A connection of its own over the four table files, to see what the files
// hold regardless of the program's connection and its cache.
//
// The files are attached under their table names; a file that cannot be
// attached (not a database, locked) is left out and named by Inhalt. Only
// reads are run, so the one thing the connection may write is what every
// open does: rolling back a hot journal that a crash or a failed commit left.

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

class Aussenansicht
{
public:
    explicit Aussenansicht(const QString& ordner)
        : m_Name(QStringLiteral("aussenansicht-%1").arg(++zaehler()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_Name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        for (const QString& t : Tabellen()) {
            const QString pfad = QDir(ordner).filePath(t + QStringLiteral(".db"));
            QSqlQuery q(db);
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(t));
            q.addBindValue(pfad);
            // ATTACH would create a missing file.
            if (QFileInfo::exists(pfad) && q.exec())
                m_Angehaengt.append(t);
        }
    }
    ~Aussenansicht()
    {
        QSqlDatabase::database(m_Name, false).close();
        QSqlDatabase::removeDatabase(m_Name);
    }
    Aussenansicht(const Aussenansicht&) = delete;
    Aussenansicht& operator=(const Aussenansicht&) = delete;

    static QStringList Tabellen()
    {
        return {QStringLiteral("Personen"),  QStringLiteral("Anbieter"),
                QStringLiteral("Artikel"),   QStringLiteral("BoersenInfo"),
                QStringLiteral("Verkaeufe"), QStringLiteral("Kontakte")};
    }
    bool Angehaengt(const QString& tabelle) const { return m_Angehaengt.contains(tabelle); }

    // The first column of every row; empty after an error (see Fehler).
    QVariantList Spalte(const QString& sql)
    {
        QVariantList werte;
        QSqlQuery q(QSqlDatabase::database(m_Name, false));
        if (!q.exec(sql)) {
            m_Fehler = q.lastError().text();
            return werte;
        }
        while (q.next())
            werte.append(q.value(0));
        return werte;
    }
    QVariant Wert(const QString& sql) { return Spalte(sql).value(0); }
    QString Fehler() const { return m_Fehler; }

    // Every row of the four tables, in stored order, as text.
    QString Inhalt()
    {
        QStringList zeilen;
        for (const QString& t : Tabellen()) {
            zeilen.append(QStringLiteral("[%1]").arg(t));
            QSqlQuery q(QSqlDatabase::database(m_Name, false));
            if (!Angehaengt(t) ||
                !q.exec(QStringLiteral("SELECT * FROM %1.%1 ORDER BY rowid").arg(t))) {
                zeilen.append(QStringLiteral("<nicht lesbar>"));
                continue;
            }
            while (q.next()) {
                QStringList felder;
                for (int i = 0; i < q.record().count(); ++i)
                    felder.append(q.value(i).toString());
                zeilen.append(felder.join(QLatin1Char('|')));
            }
        }
        return zeilen.join(QLatin1Char('\n'));
    }

private:
    static int& zaehler()
    {
        static int n = 0;
        return n;
    }

    QString m_Name;
    QStringList m_Angehaengt;
    QString m_Fehler;
};
