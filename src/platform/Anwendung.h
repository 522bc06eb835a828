#pragma once
// Application-wide set-up shared by the program and the tests that show
// windows: German texts for Qt's own dialogs and buttons, and the message
// boxes.

class QApplication;

namespace Anwendung {

// Loads Qt's German translation and installs the message boxes.
void Einrichten(QApplication& app);

} // namespace Anwendung
