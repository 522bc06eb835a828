/*
 * Renders a PDF to page images with pdftoppm and decodes the barcodes in them with zbarimg, both
 * run as processes through one helper that checks start, timeout and exit code. Seiten makes the
 * images. Lesen cuts millimetre regions out of one image, writes each as its own PNG and maps
 * zbarimg's XML back to a region by file name. LesenGanz and Etikettenplaetze supply regions for
 * Lesen. The files live in a QTemporaryDir that is removed when each function returns.
 */
#include "Strichcodeleser.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr double kMmProZoll = 25.4;
// Two minutes per tool run; on timeout the process is killed and waited for, so it does not
// outlive the call.
constexpr int kWartezeitMs = 120000;

// Runs a tool; false (with the reason) when it cannot start, times out or
// ends with an exit code other than those given.
bool ausfuehren(const QString& programm, const QStringList& argumente, QByteArray* ausgabe,
                QString* fehler, QList<int> gute = {0})
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForStarted()) {
        *fehler = QStringLiteral("%1 startet nicht (%2)").arg(programm, p.errorString());
        return false;
    }
    if (!p.waitForFinished(kWartezeitMs)) {
        p.kill();
        p.waitForFinished();
        *fehler = QStringLiteral("%1 hat nicht rechtzeitig geendet").arg(programm);
        return false;
    }
    // The output is stored before the exit code is judged, so *ausgabe is filled even when the
    // call then returns false.
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput();
    // A crash counts as a failure even if its exit code happens to be among the accepted ones.
    if (p.exitStatus() != QProcess::NormalExit || !gute.contains(p.exitCode())) {
        *fehler = QStringLiteral("%1 %2 endete mit %3: %4")
                      .arg(programm, argumente.join(QLatin1Char(' ')))
                      .arg(p.exitCode())
                      .arg(QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

} // namespace

namespace Strichcodeleser {

QList<QImage> Seiten(const QString& pdf, int dpi, QString* fehler)
{
    QTemporaryDir ordner;
    // pdftoppm appends "-<page>.png" to this prefix, which the filter below relies on.
    const QString praefix = ordner.filePath(QStringLiteral("seite"));
    if (!ausfuehren(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-q"), QStringLiteral("-r"), QString::number(dpi),
                     QStringLiteral("-gray"), QStringLiteral("-png"), pdf, praefix},
                    nullptr, fehler))
        return {};
    // pdftoppm numbers the files with as many digits as the last page
    // needs, so the names sort in page order.
    QList<QImage> seiten;
    const QDir dir(ordner.path());
    for (const QString& name :
         dir.entryList({QStringLiteral("seite-*.png")}, QDir::Files, QDir::Name)) {
        QImage bild(dir.filePath(name));
        // One unreadable page fails the whole call and drops the pages read before it.
        if (bild.isNull()) {
            *fehler = QStringLiteral("%1 ist kein lesbares Bild").arg(name);
            return {};
        }
        seiten.append(bild);
    }
    // A run that succeeds but writes no page still returns an empty list, now with a reason.
    if (seiten.isEmpty())
        *fehler = QStringLiteral("pdftoppm hat aus %1 keine Seite gemacht").arg(pdf);
    return seiten;
}

QList<QStringList> Lesen(const QImage& seite, int dpi, const QList<QRectF>& bereicheMm,
                         QString* fehler)
{
    QTemporaryDir ordner;
    // Pixels per millimetre: at 300 dpi, k = 300 / 25.4 ≈ 11.81, so a 70 mm label width becomes
    // qRound(826.8) = 827 pixels.
    const double k = dpi / kMmProZoll;
    QStringList dateien;
    for (int i = 0; i < bereicheMm.size(); ++i) {
        const QRectF& mm = bereicheMm.at(i);
        // Each edge and size is rounded separately, and the result is clipped to the page so a
        // region reaching past its border is cut off there.
        const QRect px = QRect(qRound(mm.left() * k), qRound(mm.top() * k), qRound(mm.width() * k),
                               qRound(mm.height() * k))
                             .intersected(seite.rect());
        // Files are named by region index, so the href that zbarimg reports can be mapped back to
        // its region with indexOf.
        const QString datei = ordner.filePath(QStringLiteral("bereich%1.png").arg(i));
        if (!seite.copy(px).save(datei)) {
            *fehler = QStringLiteral("%1 lässt sich nicht schreiben").arg(datei);
            return {};
        }
        dateien.append(datei);
    }
    QByteArray xml;
    // zbarimg ends with 4 when no image held any symbol.
    if (!ausfuehren(QStringLiteral("zbarimg"),
                    QStringList{QStringLiteral("--xml"), QStringLiteral("--nodbus")} + dateien,
                    &xml, fehler, {0, 4}))
        return {};

    // One list per region is created up front, so a region without symbols keeps an empty list and
    // the indices match bereicheMm.
    QList<QStringList> gelesen(bereicheMm.size());
    QXmlStreamReader leser(xml);
    // Stays -1 until a source element names one of the written files; data under any other source
    // is dropped.
    int bereich = -1;
    QString typ;
    while (!leser.atEnd()) {
        if (leser.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leser.name() == QLatin1String("source")) {
            bereich = dateien.indexOf(leser.attributes().value(QLatin1String("href")).toString());
        } else if (leser.name() == QLatin1String("symbol")) {
            // The type of the enclosing symbol element prefixes the data text that follows it.
            typ = leser.attributes().value(QLatin1String("type")).toString();
        } else if (leser.name() == QLatin1String("data") && bereich >= 0) {
            gelesen[bereich].append(typ + QLatin1Char(':') + leser.readElementText());
        }
    }
    if (leser.hasError()) {
        *fehler = QStringLiteral("Ausgabe von zbarimg nicht lesbar: %1").arg(leser.errorString());
        return {};
    }
    return gelesen;
}

QStringList LesenGanz(const QImage& seite, int dpi, QString* fehler)
{
    // Millimetres per pixel, the inverse of Lesen's factor, so the region spans exactly the image.
    // A 2480-pixel-wide page at 300 dpi gives 2480 × 25.4 / 300 ≈ 209.97 mm, which Lesen turns
    // back into 2480 pixels.
    const double k = kMmProZoll / dpi;
    const QList<QStringList> gelesen =
        Lesen(seite, dpi, {QRectF(0, 0, seite.width() * k, seite.height() * k)}, fehler);
    // Lesen returns an empty list only on failure; otherwise its single entry holds every symbol
    // read on the page.
    return gelesen.isEmpty() ? QStringList() : gelesen.first();
}

QList<QRectF> Etikettenplaetze()
{
    QList<QRectF> plaetze;
    // p % 3 gives the column and p / 3 the row. Place 4 starts at (70, 37.04), the middle of the
    // second row.
    for (int p = 0; p < 24; ++p)
        plaetze.append(QRectF(70.0 * (p % 3), 37.04 * (p / 3), 70.0, 37.04));
    return plaetze;
}

} // namespace Strichcodeleser
