#pragma once
// Output of report documents: directly on the system's default printer, in
// the on-screen preview (from which the user may print or save a PDF) and to
// a PDF file. Long documents show a progress dialog that can be cancelled.
// Every failure (no default printer, a stopped printer, a job the spooler
// did not take) is reported to the user in German; nothing fails silently.

#include "platform/Bericht.h"

#include <functional>

class QWidget;

namespace BerichtAusgabe {

// Prints at once, without a dialog. True when the job was handed to the
// printer; false after a message, or when the user cancelled.
bool Drucken(const TBerichtDokument& dokument, QWidget* eltern = nullptr);

// Shows the preview; erzeugen makes the document anew for every run (the
// preview itself and each print started from it). Returns when closed.
void Vorschau(const std::function<TBerichtDokument()>& erzeugen, QWidget* eltern = nullptr);

// Writes the document as a PDF file; false when the file cannot be written.
bool PdfSchreiben(const TBerichtDokument& dokument, const QString& pfad);

// "Als PDF speichern": asks for the file (proposing the document's file
// name), writes the document that erzeugen makes then and reports a file
// that cannot be written. True when written; false when the user cancelled
// or after the message.
bool PdfSpeichern(const std::function<TBerichtDokument()>& erzeugen, const QString& dateiName,
                  QWidget* eltern = nullptr);

// Tests and tools: while set, Drucken hands every document to umleitung
// instead of the printer and returns its answer. An empty function restores
// real printing.
void Umleiten(std::function<bool(const TBerichtDokument&)> umleitung);

// The font family that "Arial" resolves to on this system.
QString ArialErsatz();

} // namespace BerichtAusgabe
