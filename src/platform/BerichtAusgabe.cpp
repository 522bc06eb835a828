#include "BerichtAusgabe.h"

#include "platform/BerichtVorschau.h"
#include "platform/Dateiwahl.h"
#include "platform/Meldung.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define VEK_CUPS 1 // printing goes through CUPS
#include <dlfcn.h>
#endif

namespace {

std::function<bool(const TBerichtDokument&)> g_Umleitung;

// Documents of more pages than this show their progress.
constexpr int kSeitenOhneFortschritt = 3;

QPageLayout vollseite(const TBerichtQuelle& quelle)
{
    const QPageSize groesse(QSizeF(quelle.seitenBreiteMm, quelle.seitenHoeheMm),
                            QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(groesse, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void einrichten(QPrinter& drucker, const TBerichtQuelle& quelle)
{
    drucker.setDocName(quelle.titel); // also the file name of PDF printers
    drucker.setFullPage(true);        // origin at the paper's corner
    drucker.setPageLayout(vollseite(quelle));
    drucker.setCopyCount(1);
}

// A finished document's pages, copied one at a time: printing it needs no
// second copy of the whole.
class Verweis : public TBerichtQuelle
{
public:
    explicit Verweis(const TBerichtDokument& dokument) : m_Dokument(dokument)
    {
        titel = dokument.titel;
        dateiName = dokument.dateiName;
        seitenBreiteMm = dokument.seitenBreiteMm;
        seitenHoeheMm = dokument.seitenHoeheMm;
        anzahlSeiten = static_cast<int>(dokument.seiten.size());
    }
    bool naechsteSeite(TBerichtSeite& seite) override
    {
        if (m_Naechste >= m_Dokument.seiten.size())
            return false;
        seite = m_Dokument.seiten[m_Naechste++];
        return true;
    }

private:
    const TBerichtDokument& m_Dokument;
    size_t m_Naechste = 0;
};

// A source whose first page has been taken already, to see whether there is
// any: that page first, then the rest.
class MitErsterSeite : public TBerichtQuelle
{
public:
    MitErsterSeite(TBerichtQuelle& quelle, TBerichtSeite erste)
        : TBerichtQuelle(quelle), m_Quelle(quelle), m_Erste(std::move(erste))
    {
    }
    bool naechsteSeite(TBerichtSeite& seite) override
    {
        if (!m_ErsteGegeben) {
            seite = std::move(m_Erste);
            m_ErsteGegeben = true;
            return true;
        }
        return m_Quelle.naechsteSeite(seite);
    }

private:
    TBerichtQuelle& m_Quelle;
    TBerichtSeite m_Erste;
    bool m_ErsteGegeben = false;
};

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
bool seitenDrucken(QPrinter& drucker, TBerichtQuelle& quelle, QWidget* eltern, bool& abgebrochen)
{
    abgebrochen = false;
    const int anzahl = quelle.anzahlSeiten;
    if (anzahl > 0 && anzahl <= kSeitenOhneFortschritt)
        return TBerichtDokument::ausgeben(quelle, drucker, drucker.resolution());
    // Pages laid out as they print: their number shows at the end only.
    QProgressDialog fortschritt(QStringLiteral("„%1“ wird gedruckt …").arg(quelle.titel),
                                QStringLiteral("Abbrechen"), 0, anzahl, eltern);
    fortschritt.setWindowTitle(QStringLiteral("Drucken"));
    fortschritt.setWindowModality(Qt::ApplicationModal);
    fortschritt.setMinimumDuration(300);
    return TBerichtDokument::ausgeben(
        quelle, drucker, drucker.resolution(), [&](int seite, int seiten) {
            // Of an unknown number of pages: a busy bar, shown in time all the same.
            fortschritt.setValue(seite);
            fortschritt.setLabelText(seiten > 0
                                         ? QStringLiteral("„%1“ wird gedruckt: Seite %2 von %3 …")
                                               .arg(quelle.titel)
                                               .arg(seite + 1)
                                               .arg(seiten)
                                         : QStringLiteral("„%1“ wird gedruckt: Seite %2 …")
                                               .arg(quelle.titel)
                                               .arg(seite + 1));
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
    Verweis quelle(dokument);
    return Drucken(quelle, eltern);
}

bool Drucken(TBerichtQuelle& quelle, QWidget* eltern)
{
    if (g_Umleitung)
        return g_Umleitung(TBerichtDokument::gesammelt(quelle));
    TBerichtSeite erste;
    if (!quelle.naechsteSeite(erste))
        return true; // nothing to print: no empty job is sent
    MitErsterSeite seiten(quelle, std::move(erste));
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        MeldungFehler(QStringLiteral("„%1“ kann nicht gedruckt werden: Es ist kein Standarddrucker "
                                     "eingerichtet. Bitte richten Sie in der Druckerverwaltung des "
                                     "Systems einen Standarddrucker ein und drucken Sie erneut.")
                          .arg(quelle.titel));
        return false;
    }
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted) {
        MeldungFehler(QStringLiteral("„%1“ kann nicht gedruckt werden: Der Drucker „%2“ ist "
                                     "angehalten oder gestört. Bitte prüfen Sie den Drucker, "
                                     "nehmen Sie ihn wieder in Betrieb und drucken Sie erneut.")
                          .arg(quelle.titel, info.printerName()));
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
    einrichten(drucker, quelle);
    bool abgebrochen = false;
    bool gedruckt = bereit && seitenDrucken(drucker, seiten, eltern, abgebrochen);
    if (abgebrochen)
        return false; // cancelled by the user: nothing to report
#ifdef VEK_CUPS
    gedruckt = gedruckt && anCupsUebergeben(info.printerName(), datei, quelle.titel,
                                            vollseite(quelle).pageSize());
#endif
    if (!gedruckt || drucker.printerState() == QPrinter::Error) {
        MeldungFehler(QStringLiteral("„%1“ konnte nicht an den Drucker „%2“ übergeben werden. "
                                     "Bitte prüfen Sie den Drucker und drucken Sie erneut.")
                          .arg(quelle.titel, info.printerName()));
        return false;
    }
    return true;
}

namespace {

// A PDF writer for the pages of the source at print resolution.
void pdfEinrichten(QPdfWriter& pdf, const TBerichtQuelle& quelle)
{
    pdf.setResolution(1200);
    pdf.setPageLayout(vollseite(quelle));
    pdf.setTitle(quelle.titel);
    pdf.setCreator(QStringLiteral("VEK"));
}

} // namespace

bool PdfSchreiben(const TBerichtDokument& dokument, const QString& pfad)
{
    QPdfWriter pdf(pfad);
    pdfEinrichten(pdf, Verweis(dokument));
    return dokument.ausgeben(pdf, pdf.resolution());
}

bool PdfSchreiben(TBerichtQuelle& quelle, const QString& pfad)
{
    QPdfWriter pdf(pfad);
    pdfEinrichten(pdf, quelle);
    return TBerichtDokument::ausgeben(quelle, pdf, pdf.resolution());
}

bool PdfSpeichern(const Lauf& lauf, const QString& dateiName, QWidget* eltern)
{
    const QString pfad = Dateiwahl::Speichern(eltern, QStringLiteral("Als PDF speichern"),
                                              dateiName + QStringLiteral(".pdf"),
                                              QStringLiteral("PDF-Dateien (*.pdf)"));
    if (pfad.isEmpty())
        return false;
    const std::unique_ptr<TBerichtQuelle> quelle = lauf();
    if (PdfSchreiben(*quelle, pfad))
        return true;
    MeldungFehler(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden. "
                                 "Bitte wählen Sie einen anderen Ort.")
                      .arg(pfad));
    return false;
}

bool PdfSpeichern(const std::function<TBerichtDokument()>& erzeugen, const QString& dateiName,
                  QWidget* eltern)
{
    return PdfSpeichern(
        [&erzeugen]() -> std::unique_ptr<TBerichtQuelle> {
            return std::make_unique<TBerichtDokumentQuelle>(erzeugen());
        },
        dateiName, eltern);
}

void Vorschau(const Lauf& lauf, QWidget* eltern)
{
    TBerichtVorschau vorschau(lauf, eltern);
    vorschau.exec();
}

void Vorschau(const std::function<TBerichtDokument()>& erzeugen, QWidget* eltern)
{
    Vorschau(
        [&erzeugen]() -> std::unique_ptr<TBerichtQuelle> {
            return std::make_unique<TBerichtDokumentQuelle>(erzeugen());
        },
        eltern);
}

QString ArialErsatz()
{
    return QFontInfo(QFont(QStringLiteral("Arial"))).family();
}

} // namespace BerichtAusgabe
