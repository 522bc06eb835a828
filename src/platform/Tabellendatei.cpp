#include "Tabellendatei.h"

namespace Tabellendatei {

QStringList Endungen()
{
    return {QStringLiteral("xlsx"), QStringLiteral("ods"), QStringLiteral("csv"),
            QStringLiteral("txt")};
}

QString Kopfschluessel(const QString& text)
{
    return text.toLower();
}

bool Lesen(const QString& pfad, Tabelle& tabelle, QString* fehler, const QStringList&,
           const Grenzen&)
{
    tabelle.Zeilen.clear();
    if (fehler)
        *fehler = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(pfad);
    return false;
}

} // namespace Tabellendatei
