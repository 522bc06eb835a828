/*
 * Two dialogs that preview spreadsheet lists before anything is written. In the article dialog,
 * the files or folder the user picks are checked one by one with TVeoArtikelImport::Pruefen into
 * m_Dateien. The upper list stores a pointer to each element of m_Dateien as its row record.
 * Changing the selected row shows that file's rows below, and summeZeigen totals them. Because the
 * rows point into the vector, every time m_Dateien is replaced or changed, dateienZeigen must run
 * again. The vendor dialog checks a single file into m_Datei, and its checkbox decides whether
 * existing vendors are updated, both in the preview and in Importieren.
 */
#include "VedImport.h"

#include "data/VeoFormat.h"
#include "masterdata/VedAnbieterWahl.h"
#include "platform/Dateiwahl.h"
#include "platform/Fortschritt.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Tabellendatei.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Builds the file dialog filter from the known endings; with endings xlsx and csv it gives
// "Tabellen (*.xlsx *.csv);;Alle Dateien (*)".
QString tabellenFilter()
{
    QStringList muster;
    for (const QString& endung : Tabellendatei::Endungen())
        muster.append(QStringLiteral("*.") + endung);
    return QStringLiteral("Tabellen (%1);;Alle Dateien (*)").arg(muster.join(QLatin1Char(' ')));
}

// A null vendor gives an empty cell. Otherwise the text is the last three characters of the
// formatted number, then the initials, then " – " and the name, but only when a name exists.
QString anbieterText(const TVeoPersonen* p)
{
    if (!p)
        return QString();
    // Trimmed so that a missing first name or surname leaves no stray space, and two missing names
    // give an empty string, which drops the dash.
    const QString name = QStringLiteral("%1 %2").arg(p->Vorname, p->Name).trimmed();
    return QStringLiteral("%1 %2%3").arg(TVeoFormat::NummerText(p->PersonenNummer).right(3),
                                         p->Initialen,
                                         name.isEmpty() ? QString() : QStringLiteral(" – ") + name);
}

// Only exactly 1 takes the singular; 0 takes the plural, so anzahl(0, "Liste", "Listen") gives "0
// Listen".
QString anzahl(int n, const QString& eins, const QString& mehr)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? eins : mehr);
}

} // namespace

// --- article lists -----------------------------------------------------------------

TVeDlgArtikelImport::TVeDlgArtikelImport(TVeDlgAnbieter& anbieterEingabe, QWidget* parent)
    : TVeDlgBaseDialog(parent),
      m_DlgAnbieterWahl(std::make_unique<TVeDlgAnbieterWahl>(anbieterEingabe))
{
    setWindowTitle(QStringLiteral("Artikellisten importieren"));
    m_BtnOk->setText(QStringLiteral("&Importieren"));
    m_DlgAnbieterWahl->setObjectName(QStringLiteral("m_DlgAnbieterWahl"));

    m_LblDateien = new QLabel(QStringLiteral("&Listen:"), this);
    m_LblDateien->setObjectName(QStringLiteral("m_LblDateien"));
    // Widths pair with the seven headers by position; column 6 (Hinweis) is the one that gets a
    // tooltip in dateienZeigen.
    m_LivDateien = new TVeListenAnsicht({QStringLiteral("Datei"), QStringLiteral("Anbieter"),
                                         QStringLiteral("Bisher"), QStringLiteral("Zeilen"),
                                         QStringLiteral("Übernehmen"), QStringLiteral("Fehler"),
                                         QStringLiteral("Hinweis")},
                                        {160, 170, 50, 50, 80, 50, 330}, this);
    m_LivDateien->setObjectName(QStringLiteral("m_LivDateien"));
    m_LivDateien->setMinimumSize(910, 170);
    m_LblDateien->setBuddy(m_LivDateien);

    m_LblZeilen = new QLabel(QStringLiteral("&Zeilen der gewählten Liste:"), this);
    m_LblZeilen->setObjectName(QStringLiteral("m_LblZeilen"));
    m_LivZeilen = new TVeListenAnsicht({QStringLiteral("Zeile"), QStringLiteral("Beschreibung"),
                                        QStringLiteral("Preis"), QStringLiteral("Status")},
                                       {55, 220, 80, 530}, this);
    m_LivZeilen->setObjectName(QStringLiteral("m_LivZeilen"));
    m_LivZeilen->setMinimumSize(910, 220);
    m_LblZeilen->setBuddy(m_LivZeilen);

    m_LblSumme = new QLabel(this);
    m_LblSumme->setObjectName(QStringLiteral("m_LblSumme"));
    m_LblSumme->setWordWrap(true);

    Inhalt()->addWidget(m_LblDateien);
    Inhalt()->addWidget(m_LivDateien, 1);
    Inhalt()->addWidget(m_LblZeilen);
    Inhalt()->addWidget(m_LivZeilen, 2);
    Inhalt()->addWidget(m_LblSumme);

    TrennlinieAnlegen();
    m_BtnDateien = KnopfAnlegen(QStringLiteral("&Dateien..."));
    m_BtnDateien->setObjectName(QStringLiteral("m_BtnDateien"));
    m_BtnOrdner = KnopfAnlegen(QStringLiteral("&Ordner..."));
    m_BtnOrdner->setObjectName(QStringLiteral("m_BtnOrdner"));
    m_BtnAnbieter = KnopfAnlegen(QStringLiteral("An&bieter zuordnen..."));
    m_BtnAnbieter->setObjectName(QStringLiteral("m_BtnAnbieter"));
    m_BtnFehlerliste = KnopfAnlegen(QStringLiteral("&Fehlerliste speichern..."));
    m_BtnFehlerliste->setObjectName(QStringLiteral("m_BtnFehlerliste"));
    connect(m_BtnDateien, &QPushButton::clicked, this, [this] { dateienWaehlen(); });
    connect(m_BtnOrdner, &QPushButton::clicked, this, [this] { ordnerWaehlen(); });
    connect(m_BtnAnbieter, &QPushButton::clicked, this, [this] { anbieterZuordnen(); });
    connect(m_BtnFehlerliste, &QPushButton::clicked, this, [this] { fehlerlisteSpeichern(); });
    // Each change of the current file row rebuilds the lower list for that file and re-enables or
    // disables the vendor button.
    connect(m_LivDateien->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { zeilenZeigen(); });
    GroesseMerken(QStringLiteral("ArtikelImport"));
}

TVeDlgArtikelImport::~TVeDlgArtikelImport() = default;

// Stores the tables, creates a fresh importer bound to them, and clears m_Dateien, so no list or
// check result carries over from an earlier run.
int TVeDlgArtikelImport::Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& personen,
                                    TVeoArtikelBestand& artikel, TVeoBoersenInfo& info)
{
    m_Db = &db;
    m_Personen = &personen;
    m_Artikel = &artikel;
    m_Info = &info;
    m_Import = std::make_unique<TVeoArtikelImport>(db, personen, artikel, info);
    m_Dateien.clear();
    return exec();
}

void TVeDlgArtikelImport::FormShow()
{
    // With m_Dateien empty this clears both lists and puts the prompt text into the summary.
    dateienZeigen();
    m_BtnDateien->setFocus(Qt::OtherFocusReason);
}

void TVeDlgArtikelImport::dateienWaehlen()
{
    const QStringList pfade = Dateiwahl::Dateien(
        this, QStringLiteral("Artikellisten der Anbieter wählen"), tabellenFilter());
    // An empty selection, as after cancelling, leaves the current list untouched.
    if (!pfade.isEmpty())
        pruefen(pfade);
}

void TVeDlgArtikelImport::ordnerWaehlen()
{
    const QString ordner =
        Dateiwahl::Ordner(this, QStringLiteral("Ordner mit den Artikellisten wählen"));
    if (ordner.isEmpty())
        return;
    // A folder without tables is reported and keeps the previous list, rather than replacing it
    // with an empty one.
    const QStringList pfade = TVeoArtikelImport::DateienIm(ordner);
    if (pfade.isEmpty()) {
        MeldungInformation(QStringLiteral("Im Ordner „%1“ liegt keine Tabelle (.xlsx, .ods, .csv "
                                          "oder .txt).")
                               .arg(QDir::toNativeSeparators(ordner)));
        return;
    }
    pruefen(pfade);
}

void TVeDlgArtikelImport::pruefen(const QStringList& pfade)
{
    // Results collect in a local vector and are moved in only after every file is checked, so a
    // cancel at any point keeps the old list whole.
    std::vector<TVeoImportDatei> dateien;
    dateien.reserve(static_cast<size_t>(pfade.size()));
    Fortschritt fortschritt(this, QStringLiteral("Die Listen werden geprüft …"),
                            static_cast<int>(pfade.size()));
    for (int i = 0; i < pfade.size(); ++i) {
        if (!fortschritt.weiter(i))
            return; // the list stays as it was; nothing was written
        // A new selection replaces the previous list entirely; files are not added to it.
        dateien.push_back(m_Import->Pruefen(pfade[i]));
    }
    fortschritt.fertig();
    // After this move the pointers held as row records are stale, so dateienZeigen must follow
    // before any row is read.
    m_Dateien = std::move(dateien);
    dateienZeigen();
    m_LivDateien->setFocus(Qt::OtherFocusReason);
}

void TVeDlgArtikelImport::dateienZeigen()
{
    m_LivDateien->Leeren();
    m_LivDateien->setRowCount(static_cast<int>(m_Dateien.size()));
    for (size_t i = 0; i < m_Dateien.size(); ++i) {
        const TVeoImportDatei& d = m_Dateien[i];
        // Hint priority: the file's refusal reason, then the date of an earlier import (with " –
        // wird wiederholt" once confirmed), then the vendor's existing article count.
        QString hinweis = d.Fehler;
        if (hinweis.isEmpty() && d.FruehererImport.isValid())
            hinweis =
                QStringLiteral("schon importiert am %1%2")
                    .arg(TVeoFormat::DatumUndZeit(d.FruehererImport),
                         d.TrotzdemImportieren ? QStringLiteral(" – wird wiederholt") : QString());
        else if (hinweis.isEmpty() && d.BisherigeArtikel > 0)
            hinweis = QStringLiteral("Anbieter hat schon %1")
                          .arg(anzahl(d.BisherigeArtikel, QStringLiteral("Artikel"),
                                      QStringLiteral("Artikel")));
        // A refused file shows blank counts and 0 under Übernehmen, so none of its rows seem
        // importable.
        const bool abgelehnt = !d.Fehler.isEmpty();
        // The record is the address of the element in m_Dateien, which gewaehlteDatei later casts
        // back. The list {2, 3, 4, 5} names the count columns Bisher, Zeilen, Übernehmen and
        // Fehler.
        m_LivDateien->ZeileSetzen(static_cast<int>(i),
                                  {QFileInfo(d.Pfad).fileName(), anbieterText(d.Anbieter),
                                   abgelehnt ? QString() : QString::number(d.BisherigeArtikel),
                                   abgelehnt ? QString() : QString::number(d.Zeilen.size()),
                                   abgelehnt ? QStringLiteral("0") : QString::number(d.Gute()),
                                   abgelehnt ? QString() : QString::number(d.Fehlerhafte()),
                                   hinweis},
                                  &d, {2, 3, 4, 5});
        // A long reason is read in full where the column ends.
        m_LivDateien->item(static_cast<int>(i), 6)->setToolTip(hinweis);
    }
    // Selecting the first file shows its rows at once instead of an empty lower list.
    if (!m_Dateien.empty())
        m_LivDateien->selectRow(0);
    // Called directly as well, because with no files nothing is selected, and the lower list must
    // still be cleared and the vendor button disabled.
    zeilenZeigen();
    summeZeigen();
}

TVeoImportDatei* TVeDlgArtikelImport::gewaehlteDatei()
{
    // The record is one of the element addresses stored by dateienZeigen, so the result is the
    // mutable file in m_Dateien. Callers treat null as "no file selected".
    return static_cast<TVeoImportDatei*>(const_cast<void*>(m_LivDateien->AusgewaehlterDatensatz()));
}

void TVeDlgArtikelImport::zeilenZeigen()
{
    m_LivZeilen->Leeren();
    const TVeoImportDatei* d = gewaehlteDatei();
    m_BtnAnbieter->setEnabled(d != nullptr);
    if (!d) {
        m_LblZeilen->setText(QStringLiteral("&Zeilen der gewählten Liste:"));
        return;
    }
    m_LblZeilen->setText(
        QStringLiteral("&Zeilen der Liste „%1“:").arg(QFileInfo(d->Pfad).fileName()));
    // Returning here leaves the refused file's rows unlisted; only the reason row appears.
    if (!d->Fehler.isEmpty()) { // refused as a whole: the reason in full
        m_LivZeilen->ZeileAnfuegen(
            {QString(), QString(), QString(), QStringLiteral("Abgelehnt: ") + d->Fehler}, nullptr);
        m_LivZeilen->item(0, 3)->setToolTip(d->Fehler);
        return;
    }
    // An instance is needed only for PreisText; the other TVeoFormat calls in this file are
    // static.
    const TVeoFormat format;
    m_LivZeilen->setRowCount(static_cast<int>(d->Zeilen.size()));
    for (size_t i = 0; i < d->Zeilen.size(); ++i) {
        const TVeoImportZeile& z = d->Zeilen[i];
        // Good rows show the parsed price, formatted. Faulty rows show the price text as it was
        // read, so the unparseable value stays visible next to its error.
        m_LivZeilen->ZeileSetzen(static_cast<int>(i),
                                 {QString::number(z.Zeile), z.Beschreibung,
                                  z.Fehler.isEmpty() ? format.PreisText(z.Preis) : z.PreisText,
                                  z.Fehler.isEmpty() ? QStringLiteral("übernehmen")
                                                     : QStringLiteral("Fehler: ") + z.Fehler},
                                 &z, {0, 2});
    }
}

void TVeDlgArtikelImport::summeZeigen()
{
    if (m_Dateien.empty()) {
        m_LblSumme->setText(QStringLiteral("Wählen Sie die zurückgesandten Listen der Anbieter: "
                                           "einzelne Dateien oder einen ganzen Ordner."));
        return;
    }
    // A refused file counts only as refused. Faulty rows count for every other file. Good rows
    // count only for importable files. A file that is not importable but was imported before
    // counts as repeated. For example, one refused file plus one importable file with 8 good and 2
    // faulty rows gives "2 Listen, 8 Artikel werden übernommen, 2 Zeilen mit Fehlern, 1 Liste
    // abgelehnt."
    int gute = 0, fehlerhafte = 0, abgelehnt = 0, wiederholt = 0;
    for (const TVeoImportDatei& d : m_Dateien) {
        if (!d.Fehler.isEmpty()) {
            ++abgelehnt;
            continue;
        }
        fehlerhafte += d.Fehlerhafte();
        if (d.Importierbar())
            gute += d.Gute();
        else if (d.FruehererImport.isValid())
            ++wiederholt;
    }
    QStringList teile{anzahl(static_cast<int>(m_Dateien.size()), QStringLiteral("Liste"),
                             QStringLiteral("Listen")),
                      anzahl(gute, QStringLiteral("Artikel werden übernommen"),
                             QStringLiteral("Artikel werden übernommen"))};
    if (fehlerhafte > 0)
        teile.append(anzahl(fehlerhafte, QStringLiteral("Zeile mit Fehler"),
                            QStringLiteral("Zeilen mit Fehlern")));
    if (abgelehnt > 0)
        teile.append(anzahl(abgelehnt, QStringLiteral("Liste abgelehnt"),
                            QStringLiteral("Listen abgelehnt")));
    if (wiederholt > 0)
        teile.append(anzahl(wiederholt, QStringLiteral("Liste schon importiert"),
                            QStringLiteral("Listen schon importiert")));
    m_LblSumme->setText(teile.join(QStringLiteral(", ")) + QLatin1Char('.'));
}

void TVeDlgArtikelImport::anbieterZuordnen()
{
    TVeoImportDatei* d = gewaehlteDatei();
    if (!d) {
        MeldungInformation(QStringLiteral("Bitte wählen Sie eine Liste aus"));
        return;
    }
    const QString name = QFileInfo(d->Pfad).fileName();
    // The chooser opens with the file's current vendor preselected; anything but OK leaves the
    // file as it was.
    if (m_DlgAnbieterWahl->Ausfuehren(QStringLiteral("Anbieter der Liste „%1“").arg(name), *m_Db,
                                      *m_Personen, d->Anbieter) != mrOk)
        return;
    // The row is saved first, because dateienZeigen selects row 0 and would otherwise lose the
    // user's place.
    const int zeile = m_LivDateien->currentRow();
    *d = m_Import->Pruefen(d->Pfad, m_DlgAnbieterWahl->Gewaehlt());
    dateienZeigen();
    m_LivDateien->selectRow(zeile);
    m_LivDateien->setFocus(Qt::OtherFocusReason);
}

void TVeDlgArtikelImport::fehlerlisteSpeichern()
{
    bool fehler = false;
    // Saving is offered when any file has faulty rows or was refused as a whole.
    for (const TVeoImportDatei& d : m_Dateien)
        fehler = fehler || d.Fehlerhafte() > 0 || !d.Fehler.isEmpty();
    if (!fehler) {
        MeldungInformation(QStringLiteral("Keine Liste hat Zeilen mit Fehlern."));
        return;
    }
    const TVeoImportDatei* d = gewaehlteDatei();
    // completeBaseName drops only the last suffix, so "Liste.xlsx" suggests "Liste Fehler.csv" and
    // "a.b.ods" suggests "a.b Fehler.csv". Without a selection the suggestion is "Fehler.csv".
    const QString vorschlag = (d ? QFileInfo(d->Pfad).completeBaseName() + QStringLiteral(" Fehler")
                                 : QStringLiteral("Fehler")) +
                              QStringLiteral(".csv");
    const QString pfad = Dateiwahl::Speichern(this, QStringLiteral("Fehlerliste speichern"),
                                              vorschlag, QStringLiteral("CSV-Dateien (*.csv)"));
    if (pfad.isEmpty())
        return;
    QString meldung;
    // On failure the function fills meldung with the text that is then shown.
    if (!TVeoArtikelImport::AbgelehnteSpeichern(m_Dateien, pfad, &meldung))
        MeldungFehler(meldung);
    else
        MeldungInformation(QStringLiteral("Die Zeilen mit Fehlern wurden in „%1“ gespeichert.")
                               .arg(QDir::toNativeSeparators(pfad)));
}

void TVeDlgArtikelImport::wiederholteKlaeren()
{
    QStringList wiederholte;
    // Only files that would otherwise import something are asked about: not refused, with a
    // vendor, with good rows, imported before and not yet confirmed.
    for (const TVeoImportDatei& d : m_Dateien)
        if (d.Fehler.isEmpty() && d.Anbieter && d.Gute() > 0 && d.FruehererImport.isValid() &&
            !d.TrotzdemImportieren)
            wiederholte.append(QStringLiteral("„%1“ am %2")
                                   .arg(QFileInfo(d.Pfad).fileName(),
                                        TVeoFormat::DatumUndZeit(d.FruehererImport)));
    if (wiederholte.isEmpty())
        return;
    // The message lists at most ten files; with 13 it shows the first ten and then "und 3
    // weitere".
    const int mehr = static_cast<int>(wiederholte.size()) - 10;
    if (mehr > 0) {
        wiederholte = wiederholte.mid(0, 10);
        wiederholte.append(QStringLiteral("und %1 weitere").arg(mehr));
    }
    const Antwort a = MeldungFrage(
        QStringLiteral("%1 schon einmal importiert:\n\n%2\n\nSollen %3 trotzdem noch einmal "
                       "importiert werden? Mit „Nein“ werden nur die übrigen Listen importiert.")
            .arg(wiederholte.size() == 1 ? QStringLiteral("Diese Liste wurde")
                                         : QStringLiteral("Diese Listen wurden"),
                 wiederholte.join(QLatin1Char('\n')),
                 wiederholte.size() == 1 ? QStringLiteral("ihre Artikel")
                                         : QStringLiteral("deren Artikel")),
        Knoepfe::JaNeinVorgabeNein);
    // A yes marks every file with an earlier import, including ones not listed. The "||" keeps
    // flags that were already set. A no changes nothing.
    if (a == Antwort::Ja)
        for (TVeoImportDatei& d : m_Dateien)
            d.TrotzdemImportieren = d.TrotzdemImportieren || d.FruehererImport.isValid();
}

bool TVeDlgArtikelImport::FormCloseQuery(int ergebnis)
{
    // The base check runs first; anything but OK then closes without writing.
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis != mrOk)
        return true;
    if (m_Dateien.empty()) {
        MeldungInformation(QStringLiteral("Bitte wählen Sie zuerst die Listen der Anbieter aus "
                                          "(„Dateien...“ oder „Ordner...“)."));
        return false;
    }
    // Asked before counting, so a yes can turn repeated files into importable ones. The redraw
    // then shows "wird wiederholt", and the dialog stays open with the updated list if nothing is
    // left to import.
    wiederholteKlaeren();
    dateienZeigen();
    int gute = 0;
    for (const TVeoImportDatei& d : m_Dateien)
        gute += d.Importierbar() ? d.Gute() : 0;
    if (gute == 0) {
        MeldungInformation(QStringLiteral("Keine Zeile kann übernommen werden. Es wurde nichts "
                                          "importiert."));
        return false;
    }
    QSet<const TVeoPersonen*> anbieter; // counted before: written files are no longer importable
    for (const TVeoImportDatei& d : m_Dateien)
        if (d.Importierbar())
            anbieter.insert(d.Anbieter);
    int geschrieben = 0;
    TVeoFehler f;
    // On failure the error is shown and the dialog stays open with its list, so the user can
    // cancel or try again.
    if (!m_Import->Importieren(m_Dateien, &geschrieben, &f)) {
        MeldungFehler(f);
        return false;
    }
    MeldungInformation(QStringLiteral("%1 von %2 importiert.")
                           .arg(anzahl(geschrieben, QStringLiteral("Artikel wurde"),
                                       QStringLiteral("Artikel wurden")),
                                anzahl(static_cast<int>(anbieter.size()),
                                       QStringLiteral("Anbieter"), QStringLiteral("Anbietern"))));
    return true;
}

// --- registration lists ----------------------------------------------------------------

TVeDlgAnbieterImport::TVeDlgAnbieterImport(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Anbieter importieren"));
    m_BtnOk->setText(QStringLiteral("&Importieren"));

    m_LblZeilen = new QLabel(QStringLiteral("&Zeilen der Anmeldeliste:"), this);
    m_LblZeilen->setObjectName(QStringLiteral("m_LblZeilen"));
    // Widths pair with the ten headers by position; the status text goes in column 9, and {0, 1}
    // names the Zeile and Nr. columns.
    m_LivZeilen = new TVeListenAnsicht({QStringLiteral("Zeile"), QStringLiteral("Nr."),
                                        QStringLiteral("Initialen"), QStringLiteral("Name"),
                                        QStringLiteral("Vorname"), QStringLiteral("Strasse"),
                                        QStringLiteral("PLZ"), QStringLiteral("Ort"),
                                        QStringLiteral("Telefon"), QStringLiteral("Status")},
                                       {50, 45, 65, 110, 100, 140, 50, 110, 110, 300}, this);
    m_LivZeilen->setObjectName(QStringLiteral("m_LivZeilen"));
    m_LivZeilen->setMinimumSize(860, 320);
    m_LblZeilen->setBuddy(m_LivZeilen);
    m_CbAktualisieren = new QCheckBox(
        QStringLiteral("&vorhandene Anbieter (gleiche Nr. und Initialen) mit der Liste "
                       "aktualisieren"),
        this);
    m_CbAktualisieren->setObjectName(QStringLiteral("m_CbAktualisieren"));
    m_LblSumme = new QLabel(this);
    m_LblSumme->setObjectName(QStringLiteral("m_LblSumme"));
    m_LblSumme->setWordWrap(true);

    Inhalt()->addWidget(m_LblZeilen);
    Inhalt()->addWidget(m_LivZeilen, 1);
    Inhalt()->addWidget(m_CbAktualisieren);
    Inhalt()->addWidget(m_LblSumme);

    TrennlinieAnlegen();
    m_BtnDatei = KnopfAnlegen(QStringLiteral("&Datei..."));
    m_BtnDatei->setObjectName(QStringLiteral("m_BtnDatei"));
    connect(m_BtnDatei, &QPushButton::clicked, this, [this] { dateiWaehlen(); });
    // The status of existing vendors and the summary depend on the checkbox, so each toggle
    // redraws them.
    connect(m_CbAktualisieren, &QCheckBox::toggled, this, [this] { zeilenZeigen(); });
    GroesseMerken(QStringLiteral("AnbieterImport"));
}

TVeDlgAnbieterImport::~TVeDlgAnbieterImport() = default;

int TVeDlgAnbieterImport::Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& personen)
{
    m_Db = &db;
    m_Personen = &personen;
    m_Import = std::make_unique<TVeoAnbieterImport>(db, personen);
    // Each run starts with no file and with updating switched off.
    m_Datei = TVeoAnbieterImportDatei();
    m_CbAktualisieren->setChecked(false);
    return exec();
}

void TVeDlgAnbieterImport::FormShow()
{
    zeilenZeigen();
    m_BtnDatei->setFocus(Qt::OtherFocusReason);
}

void TVeDlgAnbieterImport::dateiWaehlen()
{
    // The multi-file dialog is used, but only the first path is taken; value(0) gives an empty
    // string after a cancel, which returns here.
    const QString pfad =
        Dateiwahl::Dateien(this, QStringLiteral("Anmeldeliste wählen"), tabellenFilter()).value(0);
    if (pfad.isEmpty())
        return;
    // A new file replaces the previous one. A refusal reason is shown as an error, but the file's
    // rows, if any, are still listed.
    m_Datei = m_Import->Pruefen(pfad);
    if (!m_Datei.Fehler.isEmpty())
        MeldungFehler(m_Datei.Fehler);
    zeilenZeigen();
    m_LivZeilen->setFocus(Qt::OtherFocusReason);
}

void TVeDlgAnbieterImport::zeilenZeigen()
{
    m_LivZeilen->Leeren();
    const bool aktualisieren = m_CbAktualisieren->isChecked();
    m_LivZeilen->setRowCount(static_cast<int>(m_Datei.Zeilen.size()));
    for (size_t i = 0; i < m_Datei.Zeilen.size(); ++i) {
        const TVeoAnbieterImportZeile& z = m_Datei.Zeilen[i];
        QString status;
        // Status priority: a row error, then an existing vendor (worded by the checkbox), then a
        // new vendor with the check's hint in brackets if there is one.
        if (!z.Fehler.isEmpty())
            status = QStringLiteral("Fehler: ") + z.Fehler;
        else if (z.Vorhanden)
            status = aktualisieren ? QStringLiteral("vorhanden: wird aktualisiert")
                                   : QStringLiteral("vorhanden: bleibt unverändert");
        else
            status = z.Hinweis.isEmpty() ? QStringLiteral("neu")
                                         : QStringLiteral("neu (%1)").arg(z.Hinweis);
        m_LivZeilen->ZeileSetzen(static_cast<int>(i),
                                 {QString::number(z.Zeile),
                                  z.Nummer > 0 ? QString::number(z.Nummer) : QString(), z.Initialen,
                                  z.Name, z.Vorname, z.Strasse, z.Plz, z.Ort, z.Telefon, status},
                                 &z, {0, 1});
    }
    // Without a file only the prompt is shown, and the label keeps its generic text.
    if (m_Datei.Pfad.isEmpty()) {
        m_LblSumme->setText(QStringLiteral("Wählen Sie die Anmeldeliste (Spalten Nr., Initialen, "
                                           "Name, Vorname, Strasse, PLZ, Ort, Telefon)."));
        return;
    }
    m_LblZeilen->setText(
        QStringLiteral("&Zeilen der Anmeldeliste „%1“:").arg(QFileInfo(m_Datei.Pfad).fileName()));
    // For example, 5 new, 2 existing with the box unchecked, and 1 faulty row give "5 neue
    // Anbieter, 2 vorhandene (bleiben unverändert), 1 Zeile mit Fehler."
    QStringList teile{
        anzahl(m_Datei.Neue(), QStringLiteral("neuer Anbieter"), QStringLiteral("neue Anbieter"))};
    if (m_Datei.Vorhandene() > 0)
        teile.append(QStringLiteral("%1 (%2)").arg(
            anzahl(m_Datei.Vorhandene(), QStringLiteral("vorhandener"),
                   QStringLiteral("vorhandene")),
            aktualisieren ? QStringLiteral("werden aktualisiert")
                          : QStringLiteral("bleiben unverändert")));
    if (m_Datei.Fehlerhafte() > 0)
        teile.append(anzahl(m_Datei.Fehlerhafte(), QStringLiteral("Zeile mit Fehler"),
                            QStringLiteral("Zeilen mit Fehlern")));
    m_LblSumme->setText(teile.join(QStringLiteral(", ")) + QLatin1Char('.'));
}

bool TVeDlgAnbieterImport::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis != mrOk)
        return true;
    const bool aktualisieren = m_CbAktualisieren->isChecked();
    // Refused when nothing would be written: with 0 new and 3 existing it proceeds only if
    // updating is checked. The message tells apart no file from a file without usable rows.
    if (m_Datei.Neue() == 0 && !(aktualisieren && m_Datei.Vorhandene() > 0)) {
        MeldungInformation(m_Datei.Pfad.isEmpty()
                               ? QStringLiteral("Bitte wählen Sie zuerst die Anmeldeliste aus.")
                               : QStringLiteral("Keine Zeile kann übernommen werden. Es wurde "
                                                "nichts importiert."));
        return false;
    }
    int neu = 0, aktualisiert = 0;
    TVeoFehler f;
    // On failure the dialog stays open. On success, for example, 2 new and 3 updated read "2
    // Anbieter wurden importiert, 3 aktualisiert."
    if (!m_Import->Importieren(m_Datei, aktualisieren, &neu, &aktualisiert, &f)) {
        MeldungFehler(f);
        return false;
    }
    MeldungInformation(
        QStringLiteral("%1 importiert%2.")
            .arg(anzahl(neu, QStringLiteral("Anbieter wurde"), QStringLiteral("Anbieter wurden")),
                 aktualisiert > 0 ? QStringLiteral(", %1 aktualisiert").arg(aktualisiert)
                                  : QString()));
    return true;
}
