#include "VepAbrechnungsBericht.h"

void TVeQrpAbrechnungsBericht::QuickRepBeforePrint()
{
    TVeQrpBaseReport::QuickRepBeforePrint();
    Druckliste = std::make_unique<TVeoArtikelBestand>();
    if (ArtikelListe)
        Druckliste->KopienHinzufuegen(*ArtikelListe);
    m_Abrechnung = std::make_unique<TVeoAbrechnung>(*BoersenInfo, *Druckliste);
}

void TVeQrpAbrechnungsBericht::QuickRepAfterPrint()
{
    m_Abrechnung.reset();
    Druckliste.reset();
}
