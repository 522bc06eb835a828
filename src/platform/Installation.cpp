#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

namespace {
Installation g_Aktuell; // filled by aktuell() or setzen(), not at static initialisation
bool g_Gesetzt = false;

// The "Name=Wert" lines by section: "" holds those outside any section and
// in [General]. Not QSettings: its INI escapes would read "C:\Vek" as "C:ek"
// and a password with a comma as a list, which nobody editing the file by
// hand expects. Section names are compared without regard to case.
using Eintraege = QHash<QString, QHash<QString, QString>>;

Eintraege eintraegeLesen(const QString& pfad)
{
    Eintraege eintraege;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return eintraege;
    QTextStream text(&datei); // UTF-8; skips a byte order mark
    QString abschnitt;
    QString zeile;
    while (text.readLineInto(&zeile)) {
        zeile = zeile.trimmed();
        if (zeile.startsWith(QLatin1Char('['))) {
            abschnitt = zeile.mid(1, zeile.indexOf(QLatin1Char(']')) - 1).trimmed().toLower();
            if (abschnitt == QLatin1String("general"))
                abschnitt.clear();
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const bool kommentar =
            zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#'));
        if (!kommentar && gleich > 0)
            eintraege[abschnitt].insert(zeile.left(gleich).trimmed(),
                                        zeile.mid(gleich + 1).trimmed());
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
    i.m_Kasse = StandardKasse();
    return i;
}

QString Installation::StandardKasse()
{
    const QString rechner = QSysInfo::machineHostName();
    return rechner.isEmpty() ? QStringLiteral("Kasse") : rechner;
}

void Installation::ServerSetzen(const ServerDaten& server)
{
    m_Server = server;
}

void Installation::KasseSetzen(const QString& name)
{
    m_Kasse = name.isEmpty() ? StandardKasse() : name;
}

Installation Installation::ausDatei(const QString& pfad)
{
    const Eintraege alle = eintraegeLesen(pfad);
    const QHash<QString, QString> eintraege = alle.value(QString());
    QString ordner = QDir::fromNativeSeparators(eintraege.value(QStringLiteral("Datenordner")));
    // "~" is the home folder, as in a shell.
    if (ordner == QLatin1String("~") || ordner.startsWith(QLatin1String("~/")))
        ordner = QDir::homePath() + ordner.mid(1);
    // Relative to the file, not to wherever the program happened to be started.
    if (!ordner.isEmpty())
        ordner = QFileInfo(pfad).absoluteDir().absoluteFilePath(ordner);
    Installation i = mitWerten(ordner, eintraege.value(QStringLiteral("InitialesPasswort")));
    i.m_Datei = pfad;
    const QHash<QString, QString> server = alle.value(QStringLiteral("server"));
    i.m_Server.Host = server.value(QStringLiteral("Host"));
    i.m_Server.Port = server.value(QStringLiteral("Port"));
    i.m_Server.Datenbank = server.value(QStringLiteral("Datenbank"));
    i.m_Server.Benutzer = server.value(QStringLiteral("Benutzer"));
    const QString kasse = alle.value(QStringLiteral("kasse")).value(QStringLiteral("Name"));
    if (!kasse.isEmpty())
        i.m_Kasse = kasse;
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
