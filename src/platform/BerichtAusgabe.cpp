#include "BerichtAusgabe.h"

#include "platform/Dateiwahl.h"
#include "platform/Meldung.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QToolBar>

#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define VEK_CUPS 1 // printing goes through CUPS
#include <dlfcn.h>
#endif

namespace {

std::function<bool(const TBerichtDokument&)> g_Umleitung;

// Documents of more pages than this show their progress.
constexpr int kSeitenOhneFortschritt = 3;

QPageLayout vollseite(const TBerichtDokument& dokument)
{
    const QPageSize groesse(QSizeF(dokument.seitenBreiteMm, dokument.seitenHoeheMm),
                            QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(groesse, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void einrichten(QPrinter& drucker, const TBerichtDokument& dokument)
{
    drucker.setDocName(dokument.titel); // also the file name of PDF printers
    drucker.setFullPage(true);          // origin at the paper's corner
    drucker.setPageLayout(vollseite(dokument));
    drucker.setCopyCount(1);
}

#ifdef VEK_CUPS
// Hands a finished PDF to the CUPS queue; false when the spooler refuses it
// (e.g. a queue that takes no jobs). libcups is the one Qt's print plugin
// uses; it is looked up at run time so that building needs no CUPS headers.
bool anCupsUebergeben(const QString& drucker, const QString& datei, const QString& titel,
                      const QPageSize& groesse)
{
    void* cups = dlopen("libcups.so.2", RTLD_LAZY);
    if (!cups)
        return false;
    struct Option
    {
        const char* name;
        const char* wert;
    };
    using DateiDrucken = int (*)(const char*, const char*, const char*, int, Option*);
    const auto drucken = reinterpret_cast<DateiDrucken>(dlsym(cups, "cupsPrintFile"));
    const QByteArray medium = groesse.key().toUtf8();
    Option optionen[] = {{"media", medium.constData()}, {"sides", "one-sided"}};
    const int auftrag =
        drucken ? drucken(drucker.toLocal8Bit().constData(), QFile::encodeName(datei).constData(),
                          titel.toUtf8().constData(), 2, optionen)
                : 0;
    dlclose(cups);
    return auftrag > 0;
}
#endif

// Draws all pages on a printer; a progress dialog for long documents. False
// when the painter could not start or the user cancelled; abgebrochen tells
// the latter (the job is aborted). The printer's state does not: the print
// system sets it back when the painter ends.
bool seitenDrucken(QPrinter& drucker, const TBerichtDokument& dokument, QWidget* eltern,
                   bool& abgebrochen)
{
    abgebrochen = false;
    const int anzahl = static_cast<int>(dokument.seiten.size());
    if (anzahl <= kSeitenOhneFortschritt)
        return dokument.ausgeben(drucker, drucker.resolution());
    QProgressDialog fortschritt(QStringLiteral("„%1“ wird gedruckt …").arg(dokument.titel),
                                QStringLiteral("Abbrechen"), 0, anzahl, eltern);
    fortschritt.setWindowTitle(QStringLiteral("Drucken"));
    fortschritt.setWindowModality(Qt::ApplicationModal);
    fortschritt.setMinimumDuration(300);
    return dokument.ausgeben(drucker, drucker.resolution(), [&](int seite, int seiten) {
        fortschritt.setValue(seite);
        fortschritt.setLabelText(QStringLiteral("„%1“ wird gedruckt: Seite %2 von %3 …")
                                     .arg(dokument.titel)
                                     .arg(seite + 1)
                                     .arg(seiten));
        if (!fortschritt.wasCanceled())
            return true;
        drucker.abort(); // before the painter ends, so no job is sent
        abgebrochen = true;
        return false;
    });
}

} // namespace

namespace BerichtAusgabe {

void Umleiten(std::function<bool(const TBerichtDokument&)> umleitung)
{
    g_Umleitung = std::move(umleitung);
}

bool Drucken(const TBerichtDokument& dokument, QWidget* eltern)
{
    if (g_Umleitung)
        return g_Umleitung(dokument);
    if (dokument.seiten.empty())
        return true; // nothing to print: no empty job is sent
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        MeldungFehler(QStringLiteral("„%1“ kann nicht gedruckt werden: Es ist kein Standarddrucker "
                                     "eingerichtet. Bitte richten Sie in der Druckerverwaltung des "
                                     "Systems einen Standarddrucker ein und drucken Sie erneut.")
                          .arg(dokument.titel));
        return false;
    }
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted) {
        MeldungFehler(QStringLiteral("„%1“ kann nicht gedruckt werden: Der Drucker „%2“ ist "
                                     "angehalten oder gestört. Bitte prüfen Sie den Drucker, "
                                     "nehmen Sie ihn wieder in Betrieb und drucken Sie erneut.")
                          .arg(dokument.titel, info.printerName()));
        return false;
    }
    QPrinter drucker(info, QPrinter::HighResolution);
#ifdef VEK_CUPS
    // The pages go to a file first and the file to the spooler only when all
    // are drawn: a print cancelled halfway sends nothing (Qt's CUPS engine
    // would send the pages drawn so far), and the spooler's answer is seen.
    QTemporaryDir ablage;
    const QString datei = ablage.filePath(QStringLiteral("druck.pdf"));
    drucker.setOutputFileName(datei);
    const bool bereit = ablage.isValid();
#else
    const bool bereit = true;
#endif
    einrichten(drucker, dokument);
    bool abgebrochen = false;
    bool gedruckt = bereit && seitenDrucken(drucker, dokument, eltern, abgebrochen);
    if (abgebrochen)
        return false; // cancelled by the user: nothing to report
#ifdef VEK_CUPS
    gedruckt = gedruckt && anCupsUebergeben(info.printerName(), datei, dokument.titel,
                                            vollseite(dokument).pageSize());
#endif
    if (!gedruckt || drucker.printerState() == QPrinter::Error) {
        MeldungFehler(QStringLiteral("„%1“ konnte nicht an den Drucker „%2“ übergeben werden. "
                                     "Bitte prüfen Sie den Drucker und drucken Sie erneut.")
                          .arg(dokument.titel, info.printerName()));
        return false;
    }
    return true;
}

bool PdfSchreiben(const TBerichtDokument& dokument, const QString& pfad)
{
    QPdfWriter pdf(pfad);
    pdf.setResolution(1200);
    pdf.setPageLayout(vollseite(dokument));
    pdf.setTitle(dokument.titel);
    pdf.setCreator(QStringLiteral("VEK"));
    return dokument.ausgeben(pdf, pdf.resolution());
}

bool PdfSpeichern(const std::function<TBerichtDokument()>& erzeugen, const QString& dateiName,
                  QWidget* eltern)
{
    const QString pfad = Dateiwahl::Speichern(eltern, QStringLiteral("Als PDF speichern"),
                                              dateiName + QStringLiteral(".pdf"),
                                              QStringLiteral("PDF-Dateien (*.pdf)"));
    if (pfad.isEmpty())
        return false;
    if (PdfSchreiben(erzeugen(), pfad))
        return true;
    MeldungFehler(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden. "
                                 "Bitte wählen Sie einen anderen Ort.")
                      .arg(pfad));
    return false;
}

void Vorschau(const std::function<TBerichtDokument()>& erzeugen, QWidget* eltern)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter drucker(QPrinter::HighResolution);
    if (!info.isNull())
        drucker.setPrinterName(info.printerName());
    std::optional<TBerichtDokument> erstes = erzeugen();
    einrichten(drucker, *erstes);
    const QString titel = erstes->titel;
    const QString dateiName = erstes->dateiName.isEmpty() ? titel : erstes->dateiName;

    QPrintPreviewDialog vorschau(&drucker, eltern);
    vorschau.setWindowTitle(QStringLiteral("Vorschau – %1").arg(titel));
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&](QPrinter* ziel) {
                         // The first run shows the document made above; every
                         // later one makes it anew (date, figures).
                         const TBerichtDokument dokument = erstes ? std::move(*erstes) : erzeugen();
                         erstes.reset();
                         einrichten(*ziel, dokument);
                         bool abgebrochen = false;
                         seitenDrucken(*ziel, dokument, &vorschau, abgebrochen);
                     });
    if (auto* leiste = vorschau.findChild<QToolBar*>()) {
        leiste->addSeparator();
        QAction* pdf = leiste->addAction(QStringLiteral("Als PDF speichern"));
        QObject::connect(pdf, &QAction::triggered, &vorschau,
                         [&] { PdfSpeichern(erzeugen, dateiName, &vorschau); });
    }
    vorschau.exec();
}

QString ArialErsatz()
{
    return QFontInfo(QFont(QStringLiteral("Arial"))).family();
}

} // namespace BerichtAusgabe
