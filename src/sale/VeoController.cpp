#include "VeoController.h"

#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "platform/Meldung.h"
#include "platform/Uhr.h"

namespace {

const QString kKeineBoerse = QStringLiteral("Es wurde keine Börse gestartet!");

} // namespace

TVeoController::TVeoController(TVeoControllerPartner& partner) : m_Partner(partner)
{
    Registry = std::make_unique<TVeoRegistry>();
    BoersenInfo = std::make_unique<TVeoBoersenInfo>();
    BoersenInfo->Laden();
    if (BoersenInfo->BoerseActive)
        MeldungInformation(
            QStringLiteral("Die Börse \"%1\", die am %2 gestartet wurde, wird geladen")
                .arg(BoersenInfo->Titel, TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum)));
    VerkaufOffen = false;
    Verkauf = nullptr;
    BoersenArtikel = std::make_unique<TVeoArtikelListe>();
    AnbieterListe = std::make_unique<TVeoPersonenListe>();
    BoersenArtikel->Laden(BoersenInfo->BoersenNummer);
    AnbieterListe->Laden();
    TVeoDatenbank().AnbieterZuordnen(*BoersenArtikel, *AnbieterListe);
}

TVeoController::~TVeoController()
{
    // The owning lists free their records; the sale lists only refer to them.
    BoersenArtikel->Leeren();
    AnbieterListe->Leeren();
}

void TVeoController::ArtikelVerkaufen(QChar zeichen)
{
    if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
        return;
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
        return;
    }
    const int32_t nummer = m_Partner.ArtikelCodeLesen(zeichen.digitValue());
    TVeoArtikel* artikel = nummer > 0 ? BoersenArtikel->Suchen(nummer) : nullptr;
    // A deleted article stays in the list until the next bazaar; it is not sold.
    if (!artikel || artikel->Status == Geloescht) {
        MeldungFehler(QStringLiteral("Artikelnummer unbekannt!"));
        return;
    }
    if (artikel->Verkauft) {
        MeldungFehler(QStringLiteral("Artikel wurde bereits verkauft"));
        return;
    }
    if (!VerkaufOffen) {
        Verkauf = BoersenInfo->Verkaeufe.NeueListe();
        VerkaufOffen = true;
        m_Partner.ZustandSetzen(VerkaufLaeuft);
    }
    Verkauf->Hinzufuegen(artikel);
    artikel->Verkauft = true;
    artikel->Status = Geaendert;
    m_Partner.VerkaufAnzeigen(false);
}

void TVeoController::VerkaufAbschliessen()
{
    if (VerkaufOffen) {
        VerkaufOffen = false;
        m_Partner.ZustandSetzen(Bereit);
        m_Partner.VerkaufAnzeigen(true);
        BoersenArtikel->Speichern();
    } else if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
    }
}

void TVeoController::LetztenArtikelEntfernen()
{
    if (!VerkaufOffen)
        return;
    const int32_t letzter = Verkauf->Anzahl() - 1;
    TVeoArtikel* artikel = Verkauf->Artikel(letzter);
    artikel->Status = Geaendert;
    artikel->Verkauft = false;
    Verkauf->EntfernenAn(letzter);
    BoersenArtikel->Speichern();
    if (Verkauf->Anzahl() > 0) {
        m_Partner.VerkaufAnzeigen(false);
        return;
    }
    VerkaufOffen = false;
    m_Partner.ZustandSetzen(Bereit);
    m_Partner.AnzeigeLeeren();
}

void TVeoController::QuittungAusgeben()
{
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
    } else if (VerkaufOffen) {
        MeldungFehler(QStringLiteral("Der Verkauf ist noch nicht abgeschlossen, die Quittung "
                                     "kann noch nicht gedruckt werden"));
    } else if (!Verkauf || Verkauf->Anzahl() == 0) {
        MeldungFehler(QStringLiteral("Es wurden keine Artikel erfasst"));
    } else {
        m_Partner.QuittungDrucken(*BoersenInfo, *Verkauf);
    }
}

void TVeoController::BoerseStarten()
{
    if (m_Partner.AdministratorLogin() != 1)
        return;
    if (BoersenInfo->BoerseActive) {
        MeldungFehler(QStringLiteral("Es wurde bereits eine Börse gestartet. Sie können erst eine "
                                     "neue starten, wenn diese beendet wurde!"));
        return;
    }
    // A sale left open when the last bazaar ended refers to that bazaar's
    // articles, which the start replaces.
    if (VerkaufOffen) {
        MeldungFehler(QStringLiteral("Es ist noch ein Verkauf der beendeten Börse offen. Bitte "
                                     "schliessen Sie zuerst diesen Verkauf ab, bevor Sie eine "
                                     "neue Börse starten."));
        return;
    }
    // Changes left pending by a failed save would be lost when the records
    // are loaded anew; they are written first (or the start waits).
    if (!BoersenArtikel->Speichern() || !AnbieterListe->Speichern() ||
        (BoersenInfo->Status == Geaendert && !BoersenInfo->Speichern()))
        return;
    if (m_Partner.BoersenStart(*BoersenInfo) != 1)
        return;
    AnbieterListe->Laden();
    BoersenInfo->BoerseActive = true;
    m_Partner.ZustandSetzen(Bereit);
    BoersenInfo->Status = Neu;
    if (!BoersenInfo->Speichern()) {
        // The bazaar has no row: it must not look started.
        BoersenInfo->BoerseActive = false;
        BoersenInfo->Status = Unveraendert;
        m_Partner.ZustandSetzen(KeineBoerse);
    }
    BoersenArtikel->Laden(BoersenInfo->BoersenNummer);
    TVeoDatenbank().AnbieterZuordnen(*BoersenArtikel, *AnbieterListe);
    Verkauf = nullptr;
}

void TVeoController::BoerseBeenden()
{
    if (m_Partner.AdministratorLogin() != 1)
        return;
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
        return;
    }
    if (m_Partner.Schlussabrechnung(*BoersenInfo, *BoersenArtikel) != 1)
        return;
    if (MeldungFrage(QStringLiteral("Wollen sie die Börse wirklich beenden?")) != Antwort::Ja)
        return;
    BoersenInfo->BoersenAbschlussDatum = TVeoFormat::AlsDatum(Uhr::jetzt());
    BoersenInfo->BoerseActive = false;
    m_Partner.ZustandSetzen(KeineBoerse);
    const Antwort drucken = MeldungFrage(
        QStringLiteral("Sollen die Abschlussdaten ausgedruckt werden? -> Das nachträgliche "
                       "Ausdrucken ist nicht möglich. Wollen sie später Ausdrucken, wählen Sie "
                       "\"Abbrechen\" und schliessen die Börse erneut ab."),
        Knoepfe::JaNeinAbbrechen);
    if (drucken == Antwort::Ja) {
        AbschlussdatenDrucken();
    } else if (drucken == Antwort::Abbrechen) {
        BoersenInfo->BoerseActive = true;
        MeldungInformation(QStringLiteral("Die Börse wurde nicht abgeschlossen!"));
        ZustandAnzeigen();
    }
    BoersenInfo->Status = Geaendert;
    BoersenInfo->Speichern();
}

void TVeoController::EtikettenAusgeben(TVeoArtikelListe& artikel)
{
    int32_t start = 0;
    switch (m_Partner.EtikettenDialog()) {
    case mrNeuerBogen:
        start = 0;
        break;
    case mrAngefangenerBogen:
        start = Registry->FehlendeEtikettenLesen();
        break;
    case mrBenutzerdefiniert:
        if (m_Partner.AnzahlEtikettenDialog(start) != 1)
            return;
        break;
    default:
        return;
    }
    m_Partner.EtikettenDrucken(artikel, start);
    // Stored whether or not the printing succeeded: the sheet has moved on.
    Registry->FehlendeEtikettenSchreiben((start + artikel.Anzahl()) % 24);
}

void TVeoController::AbschlussdatenDrucken()
{
    m_Partner.AbschlussDrucken(*BoersenInfo, *BoersenArtikel);
}

void TVeoController::AbschlussdatenVorschau()
{
    m_Partner.AbschlussVorschau(*BoersenInfo, *BoersenArtikel);
}

void TVeoController::ZustandAnzeigen()
{
    m_Partner.ZustandSetzen(BoersenInfo->BoerseActive ? Bereit : KeineBoerse);
}

bool TVeoController::BeendenMoeglich()
{
    if (VerkaufOffen) {
        MeldungFehler(QStringLiteral("Solange ein Verkauf nicht abgeschlossen ist, kann das "
                                     "Programm nicht beendet werden"));
        return false;
    }
    // Changes stay pending only after a failed save (already reported);
    // quitting now would lose them, so try once more and ask.
    // (A bazaar record that is Neu holds only the defaults of no bazaar.)
    const bool gespeichert = BoersenArtikel->Speichern() && AnbieterListe->Speichern() &&
                             (BoersenInfo->Status != Geaendert || BoersenInfo->Speichern());
    if (gespeichert)
        return true;
    return MeldungFrage(
               QStringLiteral("Es konnten nicht alle Änderungen gespeichert werden. "
                              "Wenn Sie das Programm jetzt beenden, gehen sie verloren.\n\n"
                              "Wollen Sie das Programm trotzdem beenden?")) == Antwort::Ja;
}
