/*
 * Creates folders and files with owner-only permissions and narrows existing ones that belong to
 * the running user. The shared test eigenes guards every change to existing permissions, so an
 * item of another user, or any item outside Unix, keeps its permissions.
 */
#include "Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr QFileDevice::Permissions kNurBesitzer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool eigenes(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    (void)info;
    // Outside Unix nothing counts as the user's own, so existing folders and files are never
    // narrowed there.
    return false;
#endif
}
} // namespace

bool PrivatenOrdnerAnlegen(const QString& pfad)
{
    const QString ordner = QFileInfo(QDir::cleanPath(pfad)).absoluteFilePath();
    const QFileInfo info(ordner);
    if (info.isDir()) {
        constexpr QFileDevice::Permissions kAndere =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Only group and other bits are cleared and the owner's bits stay, e.g. 0755 becomes 0700.
        if (eigenes(info) && (info.permissions() & kAndere))
            QFile::setPermissions(ordner, info.permissions() & ~kAndere);
        return true;
    }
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
    // NewOnly fails if the file appeared after the check; its existence then still counts as
    // success.
    return datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, kNurBesitzer) ||
           QFileInfo::exists(pfad);
}

bool NurFuerBesitzer(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists() || !eigenes(info))
        return false;
    return QFile::setPermissions(pfad, kNurBesitzer);
}
