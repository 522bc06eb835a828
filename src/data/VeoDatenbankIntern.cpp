/*
 * Shared helpers for the database files, called both inside and outside their transactions. They
 * map person rows by column position, convert dates between ISO text and TDateTime, and cut texts
 * to the stored length. They also build SQL fragments whose form depends on whether the store is a
 * shared server: Stempel columns and conditions, Rappen sums and the test for a till still alive.
 * After a rejected change, personNeuLesen and artikelNeuLesen reload a record from the store and
 * leave kVerworfen as the consequence in the error.
 */
#include "VeoDatenbankIntern.h"

namespace DatenbankIntern {

// Keeps at most kTextLaenge UTF-16 units. When the cut would leave the first half of a surrogate
// pair at the end, one unit fewer is kept, so no broken character is stored.
QString text25(const QString& text)
{
    constexpr qsizetype laenge = TVeoFormat::kTextLaenge;
    qsizetype n = qMin<qsizetype>(text.size(), laenge);
    if (n == laenge && text.at(laenge - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Columns 1 to 6, in the order personenAuswahl selects them.
void personTexte(TVeoPersonen& p, const Datenzeile& z)
{
    p.Initialen = z.Text(1);
    p.Name = z.Text(2);
    p.Ort = z.Text(3);
    p.Plz = z.Text(4);
    p.Strasse = z.Text(5);
    p.Vorname = z.Text(6);
}

// Column 7 is the Stempel on a server and a literal 0 otherwise; callers append their WHERE
// clause.
QString personenAuswahl(const Datenspeicher& s)
{
    return QStringLiteral("SELECT Personen.PersonenNummer, Initialen, Name, Ort, Plz, Strasse, "
                          "Vorname, %1, Kontakte.Telefon, Kontakte.EMail FROM Personen LEFT "
                          "JOIN Kontakte ON Kontakte.PersonenNummer = Personen.PersonenNummer")
        .arg(s.Geteilt() ? QStringLiteral("Personen.Stempel") : QStringLiteral("0"));
}

void personLesen(TVeoPersonen& p, const Datenzeile& z)
{
    p.PersonenNummer = z.Ganzzahl(0);
    personTexte(p, z);
    p.Stempel = z.Ganzzahl(7);
    p.Telefon = z.Text(8);
    p.EMail = z.Text(9);
}

// Only the date part is written, in ISO form.
QString datumText(TDateTime wert)
{
    return TVeoFormat::AlsQDate(wert).toString(Qt::ISODate);
}

// ISO date text becomes a date value. Any other text is read as a stored number, and text that is
// neither gives 0.
TDateTime datumWert(const QString& text)
{
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? TVeoFormat::AlsDatum(d) : text.toDouble();
}

// The same, for a value that may come back as a number rather than text.
TDateTime datumWert(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? TVeoFormat::AlsDatum(d) : v.toDouble();
}

// Each price is rounded to whole Rappen before summing, e.g. 2.5 becomes 250, so the sum is exact.
// With no rows, coalesce gives 0.
QString rappenSumme(const QString& spalte)
{
    return QStringLiteral("CAST(coalesce(sum(CAST(round(%1 * 100) AS bigint)), 0) AS bigint)")
        .arg(spalte);
}

// True for a till whose heartbeat is newer than kKasseLebtSekunden seconds. now() and interval are
// server SQL.
QString kasseLebt(const QString& tabelle)
{
    return QStringLiteral("%1.Herzschlag > now() - interval '%2 seconds'")
        .arg(tabelle)
        .arg(TVeoDatenbank::kKasseLebtSekunden);
}

// The one bound value is the asking till's name, which is left out of the list.
QString offeneKassenSql()
{
    return QStringLiteral("SELECT Name FROM Kassen WHERE VerkaufOffen = 1 AND Name <> ? AND %1 "
                          "ORDER BY Name")
        .arg(kasseLebt(QStringLiteral("Kassen")));
}

// A missing row counts as ended, and aendern decides the lock clause. A failed statement returns
// false and leaves *beendet unset.
bool boerseNochAktiv(Datenspeicher& s, int32_t boersenNummer, bool aendern, bool* beendet)
{
    bool aktiv = false;
    if (!s.Anweisen(kBoersenInfo,
                    QStringLiteral("SELECT BoerseActive FROM BoersenInfo WHERE BoersenNummer = ?") +
                        s.Zeilensperre(aendern),
                    {boersenNummer}, [&](const Datenzeile& z) { aktiv = z.Ganzzahl(0) != 0; }))
        return false;
    *beendet = !aktiv;
    return aktiv;
}

// A deleted record stays pending until its row is removed; any status other than Unveraendert is
// pending.
bool ausstehend(TVeoStatus status, bool zeilenEntfernt)
{
    return status == Geloescht ? !zeilenEntfernt : status != Unveraendert;
}

QString personText(const TVeoPersonen& p)
{
    return QStringLiteral("Anbieter %1 (%2)").arg(int32_t{p.PersonenNummer}).arg(p.Initialen);
}

QString artikelText(const TVeoArtikel& a)
{
    return QStringLiteral("Artikel %1 (%2)")
        .arg(TVeoFormat::NummerText(a.ArtikelNummer), a.Beschreibung);
}

// Number 0 means no person. A person already in the list is reused; otherwise it is loaded into
// the list. Not found or a failed read gives null.
TVeoPersonen* personSuchen(Datenspeicher& s, TVeoPersonenListe& personen, int32_t nummer)
{
    if (nummer == 0)
        return nullptr;
    if (TVeoPersonen* p = personen.Suchen(nummer))
        return p;
    TVeoPersonen* neu = nullptr;
    s.LesenZeilen(
        kPersonen, personenAuswahl(s) + QStringLiteral(" WHERE Personen.PersonenNummer = ?"),
        {nummer},
        [&](const Datenzeile& z) {
            neu = personen.NeuePerson();
            personLesen(*neu, z);
            neu->Status = Unveraendert;
        },
        QString());
    return neu;
}

QString stempelSpalte(const Datenspeicher& s)
{
    return s.Geteilt() ? QStringLiteral("Stempel") : QStringLiteral("0");
}

// Paired with stempelGleich and mitStempel: the UPDATE raises the Stempel and the WHERE compares
// it. The compared value is appended last, so that placeholder must be the statement's last.
QString stempelNeu(bool server)
{
    return server ? QStringLiteral(", Stempel = Stempel + 1") : QString();
}

QString stempelGleich(bool server)
{
    return server ? QStringLiteral(" AND Stempel = ?") : QString();
}

QVariantList mitStempel(bool server, QVariantList werte, int32_t stempel)
{
    if (server)
        werte.append(stempel);
    return werte;
}

const QString kVerworfen = QStringLiteral(
    "Es wurde nichts gespeichert. Ihre Änderung an diesem Datensatz wurde verworfen; er zeigt "
    "jetzt den Stand des Servers. Bitte ändern Sie ihn bei Bedarf erneut.");

// Reloads a person after a rejected change. If the row is gone, the person is marked deleted with
// its row removed and ArtikelAbgeben is called. fehler gets kVerworfen as its consequence.
void personNeuLesen(Datenspeicher& s, TVeoPersonen& p, TVeoFehler* fehler)
{
    bool gefunden = false;
    s.LesenZeilen(
        kPersonen, personenAuswahl(s) + QStringLiteral(" WHERE Personen.PersonenNummer = ?"),
        {int32_t{p.PersonenNummer}},
        [&](const Datenzeile& z) {
            gefunden = true;
            personLesen(p, z);
            p.Status = Unveraendert;
        },
        QString());
    if (!gefunden) {
        p.Status = Geloescht;
        p.ZeileEntfernt = true;
        p.ArtikelAbgeben();
    }
    if (fehler)
        fehler->Folge = kVerworfen;
}

// Reloads an article after a rejected change. A sold flag already set in memory is kept even when
// the row says unsold. A missing row marks the article deleted with its rows removed.
void artikelNeuLesen(Datenspeicher& s, TVeoArtikel& a, TVeoFehler* fehler)
{
    bool gefunden = false;
    s.Lesen(
        kArtikel,
        QStringLiteral("SELECT Preis, Verkauft, Beschreibung, Stempel FROM Artikel "
                       "WHERE ArtikelNummer = ?"),
        {int32_t{a.ArtikelNummer}},
        [&](const QSqlQuery& q) {
            gefunden = true;
            a.Preis = q.value(0).toDouble();
            a.Verkauft = a.Verkauft || q.value(1).toInt() != 0;
            a.Beschreibung = q.value(2).toString();
            a.Stempel = q.value(3).toInt();
            a.Status = Unveraendert;
        },
        QString());
    if (!gefunden) {
        a.Status = Geloescht;
        a.ZeilenEntfernt = true;
    }
    if (fehler)
        fehler->Folge = kVerworfen;
}

} // namespace DatenbankIntern
