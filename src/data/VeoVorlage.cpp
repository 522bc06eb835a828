#include "VeoVorlage.h"

#include "VeoPersonenListe.h"

namespace VeoVorlage {

QString AnbieterDateiName(const QString& vorsatz, const TVeoPersonen& anbieter,
                          const QString& endung)
{
    QString initialen;
    for (const QChar c : anbieter.Initialen.trimmed())
        if (c.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(c))
            initialen.append(c);
    QString name = QStringLiteral("%1 %2")
                       .arg(vorsatz)
                       .arg(int32_t{anbieter.PersonenNummer}, 3, 10, QLatin1Char('0'));
    if (!initialen.trimmed().isEmpty())
        name += QLatin1Char(' ') + initialen.trimmed();
    return name + QLatin1Char('.') + endung;
}

QString DateiName(const TVeoPersonen* anbieter)
{
    return anbieter ? AnbieterDateiName(QStringLiteral("Anbieter"), *anbieter,
                                        QStringLiteral("xlsx"))
                    : QStringLiteral("Anbieter Vorlage.xlsx");
}

bool Schreiben(const QString& pfad, const TVeoPersonen*, QString* fehler)
{
    if (fehler)
        *fehler = QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden.").arg(pfad);
    return false;
}

} // namespace VeoVorlage
