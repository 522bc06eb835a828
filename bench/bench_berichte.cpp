// Usage (Release): cmake --build build --target bench_berichte && build/bench/bench_berichte [dir]
//
// Printed documents to PDF, with the window system switched to offscreen:
//   1. the label sheets of 2,400 articles (100 sheets of 24 labels of
//      70 x 37 mm: description, price, Code 39) through the program, from the
//      article list to the written file, against glabels-3-batch printing the
//      same sheets merged from a CSV of the same articles (target: the program
//      at most half of glabels' time); also the program in a fresh process
//      per run, start-up included, as glabels runs;
//   2. the closing report of 20,000 articles of 400 vendors, split into
//      building the document and writing the PDF, and its growth at 10,000,
//      20,000 and 40,000 articles, once with the vendors scaled (200, 400,
//      800: 50 articles each) and once with 400 vendors throughout (target:
//      at most 2.3x per doubling). Each run is a fresh process of this
//      program (bench_berichte --lauf ...) that warms up on a small report
//      first: in one long process the time of a run depended on what ran
//      before it (a heap left big by a bigger run saved the smaller one its
//      page faults, about ten per PDF page), by up to a factor of two.
//   3. the labels of all 350 vendors (16,000 labels, 667 sheets) in one run,
//      as the vendor overview starts it: every vendor's articles collected by
//      vendor number, the sheets built and the PDF written, against
//      glabels-3-batch merging a CSV of the same labels in the same order
//      (target: at most half of glabels' time). Each round runs both, in
//      turns which goes first; min, median and max of the rounds' ratios,
//      with the load average before and after.
//   "bench_berichte --nur-alle-anbieter [dir]" runs part 3 alone.
//   4. the closing report of 20,000 articles of 350 vendors as it prints:
//      laid out page by page and each page drawn and dropped, against a
//      baseline that draws the same pages (texts, fonts, lines, positions)
//      straight into a QPdfWriter, the rows from TVeoAbrechnung (target: the
//      program at most 1.3x of the baseline; min / median / max of the
//      rounds' ratios, the two in turns in fresh processes, with the peak
//      memory of each); and the preview's first page: from the request to
//      the first page drawn into an image, at 20,000 and 80,000 articles,
//      beside the document laid out whole, as the preview needed before.
//      The payout list and the control-code sheet to PDF, for comparisons
//      of the report engine's speed. "bench_berichte --nur-strom [dir]"
//      runs part 4 alone.
// Medians over repeated runs after a warm-up round; the methods and sizes
// take turns, so a change in the load of a shared machine touches all alike.
// A ratio is the median of the ratios within each round. dir (default: a
// temporary folder) receives the glabels template, the CSV and the PDFs.

#include "BenchDaten.h"
#include "BenchMessen.h"
#include "platform/Meldung.h"

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "platform/BerichtAusgabe.h"
#include "platform/BerichtVorschau.h"
#include "platform/Installation.h"
#include "platform/Strichcode.h"
#include "platform/Uhr.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepAuszahlungsliste.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepSteuerCodes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::abbrechen;
using bench::Reihe;
using bench::urteil;
using bench::verhaeltnis;

constexpr int kEtikettenArtikel = 2400;
constexpr int kEtikettenBogen = kEtikettenArtikel / TVepQrEtikettenReport::kPlaetze;
constexpr int kEtikettenLaeufe = 7;
constexpr double kZielEtiketten = 0.5;

constexpr int kAlleAnbieter = 350;
constexpr int kAlleEtiketten = 16000;
constexpr int kAlleLaeufe = 3; // glabels needs minutes for each run

constexpr int kAbschlussLaeufe = 7;
constexpr int kGroessen[] = {10000, 20000, 40000};
constexpr int kFesteAnbieter = 400;
constexpr int kArtikelJeAnbieter = 50;  // scaled series: 20,000 articles of 400 vendors
constexpr int kKleinerAbschluss = 1000; // the warm-up report of a child
constexpr double kZielWachstum = 2.3;

constexpr int kStromArtikel = 20000;
constexpr int kStromAnbieter = 350;
constexpr int kStromLaeufe = 5;
constexpr double kZielStrom = 1.3;
constexpr int kVorschauGroessen[] = {20000, 80000};
constexpr int kVorschauLaeufe = 5;

// ---------------------------------------------------------------- timing

double jetztMs()
{
    const std::chrono::duration<double, std::milli> t =
        std::chrono::steady_clock::now().time_since_epoch();
    return t.count();
}

// CPU time of this process (RUSAGE_SELF) or of its waited-for children
// (RUSAGE_CHILDREN): the fresh processes and glabels run as children.
double cpuMs(int wer)
{
    rusage r{};
    getrusage(wer, &r);
    return (static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3) +
           (static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3);
}

// ---------------------------------------------------------------- data

// Vendors and articles in memory, as the data layer loads them: the article
// list in number order, vendor i*7919 mod n, two thirds sold.
struct Bazar
{
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;

    Bazar(int anzahl, int anbieter)
    {
        info.Titel = QStringLiteral("Kinderbörse Frühjahr 2026");
        info.BoersenDatum = TVeoFormat::AlsDatum(QDate(2026, 3, 14));
        info.AbgabeProzent = 10.0;
        info.AbgabeBetrag = 2.5;
        info.BoersenNummer = 1;
        for (int p = 1; p <= anbieter; ++p) {
            TVeoPersonen* v = personen.NeuePerson();
            v->PersonenNummer = p;
            v->Initialen = QStringLiteral("AB%1").arg(p);
            v->Vorname = QStringLiteral("Anna");
            v->Name = QStringLiteral("Müller-Lüdenscheidt");
        }
        for (int i = 0; i < anzahl; ++i) {
            TVeoArtikel* a = artikel.NeuerArtikel();
            a->ArtikelNummer = i + 1;
            a->Beschreibung = QString::fromStdString(bench::beschreibung(i));
            a->Preis = 0.5 * (1 + (i * 37) % 200);
            a->Verkauft = i % 3 != 0;
            a->BoersenNummer = 1;
            a->Anbieter = personen.Person(static_cast<int32_t>((int64_t(i) * 7919) % anbieter));
        }
    }
    ~Bazar()
    {
        artikel.Leeren();
        personen.Leeren();
    }
    Bazar(const Bazar&) = delete;
    Bazar& operator=(const Bazar&) = delete;
};

// Counts the page objects of a PDF written without object streams (Qt and
// cairo both write them plainly).
int pdfSeiten(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression seite(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    const QString inhalt = QString::fromLatin1(f.readAll());
    int n = 0;
    for (auto it = seite.globalMatch(inhalt); it.hasNext(); it.next())
        ++n;
    return n;
}

double dateiKb(const QString& pfad)
{
    return static_cast<double>(QFileInfo(pfad).size()) / 1024.0;
}

// ---------------------------------------------------------------- 1. labels

// The program's label fields for glabels, relative to a label's corner: the
// first column of the program's sheet, whose left edge is the paper's.
QString glabelsVorlage(const QString& csv, double codeBreiteMm)
{
    const QString text = QStringLiteral(
        "    <Object-text x=\"%1mm\" y=\"%2mm\" w=\"%3mm\" h=\"4.5mm\" justify=\"Center\" "
        "valign=\"Top\" auto_shrink=\"True\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" "
        "a5=\"0\">\n"
        "      <Span font_family=\"Arial\" font_size=\"10\" font_weight=\"normal\" "
        "font_italic=\"False\" color=\"0x000000ff\" line_spacing=\"1\"><Field name=\"%4\"/>"
        "</Span>\n"
        "    </Object-text>\n");
    QString xml;
    QTextStream s(&xml);
    s << "<?xml version=\"1.0\"?>\n"
         "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
         "  <Template brand=\"VEK\" part=\"bench-70x37\" size=\"A4\" "
         "description=\"24 labels 70 x 37 mm\">\n"
         "    <Meta category=\"label\"/>\n"
         "    <Label-rectangle id=\"0\" width=\"70mm\" height=\"37mm\" round=\"0\">\n"
         "      <Markup-margin size=\"0\"/>\n"
         "      <Layout nx=\"3\" ny=\"8\" x0=\"0\" y0=\"0\" dx=\"70mm\" dy=\"37mm\"/>\n"
         "    </Label-rectangle>\n"
         "  </Template>\n"
         "  <Objects id=\"0\" rotate=\"False\">\n"
      << text.arg(11.64).arg(3.70).arg(44.71).arg(QStringLiteral("Beschreibung"))
      << text.arg(16.93).arg(8.20).arg(34.13).arg(QStringLiteral("Preis"))
      << QStringLiteral("    <Object-barcode x=\"19.05mm\" y=\"12.17mm\" w=\"%1mm\" h=\"%2mm\" "
                        "backend=\"built-in\" style=\"Code39\" text=\"False\" "
                        "checksum=\"False\" color=\"0x000000ff\" field=\"Code\" a0=\"1\" "
                        "a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"/>\n")
             .arg(codeBreiteMm, 0, 'f', 2)
             .arg(TVepQrEtikettenReport::kBalkenHoehe)
      << "  </Objects>\n"
         "  <Merge type=\"Text/Comma/Line1Keys\" src=\""
      << csv.toHtmlEscaped()
      << "\"/>\n"
         "</Glabels-document>\n";
    return xml;
}

QString csvFeld(const QString& wert)
{
    QString w = wert;
    return QLatin1Char('"') + w.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The texts the labels show, before the program fits the description to
// its box (glabels shrinks it instead).
void glabelsCsv(const TVeoArtikelListe& liste, const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abbrechen("cannot write " + pfad.toStdString());
    QTextStream s(&f);
    s << "Beschreibung,Preis,Code\n";
    const TVeoFormat format;
    for (int32_t i = 0; i < liste.Anzahl(); ++i) {
        const TVeoArtikel* a = liste.Artikel(i);
        const QString code = format.BarcodeText(a->ArtikelNummer);
        s << csvFeld(a->Beschreibung + QStringLiteral(" (%1)").arg(a->Anbieter->Initialen)) << ','
          << csvFeld(format.PreisText(a->Preis)) << ',' << csvFeld(code.mid(1, code.size() - 2))
          << '\n';
    }
}

// Runs a program to its end; its output goes to ausgabe (or /dev/null), its
// messages to the file fehler (or /dev/null). False unless it exited with 0.
bool ausfuehren(const std::vector<std::string>& argumente, std::string* ausgabe = nullptr,
                const std::string& fehler = "/dev/null")
{
    std::vector<char*> argv;
    for (const std::string& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rohr[2] = {-1, -1};
    if (ausgabe && pipe(rohr) != 0)
        return false;
    const pid_t kind = fork();
    if (kind == 0) {
        const int leer = open("/dev/null", O_WRONLY);
        const int meldungen = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(ausgabe ? rohr[1] : leer, STDOUT_FILENO);
        dup2(meldungen >= 0 ? meldungen : leer, STDERR_FILENO);
        if (ausgabe) {
            close(rohr[0]);
            close(rohr[1]);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (ausgabe) {
        close(rohr[1]);
        char puffer[256];
        ssize_t n;
        while ((n = read(rohr[0], puffer, sizeof puffer)) > 0)
            ausgabe->append(puffer, static_cast<size_t>(n));
        close(rohr[0]);
    }
    int status = 0;
    return kind > 0 && waitpid(kind, &status, 0) == kind && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// One run of a report in this process: build the document, write the PDF.
struct Lauf
{
    double erzeugenWand = 0, erzeugenCpu = 0, schreibenWand = 0, schreibenCpu = 0;
    int seiten = 0;
};

Lauf berichtLaufen(const std::function<TBerichtDokument()>& erzeugen, const QString& pdf)
{
    Lauf l;
    const double w0 = jetztMs();
    const double c0 = cpuMs(RUSAGE_SELF);
    const TBerichtDokument dokument = erzeugen();
    const double w1 = jetztMs();
    const double c1 = cpuMs(RUSAGE_SELF);
    if (!BerichtAusgabe::PdfSchreiben(dokument, pdf))
        abbrechen("the program could not write " + pdf.toStdString());
    l.erzeugenWand = w1 - w0;
    l.erzeugenCpu = c1 - c0;
    l.schreibenWand = jetztMs() - w1;
    l.schreibenCpu = cpuMs(RUSAGE_SELF) - c1;
    l.seiten = static_cast<int>(dokument.seiten.size());
    return l;
}

Lauf etikettenLaufen(TVeoArtikelListe& artikel, const QString& pdf)
{
    return berichtLaufen(
        [&] {
            TVepQrEtikettenReport report;
            return report.Erzeugen(artikel, 0);
        },
        pdf);
}

Lauf abschlussLaufen(Bazar& bazar, const QString& pdf)
{
    return berichtLaufen(
        [&] {
            TVeQrpAbschlussdaten report;
            report.ArtikelListe = &bazar.artikel;
            report.BoersenInfo = &bazar.info;
            return report.Erzeugen();
        },
        pdf);
}

// This program run again as a child (see kindLaufen); false when it failed.
bool kindStarten(const QStringList& argumente, const QString& ordner, std::string* ausgabe)
{
    std::vector<std::string> aufruf = {QCoreApplication::applicationFilePath().toStdString(),
                                       "--lauf"};
    for (const QString& a : argumente)
        aufruf.push_back(a.toStdString());
    return ausfuehren(aufruf, ausgabe,
                      QDir(ordner).filePath(QStringLiteral("lauf-meldungen.txt")).toStdString());
}

struct EtikettenZeiten
{
    Reihe programm, erzeugen, schreiben, prozess, glabels;
    int seitenProgramm = 0, seitenDokument = 0, seitenGlabels = 0;
    double kbProgramm = 0, kbGlabels = 0;
};

EtikettenZeiten etikettenMessen(const QString& ordner, const QString& glabels)
{
    Bazar bazar(kEtikettenArtikel, kEtikettenArtikel / 20);
    const QString csv = QDir(ordner).filePath(QStringLiteral("etiketten.csv"));
    const QString vorlage = QDir(ordner).filePath(QStringLiteral("etiketten-70x37.glabels"));
    const QString pdfProgramm = QDir(ordner).filePath(QStringLiteral("etiketten-vek.pdf"));
    const QString pdfProzess = QDir(ordner).filePath(QStringLiteral("etiketten-vek-prozess.pdf"));
    const QString pdfGlabels = QDir(ordner).filePath(QStringLiteral("etiketten-glabels.pdf"));
    glabelsCsv(bazar.artikel, csv);
    {
        QFile f(vorlage);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abbrechen("cannot write " + vorlage.toStdString());
        const double codeMm =
            TStrichcode::Code39(QStringLiteral("000001")).breiteMm(kStrichcodeModulMm);
        f.write(glabelsVorlage(csv, codeMm).toUtf8());
    }
    const std::vector<std::string> aufruf = {glabels.toStdString(), "-o", pdfGlabels.toStdString(),
                                             vorlage.toStdString()};

    EtikettenZeiten z;
    // Round 0 warms the caches (fonts, the program's metrics, glabels' files).
    for (int lauf = 0; lauf <= kEtikettenLaeufe; ++lauf) {
        const bool zaehlt = lauf > 0;
        const Lauf l = etikettenLaufen(bazar.artikel, pdfProgramm);
        z.seitenDokument = l.seiten;
        if (zaehlt) {
            z.erzeugen.hinzu(l.erzeugenWand, l.erzeugenCpu);
            z.schreiben.hinzu(l.schreibenWand, l.schreibenCpu);
            z.programm.hinzu(l.erzeugenWand + l.schreibenWand, l.erzeugenCpu + l.schreibenCpu);
        }
        {
            const double w0 = jetztMs();
            const double c0 = cpuMs(RUSAGE_CHILDREN);
            if (!kindStarten({QStringLiteral("etiketten"), ordner, pdfProzess}, ordner, nullptr))
                abbrechen("the label run in a fresh process failed, see lauf-meldungen.txt");
            if (zaehlt)
                z.prozess.hinzu(jetztMs() - w0, cpuMs(RUSAGE_CHILDREN) - c0);
        }
        if (!glabels.isEmpty()) {
            QFile::remove(pdfGlabels);
            const double w0 = jetztMs();
            const double c0 = cpuMs(RUSAGE_CHILDREN);
            if (!ausfuehren(aufruf))
                abbrechen("glabels-3-batch failed on " + vorlage.toStdString());
            if (zaehlt)
                z.glabels.hinzu(jetztMs() - w0, cpuMs(RUSAGE_CHILDREN) - c0);
        }
    }
    z.seitenProgramm = pdfSeiten(pdfProgramm);
    z.kbProgramm = dateiKb(pdfProgramm);
    if (!glabels.isEmpty()) {
        z.seitenGlabels = pdfSeiten(pdfGlabels);
        z.kbGlabels = dateiKb(pdfGlabels);
    }
    // Only the same sheets make a comparison.
    if (z.seitenProgramm != kEtikettenBogen || z.seitenDokument != kEtikettenBogen ||
        pdfSeiten(pdfProzess) != kEtikettenBogen ||
        (!glabels.isEmpty() && z.seitenGlabels != kEtikettenBogen))
        abbrechen("wrong page count: program " + std::to_string(z.seitenProgramm) + ", glabels " +
                  std::to_string(z.seitenGlabels) + ", expected " +
                  std::to_string(kEtikettenBogen));
    return z;
}

void etikettenBerichten(const EtikettenZeiten& z, bool mitGlabels)
{
    std::printf("\n1. Label sheets to PDF: %d articles = %d sheets of %d (median of %d runs; ms "
                "wall, CPU in brackets)\n",
                kEtikettenArtikel, kEtikettenBogen, TVepQrEtikettenReport::kPlaetze,
                kEtikettenLaeufe);
    std::printf("   %-34s %20s %6s %9s\n", "", "ms wall (CPU)", "pages", "PDF KB");
    std::printf("   %-34s %9.1f (%8.1f) %6d %9.0f\n", "program: Erzeugen + PdfSchreiben",
                z.programm.Wand(), z.programm.Cpu(), z.seitenProgramm, z.kbProgramm);
    std::printf("   %-34s %9.1f (%8.1f)\n", "  of which building the document", z.erzeugen.Wand(),
                z.erzeugen.Cpu());
    std::printf("   %-34s %9.1f (%8.1f)\n", "  of which writing the PDF", z.schreiben.Wand(),
                z.schreiben.Cpu());
    std::printf("   %-34s %9.1f (%8.1f)\n", "program, a fresh process per run", z.prozess.Wand(),
                z.prozess.Cpu());
    if (!mitGlabels) {
        std::printf("   glabels-3-batch not found (Debian package glabels): no comparison\n");
        return;
    }
    std::printf("   %-34s %9.1f (%8.1f) %6d %9.0f\n", "glabels-3-batch, CSV merge",
                z.glabels.Wand(), z.glabels.Cpu(), z.seitenGlabels, z.kbGlabels);
    const double wand = verhaeltnis(z.programm.wand, z.glabels.wand);
    const double cpu = verhaeltnis(z.programm.cpu, z.glabels.cpu);
    std::printf("   program / glabels: wall %.2fx %s, CPU %.2fx %s (target <= %.2fx)\n", wand,
                urteil(wand, kZielEtiketten), cpu, urteil(cpu, kZielEtiketten), kZielEtiketten);
    std::printf("   fresh process / glabels: wall %.2fx, CPU %.2fx\n",
                verhaeltnis(z.prozess.wand, z.glabels.wand),
                verhaeltnis(z.prozess.cpu, z.glabels.cpu));
    std::printf("   check: pages of the PDFs: program %d, glabels %d (expected %d)\n",
                z.seitenProgramm, z.seitenGlabels, kEtikettenBogen);
}

// ---------------------------------------------------------------- 3. all vendors

struct AlleZeiten
{
    Reihe programm, glabels;
    std::vector<double> quotienten; // program / glabels, wall, per round
    int seitenProgramm = 0, seitenGlabels = 0;
    double lastVorher = 0, lastNachher = 0;
};

double last()
{
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// The vendors' labels as the vendor overview hands them to the label flow,
// the sheets built and the PDF written; the number of sheets.
int alleDrucken(const QList<TVeoPersonen*>& anbieter, const QString& pdf)
{
    TVeoArtikelListe liste; // refers to the vendors' articles
    TVeoArtikelVerwaltung::EtikettenDerAnbieter(anbieter, false, liste);
    TVepQrEtikettenReport report;
    const TBerichtDokument dokument = report.Erzeugen(liste, 0);
    if (!BerichtAusgabe::PdfSchreiben(dokument, pdf))
        abbrechen("the program could not write " + pdf.toStdString());
    return static_cast<int>(dokument.seiten.size());
}

AlleZeiten alleAnbieterMessen(const QString& ordner, const QString& glabels)
{
    Bazar bazar(kAlleEtiketten, kAlleAnbieter);
    QList<TVeoPersonen*> anbieter;
    for (int32_t p = 0; p < bazar.personen.Anzahl(); ++p)
        anbieter.append(bazar.personen.Person(p));
    for (int32_t i = 0; i < bazar.artikel.Anzahl(); ++i)
        bazar.artikel.Artikel(i)->Anbieter->ArtikelListe.Hinzufuegen(bazar.artikel.Artikel(i));
    const QDir dir(ordner);
    const QString csv = dir.filePath(QStringLiteral("alle-anbieter.csv"));
    const QString vorlage = dir.filePath(QStringLiteral("alle-anbieter.glabels"));
    const QString pdfProgramm = dir.filePath(QStringLiteral("alle-anbieter-vek.pdf"));
    const QString pdfGlabels = dir.filePath(QStringLiteral("alle-anbieter-glabels.pdf"));
    {
        TVeoArtikelListe liste; // the same labels in the same order
        TVeoArtikelVerwaltung::EtikettenDerAnbieter(anbieter, false, liste);
        if (liste.Anzahl() != kAlleEtiketten)
            abbrechen("the vendors do not hold all articles");
        glabelsCsv(liste, csv);
        QFile f(vorlage);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abbrechen("cannot write " + vorlage.toStdString());
        f.write(glabelsVorlage(
                    csv, TStrichcode::Code39(QStringLiteral("000001")).breiteMm(kStrichcodeModulMm))
                    .toUtf8());
    }
    const std::vector<std::string> aufruf = {glabels.toStdString(), "-o", pdfGlabels.toStdString(),
                                             vorlage.toStdString()};
    AlleZeiten z;
    // The warm-up: the program once, glabels on the first sheets only.
    alleDrucken(anbieter, pdfProgramm);
    {
        const QString kleinCsv = dir.filePath(QStringLiteral("alle-anbieter-klein.csv"));
        const QString kleineVorlage = dir.filePath(QStringLiteral("alle-anbieter-klein.glabels"));
        TVeoArtikelListe liste;
        TVeoArtikelVerwaltung::EtikettenDerAnbieter(anbieter.mid(0, 10), false, liste);
        glabelsCsv(liste, kleinCsv);
        QFile f(kleineVorlage);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abbrechen("cannot write " + kleineVorlage.toStdString());
        f.write(glabelsVorlage(
                    kleinCsv,
                    TStrichcode::Code39(QStringLiteral("000001")).breiteMm(kStrichcodeModulMm))
                    .toUtf8());
        f.close();
        if (!ausfuehren({glabels.toStdString(), "-o", pdfGlabels.toStdString(),
                         kleineVorlage.toStdString()}))
            abbrechen("glabels-3-batch failed on " + kleineVorlage.toStdString());
    }
    z.lastVorher = last();
    // The rounds take turns which side goes first.
    for (int lauf = 1; lauf <= kAlleLaeufe; ++lauf) {
        double wandProgramm = 0, wandGlabels = 0;
        const auto programm = [&] {
            const double w0 = jetztMs();
            const double c0 = cpuMs(RUSAGE_SELF);
            z.seitenProgramm = alleDrucken(anbieter, pdfProgramm);
            wandProgramm = jetztMs() - w0;
            z.programm.hinzu(wandProgramm, cpuMs(RUSAGE_SELF) - c0);
        };
        const auto andere = [&] {
            QFile::remove(pdfGlabels);
            const double w0 = jetztMs();
            const double c0 = cpuMs(RUSAGE_CHILDREN);
            if (!ausfuehren(aufruf))
                abbrechen("glabels-3-batch failed on " + vorlage.toStdString());
            wandGlabels = jetztMs() - w0;
            z.glabels.hinzu(wandGlabels, cpuMs(RUSAGE_CHILDREN) - c0);
        };
        if (lauf % 2) {
            andere();
            programm();
        } else {
            programm();
            andere();
        }
        z.quotienten.push_back(wandProgramm / wandGlabels);
        std::printf("   round %d: program %.0f ms, glabels %.0f ms, ratio %.4f, load %.2f\n", lauf,
                    wandProgramm, wandGlabels, z.quotienten.back(), last());
        std::fflush(stdout);
    }
    z.lastNachher = last();
    z.seitenGlabels = pdfSeiten(pdfGlabels);
    const int bogen =
        (kAlleEtiketten + TVepQrEtikettenReport::kPlaetze - 1) / TVepQrEtikettenReport::kPlaetze;
    if (z.seitenProgramm != bogen || pdfSeiten(pdfProgramm) != bogen || z.seitenGlabels != bogen)
        abbrechen("wrong page count: program " + std::to_string(z.seitenProgramm) + ", glabels " +
                  std::to_string(z.seitenGlabels) + ", expected " + std::to_string(bogen));
    return z;
}

void alleAnbieterBerichten(const AlleZeiten& z)
{
    std::printf("\n3. Labels of all %d vendors in one run: %d labels = %d sheets (%d rounds after "
                "a warm-up;\n   ms wall, CPU in brackets; medians)\n",
                kAlleAnbieter, kAlleEtiketten, z.seitenProgramm, kAlleLaeufe);
    std::printf("   %-44s %9.1f (%8.1f)\n", "program: collect, Erzeugen, PdfSchreiben, median",
                z.programm.Wand(), z.programm.Cpu());
    std::printf("   %-44s %9.1f (%8.1f)\n", "glabels-3-batch, CSV merge, median", z.glabels.Wand(),
                z.glabels.Cpu());
    std::vector<double> q = z.quotienten;
    std::sort(q.begin(), q.end());
    std::printf("   program / glabels, wall, per round:");
    for (double x : z.quotienten)
        std::printf(" %.3f", x);
    std::printf("\n   min %.3fx, median %.3fx, max %.3fx %s (target <= %.2fx); CPU median %.3fx\n",
                q.front(), bench::median(q), q.back(), urteil(q.back(), kZielEtiketten),
                kZielEtiketten, verhaeltnis(z.programm.cpu, z.glabels.cpu));
    std::printf("   load average (1 min) before %.2f, after %.2f; pages: program %d, glabels %d\n",
                z.lastVorher, z.lastNachher, z.seitenProgramm, z.seitenGlabels);
}

// ---------------------------------------------------------------- 2. closing report

struct Abschluss
{
    int artikel = 0;
    int anbieter = 0;
    int seiten = 0;
    double kb = 0;
    long spitzeKb = 0; // peak memory of the child
    Reihe erzeugen, schreiben, gesamt;
};

// The series: every size in every round, each run in a fresh child.
std::vector<Abschluss> abschlussMessen(const QString& ordner, bool skaliert)
{
    std::vector<Abschluss> reihe;
    for (int n : kGroessen) {
        Abschluss a;
        a.artikel = n;
        a.anbieter = skaliert ? n / kArtikelJeAnbieter : kFesteAnbieter;
        reihe.push_back(a);
    }
    for (int lauf = 0; lauf <= kAbschlussLaeufe; ++lauf)
        for (Abschluss& a : reihe) {
            const QString pdf = QDir(ordner).filePath(
                QStringLiteral("abschluss-%1-%2.pdf").arg(a.artikel).arg(a.anbieter));
            std::string ausgabe;
            Lauf l;
            if (!kindStarten({QStringLiteral("abschluss"), ordner, pdf, QString::number(a.artikel),
                              QString::number(a.anbieter)},
                             ordner, &ausgabe) ||
                std::sscanf(ausgabe.c_str(), "%lf %lf %lf %lf %d %ld", &l.erzeugenWand,
                            &l.erzeugenCpu, &l.schreibenWand, &l.schreibenCpu, &l.seiten,
                            &a.spitzeKb) != 6)
                abbrechen("the closing report run failed, see lauf-meldungen.txt");
            a.seiten = l.seiten;
            if (lauf == 0) { // the output is the same in every run
                a.kb = dateiKb(pdf);
                if (pdfSeiten(pdf) != a.seiten)
                    abbrechen("the closing report's PDF has another page count than its document");
                continue;
            }
            a.erzeugen.hinzu(l.erzeugenWand, l.erzeugenCpu);
            a.schreiben.hinzu(l.schreibenWand, l.schreibenCpu);
            a.gesamt.hinzu(l.erzeugenWand + l.schreibenWand, l.erzeugenCpu + l.schreibenCpu);
        }
    return reihe;
}

void abschlussBerichten(const std::vector<Abschluss>& reihe, const char* titel)
{
    std::printf("\n   %s\n", titel);
    std::printf("   %8s %8s %6s %19s %19s %19s %7s %7s\n", "articles", "vendors", "pages",
                "build (CPU)", "write PDF (CPU)", "total (CPU)", "PDF KB", "peak MB");
    for (const Abschluss& a : reihe)
        std::printf("   %8d %8d %6d %9.1f (%7.1f) %9.1f (%7.1f) %9.1f (%7.1f) %7.0f %7.0f\n",
                    a.artikel, a.anbieter, a.seiten, a.erzeugen.Wand(), a.erzeugen.Cpu(),
                    a.schreiben.Wand(), a.schreiben.Cpu(), a.gesamt.Wand(), a.gesamt.Cpu(), a.kb,
                    static_cast<double>(a.spitzeKb) / 1024.0);
    for (size_t i = 1; i < reihe.size(); ++i) {
        const Abschluss& v = reihe[i - 1];
        const Abschluss& a = reihe[i];
        const double w = verhaeltnis(a.gesamt.wand, v.gesamt.wand);
        const double c = verhaeltnis(a.gesamt.cpu, v.gesamt.cpu);
        std::printf("   %6d -> %6d: total wall %.2fx %s, CPU %.2fx %s   (build %.2fx, write "
                    "%.2fx, pages %.2fx)\n",
                    v.artikel, a.artikel, w, urteil(w, kZielWachstum), c, urteil(c, kZielWachstum),
                    verhaeltnis(a.erzeugen.wand, v.erzeugen.wand),
                    verhaeltnis(a.schreiben.wand, v.schreiben.wand),
                    static_cast<double>(a.seiten) / v.seiten);
    }
}

// ---------------------------------------------------------------- 4. streamed closing report

constexpr double kMmProZoll = 25.4;

// The closing report's pages drawn straight into a PDF writer, as a
// hand-written program would: the rows from TVeoAbrechnung, each text drawn
// where the report puts it, fonts set when they change. The description is
// fitted by the report's rule when it does not fit its box in 10 pt.
class Grundlinie
{
public:
    Grundlinie(QPdfWriter& pdf, QPainter& maler) : m_Pdf(pdf), m_Maler(maler)
    {
        m_K = pdf.resolution() / kMmProZoll;
        m_Stift.setWidthF(0.25 * m_K);
    }

    void schreiben(const TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
    {
        TVeoAbrechnung abrechnung(info, artikel);
        abrechnung.Ordnen(TVeoAbrechnung::Reihenfolge::Nummer);
        m_Titel = info.Titel;
        m_Datum = TVeoFormat::DatumUndZeit(Uhr::jetzt());
        const TVeoAbschlussZahlen& z = abrechnung.Zahlen();
        ersteSeite(info, z);
        for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
            seite();
            const TVeoPersonen* v = a.Anbieter;
            text(14.82, 10.58, QStringLiteral("Abrechnung für:"));
            text(42.33, 10.58,
                 v ? QStringLiteral("%1 (%2 %3)").arg(v->Initialen, v->Vorname, v->Name)
                   : QStringLiteral("Ohne Anbieter"));
            text(14.82, 25.40, QStringLiteral("Artikelnummer"));
            text(71.97, 25.40, QStringLiteral("Artikel"));
            text(131.23, 25.40, QStringLiteral("Preis"));
            text(162.98, 25.40, QStringLiteral("Umsatz"));
            linie(0, 185.2, 35.98);
            m_Y += 35.98;
            for (const TVeoArtikel* x : a.Artikel) {
                platz(8.47);
                zeile(*x);
                m_Y += 8.47;
            }
            platz(27.52);
            linie(0, 185.2, 0);
            text(124.88, 4.23, QStringLiteral("Total Umsatz"));
            rechts(152.40 + 23.55, 4.23, m_Format.PreisText(a.Umsatz));
            schrift(kFettSchrift);
            rechts(146.05, 10.58, QStringLiteral("Total Gewinn"));
            rechts(152.40 + 23.55, 10.58, m_Format.PreisText(a.Auszahlung));
            m_Y += 27.52;
        }
    }

private:
    static inline const TBerichtSchrift kNormal{};
    static inline const TBerichtSchrift kFettSchrift{QStringLiteral("Arial"), 10, true};

    void schrift(const TBerichtSchrift& s)
    {
        if (s.punkte == m_Schrift.punkte && s.fett == m_Schrift.fett &&
            s.kursiv == m_Schrift.kursiv)
            return;
        m_Schrift = s;
        m_Maler.setFont(s.font());
    }
    QRectF feld(double x, double y, double b, double h) const
    {
        return QRectF((15 + x) * m_K, (m_Y + y) * m_K, b * m_K, h * m_K);
    }
    void text(double x, double y, const QString& t)
    {
        m_Maler.drawText(feld(x, y, 200, 6), Qt::AlignLeft | Qt::AlignTop, t);
    }
    void rechts(double bis, double y, const QString& t)
    {
        m_Maler.drawText(feld(bis - 100, y, 100, 6), Qt::AlignRight | Qt::AlignTop, t);
    }
    void linie(double x0, double x1, double y)
    {
        m_Maler.setPen(m_Stift);
        m_Maler.drawLine(QPointF((15 + x0) * m_K, (m_Y + y) * m_K),
                         QPointF((15 + x1) * m_K, (m_Y + y) * m_K));
        m_Maler.setPen(Qt::black);
    }
    void zeile(const TVeoArtikel& a)
    {
        schrift(kNormal);
        m_Maler.drawText(feld(14.82, 2.12, 43.13, 4.5), Qt::AlignLeft | Qt::AlignTop,
                         m_Format.BarcodeText(a.ArtikelNummer));
        if (TBerichtBand::textBreite(a.Beschreibung, kNormal) <= 36.51) {
            text(71.97, 2.12, a.Beschreibung);
        } else {
            const TBerichtZeilen z = TBerichtBand::eingepasst(a.Beschreibung, 36.51, kNormal);
            schrift(z.schrift);
            const double h = TBerichtBand::zeilenHoehe(z.schrift);
            for (qsizetype i = 0; i < z.zeilen.size(); ++i)
                m_Maler.drawText(feld(71.97, 2.12 + i * h, 36.51, h), Qt::AlignLeft | Qt::AlignTop,
                                 z.zeilen.at(i));
            schrift(kNormal);
        }
        rechts(116.42 + 23.55, 2.12, m_Format.PreisText(a.Preis));
        rechts(152.40 + 23.55, 2.12, m_Format.PreisText(a.Verkauft ? a.Preis : 0.0));
    }
    // A new page with the title above and the date below.
    void seite()
    {
        if (m_Seiten++ > 0)
            m_Pdf.newPage();
        m_Y = 10;
        schrift({QStringLiteral("Arial"), 20});
        text(0, 4.23, m_Titel);
        linie(0, 185.2, 17.73);
        m_Y = 269.27;
        schrift(kNormal);
        linie(0, 185.2, 0);
        text(158.75, 10.58, m_Datum);
        m_Y = 27.73;
    }
    void platz(double hoehe)
    {
        if (m_Y + hoehe > 269.27 + 1e-6)
            seite();
    }
    void tabelle(double wertLinks, const QStringList& titel, const QStringList& werte)
    {
        linie(0, 185.2, 0);
        const double zeilen[] = {10.58, 21.17, 31.75, 42.33, 52.92};
        for (int i = 0; i < titel.size(); ++i) {
            text(10.58, zeilen[i], titel[i]);
            text(wertLinks, zeilen[i], werte[i]);
        }
    }
    void ersteSeite(const TVeoBoersenInfo& info, const TVeoAbschlussZahlen& z)
    {
        seite();
        schrift({QStringLiteral("Arial"), 16, false, true});
        text(10.58, 16.93, QStringLiteral("Schlussabrechnung"));
        schrift(kFettSchrift);
        text(10.58, 38.10, QStringLiteral("Allgemeine Börsendaten"));
        m_Y += 46.57;
        schrift(kNormal);
        tabelle(74.08,
                {QStringLiteral("Titel der Börse"), QStringLiteral("Startdatum"),
                 QStringLiteral("Enddatum"), QStringLiteral("Abgaben in %"),
                 QStringLiteral("Einmalige Abgabe in %1").arg(m_Format.Waehrung())},
                {info.Titel, TVeoFormat::KurzesDatum(info.BoersenDatum),
                 TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(Uhr::jetzt())),
                 TVeoAbschlussZahlen::ProzentText(info.AbgabeProzent),
                 m_Format.PreisText(info.AbgabeBetrag)});
        schrift(kFettSchrift);
        text(10.58, 69.85, QStringLiteral("Statistik"));
        schrift(kNormal);
        m_Y += 78.32;
        tabelle(76.20,
                {QStringLiteral("Umsatz"), QStringLiteral("Gewinn"),
                 QStringLiteral("Anzahl angebotene Artikel"),
                 QStringLiteral("Anzahl verkaufte Artikel"),
                 QStringLiteral("Anzahl nicht verkaufte Artikel")},
                {m_Format.PreisText(z.Umsatz), m_Format.PreisText(z.Gewinn),
                 QString::number(z.Angeboten), QString::number(z.Verkauft),
                 QString::number(z.NichtVerkauft)});
        m_Y += 63.50;
    }

    QPdfWriter& m_Pdf;
    QPainter& m_Maler;
    TVeoFormat m_Format;
    double m_K = 1;
    QPen m_Stift{Qt::black};
    TBerichtSchrift m_Schrift{QString(), 0};
    QString m_Titel, m_Datum;
    double m_Y = 0;
    int m_Seiten = 0;
};

// The program's way: a run of the report, each page drawn as it is laid
// out. Returns the number of pages.
int stromSchreiben(Bazar& bazar, const QString& pdf)
{
    TVeQrpAbschlussdaten report;
    report.ArtikelListe = &bazar.artikel;
    report.BoersenInfo = &bazar.info;
    const std::unique_ptr<TBerichtQuelle> lauf = report.Lauf();
    int seiten = 0;
    QPdfWriter schreiber(pdf);
    schreiber.setResolution(1200);
    schreiber.setPageSize(QPageSize(QPageSize::A4));
    schreiber.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!TBerichtDokument::ausgeben(*lauf, schreiber, schreiber.resolution(),
                                    [&seiten](int seite, int) {
                                        seiten = seite + 1;
                                        return true;
                                    }))
        abbrechen("the program could not write " + pdf.toStdString());
    return seiten;
}

int basisSchreiben(Bazar& bazar, const QString& pdf)
{
    QPdfWriter schreiber(pdf);
    schreiber.setResolution(1200);
    schreiber.setPageSize(QPageSize(QPageSize::A4));
    schreiber.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter maler(&schreiber);
    maler.setRenderHint(QPainter::Antialiasing, true);
    maler.setRenderHint(QPainter::TextAntialiasing, true);
    Grundlinie(schreiber, maler).schreiben(bazar.info, bazar.artikel);
    maler.end();
    return pdfSeiten(pdf);
}

// A child: warms up on a small report, then writes the big one; prints wall
// and CPU ms, pages and the peak memory (KB) with that before writing.
int stromKind(bool programm, const QString& pdf, int artikel, int anbieter)
{
    const auto schreiben = programm ? stromSchreiben : basisSchreiben;
    {
        Bazar klein(kKleinerAbschluss, kKleinerAbschluss / kArtikelJeAnbieter);
        schreiben(klein, pdf);
    }
    Bazar bazar(artikel, anbieter);
    rusage vorher{};
    getrusage(RUSAGE_SELF, &vorher);
    const double w0 = jetztMs();
    const double c0 = cpuMs(RUSAGE_SELF);
    const int seiten = schreiben(bazar, pdf);
    const double w = jetztMs() - w0;
    const double c = cpuMs(RUSAGE_SELF) - c0;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    std::printf("%f %f %d %ld %ld\n", w, c, seiten, r.ru_maxrss, vorher.ru_maxrss);
    return 0;
}

struct StromZeiten
{
    Reihe programm, basis;
    int seitenProgramm = 0, seitenBasis = 0;
    long spitzeProgramm = 0, spitzeBasis = 0, vorherProgramm = 0;
    double kbProgramm = 0, kbBasis = 0;
};

StromZeiten stromMessen(const QString& ordner)
{
    StromZeiten z;
    const QString pdfProgramm = QDir(ordner).filePath(QStringLiteral("abschluss-strom.pdf"));
    const QString pdfBasis = QDir(ordner).filePath(QStringLiteral("abschluss-basis.pdf"));
    for (int lauf = 0; lauf <= kStromLaeufe; ++lauf)
        for (int i = 0; i < 2; ++i) {
            const bool programm = (lauf + i) % 2 == 0; // who goes first changes
            std::string ausgabe;
            double w = 0, c = 0;
            int seiten = 0;
            long spitze = 0, vorher = 0;
            if (!kindStarten({programm ? QStringLiteral("strom") : QStringLiteral("basis"), ordner,
                              programm ? pdfProgramm : pdfBasis, QString::number(kStromArtikel),
                              QString::number(kStromAnbieter)},
                             ordner, &ausgabe) ||
                std::sscanf(ausgabe.c_str(), "%lf %lf %d %ld %ld", &w, &c, &seiten, &spitze,
                            &vorher) != 5)
                abbrechen("the streamed report run failed, see lauf-meldungen.txt");
            (programm ? z.seitenProgramm : z.seitenBasis) = seiten;
            (programm ? z.spitzeProgramm : z.spitzeBasis) = spitze;
            if (programm)
                z.vorherProgramm = vorher;
            if (lauf > 0)
                (programm ? z.programm : z.basis).hinzu(w, c);
        }
    z.kbProgramm = dateiKb(pdfProgramm);
    z.kbBasis = dateiKb(pdfBasis);
    if (pdfSeiten(pdfProgramm) != z.seitenProgramm || z.seitenProgramm != z.seitenBasis)
        abbrechen("the program's and the baseline's page counts differ: " +
                  std::to_string(z.seitenProgramm) + " / " + std::to_string(z.seitenBasis));
    return z;
}

void stromBerichten(const StromZeiten& z)
{
    std::printf("\n4. Closing report streamed to PDF: %d articles of %d vendors, %d pages "
                "(%d rounds after a warm-up, the two in turns, fresh processes)\n",
                kStromArtikel, kStromAnbieter, z.seitenProgramm, kStromLaeufe);
    std::printf("   %-44s %20s %8s %9s\n", "", "median ms wall (CPU)", "PDF KB", "peak MB");
    std::printf("   %-44s %9.1f (%8.1f) %8.0f %9.0f\n", "program: run laid out and drawn by page",
                z.programm.Wand(), z.programm.Cpu(), z.kbProgramm, z.spitzeProgramm / 1024.0);
    std::printf("   %-44s %9.1f (%8.1f) %8.0f %9.0f\n", "baseline: QPainter straight to QPdfWriter",
                z.basis.Wand(), z.basis.Cpu(), z.kbBasis, z.spitzeBasis / 1024.0);
    std::printf("   peak MB of the program's child before writing (data and warm-up): %.0f\n",
                z.vorherProgramm / 1024.0);
    const bench::Spanne wand = bench::spanne(z.programm.wand, z.basis.wand);
    const bench::Spanne cpu = bench::spanne(z.programm.cpu, z.basis.cpu);
    std::printf("   program / baseline, min / median / max: wall %s, CPU %s; target <= %.1fx: %s\n",
                bench::text(wand).c_str(), bench::text(cpu).c_str(), kZielStrom,
                urteil(cpu.median, kZielStrom));
}

// The preview's first page: the dialog made (its run started, the first
// page laid out) and that page drawn into an image as the screen shows it;
// beside it the old way, the document laid out whole before its first page.
void vorschauMessen()
{
    std::printf("\n   Preview: time to the first page drawn into an image (median of %d, ms wall "
                "(CPU))\n",
                kVorschauLaeufe);
    std::printf("   %8s %8s %22s %22s\n", "articles", "vendors", "preview, first page",
                "document laid out whole");
    const auto ersteSeite = [](const TBerichtSeite& seite) {
        QImage bild(794, 1123, QImage::Format_RGB32);
        bild.setDotsPerMeterX(3780);
        bild.setDotsPerMeterY(3780);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        seite.zeichnen(maler, 96.0);
    };
    for (int n : kVorschauGroessen) {
        Bazar bazar(n, kStromAnbieter);
        TVeQrpAbschlussdaten report;
        report.ArtikelListe = &bazar.artikel;
        report.BoersenInfo = &bazar.info;
        Reihe vorschau, ganz;
        for (int lauf = 0; lauf <= kVorschauLaeufe; ++lauf) {
            vorschau.messen(
                [&] {
                    TBerichtVorschau v([&report] { return report.Lauf(); });
                    ersteSeite(v.seite(0));
                },
                lauf > 0);
            ganz.messen(
                [&] {
                    const TBerichtDokument d = report.Erzeugen();
                    ersteSeite(d.seiten.front());
                },
                lauf > 0);
        }
        std::printf("   %8d %8d %11.1f (%8.1f) %11.1f (%8.1f)\n", n, kStromAnbieter,
                    vorschau.Wand(), vorschau.Cpu(), ganz.Wand(), ganz.Cpu());
        std::fflush(stdout);
    }
}

// The other papers of the engine, whole document and PDF, for comparisons
// of the engine before and after a change.
void papiereMessen(const QString& ordner)
{
    Bazar bazar(kStromArtikel, kStromAnbieter);
    TVeQrpAuszahlungsliste liste;
    liste.ArtikelListe = &bazar.artikel;
    liste.BoersenInfo = &bazar.info;
    TVepQrSteuerCodes codes;
    Reihe auszahlung, steuer;
    const QString pdf = QDir(ordner).filePath(QStringLiteral("papier.pdf"));
    for (int lauf = 0; lauf <= kVorschauLaeufe; ++lauf) {
        auszahlung.messen([&] { BerichtAusgabe::PdfSchreiben(liste.Erzeugen(), pdf); }, lauf > 0);
        steuer.messen([&] { BerichtAusgabe::PdfSchreiben(codes.Erzeugen(), pdf); }, lauf > 0);
    }
    std::printf("\n   Other papers to PDF (median of %d, ms wall (CPU)): payout list of %d "
                "vendors %.1f (%.1f), control-code sheet %.1f (%.1f)\n",
                kVorschauLaeufe, kStromAnbieter, auszahlung.Wand(), auszahlung.Cpu(), steuer.Wand(),
                steuer.Cpu());
}

void stromTeil(const QString& ordner)
{
    bench::kopf("bench_berichte, part 4: streamed closing report",
                std::to_string(kStromArtikel) + " articles of " + std::to_string(kStromAnbieter) +
                    " vendors, " + std::to_string(kStromLaeufe) +
                    " rounds; preview at 20,000 and "
                    "80,000 articles; QT_QPA_PLATFORM=offscreen; PDF at 1200 dpi");
    stromBerichten(stromMessen(ordner));
    std::fflush(stdout);
    vorschauMessen();
    papiereMessen(ordner);
    bench::fuss("bench_berichte, part 4");
}

std::string glabelsVersion()
{
    std::string v;
    if (FILE* p = popen("dpkg-query -W -f='${Version}' glabels 2>/dev/null", "r")) {
        char puffer[64] = {};
        if (std::fgets(puffer, sizeof puffer, p))
            v = puffer;
        pclose(p);
    }
    return v.empty() ? "version unknown" : v;
}

// A child run: "etiketten <dir> <pdf>" is the program's whole label job in
// this fresh process; "abschluss <dir> <pdf> <articles> <vendors>" builds the
// bazaar, warms up on a small closing report and then prints the times of
// one run of the big one, its page count and the peak memory.
int kindLaufen(const QStringList& a)
{
    if (a.size() == 3 && a[0] == QLatin1String("etiketten")) {
        Bazar bazar(kEtikettenArtikel, kEtikettenArtikel / 20);
        etikettenLaufen(bazar.artikel, a[2]);
        return 0;
    }
    if (a.size() == 5 && a[0] == QLatin1String("abschluss")) {
        {
            Bazar klein(kKleinerAbschluss, kKleinerAbschluss / kArtikelJeAnbieter);
            abschlussLaufen(klein, a[2]);
        }
        Bazar bazar(a[3].toInt(), a[4].toInt());
        const Lauf l = abschlussLaufen(bazar, a[2]);
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        std::printf("%f %f %f %f %d %ld\n", l.erzeugenWand, l.erzeugenCpu, l.schreibenWand,
                    l.schreibenCpu, l.seiten, r.ru_maxrss);
        return 0;
    }
    if (a.size() == 5 && (a[0] == QLatin1String("strom") || a[0] == QLatin1String("basis")))
        return stromKind(a[0] == QLatin1String("strom"), a[2], a[3].toInt(), a[4].toInt());
    abbrechen("unknown --lauf arguments");
}

} // namespace

int main(int argc, char** argv)
{
    // The reports measure text with real fonts but need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KonsolenMeldungen protokoll; // no windows: messages go to the log
    Meldungen::setzen(&protokoll);
    QStringList argumente = QCoreApplication::arguments().mid(1);
    const bool kind = argumente.value(0) == QLatin1String("--lauf");
    const bool nurAlle = argumente.value(0) == QLatin1String("--nur-alle-anbieter");
    const bool nurStrom = argumente.value(0) == QLatin1String("--nur-strom");
    if (nurAlle || nurStrom)
        argumente.removeFirst();
    QTemporaryDir temp;
    const QString ordner = kind                   ? argumente.value(2)
                           : !argumente.isEmpty() ? QDir(argumente.value(0)).absolutePath()
                                                  : temp.path();
    QDir().mkpath(ordner);
    // The settings store (initials on labels) lives in the data folder.
    Installation::setzen(Installation::mitWerten(ordner, QStringLiteral("123456")));
    if (kind)
        return kindLaufen(argumente.mid(1));
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));

    std::printf("bench_berichte: Qt %s, \"Arial\" is %s, %ld processors online, folder %s\n",
                qVersion(), qPrintable(BerichtAusgabe::ArialErsatz()),
                sysconf(_SC_NPROCESSORS_ONLN), qPrintable(ordner));
    if (!glabels.isEmpty())
        std::printf("glabels: %s (%s)\n", qPrintable(glabels), glabelsVersion().c_str());
    std::fflush(stdout);

    if (nurStrom) {
        stromTeil(ordner);
        return 0;
    }
    if (nurAlle) {
        if (glabels.isEmpty())
            abbrechen("glabels-3-batch not found (Debian package glabels)");
        alleAnbieterBerichten(alleAnbieterMessen(ordner, glabels));
        return 0;
    }
    etikettenBerichten(etikettenMessen(ordner, glabels), !glabels.isEmpty());
    std::fflush(stdout);

    std::printf("\n2. Closing report to PDF (median of %d runs, each in a fresh process after a "
                "warm-up\n   on %d articles; ms wall, CPU in brackets; target: <= %.1fx per "
                "doubling)\n",
                kAbschlussLaeufe, kKleinerAbschluss, kZielWachstum);
    abschlussBerichten(abschlussMessen(ordner, true),
                       "vendors scaled with the articles (50 articles each; 20,000 of 400 is "
                       "the target figure)");
    std::fflush(stdout);
    abschlussBerichten(abschlussMessen(ordner, false), "400 vendors throughout");
    std::fflush(stdout);
    if (!glabels.isEmpty())
        alleAnbieterBerichten(alleAnbieterMessen(ordner, glabels));
    stromTeil(ordner);
    return 0;
}
