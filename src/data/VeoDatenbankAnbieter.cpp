// The vendors: Personen.db, and the numbers its link rows still use.

#include "VeoDatenbankIntern.h"

#include <QUuid>

using namespace DatenbankIntern;

namespace {

// The key that lets one desk at a time number its new vendors.
constexpr int kPersonenNummern = 5310002;

// The number a new vendor gets from the tables: one more than the greatest
// of Personen and of the link rows (a vendor deleted long ago may still
// have link rows, and a new vendor must not take over its articles).
QString naechstePersonenNummer(const Datenspeicher& s)
{
    return s.Groesstes(
               {QStringLiteral("(SELECT COALESCE(max(PersonenNummer), 0) FROM Personen)"),
                QStringLiteral("(SELECT COALESCE(max(PersonenNummer), 0) FROM Anbieter)")}) +
           QStringLiteral(" + 1");
}

// A vendor's contact row, written in the transaction that writes its row:
// one for a vendor with a telephone number or an e-mail address, none
// otherwise.
class Kontaktschreiber
{
public:
    explicit Kontaktschreiber(Datenspeicher& s)
        : m_Setzen(s, kKontakte,
                   QStringLiteral("INSERT INTO Kontakte (PersonenNummer, Telefon, EMail) VALUES "
                                  "(?, ?, ?) ON CONFLICT (PersonenNummer) DO UPDATE SET Telefon "
                                  "= EXCLUDED.Telefon, EMail = EXCLUDED.EMail")),
          m_Entfernen(s, kKontakte, QStringLiteral("DELETE FROM Kontakte WHERE PersonenNummer = ?"))
    {
    }

    // person: nullptr for a vendor that is gone.
    bool schreiben(int32_t nummer, const TVeoPersonen* person)
    {
        if (!person || (person->Telefon.isEmpty() && person->EMail.isEmpty()))
            return m_Entfernen({nummer});
        return m_Setzen({nummer, person->Telefon, person->EMail});
    }

private:
    Anweisung m_Setzen;
    Anweisung m_Entfernen;
};

} // namespace

bool TVeoDatenbank::Laden(TVeoPersonenListe& liste, TVeoFehler* fehler)
{
    liste.Leeren();
    Datenspeicher* s = m_Speicher;
    return s->LesenZeilen(
        kPersonen, personenAuswahl(*s) + QStringLiteral(" ORDER BY Personen.PersonenNummer"), {},
        [&](const Datenzeile& z) {
            TVeoPersonen* p = liste.NeuePerson();
            personLesen(*p, z);
            p->Status = Unveraendert;
        },
        QStringLiteral("Die Anbieter konnten nicht geladen werden."), fehler);
}

bool TVeoDatenbank::Speichern(TVeoPersonenListe& liste, TVeoFehler* fehler)
{
    return personenSchreiben(liste, false, fehler);
}

bool TVeoDatenbank::AnbieterImportSpeichern(TVeoPersonenListe& liste, TVeoFehler* fehler)
{
    return personenSchreiben(liste, true, fehler);
}

bool TVeoDatenbank::personenSchreiben(TVeoPersonenListe& liste, bool nummernBehalten,
                                      TVeoFehler* fehler)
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
    Datenspeicher* s = m_Speicher;

    QHash<TVeoPersonen*, std::pair<int32_t, int32_t>> vergeben; // number and stamp given
    TVeoPersonen* veraltet = nullptr;                           // the record whose step failed
    TVeoFehler f;
    const bool server = s->Geteilt();
    const bool ok = s->Schreiben(
        {kPersonen, kKontakte},
        [&] {
            // Another desk may have taken the number meanwhile: the vendor
            // gets the next free one, no less than the one shown. One desk
            // at a time numbers its new vendors (until COMMIT).
            if (!s->Nacheinander(kPersonen, kPersonenNummern))
                return false;
            const QString naechste =
                s->Groesstes({QStringLiteral("?"), naechstePersonenNummer(*s)});
            // A number kept must be free now: no vendor, no link row has it.
            const QString nummer =
                nummernBehalten
                    ? QStringLiteral("CASE WHEN NOT EXISTS (SELECT 1 FROM Personen WHERE "
                                     "PersonenNummer = ?) AND NOT EXISTS (SELECT 1 FROM Anbieter "
                                     "WHERE PersonenNummer = ?) THEN ? ELSE %1 END")
                          .arg(naechste)
                    : naechste;
            const int nummerWerte = nummernBehalten ? 4 : 1;
            // On a server a vendor whose row an earlier save wrote although
            // its answer was lost is found by its id and takes this save's texts.
            Anweisung einfuegen(
                *s, kPersonen,
                server ? QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, Name, "
                                        "Ort, Plz, Strasse, Vorname, Kennung) VALUES (%1, ?, ?, "
                                        "?, ?, ?, ?, ?) ON CONFLICT (Kennung) DO UPDATE SET "
                                        "Initialen = EXCLUDED.Initialen, Name = EXCLUDED.Name, "
                                        "Ort = EXCLUDED.Ort, Plz = EXCLUDED.Plz, Strasse = "
                                        "EXCLUDED.Strasse, Vorname = EXCLUDED.Vorname, Stempel = "
                                        "Personen.Stempel + 1 RETURNING PersonenNummer, Stempel")
                             .arg(nummer)
                       : QStringLiteral("INSERT INTO Personen (PersonenNummer, Initialen, "
                                        "Name, Ort, Plz, Strasse, Vorname) "
                                        "VALUES (%1, ?, ?, ?, ?, ?, ?) RETURNING PersonenNummer")
                             .arg(nummer));
            Anweisung aendern(
                *s, kPersonen,
                QStringLiteral("UPDATE Personen SET PersonenNummer = ?, "
                               "Initialen = ?, Name = ?, Ort = ?, Plz = ?, "
                               "Strasse = ?, Vorname = ?%1 WHERE PersonenNummer = ?%2")
                    .arg(stempelNeu(server), stempelGleich(server)));
            Anweisung loeschen(*s, kPersonen,
                               QStringLiteral("DELETE FROM Personen WHERE PersonenNummer = ?%1")
                                   .arg(stempelGleich(server)));
            Kontaktschreiber kontakt(*s);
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
                    QVariantList werte = spalten;
                    for (int i = 1; i < nummerWerte; ++i)
                        werte.prepend(spalten.front());
                    if (server)
                        werte.append(p->Kennung);
                    schritt = einfuegen(werte);
                    if (schritt) {
                        QVariantList stempel; // on a server
                        vergeben[p] = {einfuegen.zurueck(&stempel), stempel.value(0).toInt()};
                        schritt = kontakt.schreiben(vergeben[p].first, p);
                    }
                } else if (p->Status == Geaendert)
                    schritt =
                        aendern.eineZeile(
                            spalten + mitStempel(server, {int32_t{p->PersonenNummer}}, p->Stempel),
                            personText(*p)) &&
                        kontakt.schreiben(p->PersonenNummer, p);
                else if (p->Status == Geloescht)
                    schritt = loeschen.eineZeile(
                                  mitStempel(server, {int32_t{p->PersonenNummer}}, p->Stempel),
                                  personText(*p)) &&
                              kontakt.schreiben(p->PersonenNummer, nullptr);
                if (!schritt) {
                    veraltet = p;
                    return false;
                }
            }
            return s->Mitteilen(kPersonen, QStringLiteral("anbieter"));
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

int32_t TVeoDatenbank::NaechstePersonenNummer(TVeoFehler* fehler)
{
    int32_t naechste = 1;
    m_Speicher->Lesen(
        kPersonen, QStringLiteral("SELECT ") + naechstePersonenNummer(*m_Speicher), {},
        [&](const QSqlQuery& q) { naechste = q.value(0).toInt(); },
        QStringLiteral("Die Anbieternummern konnten nicht gelesen werden."), fehler);
    return naechste;
}

bool TVeoDatenbank::VergebenePersonenNummern(QSet<int32_t>& nummern, TVeoFehler* fehler)
{
    nummern.clear();
    return m_Speicher->Lesen(
        kPersonen,
        QStringLiteral("SELECT PersonenNummer FROM Personen UNION SELECT PersonenNummer FROM "
                       "Anbieter"),
        {}, [&](const QSqlQuery& q) { nummern.insert(q.value(0).toInt()); },
        QStringLiteral("Die Anbieternummern konnten nicht gelesen werden."), fehler);
}

bool TVeoDatenbank::PersonenAuffrischen(TVeoPersonenListe& personen, TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = m_Speicher;
    QSet<int32_t> vorhanden;
    const bool ok = s->LesenZeilen(
        kPersonen, personenAuswahl(*s), {},
        [&](const Datenzeile& z) {
            const int32_t nummer = z.Ganzzahl(0);
            vorhanden.insert(nummer);
            TVeoPersonen* p = personen.Suchen(nummer);
            if (!p) {
                p = personen.NeuePerson();
                p->PersonenNummer = nummer;
                p->Status = Unveraendert;
            }
            if (p->Status != Unveraendert)
                return; // a pending change of this place stays
            personLesen(*p, z);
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
