/*
 * Implements the test partner. Each override first writes one protocol line through notieren. It
 * then returns a prepared answer when the test set one, and otherwise falls back to the
 * TVeoProgrammPartner base behaviour. Verbinden routes the controller's signals either to a real
 * TVeWinMain or into lambdas that write to the protocol. Every lambda uses m_Verbindungen as its
 * context object, so Qt drops the connections when the partner is destroyed. fremd compares record
 * addresses with the controller's own records to mark calls made with other data.
 */
#include "TestPartner.h"

#include "data/VeoFormat.h"
#include "platform/Meldung.h"
#include "reports/VepAbschlussdaten.h"
#include "sale/VewMain.h"

#include <utility>

namespace {

QString nummern(const TVeoArtikelListe* liste)
{
    // A null list gives "-", and an empty list gives an empty string, so the two cases stay apart
    // in the protocol.
    if (!liste)
        return QStringLiteral("-");
    QStringList n;
    for (int32_t i = 0; i < liste->Anzahl(); ++i)
        n.append(QString::number(liste->Artikel(i)->ArtikelNummer));
    return n.join(QLatin1Char(','));
}

QString zustandName(TVeZustand zustand)
{
    switch (zustand) {
    case Bereit:
        return QStringLiteral("Bereit");
    case VerkaufLaeuft:
        return QStringLiteral("VerkaufLaeuft");
    case KeineBoerse:
        return QStringLiteral("KeineBoerse");
    }
    // Reached only for a value the switch does not list.
    return QStringLiteral("?");
}

} // namespace

// Points the protocol at the partner's own list. The other constructor points it at the caller's
// list, which must outlive the partner.
TestPartner::TestPartner() : m_Protokoll(&m_Eigenes) {}

TestPartner::TestPartner(QStringList& protokoll) : m_Protokoll(&protokoll) {}

QStringList TestPartner::Abholen()
{
    // Returns the lines collected so far and leaves an empty list in their place, so that the next
    // Abholen sees only the newer lines.
    return std::exchange(*m_Protokoll, {});
}

void TestPartner::notieren(const QString& aufruf)
{
    m_Protokoll->append(aufruf);
}

void TestPartner::Verbinden(TVeoController& controller)
{
    // Stored for the lambdas and for fremd, which read the current sale and the controller's
    // records through it.
    m_Controller = &controller;
    TVeoController* c = &controller;
    QObject* k = &m_Verbindungen;
    // With a real window, the window receives the sale signals and the protocol does not record
    // them. fensterVerbinden then records the window's own requests.
    if (Fenster) {
        QObject::connect(c, &TVeoController::ZustandGeaendert, Fenster, &TVeWinMain::ZustandSetzen);
        QObject::connect(c, &TVeoController::VerkaufGeaendert, Fenster,
                         &TVeWinMain::VerkaufAnzeigen);
        QObject::connect(c, &TVeoController::VerkaufGeleert, Fenster, &TVeWinMain::AnzeigeLeeren);
        QObject::connect(c, &TVeoController::CodeAbgewiesen, Fenster,
                         &TVeWinMain::AbgewiesenAnzeigen);
        QObject::connect(c, &TVeoController::ZahlungGeaendert, Fenster,
                         &TVeWinMain::ZahlungAnzeigen);
        QObject::connect(c, &TVeoController::KassenstandGeaendert, Fenster,
                         &TVeWinMain::KassenstandAnzeigen);
        fensterVerbinden();
    } else {
        QObject::connect(c, &TVeoController::ZustandGeaendert, k, [this](TVeZustand zustand) {
            notieren(QStringLiteral("Zustand: ") + zustandName(zustand));
        });
        QObject::connect(c, &TVeoController::VerkaufGeaendert, k, [this](bool abgeschlossen) {
            // For example, a completed sale of articles 11 and 12 is recorded as "Total: 11,12",
            // and an open sale as "Zwischentotal: 11,12".
            notieren(
                (abgeschlossen ? QStringLiteral("Total: ") : QStringLiteral("Zwischentotal: ")) +
                nummern(m_Controller->Verkauf));
        });
        QObject::connect(c, &TVeoController::VerkaufGeleert, k,
                         [this] { notieren(QStringLiteral("Leeren")); });
    }
    // Connected in both branches, because receipts and the closing preview are always recorded.
    QObject::connect(
        c, &TVeoController::QuittungAngefordert, k,
        [this](TVeoBoersenInfo& info, TVeoArtikelListe& verkauf, double gegeben) {
            // The given amount is appended only when it is positive. A zero amount therefore
            // leaves just the title and the article numbers.
            notieren(QStringLiteral("Quittung %1: %2").arg(info.Titel, nummern(&verkauf)) +
                     (gegeben > 0.0 ? QStringLiteral(" gegeben ") + TVeoFormat().PreisText(gegeben)
                                    : QString()) +
                     fremd(info));
        });
    QObject::connect(c, &TVeoController::AbschlussVorschauAngefordert, k,
                     [this](TVeoBoersenInfo& info, TVeoArtikelListe& artikel) {
                         notieren(QStringLiteral("AbschlussVorschau") + fremd(info, &artikel));
                         // Passes the preview on to the real closing report only when the test
                         // supplied one. Without one, the preview is only recorded.
                         if (Abschlussdaten)
                             Abschlussdaten->AbschlussVorschau(info, artikel);
                     });
}

void TestPartner::fensterVerbinden()
{
    QObject* k = &m_Verbindungen;
    QObject::connect(Fenster, &TVeWinMain::AnbieterUebersichtAngefordert, k,
                     [this](int modus, TVeoDatenbank&, TVeoPersonenListe&) {
                         notieren(QStringLiteral("AnbieterUebersicht %1").arg(modus));
                     });
    QObject::connect(Fenster, &TVeWinMain::ArtikelUebersichtAngefordert, k,
                     [this](TVeoDatenbank&, TVeoPersonenListe&, TVeoArtikelBestand&,
                            TVeoBoersenInfo&, TVeoPersonen* anbieter) {
                         // A request without a provider gives the bare "ArtikelUebersicht". A
                         // request with a provider appends that provider's initials.
                         notieren(anbieter
                                      ? QStringLiteral("ArtikelUebersicht ") + anbieter->Initialen
                                      : QStringLiteral("ArtikelUebersicht"));
                     });
    QObject::connect(Fenster, &TVeWinMain::PasswortAendernAngefordert, k,
                     [this] { notieren(QStringLiteral("PasswortAendern")); });
    QObject::connect(Fenster, &TVeWinMain::EinstellungenAngefordert, k,
                     [this] { notieren(QStringLiteral("Einstellungen")); });
    QObject::connect(Fenster, &TVeWinMain::FruehereBoersenAngefordert, k,
                     [this] { notieren(QStringLiteral("FruehereBoersen")); });
    QObject::connect(Fenster, &TVeWinMain::StatistikAngefordert, k,
                     [this] { notieren(QStringLiteral("Statistik")); });
    QObject::connect(Fenster, &TVeWinMain::InfoAngefordert, k,
                     [this] { notieren(QStringLiteral("Info")); });
    QObject::connect(Fenster, &TVeWinMain::VorlagenAngefordert, k,
                     [this] { notieren(QStringLiteral("Vorlagen")); });
    QObject::connect(Fenster, &TVeWinMain::EtikettenPdfAngefordert, k,
                     [this] { notieren(QStringLiteral("EtikettenPdf")); });
    QObject::connect(Fenster, &TVeWinMain::ArtikelImportAngefordert, k,
                     [this] { notieren(QStringLiteral("ArtikelImport")); });
    QObject::connect(Fenster, &TVeWinMain::AnbieterImportAngefordert, k,
                     [this] { notieren(QStringLiteral("AnbieterImport")); });
}

QString TestPartner::fremd(const TVeoBoersenInfo& info, const TVeoArtikelListe* artikel) const
{
    // Without a controller there is nothing to compare against, so no call is marked.
    if (!m_Controller)
        return QString();
    // Compares addresses, not contents. A copy with equal values therefore still counts as other
    // data, and a null article list skips the article check.
    const bool eigen = &info == m_Controller->BoersenInfo.get() &&
                       (!artikel || artikel == m_Controller->BoersenArtikel.get());
    return eigen ? QString() : QStringLiteral(" (fremde Daten)");
}

int TestPartner::AdministratorLogin()
{
    notieren(QStringLiteral("Login"));
    return LoginErgebnis ? *LoginErgebnis : TVeoProgrammPartner::AdministratorLogin();
}

int TestPartner::BoersenStart(TVeoBoersenInfo& info)
{
    notieren(QStringLiteral("Start") + fremd(info));
    if (!StartErgebnis)
        return TVeoProgrammPartner::BoersenStart(info);
    // Writes the prepared values into info only for mrOk. Any other prepared result is returned
    // with info left unchanged.
    if (*StartErgebnis == mrOk) {
        info.Titel = StartTitel;
        info.BoersenDatum = TVeoFormat::AlsDatum(StartDatum);
        info.AbgabeProzent = StartAbgabeProzent;
        info.AbgabeBetrag = StartAbgabeBetrag;
    }
    return *StartErgebnis;
}

QString TestPartner::ArtikelCodeLesen(int32_t ersteZiffer)
{
    // Answers come first from Codes, in order. When Codes is empty they come from the real code
    // display, and without a display the answer is "0", the empty field.
    QString code = QStringLiteral("0");
    if (!Codes.isEmpty())
        code = QString::number(Codes.takeFirst());
    else if (CodeAnzeige)
        code = TVeoProgrammPartner::ArtikelCodeLesen(ersteZiffer);
    // A label's code as its number, a longer one as read.
    notieren(QStringLiteral("Code %1: %2")
                 .arg(ersteZiffer)
                 .arg(code.size() > 6 ? code : QString::number(code.toInt())));
    return code;
}

int TestPartner::GegebenLesen(double total, double& betrag)
{
    notieren(QStringLiteral("Gegeben? %1").arg(TVeoFormat().PreisText(total)));
    if (!GegebenBetrag)
        return TVeoProgrammPartner::GegebenLesen(total, betrag);
    betrag = *GegebenBetrag;
    return mrOk;
}

QString TestPartner::KasseWaehlen(const QStringList& kassen, const QString& vorgabe)
{
    notieren(QStringLiteral("Kasse wählen: %1 (%2)").arg(kassen.join(QLatin1Char(',')), vorgabe));
    // Without a prepared till, the offered default is returned, which accepts the proposal.
    return GewaehlteKasse.value_or(vorgabe);
}

bool TestPartner::SchichtzettelDrucken(TVeoBoersenInfo& info, const TVeoSchicht& schicht)
{
    // Counts down. SchichtzettelFehler = 2 makes the next two slips fail and lets the third one
    // print. Failed slips are not added to Schichtzettel.
    if (SchichtzettelFehler > 0) {
        --SchichtzettelFehler;
        notieren(QStringLiteral("Schichtzettel nicht gedruckt"));
        return false;
    }
    const QString zettel = QStringLiteral("%1 #%2: %3 Verkäufe %4")
                               .arg(schicht.Kasse)
                               .arg(schicht.Nummer)
                               .arg(schicht.Verkaeufe)
                               .arg(TVeoFormat().PreisText(schicht.Summe));
    Schichtzettel.append(zettel);
    notieren(QStringLiteral("Schichtzettel ") + zettel + fremd(info));
    return true;
}

int TestPartner::EtikettenDialog()
{
    notieren(QStringLiteral("EtikettenDialog"));
    return EtikettenErgebnis ? *EtikettenErgebnis : TVeoProgrammPartner::EtikettenDialog();
}

int TestPartner::AnzahlEtikettenDialog(int32_t& anzahl)
{
    notieren(QStringLiteral("AnzahlDialog"));
    if (!AnzahlErgebnis)
        return TVeoProgrammPartner::AnzahlEtikettenDialog(anzahl);
    if (*AnzahlErgebnis == mrOk)
        anzahl = AnzahlWert;
    return *AnzahlErgebnis;
}

bool TestPartner::EtikettenDrucken(TVeoArtikelListe& artikel, int32_t startPlatz)
{
    notieren(QStringLiteral("Etiketten ab %1: %2").arg(startPlatz).arg(artikel.Anzahl()));
    // Recorded before the DruckFehler check, so a failed label run still appears in Gedruckt.
    Gedruckt.append(nummern(&artikel));
    if (DruckFehler) {
        // As the report does when the printer refuses the job.
        MeldungFehler(QStringLiteral("Der Drucker ist nicht bereit."));
        return false;
    }
    // Without a real label report, the run counts as handed to the spooler and returns true.
    return !EtikettenReport || TVeoProgrammPartner::EtikettenDrucken(artikel, startPlatz);
}

int TestPartner::Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("Abrechnung") + fremd(info, &artikel));
    // Recorded before the prepared answer is used, so a cancelled settlement also sets the count.
    VerkauftBeiAbrechnung = artikel.AnzahlVerkauft();
    return AbrechnungErgebnis ? *AbrechnungErgebnis
                              : TVeoProgrammPartner::Schlussabrechnung(info, artikel);
}

bool TestPartner::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("AbschlussDrucken") + fremd(info, &artikel));
    // Checked before the real report, so a failure is simulated even when Abschlussdaten is set.
    // Without a report the call returns true.
    if (AbschlussFehler)
        return false;
    return !Abschlussdaten || TVeoProgrammPartner::AbschlussDrucken(info, artikel);
}

bool TestPartner::KurzabschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("KurzabschlussDrucken") + fremd(info, &artikel));
    if (AbschlussFehler)
        return false;
    // Uses the same rule as AbschlussDrucken, with Kurzabschluss as the real counterpart.
    return !Kurzabschluss || TVeoProgrammPartner::KurzabschlussDrucken(info, artikel);
}
