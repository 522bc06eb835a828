#include "TestPartner.h"

#include "data/VeoFormat.h"
#include "platform/Meldung.h"

#include <utility>

namespace {

QString nummern(const TVeoArtikelListe* liste)
{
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
    return QStringLiteral("?");
}

} // namespace

TestPartner::TestPartner() : m_Protokoll(&m_Eigenes) {}

TestPartner::TestPartner(QStringList& protokoll) : m_Protokoll(&protokoll) {}

QStringList TestPartner::Abholen()
{
    return std::exchange(*m_Protokoll, {});
}

void TestPartner::notieren(const QString& aufruf)
{
    m_Protokoll->append(aufruf);
}

QString TestPartner::fremd(const TVeoBoersenInfo& info, const TVeoArtikelListe* artikel) const
{
    if (!Controller)
        return QString();
    const bool eigen = &info == Controller->BoersenInfo.get() &&
                       (!artikel || artikel == Controller->BoersenArtikel.get());
    return eigen ? QString() : QStringLiteral(" (fremde Daten)");
}

void TestPartner::ZustandSetzen(TVeZustand zustand)
{
    if (Fenster)
        TVeoProgrammPartner::ZustandSetzen(zustand);
    else
        notieren(QStringLiteral("Zustand: ") + zustandName(zustand));
}

// The window draws the controller's current sale.
void TestPartner::VerkaufAnzeigen(bool abgeschlossen)
{
    if (Fenster)
        TVeoProgrammPartner::VerkaufAnzeigen(abgeschlossen);
    else
        notieren((abgeschlossen ? QStringLiteral("Total: ") : QStringLiteral("Zwischentotal: ")) +
                 nummern(Controller ? Controller->Verkauf : nullptr));
}

void TestPartner::AnzeigeLeeren()
{
    if (Fenster)
        TVeoProgrammPartner::AnzeigeLeeren();
    else
        notieren(QStringLiteral("Leeren"));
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
    if (*StartErgebnis == mrOk) {
        info.Titel = StartTitel;
        info.BoersenDatum = TVeoFormat::AlsDatum(StartDatum);
        info.AbgabeProzent = StartAbgabeProzent;
        info.AbgabeBetrag = StartAbgabeBetrag;
    }
    return *StartErgebnis;
}

int32_t TestPartner::ArtikelCodeLesen(int32_t ersteZiffer)
{
    int32_t nummer = 0;
    if (!Codes.isEmpty())
        nummer = Codes.takeFirst();
    else if (CodeAnzeige)
        nummer = TVeoProgrammPartner::ArtikelCodeLesen(ersteZiffer);
    notieren(QStringLiteral("Code %1: %2").arg(ersteZiffer).arg(nummer));
    return nummer;
}

void TestPartner::QuittungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& verkauf)
{
    notieren(QStringLiteral("Quittung %1: %2").arg(info.Titel, nummern(&verkauf)) + fremd(info));
    TVeoProgrammPartner::QuittungDrucken(info, verkauf);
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
    Gedruckt.append(nummern(&artikel));
    if (DruckFehler) {
        // As the report does when the printer refuses the job.
        MeldungFehler(QStringLiteral("Der Drucker ist nicht bereit."));
        return false;
    }
    return !EtikettenReport || TVeoProgrammPartner::EtikettenDrucken(artikel, startPlatz);
}

int TestPartner::Schlussabrechnung(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("Abrechnung") + fremd(info, &artikel));
    VerkauftBeiAbrechnung = artikel.AnzahlVerkauft();
    return AbrechnungErgebnis ? *AbrechnungErgebnis
                              : TVeoProgrammPartner::Schlussabrechnung(info, artikel);
}

bool TestPartner::AbschlussDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("AbschlussDrucken") + fremd(info, &artikel));
    if (AbschlussFehler)
        return false;
    return !Abschlussdaten || TVeoProgrammPartner::AbschlussDrucken(info, artikel);
}

void TestPartner::AbschlussVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    notieren(QStringLiteral("AbschlussVorschau") + fremd(info, &artikel));
    TVeoProgrammPartner::AbschlussVorschau(info, artikel);
}

int TestPartner::PasswortAendern()
{
    notieren(QStringLiteral("PasswortAendern"));
    return PasswortErgebnis ? *PasswortErgebnis : TVeoProgrammPartner::PasswortAendern();
}

void TestPartner::AnbieterUebersicht(int modus, TVeoPersonenListe& anbieter)
{
    notieren(QStringLiteral("AnbieterUebersicht %1").arg(modus));
    TVeoProgrammPartner::AnbieterUebersicht(modus, anbieter);
}

void TestPartner::ArtikelUebersicht(TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel,
                                    TVeoBoersenInfo& info)
{
    notieren(QStringLiteral("ArtikelUebersicht"));
    TVeoProgrammPartner::ArtikelUebersicht(anbieter, artikel, info);
}

void TestPartner::Einstellungen()
{
    notieren(QStringLiteral("Einstellungen"));
    TVeoProgrammPartner::Einstellungen();
}

void TestPartner::Info()
{
    notieren(QStringLiteral("Info"));
    TVeoProgrammPartner::Info();
}
