// After the sale: the journal as the sales list reads it, cancellations,
// and the check that the journal and the sold flags agree.

#include "VeoDatenbankIntern.h"

#include "data/VeoArtikelListe.h"

#include <QHash>

#include <algorithm>

using namespace DatenbankIntern;

namespace {

// Splits the space-separated article list of a journal row into numbers. Empty parts from doubled
// spaces are skipped, and a part that is no number becomes 0. So "12 7  3" gives 12, 7, 3, and an
// empty text gives an empty list.
std::vector<int32_t> nummernLesen(const QString& text)
{
    std::vector<int32_t> nummern;
    for (const QStringView teil : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        nummern.push_back(teil.toInt());
    return nummern;
}

// Comma-joined question marks for an IN list, one per value, so 3 gives "?,?,?". The callers here
// reject an empty list, or return early on it, before building one.
QString platzhalter(size_t anzahl)
{
    return QStringList(static_cast<qsizetype>(anzahl), QStringLiteral("?")).join(QLatin1Char(','));
}

// The bind values, in the same order as the placeholders from platzhalter.
QVariantList werteVon(const std::vector<int32_t>& nummern)
{
    QVariantList werte;
    for (int32_t n : nummern)
        werte.append(n);
    return werte;
}

// The column order is the index order verkaufLesen reads. VerkaeufeLesen may append ORDER BY and
// LIMIT.
const QString kJournalDerBoerse =
    QStringLiteral("SELECT VerkaufsId, Beleg, Kasse, Zeit, Summe, Artikel FROM Verkaeufe "
                   "WHERE BoersenNummer = ?");
// Ordered by time, then by id, so cancellations written at the same time still come in a fixed
// order.
const QString kStornosDerBoerse =
    QStringLiteral("SELECT StornoId, VerkaufsId, ArtikelNummer, Preis, Kasse, Zeit, Grund FROM "
                   "Stornos WHERE BoersenNummer = ? ORDER BY Zeit, StornoId");
// The flag side of the journal check: any nonzero Verkauft counts as sold.
const QString kVerkaufteDerBoerse =
    QStringLiteral("SELECT ArtikelNummer FROM Artikel WHERE BoersenNummer = ? AND Verkauft <> 0");

// Builds the sale by position, so the member order of TVeoVerkauf must follow the columns of
// kJournalDerBoerse. The Artikel column becomes a number list.
TVeoVerkauf verkaufLesen(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toInt(),    q.value(2).toString(),
            q.value(3).toString(), q.value(4).toDouble(), nummernLesen(q.value(5).toString())};
}

// The same positional build, for a row of kStornosDerBoerse.
TVeoStornoZeile stornoLesen(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
            q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString()};
}

// How often the journal sells each article it names, less how often it was
// taken back; every article with another count than its flag.
struct Abgleich
{
    // Maps an article number to its sales in the journal minus its rows in Stornos. An article
    // sold, cancelled and sold again ends at 1.
    QHash<int32_t, int> netto;
    // Articles whose Verkauft flag is nonzero.
    QSet<int32_t> verkauft;

    // Each counted article must be 1 when flagged and 0 otherwise. One sold once and cancelled
    // once with its flag still set gives 0 against 1 and is listed. Only keys of netto are looked
    // at, so a flagged article the journal never names is not listed. The hash has no order, so
    // the result is sorted.
    std::vector<int32_t> abweichend() const
    {
        std::vector<int32_t> falsch;
        for (auto it = netto.begin(); it != netto.end(); ++it)
            if (it.value() != (verkauft.contains(it.key()) ? 1 : 0))
                falsch.push_back(it.key());
        std::sort(falsch.begin(), falsch.end());
        return falsch;
    }
};

// Reads the three tables into abgleich with lesen(table, sql, row handler).
template <typename Leser> bool abgleichen(Abgleich& abgleich, Leser lesen)
{
    // The reads run in order and stop at the first that fails, leaving abgleich partly filled.
    // Both callers then ignore it.
    return lesen(kVerkaeufe,
                 QStringLiteral("SELECT Artikel FROM Verkaeufe WHERE BoersenNummer = ?"),
                 [&](const QSqlQuery& q) {
                     // A number listed twice in one sale counts twice.
                     for (int32_t n : nummernLesen(q.value(0).toString()))
                         ++abgleich.netto[n];
                 }) &&
           lesen(kStornos,
                 QStringLiteral("SELECT ArtikelNummer FROM Stornos WHERE BoersenNummer = ?"),
                 [&](const QSqlQuery& q) { --abgleich.netto[q.value(0).toInt()]; }) &&
           lesen(kArtikel, kVerkaufteDerBoerse,
                 [&](const QSqlQuery& q) { abgleich.verkauft.insert(q.value(0).toInt()); });
}

} // namespace

// Both outputs are emptied first; when a read fails they keep the rows read before it and false is
// returned. A hoechstens above 0 limits only the sales, e.g. 20 reads the 20 highest receipt
// numbers, while every cancellation of the bazaar is read.
bool TVeoDatenbank::VerkaeufeLesen(int32_t boersenNummer, std::vector<TVeoVerkauf>& verkaeufe,
                                   std::vector<TVeoStornoZeile>& stornos, TVeoFehler* fehler,
                                   int hoechstens)
{
    verkaeufe.clear();
    stornos.clear();
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Die Verkäufe konnten nicht gelesen werden.");
    // The newest few come from the receipt numbers' index; all of them are
    // read in the table's order and sorted here (the journal has no index
    // on the time).
    const QString sql =
        hoechstens > 0
            ? kJournalDerBoerse + QStringLiteral(" ORDER BY Beleg DESC LIMIT %1").arg(hoechstens)
            : kJournalDerBoerse;
    // The cancellations are read only after the sales read succeeded; both reads report a failure
    // with the same message.
    if (!s->Lesen(
            kVerkaeufe, sql, {boersenNummer},
            [&](const QSqlQuery& q) { verkaeufe.push_back(verkaufLesen(q)); }, vorgang, fehler) ||
        !s->Lesen(
            kStornos, kStornosDerBoerse, {boersenNummer},
            [&](const QSqlQuery& q) { stornos.push_back(stornoLesen(q)); }, vorgang, fehler))
        return false;
    // ISO times sort as text.
    std::sort(verkaeufe.begin(), verkaeufe.end(), [](const TVeoVerkauf& a, const TVeoVerkauf& b) {
        // Highest receipt number first; equal receipt numbers fall back to the later time first.
        return a.Beleg != b.Beleg ? a.Beleg > b.Beleg : a.Zeit > b.Zeit;
    });
    return true;
}

// Gives one row per requested number, in the requested order, duplicates included. A number not in
// Artikel keeps its placeholder: empty description, price 0 and not sold.
bool TVeoDatenbank::ArtikelZeilenLesen(const std::vector<int32_t>& nummern,
                                       std::vector<TVeoArtikelZeile>& zeilen, TVeoFehler* fehler)
{
    zeilen.clear();
    for (int32_t n : nummern)
        zeilen.push_back({n, QString(), 0.0, false});
    // Avoids an empty IN list; the placeholders are already in zeilen.
    if (nummern.empty())
        return true;
    QHash<int32_t, TVeoArtikelZeile> gelesen;
    const bool ok = m_Speicher->Lesen(
        kArtikel,
        QStringLiteral("SELECT ArtikelNummer, Beschreibung, Preis, Verkauft FROM Artikel WHERE "
                       "ArtikelNummer IN (%1)")
            .arg(platzhalter(nummern.size())),
        werteVon(nummern),
        [&](const QSqlQuery& q) {
            // Keyed by article number, so the lookup below finds each requested number however
            // often it was requested.
            gelesen.insert(q.value(0).toInt(), {q.value(0).toInt(), q.value(1).toString(),
                                                q.value(2).toDouble(), q.value(3).toInt() != 0});
        },
        QStringLiteral("Die Artikel des Verkaufs konnten nicht gelesen werden."), fehler);
    // value(key, default) returns z itself for numbers not read. A failed read therefore still
    // leaves every placeholder in place, while ok reports the failure.
    for (TVeoArtikelZeile& z : zeilen)
        z = gelesen.value(z.ArtikelNummer, z);
    return ok;
}

// On a failed read the list is emptied, so a caller never sees a partial comparison.
bool TVeoDatenbank::JournalAbweichungen(int32_t boersenNummer, std::vector<int32_t>& abweichend,
                                        TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;
    Abgleich abgleich;
    // The generic row parameter lets abgleichen pass its three different handlers through to
    // Lesen.
    const bool ok = abgleichen(abgleich, [&](const QString& t, const QString& sql,
                                             const auto& zeile) {
        return s->Lesen(t, sql, {boersenNummer}, zeile,
                        QStringLiteral("Das Verkaufsjournal konnte nicht geprüft werden."), fehler);
    });
    abweichend = ok ? abgleich.abweichend() : std::vector<int32_t>();
    return ok;
}

namespace DatenbankIntern {

// Runs the same comparison with statements on s, inside the caller's transaction. False with
// *abgelehnt empty means a statement failed. False with *abgelehnt set means a mismatch; the user
// message names every mismatching article, in ascending order.
bool journalPruefen(Datenspeicher& s, int32_t boersenNummer, QString* abgelehnt)
{
    Abgleich abgleich;
    const bool ok = abgleichen(abgleich, [&](const QString& t, const QString& sql, auto zeile) {
        Anweisung a(s, t, sql);
        if (!a({boersenNummer}))
            return false;
        // Each row goes to abgleichen's handler; finish releases the result before the next
        // statement runs.
        while (a.abfrage().next())
            zeile(a.abfrage());
        a.abfrage().finish();
        return true;
    });
    if (!ok)
        return false;
    const std::vector<int32_t> falsch = abgleich.abweichend();
    if (falsch.empty())
        return true;
    QStringList nummern;
    for (int32_t n : falsch)
        nummern.append(TVeoFormat::NummerText(n));
    *abgelehnt = QStringLiteral("Das Verkaufsjournal und die Verkauft-Vermerke der Artikel "
                                "stimmen nicht überein: %1. Die Abrechnung wäre für diese Artikel "
                                "falsch. Bitte wenden Sie sich an den Betreuer des Programms.")
                     .arg(nummern.join(QStringLiteral(", ")));
    return false;
}

} // namespace DatenbankIntern

namespace {

// Inside the cancellation's transaction: the sale (its row taken, so that
// two cancellations of it follow one another) and the articles of it that
// were taken back already. False with *abgelehnt set when it cannot be
// cancelled as asked.
bool stornoMoeglich(Datenspeicher& s, const TVeoStorno& storno, QString* abgelehnt)
{
    // The clause from Zeilensperre(true) is appended to the select.
    Anweisung verkauf(s, kVerkaeufe,
                      QStringLiteral("SELECT Artikel, BoersenNummer FROM Verkaeufe WHERE "
                                     "VerkaufsId = ?") +
                          s.Zeilensperre(true));
    // A failing statement returns false with *abgelehnt untouched, which the caller reads as a
    // database failure.
    if (!verkauf({storno.VerkaufsId}))
        return false;
    const bool gefunden = verkauf.abfrage().next();
    const std::vector<int32_t> imVerkauf =
        gefunden ? nummernLesen(verkauf.abfrage().value(0).toString()) : std::vector<int32_t>();
    // A sale of another bazaar is rejected like a missing one.
    const bool andereBoerse =
        gefunden && verkauf.abfrage().value(1).toInt() != storno.BoersenNummer;
    verkauf.abfrage().finish();
    if (!gefunden || andereBoerse) {
        *abgelehnt = QStringLiteral("Der Verkauf ist nicht im Verkaufsjournal dieser Börse.");
        return false;
    }
    // All articles of this sale taken back by earlier cancellations.
    Anweisung frueher(s, kStornos,
                      QStringLiteral("SELECT ArtikelNummer FROM Stornos WHERE VerkaufsId = ?"));
    if (!frueher({storno.VerkaufsId}))
        return false;
    QSet<int32_t> storniert;
    while (frueher.abfrage().next())
        storniert.insert(frueher.abfrage().value(0).toInt());
    frueher.abfrage().finish();
    // Stops at the first requested article that is not in the sale or was cancelled before.
    // Because the check tests *abgelehnt, it must be empty on entry.
    for (int32_t n : storno.Artikel) {
        if (std::find(imVerkauf.begin(), imVerkauf.end(), n) == imVerkauf.end())
            *abgelehnt = QStringLiteral("Artikel %1 gehört nicht zu diesem Verkauf.")
                             .arg(TVeoFormat::NummerText(n));
        else if (storniert.contains(n))
            *abgelehnt = QStringLiteral("Artikel %1 wurde aus diesem Verkauf schon storniert.")
                             .arg(TVeoFormat::NummerText(n));
        if (!abgelehnt->isEmpty())
            return false;
    }
    return true;
}

// The rows of the cancellation with each article's price; *betrag their
// sum. An article gone from the table sets *abgelehnt.
bool stornoEintragen(Datenspeicher& s, const TVeoStorno& storno, double* betrag, QString* abgelehnt)
{
    // On a shared server the bound values in the select list carry explicit casts; the single
    // store binds them bare.
    const bool server = s.Geteilt();
    Anweisung eintragen(
        s, kStornos,
        QStringLiteral("INSERT INTO Stornos (StornoId, VerkaufsId, ArtikelNummer, Preis, Kasse, "
                       "Zeit, BoersenNummer, Grund) SELECT %1, ArtikelNummer, Preis, %2 FROM "
                       "Artikel WHERE ArtikelNummer IN (%3) RETURNING Preis")
            .arg(server ? QStringLiteral("?::text, ?::text") : QStringLiteral("?, ?"),
                 server ? QStringLiteral("?::text, ?::text, ?::integer, ?::text")
                        : QStringLiteral("?, ?, ?, ?"),
                 platzhalter(storno.Artikel.size())));
    // The bind order follows the statement: id and sale for %1; till, time with milliseconds,
    // bazaar and trimmed reason for %2; then the article numbers. Two articles give eight values.
    const QVariantList werte =
        QVariantList{storno.StornoId,      storno.VerkaufsId,
                     storno.Kasse,         storno.Zeit.toString(Qt::ISODateWithMs),
                     storno.BoersenNummer, storno.Grund.trimmed()} +
        werteVon(storno.Artikel);
    if (!eintragen(werte))
        return false;
    TVeoRappen summe = 0;
    size_t zeilen = 0;
    while (eintragen.abfrage().next()) {
        // Summed as whole Rappen, so 2.50 and 3.20 add to exactly 570 before Franken turns the sum
        // back into 5.70.
        summe += Rappen(eintragen.abfrage().value(0).toDouble());
        ++zeilen;
    }
    eintragen.abfrage().finish();
    *betrag = Franken(summe);
    // RETURNING yields one row per inserted row, so fewer rows than requested articles means a
    // number matched no row in Artikel. *betrag holds the sum of the rows found either way.
    if (zeilen == storno.Artikel.size())
        return true;
    *abgelehnt = QStringLiteral("Ein Artikel des Verkaufs gibt es nicht mehr.");
    return false;
}

} // namespace

// One write transaction over the four tables. The bazaar must still run, and a cancellation id
// already stored counts as done. stornoMoeglich checks and stornoEintragen writes the rows, and
// every requested article must lose its sold flag. *betrag and bestand may be null and are set
// only on success.
bool TVeoDatenbank::StornoSpeichern(const TVeoStorno& storno, double* betrag,
                                    TVeoArtikelBestand* bestand, TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Der Storno konnte nicht gespeichert werden.");
    // An empty selection is rejected before any transaction is opened.
    if (storno.Artikel.empty())
        return Fehlschlag(fehler, {QString(), vorgang,
                                   QStringLiteral("Es ist kein Artikel zum Stornieren gewählt."),
                                   QString()});
    // Set by the transaction body and read after it: abgelehnt for a refusal, beendet for an ended
    // bazaar, schonGespeichert for a repeated request, summe for the amount.
    QString abgelehnt;
    bool beendet = false;
    bool schonGespeichert = false;
    double summe = 0.0;
    const bool ok = s->Schreiben(
        {kBoersenInfo, kVerkaeufe, kStornos, kArtikel},
        [&] {
            // aendern is false here, unlike at the end of a bazaar, which passes true.
            if (!boerseNochAktiv(*s, storno.BoersenNummer, false, &beendet))
                return false;
            Anweisung vorhanden(*s, kStornos,
                                QStringLiteral("SELECT count(*) FROM Stornos WHERE StornoId = ?"));
            if (!vorhanden({storno.StornoId}))
                return false;
            // Returning false here makes ok false, but the block after the transaction treats this
            // case as success.
            schonGespeichert = vorhanden.zurueck() > 0;
            if (schonGespeichert)
                return false; // an earlier attempt committed
            if (!stornoMoeglich(*s, storno, &abgelehnt))
                return false;
            if (!stornoEintragen(*s, storno, &summe, &abgelehnt))
                return false;
            // Only rows still flagged 1 are changed and returned; on a server each one's Stempel
            // also goes up by one.
            Anweisung freigeben(
                *s, kArtikel,
                QStringLiteral("UPDATE Artikel SET Verkauft = 0%1 WHERE ArtikelNummer IN (%2) "
                               "AND Verkauft = 1 RETURNING ArtikelNummer")
                    .arg(stempelNeu(s->Geteilt()), platzhalter(storno.Artikel.size())));
            if (!freigeben(werteVon(storno.Artikel)))
                return false;
            QSet<int32_t> frei;
            while (freigeben.abfrage().next())
                frei.insert(freigeben.abfrage().value(0).toInt());
            freigeben.abfrage().finish();
            // An article not returned was already unsold, so the whole cancellation is refused.
            for (int32_t n : storno.Artikel)
                if (!frei.contains(n)) {
                    abgelehnt = QStringLiteral("Artikel %1 ist nicht als verkauft vermerkt.")
                                    .arg(TVeoFormat::NummerText(n));
                    return false;
                }
            // The result of the notification decides whether the transaction body succeeds.
            return s->Mitteilen(kStornos, QStringLiteral("storno"));
        },
        vorgang, fehler);
    if (schonGespeichert) {
        // The rows written then tell the amount.
        TVeoRappen frueher = 0;
        if (!s->Lesen(
                kStornos, QStringLiteral("SELECT Preis FROM Stornos WHERE StornoId = ?"),
                {storno.StornoId},
                [&](const QSqlQuery& q) { frueher += Rappen(q.value(0).toDouble()); }, vorgang,
                fehler))
            return false;
        // Summed as Rappen, as stornoEintragen did for the first attempt.
        summe = Franken(frueher);
    } else if (!ok) {
        // An ended bazaar gets its own message. beendet is only set when boerseNochAktiv read the
        // row, since a failed statement leaves it false.
        if (beendet)
            abgelehnt = QStringLiteral("Die Börse ist beendet; ihre Abrechnung steht fest und "
                                       "wird nicht mehr geändert.");
        // No refusal text means a database failure; false is returned with fehler as Schreiben
        // left it.
        if (abgelehnt.isEmpty())
            return false;
        return Fehlschlag(
            fehler, {QString(), vorgang, abgelehnt, QStringLiteral("Es wurde nichts storniert.")});
    }
    // Reached on a fresh save and on a repeated one alike.
    if (fehler)
        *fehler = TVeoFehler();
    if (betrag)
        *betrag = summe;
    // Mirrors the committed change in memory. Only articles still shown as sold are cleared, and
    // on a server their Stempel rises by one, as the UPDATE raised it.
    if (bestand)
        for (int32_t n : storno.Artikel)
            if (TVeoArtikel* a = bestand->Suchen(n); a && a->Verkauft) {
                a->Verkauft = false;
                if (s->Geteilt())
                    ++a->Stempel;
            }
    return true;
}
