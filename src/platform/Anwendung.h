#pragma once
// Application-wide set-up shared by the program and the tests that show
// windows: German texts for Qt's own dialogs and buttons, the style, and the
// message boxes.

class QApplication;

namespace Anwendung {

// Loads Qt's German translation, sets the style and installs the message boxes.
void Einrichten(QApplication& app);
// The platform's style with Alt alone opening the menu bar and the letters
// of Alt+letter underlined.
void StilSetzen();

} // namespace Anwendung
