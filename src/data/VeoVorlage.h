#pragma once
// The article list a vendor fills in at home: an .xlsx file with the
// vendor's number, initials and name at the top, a short instruction and
// the columns "Beschreibung" and "Preis", checked by the spreadsheet
// program as they are typed. TVeoArtikelImport reads it back.

#include <QString>

class TVeoPersonen;

namespace VeoVorlage {

// The file a vendor finds as theirs: "Anbieter 012 MK.xlsx"; for no vendor
// the blank template "Anbieter Vorlage.xlsx". Characters a file name must
// not hold are left out.
QString DateiName(const TVeoPersonen* anbieter);

// A file of the vendor's own, as it finds it: "<vorsatz> 012 MK.<endung>"
// (the number with three digits at least). Characters a file name must not
// hold on common systems are left out of the initials.
QString AnbieterDateiName(const QString& vorsatz, const TVeoPersonen& anbieter,
                          const QString& endung);

// Writes the template of anbieter (nullptr: the blank one for vendors
// registered later) to pfad. False with *fehler (German) when it could
// not be written.
bool Schreiben(const QString& pfad, const TVeoPersonen* anbieter, QString* fehler);

} // namespace VeoVorlage
