#include "Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFileDevice::Permissions kNurBesitzer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

bool PrivatenOrdnerAnlegen(const QString& pfad)
{
    const QString ordner = QFileInfo(QDir::cleanPath(pfad)).absoluteFilePath();
    if (QFileInfo(ordner).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(ordner).absolutePath()))
        return false;
    // Created with its permissions at once: no moment in which others could open it.
    return QDir().mkdir(ordner, kNurBesitzer | QFileDevice::ExeOwner) ||
           QFileInfo(ordner).isDir(); // created meanwhile by someone else
}

bool PrivateDateiAnlegen(const QString& pfad)
{
    if (QFileInfo::exists(pfad))
        return true;
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, kNurBesitzer) ||
           QFileInfo::exists(pfad);
}
