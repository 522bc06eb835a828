#pragma once
// Output of report documents: directly on the system's default printer, in
// the on-screen preview (from which the user may print or save a PDF) and to
// a PDF file. Long documents show a progress dialog that can be cancelled.
// Every failure (no default printer, a stopped printer, a job the spooler
// did not take) is reported to the user in German; nothing fails silently.

#include "platform/Bericht.h"

#include <functional>
#include <memory>

class QWidget;

namespace BerichtAusgabe {

// A new run of a report: its pages as they are laid out.
using Lauf = std::function<std::unique_ptr<TBerichtQuelle>()>;

// Prints at once, without a dialog. True when the job was handed to the
// printer; false after a message, or when the user cancelled. A source's
// pages are drawn as they come and dropped.
bool Drucken(const TBerichtDokument& dokument, QWidget* eltern = nullptr);
bool Drucken(TBerichtQuelle& quelle, QWidget* eltern = nullptr);

// Shows the preview (TBerichtVorschau); lauf or erzeugen makes the document
// anew for every run (the preview itself and each print or PDF started from
// it). Returns when closed.
void Vorschau(const Lauf& lauf, QWidget* eltern = nullptr);
void Vorschau(const std::function<TBerichtDokument()>& erzeugen, QWidget* eltern = nullptr);

// Writes the document as a PDF file; false when the file cannot be written.
bool PdfSchreiben(const TBerichtDokument& dokument, const QString& pfad);
bool PdfSchreiben(TBerichtQuelle& quelle, const QString& pfad);

// "Als PDF speichern": asks for the file (proposing the document's file
// name), writes the document that a new run makes then and reports a file
// that cannot be written. True when written; false when the user cancelled
// or after the message.
bool PdfSpeichern(const Lauf& lauf, const QString& dateiName, QWidget* eltern = nullptr);
bool PdfSpeichern(const std::function<TBerichtDokument()>& erzeugen, const QString& dateiName,
                  QWidget* eltern = nullptr);

// Tests and tools: while set, Drucken hands every document to umleitung
// instead of the printer and returns its answer. An empty function restores
// real printing.
void Umleiten(std::function<bool(const TBerichtDokument&)> umleitung);

// The font family that "Arial" resolves to on this system.
QString ArialErsatz();

} // namespace BerichtAusgabe
