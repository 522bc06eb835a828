#include "VeoController.h"

#include "data/VeoBoersenVerwaltung.h"

#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoDatenBank.h"
#include "data/VeoFormat.h"
#include "data/VeoStartLesen.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "platform/Uhr.h"

#include <QDir>
#include <QUuid>

namespace {

const QString kKeineBoerse = QStringLiteral("Es wurde keine Börse gestartet!");

// Shows a failure of the data layer, if there was one; true when there was none.
bool ohneFehler(const TVeoFehler& fehler)
{
    if (fehler.Leer())
        return true;
    MeldungFehler(fehler);
    return false;
}

} // namespace

TVeoController::TVeoController(TVeoDatenbank& db, TVeoControllerPartner& partner,
                               std::unique_ptr<TVeoStartLesen> vorab)
    : m_Db(db), m_Partner(partner), m_Vorab(std::move(vorab))
{
    Registry = std::make_unique<TVeoRegistry>();
    BoersenInfo = std::make_unique<TVeoBoersenInfo>();
    VerkaufOffen = false;
    Verkauf = nullptr;
    BoersenArtikel = std::make_unique<TVeoArtikelBestand>();
    AnbieterListe = std::make_unique<TVeoPersonenListe>();
    m_OffenerVerkauf = std::make_unique<TVeoOffenerVerkauf>(m_Db.Ordner());
    if (beimStartLaden()) {
        offenenVerkaufWiederherstellen();
        kasseMelden();
        KassenstandLesen();
    }
}

void TVeoController::offenenVerkaufWiederherstellen()
{
    QString id;
    QVector<int32_t> nummern;
    TVeoFehler f;
    if (!m_OffenerVerkauf || !m_OffenerVerkauf->Lesen(&id, &nummern, &f)) {
        ohneFehler(f);
        return;
    }
    const bool abgeschlossen = m_Db.VerkaufVorhanden(id, &f);
    if (!ohneFehler(f))
        return; // asked again at the next start
    if (!abgeschlossen && BoersenInfo->BoerseActive)
        for (int32_t nummer : nummern) {
            TVeoArtikel* artikel = nullptr;
            if (BoersenArtikel->ZumVerkauf(nummer, &artikel) != TVeoArtikelBestand::Verkaufbar::Ja)
                continue;
            if (!VerkaufOffen) {
                Verkauf = BoersenInfo->Verkaeufe.NeueListe();
                m_VerkaufsId = id;
                VerkaufOffen = true;
            }
            Verkauf->Hinzufuegen(artikel);
            artikel->Verkaufen();
        }
    if (VerkaufOffen)
        MeldungInformation(QStringLiteral("Der Verkauf, der beim letzten Ende von VEK offen war, "
                                          "ist wieder offen (%1 Artikel). Bitte schliessen Sie "
                                          "ihn ab oder nehmen Sie die Artikel zurück.")
                               .arg(Verkauf->Anzahl()));
    else if (abgeschlossen)
        MeldungInformation(QStringLiteral("Der Verkauf, der beim letzten Ende von VEK offen war, "
                                          "wurde noch abgeschlossen; die Quittung kann nicht "
                                          "mehr gedruckt werden."));
    if (!VerkaufOffen)
        m_OffenerVerkauf->Loeschen();
}

bool TVeoController::beimStartLaden()
{
    // A data folder that could not be created has been reported once; every
    // read would only report it again.
    const QString ordner = m_Db.FehlenderDatenordner();
    if (!ordner.isEmpty()) {
        Ladefehler = QStringLiteral("Der Datenordner „%1“ konnte nicht angelegt werden.")
                         .arg(QDir::toNativeSeparators(ordner));
        return false;
    }
    // The first failure is shown and ends the loading: what was not read
    // must not look like an empty bazaar.
    TVeoFehler f;
    const auto fehler = [this, &f] {
        MeldungFehler(f);
        Ladefehler =
            QStringLiteral("Die Datei „%1“ konnte beim Start nicht gelesen werden.").arg(f.Datei);
        return false;
    };
    if (!m_Db.Laden(*BoersenInfo, &f))
        return fehler();
    // The articles and vendors are read while the message is on the screen:
    // answering it shows a ready window.
    bool gelesen = true;
    const auto lesen = [&] {
        const bool vorab =
            m_Vorab && m_Vorab->Nehmen(BoersenInfo->BoersenNummer, BoersenArtikel, AnbieterListe);
        m_Vorab.reset();
        gelesen = vorab || (m_Db.Laden(*BoersenArtikel, BoersenInfo->BoersenNummer, &f) &&
                            m_Db.Laden(*AnbieterListe, &f) &&
                            m_Db.AnbieterZuordnen(*BoersenArtikel, *AnbieterListe, &f));
    };
    if (BoersenInfo->BoerseActive)
        MeldungInformationWaehrend(
            QStringLiteral("Die Börse „%1“, die am %2 gestartet wurde, wird geladen")
                .arg(BoersenInfo->Titel, TVeoFormat::KurzesDatum(BoersenInfo->BoersenDatum)),
            lesen);
    else
        lesen();
    return gelesen || fehler();
}

bool TVeoController::ladefehlerMelden()
{
    if (Ladefehler.isEmpty())
        return false;
    MeldungFehler(Ladefehler +
                  QStringLiteral("\n\nSolange die Daten nicht vollständig gelesen sind, sind "
                                 "Verkaufen, Erfassen sowie Starten und Beenden einer Börse "
                                 "gesperrt. Bitte beheben Sie den Fehler und starten Sie VEK "
                                 "neu."));
    return true;
}

bool TVeoController::ErfassenMoeglich()
{
    return !ladefehlerMelden();
}

// The owning lists free their records; the sale lists only refer to them.
TVeoController::~TVeoController() = default;

void TVeoController::ArtikelVerkaufen(QChar zeichen)
{
    if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
        return;
    if (ladefehlerMelden())
        return;
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
        return;
    }
    const QString code = m_Partner.ArtikelCodeLesen(zeichen.digitValue());
    if (code.size() > 6) { // a product's own barcode, not one of our labels
        CodeAbweisen(code);
        return;
    }
    const int32_t nummer = code.toInt();
    // Shared tables: the server knows what other places registered or sold.
    // The article is marked for this sale first, so that what is read next
    // is what is sold (no desk changes it until the sale ends).
    TVeoFehler f;
    if (!m_Db.ArtikelVormerken(nummer, BoersenInfo->BoersenNummer, Installation::aktuell().Kasse(),
                               &f) ||
        !m_Db.ArtikelAuffrischen(*BoersenArtikel, *AnbieterListe, nummer,
                                 BoersenInfo->BoersenNummer, &f)) {
        f.Folge = QStringLiteral("Der Artikel %1 wurde nicht in den Verkauf aufgenommen. Bitte "
                                 "scannen Sie ihn erneut, sobald die Verbindung wieder steht.")
                      .arg(TVeoFormat::NummerText(nummer));
        MeldungFehler(f);
        return;
    }
    TVeoArtikel* artikel = nullptr;
    switch (BoersenArtikel->ZumVerkauf(nummer, &artikel)) {
    case TVeoArtikelBestand::Verkaufbar::Unbekannt:
        abweisen(QStringLiteral("Artikelnummer unbekannt!\n") + TVeoFormat::NummerText(nummer),
                 TVeoFormat::NummerText(nummer));
        return;
    case TVeoArtikelBestand::Verkaufbar::BereitsVerkauft:
        abweisen(QStringLiteral("Artikel wurde bereits verkauft\n") + verkauftText(nummer),
                 TVeoFormat::NummerText(nummer));
        return;
    case TVeoArtikelBestand::Verkaufbar::Ja:
        break;
    }
    if (!VerkaufOffen) {
        Verkauf = BoersenInfo->Verkaeufe.NeueListe();
        m_VerkaufsId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        VerkaufOffen = true;
        if (Gegeben > 0.0) {
            Gegeben = 0.0;
            emit ZahlungGeaendert(0.0, 0.0);
        }
        emit ZustandGeaendert(VerkaufLaeuft);
    }
    Verkauf->Hinzufuegen(artikel);
    artikel->Verkaufen();
    kasseMelden();
    emit CodeAbgewiesen(QString());
    emit VerkaufGeaendert(false);
}

void TVeoController::CodeAbweisen(const QString& code)
{
    abweisen(QStringLiteral("Kein Etikett dieser Börse: %1").arg(code), code);
}

void TVeoController::abweisen(const QString& meldung, const QString& code)
{
    emit CodeAbgewiesen(code);
    MeldungFehler(meldung);
}

QString TVeoController::verkauftText(int32_t nummer) const
{
    const TVeoArtikel* artikel = BoersenArtikel->Suchen(nummer);
    QString text = TVeoFormat::NummerText(nummer);
    if (artikel)
        text += QLatin1Char(' ') + artikel->Beschreibung;
    if (VerkaufOffen && artikel)
        for (int32_t i = 0; i < Verkauf->Anzahl(); ++i)
            if (Verkauf->Artikel(i) == artikel)
                return text + QStringLiteral(" – bereits in diesem Verkauf");
    QString kasse;
    QDateTime zeit;
    if (!m_Db.VerkaufDesArtikels(nummer, &kasse, &zeit))
        return text; // sold before the journal kept sales
    const QDateTime ortszeit = zeit.toLocalTime();
    const QString wann = ortszeit.date() == Uhr::jetzt().date()
                             ? ortszeit.toString(QStringLiteral("'um' HH:mm"))
                             : ortszeit.toString(QStringLiteral("'am' dd.MM.yyyy 'um' HH:mm"));
    return text + QStringLiteral(" – verkauft an %1 %2").arg(kasse, wann);
}

void TVeoController::VerkaufAbschliessen()
{
    if (VerkaufOffen) {
        TVeoArtikel* verkauft = nullptr;
        TVeoFehler f;
        if (!m_Db.VerkaufSpeichern(beleg(), &f, &verkauft, &Beleg)) {
            // The sale stays open; an article sold elsewhere in the meantime
            // leaves it, so that closing again sells the rest.
            if (verkauft) {
                herausnehmen(verkauft);
                f.Folge = VerkaufOffen
                              ? QStringLiteral("Es wurde nichts gespeichert. Der Artikel wurde aus "
                                               "dem Verkauf genommen; bitte schliessen Sie den "
                                               "Verkauf erneut ab.")
                              : QStringLiteral("Es wurde nichts gespeichert. Der Verkauf enthielt "
                                               "keinen weiteren Artikel und ist damit beendet.");
            }
            MeldungFehler(f);
            return;
        }
        VerkaufOffen = false;
        kasseMelden();
        // Counted on here: the journal holds the same.
        ++m_Schicht.Verkaeufe;
        m_Schicht.Summe = Franken(Rappen(m_Schicht.Summe) + Verkauf->TotalRappen());
        kassenstandZeigen();
        emit ZustandGeaendert(Bereit);
        emit VerkaufGeaendert(true);
    } else if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
    }
}

TVeoVerkaufsbeleg TVeoController::beleg() const
{
    TVeoVerkaufsbeleg b;
    b.VerkaufsId = m_VerkaufsId;
    b.Kasse = Installation::aktuell().Kasse();
    b.Zeit = Uhr::jetzt();
    b.BoersenNummer = BoersenInfo->BoersenNummer;
    for (int32_t i = 0; i < Verkauf->Anzahl(); ++i)
        b.Artikel.push_back(Verkauf->Artikel(i));
    return b;
}

void TVeoController::herausnehmen(TVeoArtikel* artikel)
{
    for (int32_t i = Verkauf->Anzahl() - 1; i >= 0; --i)
        if (Verkauf->Artikel(i) == artikel)
            Verkauf->EntfernenAn(i);
    if (Verkauf->Anzahl() > 0) {
        // (An emptied sale ends: kasseMelden frees all its marks.)
        m_Db.ArtikelFreigeben(artikel->ArtikelNummer, Installation::aktuell().Kasse());
        kasseMelden();
        emit VerkaufGeaendert(false);
        return;
    }
    VerkaufOffen = false;
    kasseMelden();
    emit ZustandGeaendert(Bereit);
    emit VerkaufGeleert();
}

void TVeoController::kasseMelden()
{
    // The till's row changes only when a sale opens or ends: a scan that
    // adds to an open sale costs no write on the server.
    if (m_GemeldetOffen != int(VerkaufOffen) &&
        m_Db.KasseMelden(Installation::aktuell().Kasse(), VerkaufOffen))
        m_GemeldetOffen = int(VerkaufOffen);
    if (!m_OffenerVerkauf)
        return;
    if (!VerkaufOffen) {
        m_OffenerVerkauf->Loeschen();
        return;
    }
    QVector<int32_t> nummern;
    for (int32_t i = 0; i < Verkauf->Anzahl(); ++i)
        nummern.append(Verkauf->Artikel(i)->ArtikelNummer);
    TVeoFehler f;
    m_OffenerVerkauf->Schreiben(m_VerkaufsId, nummern, &f);
    ohneFehler(f);
}

bool TVeoController::andereKassenAbgeschlossen()
{
    TVeoFehler f;
    const QStringList offen = m_Db.OffeneVerkaeufe(Installation::aktuell().Kasse(), &f);
    if (!f.Leer()) {
        MeldungFehler(f);
        return false;
    }
    if (!offen.isEmpty()) {
        MeldungFehler(TVeoDatenbank::OffenerVerkaufText(offen));
        return false;
    }
    // The settlement counts the sales of every till.
    if (!m_Db.ArtikelAuffrischen(*BoersenArtikel, *AnbieterListe, 0, BoersenInfo->BoersenNummer,
                                 &f)) {
        MeldungFehler(f);
        return false;
    }
    return true;
}

void TVeoController::AnderswoGeaendert(const QString& was)
{
    if (!Ladefehler.isEmpty())
        return;
    if (was == QLatin1String("schicht")) { // perhaps this till's cash box was handed over
        KassenstandLesen();
        return;
    }
    if (was == QLatin1String("verkauf")) {
        emit VerkaeufeGeaendert();
        return;
    }
    if (was == QLatin1String("storno")) // articles to be sold again
        emit VerkaeufeGeaendert();
    if (was == QLatin1String("anbieter") || was == QLatin1String("artikel") ||
        was == QLatin1String("storno")) {
        // Records are only added or marked: whatever refers to them stays valid.
        // A failed read changes nothing; the next scan asks the server anyway.
        const bool ok = was == QLatin1String("anbieter")
                            ? m_Db.PersonenAuffrischen(*AnbieterListe)
                            : m_Db.ArtikelAuffrischen(*BoersenArtikel, *AnbieterListe, 0,
                                                      BoersenInfo->BoersenNummer);
        if (ok)
            emit AnderswoAufgefrischt();
        return;
    }
    if (was != QLatin1String("boerse"))
        return;
    const int32_t vorher = BoersenInfo->BoersenNummer;
    const bool warAktiv = BoersenInfo->BoerseActive;
    TVeoFehler f;
    // A change of this till not stored yet stays; a failed read shows at
    // the next step that needs the server.
    const bool ausstehend = BoersenInfo->Status == Geaendert ||
                            (BoersenInfo->Status == Neu && BoersenInfo->BoerseActive);
    if (ausstehend || !m_Db.Laden(*BoersenInfo, &f))
        return;
    // A bazaar started elsewhere brings its articles; an open sale of this
    // till keeps the articles it refers to until it is closed.
    if (BoersenInfo->BoerseActive && (!warAktiv || BoersenInfo->BoersenNummer != vorher) &&
        !VerkaufOffen && m_Db.Speichern(*BoersenArtikel, &f) &&
        m_Db.Speichern(*AnbieterListe, &f)) {
        m_Db.Laden(*BoersenArtikel, BoersenInfo->BoersenNummer, &f);
        m_Db.Laden(*AnbieterListe, &f);
        m_Db.AnbieterZuordnen(*BoersenArtikel, *AnbieterListe, &f);
    }
    if (BoersenInfo->BoerseActive != warAktiv || BoersenInfo->BoersenNummer != vorher)
        KassenstandLesen();
    ZustandAnzeigen();
}

void TVeoController::LetztenArtikelEntfernen()
{
    if (VerkaufOffen)
        ArtikelEntfernen(Verkauf->Anzahl() - 1);
}

void TVeoController::ArtikelEntfernen(int32_t index)
{
    if (!VerkaufOffen || index < 0 || index >= Verkauf->Anzahl())
        return;
    TVeoArtikel* artikel = Verkauf->Artikel(index);
    artikel->Zuruecknehmen(); // nothing was written for the open sale
    herausnehmen(artikel);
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
        emit QuittungAngefordert(*BoersenInfo, *Verkauf, Gegeben, Beleg);
    }
}

bool TVeoController::zahlbarerVerkauf()
{
    if (!BoersenInfo->BoerseActive && !VerkaufOffen) {
        MeldungFehler(kKeineBoerse);
        return false;
    }
    if (VerkaufOffen)
        VerkaufAbschliessen(); // reports its own failure
    if (VerkaufOffen)
        return false;
    if (!Verkauf || Verkauf->Anzahl() == 0) {
        MeldungFehler(QStringLiteral("Es wurden keine Artikel erfasst"));
        return false;
    }
    return true;
}

void TVeoController::KassenstandLesen()
{
    TVeoFehler f; // a failed read shows no takings until the next one
    m_Schicht = TVeoSchicht();
    if (Ladefehler.isEmpty() && BoersenInfo->BoerseActive &&
        !m_Db.SchichtLesen(Installation::aktuell().Kasse(), BoersenInfo->BoersenNummer, m_Schicht,
                           &f))
        m_Schicht.Kasse.clear();
    kassenstandZeigen();
}

void TVeoController::kassenstandZeigen()
{
    if (!BoersenInfo->BoerseActive || m_Schicht.Kasse.isEmpty()) {
        emit KassenstandGeaendert(QString());
        return;
    }
    const TVeoFormat format;
    const QDateTime beginn = m_Schicht.Beginn.toLocalTime();
    const QString seit =
        !beginn.isValid() ? QStringLiteral("seit Börsenbeginn")
        : beginn.date() == Uhr::jetzt().date()
            ? QStringLiteral("seit %1").arg(beginn.toString(QStringLiteral("HH:mm")))
            : QStringLiteral("seit %1").arg(TVeoFormat::DatumUndZeit(beginn));
    emit KassenstandGeaendert(
        QStringLiteral("%1: %2 %3").arg(m_Schicht.Kasse, format.BetragText(m_Schicht.Summe), seit));
}

void TVeoController::KasseWechseln()
{
    if (m_Partner.AdministratorLogin() != mrOk || ladefehlerMelden())
        return;
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
        return;
    }
    const QString eigene = Installation::aktuell().Kasse();
    TVeoFehler f;
    QStringList kassen = m_Db.KassenDerBoerse(BoersenInfo->BoersenNummer, &f);
    if (!ohneFehler(f))
        return;
    if (!kassen.contains(eigene))
        kassen.prepend(eigene);
    const QString kasse = kassen.size() > 1 ? m_Partner.KasseWaehlen(kassen, eigene) : eigene;
    if (kasse.isEmpty())
        return;
    if (kasse == eigene && VerkaufOffen) {
        MeldungFehler(QStringLiteral("Solange ein Verkauf nicht abgeschlossen ist, kann die Kasse "
                                     "nicht gewechselt werden. Bitte schliessen Sie zuerst den "
                                     "Verkauf ab."));
        return;
    }
    TVeoSchicht schicht;
    if (!m_Db.SchichtBeenden(kasse, BoersenInfo->BoersenNummer, Uhr::jetzt(), schicht, &f)) {
        MeldungFehler(f);
        return;
    }
    if (kasse == eigene)
        KassenstandLesen();
    // The shift has ended: its figures are stored, and the slip is offered
    // again until it is printed.
    while (!m_Partner.SchichtzettelDrucken(*BoersenInfo, schicht) &&
           MeldungFrage(QStringLiteral("Der Schichtzettel von %1 wurde nicht gedruckt. Die Schicht "
                                       "ist abgeschlossen: %2 Verkäufe, %3.\n\nSoll er noch "
                                       "einmal gedruckt werden?")
                            .arg(kasse)
                            .arg(schicht.Verkaeufe)
                            .arg(TVeoFormat().BetragText(schicht.Summe))) == Antwort::Ja) {
    }
}

void TVeoController::GegebenErfassen()
{
    double betrag = 0.0;
    if (zahlbarerVerkauf() && m_Partner.GegebenLesen(Verkauf->Total(), betrag) == mrOk) {
        Gegeben = betrag;
        emit ZahlungGeaendert(Verkauf->Total(), Gegeben);
    }
}

void TVeoController::Bezahlen(double betrag)
{
    if (!zahlbarerVerkauf())
        return;
    Gegeben = TVeoFormat::HundertstelRunden(Gegeben + betrag);
    emit ZahlungGeaendert(Verkauf->Total(), Gegeben);
}

void TVeoController::BoerseStarten()
{
    if (m_Partner.AdministratorLogin() != mrOk)
        return;
    // Unread tables may hold an active bazaar: a start would make a second one.
    if (ladefehlerMelden())
        return;
    if (BoersenInfo->BoerseActive) {
        MeldungFehler(QStringLiteral("Es wurde bereits eine Börse gestartet. Sie können erst eine "
                                     "neue starten, wenn diese beendet wurde!"));
        return;
    }
    // A sale left open when the last bazaar ended refers to that bazaar's
    // articles, which the start replaces. The window shows it.
    if (VerkaufOffen) {
        ZustandAnzeigen();
        MeldungFehler(QStringLiteral("Es ist noch ein Verkauf der beendeten Börse offen. Bitte "
                                     "schliessen Sie zuerst diesen Verkauf ab (Leertaste oder "
                                     "„Verkauf abschliessen“), bevor Sie eine neue Börse "
                                     "starten."));
        return;
    }
    // Changes left pending by a failed save would be lost when the records
    // are loaded anew; they are written first (or the start waits).
    TVeoBoersenVerwaltung verwaltung(m_Db, *BoersenInfo, *BoersenArtikel, *AnbieterListe);
    TVeoFehler f;
    if (!verwaltung.AusstehendesSpeichern(&f)) {
        MeldungFehler(f);
        return;
    }
    if (m_Partner.BoersenStart(*BoersenInfo) != mrOk)
        return;
    const TVeoBoersenVerwaltung::Start start = verwaltung.Starten();
    emit ZustandGeaendert(Bereit);
    for (const TVeoFehler& fehler : start.Fehler)
        MeldungFehler(fehler);
    if (!start.Gestartet)
        emit ZustandGeaendert(KeineBoerse);
    Verkauf = nullptr;
    Gegeben = 0.0;
    KassenstandLesen();
}

void TVeoController::BoerseBeenden()
{
    if (m_Partner.AdministratorLogin() != mrOk)
        return;
    // Figures of half-read tables are wrong, and the end cannot be undone.
    if (ladefehlerMelden())
        return;
    if (!BoersenInfo->BoerseActive) {
        MeldungFehler(kKeineBoerse);
        return;
    }
    // An open sale cannot be settled: it may still change or be given up.
    if (VerkaufOffen) {
        MeldungFehler(QStringLiteral("Solange ein Verkauf nicht abgeschlossen ist, kann die Börse "
                                     "nicht beendet werden. Bitte schliessen Sie zuerst den "
                                     "Verkauf ab."));
        return;
    }
    if (!andereKassenAbgeschlossen())
        return;
    if (m_Partner.Schlussabrechnung(*BoersenInfo, *BoersenArtikel) != mrOk)
        return;
    // The end cannot be undone: Enter, pressed in a hurry, keeps the bazaar.
    if (MeldungFrage(QStringLiteral("Wollen sie die Börse wirklich beenden?"),
                     Knoepfe::JaNeinVorgabeNein) != Antwort::Ja)
        return;
    // What was shown and is printed; the end is written only if the tables
    // still hold exactly these sales.
    TVeoBoersenVerwaltung verwaltung(m_Db, *BoersenInfo, *BoersenArtikel, *AnbieterListe);
    const TVeoAbschlussZahlen abgerechnet = verwaltung.Abrechnung();
    // The end keeps the settlement whole (its vendors as they are now), so
    // the report can be printed later from "Frühere Börsen...": the question
    // only asks whether to print it now.
    const Antwort drucken = MeldungFrage(
        QStringLiteral("Sollen die Abschlussdaten jetzt ausgedruckt werden? „Ausführlich“ druckt "
                       "den Abschlussbericht mit allen Artikeln jedes Anbieters, „Kurzfassung“ "
                       "eine Zeile je Anbieter. -> Der Abschlussbericht kann auch später unter "
                       "„Administrator > Frühere Börsen...“ gedruckt werden. Wählen Sie "
                       "„Abbrechen“, bleibt die Börse offen."),
        Knoepfe::AusfuehrlichKurzNeinAbbrechen);
    TVeoFehler f;
    if (drucken == Antwort::Abbrechen) {
        verwaltung.Offenlassen(&f);
        ohneFehler(f);
        abschlussZuruecknehmen(QStringLiteral("Die Börse wurde nicht abgeschlossen!"));
        return;
    }
    if (verwaltung.Beenden(abgerechnet, Installation::aktuell().Kasse(), &f)) {
        ZustandAnzeigen();
        const bool gedruckt = drucken == Antwort::Ja     ? AbschlussdatenDrucken()
                              : drucken == Antwort::Kurz ? KurzabschlussDrucken()
                                                         : true;
        if (!gedruckt)
            MeldungInformation(QStringLiteral(
                "Die Abschlussdaten wurden nicht gedruckt. Die Börse ist beendet.\n\nSobald der "
                "Drucker bereit ist, drucken Sie den Abschlussbericht unter „Administrator > "
                "Frühere Börsen...“."));
        return;
    }
    // Nothing was written: the bazaar runs on, and its figures are up to
    // date for the next attempt.
    MeldungFehler(f);
    ZustandAnzeigen();
}

void TVeoController::abschlussZuruecknehmen(const QString& meldung)
{
    BoersenInfo->BoerseActive = true;
    MeldungInformation(meldung);
    ZustandAnzeigen();
}

void TVeoController::EtikettenAusgeben(TVeoArtikelListe& artikel)
{
    // Only a stored article has a number for its code; the others would
    // print as blank places and still use them up.
    TVeoArtikelListe gespeichert; // refers to the caller's articles
    QStringList ohneNummer;
    TVeoArtikelVerwaltung::Etikettierbar(artikel, gespeichert, &ohneNummer);
    for (QString& beschreibung : ohneNummer)
        beschreibung = QStringLiteral("„%1“").arg(beschreibung);
    if (!ohneNummer.isEmpty())
        MeldungFehler(
            QStringLiteral("Für %1 können keine Etiketten gedruckt werden, weil %2 "
                           "noch nicht gespeichert %3. Sobald das Speichern gelingt, "
                           "drucken Sie die Etiketten mit „Etiketten Drucken...“.")
                .arg(ohneNummer.join(QStringLiteral(", ")),
                     ohneNummer.size() == 1 ? QStringLiteral("der Artikel")
                                            : QStringLiteral("die Artikel"),
                     ohneNummer.size() == 1 ? QStringLiteral("ist") : QStringLiteral("sind")));
    if (gespeichert.Anzahl() == 0)
        return;
    int32_t start = 0;
    switch (m_Partner.EtikettenDialog()) {
    case mrNeuerBogen:
        start = 0;
        break;
    case mrAngefangenerBogen: {
        TVeoFehler f;
        start = Registry->FehlendeEtikettenLesen(&f);
        ohneFehler(f); // the place read as 0
        break;
    }
    case mrBenutzerdefiniert:
        if (m_Partner.AnzahlEtikettenDialog(start) != mrOk)
            return;
        break;
    default:
        return;
    }
    // A job handed to the spooler has used its places: the program cannot
    // know whether paper came out. One refused or cancelled before has not.
    TVeoFehler f;
    if (m_Partner.EtikettenDrucken(gespeichert, start) &&
        !Registry->FehlendeEtikettenSchreiben((start + gespeichert.Anzahl()) % 24, &f))
        MeldungFehler(f);
}

bool TVeoController::AbschlussdatenDrucken()
{
    return m_Partner.AbschlussDrucken(*BoersenInfo, *BoersenArtikel);
}

bool TVeoController::KurzabschlussDrucken()
{
    return m_Partner.KurzabschlussDrucken(*BoersenInfo, *BoersenArtikel);
}

void TVeoController::AbschlussdatenVorschau()
{
    emit AbschlussVorschauAngefordert(*BoersenInfo, *BoersenArtikel);
}

void TVeoController::ZustandAnzeigen()
{
    kassenstandZeigen();
    if (VerkaufOffen) {
        emit ZustandGeaendert(VerkaufLaeuft);
        emit VerkaufGeaendert(false);
        return;
    }
    emit ZustandGeaendert(BoersenInfo->BoerseActive ? Bereit : KeineBoerse);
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
    TVeoFehler f;
    const bool gespeichert = m_Db.Speichern(*BoersenArtikel, &f) &&
                             m_Db.Speichern(*AnbieterListe, &f) &&
                             (BoersenInfo->Status != Geaendert || m_Db.Speichern(*BoersenInfo, &f));
    if (!gespeichert)
        MeldungFehler(f);
    if (gespeichert)
        return true;
    return MeldungFrage(
               QStringLiteral("Es konnten nicht alle Änderungen gespeichert werden. "
                              "Wenn Sie das Programm jetzt beenden, gehen sie verloren.\n\n"
                              "Wollen Sie das Programm trotzdem beenden?")) == Antwort::Ja;
}
