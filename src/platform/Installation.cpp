#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
Installation g_Aktuell = Installation::mitWerten(QString(), QString());
bool g_Gesetzt = false;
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
    QSettings ini(pfad, QSettings::IniFormat);
    Installation i = mitWerten(ini.value(QStringLiteral("Datenordner")).toString().trimmed(),
                               ini.value(QStringLiteral("InitialesPasswort")).toString());
    i.m_Datei = pfad;
    return i;
}

Installation Installation::suchen()
{
    QString pfad = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                          QStringLiteral("vek/vek.conf"));
    if (pfad.isEmpty()) {
        const QString neben = QCoreApplication::applicationDirPath() + QStringLiteral("/vek.conf");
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
