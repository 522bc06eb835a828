#include "VeoVorlage.h"

#include "VeoPersonenListe.h"

namespace VeoVorlage {

QString DateiName(const TVeoPersonen* anbieter)
{
    return anbieter ? QStringLiteral("Anbieter %1 %2.xlsx")
                          .arg(int32_t{anbieter->PersonenNummer}, 3, 10, QLatin1Char('0'))
                          .arg(anbieter->Initialen)
                    : QStringLiteral("Anbieter Vorlage.xlsx");
}

bool Schreiben(const QString& pfad, const TVeoPersonen*, QString* fehler)
{
    if (fehler)
        *fehler = QStringLiteral("Die Vorlage „%1“ konnte nicht geschrieben werden.").arg(pfad);
    return false;
}

} // namespace VeoVorlage
