#include "VepEtikettenReport.h"

#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoVorlage.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Meldung.h"
#include "platform/Strichcode.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Field positions of the three columns (mm from the left edge of the paper).
constexpr double kBeschreibungLinks[3] = {11.64, 83.61, 153.72};
constexpr double kPreisLinks[3] = {16.93, 88.90, 159.01};
constexpr double kCodeLinks[3] = {19.05, 91.02, 161.13};
constexpr double kBeschreibungBreite = 44.71;
constexpr double kPreisBreite = 34.13;
// Description, price and bars one below the other, none reaching into the
// next: the price's line ends where the bars begin.
constexpr double kBeschreibungOben = 3.70;
constexpr double kBeschreibungHoehe = 4.30;
constexpr double kPreisOben = kBeschreibungOben + kBeschreibungHoehe;
constexpr double kCodeOben = 12.17;
constexpr double kPreisHoehe = kCodeOben - kPreisOben;
// The number in plain digits under the bars, for typing it when the label
// will not scan.
constexpr double kNummerAbstand = 0.60;
const TBerichtSchrift kNummerSchrift{QStringLiteral("Arial"), 8.0};

// One line stands in the description's box; two lines reach up into the
// label's top margin and end where the price begins.
void beschreibungSetzen(TBerichtBand& band, double links, const TBerichtZeilen& z)
{
    if (z.zeilen.size() == 1) {
        band.textImFeld(links, kBeschreibungOben, kBeschreibungBreite, z.zeilen.first(),
                        Qt::AlignHCenter, z.schrift, kBeschreibungHoehe);
        return;
    }
    const double oben = kPreisOben - z.zeilen.size() * TBerichtBand::zeilenHoehe(z.schrift);
    band.zeilen(links, oben, kBeschreibungBreite, z, Qt::AlignHCenter);
}

} // namespace

bool TVepQrEtikettenReport::EtikettenDrucken(const TVeoArtikelListe& liste, int32_t uebersprungen)
{
    return BerichtAusgabe::Drucken(Erzeugen(liste, uebersprungen), Eltern);
}

TBerichtDokument TVepQrEtikettenReport::Erzeugen(const TVeoArtikelListe& liste,
                                                 int32_t uebersprungen)
{
    EtikettenListeAufbauen(liste, uebersprungen);
    QuickRepBeforePrint();
    TBerichtAufbau aufbau(QStringLiteral("VEK-Etiketten"), {0, 0, 0, 0});
    for (int r = 0; r < m_Zeilen; ++r)
        aufbau.band(QRBndBarecodeBeforePrint(r));
    QuickRepAfterPrint();
    return aufbau.fertig();
}

QString TVepQrEtikettenReport::PdfName(const TVeoPersonen& anbieter)
{
    return VeoVorlage::AnbieterDateiName(QStringLiteral("Etiketten"), anbieter,
                                         QStringLiteral("pdf"));
}

TVepQrEtikettenReport::PdfErgebnis
TVepQrEtikettenReport::AnbieterPdfSchreiben(const QList<TVeoPersonen*>& anbieter,
                                            bool nurUnverkaufte, const QString& ordner,
                                            const std::function<bool(int, int)>& weiter)
{
    PdfErgebnis ergebnis;
    const int n = static_cast<int>(anbieter.size());
    for (int i = 0; i < n; ++i) {
        if (weiter && !weiter(i, n)) {
            ergebnis.Abgebrochen = true;
            return ergebnis;
        }
        TVeoArtikelListe auswahl, etiketten;
        TVeoArtikelVerwaltung::EtikettenDerAnbieter({anbieter[i]}, nurUnverkaufte, auswahl);
        TVeoArtikelVerwaltung::Etikettierbar(auswahl, etiketten);
        if (etiketten.Anzahl() == 0)
            continue;
        const QString pfad = QDir(ordner).filePath(PdfName(*anbieter[i]));
        if (!BerichtAusgabe::PdfSchreiben(Erzeugen(etiketten, 0), pfad)) {
            ergebnis.Fehler =
                QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden. "
                               "Bitte prüfen Sie, ob der Ordner „%2“ beschreibbar "
                               "ist und genug Platz hat.")
                    .arg(QFileInfo(pfad).fileName(), QDir::toNativeSeparators(ordner));
            return ergebnis;
        }
        ergebnis.Dateien.append(pfad);
        ergebnis.Etiketten += etiketten.Anzahl();
    }
    if (weiter)
        weiter(n, n);
    return ergebnis;
}

void TVepQrEtikettenReport::EtikettenListeAufbauen(const TVeoArtikelListe& liste,
                                                   int32_t uebersprungen)
{
    Druckliste = std::make_unique<TVeoArtikelBestand>();
    for (int32_t i = 0; i < uebersprungen; ++i)
        Druckliste->NeuerArtikel(); // a placeholder: number 0 prints nothing
    Druckliste->KopienHinzufuegen(liste);
}

void TVepQrEtikettenReport::QuickRepBeforePrint()
{
    Registry = std::make_unique<TVeoRegistry>();
    // Read once at the start of the run rather than once per label.
    TVeoFehler fehler;
    m_InitialenDrucken = Registry->InitialenDruckenLesen(&fehler);
    if (!fehler.Leer())
        MeldungFehler(fehler); // the labels then show the initials, the default
    const int n = Druckliste->Anzahl();
    m_Zeilen = n > 0 ? (n + 2) / 3 : 0;
}

TBerichtBand TVepQrEtikettenReport::QRBndBarecodeBeforePrint(int zeile)
{
    const int n = Druckliste->Anzahl();
    for (int c = 0; c < 3; ++c) {
        const int i = 3 * zeile + c;
        if (i > n - 1)
            EtikettLeeren(c);
        else
            EtikettFuellen(*Druckliste->Artikel(i), c);
    }
    TBerichtBand band(kZeilenHoehe, 210.0);
    for (int c = 0; c < 3; ++c) {
        const Etikett& e = m_Etiketten[c];
        if (e.code.isEmpty())
            continue;
        const double codeBreite = TStrichcode::Code39(e.code).breiteMm(kStrichcodeModulMm);
        beschreibungSetzen(band, kBeschreibungLinks[c], e.beschreibung);
        band.textImFeld(kPreisLinks[c], kPreisOben, kPreisBreite, e.preis, Qt::AlignHCenter, {},
                        kPreisHoehe)
            .strichcode(kCodeLinks[c], kCodeOben, e.code, kBalkenHoehe)
            .textImFeld(kCodeLinks[c], kCodeOben + kBalkenHoehe + kNummerAbstand, codeBreite,
                        e.code, Qt::AlignHCenter, kNummerSchrift);
    }
    return band;
}

void TVepQrEtikettenReport::EtikettFuellen(const TVeoArtikel& artikel, int spalte)
{
    if (artikel.ArtikelNummer <= 0) {
        EtikettLeeren(spalte);
        return;
    }
    // Articles of a deleted vendor have no initials to show.
    const QString zusatz = m_InitialenDrucken && artikel.Anbieter
                               ? QStringLiteral(" (%1)").arg(artikel.Anbieter->Initialen)
                               : QString();
    Etikett& e = m_Etiketten[spalte];
    // Buyers look for the size at the end of a description and sort unsold
    // goods back by the initials: both are kept whole, in a smaller font or
    // on two lines when needed.
    e.beschreibung = TBerichtBand::eingepasst(artikel.Beschreibung, kBeschreibungBreite, {},
                                              kMindestPunkte, zusatz);
    e.preis = m_Format.PreisText(artikel.Preis);
    e.code = TVeoFormat::NummerText(artikel.ArtikelNummer); // the symbol adds start and stop
}

void TVepQrEtikettenReport::EtikettLeeren(int spalte)
{
    m_Etiketten[spalte] = Etikett();
}

void TVepQrEtikettenReport::QuickRepAfterPrint()
{
    Registry.reset();
    Druckliste.reset(); // frees the placeholders and copies
}
