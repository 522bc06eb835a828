// The bazaars: BoersenInfo.db, their end and the vendors kept with an ended one.

#include "VeoDatenbankIntern.h"

#include "platform/Uhr.h"

using namespace DatenbankIntern;

// Reads every active bazaar row in number order; each row overwrites info, so the highest active
// number is kept. With no active row, info is reset to a new bazaar dated now with Status Neu, so
// a later Speichern inserts it; BoersenNummer is left as it was. The reset also happens when the
// read fails before any row, and ok is then false.
bool TVeoDatenbank::Laden(TVeoBoersenInfo& info, TVeoFehler* fehler)
{
    bool gefunden = false;
    Datenspeicher* s = m_Speicher;
    const bool ok = s->LesenZeilen(
        kBoersenInfo,
        QStringLiteral("SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, "
                       "BoersenAbschlussDatum, Titel, BoersenNummer, BoerseActive "
                       "FROM BoersenInfo WHERE BoerseActive <> 0 "
                       "ORDER BY BoersenNummer"),
        {},
        [&](const Datenzeile& z) {
            // Several active rows: the last one, the highest number, wins.
            info.AbgabeBetrag = z.Zahl(0);
            info.AbgabeProzent = z.Zahl(1);
            info.BoersenDatum = datumWert(z.Text(2));
            info.BoersenAbschlussDatum = datumWert(z.Text(3));
            info.Titel = z.Text(4);
            info.BoersenNummer = z.Ganzzahl(5);
            info.BoerseActive = z.Ganzzahl(6) != 0;
            info.Status = Unveraendert;
            gefunden = true;
        },
        QStringLiteral("Die Börsendaten konnten nicht geladen werden."), fehler);
    if (!gefunden) {
        info.AbgabeBetrag = 0.0;
        info.AbgabeProzent = 0.0;
        info.BoersenDatum = TVeoFormat::AlsDatum(Uhr::jetzt());
        info.BoersenAbschlussDatum = 0.0;
        info.Titel.clear();
        info.BoerseActive = false; // (ended elsewhere since the last read)
        info.Status = Neu;
    }
    return ok;
}

namespace {

// One order for both writes: the INSERT column list and the UPDATE SET list name these six columns
// in the same order. Titel is cut by text25, and both dates are written as ISO text.
QVariantList boersenSpalten(const TVeoBoersenInfo& info)
{
    return {info.AbgabeBetrag,
            info.AbgabeProzent,
            text25(info.Titel),
            datumText(info.BoersenDatum),
            datumText(info.BoersenAbschlussDatum),
            info.BoerseActive ? 1 : 0};
}

// Writes the bazaar's row and tells the other places.
bool boerseAendern(Datenspeicher& s, const TVeoBoersenInfo& info)
{
    // The WHERE number is bound after the six columns, matching the statement.
    Anweisung aendern(s, kBoersenInfo,
                      QStringLiteral("UPDATE BoersenInfo SET AbgabeBetrag = ?, "
                                     "AbgabeProzent = ?, Titel = ?, BoersenDatum = ?, "
                                     "BoersenAbschlussDatum = ?, BoerseActive = ? "
                                     "WHERE BoersenNummer = ?"));
    // eineZeile also gets a text naming the bazaar by number and title. The other places are told
    // only after the update succeeded.
    return aendern.eineZeile(
               boersenSpalten(info) + QVariantList{info.BoersenNummer},
               QStringLiteral("Börse %1 (%2)").arg(info.BoersenNummer).arg(info.Titel)) &&
           s.Mitteilen(kBoersenInfo, QStringLiteral("boerse"));
}

} // namespace

// Only Neu and Geaendert are written; any other status is just set to Unveraendert without
// touching the database.
bool TVeoDatenbank::Speichern(TVeoBoersenInfo& info, TVeoFehler* fehler)
{
    if (info.Status != Neu && info.Status != Geaendert) {
        info.Status = Unveraendert;
        return true;
    }
    Datenspeicher* s = m_Speicher;
    int32_t neueNummer = 0;
    // The values are taken before the transaction, so the insert or the update binds this one
    // snapshot of info.
    const QVariantList spalten = boersenSpalten(info);
    const bool ok = s->Schreiben(
        {kBoersenInfo},
        [&] {
            if (info.Status == Neu) {
                Anweisung einfuegen(*s, kBoersenInfo,
                                    QStringLiteral("INSERT INTO BoersenInfo (AbgabeBetrag, "
                                                   "AbgabeProzent, Titel, BoersenDatum, "
                                                   "BoersenAbschlussDatum, BoerseActive) "
                                                   "VALUES (?, ?, ?, ?, ?, ?) "
                                                   "RETURNING BoersenNummer"));
                if (!einfuegen(spalten))
                    return false;
                // The number the database gave the new row, through RETURNING.
                neueNummer = einfuegen.zurueck();
                return s->Mitteilen(kBoersenInfo, QStringLiteral("boerse"));
            }
            return boerseAendern(*s, info);
        },
        QStringLiteral("Die Börsendaten konnten nicht gespeichert werden."), fehler);
    // On failure info keeps its status and number, so the same save can be tried again.
    if (!ok)
        return false;
    if (info.Status == Neu)
        info.BoersenNummer = neueNummer;
    info.Status = Unveraendert;
    return true;
}

namespace {

// Count and Rappen sum of the bazaar's sold articles, as one row.
const QString kVerkaufsstandSql =
    QStringLiteral("SELECT count(*), %1 FROM Artikel WHERE BoersenNummer = ? AND Verkauft <> 0")
        .arg(rappenSumme(QStringLiteral("Preis")));

// Why the sold articles of a bazaar (a row of kVerkaufsstandSql) are not
// those a settlement counted; empty when they are.
QString standAbweichung(const QSqlQuery& q, int32_t verkauft, double umsatz)
{
    // Count and sum must both match, the sum compared as whole Rappen. A verkauft of 120 and
    // umsatz of 845.50 pass only if the row holds 120 and 84550. jetztUmsatz serves only the
    // message.
    const int32_t jetzt = q.value(0).toInt();
    const double jetztUmsatz = Franken(q.value(1).toLongLong());
    if (jetzt == verkauft && q.value(1).toLongLong() == Rappen(umsatz))
        return QString();
    return QStringLiteral("Seit der Abrechnung wurden weitere Verkäufe abgeschlossen oder "
                          "storniert: verkauft "
                          "sind jetzt %1 Artikel für %2 statt %3 Artikel für %4. Die "
                          "gezeigte Abrechnung stimmt nicht mehr.")
        .arg(jetzt)
        .arg(TVeoFormat().BetragText(jetztUmsatz))
        .arg(verkauft)
        .arg(TVeoFormat().BetragText(umsatz));
}

// Inside the end's transaction on a server: takes the bazaar's row, so that
// no close starts now, and tells why the end must not be written (into
// *abgelehnt, returning false): the bazaar ended elsewhere, a sale is open
// at another till than kasse (it would be lost to this settlement), or
// sales were closed since the settlement was shown (they are not in it).
bool endeMoeglich(Datenspeicher& s, int32_t boersenNummer, int32_t verkauft, double umsatz,
                  const QString& kasse, QString* abgelehnt)
{
    bool beendet = false;
    // True asks for the locking clause on the bazaar row. A failed read returns false without a
    // message.
    if (!boerseNochAktiv(s, boersenNummer, true, &beendet)) {
        if (beendet)
            *abgelehnt = QStringLiteral("Die Börse wurde inzwischen an einem anderen Platz "
                                        "beendet.");
        return false;
    }
    // Lists other tills with an open sale and a recent heartbeat; the own till is bound to Name <>
    // ?.
    Anweisung offen(s, kKassen, offeneKassenSql());
    if (!offen({kasse}))
        return false;
    QStringList kassen;
    while (offen.abfrage().next())
        kassen.append(offen.abfrage().value(0).toString());
    offen.abfrage().finish();
    if (!kassen.isEmpty()) {
        *abgelehnt = TVeoDatenbank::OffenerVerkaufText(kassen);
        return false;
    }
    Anweisung stand(s, kArtikel, kVerkaufsstandSql);
    if (!stand({boersenNummer}))
        return false;
    // The message stays empty when count and sum match.
    if (stand.abfrage().next())
        *abgelehnt = standAbweichung(stand.abfrage(), verkauft, umsatz);
    stand.abfrage().finish();
    // True only when no reason was written, so *abgelehnt must be empty on entry.
    return abgelehnt->isEmpty();
}

} // namespace

namespace {

// The vendors of the bazaar's articles as they are at its end: a vendor
// renamed or deleted later does not change its settlement.
bool anbieterFesthalten(Datenspeicher& s, int32_t boersenNummer)
{
    // Copies the vendors of all the bazaar's articles into BoersenAnbieter. ON CONFLICT DO NOTHING
    // keeps rows already recorded, so a second run neither fails nor overwrites them.
    Anweisung festhalten(
        s, kBoersenAnbieter,
        QStringLiteral("INSERT INTO BoersenAnbieter (BoersenNummer, PersonenNummer, Initialen, "
                       "Name, Vorname, Strasse, Plz, Ort) SELECT ?, p.PersonenNummer, "
                       "p.Initialen, p.Name, p.Vorname, p.Strasse, p.Plz, p.Ort FROM Personen p "
                       "WHERE p.PersonenNummer IN (SELECT a.PersonenNummer FROM Anbieter a JOIN "
                       "Artikel ar ON ar.ArtikelNummer = a.ArtikelNummer WHERE "
                       "ar.BoersenNummer = ?) ON CONFLICT DO NOTHING"));
    // The bazaar number is bound twice: as the inserted value and in the article filter.
    return festhalten({boersenNummer, boersenNummer});
}

} // namespace

// Loads the recorded vendors of a bazaar. *festgehalten must not be null; it turns true with the
// first row, so false means nothing was recorded for that number. Column 7 is a literal 0, giving
// each person Stempel 0, and the column order matches personLesen.
bool TVeoDatenbank::AbschlussAnbieterLaden(TVeoPersonenListe& liste, int32_t boersenNummer,
                                           bool* festgehalten, TVeoFehler* fehler)
{
    liste.Leeren();
    *festgehalten = false;
    Datenspeicher* s = m_Speicher;
    return s->LesenZeilen(
        kBoersenAnbieter,
        // The contact as it is now: a vendor number is never given twice.
        QStringLiteral("SELECT b.PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname, 0, "
                       "Kontakte.Telefon, Kontakte.EMail FROM BoersenAnbieter b LEFT JOIN "
                       "Kontakte ON Kontakte.PersonenNummer = b.PersonenNummer WHERE "
                       "b.BoersenNummer = ? ORDER BY b.PersonenNummer"),
        {boersenNummer},
        [&](const Datenzeile& z) {
            TVeoPersonen* p = liste.NeuePerson();
            personLesen(*p, z);
            p->Status = Unveraendert;
            *festgehalten = true;
        },
        QStringLiteral("Die Anbieter der Börse konnten nicht geladen werden."), fehler);
}

// One transaction over all the listed tables. On a server endeMoeglich runs first, then the
// journal check, the update of the bazaar row from info and the vendor snapshot, stopping at the
// first step that returns false. A refusal comes back through abgelehnt as a user message, and a
// database failure returns false with fehler as Schreiben left it. info becomes Unveraendert only
// after a successful write.
bool TVeoDatenbank::BoerseBeenden(TVeoBoersenInfo& info, int32_t verkauft, double umsatz,
                                  const QString& kasse, TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Die Börse konnte nicht beendet werden.");
    QString abgelehnt;
    const bool server = s->Geteilt();
    // The files of a single till change in this program only.
    const bool ok = s->Schreiben(
        {kBoersenInfo, kBoersenAnbieter, kPersonen, kAnbieter, kArtikel, kVerkaeufe, kStornos},
        [&] {
            // The money owed to the vendors follows the sold flags: they
            // must be what the journal says.
            return (!server ||
                    endeMoeglich(*s, info.BoersenNummer, verkauft, umsatz, kasse, &abgelehnt)) &&
                   journalPruefen(*s, info.BoersenNummer, &abgelehnt) && boerseAendern(*s, info) &&
                   anbieterFesthalten(*s, info.BoersenNummer);
        },
        vorgang, fehler);
    if (ok) {
        info.Status = Unveraendert;
        return true;
    }
    if (abgelehnt.isEmpty())
        return false;
    return Fehlschlag(fehler, {QString(), vorgang, abgelehnt,
                               QStringLiteral("Es wurde nichts gespeichert; die Börse läuft "
                                              "weiter.")});
}

// Reads all bazaars, then one Rappen sum of sold articles per bazaar number, stored as Umsatz.
// Bazaars without sold articles are not touched by the second read, and sums for numbers missing
// from BoersenInfo are dropped.
bool TVeoDatenbank::BoersenLaden(std::vector<TVeoBoersenZeile>& boersen, TVeoFehler* fehler)
{
    boersen.clear();
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Die Börsen konnten nicht geladen werden.");
    // Holds indices rather than pointers, since push_back may move the elements.
    QHash<int32_t, size_t> stelle; // bazaar number -> index in boersen
    const bool ok = s->Lesen(
        kBoersenInfo,
        QStringLiteral("SELECT BoersenNummer, Titel, BoersenDatum, BoersenAbschlussDatum, "
                       "AbgabeProzent, AbgabeBetrag, BoerseActive FROM BoersenInfo "
                       "ORDER BY BoersenNummer"),
        {},
        [&](const QSqlQuery& q) {
            TVeoBoersenZeile z;
            z.BoersenNummer = q.value(0).toInt();
            z.Titel = q.value(1).toString();
            z.BoersenDatum = datumWert(q.value(2));
            z.BoersenAbschlussDatum = datumWert(q.value(3));
            z.AbgabeProzent = q.value(4).toDouble();
            z.AbgabeBetrag = q.value(5).toDouble();
            z.BoerseActive = q.value(6).toInt() != 0;
            stelle.insert(z.BoersenNummer, boersen.size());
            boersen.push_back(z);
        },
        vorgang, fehler);
    // The sums are read only when the list read succeeded.
    return ok && s->Lesen(
                     kArtikel,
                     QStringLiteral("SELECT BoersenNummer, %1 FROM Artikel WHERE Verkauft <> 0 "
                                    "GROUP BY BoersenNummer")
                         .arg(rappenSumme(QStringLiteral("Preis"))),
                     {},
                     [&](const QSqlQuery& q) {
                         const auto i = stelle.constFind(q.value(0).toInt());
                         if (i != stelle.constEnd())
                             boersen[*i].Umsatz = Franken(q.value(1).toLongLong());
                     },
                     vorgang, fehler);
}
