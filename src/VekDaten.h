#pragma once
// The commands of vek-daten beside the copy, and what they share with it.

#include "platform/Fehler.h"

#include <QString>

#include <memory>

#include <cstdint>
#include <cstdio>

// One text and a line break, in UTF-8.
void ausgeben(std::FILE* ziel, const QString& text);

// Reads the vek.conf given (empty: the one VEK finds); false with *fehler,
// whose first sentence is vorgang, when the file is missing.
bool installationLesen(const QString& datei, TVeoFehler* fehler, const QString& vorgang);

class TVeObDatenModul;
class TVeoArtikelBestand;
class TVeoBoersenInfo;
class TVeoDatenbank;
class TVeoPersonenListe;

// The tables as VEK opens them through vek.conf (a data folder locked as VEK
// locks it); nullptr after the reason and vorgang were printed.
std::unique_ptr<TVeObDatenModul> DatenOeffnen(const QString& konfiguration, const QString& vorgang);

// The active bazaar, its vendors and its articles linked to them; false
// with *fehler when they cannot be read or no bazaar is active.
bool AktiveBoerseLaden(TVeoDatenbank& db, TVeoBoersenInfo& info, TVeoPersonenListe& personen,
                       TVeoArtikelBestand& artikel, TVeoFehler* fehler);

// vek-daten importieren: the article lists of the file or of every
// spreadsheet file of the folder into the active bazaar. anbieter: the
// vendor of a list that names none (0: none). erneut: lists imported before
// are imported again. Exit status 0 every row taken, 1 some rows refused,
// 2 nothing imported.
int DatenImportieren(const QString& ziel, int32_t anbieter, bool erneut,
                     const QString& konfiguration);

// vek-daten vorlagen: one article list per vendor and the blank one into the
// folder. Exit status 0 written, 1 some or all could not be written.
int VorlagenSchreiben(const QString& ordner, const QString& konfiguration);

// vek-daten etiketten: one PDF per vendor of the active bazaar with the
// labels of its unsold articles, as VEK prints them ("Etiketten 012
// MK.pdf"). Exit status 0 written, 1 some or all could not be written,
// 2 no active bazaar or the tables could not be read.
int EtikettenSchreiben(const QString& ordner, const QString& konfiguration);
