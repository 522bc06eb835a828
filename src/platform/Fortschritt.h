#pragma once
// The progress of a run over many files or rows, shown when it takes longer
// than a moment, with "Abbrechen". The window stays drawn meanwhile.

#include <QProgressDialog>

class Fortschritt
{
public:
    Fortschritt(QWidget* eltern, const QString& text, int anzahl);
    // Shows erledigt of anzahl done; false once the user cancelled.
    bool weiter(int erledigt);
    void fertig();

private:
    QProgressDialog m_Dialog;
};
