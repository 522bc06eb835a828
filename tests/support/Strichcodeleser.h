#pragma once
// Reads printed barcodes back the way a scanner would: pdftoppm renders the
// pages of a PDF to grey images at a printer's resolution and zbarimg
// decodes them. zbarimg tells what it read but not where, so the position of
// a symbol is found by decoding cut-outs of the page (label places, strips).

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace Strichcodeleser {

// Every page of the PDF as a grey image at dpi; empty after a failure,
// which *fehler then explains.
QList<QImage> Seiten(const QString& pdf, int dpi, QString* fehler);

// Decodes each region (mm from the page's top-left corner) of a page image
// rendered at dpi. One list per region, with one entry per symbol read, as
// "<type>:<data>" (e.g. "CODE-39:000042"), in zbar's order.
QList<QStringList> Lesen(const QImage& seite, int dpi, const QList<QRectF>& bereicheMm,
                         QString* fehler);

// The whole page as one region.
QStringList LesenGanz(const QImage& seite, int dpi, QString* fehler);

// The 24 places of a label sheet (3 across, 8 down, 70 x 37.04 mm), in
// place order: row by row, left to right.
QList<QRectF> Etikettenplaetze();

} // namespace Strichcodeleser
