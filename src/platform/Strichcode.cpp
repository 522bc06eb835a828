/*
 * Encodes text as Code 39 bars with libzint's vector output and paints them with QPainter. Code39
 * fills either the bar list, in narrow-bar units, or the error text, and zeichnen scales the bars
 * to device units.
 */
#include "Strichcode.h"

#include <QPainter>

#include <zint.h>

#include <memory>

TStrichcode TStrichcode::Code39(const QString& daten)
{
    TStrichcode code;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                    &ZBarcode_Delete);
    if (!symbol) {
        code.fehler = QStringLiteral("zint nicht verfügbar");
        return code;
    }
    symbol->symbology = BARCODE_LOGMARS;
    symbol->scale = 0.5f; // one vector unit per module
    symbol->show_hrt = 0;
    const QByteArray roh = daten.toLatin1();
    const int ergebnis = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(roh.constData()), roh.size(), 0);
    if (ergebnis >= ZINT_ERROR || !symbol->vector) {
        code.fehler = QString::fromLatin1(symbol->errtxt);
        return code;
    }
    // Vector units per module are the vector's width over the module count, e.g. 100 units over
    // 100 modules gives 1. Dividing each rectangle by it gives positions in modules; a zero width
    // falls back to 1.
    const double einheitenProModul =
        symbol->width > 0 ? symbol->vector->width / symbol->width : 1.0;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        code.balken.push_back({r->x / einheitenProModul, r->width / einheitenProModul});
    code.module = symbol->width;
    return code;
}

void TStrichcode::zeichnen(QPainter& maler, double links, double oben, double modul,
                           double hoehe) const
{
    // save and restore keep the caller's pen and brush.
    maler.save();
    maler.setPen(Qt::NoPen);
    maler.setBrush(Qt::black);
    for (const Balken& b : balken)
        maler.drawRect(QRectF(links + b.x * modul, oben, b.breite * modul, hoehe));
    maler.restore();
}
