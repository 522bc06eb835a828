#pragma once
// CSV files of a bazaar's settlement that a spreadsheet opens as they are:
// UTF-8 with a byte order mark, a semicolon between fields, lines ending in
// CR LF, amounts written as the program writes prices (TVeoFormat, in the
// region's decimal separator, so that a spreadsheet of that country reads
// them as numbers), one header row. A field that holds a semicolon, a quote
// or a line break is quoted, its quotes doubled.
//
// A file is written to a temporary file beside it and renamed only when
// complete: a failed write leaves the old file (or none), never half a one.

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"

#include "platform/Fehler.h"

#include <QString>
#include <QStringList>

namespace TVeoExport {

// The payout list: one row per vendor of the settlement, in its order
// (articles without vendor last, as "Ohne Anbieter"): Nr., Initialen, Name,
// Vorname, angeboten, verkauft, Umsatz, Auszahlung.
bool AuszahlungslisteSchreiben(const QString& pfad, const TVeoBoersenInfo& info,
                               const TVeoArtikelListe& artikel, TVeoFehler* fehler = nullptr);

// Every article of the bazaar that counts, by number: Nr., Beschreibung,
// Preis, Verkauft, Anbieter-Nr., Initialen. Outside Schweiz the number is
// written as the labels print it (*000042*), so that it stays text with its
// leading zeros.
bool ArtikelSchreiben(const QString& pfad, const TVeoArtikelListe& artikel,
                      TVeoFehler* fehler = nullptr);

// One line of fields, quoted where needed, without the line end.
QString Zeile(const QStringList& felder);

// A text typed by a user (a name, a description) as a field: one that a
// spreadsheet would take for a formula (beginning with =, +, -, @, a tab
// or a line break) gets a leading apostrophe, so that it shows as text and
// runs nothing. Amounts are not passed through here.
QString Text(const QString& text);

} // namespace TVeoExport
