/*
 * Returns the moment fixed by a test when one is set, otherwise the current local time.
 */
#include "Uhr.h"

namespace {
QDateTime g_Fest;
}

QDateTime Uhr::jetzt()
{
    return g_Fest.isValid() ? g_Fest : QDateTime::currentDateTime();
}

void Uhr::festsetzen(const QDateTime& moment)
{
    g_Fest = moment;
}
