// The sales and the tills: the journal, the shifts, and on a server the
// tills' signs of life and the articles in their open sales.

#include "VeoDatenbankIntern.h"

using namespace DatenbankIntern;

bool TVeoDatenbank::KasseMelden(const QString& kasse, bool verkaufOffen, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = m_Speicher;
    return s->Schreiben(
        {kKassen},
        [&] {
            Anweisung melden(*s, kKassen,
                             QStringLiteral("INSERT INTO Kassen (Name, Herzschlag, VerkaufOffen) "
                                            "VALUES (?, now(), ?) ON CONFLICT (Name) DO UPDATE "
                                            "SET Herzschlag = now(), "
                                            "VerkaufOffen = EXCLUDED.VerkaufOffen"));
            if (!melden({kasse, verkaufOffen ? 1 : 0}))
                return false;
            if (verkaufOffen)
                return true;
            Anweisung freigeben(*s, kOffeneArtikel,
                                QStringLiteral("DELETE FROM OffeneArtikel WHERE Kasse = ?"));
            return freigeben({kasse});
        },
        QStringLiteral("Der Stand der Kasse konnte nicht gemeldet werden."), fehler);
}

bool TVeoDatenbank::ArtikelVormerken(int32_t artikelNummer, int32_t boersenNummer,
                                     const QString& kasse, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = m_Speicher;
    // The article's row is shared meanwhile: a desk's change of it in
    // progress ends first, and one that comes later finds the mark.
    return s->Schreiben(
        {kOffeneArtikel, kArtikel},
        [&] {
            Anweisung vormerken(
                *s, kOffeneArtikel,
                QStringLiteral("WITH a AS (SELECT ArtikelNummer FROM Artikel WHERE "
                               "ArtikelNummer = ? AND BoersenNummer = ? AND "
                               "Verkauft = 0 FOR SHARE) "
                               "INSERT INTO OffeneArtikel (ArtikelNummer, Kasse) "
                               "SELECT ArtikelNummer, ? FROM a ON CONFLICT "
                               "(ArtikelNummer) DO UPDATE SET Kasse = EXCLUDED.Kasse"));
            return vormerken({artikelNummer, boersenNummer, kasse});
        },
        QStringLiteral("Der Artikel konnte nicht für den Verkauf vorgemerkt werden."), fehler);
}

bool TVeoDatenbank::ArtikelFreigeben(int32_t artikelNummer, const QString& kasse,
                                     TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = m_Speicher;
    return s->Schreiben(
        {kOffeneArtikel},
        [&] {
            Anweisung freigeben(*s, kOffeneArtikel,
                                QStringLiteral("DELETE FROM OffeneArtikel WHERE "
                                               "ArtikelNummer = ? AND Kasse = ?"));
            return freigeben({artikelNummer, kasse});
        },
        QStringLiteral("Der Artikel konnte nicht freigegeben werden."), fehler);
}

QStringList TVeoDatenbank::OffeneVerkaeufe(const QString& ausser, TVeoFehler* fehler)
{
    QStringList kassen;
    if (!Geteilt())
        return kassen;
    m_Speicher->Lesen(
        kKassen, offeneKassenSql(), {ausser},
        [&](const QSqlQuery& q) { kassen.append(q.value(0).toString()); },
        QStringLiteral("Die offenen Verkäufe der anderen Kassen konnten nicht gelesen "
                       "werden."),
        fehler);
    return kassen;
}

QString TVeoDatenbank::OffenerVerkaufText(const QStringList& kassen)
{
    return QStringLiteral("Die Börse kann nicht beendet werden, solange an %1 ein Verkauf offen "
                          "ist. Bitte schliessen Sie dort zuerst den Verkauf ab.")
        .arg(kassen.join(QStringLiteral(", ")));
}

double TVeoVerkaufsbeleg::Summe() const
{
    TVeoRappen summe = 0;
    for (const TVeoArtikel* a : Artikel)
        summe += Rappen(a->Preis);
    return Franken(summe);
}

namespace {

QString artikelNummern(const std::vector<TVeoArtikel*>& artikel)
{
    QStringList nummern;
    for (const TVeoArtikel* a : artikel)
        nummern.append(QString::number(int32_t{a->ArtikelNummer}));
    return nummern.join(QLatin1Char(' '));
}

// The pattern that finds an article in the journal's list of numbers.
QString journalMuster(int32_t artikelNummer)
{
    return QStringLiteral("% %1 %").arg(artikelNummer);
}

const QString kJournalSuche =
    QStringLiteral("SELECT Kasse, Zeit FROM Verkaeufe WHERE ' ' || Artikel || ' ' LIKE ? "
                   "ORDER BY Zeit DESC");

// Why an article could not be sold: the till whose journal holds it, or
// that it is gone.
QString nichtVerkaeuflich(Datenspeicher& s, const TVeoArtikel& a)
{
    const QString nummer = TVeoFormat::NummerText(a.ArtikelNummer);
    bool gibtEs = false;
    QString kasse;
    s.Lesen(
        kArtikel, QStringLiteral("SELECT count(*) FROM Artikel WHERE ArtikelNummer = ?"),
        {int32_t{a.ArtikelNummer}}, [&](const QSqlQuery& q) { gibtEs = q.value(0).toInt() > 0; },
        QString());
    s.Lesen(
        kVerkaeufe, kJournalSuche, {journalMuster(a.ArtikelNummer)},
        [&](const QSqlQuery& q) {
            if (kasse.isEmpty())
                kasse = q.value(0).toString();
        },
        QString());
    if (!gibtEs)
        return QStringLiteral("Artikel %1 gibt es nicht mehr (er wurde gelöscht).").arg(nummer);
    if (kasse.isEmpty())
        return QStringLiteral("Artikel %1 wurde inzwischen verkauft.").arg(nummer);
    return QStringLiteral("Artikel %1 wurde inzwischen an %2 verkauft.").arg(nummer, kasse);
}

} // namespace

namespace {

// The journal row of a sale with its receipt number, the next of the
// bazaar. A file's closes run one at a time. On a server the tills take the
// number from the bazaar's counter row in turn (its lock is held to the
// commit; a counter behind the journal, e.g. after a copy, catches up), and
// the row tells the other places that a sale was closed. Returns the
// receipt number; no row when the sale is in the journal already.
//
// On a server the same statement first takes the bazaar's row to share
// while it is active (the end of a bazaar takes it to change): a sale never
// lands in a bazaar that was settled, and the close costs a round trip
// less. No row then also when the bazaar has ended.
QString journalEintragSql(bool server)
{
    if (!server)
        return QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, "
                              "Summe, Artikel, Beleg) SELECT ?, ?, ?, ?, ?, ?, "
                              "coalesce(max(Beleg), 0) + 1 FROM Verkaeufe WHERE BoersenNummer = ? "
                              "ON CONFLICT (VerkaufsId) DO NOTHING RETURNING Beleg");
    return QStringLiteral(
        "WITH x AS (SELECT BoersenNummer AS b FROM BoersenInfo WHERE BoersenNummer = "
        "?::integer AND BoerseActive <> 0 FOR SHARE), "
        "n AS (INSERT INTO Belegnummern (BoersenNummer, Letzte) SELECT b, 1 + "
        "(SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE BoersenNummer = b) FROM "
        "x ON CONFLICT (BoersenNummer) DO UPDATE SET Letzte = "
        "greatest(Belegnummern.Letzte, (SELECT coalesce(max(Beleg), 0) FROM Verkaeufe WHERE "
        "BoersenNummer = EXCLUDED.BoersenNummer)) + 1 RETURNING Letzte) "
        "INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, Artikel, Beleg) "
        "SELECT ?::text, ?::text, ?::text, ?::integer, ?::double precision, ?::text, Letzte "
        "FROM n ON CONFLICT (VerkaufsId) DO NOTHING "
        "RETURNING Beleg, pg_notify('vek', 'verkauf:' || Kasse)");
}

QVariantList journalEintragWerte(bool server, const TVeoVerkaufsbeleg& beleg,
                                 const QString& artikel)
{
    QVariantList werte{beleg.VerkaufsId,    beleg.Kasse,   beleg.Zeit.toString(Qt::ISODateWithMs),
                       beleg.BoersenNummer, beleg.Summe(), artikel};
    if (server)
        werte.prepend(beleg.BoersenNummer);
    else
        werte.append(beleg.BoersenNummer);
    return werte;
}

} // namespace

bool TVeoDatenbank::VerkaufSpeichern(const TVeoVerkaufsbeleg& beleg, TVeoFehler* fehler,
                                     TVeoArtikel** verkauft, int32_t* belegNummer)
{
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Der Verkauf konnte nicht abgeschlossen werden.");
    if (beleg.Artikel.empty())
        return true; // nothing to write
    TVeoArtikel* konflikt = nullptr;
    bool beendet = false;
    bool keinEintrag = false; // saved before, or (on a server) the bazaar has ended
    int32_t nummer = 0;
    const bool server = s->Geteilt();
    const bool ok = s->Schreiben(
        server ? QStringList{kBoersenInfo, kVerkaeufe, kArtikel, kBelegnummern}
               : QStringList{kBoersenInfo, kVerkaeufe, kArtikel},
        [&] {
            // The bazaar's row is shared with every other close and taken
            // by an end: a sale never lands in a bazaar that was settled.
            // (On a server the journal's statement takes it.)
            if (!server && !boerseNochAktiv(*s, beleg.BoersenNummer, false, &beendet))
                return false;
            // Two statements whatever the size of the sale: every one is a
            // round trip to a server.
            if (!s->Anweisen(kVerkaeufe, journalEintragSql(server),
                             journalEintragWerte(server, beleg, artikelNummern(beleg.Artikel)),
                             [&](const Datenzeile& z) { nummer = z.Ganzzahl(0); }))
                return false;
            if (nummer == 0) {
                // An earlier attempt committed: nothing more to write (and
                // no receipt number to spend).
                keinEintrag = true;
                return false;
            }
            QVariantList nummern;
            for (const TVeoArtikel* a : beleg.Artikel)
                nummern.append(int32_t{a->ArtikelNummer});
            QSet<int32_t> verkaufte;
            if (!s->Anweisen(
                    kArtikel,
                    QStringLiteral("UPDATE Artikel SET Verkauft = 1%1 WHERE ArtikelNummer IN (%2) "
                                   "AND Verkauft = 0 RETURNING ArtikelNummer")
                        .arg(stempelNeu(server), QStringList(nummern.size(), QStringLiteral("?"))
                                                     .join(QLatin1Char(','))),
                    nummern, [&](const Datenzeile& z) { verkaufte.insert(z.Ganzzahl(0)); }))
                return false;
            for (TVeoArtikel* a : beleg.Artikel)
                if (!verkaufte.contains(a->ArtikelNummer)) {
                    konflikt = a;
                    return false;
                }
            return true;
        },
        vorgang, fehler);
    if (ok) {
        if (s->Geteilt())
            for (TVeoArtikel* a : beleg.Artikel)
                ++a->Stempel;
        if (belegNummer)
            *belegNummer = nummer;
        return true;
    }
    // A sale stored before whose answer was lost (perhaps before the end)
    // is closed, not refused: its retry finds it in the journal.
    if ((keinEintrag || beendet) && VerkaufVorhanden(beleg.VerkaufsId)) {
        if (fehler)
            *fehler = TVeoFehler();
        if (belegNummer)
            *belegNummer = BelegDesVerkaufs(beleg.VerkaufsId);
        return true;
    }
    beendet = beendet || (server && keinEintrag);
    if (beendet)
        return Fehlschlag(
            fehler, {QString(), vorgang,
                     QStringLiteral("Die Börse wurde inzwischen beendet; ihre Abrechnung steht "
                                    "fest und nimmt keinen Verkauf mehr auf."),
                     QStringLiteral("Es wurde nichts gespeichert; der Verkauf ist weiter offen. "
                                    "Bitte legen Sie die Artikel beiseite und nehmen Sie sie mit "
                                    "der Entf-Taste aus dem Verkauf.")});
    if (!konflikt) {
        if (fehler)
            fehler->Folge = QStringLiteral(
                "Der Verkauf ist weiter offen. Bitte schliessen Sie ihn erneut ab (Leertaste oder "
                "„Verkauf abschliessen“), sobald der Fehler behoben ist; ein Verkauf, der doch "
                "schon gespeichert wurde, wird dabei nicht doppelt gebucht.");
        return false;
    }
    if (verkauft)
        *verkauft = konflikt;
    return Fehlschlag(fehler, {QString(), vorgang, nichtVerkaeuflich(*s, *konflikt),
                               QStringLiteral("Es wurde nichts gespeichert; der Verkauf ist "
                                              "weiter offen.")});
}

bool TVeoDatenbank::VerkaufDesArtikels(int32_t artikelNummer, QString* kasse, QDateTime* zeit)
{
    Datenspeicher* s = m_Speicher;
    bool gefunden = false;
    if (s)
        s->Lesen(
            kVerkaeufe, kJournalSuche, {journalMuster(artikelNummer)},
            [&](const QSqlQuery& q) {
                if (std::exchange(gefunden, true))
                    return;
                *kasse = q.value(0).toString();
                *zeit = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
            },
            QString());
    return gefunden;
}

int32_t TVeoDatenbank::BelegDesVerkaufs(const QString& verkaufsId)
{
    int32_t beleg = 0;
    m_Speicher->Lesen(
        kVerkaeufe, QStringLiteral("SELECT Beleg FROM Verkaeufe WHERE VerkaufsId = ?"),
        {verkaufsId}, [&](const QSqlQuery& q) { beleg = q.value(0).toInt(); }, QString());
    return beleg;
}

bool TVeoDatenbank::VerkaufVorhanden(const QString& verkaufsId, TVeoFehler* fehler)
{
    bool vorhanden = false;
    m_Speicher->Lesen(
        kVerkaeufe, QStringLiteral("SELECT count(*) FROM Verkaeufe WHERE VerkaufsId = ?"),
        {verkaufsId}, [&](const QSqlQuery& q) { vorhanden = q.value(0).toInt() > 0; },
        QStringLiteral("Der offene Verkauf konnte nicht nachgesehen werden."), fehler);
    return vorhanden;
}

namespace {

const QString kLaufendeSchicht =
    QStringLiteral("SELECT count(*), %1, min(Zeit) FROM Verkaeufe WHERE Kasse = ? AND "
                   "BoersenNummer = ? AND Schicht = 0")
        .arg(rappenSumme(QStringLiteral("Summe")));
const QString kLetzteSchicht =
    QStringLiteral("SELECT coalesce(max(Nummer), 0), max(Ende) FROM Schichten WHERE Kasse = ? "
                   "AND BoersenNummer = ?");

QDateTime zeitLesen(const QVariant& wert)
{
    return wert.isNull() ? QDateTime() : QDateTime::fromString(wert.toString(), Qt::ISODateWithMs);
}

// The running shift from its two rows: the sales (count, sum, first) and
// the shift ended last (number, end).
void verkaeufeLesen(TVeoSchicht& s, const QSqlQuery& q)
{
    s.Verkaeufe = q.value(0).toInt();
    s.Summe = Franken(q.value(1).toLongLong());
    s.Ende = zeitLesen(q.value(2)); // the first sale, until the shift ends
}

void letzteLesen(TVeoSchicht& s, const QSqlQuery& q)
{
    s.Nummer = q.value(0).toInt() + 1;
    s.Beginn = zeitLesen(q.value(1));
}

} // namespace

bool TVeoDatenbank::SchichtLesen(const QString& kasse, int32_t boersenNummer, TVeoSchicht& schicht,
                                 TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Die Einnahmen der Kasse konnten nicht gelesen werden.");
    TVeoSchicht neu;
    neu.Kasse = kasse;
    if (!s->Lesen(
            kVerkaeufe, kLaufendeSchicht, {kasse, boersenNummer},
            [&](const QSqlQuery& q) { verkaeufeLesen(neu, q); }, vorgang, fehler) ||
        !s->Lesen(
            kSchichten, kLetzteSchicht, {kasse, boersenNummer},
            [&](const QSqlQuery& q) { letzteLesen(neu, q); }, vorgang, fehler))
        return false;
    neu.Ende = QDateTime();
    schicht = neu;
    return true;
}

bool TVeoDatenbank::SchichtBeenden(const QString& kasse, int32_t boersenNummer,
                                   const QDateTime& ende, TVeoSchicht& schicht, TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Der Kassenwechsel konnte nicht gespeichert werden.");
    TVeoSchicht neu;
    bool beendet = false;
    const bool ok = s->Schreiben(
        {kBoersenInfo, kVerkaeufe, kSchichten},
        [&] {
            // Closes take the bazaar's row to share: they wait for this.
            if (!boerseNochAktiv(*s, boersenNummer, true, &beendet))
                return false;
            Anweisung verkaeufe(*s, kVerkaeufe, kLaufendeSchicht);
            Anweisung letzte(*s, kSchichten, kLetzteSchicht);
            if (!verkaeufe({kasse, boersenNummer}) || !verkaeufe.abfrage().next() ||
                !letzte({kasse, boersenNummer}) || !letzte.abfrage().next())
                return false;
            neu.Kasse = kasse;
            verkaeufeLesen(neu, verkaeufe.abfrage());
            letzteLesen(neu, letzte.abfrage());
            if (!neu.Beginn.isValid())
                neu.Beginn = neu.Ende; // the first shift began with its first sale
            verkaeufe.abfrage().finish();
            letzte.abfrage().finish();
            neu.Ende = ende;
            Anweisung zaehlen(*s, kVerkaeufe,
                              QStringLiteral("UPDATE Verkaeufe SET Schicht = ? WHERE Kasse = ? "
                                             "AND BoersenNummer = ? AND Schicht = 0"));
            Anweisung eintragen(*s, kSchichten,
                                QStringLiteral("INSERT INTO Schichten (Kasse, BoersenNummer, "
                                               "Nummer, Beginn, Ende, Verkaeufe, Summe) VALUES "
                                               "(?, ?, ?, ?, ?, ?, ?)"));
            const QString beginn =
                (neu.Beginn.isValid() ? neu.Beginn : ende).toString(Qt::ISODateWithMs);
            return zaehlen({neu.Nummer, kasse, boersenNummer}) &&
                   eintragen({kasse, boersenNummer, neu.Nummer, beginn,
                              ende.toString(Qt::ISODateWithMs), neu.Verkaeufe, neu.Summe}) &&
                   s->Mitteilen(kSchichten, QStringLiteral("schicht"));
        },
        vorgang, fehler);
    if (ok) {
        schicht = neu;
        return true;
    }
    if (beendet)
        return Fehlschlag(
            fehler,
            {QString(), vorgang, QStringLiteral("Die Börse wurde inzwischen beendet."), QString()});
    return false;
}

QStringList TVeoDatenbank::KassenDerBoerse(int32_t boersenNummer, TVeoFehler* fehler)
{
    QStringList kassen;
    m_Speicher->Lesen(
        kVerkaeufe,
        QStringLiteral("SELECT DISTINCT Kasse FROM Verkaeufe WHERE BoersenNummer = ? "
                       "ORDER BY Kasse"),
        {boersenNummer}, [&](const QSqlQuery& q) { kassen.append(q.value(0).toString()); },
        QStringLiteral("Die Kassen der Börse konnten nicht gelesen werden."), fehler);
    return kassen;
}
