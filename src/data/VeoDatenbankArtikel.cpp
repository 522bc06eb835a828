// The articles: Artikel.db and their links to vendors in Anbieter.db.

#include "VeoDatenbankIntern.h"

#include <QUuid>

using namespace DatenbankIntern;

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

// Rows of one table, many to a statement (einfuegen ends with VALUES): a
// list taken in brings thousands. The blocks have a few sizes only, halving
// from the largest, so that few statements are kept prepared; nachBlock
// sees the row id of each block's last row, its first row and its rows.
static bool inBloecken(Datenspeicher& s, const QString& tabelle, const QString& einfuegen,
                       qsizetype spalten, const QVariantList& werte,
                       const std::function<void(qint64, qsizetype, qsizetype)>& nachBlock = {})
{
    constexpr qsizetype kGroessterBlock = 128; // 512 values stay below SQLite's limit
    const QString zeile = QLatin1Char('(') +
                          QStringList(spalten, QStringLiteral("?")).join(QStringLiteral(", ")) +
                          QLatin1Char(')');
    QString sql;
    qsizetype blockZeilen = 0;
    const qsizetype alle = werte.size() / spalten;
    for (qsizetype erste = 0; erste < alle;) {
        qsizetype zeilen = kGroessterBlock;
        while (zeilen > alle - erste)
            zeilen /= 2;
        if (zeilen != blockZeilen) {
            sql = einfuegen + QStringList(zeilen, zeile).join(QStringLiteral(", "));
            blockZeilen = zeilen;
        }
        qint64 letzte = 0;
        if (!s.Einfuegen(tabelle, sql, werte.constData() + erste * spalten, zeilen * spalten,
                         &letzte))
            return false;
        if (nachBlock)
            nachBlock(letzte, erste, zeilen);
        erste += zeilen;
    }
    return true;
}

static bool vermerkeSchreiben(Datenspeicher& s, const std::vector<TVeoImportVermerk>& vermerke)
{
    if (vermerke.empty())
        return true;
    Anweisung vermerken(s, kImporte,
                        QStringLiteral("INSERT INTO Importe (Fingerabdruck, BoersenNummer, "
                                       "PersonenNummer, Datei, Zeit, Artikel) VALUES (?, ?, ?, ?, "
                                       "?, ?)"));
    for (const TVeoImportVermerk& v : vermerke)
        if (!vermerken({v.Fingerabdruck, v.BoersenNummer, v.PersonenNummer, v.Datei,
                        v.Zeit.toString(Qt::ISODate), v.Artikel}))
            return false;
    return true;
}

bool TVeoDatenbank::Laden(TVeoArtikelBestand& liste, int32_t boersenNummer, TVeoFehler* fehler)
{
    liste.Leeren();
    Datenspeicher* s = m_Speicher;
    const bool ok = s->LesenZeilen(
        kArtikel,
        QStringLiteral("SELECT Preis, Verkauft, ArtikelNummer, Beschreibung, "
                       "BoersenNummer, %1 FROM Artikel WHERE "
                       "BoersenNummer = ? ORDER BY ArtikelNummer")
            .arg(stempelSpalte(*s)),
        {boersenNummer},
        [&](const Datenzeile& z) {
            TVeoArtikel* a = liste.NeuerArtikel();
            a->Preis = z.Zahl(0);
            a->Verkauft = z.Ganzzahl(1) != 0;
            a->ArtikelNummer = z.Ganzzahl(2);
            a->Beschreibung = z.Text(3);
            a->BoersenNummer = z.Ganzzahl(4);
            a->Stempel = z.Ganzzahl(5);
            a->Status = Unveraendert;
        },
        QStringLiteral("Die Artikel konnten nicht geladen werden."), fehler);
    return ok;
}

bool TVeoDatenbank::Speichern(TVeoArtikelBestand& liste, TVeoFehler* fehler)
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
    return offen.empty() || artikelSchreiben(offen, verknuepfungen, {}, fehler);
}

bool TVeoDatenbank::ImportSpeichern(const std::vector<TVeoArtikel*>& neue,
                                    const std::vector<TVeoImportVermerk>& vermerke,
                                    TVeoFehler* fehler)
{
    if (neue.empty() && vermerke.empty())
        return true;
    return artikelSchreiben(neue, true, vermerke, fehler);
}

bool TVeoDatenbank::FruehererImport(const QString& fingerabdruck, int32_t boersenNummer,
                                    QDateTime* zeit, TVeoFehler* fehler)
{
    *zeit = QDateTime();
    return m_Speicher->Lesen(
        kImporte,
        QStringLiteral("SELECT min(Zeit) FROM Importe WHERE BoersenNummer = ? AND "
                       "Fingerabdruck = ?"),
        {boersenNummer, fingerabdruck},
        [&](const QSqlQuery& q) {
            *zeit = QDateTime::fromString(q.value(0).toString(), Qt::ISODate);
        },
        QStringLiteral("Es konnte nicht nachgesehen werden, ob die Liste schon importiert "
                       "wurde."),
        fehler);
}

bool TVeoDatenbank::artikelSchreiben(const std::vector<TVeoArtikel*>& offen, bool verknuepfungen,
                                     const std::vector<TVeoImportVermerk>& vermerke,
                                     TVeoFehler* fehler)
{
    Datenspeicher* s = m_Speicher;

    std::vector<int32_t> neueNummern(offen.size(), 0);
    std::vector<int32_t> neueStempel(offen.size(), 0);
    const bool server = s->Geteilt();
    TVeoArtikel* veraltet = nullptr; // the record whose change found no row
    QString offenAn;                 // the till whose open sale holds veraltet
    TVeoFehler f;
    QStringList tabellen =
        verknuepfungen ? QStringList{kArtikel, kAnbieter} : QStringList{kArtikel};
    if (!vermerke.empty())
        tabellen.append(kImporte);
    const bool ok = s->Schreiben(
        tabellen,
        [&] {
            // On a server an article whose row an earlier save wrote
            // although its answer was lost is found by its id: it takes
            // this save's fields and its link row is written anew. In the
            // files the new articles are written in blocks.
            std::optional<Anweisung> einfuegen;
            if (server)
                einfuegen.emplace(
                    *s, kArtikel,
                    QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, Preis, "
                                   "Verkauft, Kennung) VALUES (?, ?, ?, ?, ?) ON CONFLICT "
                                   "(Kennung) DO UPDATE SET Beschreibung = "
                                   "EXCLUDED.Beschreibung, BoersenNummer = "
                                   "EXCLUDED.BoersenNummer, Preis = EXCLUDED.Preis, Stempel "
                                   "= Artikel.Stempel + 1 RETURNING ArtikelNummer, Stempel, "
                                   "xmax <> 0"));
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
            QVariantList neueVerknuepfungen; // article and vendor of each new article
            QVariantList dateiNeue;          // in the files: the new articles' columns
            std::vector<size_t> dateiNeueIndex;
            for (size_t i = 0; i < offen.size(); ++i) {
                TVeoArtikel* a = offen[i];
                const QVariantList spalten{text25(a->Beschreibung), a->BoersenNummer, a->Preis,
                                           a->Verkauft ? 1 : 0};
                if (a->Status == Neu || a->Status == Kopie) {
                    if (!server) {
                        dateiNeue += spalten;
                        dateiNeueIndex.push_back(i);
                        continue;
                    }
                    if (a->Kennung.isEmpty())
                        a->Kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    if (!(*einfuegen)(spalten + QVariantList{a->Kennung}))
                        return false;
                    QVariantList weitere; // the stamp, and whether the row was there
                    neueNummern[i] = einfuegen->zurueck(&weitere);
                    neueStempel[i] = weitere.value(0).toInt();
                    if (weitere.value(1).toBool() && !alleEntknuepfen({neueNummern[i]}))
                        return false;
                    // An article without vendor gets no link row.
                    if (a->Anbieter)
                        neueVerknuepfungen << neueNummern[i]
                                           << int32_t{a->Anbieter->PersonenNummer};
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
            // A block's rows take the numbers up to the last one in their
            // order: the file's counter gives each the next (AUTOINCREMENT),
            // and this write holds the file alone.
            const auto numerieren = [&](qint64 letzteId, qsizetype erste, qsizetype zeilen) {
                const auto letzte = static_cast<int32_t>(letzteId);
                for (qsizetype k = 0; k < zeilen; ++k) {
                    const size_t i = dateiNeueIndex[static_cast<size_t>(erste + k)];
                    neueNummern[i] = letzte - static_cast<int32_t>(zeilen - 1 - k);
                    if (const TVeoPersonen* p = offen[i]->Anbieter)
                        neueVerknuepfungen << neueNummern[i] << int32_t{p->PersonenNummer};
                }
            };
            return inBloecken(*s, kArtikel,
                              QStringLiteral("INSERT INTO Artikel (Beschreibung, BoersenNummer, "
                                             "Preis, Verkauft) VALUES "),
                              4, dateiNeue, numerieren) &&
                   inBloecken(*s, kAnbieter,
                              QStringLiteral("INSERT INTO Anbieter (ArtikelNummer, "
                                             "PersonenNummer) VALUES "),
                              2, neueVerknuepfungen) &&
                   vermerkeSchreiben(*s, vermerke) &&
                   s->Mitteilen(kArtikel, QStringLiteral("artikel"));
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
    Datenspeicher* s = m_Speicher;
    return s->LesenZeilen(
        kAnbieter,
        QStringLiteral("SELECT ArtikelNummer, PersonenNummer FROM Anbieter ORDER BY rowid"), {},
        [&](const Datenzeile& z) {
            TVeoArtikel* a = artikel.Suchen(z.Ganzzahl(0));
            if (!a)
                return; // an article of another bazaar, or deleted
            TVeoPersonen* p = personen.Suchen(z.Ganzzahl(1));
            if (!p)
                return; // the vendor was deleted: the article has none
            a->Anbieter = p;
            p->ArtikelListe.Hinzufuegen(a);
        },
        QStringLiteral("Die Artikel konnten ihren Anbietern nicht zugeordnet werden."), fehler);
}

bool TVeoDatenbank::ArtikelAuffrischen(TVeoArtikelBestand& artikel, TVeoPersonenListe& personen,
                                       int32_t artikelNummer, int32_t boersenNummer,
                                       TVeoFehler* fehler)
{
    if (!Geteilt())
        return true;
    Datenspeicher* s = m_Speicher;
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
        // Taken back from its sale elsewhere (a change newer than the one
        // known here cleared the flag). An article of this till's open sale
        // is sold here only: the server's row has not changed since.
        if (!z.verkauft && a->Verkauft && z.stempel > a->Stempel)
            a->Verkauft = false;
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
    Datenspeicher* s = m_Speicher;
    return s->Lesen(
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
