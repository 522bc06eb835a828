#pragma once
// Answers the controller's questions through the program's real dialogs and
// reports. The start-up creates each of them once and hands it over here;
// none is owned. A dialog that does not exist (yet) answers Cancel.

#include "sale/VeoController.h"

class TVeDlgAdministratorLogin;
class TVeDlgArtikelCodeAnzeige;
class TVeDlgBoersenStart;
class TVeDlgGegeben;
class TVeDlgEtikettenDrucken;
class TVeDlgAnzahlEtiketten;
class TVeDlgSchlussabrechnung;
class TVepQrEtikettenReport;
class TVeQrpAbschlussdaten;
class TVeQrpKurzabschluss;
class TVeQrpSchichtzettel;

class TVeoProgrammPartner : public TVeoControllerPartner
{
public:
    TVeDlgArtikelCodeAnzeige* CodeAnzeige = nullptr;
    TVeDlgAdministratorLogin* Login = nullptr;
    TVeDlgBoersenStart* Start = nullptr;
    TVeDlgGegeben* GegebenDialog = nullptr;
    TVeDlgEtikettenDrucken* EtikettenDialogFenster = nullptr;
    TVeDlgAnzahlEtiketten* AnzahlEtiketten = nullptr;
    TVeDlgSchlussabrechnung* SchlussabrechnungDialog = nullptr;
    TVepQrEtikettenReport* EtikettenReport = nullptr;
    TVeQrpAbschlussdaten* Abschlussdaten = nullptr;
    TVeQrpKurzabschluss* Kurzabschluss = nullptr;
    TVeQrpSchichtzettel* Schichtzettel = nullptr;
    QWidget* Fenster = nullptr; // the parent of the till choice

    int AdministratorLogin() override;
    int BoersenStart(TVeoBoersenInfo& info) override;
    QString ArtikelCodeLesen(int32_t ersteZiffer) override;
    int GegebenLesen(double total, double& betrag) override;
    QString KasseWaehlen(const QStringList& kassen, const QString& vorgabe) override;
    bool SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht) override;
    int EtikettenDialog() override;
    int AnzahlEtikettenDialog(int32_t& anzahl) override;
    bool EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz) override;
    int Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    bool AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
    bool KurzabschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel) override;
};
