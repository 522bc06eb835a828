// vek-daten importieren and vorlagen: the article lists vendors fill in at
// home, taken in and handed out without a window, on the tables vek.conf
// names (a data folder, locked as VEK locks it, or the server).

#include "VekDaten.h"

#include "data/VebDmo.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoImport.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoVorlage.h"
#include "platform/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

// The exit codes of DatenImportieren: 0 when every row of every file was taken, 1 when something
// was written but a file, a row or a repeat was refused, 2 when nothing was written.
constexpr int kAlleZeilen = 0;
constexpr int kEinigeAbgelehnt = 1;
constexpr int kNichtsImportiert = 2;

const QString kNichtsImportiertText = QStringLiteral("Es wurde nichts importiert.");

int nichtsImportiert(const TVeoFehler& fehler)
{
    ausgeben(stderr, fehler.Text());
    // The general line is added only when the error carries no Folge text of its own, so it is not
    // printed twice.
    if (fehler.Folge.isEmpty())
        ausgeben(stderr, kNichtsImportiertText);
    return kNichtsImportiert;
}

int nichtsImportiert(const QString& ursache)
{
    // Wraps a bare cause in a TVeoFehler whose last field is kNichtsImportiertText; like the other
    // overload, it returns 2.
    return nichtsImportiert({QString(), QString(), ursache, kNichtsImportiertText});
}

QString name(const TVeoImportDatei& datei)
{
    return QStringLiteral("„%1“").arg(QFileInfo(datei.Pfad).fileName());
}

// Prints why the file or its rows are not taken; false when anything is not.
bool ablehnungenAusgeben(const TVeoImportDatei& datei)
{
    // A file-level error rejects the whole file; its rows are then not listed.
    if (!datei.Fehler.isEmpty()) {
        ausgeben(stderr, QStringLiteral("%1: %2").arg(name(datei), datei.Fehler));
        return false;
    }
    // Every faulty row is printed, not just the first, so the vendor sees all of them in one run.
    for (const TVeoImportZeile& z : datei.Zeilen)
        if (!z.Fehler.isEmpty())
            ausgeben(
                stderr,
                QStringLiteral("%1, Zeile %2: %3").arg(name(datei)).arg(z.Zeile).arg(z.Fehler));
    return datei.Fehlerhafte() == 0;
}

// A list imported before, or twice in this run: taken with --erneut only.
bool wiederholung(TVeoImportDatei& datei, bool erneut, QHash<QString, QString>& inhalte)
{
    // inhalte maps each fingerprint seen in this run to the quoted name of the file that brought
    // it. For example, a.xlsx and b.xlsx have the same content and neither was imported before.
    // a.xlsx is recorded and taken. b.xlsx then finds „a.xlsx“ here and is skipped with the "same
    // content" message.
    const QString vorher = inhalte.value(datei.Fingerabdruck);
    // An empty fingerprint never counts as a repeat. A list is a repeat only when an earlier
    // import is on record or another file of this run had the same content.
    if (datei.Fingerabdruck.isEmpty() || (!datei.FruehererImport.isValid() && vorher.isEmpty())) {
        inhalte.insert(datei.Fingerabdruck, name(datei));
        return false;
    }
    if (erneut) {
        // With --erneut the repeat is marked to be imported anyway and does not count as skipped;
        // it is not recorded in inhalte.
        datei.TrotzdemImportieren = true;
        return false;
    }
    ausgeben(stderr,
             datei.FruehererImport.isValid()
                 ? QStringLiteral("%1 wurde bereits am %2 importiert und wird übersprungen "
                                  "(mit --erneut wird sie trotzdem importiert).")
                       .arg(name(datei),
                            datei.FruehererImport.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm")))
                 : QStringLiteral("%1 hat denselben Inhalt wie %2 und wird übersprungen (mit "
                                  "--erneut wird sie trotzdem importiert).")
                       .arg(name(datei), vorher));
    return true;
}

} // namespace

// The tables as VEK opens them through vek.conf; nullptr after the reason
// was printed.
std::unique_ptr<TVeObDatenModul> DatenOeffnen(const QString& konfiguration, const QString& vorgang)
{
    TVeoFehler fehler;
    // A vek.conf that cannot be read ends here, before any table is touched.
    if (!installationLesen(konfiguration, &fehler, vorgang)) {
        ausgeben(stderr, fehler.Text());
        return nullptr;
    }
    const Installation& installation = Installation::aktuell();
    // A data folder is taken as VEK takes it: nobody else writes meanwhile.
    auto modul = std::make_unique<TVeObDatenModul>(
        installation.Datenordner(), !installation.Server().Gesetzt(), installation.Server(),
        QStringLiteral("vek-daten"));
    if (modul->StartFehler().isEmpty())
        return modul;
    // Every start error is printed, then vorgang once, and the module is dropped so its files
    // close again.
    for (const TVeoFehler& f : modul->StartFehler())
        ausgeben(stderr, f.Text() + QLatin1Char('\n'));
    ausgeben(stderr, vorgang);
    return nullptr;
}

bool AktiveBoerseLaden(TVeoDatenbank& db, TVeoBoersenInfo& info, TVeoPersonenListe& personen,
                       TVeoArtikelBestand& artikel, TVeoFehler* fehler)
{
    // The bazaar info and the persons come first. Articles can only be loaded once the active
    // bazaar's number is known. The loaded articles are then linked to their vendors.
    if (!db.Laden(info, fehler) || !db.Laden(personen, fehler))
        return false;
    if (!info.BoerseActive)
        return Fehlschlag(fehler, {QString(), QString(),
                                   QStringLiteral("Es ist keine Börse aktiv. Artikel gehören "
                                                  "immer zur aktiven Börse; bitte starten Sie "
                                                  "zuerst in VEK die Börse."),
                                   QString()});
    return db.Laden(artikel, info.BoersenNummer, fehler) &&
           db.AnbieterZuordnen(artikel, personen, fehler);
}

int DatenImportieren(const QString& ziel, int32_t anbieterNummer, bool erneut,
                     const QString& konfiguration)
{
    auto modul = DatenOeffnen(konfiguration, kNichtsImportiertText);
    if (!modul)
        return kNichtsImportiert;
    TVeoDatenbank& db = modul->Datenbank();
    TVeoFehler fehler;
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    if (!AktiveBoerseLaden(db, info, personen, artikel, &fehler))
        return nichtsImportiert(fehler);
    // A vendor number of 0 means no --anbieter; Pruefen then gets nullptr. A number naming a
    // deleted vendor is refused like an unknown one.
    TVeoPersonen* anbieter = anbieterNummer ? personen.Suchen(anbieterNummer) : nullptr;
    if (anbieterNummer && (!anbieter || anbieter->Status == Geloescht))
        return nichtsImportiert(
            QStringLiteral("Den Anbieter Nr. %1 (--anbieter) gibt es nicht.").arg(anbieterNummer));
    const QFileInfo zielInfo(ziel);
    // A path that is not a folder is taken as one file even if it does not exist; Pruefen then
    // reports it.
    const QStringList dateien =
        zielInfo.isDir() ? TVeoArtikelImport::DateienIm(ziel) : QStringList{ziel};
    if (dateien.isEmpty())
        return nichtsImportiert(QStringLiteral("Im Ordner „%1“ liegt keine Artikelliste (.xlsx, "
                                               ".ods, .csv oder .txt).")
                                    .arg(QDir::toNativeSeparators(ziel)));

    TVeoArtikelImport import(db, personen, artikel, info);
    std::vector<TVeoImportDatei> geprueft;
    QHash<QString, QString> inhalte; // fingerprint: the file that brought it
    bool alle = true;
    for (const QString& pfad : dateien) {
        geprueft.push_back(import.Pruefen(pfad, anbieter));
        TVeoImportDatei& d = geprueft.back();
        // The print comes before && alle, so the rejections of every file are printed even after
        // an earlier file already made alle false.
        alle = ablehnungenAusgeben(d) && alle;
        // Only files without a file-level error are checked for repetition; a skipped repeat makes
        // the run end with 1.
        alle = !(d.Fehler.isEmpty() && wiederholung(d, erneut, inhalte)) && alle;
    }
    // The pointers are taken only after the loop: push_back may move the elements of geprueft
    // while it grows. Importierbar() is read before Importieren runs.
    std::vector<const TVeoImportDatei*> importierbar;
    for (const TVeoImportDatei& d : geprueft)
        if (d.Importierbar())
            importierbar.push_back(&d);
    int geschrieben = 0;
    // Importieren gets every checked file and picks the importable ones itself. If it fails, the
    // result is 2 and no per-file lines are printed.
    if (!import.Importieren(geprueft, &geschrieben, &fehler))
        return nichtsImportiert(fehler);
    for (const TVeoImportDatei* d : importierbar)
        ausgeben(stdout, QStringLiteral("%1: %2 Artikel für Anbieter %3 (%4)")
                             .arg(name(*d))
                             .arg(d->Gute())
                             .arg(int32_t{d->Anbieter->PersonenNummer})
                             .arg(d->Anbieter->Initialen));
    // Files that were checked but yielded no article still end with 2.
    if (geschrieben == 0) {
        ausgeben(stderr, kNichtsImportiertText);
        return kNichtsImportiert;
    }
    ausgeben(stdout, QStringLiteral("Importiert: %1 Artikel aus %2 %3.")
                         .arg(geschrieben)
                         .arg(importierbar.size())
                         .arg(importierbar.size() == 1 ? QStringLiteral("Datei")
                                                       : QStringLiteral("Dateien")));
    // Something was written, so the result is 0 or 1 depending on whether any refusal was printed
    // on the way.
    return alle ? kAlleZeilen : kEinigeAbgelehnt;
}

// Writes one article-list template per vendor not marked Geloescht, plus one blank template. A
// failing template is reported and the rest are still written; the result is 1 if any failed or
// the data could not be opened.
int VorlagenSchreiben(const QString& ordner, const QString& konfiguration)
{
    const QString nichts = QStringLiteral("Es wurden keine Vorlagen geschrieben.");
    auto modul = DatenOeffnen(konfiguration, nichts);
    if (!modul)
        return 1;
    TVeoPersonenListe personen;
    TVeoFehler fehler;
    if (!modul->Datenbank().Laden(personen, &fehler)) {
        ausgeben(stderr, fehler.Text() + QLatin1Char('\n') + nichts);
        return 1;
    }
    if (!QDir().mkpath(ordner)) {
        ausgeben(stderr, QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.\n%2")
                             .arg(QDir::toNativeSeparators(ordner), nichts));
        return 1;
    }
    personen.NachNummerSortieren();
    std::vector<const TVeoPersonen*> anbieter;
    for (int32_t i = 0; i < personen.Anzahl(); ++i)
        if (personen.Person(i)->Status != Geloescht)
            anbieter.push_back(personen.Person(i));
    anbieter.push_back(nullptr); // the blank one, for vendors registered later
    int fehlgeschlagen = 0;
    for (const TVeoPersonen* p : anbieter) {
        // DateiName also gets nullptr for the blank template, and picks that template's file name.
        const QString pfad = QDir(ordner).filePath(VeoVorlage::DateiName(p));
        QString grund;
        if (VeoVorlage::Schreiben(pfad, p, &grund)) {
            ausgeben(stdout, QStringLiteral("Geschrieben: %1").arg(QDir::toNativeSeparators(pfad)));
        } else {
            ausgeben(stderr, grund);
            ++fehlgeschlagen;
        }
    }
    return fehlgeschlagen == 0 ? 0 : 1;
}
