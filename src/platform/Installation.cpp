#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>

namespace {
Installation g_Aktuell; // filled by aktuell() or setzen(), not at static initialisation
bool g_Gesetzt = false;

// The "Name=Wert" lines outside any section or in [General]. Not QSettings:
// its INI escapes would read "C:\Vek" as "C:ek" and a password with a comma
// as a list, which nobody editing the file by hand expects.
QHash<QString, QString> eintraegeLesen(const QString& pfad)
{
    QHash<QString, QString> eintraege;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return eintraege;
    QTextStream text(&datei); // UTF-8; skips a byte order mark
    bool allgemein = true;
    QString zeile;
    while (text.readLineInto(&zeile)) {
        zeile = zeile.trimmed();
        if (zeile.startsWith(QLatin1Char('['))) {
            allgemein = zeile.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const bool kommentar =
            zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#'));
        if (allgemein && !kommentar && gleich > 0)
            eintraege.insert(zeile.left(gleich).trimmed(), zeile.mid(gleich + 1).trimmed());
    }
    return eintraege;
}
} // namespace

QString Installation::StandardDatenordner()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Vek");
#else
    QString basis = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (basis.isEmpty())
        basis = QDir::homePath();
    return QDir::cleanPath(basis + QStringLiteral("/Vek"));
#endif
}

Installation Installation::mitWerten(const QString& datenordner, const QString& initialesPasswort)
{
    Installation i;
    i.m_Datenordner = datenordner.isEmpty() ? StandardDatenordner()
                                            : QDir::cleanPath(QDir(datenordner).absolutePath());
    i.m_InitialesPasswort = initialesPasswort;
    return i;
}

Installation Installation::ausDatei(const QString& pfad)
{
    const QHash<QString, QString> eintraege = eintraegeLesen(pfad);
    QString ordner = QDir::fromNativeSeparators(eintraege.value(QStringLiteral("Datenordner")));
    // "~" is the home folder, as in a shell.
    if (ordner == QLatin1String("~") || ordner.startsWith(QLatin1String("~/")))
        ordner = QDir::homePath() + ordner.mid(1);
    // Relative to the file, not to wherever the program happened to be started.
    if (!ordner.isEmpty())
        ordner = QFileInfo(pfad).absoluteDir().absoluteFilePath(ordner);
    Installation i = mitWerten(ordner, eintraege.value(QStringLiteral("InitialesPasswort")));
    i.m_Datei = pfad;
    return i;
}

Installation Installation::suchen()
{
    return suchen(QCoreApplication::applicationDirPath());
}

Installation Installation::suchen(const QString& programmOrdner)
{
    QString pfad = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                          QStringLiteral("vek/vek.conf"));
    if (pfad.isEmpty() && !programmOrdner.isEmpty()) { // empty without QCoreApplication
        const QString neben = QDir(programmOrdner).filePath(QStringLiteral("vek.conf"));
        if (QFileInfo::exists(neben))
            pfad = neben;
    }
    return pfad.isEmpty() ? mitWerten(QString(), QString()) : ausDatei(pfad);
}

const Installation& Installation::aktuell()
{
    if (!g_Gesetzt) {
        g_Aktuell = suchen();
        g_Gesetzt = true;
    }
    return g_Aktuell;
}

void Installation::setzen(const Installation& installation)
{
    g_Aktuell = installation;
    g_Gesetzt = true;
}
