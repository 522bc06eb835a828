/*
 * Writes the files an organiser hands out to vendors into a folder the user picks: an article-list
 * template for each chosen vendor, or the PDFs of their labels. Both paths run in the same order.
 * The shared vendor dialog m_Dlg chooses the vendors and options, then Dateiwahl picks the folder,
 * then a Fortschritt window counts the files and allows a cancel. A closing message gives the
 * count and the folder. Templates are written here one at a time; the labels are written by
 * m_Report, which reports back its files, labels, failure or cancel.
 */
#include "VedAnbieterDateien.h"

#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoVorlage.h"
#include "masterdata/VedEtikettenAnbieter.h"
#include "platform/Dateiwahl.h"
#include "platform/Fortschritt.h"
#include "platform/Meldung.h"
#include "reports/VepEtikettenReport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Lists at most five paths, by file name only, with "…" on a sixth line when there are more; seven
// paths give five names and then "…", which keeps the message short.
QString dateiListe(const QStringList& pfade)
{
    QStringList namen;
    for (int i = 0; i < pfade.size() && i < 5; ++i)
        namen.append(QFileInfo(pfade[i]).fileName());
    if (pfade.size() > 5)
        namen.append(QStringLiteral("…"));
    return namen.join(QLatin1Char('\n'));
}

} // namespace

TVeAnbieterDateien::TVeAnbieterDateien(QWidget* eltern, TVepQrEtikettenReport& report)
    : m_Eltern(eltern), m_Report(report), m_Dlg(std::make_unique<TVeDlgEtikettenAnbieter>())
{
    // Owned here, so without a Qt parent: the window would delete it too.
    m_Dlg->setObjectName(QStringLiteral("m_DlgAnbieterDateien"));
}

TVeAnbieterDateien::~TVeAnbieterDateien() = default;

void TVeAnbieterDateien::VorlagenSchreiben(TVeoPersonenListe& anbieter)
{
    // Only a dialog result of 1 goes on; any other result ends before a folder is asked for, and
    // nothing is written.
    if (m_Dlg->Ausfuehren(anbieter, {}, TVeDlgEtikettenAnbieter::Zweck::Vorlagen) != 1)
        return;
    const QString ordner =
        Dateiwahl::Ordner(m_Eltern, QStringLiteral("Ordner für die Vorlagen wählen"));
    // An empty folder path ends here, with nothing written.
    if (ordner.isEmpty())
        return;
    QList<TVeoPersonen*> gewaehlt = m_Dlg->Gewaehlt();
    // A null entry stands for the blank template; VeoVorlage gets the null for its name and
    // content, and it counts towards the total, so three vendors plus the blank one make 4.
    if (m_Dlg->LeereVorlage())
        gewaehlt.append(nullptr); // the blank template
    Fortschritt fortschritt(m_Eltern, QStringLiteral("Die Vorlagen werden geschrieben …"),
                            static_cast<int>(gewaehlt.size()));
    QStringList geschrieben;
    for (int i = 0; i < gewaehlt.size(); ++i) {
        // weiter is asked with the number already written; false ends the run and reports e.g. "2
        // von 4", and the files written so far stay in the folder.
        if (!fortschritt.weiter(i)) {
            fortschritt.fertig();
            MeldungInformation(QStringLiteral("Abgebrochen: %1 von %2 Vorlagen wurden in den "
                                              "Ordner „%3“ geschrieben.")
                                   .arg(geschrieben.size())
                                   .arg(gewaehlt.size())
                                   .arg(QDir::toNativeSeparators(ordner)));
            return;
        }
        const QString pfad = QDir(ordner).filePath(VeoVorlage::DateiName(gewaehlt[i]));
        QString fehler;
        // The first failure stops the loop; the message shows only the error text, and the files
        // written before it remain.
        if (!VeoVorlage::Schreiben(pfad, gewaehlt[i], &fehler)) {
            fortschritt.fertig();
            MeldungFehler(fehler);
            return;
        }
        geschrieben.append(pfad);
    }
    fortschritt.fertig();
    MeldungInformation(QStringLiteral("%1 %2 in den Ordner „%3“ geschrieben:\n\n%4")
                           .arg(geschrieben.size())
                           .arg(geschrieben.size() == 1 ? QStringLiteral("Vorlage wurde")
                                                        : QStringLiteral("Vorlagen wurden"))
                           .arg(QDir::toNativeSeparators(ordner), dateiListe(geschrieben)));
}

void TVeAnbieterDateien::EtikettenPdfSchreiben(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                                               TVeoArtikelBestand& artikel, int32_t boersenNummer)
{
    TVeoFehler f;
    // Vendors are refreshed before articles, which are refreshed against them; a failure in either
    // shows the error and the vendor dialog never opens.
    if (!db.PersonenAuffrischen(anbieter, &f) ||
        !db.ArtikelAuffrischen(artikel, anbieter, 0, boersenNummer, &f)) {
        MeldungFehler(f);
        return;
    }
    if (m_Dlg->Ausfuehren(anbieter, {}, TVeDlgEtikettenAnbieter::Zweck::Pdf) != 1)
        return;
    const QString ordner =
        Dateiwahl::Ordner(m_Eltern, QStringLiteral("Ordner für die Etiketten wählen"));
    if (ordner.isEmpty())
        return;
    const QList<TVeoPersonen*> gewaehlt = m_Dlg->Gewaehlt();
    Fortschritt fortschritt(m_Eltern, QStringLiteral("Die Etiketten werden geschrieben …"),
                            static_cast<int>(gewaehlt.size()));
    // The report calls back with the number of files done; the total it passes is ignored, and
    // weiter's result is handed back to it as the signal to go on or stop.
    const auto ergebnis = m_Report.AnbieterPdfSchreiben(
        gewaehlt, m_Dlg->NurUnverkaufte(), ordner,
        [&](int erledigt, int) { return fortschritt.weiter(erledigt); });
    // The progress window is closed before any of the three messages below.
    fortschritt.fertig();
    const QString bericht =
        QStringLiteral("%1 %2 mit %3 %4 in den Ordner „%5“ geschrieben")
            .arg(ergebnis.Dateien.size())
            .arg(ergebnis.Dateien.size() == 1 ? QStringLiteral("PDF-Datei wurde")
                                              : QStringLiteral("PDF-Dateien wurden"))
            .arg(ergebnis.Etiketten)
            .arg(ergebnis.Etiketten == 1 ? QStringLiteral("Etikett") : QStringLiteral("Etiketten"))
            .arg(QDir::toNativeSeparators(ordner));
    // A failure wins over a cancel: it shows the error and what was written up to then. A cancel
    // shows only the counts, and only a complete run lists the files and the printing
    // instructions.
    if (!ergebnis.Fehler.isEmpty())
        MeldungFehler(ergebnis.Fehler + QStringLiteral("\n\nBis dahin: ") + bericht + '.');
    else if (ergebnis.Abgebrochen)
        MeldungInformation(QStringLiteral("Abgebrochen. ") + bericht + '.');
    else
        MeldungInformation(bericht + QStringLiteral(":\n\n") + dateiListe(ergebnis.Dateien) +
                           QStringLiteral("\n\nDie Anbieter drucken sie in Originalgrösse "
                                          "(ohne Anpassen an die Seite) auf Etikettenbogen A4 "
                                          "mit 3 × 8 Etiketten von 70 × 37 mm."));
}
