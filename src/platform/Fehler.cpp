/*
 * Builds a failure's readable text and hands a failure to the caller while returning false.
 */
#include "Fehler.h"

#include <QStringList>

#include <utility>

QString TVeoFehler::Text() const
{
    QStringList absaetze;
    // Datei is not part of the text, and empty parts add no blank paragraph.
    for (const QString* teil : {&Vorgang, &Ursache, &Folge})
        if (!teil->isEmpty())
            absaetze.append(*teil);
    return absaetze.join(QStringLiteral("\n\n"));
}

bool Fehlschlag(TVeoFehler* ziel, TVeoFehler fehler)
{
    if (ziel)
        *ziel = std::move(fehler);
    return false;
}
