#pragma once
// The current local date and time, behind a seam that tests can set.

#include <QDateTime>

namespace Uhr {

// The current local date and time (or the fixed time set by a test).
QDateTime jetzt();

// Tests: fix the clock at a moment; an invalid QDateTime releases it.
void festsetzen(const QDateTime& moment);

} // namespace Uhr
