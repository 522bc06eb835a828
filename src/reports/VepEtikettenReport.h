#pragma once
// Label sheets: A4 without margins, 24 places in 8 rows of 37.04 mm and 3
// columns (about 70 x 37 mm each). Each place shows the description (with
// the vendor's initials when the setting says so), the price and the article
// code as a Code 39 barcode. Places already used on a partly used sheet stay
// blank. Prints directly on the default printer.

#include "data/VeoArtikelListe.h"
#include "data/VeoFormat.h"
#include "data/VeoRegistry.h"
#include "platform/Bericht.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TVeoPersonen;

class TVepQrEtikettenReport
{
public:
    static constexpr int kPlaetze = 24;
    static constexpr double kZeilenHoehe = 37.04;
    static constexpr double kBalkenHoehe = 10.0; // bars of the label barcode, mm

    // Prints the labels of the list, beginning after uebersprungen places of
    // the first sheet. The list and its articles are not changed. False after
    // a reported printing failure.
    bool EtikettenDrucken(const TVeoArtikelListe& liste, int32_t uebersprungen);
    // The document such a print would produce.
    TBerichtDokument Erzeugen(const TVeoArtikelListe& liste, int32_t uebersprungen);

    // Labels a vendor prints at home: one PDF per vendor of anbieter that
    // has such articles (its unsold ones, or all), each on new sheets,
    // exactly as they print here, named "Etiketten 012 MK.pdf" in ordner.
    // weiter is asked before each vendor with the vendors done and their
    // number; false stops (the files written stay). The paths written; a
    // file that could not be written stops with *fehler (German).
    struct PdfErgebnis
    {
        QStringList Dateien;
        int32_t Etiketten = 0;
        QString Fehler;
        bool Abgebrochen = false;
    };
    PdfErgebnis AnbieterPdfSchreiben(const QList<TVeoPersonen*>& anbieter, bool nurUnverkaufte,
                                     const QString& ordner,
                                     const std::function<bool(int, int)>& weiter = {});
    // "Etiketten 012 MK.pdf".
    static QString PdfName(const TVeoPersonen& anbieter);

    QWidget* Eltern = nullptr; // for the progress dialog; not owned

private:
    struct Etikett
    {
        TBerichtZeilen beschreibung; // with the initials, fitted to its box
        QString preis;
        QString code; // the digits between the start and stop characters
    };

    void EtikettenListeAufbauen(const TVeoArtikelListe& liste, int32_t uebersprungen);
    void QuickRepBeforePrint();
    TBerichtBand QRBndBarecodeBeforePrint(int zeile);
    void EtikettFuellen(const TVeoArtikel& artikel, int spalte);
    void EtikettLeeren(int spalte);
    void QuickRepAfterPrint();

    std::unique_ptr<TVeoArtikelBestand> Druckliste; // the placeholders and copies of a run
    std::unique_ptr<TVeoRegistry> Registry;
    Etikett m_Etiketten[3];
    int m_Zeilen = 0;
    bool m_InitialenDrucken = true;
    TVeoFormat m_Format;
};
