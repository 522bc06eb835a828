#pragma once
// A barcode scanner types a code as one burst of keys a few milliseconds
// apart, usually ending with Enter; two labels scanned one after the other
// are 100 ms or more apart, and a person typing is slower still. Keys are
// judged by the window system's time stamps, so a program that was busy
// while they arrived still sees how they were typed.

#include <QKeyEvent>

namespace Tastenbuendel {

constexpr ulong kAbstandMs = 50;

// True when a key pressed at jetzt follows the key pressed at vorher
// within the same burst. A key without a time stamp (sent by a program,
// not typed) counts as typed by a person.
inline bool folgt(ulong vorher, ulong jetzt)
{
    return jetzt != 0 && jetzt >= vorher && jetzt - vorher < kAbstandMs;
}

inline bool istEnter(const QKeyEvent* taste)
{
    return taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
}

inline bool istZiffer(const QKeyEvent* taste)
{
    return taste->text().size() == 1 && taste->text().at(0).isDigit() &&
           taste->text().at(0).unicode() < 128;
}

} // namespace Tastenbuendel
