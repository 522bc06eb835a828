#pragma once
// Code 39 barcodes, encoded by libzint and drawn with QPainter.
//
// The symbol is zint's LOGMARS: Code 39 with wide bars three times the
// narrow ones (read by every scanner as Code 39), which stays readable on
// printers of 150 dpi where the 2:1 variant did not. zint adds the start and
// stop characters (*); pass the characters between them.

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

struct TStrichcode
{
    struct Balken
    {
        double x;      // left edge, in narrow-bar widths (modules)
        double breite; // in modules
    };
    std::vector<Balken> balken;
    double module = 0.0; // width of the whole symbol in modules, without quiet zones
    QString fehler;      // zint's message when the data cannot be encoded

    bool gueltig() const { return fehler.isEmpty() && !balken.empty(); }
    // Width in mm for a given narrow-bar width.
    double breiteMm(double modulMm) const { return module * modulMm; }

    static TStrichcode Code39(const QString& daten);
    // Draws the bars at links/oben (device units) with the given narrow-bar
    // width and bar height (device units), black.
    void zeichnen(QPainter& maler, double links, double oben, double modul, double hoehe) const;
};

// Narrow bars never thinner than this on labels and sheets; the quiet zone
// on each side is at least this many narrow bars.
constexpr double kStrichcodeModulMm = 0.25;
constexpr int kStrichcodeRuhezoneModule = 10;
