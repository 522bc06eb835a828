#include "VeoDatenBank.h"

#include "VebDmo.h"
#include "VeoArtikelListe.h"
#include "VeoBetrag.h"
#include "VeoBoersenInfo.h"
#include "VeoFormat.h"
#include "VeoPersonenListe.h"

#include "platform/Uhr.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kPersonen = QStringLiteral("Personen");
const QString kAnbieter = QStringLiteral("Anbieter");
const QString kArtikel = QStringLiteral("Artikel");
const QString kBoersenInfo = QStringLiteral("BoersenInfo");
const QString kVerkaeufe = QStringLiteral("Verkaeufe");
const QString kKassen = QStringLiteral("Kassen");
const QString kOffeneArtikel = QStringLiteral("OffeneArtikel");
const QString kSchichten = QStringLiteral("Schichten");
const QString kBoersenAnbieter = QStringLiteral("BoersenAnbieter");

// The tables keep at most kTextLaenge characters of a text; a character
// of two UTF-16 units is not split.
QString text25(const QString& text)
{
    constexpr qsizetype laenge = TVeoFormat::kTextLaenge;
    qsizetype n = qMin<qsizetype>(text.size(), laenge);
    if (n == laenge && text.at(laenge - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// The six texts of a vendor from a row that starts "PersonenNummer,
// Initialen, Name, Ort, Plz, Strasse, Vorname".
void personTexte(TVeoPersonen& p, const QSqlQuery& q)
{
    p.Initialen = q.value(1).toString();
    p.Name = q.value(2).toString();
    p.Ort = q.value(3).toString();
    p.Plz = q.value(4).toString();
    p.Strasse = q.value(5).toString();
    p.Vorname = q.value(6).toString();
}

QString datumText(TDateTime wert)
{
    return TVeoFormat::AlsQDate(wert).toString(Qt::ISODate);
}

TDateTime datumWert(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? TVeoFormat::AlsDatum(d) : v.toDouble();
}

// The amounts of a column added in whole hundredths, as the program adds
// them (TVeoRappen); 0 without rows.
QString rappenSumme(const QString& spalte)
{
    return QStringLiteral("CAST(coalesce(sum(CAST(round(%1 * 100) AS bigint)), 0) AS bigint)")
        .arg(spalte);
}

Datenspeicher* speicher(TVeoFehler* fehler)
{
    if (VeObDatenModul)
        return &VeObDatenModul->Speicher();
    Fehlschlag(fehler, {QString(), QStringLiteral("Die Datenbank ist nicht geöffnet."), QString(),
                        QString()});
    return nullptr;
}

// The condition on a row of Kassen (or its alias k) that the till lives;
// server only.
QString kasseLebt(const QString& tabelle)
{
    return QStringLiteral("%1.Herzschlag > now() - interval '%2 seconds'")
        .arg(tabelle)
        .arg(TVeoDatenbank::kKasseLebtSekunden);
}

// The other live tills (not the one bound) with a sale open; server only.
QString offeneKassenSql()
{
    return QStringLiteral("SELECT Name FROM Kassen WHERE VerkaufOffen = 1 AND Name <> ? AND %1 "
                          "ORDER BY Name")
        .arg(kasseLebt(QStringLiteral("Kassen")));
}

// A prepared statement of a write transaction.
class Anweisung
{
public:
    Anweisung(Datenspeicher& s, const QString& tabelle, const QString& sql)
        : m_Speicher(s), m_Tabelle(tabelle), m_Abfrage(s.Vorbereitet(sql))
    {
        if (!m_Abfrage) {
            m_Eigene.emplace(s.Verbindung());
            m_Eigene->prepare(sql);
            m_Abfrage = &*m_Eigene;
        }
    }
    bool operator()(const QVariantList& werte)
    {
        binden(werte);
        return m_Speicher.Ausfuehren(*m_Abfrage, m_Tabelle);
    }
    // An UPDATE or DELETE of one record: finding no row fails the save.
    bool eineZeile(const QVariantList& werte, const QString& datensatz)
    {
        binden(werte);
        return m_Speicher.AusfuehrenEineZeile(*m_Abfrage, m_Tabelle, datensatz);
    }
    QSqlQuery& abfrage() { return *m_Abfrage; }
    // The number an INSERT ... RETURNING gave back, and in *weitere the
    // columns it returned after it. The statement is finished at once: a
    // write statement left open would keep SQLite from committing.
    int32_t zurueck(QVariantList* weitere = nullptr)
    {
        const bool zeile = m_Abfrage->next();
        const int32_t nummer = zeile ? m_Abfrage->value(0).toInt() : 0;
        if (weitere && zeile)
            for (int i = 1; i < m_Abfrage->record().count(); ++i)
                weitere->append(m_Abfrage->value(i));
        m_Abfrage->finish();
        return nummer;
    }

private:
    void binden(const QVariantList& werte)
    {
        for (int i = 0; i < werte.size(); ++i)
            m_Abfrage->bindValue(i, werte[i]);
    }

    Datenspeicher& m_Speicher;
    QString m_Tabelle;
    QSqlQuery* m_Abfrage; // the store's kept statement, or m_Eigene
    std::optional<QSqlQuery> m_Eigene;
};

// Reads whether the bazaar is still active, taking its row with sperre on a
// server (" FOR SHARE" for a sale, " FOR UPDATE" for the end) so that the
// end and the closes of sales follow one another. *beendet is set when it
// is not active (or gone); the statement failing returns false too.
bool boerseNochAktiv(Datenspeicher& s, int32_t boersenNummer, const QString& sperre, bool* beendet)
{
    Anweisung lesen(s, kBoersenInfo,
                    QStringLiteral("SELECT BoerseActive FROM BoersenInfo WHERE BoersenNummer = ?") +
                        (s.Typ() == Datenspeicher::Art::Server ? sperre : QString()));
    if (!lesen({boersenNummer}))
        return false;
    *beendet = !(lesen.abfrage().next() && lesen.abfrage().value(0).toInt() != 0);
    lesen.abfrage().finish();
    return !*beendet;
}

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

// The vendor of an article registered elsewhere: from the list, or read
// from the server and added to it; nullptr when it has none.
TVeoPersonen* personSuchen(Datenspeicher& s, TVeoPersonenListe& personen, int32_t nummer)
{
    if (nummer == 0)
        return nullptr;
    if (TVeoPersonen* p = personen.Suchen(nummer))
        return p;
    TVeoPersonen* neu = nullptr;
    s.Lesen(
        kPersonen,
        QStringLiteral("SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname "
                       "FROM Personen WHERE PersonenNummer = ?"),
        {nummer},
        [&](const QSqlQuery& q) {
            neu = personen.NeuePerson();
            neu->PersonenNummer = q.value(0).toInt();
            personTexte(*neu, q);
            neu->Status = Unveraendert;
        },
        QString());
    return neu;
}

// Tells the other places on a shared server what changed, delivered when
// the transaction commits: "<what>:<till>" on the channel "vek".
bool benachrichtigen(Datenspeicher& s, const QString& tabelle, const QString& was)
{
    if (s.Typ() != Datenspeicher::Art::Server)
        return true;
    Anweisung senden(s, tabelle, QStringLiteral("SELECT pg_notify('vek', ?)"));
    return senden({was + QLatin1Char(':') + VeObDatenModul->Kasse()});
}

// The change stamps exist on a server only: there an UPDATE or DELETE
// finds its row only while nobody else has changed it since it was read.
QString stempelSpalte(const Datenspeicher& s)
{
    return s.Typ() == Datenspeicher::Art::Server ? QStringLiteral("Stempel") : QStringLiteral("0");
}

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

// A vendor changed or deleted elsewhere: it takes the server's state, and
// the message says that this place's change was dropped.
void personNeuLesen(Datenspeicher& s, TVeoPersonen& p, TVeoFehler* fehler)
{
    bool gefunden = false;
    s.Lesen(
        kPersonen,
        QStringLiteral("SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname, "
                       "Stempel FROM Personen WHERE PersonenNummer = ?"),
        {int32_t{p.PersonenNummer}},
        [&](const QSqlQuery& q) {
            gefunden = true;
            personTexte(p, q);
            p.Stempel = q.value(7).toInt();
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

// The same for an article.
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

} // namespace

bool TVeoDatenbank::PersonenLaden(TVeoPersonenListe& liste, TVeoFehler* fehler)
{
    liste.Leeren();
    Datenspeicher* s = speicher(fehler);
    return s && s->Lesen(
                    kPersonen,
                    QStringLiteral("SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, "
                                   "Vorname, %1 FROM Personen ORDER BY PersonenNummer")
                        .arg(stempelSpalte(*s)),
                    {},
                    [&](const QSqlQuery& q) {
                        TVeoPersonen* p = liste.NeuePerson();
                        p->PersonenNummer = q.value(0).toInt();
                        personTexte(*p, q);
                        p->Stempel = q.value(7).toInt();
                        p->Status = Unveraendert;
                    },
                    QStringLiteral("Die Anbieter konnten nicht geladen werden."), fehler);
}

bool TVeoDatenbank::PersonenSpeichern(TVeoPersonenListe& liste, TVeoFehler* fehler)
{
    std::vector<TVeoPersonen*> offen;
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        if (ausstehend(liste.Person(i)->Status, liste.Person(i)->ZeileEntfernt))
            offen.push_back(liste.Person(i));
    if (offen.empty())
        return true;
    // Such a vendor is never stored.
    if (const TVeoPersonen* doppelt =
            liste.InitialenDoppelt(std::vector<const TVeoPersonen*>(offen.begin(), offen.end())))
        return Fehlschlag(fehler, {QString(),
                                   QStringLiteral("Die Anbieter konnten nicht gespeichert werden."),
                                   QStringLiteral("Die Initialen „%1“ hat bereits ein anderer "
                                                  "Anbieter. Es wurde nichts gespeichert.")
                                       .arg(doppelt->Initialen),
                                   QString()});
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;

    QHash<TVeoPersonen*, std::pair<int32_t, int32_t>> vergeben; // number and stamp from the server
    TVeoPersonen* veraltet = nullptr;                           // the record whose step failed
    TVeoFehler f;
    const bool server = s->Typ() == Datenspeicher::Art::Server;
    const bool ok = s->Schreiben(
        {kPersonen},
        [&] {
            // On a server another desk may have taken the number meanwhile:
            // the server gives the next free one, no less than the one shown.
            if (server) {
                // One desk at a time numbers its new vendors (until COMMIT).
                Anweisung sperren(*s, kPersonen,
                                  QStringLiteral("SELECT pg_advisory_xact_lock(5310002)"));
                if (!sperren({}))
                    return false;
            }
            // A vendor whose row an earlier save wrote although its answer
            // was lost is found by its id and takes this save's texts.
            Anweisung einfuegen(
                *s, kPersonen,
                server ? QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name, "
                                        "Ort, Plz, Strasse, Vorname, Kennung) VALUES (GREATEST(?, "
                                        "(SELECT COALESCE(max(PersonenNummer), 0) + 1 FROM "
                                        "Personen), (SELECT COALESCE(max(PersonenNummer), 0) + 1 "
                                        "FROM Anbieter)), ?, ?, ?, ?, ?, ?, ?) "
                                        "ON CONFLICT (Kennung) DO UPDATE SET Initialen = "
                                        "EXCLUDED.Initialen, Name = EXCLUDED.Name, Ort = "
                                        "EXCLUDED.Ort, Plz = EXCLUDED.Plz, Strasse = "
                                        "EXCLUDED.Strasse, Vorname = EXCLUDED.Vorname, Stempel = "
                                        "Personen.Stempel + 1 RETURNING PersonenNummer, Stempel")
                       : QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, "
                                        "Name, Ort, Plz, Strasse, Vorname) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            Anweisung aendern(
                *s, kPersonen,
                QStringLiteral("UPDATE Personen SET PersonenNummer = ?, "
                               "Initialen = ?, Name = ?, Ort = ?, Plz = ?, "
                               "Strasse = ?, Vorname = ?%1 WHERE PersonenNummer = ?%2")
                    .arg(stempelNeu(server), stempelGleich(server)));
            Anweisung loeschen(*s, kPersonen,
                               QStringLiteral("DELETE FROM Personen WHERE PersonenNummer = ?%1")
                                   .arg(stempelGleich(server)));
            for (TVeoPersonen* p : offen) {
                const QVariantList spalten{int32_t{p->PersonenNummer},
                                           text25(p->Initialen),
                                           text25(p->Name),
                                           text25(p->Ort),
                                           text25(p->Plz),
                                           text25(p->Strasse),
                                           text25(p->Vorname)};
                bool schritt = true;
                if (p->Status == Neu || p->Status == Kopie) {
                    if (server && p->Kennung.isEmpty())
                        p->Kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    schritt = einfuegen(server ? spalten + QVariantList{p->Kennung} : spalten);
                    if (schritt && server) {
                        QVariantList stempel;
                        vergeben[p] = {einfuegen.zurueck(&stempel), stempel.value(0).toInt()};
                    }
                } else if (p->Status == Geaendert)
                    schritt = aendern.eineZeile(
                        spalten + mitStempel(server, {int32_t{p->PersonenNummer}}, p->Stempel),
                        personText(*p));
                else if (p->Status == Geloescht)
                    schritt = loeschen.eineZeile(
                        mitStempel(server, {int32_t{p->PersonenNummer}}, p->Stempel),
                        personText(*p));
                if (!schritt) {
                    veraltet = p;
                    return false;
                }
            }
            return benachrichtigen(*s, kPersonen, QStringLiteral("anbieter"));
        },
        QStringLiteral("Die Anbieter konnten nicht gespeichert werden."), &f);
    if (!ok) {
        // Another desk stored the same initials a moment before this one.
        if (veraltet && f.Ursache.contains(QLatin1String("PersonenInitialen"), Qt::CaseInsensitive))
            return Fehlschlag(fehler, {QString(), f.Vorgang,
                                       QStringLiteral("Die eingegebenen Initialen existieren "
                                                      "bereits: „%1“ wurde eben an einem anderen "
                                                      "Platz vergeben.")
                                           .arg(veraltet->Initialen),
                                       QStringLiteral("Es wurde nichts gespeichert. Bitte geben "
                                                      "Sie dem Anbieter andere Initialen.")});
        // Changed or deleted elsewhere: the record shows the server's state.
        // A broken connection keeps the change here for the next save.
        if (server && veraltet && HatZeile(veraltet->Status) && s->DatensatzFehlte())
            personNeuLesen(*s, *veraltet, &f);
        return Fehlschlag(fehler, f);
    }
    for (TVeoPersonen* p : offen) {
        if (p->Status == Geloescht) {
            p->ZeileEntfernt = true; // keeps its mark
            // Loaded again, the articles find no vendor to link to: they
            // have none from now on, as after a restart.
            p->ArtikelAbgeben();
        } else {
            if (vergeben.contains(p))
                std::tie(p->PersonenNummer, p->Stempel) = vergeben.value(p);
            if (server && p->Status == Geaendert)
                ++p->Stempel;
            p->Status = Unveraendert;
        }
    }
    return true;
}

// An article moved to another vendor elsewhere joins that vendor here too
// (a deleted vendor takes none). An article without vendor (its vendor was
// deleted) asks the server for no vendor it does not know.
static void anbieterFolgen(Datenspeicher& s, TVeoPersonenListe& personen, TVeoArtikel& a,
                           int32_t personenNummer)
{
    if ((a.Anbieter ? int32_t{a.Anbieter->PersonenNummer} : 0) == personenNummer)
        return;
    TVeoPersonen* neu =
        a.Anbieter ? personSuchen(s, personen, personenNummer) : personen.Suchen(personenNummer);
    if (neu && neu->Status == Geloescht)
        neu = nullptr;
    if (neu == a.Anbieter)
        return;
    if (a.Anbieter)
        a.Anbieter->ArtikelListe.Entfernen(&a);
    a.Anbieter = neu;
    if (neu)
        neu->ArtikelListe.Hinzufuegen(&a);
}

bool TVeoDatenbank::ArtikelLaden(TVeoArtikelBestand& liste, int32_t boersenNummer,
                                 TVeoFehler* fehler)
{
    liste.Leeren();
    Datenspeicher* s = speicher(fehler);
    const bool ok = s && s->Lesen(
                             kArtikel,
                             QStringLiteral("SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, "
                                            "BoersenNummer, %1 FROM Artikel WHERE "
                                            "BoersenNummer = ? ORDER BY ArtikelNummer")
                                 .arg(stempelSpalte(*s)),
                             {boersenNummer},
                             [&](const QSqlQuery& q) {
                                 TVeoArtikel* a = liste.NeuerArtikel();
                                 a->Preis = q.value(0).toDouble();
                                 a->Verkauft = q.value(1).toInt() != 0;
                                 a->ArtikelNummer = q.value(2).toInt();
                                 a->Beschreibung = q.value(3).toString();
                                 a->BoersenNummer = q.value(4).toInt();
                                 a->Stempel = q.value(5).toInt();
                                 a->Status = Unveraendert;
                             },
                             QStringLiteral("Die Artikel konnten nicht geladen werden."), fehler);
    return ok;
}

bool TVeoDatenbank::ArtikelSpeichern(TVeoArtikelBestand& liste, TVeoFehler* fehler)
{
    std::vector<TVeoArtikel*> offen;
    bool verknuepfungen = false;
    for (int32_t i = 0; i < liste.Anzahl(); ++i) {
        TVeoArtikel* a = liste.Artikel(i);
        if (!ausstehend(a->Status, a->ZeilenEntfernt))
            continue;
        offen.push_back(a);
        verknuepfungen = verknuepfungen || a->Status != Geaendert || a->AnbieterGewechselt;
    }
    if (offen.empty())
        return true;
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;

    std::vector<int32_t> neueNummern(offen.size(), 0);
    std::vector<int32_t> neueStempel(offen.size(), 0);
    const bool server = s->Typ() == Datenspeicher::Art::Server;
    TVeoArtikel* veraltet = nullptr; // the record whose change found no row
    QString offenAn;                 // the till whose open sale holds veraltet
    TVeoFehler f;
    const QStringList tabellen =
        verknuepfungen ? QStringList{kArtikel, kAnbieter} : QStringList{kArtikel};
    const bool ok = s->Schreiben(
        tabellen,
        [&] {
            // On a server an article whose row an earlier save wrote
            // although its answer was lost is found by its id: it takes
            // this save's fields and its link row is written anew.
            Anweisung einfuegen(
                *s, kArtikel,
                server ? QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, "
                                        "Verkauft, Kennung) VALUES (?, ?, ?, ?, ?) ON CONFLICT "
                                        "(Kennung) DO UPDATE SET Beschreibung = "
                                        "EXCLUDED.Beschreibung, BoersenNummer = "
                                        "EXCLUDED.BoersenNummer, Preis = EXCLUDED.Preis, Stempel "
                                        "= Artikel.Stempel + 1 RETURNING ArtikelNummer, Stempel, "
                                        "xmax <> 0")
                       : QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, "
                                        "Preis, Verkauft) VALUES (?, ?, ?, ?) "
                                        "RETURNING ArtikelNummer"));
            // The sold flag is written by the close of a sale only.
            Anweisung aendern(*s, kArtikel,
                              QStringLiteral("UPDATE Artikel SET Beschreibung = ?, "
                                             "BoersenNummer = ?, Preis = ?%1 "
                                             "WHERE ArtikelNummer = ?%2")
                                  .arg(stempelNeu(server), stempelGleich(server)));
            Anweisung loeschen(*s, kArtikel,
                               QStringLiteral("DELETE FROM Artikel WHERE ArtikelNummer = ?%1")
                                   .arg(stempelGleich(server)));
            Anweisung verknuepfen(*s, kAnbieter,
                                  QStringLiteral("INSERT INTO Anbieter (ArtikelNummer, "
                                                 "PersonenNummer) VALUES (?, ?)"));
            Anweisung entknuepfen(
                *s, kAnbieter,
                QStringLiteral("DELETE FROM Anbieter WHERE rowid = (SELECT rowid FROM Anbieter "
                               "WHERE ArtikelNummer = ? ORDER BY rowid LIMIT 1)"));
            Anweisung alleEntknuepfen(
                *s, kAnbieter, QStringLiteral("DELETE FROM Anbieter WHERE ArtikelNummer = ?"));
            // Asked after the change took the article's row: a till marking
            // it for a sale at this moment has committed by then.
            std::optional<Anweisung> imVerkauf;
            if (server)
                imVerkauf.emplace(*s, kOffeneArtikel,
                                  QStringLiteral("SELECT o.Kasse FROM OffeneArtikel o JOIN Kassen "
                                                 "k ON k.Name = o.Kasse WHERE o.ArtikelNummer = ? "
                                                 "AND %1")
                                      .arg(kasseLebt(QStringLiteral("k"))));
            // False when the article lies in an open sale (offenAn names the
            // till) or the question failed.
            const auto frei = [&](const TVeoArtikel& a) {
                if (!imVerkauf)
                    return true; // a single till's own sale is in this program
                if (!(*imVerkauf)({int32_t{a.ArtikelNummer}}))
                    return false;
                if (imVerkauf->abfrage().next())
                    offenAn = imVerkauf->abfrage().value(0).toString();
                imVerkauf->abfrage().finish();
                return offenAn.isEmpty();
            };
            for (size_t i = 0; i < offen.size(); ++i) {
                TVeoArtikel* a = offen[i];
                const QVariantList spalten{text25(a->Beschreibung), a->BoersenNummer, a->Preis,
                                           a->Verkauft ? 1 : 0};
                if (a->Status == Neu || a->Status == Kopie) {
                    if (server && a->Kennung.isEmpty())
                        a->Kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    if (!einfuegen(server ? spalten + QVariantList{a->Kennung} : spalten))
                        return false;
                    QVariantList weitere; // on a server: the stamp, and whether the row was there
                    neueNummern[i] = einfuegen.zurueck(&weitere);
                    neueStempel[i] = weitere.value(0).toInt();
                    if (weitere.value(1).toBool() && !alleEntknuepfen({neueNummern[i]}))
                        return false;
                    // An article without vendor gets no link row.
                    if (a->Anbieter &&
                        !verknuepfen({neueNummern[i], int32_t{a->Anbieter->PersonenNummer}}))
                        return false;
                } else if (a->Status == Geaendert) {
                    veraltet = a;
                    if (!aendern.eineZeile(
                            spalten.mid(0, 3) +
                                mitStempel(server, {int32_t{a->ArtikelNummer}}, a->Stempel),
                            artikelText(*a)) ||
                        !frei(*a))
                        return false;
                    // Moved to another vendor: the link row follows in this save.
                    if (a->AnbieterGewechselt &&
                        (!alleEntknuepfen({int32_t{a->ArtikelNummer}}) ||
                         (a->Anbieter && !verknuepfen({int32_t{a->ArtikelNummer},
                                                       int32_t{a->Anbieter->PersonenNummer}}))))
                        return false;
                } else if (a->Status == Geloescht) {
                    veraltet = a;
                    // An article without vendor has no link row.
                    if (!loeschen.eineZeile(
                            mitStempel(server, {int32_t{a->ArtikelNummer}}, a->Stempel),
                            artikelText(*a)) ||
                        !frei(*a))
                        return false;
                    veraltet = nullptr;
                    if (!entknuepfen({int32_t{a->ArtikelNummer}}))
                        return false;
                }
                veraltet = nullptr;
            }
            return benachrichtigen(*s, kArtikel, QStringLiteral("artikel"));
        },
        QStringLiteral("Die Artikel konnten nicht gespeichert werden."), &f);
    if (!ok) {
        if (!offenAn.isEmpty())
            f = {QString(), f.Vorgang,
                 QStringLiteral("Der Artikel „%1“ liegt an %2 in einem offenen Verkauf. Er kann "
                                "erst gelöscht, einem anderen Anbieter zugeordnet oder geändert "
                                "werden, wenn dieser Verkauf abgeschlossen ist.")
                     .arg(artikelText(*veraltet), offenAn),
                 QString()};
        if (server && veraltet && (s->DatensatzFehlte() || !offenAn.isEmpty()))
            artikelNeuLesen(*s, *veraltet, &f);
        return Fehlschlag(fehler, f);
    }

    for (size_t i = 0; i < offen.size(); ++i) {
        TVeoArtikel* a = offen[i];
        if (a->Status == Neu || a->Status == Kopie) {
            a->ArtikelNummer = neueNummern[i];
            a->Stempel = neueStempel[i];
        }
        a->AnbieterGewechselt = false;
        if (a->Status == Geloescht) {
            a->ZeilenEntfernt = true; // keeps its mark
        } else {
            if (server && a->Status == Geaendert)
                ++a->Stempel;
            a->Status = Unveraendert;
        }
    }
    return true;
}

bool TVeoDatenbank::AnbieterZuordnen(TVeoArtikelBestand& artikel, TVeoPersonenListe& personen,
                                     TVeoFehler* fehler)
{
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    return s->Lesen(
        kAnbieter,
        QStringLiteral("SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid"), {},
        [&](const QSqlQuery& q) {
            TVeoArtikel* a = artikel.Suchen(q.value(0).toInt());
            if (!a)
                return; // an article of another bazaar, or deleted
            TVeoPersonen* p = personen.Suchen(q.value(1).toInt());
            if (!p)
                return; // the vendor was deleted: the article has none
            a->Anbieter = p;
            p->ArtikelListe.Hinzufuegen(a);
        },
        QStringLiteral("Die Artikel konnten ihren Anbietern nicht zugeordnet werden."), fehler);
}

bool TVeoDatenbank::BoersenInfoLaden(TVeoBoersenInfo& info, TVeoFehler* fehler)
{
    bool gefunden = false;
    Datenspeicher* s = speicher(fehler);
    const bool ok =
        s && s->Lesen(
                 kBoersenInfo,
                 QStringLiteral("SELECT AbgabeBetrag, AbgabeProzent, BoersenDatum, "
                                "BoersenAbschlussDatum, Titel, BoersenNummer, BoerseActive "
                                "FROM BoersenInfo WHERE BoerseActive <> 0 "
                                "ORDER BY BoersenNummer"),
                 {},
                 [&](const QSqlQuery& q) {
                     // Several active rows: the last one, the highest number, wins.
                     info.AbgabeBetrag = q.value(0).toDouble();
                     info.AbgabeProzent = q.value(1).toDouble();
                     info.BoersenDatum = datumWert(q.value(2));
                     info.BoersenAbschlussDatum = datumWert(q.value(3));
                     info.Titel = q.value(4).toString();
                     info.BoersenNummer = q.value(5).toInt();
                     info.BoerseActive = q.value(6).toInt() != 0;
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
    Anweisung aendern(s, kBoersenInfo,
                      QStringLiteral("UPDATE BoersenInfo SET AbgabeBetrag = ?, "
                                     "AbgabeProzent = ?, Titel = ?, BoersenDatum = ?, "
                                     "BoersenAbschlussDatum = ?, BoerseActive = ? "
                                     "WHERE BoersenNummer = ?"));
    return aendern.eineZeile(
               boersenSpalten(info) + QVariantList{info.BoersenNummer},
               QStringLiteral("Börse %1 (%2)").arg(info.BoersenNummer).arg(info.Titel)) &&
           benachrichtigen(s, kBoersenInfo, QStringLiteral("boerse"));
}

} // namespace

bool TVeoDatenbank::BoersenInfoSpeichern(TVeoBoersenInfo& info, TVeoFehler* fehler)
{
    if (info.Status != Neu && info.Status != Geaendert) {
        info.Status = Unveraendert;
        return true;
    }
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    int32_t neueNummer = 0;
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
                neueNummer = einfuegen.zurueck();
                return benachrichtigen(*s, kBoersenInfo, QStringLiteral("boerse"));
            }
            return boerseAendern(*s, info);
        },
        QStringLiteral("Die Börsendaten konnten nicht gespeichert werden."), fehler);
    if (!ok)
        return false;
    if (info.Status == Neu)
        info.BoersenNummer = neueNummer;
    info.Status = Unveraendert;
    return true;
}

namespace {

const QString kVerkaufsstandSql =
    QStringLiteral("SELECT count(*), %1 FROM Artikel WHERE BoersenNummer = ? AND Verkauft <> 0")
        .arg(rappenSumme(QStringLiteral("Preis")));

// Why the sold articles of a bazaar (a row of kVerkaufsstandSql) are not
// those a settlement counted; empty when they are.
QString standAbweichung(const QSqlQuery& q, int32_t verkauft, double umsatz)
{
    const int32_t jetzt = q.value(0).toInt();
    const double jetztUmsatz = Franken(q.value(1).toLongLong());
    if (jetzt == verkauft && q.value(1).toLongLong() == Rappen(umsatz))
        return QString();
    return QStringLiteral("Seit der Abrechnung wurden weitere Verkäufe abgeschlossen: verkauft "
                          "sind jetzt %1 Artikel für sFr. %2 statt %3 Artikel für sFr. %4. Die "
                          "gezeigte Abrechnung stimmt nicht mehr.")
        .arg(jetzt)
        .arg(TVeoFormat().PreisText(jetztUmsatz))
        .arg(verkauft)
        .arg(TVeoFormat().PreisText(umsatz));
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
    if (!boerseNochAktiv(s, boersenNummer, QStringLiteral(" FOR UPDATE"), &beendet)) {
        if (beendet)
            *abgelehnt = QStringLiteral("Die Börse wurde inzwischen an einem anderen Platz "
                                        "beendet.");
        return false;
    }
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
    if (stand.abfrage().next())
        *abgelehnt = standAbweichung(stand.abfrage(), verkauft, umsatz);
    stand.abfrage().finish();
    return abgelehnt->isEmpty();
}

} // namespace

namespace {

// The vendors of the bazaar's articles as they are at its end: a vendor
// renamed or deleted later does not change its settlement.
bool anbieterFesthalten(Datenspeicher& s, int32_t boersenNummer)
{
    Anweisung festhalten(
        s, kBoersenAnbieter,
        QStringLiteral("INSERT INTO BoersenAnbieter (BoersenNummer, PersonenNummer, Initialen, "
                       "Name, Vorname, Strasse, Plz, Ort) SELECT ?, p.PersonenNummer, "
                       "p.Initialen, p.Name, p.Vorname, p.Strasse, p.Plz, p.Ort FROM Personen p "
                       "WHERE p.PersonenNummer IN (SELECT a.PersonenNummer FROM Anbieter a JOIN "
                       "Artikel ar ON ar.ArtikelNummer = a.ArtikelNummer WHERE "
                       "ar.BoersenNummer = ?) ON CONFLICT DO NOTHING"));
    return festhalten({boersenNummer, boersenNummer});
}

} // namespace

bool TVeoDatenbank::AbschlussAnbieterLaden(TVeoPersonenListe& liste, int32_t boersenNummer,
                                           bool* festgehalten, TVeoFehler* fehler)
{
    liste.Leeren();
    *festgehalten = false;
    Datenspeicher* s = speicher(fehler);
    return s && s->Lesen(
                    kBoersenAnbieter,
                    QStringLiteral("SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, "
                                   "Vorname FROM BoersenAnbieter WHERE BoersenNummer = ? "
                                   "ORDER BY PersonenNummer"),
                    {boersenNummer},
                    [&](const QSqlQuery& q) {
                        TVeoPersonen* p = liste.NeuePerson();
                        p->PersonenNummer = q.value(0).toInt();
                        personTexte(*p, q);
                        p->Status = Unveraendert;
                        *festgehalten = true;
                    },
                    QStringLiteral("Die Anbieter der Börse konnten nicht geladen werden."), fehler);
}

bool TVeoDatenbank::BoerseBeenden(TVeoBoersenInfo& info, int32_t verkauft, double umsatz,
                                  const QString& kasse, TVeoFehler* fehler)
{
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    const QString vorgang = QStringLiteral("Die Börse konnte nicht beendet werden.");
    QString abgelehnt;
    const bool server = s->Typ() == Datenspeicher::Art::Server;
    // The files of a single till change in this program only.
    const bool ok = s->Schreiben(
        {kBoersenInfo, kBoersenAnbieter, kPersonen, kAnbieter, kArtikel},
        [&] {
            return (!server ||
                    endeMoeglich(*s, info.BoersenNummer, verkauft, umsatz, kasse, &abgelehnt)) &&
                   boerseAendern(*s, info) && anbieterFesthalten(*s, info.BoersenNummer);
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

bool TVeoDatenbank::BoersenLaden(std::vector<TVeoBoersenZeile>& boersen, TVeoFehler* fehler)
{
    boersen.clear();
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    const QString vorgang = QStringLiteral("Die Börsen konnten nicht geladen werden.");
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

int32_t TVeoDatenbank::HoechsteVerknuepftePersonenNummer(TVeoFehler* fehler)
{
    int32_t hoechste = 0;
    Datenspeicher* s = speicher(fehler);
    if (s)
        s->Lesen(
            kAnbieter, QStringLiteral("SELECT max(PersonenNummer) FROM Anbieter"), {},
            [&](const QSqlQuery& q) { hoechste = q.value(0).toInt(); },
            QStringLiteral("Die Anbieternummern konnten nicht gelesen werden."), fehler);
    return hoechste;
}

bool TVeoDatenbank::Geteilt()
{
    return VeObDatenModul && VeObDatenModul->Speicher().Typ() == Datenspeicher::Art::Server;
}

bool TVeoDatenbank::ArtikelAuffrischen(TVeoArtikelBestand& artikel, TVeoPersonenListe& personen,
                                       int32_t artikelNummer, int32_t boersenNummer,
                                       TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    struct Zeile
    {
        int32_t nummer;
        double preis;
        bool verkauft;
        QString beschreibung;
        int32_t personenNummer;
        int32_t stempel;
    };
    std::vector<Zeile> zeilen;
    const bool alle = artikelNummer == 0;
    const bool ok = s->Lesen(
        kArtikel,
        QStringLiteral("SELECT a.ArtikelNummer, a.Preis, a.Verkauft, a.Beschreibung, "
                       "(SELECT v.PersonenNummer FROM Anbieter v WHERE v.ArtikelNummer = "
                       "a.ArtikelNummer ORDER BY v.rowid LIMIT 1), a.Stempel FROM Artikel a "
                       "WHERE a.BoersenNummer = ? AND (a.ArtikelNummer = ? OR ?)"),
        {boersenNummer, artikelNummer, alle},
        [&](const QSqlQuery& q) {
            zeilen.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toInt() != 0,
                              q.value(3).toString(), q.value(4).toInt(), q.value(5).toInt()});
        },
        QStringLiteral("Der Artikel konnte nicht nachgesehen werden."), fehler);
    if (!ok)
        return false;
    QSet<int32_t> vorhanden;
    for (const Zeile& z : zeilen) {
        vorhanden.insert(z.nummer);
        TVeoArtikel* a = artikel.Suchen(z.nummer);
        if (!a) { // registered elsewhere
            a = artikel.NeuerArtikel();
            a->ArtikelNummer = z.nummer;
            a->BoersenNummer = boersenNummer;
            a->Status = Unveraendert;
            a->Anbieter = personSuchen(*s, personen, z.personenNummer);
            if (a->Anbieter)
                a->Anbieter->ArtikelListe.Hinzufuegen(a);
        }
        if (a->Status == Unveraendert) { // a pending edit of this place stays
            a->Preis = z.preis;
            a->Beschreibung = z.beschreibung;
            a->Stempel = z.stempel;
            anbieterFolgen(*s, personen, *a, z.personenNummer);
        }
        // Sold elsewhere: so it is here too. The open sale of this till keeps
        // its own mark (the server has none for it yet).
        if (z.verkauft)
            a->Verkauft = true;
    }
    // Deleted elsewhere.
    const auto geloescht = [&](TVeoArtikel* a) {
        if (a && a->Status == Unveraendert && !vorhanden.contains(a->ArtikelNummer)) {
            a->Status = Geloescht;
            a->ZeilenEntfernt = true;
        }
    };
    if (!alle)
        geloescht(artikel.Suchen(artikelNummer));
    else
        for (int32_t i = 0; i < artikel.Anzahl(); ++i)
            geloescht(artikel.Artikel(i));
    return true;
}

bool TVeoDatenbank::PersonenAuffrischen(TVeoPersonenListe& personen, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    QSet<int32_t> vorhanden;
    const bool ok = s->Lesen(
        kPersonen,
        QStringLiteral("SELECT PersonenNummer, Initialen, Name, Ort, Plz, Strasse, Vorname, "
                       "Stempel FROM Personen"),
        {},
        [&](const QSqlQuery& q) {
            const int32_t nummer = q.value(0).toInt();
            vorhanden.insert(nummer);
            TVeoPersonen* p = personen.Suchen(nummer);
            if (!p) {
                p = personen.NeuePerson();
                p->PersonenNummer = nummer;
                p->Status = Unveraendert;
            }
            if (p->Status != Unveraendert)
                return; // a pending change of this place stays
            personTexte(*p, q);
            p->Stempel = q.value(7).toInt();
        },
        QStringLiteral("Die Anbieter konnten nicht nachgesehen werden."), fehler);
    if (!ok)
        return false;
    for (int32_t i = 0; i < personen.Anzahl(); ++i) {
        TVeoPersonen* p = personen.Person(i);
        if (p->Status == Unveraendert && !vorhanden.contains(p->PersonenNummer)) {
            p->Status = Geloescht; // deleted elsewhere
            p->ZeileEntfernt = true;
            p->ArtikelAbgeben();
        }
    }
    return true;
}

bool TVeoDatenbank::KasseMelden(const QString& kasse, bool verkaufOffen, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = speicher(fehler);
    return s &&
           s->Schreiben(
               {kKassen},
               [&] {
                   Anweisung melden(
                       *s, kKassen,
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
    Datenspeicher* s = speicher(fehler);
    // The article's row is shared meanwhile: a desk's change of it in
    // progress ends first, and one that comes later finds the mark.
    return s && s->Schreiben(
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
                    QStringLiteral("Der Artikel konnte nicht für den Verkauf vorgemerkt werden."),
                    fehler);
}

bool TVeoDatenbank::ArtikelFreigeben(int32_t artikelNummer, const QString& kasse,
                                     TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = speicher(fehler);
    return s && s->Schreiben(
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
    if (Datenspeicher* s = speicher(fehler))
        s->Lesen(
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

bool TVeoDatenbank::VerkaufSpeichern(const TVeoVerkaufsbeleg& beleg, TVeoFehler* fehler,
                                     TVeoArtikel** verkauft)
{
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    const QString vorgang = QStringLiteral("Der Verkauf konnte nicht abgeschlossen werden.");
    if (beleg.Artikel.empty())
        return true; // nothing to write
    TVeoArtikel* konflikt = nullptr;
    bool beendet = false;
    const bool ok = s->Schreiben(
        {kBoersenInfo, kVerkaeufe, kArtikel},
        [&] {
            // The bazaar's row is shared with every other close and taken
            // by an end: a sale never lands in a bazaar that was settled.
            if (!boerseNochAktiv(*s, beleg.BoersenNummer, QStringLiteral(" FOR SHARE"), &beendet))
                return false;
            // Two statements more whatever the size of the sale: every one
            // is a round trip to a server.
            Anweisung eintragen(*s, kVerkaeufe,
                                QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, "
                                               "BoersenNummer, Summe, Artikel) "
                                               "VALUES (?, ?, ?, ?, ?, ?) "
                                               "ON CONFLICT (VerkaufsId) DO NOTHING RETURNING 1"));
            if (!eintragen({beleg.VerkaufsId, beleg.Kasse, beleg.Zeit.toString(Qt::ISODateWithMs),
                            beleg.BoersenNummer, beleg.Summe(), artikelNummern(beleg.Artikel)}))
                return false;
            if (eintragen.zurueck() == 0)
                return true; // an earlier attempt committed
            QVariantList nummern;
            for (const TVeoArtikel* a : beleg.Artikel)
                nummern.append(int32_t{a->ArtikelNummer});
            Anweisung verkaufen(
                *s, kArtikel,
                QStringLiteral("UPDATE Artikel SET Verkauft = 1%1 WHERE ArtikelNummer IN (%2) "
                               "AND Verkauft = 0 RETURNING ArtikelNummer")
                    .arg(stempelNeu(s->Typ() == Datenspeicher::Art::Server),
                         QStringList(nummern.size(), QStringLiteral("?")).join(QLatin1Char(','))));
            if (!verkaufen(nummern))
                return false;
            QSet<int32_t> verkaufte;
            while (verkaufen.abfrage().next())
                verkaufte.insert(verkaufen.abfrage().value(0).toInt());
            verkaufen.abfrage().finish();
            for (TVeoArtikel* a : beleg.Artikel)
                if (!verkaufte.contains(a->ArtikelNummer)) {
                    konflikt = a;
                    return false;
                }
            return true;
        },
        vorgang, fehler);
    if (ok) {
        if (s->Typ() == Datenspeicher::Art::Server)
            for (TVeoArtikel* a : beleg.Artikel)
                ++a->Stempel;
        return true;
    }
    // A sale stored before the end whose answer was lost is closed, not
    // refused: its retry finds it in the journal.
    if (beendet && VerkaufVorhanden(beleg.VerkaufsId)) {
        if (fehler)
            *fehler = TVeoFehler();
        return true;
    }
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

bool TVeoDatenbank::VerkaufteAuffrischen(const TVeoArtikelListe& artikel, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    QHash<int32_t, TVeoArtikel*> nachNummer;
    QVariantList nummern;
    for (int32_t i = 0; i < artikel.Anzahl(); ++i) {
        TVeoArtikel* a = artikel.Artikel(i);
        if (a->ArtikelNummer > 0 && !a->Verkauft) {
            nachNummer.insert(a->ArtikelNummer, a);
            nummern.append(int32_t{a->ArtikelNummer});
        }
    }
    if (nummern.isEmpty())
        return true;
    Datenspeicher* s = speicher(fehler);
    return s &&
           s->Lesen(
               kArtikel,
               QStringLiteral("SELECT ArtikelNummer FROM Artikel WHERE Verkauft = 1 AND "
                              "ArtikelNummer IN (%1)")
                   .arg(QStringList(nummern.size(), QStringLiteral("?")).join(QLatin1Char(','))),
               nummern,
               [&](const QSqlQuery& q) {
                   if (TVeoArtikel* a = nachNummer.value(q.value(0).toInt()))
                       a->Verkauft = true;
               },
               QStringLiteral("Es konnte nicht nachgesehen werden, welche Artikel an den "
                              "anderen Kassen verkauft wurden."),
               fehler);
}

bool TVeoDatenbank::VerkaufDesArtikels(int32_t artikelNummer, QString* kasse, QDateTime* zeit)
{
    Datenspeicher* s = speicher(nullptr);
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

bool TVeoDatenbank::VerkaufVorhanden(const QString& verkaufsId, TVeoFehler* fehler)
{
    bool vorhanden = false;
    if (Datenspeicher* s = speicher(fehler))
        s->Lesen(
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
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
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
    Datenspeicher* s = speicher(fehler);
    if (!s)
        return false;
    const QString vorgang = QStringLiteral("Der Kassenwechsel konnte nicht gespeichert werden.");
    TVeoSchicht neu;
    bool beendet = false;
    const bool ok = s->Schreiben(
        {kBoersenInfo, kVerkaeufe, kSchichten},
        [&] {
            // Closes take the bazaar's row to share: they wait for this.
            if (!boerseNochAktiv(*s, boersenNummer, QStringLiteral(" FOR UPDATE"), &beendet))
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
                   benachrichtigen(*s, kSchichten, QStringLiteral("schicht"));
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
    if (Datenspeicher* s = speicher(fehler))
        s->Lesen(
            kVerkaeufe,
            QStringLiteral("SELECT DISTINCT Kasse FROM Verkaeufe WHERE BoersenNummer = ? "
                           "ORDER BY Kasse"),
            {boersenNummer}, [&](const QSqlQuery& q) { kassen.append(q.value(0).toString()); },
            QStringLiteral("Die Kassen der Börse konnten nicht gelesen werden."), fehler);
    return kassen;
}

QString TVeoDatenbank::FehlenderDatenordner()
{
    return VeObDatenModul && !VeObDatenModul->OrdnerVorhanden() ? VeObDatenModul->Ordner()
                                                                : QString();
}
