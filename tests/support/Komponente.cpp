/*
 * Looks up one named child of a window and checks its type. When the lookup does not end in a
 * single match, it stops the test through qFatal with a message for each case: no owner, several
 * matches, a child of that name but of another type, or no child of that name.
 */
#include "Komponente.h"

#include <QList>
#include <QString>

QObject* KomponenteSuchen(const QObject* besitzer, const char* name, const QMetaObject& typ)
{
    if (!besitzer)
        qFatal("Komponente %s (%s): kein Fenster, in dem sie zu suchen wäre", name,
               typ.className());
    // findChildren searches the whole tree, so components nested in frames are found too. Children
    // of the right name but the wrong type are kept only to be named in the message.
    const QList<QObject*> benannt = besitzer->findChildren<QObject*>(QLatin1String(name));
    QList<QObject*> passend;
    QStringList andere;
    for (QObject* o : benannt) {
        if (o->metaObject()->inherits(&typ))
            passend.append(o);
        else
            andere.append(QString::fromLatin1(o->metaObject()->className()));
    }
    // Several matches are reported before wrong types, so a single match always wins even if
    // same-named children of other types exist.
    const char* klasse = besitzer->metaObject()->className();
    if (passend.size() == 1)
        return passend.first();
    if (passend.size() > 1)
        qFatal("Komponente %s (%s) gibt es in %s %lld Mal", name, typ.className(), klasse,
               static_cast<long long>(passend.size()));
    if (!andere.isEmpty())
        qFatal("Komponente %s in %s ist kein %s, sondern %s", name, klasse, typ.className(),
               qPrintable(andere.join(QStringLiteral(", "))));
    qFatal("%s hat keine Komponente %s (%s)", klasse, name, typ.className());
    return nullptr;
}
