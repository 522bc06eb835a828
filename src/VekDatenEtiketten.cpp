// vek-daten etiketten: the label PDFs the vendors print at home, written
// without a window by the same report that prints the labels in VEK.

#include "VekDaten.h"

#include "data/VebDmo.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoPersonenListe.h"
#include "reports/VepEtikettenReport.h"

#include <QDir>

// Writes the label PDFs for every vendor not marked Geloescht into ordner, and lists each file
// written. It returns 2 when the data or the active bazaar cannot be loaded, and 1 when the folder
// cannot be made or the report hands back an error. Otherwise it returns 0.
int EtikettenSchreiben(const QString& ordner, const QString& konfiguration)
{
    const QString nichts = QStringLiteral("Es wurden keine Etiketten geschrieben.");
    auto modul = DatenOeffnen(konfiguration, nichts);
    if (!modul)
        return 2;
    TVeoDatenbank& db = modul->Datenbank();
    TVeoFehler fehler;
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    if (!AktiveBoerseLaden(db, info, personen, artikel, &fehler)) {
        ausgeben(stderr, fehler.Text() + QLatin1Char('\n') + nichts);
        return 2;
    }
    // An existing folder is fine: mkpath also succeeds when the path is already there.
    if (!QDir().mkpath(ordner)) {
        ausgeben(stderr, QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.\n%2")
                             .arg(QDir::toNativeSeparators(ordner), nichts));
        return 1;
    }
    // Sorting first makes the vendors reach the report in order of their number; the vendors
    // marked Geloescht are left out while copying.
    personen.NachNummerSortieren();
    QList<TVeoPersonen*> anbieter;
    for (int32_t i = 0; i < personen.Anzahl(); ++i)
        if (personen.Person(i)->Status != Geloescht)
            anbieter.append(personen.Person(i));
    TVepQrEtikettenReport report;
    const auto ergebnis = report.AnbieterPdfSchreiben(anbieter, true, ordner);
    for (const QString& pfad : ergebnis.Dateien)
        ausgeben(stdout, QStringLiteral("Geschrieben: %1").arg(QDir::toNativeSeparators(pfad)));
    ausgeben(stdout, QStringLiteral("%1 Etiketten in %2 Dateien.")
                         .arg(ergebnis.Etiketten)
                         .arg(ergebnis.Dateien.size()));
    personen.Leeren();
    artikel.Leeren();
    // The files that were written are listed before a report error turns the exit code to 1, so
    // partial output is still named.
    if (!ergebnis.Fehler.isEmpty()) {
        ausgeben(stderr, ergebnis.Fehler);
        return 1;
    }
    return 0;
}
