#include "VepAbschlussdaten.h"

#include "data/VeoPersonenListe.h"
#include "platform/Uhr.h"

#include <cstdint>
#include <utility>

namespace {

const TBerichtSchrift kFett{QStringLiteral("Arial"), 10, true};

constexpr double kZeilen[] = {10.58, 21.17, 31.75, 42.33, 52.92};

TBerichtBand tabelle(double hoehe, double wertLinks, const QStringList& titel,
                     const QStringList& werte)
{
    TBerichtBand band(hoehe, TVeQrpBaseReport::kBandBreite);
    band.linieOben(TBerichtLinie::Schwarz);
    for (int i = 0; i < titel.size(); ++i)
        band.text(10.58, kZeilen[i], titel[i]).text(wertLinks, kZeilen[i], werte[i]);
    return band;
}

} // namespace

void TVeoAbschlussZahlen::Abrechenbare(const TVeoArtikelListe& artikel, TVeoArtikelListe& ziel)
{
    for (int32_t i = 0; i < artikel.Anzahl(); ++i)
        if (artikel.Artikel(i)->Status != Geloescht)
            ziel.Hinzufuegen(artikel.Artikel(i));
}

TVeoAbschlussZahlen TVeoAbschlussZahlen::Berechnen(const TVeoBoersenInfo& info,
                                                   const TVeoArtikelListe& alle)
{
    TVeoArtikelListe artikel; // refers to the articles that count
    Abrechenbare(alle, artikel);
    TVeoAbschlussZahlen z;
    z.Umsatz = artikel.Umsatz();
    z.Gewinn = artikel.GewinnBetrag(info.AbgabeBetrag) + artikel.GewinnProzent(info.AbgabeProzent);
    z.Angeboten = artikel.Anzahl();
    z.Verkauft = artikel.AnzahlVerkauft();
    z.NichtVerkauft = artikel.AnzahlNichtVerkauft();
    return z;
}

QString TVeoAbschlussZahlen::ProzentText(double prozent)
{
    return QString::number(prozent, 'g', 15);
}

double TVeoAbschlussZahlen::Auszahlung(double umsatz, double prozent, double betrag)
{
    const double x = umsatz - umsatz * (prozent / 100.0);
    return x - betrag;
}

void TVeQrpAbschlussdaten::AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    Vorschau(info);
}

bool TVeQrpAbschlussdaten::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    return Drucken(info);
}

void TVeQrpAbschlussdaten::QuickRepBeforePrint()
{
    TVeQrpBaseReport::QuickRepBeforePrint();
    Druckliste = std::make_unique<TVeoArtikelListe>();
    if (ArtikelListe) {
        TVeoArtikelListe abrechenbar;
        TVeoAbschlussZahlen::Abrechenbare(*ArtikelListe, abrechenbar);
        Druckliste->KopienHinzufuegen(abrechenbar);
    }
    // By vendor number (articles without vendor last) and, within a vendor,
    // by article number: the report reads the same however the list was filled.
    Druckliste->Sortieren([](const TVeoArtikel* a, const TVeoArtikel* b) {
        const auto schluessel = [](const TVeoArtikel* x) {
            return std::make_pair(x->Anbieter ? int64_t{x->Anbieter->PersonenNummer} : INT64_MAX,
                                  int64_t{x->ArtikelNummer});
        };
        return schluessel(a) < schluessel(b) ? -1 : (schluessel(b) < schluessel(a) ? 1 : 0);
    });
    m_Abschnitte.clear();
    const TVeoPersonen* vorheriger = nullptr;
    for (int32_t i = 0; i < Druckliste->Anzahl(); ++i) {
        const TVeoPersonen* anbieter = Druckliste->Artikel(i)->Anbieter;
        if (i == 0 || anbieter != vorheriger)
            m_Abschnitte.push_back({i, i});
        m_Abschnitte.back().bis = i + 1;
        vorheriger = anbieter;
    }
}

void TVeQrpAbschlussdaten::QuickRepAfterPrint()
{
    m_Abschnitte.clear();
    if (Druckliste)
        TVeoArtikelListe::Freigeben(std::move(Druckliste), true);
}

void TVeQrpAbschlussdaten::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    TBerichtBand daten(46.57, kBandBreite);
    daten
        .text(10.58, 16.93, QStringLiteral("Schlussabrechnung"),
              {QStringLiteral("Arial"), 16, false, true})
        .text(10.58, 38.10, QStringLiteral("Allgemeine Böresendaten"), kFett);
    aufbau.band(daten);
    aufbau.band(QrBndDatenBeforePrint());
    const TVeoAbschlussZahlen z =
        TVeoAbschlussZahlen::Berechnen(*BoersenInfo, ArtikelListe ? *ArtikelListe : *Druckliste);
    aufbau.band(tabelle(
        63.50, 76.20,
        {QStringLiteral("Umsatz"), QStringLiteral("Gewinn"),
         QStringLiteral("Anzahl angebotene Artikel"), QStringLiteral("Anzahl verkaufte Artikel"),
         QStringLiteral("Anzahl nicht verkaufte Artikel")},
        {m_Format.PreisText(z.Umsatz), m_Format.PreisText(z.Gewinn), QString::number(z.Angeboten),
         QString::number(z.Verkauft), QString::number(z.NichtVerkauft)}));
    for (const Abschnitt& a : m_Abschnitte) {
        aufbau.band(QrBndAnbieterDataBeforePrint(a));
        for (int32_t j = a.von; j < a.bis; ++j)
            aufbau.band(QrBndArtikelDataBeforePrint(j));
        aufbau.band(QrBndTotalBeforePrint(a));
    }
}

TBerichtBand TVeQrpAbschlussdaten::QrBndDatenBeforePrint() const
{
    TBerichtBand band =
        tabelle(78.32, 74.08,
                {QStringLiteral("Titel der Börse"), QStringLiteral("Startdatum"),
                 QStringLiteral("Enddatum"), QStringLiteral("Abgaben in %"),
                 QStringLiteral("Einmalige Abgabe in SFr.")},
                {BoersenInfo->Titel, TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum),
                 TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(Uhr::jetzt())),
                 TVeoAbschlussZahlen::ProzentText(BoersenInfo->AbgabeProzent),
                 m_Format.PreisText(BoersenInfo->AbgabeBetrag)});
    band.text(10.58, 69.85, QStringLiteral("Statistik"), kFett);
    return band;
}

TBerichtBand TVeQrpAbschlussdaten::QrBndAnbieterDataBeforePrint(const Abschnitt& abschnitt) const
{
    const TVeoPersonen* v = Druckliste->Artikel(abschnitt.von)->Anbieter;
    const QString name = v ? QStringLiteral("%1 (%2 %3)").arg(v->Initialen, v->Vorname, v->Name)
                           : QStringLiteral("Ohne Anbieter");
    TBerichtBand band(35.98, kBandBreite);
    band.neueSeite()
        .linieUnten(TBerichtLinie::Schwarz)
        .text(14.82, 10.58, QStringLiteral("Abrechnung für:"))
        .text(42.33, 10.58, name)
        .text(14.82, 25.40, QStringLiteral("Artikelnummer"))
        .text(71.97, 25.40, QStringLiteral("Artikel"))
        .text(131.23, 25.40, QStringLiteral("Preis"))
        .text(162.98, 25.40, QStringLiteral("Umsatz"));
    return band;
}

TBerichtBand TVeQrpAbschlussdaten::QrBndArtikelDataBeforePrint(int32_t j) const
{
    const TVeoArtikel* a = Druckliste->Artikel(j);
    TBerichtBand band(8.47, kBandBreite);
    band.textImFeld(14.82, 2.12, 43.13, m_Format.BarcodeText(a->ArtikelNummer), Qt::AlignLeft)
        // A description wider than its box ends in "…" rather than in half a letter.
        .textImFeld(71.97, 2.12, 36.51, TBerichtBand::gekuerzt(a->Beschreibung, 36.51),
                    Qt::AlignLeft)
        .textImFeld(116.42, 2.12, 23.55, m_Format.PreisText(a->Preis), Qt::AlignRight)
        .textImFeld(152.40, 2.12, 23.55,
                    a->Verkauft ? m_Format.PreisText(a->Preis) : QStringLiteral("0.00"),
                    Qt::AlignRight);
    return band;
}

TBerichtBand TVeQrpAbschlussdaten::QrBndTotalBeforePrint(const Abschnitt& abschnitt) const
{
    // The section holds exactly the vendor's articles in print-list order, so
    // this sum equals UmsatzVon over the print list, without a pass per vendor.
    double umsatz = 0.0;
    for (int32_t j = abschnitt.von; j < abschnitt.bis; ++j)
        if (Druckliste->Artikel(j)->Verkauft)
            umsatz += Druckliste->Artikel(j)->Preis;
    const bool mitAnbieter = Druckliste->Artikel(abschnitt.von)->Anbieter != nullptr;
    const double auszahlung = TVeoAbschlussZahlen::Auszahlung(
        umsatz, BoersenInfo->AbgabeProzent, mitAnbieter ? BoersenInfo->AbgabeBetrag : 0.0);
    TBerichtBand band(27.52, kBandBreite);
    band.linieOben(TBerichtLinie::Schwarz)
        .text(124.88, 4.23, QStringLiteral("Total Umsatz"))
        .textImFeld(152.40, 4.23, 23.55, m_Format.PreisText(umsatz), Qt::AlignRight)
        .textBis(146.05, 10.58, QStringLiteral("Total Gewinn"), kFett)
        .textImFeld(152.40, 10.58, 23.55, m_Format.PreisText(auszahlung), Qt::AlignRight, kFett);
    return band;
}
