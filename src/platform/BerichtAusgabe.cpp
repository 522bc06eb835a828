#include "BerichtAusgabe.h"

#include "platform/Meldung.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QToolBar>

#include <memory>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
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

// True when the spooler refused the job just handed over (e.g. a queue that
// takes no jobs). Qt's CUPS engine sends the job in QPainter::end() and
// ignores the spooler's answer, which libcups keeps per thread. Qt's print
// plugin loaded libcups privately, so it is looked up without loading it.
bool auftragAbgelehnt()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return false;
    using Status = int (*)();
    const auto status = reinterpret_cast<Status>(dlsym(cups, "cupsLastError"));
    constexpr int kErsterIppFehler = 0x0400; // IPP status codes below are successes
    const bool abgelehnt = status && status() >= kErsterIppFehler;
    dlclose(cups); // only drops the reference dlopen took
    return abgelehnt;
#else
    return false;
#endif
}

// Draws all pages on a printer; a progress dialog for long documents. False
// when the painter could not start or the user cancelled (the job is aborted).
bool seitenDrucken(QPrinter& drucker, const TBerichtDokument& dokument, QWidget* eltern)
{
    QPainter maler;
    if (!maler.begin(&drucker))
        return false;
    const int anzahl = static_cast<int>(dokument.seiten.size());
    std::unique_ptr<QProgressDialog> fortschritt;
    if (anzahl > kSeitenOhneFortschritt) {
        fortschritt = std::make_unique<QProgressDialog>(
            QStringLiteral("„%1“ wird gedruckt …").arg(dokument.titel), QStringLiteral("Abbrechen"),
            0, anzahl, eltern);
        fortschritt->setWindowTitle(QStringLiteral("Drucken"));
        fortschritt->setWindowModality(Qt::ApplicationModal);
        fortschritt->setMinimumDuration(300);
    }
    for (int i = 0; i < anzahl; ++i) {
        if (fortschritt) {
            fortschritt->setValue(i);
            fortschritt->setLabelText(QStringLiteral("„%1“ wird gedruckt: Seite %2 von %3 …")
                                          .arg(dokument.titel)
                                          .arg(i + 1)
                                          .arg(anzahl));
            if (fortschritt->wasCanceled()) {
                drucker.abort();
                maler.end();
                return false;
            }
        }
        if (i > 0)
            drucker.newPage();
        dokument.zeichnen(maler, i, drucker.resolution());
    }
    return maler.end();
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
    einrichten(drucker, dokument);
    const bool gedruckt = seitenDrucken(drucker, dokument, eltern);
    if (drucker.printerState() == QPrinter::Aborted)
        return false; // cancelled by the user
    if (!gedruckt || drucker.printerState() == QPrinter::Error || auftragAbgelehnt()) {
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

void Vorschau(const std::function<TBerichtDokument()>& erzeugen, QWidget* eltern)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter drucker(QPrinter::HighResolution);
    if (!info.isNull())
        drucker.setPrinterName(info.printerName());
    TBerichtDokument erstes = erzeugen();
    einrichten(drucker, erstes);

    QPrintPreviewDialog vorschau(&drucker, eltern);
    vorschau.setWindowTitle(QStringLiteral("Vorschau – %1").arg(erstes.titel));
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&](QPrinter* ziel) {
                         // Every run makes the document anew (date, figures).
                         const TBerichtDokument dokument = erzeugen();
                         einrichten(*ziel, dokument);
                         seitenDrucken(*ziel, dokument, &vorschau);
                     });
    if (auto* leiste = vorschau.findChild<QToolBar*>()) {
        leiste->addSeparator();
        QAction* pdf = leiste->addAction(QStringLiteral("Als PDF speichern"));
        QObject::connect(pdf, &QAction::triggered, &vorschau, [&] {
            const QString pfad = QFileDialog::getSaveFileName(
                &vorschau, QStringLiteral("Als PDF speichern"),
                erstes.titel + QStringLiteral(".pdf"), QStringLiteral("PDF-Dateien (*.pdf)"));
            if (!pfad.isEmpty() && !PdfSchreiben(erzeugen(), pfad))
                MeldungFehler(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden. "
                                             "Bitte wählen Sie einen anderen Ort.")
                                  .arg(pfad));
        });
    }
    vorschau.exec();
}

QString ArialErsatz()
{
    return QFontInfo(QFont(QStringLiteral("Arial"))).family();
}

} // namespace BerichtAusgabe
