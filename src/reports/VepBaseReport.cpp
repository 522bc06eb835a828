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

TBerichtDokument TVeQrpBaseReport::Erzeugen()
{
    QuickRepBeforePrint();
    TBerichtBand kopf(17.73, kBandBreite);
    kopf.linieUnten(TBerichtLinie::Schwarz);
    kopf.text(0, 4.23, m_Titel, {QStringLiteral("Arial"), 20});
    TBerichtBand fuss(m_FussHoehe, kBandBreite);
    fuss.linieOben(TBerichtLinie::Schwarz);
    fuss.text(m_DatumLinks, m_DatumOben, m_Datum);
    TBerichtAufbau aufbau(Auftragsname(), {10, 10, 15, 10}, kopf, fuss);
    if (m_Seitenzahlen)
        aufbau.seitenzahlen(0, m_DatumOben);
    BaenderAusgeben(aufbau);
    TBerichtDokument dokument = aufbau.fertig();
    dokument.dateiName = Dateiname();
    QuickRepAfterPrint();
    return dokument;
}

void TVeQrpBaseReport::Vorschau(TVeoBoersenInfo& info)
{
    BoersenInfo = &info;
    BerichtAusgabe::Vorschau([this] { return Erzeugen(); }, Eltern);
}

bool TVeQrpBaseReport::Drucken(TVeoBoersenInfo& info)
{
    BoersenInfo = &info;
    return BerichtAusgabe::Drucken(Erzeugen(), Eltern);
}
