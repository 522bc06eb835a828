/*
 * Answers the controller's questions by handing each one to the dialog or report set in the
 * matching pointer field. Each method checks its pointer first and answers with mrAbbrechen, with
 * false for the print calls, or with the typed first digit alone for the article code. Only the
 * till choice builds its dialog on the spot: a QInputDialog with Fenster as its parent.
 */
#include "VeoProgrammPartner.h"

#include "reports/VedAnzahlEtiketten.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepKurzabschluss.h"
#include "reports/VepSchichtzettel.h"
#include "sale/VedAdministratorLogin.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedGegeben.h"

#include <QInputDialog>

int TVeoProgrammPartner::AdministratorLogin()
{
    return Login ? Login->exec() : mrAbbrechen;
}

int TVeoProgrammPartner::BoersenStart(TVeoBoersenInfo& info)
{
    return Start ? Start->Ausfuehren(info) : mrAbbrechen;
}

QString TVeoProgrammPartner::ArtikelCodeLesen(int32_t ersteZiffer)
{
    // Without a code display, the code ends with its first digit: a typed 5 is read as the code
    // "5".
    if (!CodeAnzeige)
        return QString::number(ersteZiffer);
    CodeAnzeige->Ausfuehren(ersteZiffer);
    // The display runs first, and only then is its code read, so Code() holds what was typed in
    // this run.
    return CodeAnzeige->Code();
}

int TVeoProgrammPartner::GegebenLesen(double total, double& betrag)
{
    return GegebenDialog ? GegebenDialog->Ausfuehren(total, betrag) : mrAbbrechen;
}

QString TVeoProgrammPartner::KasseWaehlen(const QStringList& kassen, const QString& vorgabe)
{
    bool ok = false;
    // The preselected row is the index of vorgabe. indexOf gives -1 for a name not in the list,
    // and qMax turns that into 0, the first till. The list is not editable, so only a listed till
    // can be chosen.
    const QString kasse =
        QInputDialog::getItem(Fenster, QStringLiteral("Kassenwechsel"),
                              QStringLiteral("Welche Kasse wird übergeben?"), kassen,
                              int(qMax<qsizetype>(0, kassen.indexOf(vorgabe))), false, &ok);
    // A cancelled choice gives an empty name, as the controller's interface expects.
    return ok ? kasse : QString();
}

bool TVeoProgrammPartner::SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht)
{
    return Schichtzettel && Schichtzettel->SchichtzettelDrucken(info, schicht);
}

int TVeoProgrammPartner::EtikettenDialog()
{
    return EtikettenDialogFenster ? EtikettenDialogFenster->exec() : mrAbbrechen;
}

int TVeoProgrammPartner::AnzahlEtikettenDialog(int32_t& anzahl)
{
    if (!AnzahlEtiketten)
        return mrAbbrechen;
    const int ergebnis = AnzahlEtiketten->exec();
    // The number is read even after a cancel; the caller goes by the result code.
    anzahl = AnzahlEtiketten->AnzahlLesen();
    return ergebnis;
}

bool TVeoProgrammPartner::EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz)
{
    return EtikettenReport && EtikettenReport->EtikettenDrucken(artikel, startPlatz);
}

int TVeoProgrammPartner::Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return SchlussabrechnungDialog ? SchlussabrechnungDialog->Anzeigen(info, artikel) : mrAbbrechen;
}

bool TVeoProgrammPartner::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return Abschlussdaten && Abschlussdaten->AbschlussDrucken(info, artikel);
}

bool TVeoProgrammPartner::KurzabschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    return Kurzabschluss && Kurzabschluss->Drucken(info, artikel);
}
