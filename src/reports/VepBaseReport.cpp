/*
 * Runs a report over a shared page frame. Beginnen refreshes title and date through
 * QuickRepBeforePrint and builds a frame with header and footer. BaenderSchritt places bands one
 * step at a time, and QuickRepAfterPrint ends the run. Erzeugen runs every step at once, while
 * Schrittweise runs steps only until a page is complete.
 */
#include "VepBaseReport.h"

#include "data/VeoFormat.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Uhr.h"

void TVeQrpBaseReport::TitelSetzen()
{
    m_Titel = BoersenInfo ? BoersenInfo->Titel : QString();
}

void TVeQrpBaseReport::DatumSetzen()
{
    m_Datum = TVeoFormat::DatumUndZeit(Uhr::jetzt());
}

void TVeQrpBaseReport::QuickRepBeforePrint()
{
    TitelSetzen();
    DatumSetzen();
}

std::unique_ptr<TBerichtAufbau> TVeQrpBaseReport::Beginnen()
{
    // This must come first: the header and footer below read m_Titel and m_Datum.
    QuickRepBeforePrint();
    TBerichtBand kopf(17.73, kBandBreite);
    kopf.linieUnten(TBerichtLinie::Schwarz);
    kopf.text(0, 4.23, m_Titel, {QStringLiteral("Arial"), 20});
    TBerichtBand fuss(m_FussHoehe, kBandBreite);
    fuss.linieOben(TBerichtLinie::Schwarz);
    fuss.text(m_DatumLinks, m_DatumOben, m_Datum);
    auto aufbau = std::make_unique<TBerichtAufbau>(
        Auftragsname(), TBerichtAufbau::Raender{10, 10, 15, 10}, std::move(kopf), std::move(fuss));
    if (m_Seitenzahlen)
        aufbau->seitenzahlen(0, m_DatumOben);
    return aufbau;
}

bool TVeQrpBaseReport::BaenderSchritt(TBerichtAufbau& aufbau, int schritt)
{
    // By default only step 0 exists, and it places every band.
    if (schritt > 0)
        return false;
    BaenderAusgeben(aufbau);
    return true;
}

TBerichtDokument TVeQrpBaseReport::Erzeugen()
{
    const std::unique_ptr<TBerichtAufbau> aufbau = Beginnen();
    // The empty body repeats steps until BaenderSchritt reports that no step remains.
    for (int schritt = 0; BaenderSchritt(*aufbau, schritt); ++schritt) {
    }
    TBerichtDokument dokument = aufbau->fertig();
    // The file name is read before QuickRepAfterPrint, while the run's state still exists.
    dokument.dateiName = Dateiname();
    QuickRepAfterPrint();
    return dokument;
}

// A run laid out step by step as its pages are taken: at most the pages of
// one step exist at a time.
class TVeQrpBaseReport::Schrittweise : public TBerichtQuelle
{
public:
    explicit Schrittweise(TVeQrpBaseReport& bericht)
        : m_Bericht(bericht), m_Aufbau(bericht.Beginnen())
    {
        titel = bericht.Auftragsname();
        dateiName = bericht.Dateiname();
    }
    // QuickRepAfterPrint runs exactly once, either after the last step or here when the source is
    // dropped early.
    ~Schrittweise() override
    {
        if (!m_Ende)
            m_Bericht.QuickRepAfterPrint();
    }
    Schrittweise(const Schrittweise&) = delete;
    Schrittweise& operator=(const Schrittweise&) = delete;

    bool naechsteSeite(TBerichtSeite& seite) override
    {
        // Steps are added until a full page is ready or none remain. abschliessen then closes the
        // last, partial page so it can be taken.
        while (!m_Aufbau->seiteFertig() && !m_Ende)
            if (!m_Bericht.BaenderSchritt(*m_Aufbau, m_Schritt++)) {
                m_Aufbau->abschliessen();
                m_Ende = true;
                m_Bericht.QuickRepAfterPrint();
            }
        // Once every step has run and every page has been taken, this returns false and ends the
        // run.
        if (!m_Aufbau->seiteFertig())
            return false;
        seite = m_Aufbau->seiteNehmen();
        return true;
    }

private:
    TVeQrpBaseReport& m_Bericht;
    std::unique_ptr<TBerichtAufbau> m_Aufbau;
    int m_Schritt = 0;
    bool m_Ende = false;
};

std::unique_ptr<TBerichtQuelle> TVeQrpBaseReport::Lauf()
{
    // "Seite 3 von 12" needs the number of pages before the first is drawn.
    if (m_Seitenzahlen)
        return std::make_unique<TBerichtDokumentQuelle>(Erzeugen());
    return std::make_unique<Schrittweise>(*this);
}

void TVeQrpBaseReport::Vorschau(TVeoBoersenInfo& info)
{
    BoersenInfo = &info;
    BerichtAusgabe::Vorschau([this] { return Lauf(); }, Eltern);
}

bool TVeQrpBaseReport::Drucken(TVeoBoersenInfo& info)
{
    BoersenInfo = &info;
    return BerichtAusgabe::Drucken(*Lauf(), Eltern);
}
