#include "VeoSchema.h"

#include <algorithm>

namespace VeoSchema {

namespace {

const QString kNichtLeer = QStringLiteral("NOT NULL");

Spalte ganzzahl(const QString& name, const QString& bedingung = {})
{
    return {name, Typ::Ganzzahl, bedingung};
}

Spalte kommazahl(const QString& name, const QString& bedingung = {})
{
    return {name, Typ::Kommazahl, bedingung};
}

Spalte text(const QString& name, const QString& bedingung = {})
{
    return {name, Typ::Text, bedingung};
}

Spalte zaehler(const QString& name)
{
    Spalte s = ganzzahl(name);
    s.Zaehler = true;
    return s;
}

Spalte nurServer(Spalte s)
{
    s.NurServer = true;
    return s;
}

Spalte nachgetragen(Spalte s)
{
    s.Nachgetragen = true;
    return s;
}

// Where another place changes rows too, an UPDATE or DELETE finds its row
// only while nobody else has changed it since it was read.
Spalte stempel()
{
    return nurServer(ganzzahl(QStringLiteral("Stempel"), QStringLiteral("NOT NULL DEFAULT 0")));
}

// The id the place that made a new row gave it: a save repeated after its
// answer was lost finds the row instead of adding it again.
Spalte kennung()
{
    return nachgetragen(nurServer(text(QStringLiteral("Kennung"), QStringLiteral("UNIQUE"))));
}

// A vendor's texts, as Personen and the kept vendors of an ended bazaar hold them.
std::vector<Spalte> personenTexte()
{
    return {text(QStringLiteral("Initialen"), QStringLiteral("NOT NULL CHECK (Initialen <> '')")),
            text(QStringLiteral("Name")),
            text(QStringLiteral("Vorname")),
            text(QStringLiteral("Strasse")),
            text(QStringLiteral("Plz")),
            text(QStringLiteral("Ort"))};
}

template <typename... Teile> std::vector<Spalte> spalten(Teile&&... teile)
{
    std::vector<Spalte> alle;
    (
        [&](auto&& teil) {
            using T = std::decay_t<decltype(teil)>;
            if constexpr (std::is_same_v<T, Spalte>)
                alle.push_back(teil);
            else
                alle.insert(alle.end(), teil.begin(), teil.end());
        }(teile),
        ...);
    return alle;
}

std::vector<Tabelle> beschreiben()
{
    std::vector<Tabelle> alle;

    Tabelle boersen{
        QStringLiteral("BoersenInfo"),
        {zaehler(QStringLiteral("BoersenNummer")), text(QStringLiteral("Titel")),
         kommazahl(QStringLiteral("AbgabeBetrag")), kommazahl(QStringLiteral("AbgabeProzent")),
         text(QStringLiteral("BoersenDatum"),
              QStringLiteral("NOT NULL CHECK (BoersenDatum <> '')")),
         text(QStringLiteral("BoersenAbschlussDatum"),
              QStringLiteral("NOT NULL CHECK (BoersenAbschlussDatum <> '')")),
         ganzzahl(QStringLiteral("BoerseActive"), QStringLiteral("CHECK (BoerseActive IN (0, 1))")),
         stempel()}};
    boersen.Reihenfolge = QStringLiteral("BoersenNummer");
    alle.push_back(boersen);

    Tabelle personen{
        QStringLiteral("Personen"),
        spalten(ganzzahl(QStringLiteral("PersonenNummer"), QStringLiteral("NOT NULL PRIMARY KEY")),
                personenTexte(), stempel(), kennung())};
    personen.Reihenfolge = QStringLiteral("PersonenNummer");
    alle.push_back(personen);

    Tabelle artikel{QStringLiteral("Artikel"),
                    {zaehler(QStringLiteral("ArtikelNummer")),
                     text(QStringLiteral("Beschreibung"),
                          QStringLiteral("NOT NULL CHECK (Beschreibung <> '')")),
                     ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer),
                     kommazahl(QStringLiteral("Preis"), kNichtLeer),
                     ganzzahl(QStringLiteral("Verkauft"),
                              QStringLiteral("NOT NULL CHECK (Verkauft IN (0, 1))")),
                     stempel(), kennung()}};
    artikel.Reihenfolge = QStringLiteral("ArtikelNummer");
    artikel.ServerIndizes = {QStringLiteral("ArtikelBoerse ON Artikel (BoersenNummer)")};
    alle.push_back(artikel);

    // The link of an article to its vendor. The files order these rows by
    // SQLite's rowid; the server numbers them alike.
    const Spalte zeile = nurServer({QStringLiteral("rowid"), Typ::Laufnummer,
                                    QStringLiteral("GENERATED ALWAYS AS IDENTITY PRIMARY KEY")});
    Tabelle anbieter{QStringLiteral("Anbieter"),
                     {ganzzahl(QStringLiteral("ArtikelNummer"), kNichtLeer),
                      ganzzahl(QStringLiteral("PersonenNummer"), kNichtLeer), zeile}};
    anbieter.ServerIndizes = {QStringLiteral("AnbieterArtikel ON Anbieter (ArtikelNummer)")};
    alle.push_back(anbieter);

    // The sales journal: one row per closed sale, written in the same
    // transaction as the sold flags of its articles (numbers separated by
    // blanks, in the order they were scanned). Schicht: 0 while the sale
    // belongs to the till's running shift, then the number of the shift
    // whose slip counted it. Beleg: the receipt number, counting up per
    // bazaar across all tills (none for sales closed before it existed).
    Tabelle verkaeufe{
        QStringLiteral("Verkaeufe"),
        {text(QStringLiteral("VerkaufsId"), QStringLiteral("NOT NULL PRIMARY KEY")),
         text(QStringLiteral("Kasse"), kNichtLeer), text(QStringLiteral("Zeit"), kNichtLeer),
         ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer),
         kommazahl(QStringLiteral("Summe"), kNichtLeer),
         text(QStringLiteral("Artikel"), kNichtLeer),
         nachgetragen(ganzzahl(QStringLiteral("Schicht"), QStringLiteral("NOT NULL DEFAULT 0"))),
         nachgetragen(ganzzahl(QStringLiteral("Beleg")))}};
    verkaeufe.ServerIndizes = {
        QStringLiteral("VerkaeufeBeleg ON Verkaeufe (BoersenNummer, Beleg)")};
    alle.push_back(verkaeufe);

    // The cancelled articles: one row per article taken back from a closed
    // sale, which itself stays as it was. An article leaves a sale at most
    // once; the rows of one cancellation share its id (a cancellation
    // repeated after its answer was lost finds them).
    Tabelle stornos{
        QStringLiteral("Stornos"),
        {text(QStringLiteral("StornoId"), kNichtLeer),
         text(QStringLiteral("VerkaufsId"), kNichtLeer),
         ganzzahl(QStringLiteral("ArtikelNummer"), kNichtLeer),
         kommazahl(QStringLiteral("Preis"), kNichtLeer), text(QStringLiteral("Kasse"), kNichtLeer),
         text(QStringLiteral("Zeit"), kNichtLeer),
         ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer), text(QStringLiteral("Grund"))},
        QStringLiteral("VerkaufsId, ArtikelNummer")};
    stornos.ServerIndizes = {QStringLiteral("StornosId ON Stornos (StornoId)"),
                             QStringLiteral("StornosBoerse ON Stornos (BoersenNummer)")};
    alle.push_back(stornos);

    // The last receipt number of each bazaar on a server: the tills take
    // the next one in turn (a file's closes are one at a time anyway).
    Tabelle belegnummern{
        QStringLiteral("Belegnummern"),
        {ganzzahl(QStringLiteral("BoersenNummer"), QStringLiteral("NOT NULL PRIMARY KEY")),
         ganzzahl(QStringLiteral("Letzte"), kNichtLeer)}};
    belegnummern.NurServer = true;
    alle.push_back(belegnummern);

    // The ended shifts of the tills, one row per cash box handed over.
    alle.push_back(
        {QStringLiteral("Schichten"),
         {text(QStringLiteral("Kasse"), kNichtLeer),
          ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer),
          ganzzahl(QStringLiteral("Nummer"), kNichtLeer),
          text(QStringLiteral("Beginn"), kNichtLeer), text(QStringLiteral("Ende"), kNichtLeer),
          ganzzahl(QStringLiteral("Verkaeufe"), kNichtLeer),
          kommazahl(QStringLiteral("Summe"), kNichtLeer)},
         QStringLiteral("Kasse, BoersenNummer, Nummer")});

    // An ended bazaar's settlement keeps its vendors as they were at the end.
    alle.push_back(
        {QStringLiteral("BoersenAnbieter"),
         spalten(ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer),
                 ganzzahl(QStringLiteral("PersonenNummer"), kNichtLeer), personenTexte()),
         QStringLiteral("BoersenNummer, PersonenNummer")});

    // How a vendor is reached, beside its row: the vendors' own table keeps
    // the columns other programs know. A row only for a vendor with either.
    Tabelle kontakte{
        QStringLiteral("Kontakte"),
        {ganzzahl(QStringLiteral("PersonenNummer"), QStringLiteral("NOT NULL PRIMARY KEY")),
         text(QStringLiteral("Telefon")), text(QStringLiteral("EMail"))}};
    kontakte.Reihenfolge = QStringLiteral("PersonenNummer");
    alle.push_back(kontakte);

    // The article lists taken in from spreadsheets: a file whose content
    // comes again is recognised by its fingerprint within its bazaar.
    Tabelle importe{QStringLiteral("Importe"),
                    {text(QStringLiteral("Fingerabdruck"), kNichtLeer),
                     ganzzahl(QStringLiteral("BoersenNummer"), kNichtLeer),
                     ganzzahl(QStringLiteral("PersonenNummer"), kNichtLeer),
                     text(QStringLiteral("Datei")), text(QStringLiteral("Zeit"), kNichtLeer),
                     ganzzahl(QStringLiteral("Artikel"), kNichtLeer)}};
    importe.ServerIndizes = {
        QStringLiteral("ImporteFingerabdruck ON Importe (BoersenNummer, Fingerabdruck)")};
    alle.push_back(importe);

    // The tills on a server: the last sign of life and whether a sale is open.
    Tabelle kassen{
        QStringLiteral("Kassen"),
        {text(QStringLiteral("Name"), QStringLiteral("NOT NULL PRIMARY KEY")),
         {QStringLiteral("Herzschlag"), Typ::Zeitpunkt, QStringLiteral("NOT NULL DEFAULT now()")},
         ganzzahl(QStringLiteral("VerkaufOffen"), QStringLiteral("NOT NULL DEFAULT 0"))}};
    kassen.NurServer = true;
    alle.push_back(kassen);

    // The articles in the open sales of the tills: a desk may not delete,
    // move or reprice them meanwhile.
    Tabelle offene{
        QStringLiteral("OffeneArtikel"),
        {ganzzahl(QStringLiteral("ArtikelNummer"), QStringLiteral("NOT NULL PRIMARY KEY")),
         text(QStringLiteral("Kasse"), kNichtLeer)}};
    offene.NurServer = true;
    alle.push_back(offene);
    return alle;
}

QString typSql(const Spalte& s, bool server)
{
    switch (s.Art) {
    case Typ::Zeitpunkt:
        return server ? QStringLiteral("timestamptz") : QStringLiteral("TEXT");
    case Typ::Laufnummer:
        return server ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    case Typ::Ganzzahl:
        return server ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case Typ::Kommazahl:
        return server ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case Typ::Text:
        break;
    }
    return server ? QStringLiteral("text") : QStringLiteral("TEXT");
}

QString spalteSql(const Spalte& s, bool server)
{
    QString sql = s.Name + QLatin1Char(' ') + typSql(s, server);
    if (s.Zaehler)
        return sql + (server ? QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                             : QStringLiteral(" NOT NULL PRIMARY KEY AUTOINCREMENT"));
    if (!s.Bedingung.isEmpty())
        sql += QLatin1Char(' ') + s.Bedingung;
    return sql;
}

QString spaltenSql(const Tabelle& t, const std::vector<Spalte>& spalten, bool server)
{
    QStringList teile;
    for (const Spalte& s : spalten)
        teile.append(spalteSql(s, server));
    if (!t.Schluessel.isEmpty())
        teile.append(QStringLiteral("PRIMARY KEY (%1)").arg(t.Schluessel));
    return teile.join(QStringLiteral(", "));
}

} // namespace

std::vector<Spalte> Tabelle::DateiSpalten() const
{
    std::vector<Spalte> dateien;
    std::copy_if(Spalten.begin(), Spalten.end(), std::back_inserter(dateien),
                 [](const Spalte& s) { return !s.NurServer; });
    return dateien;
}

QStringList Tabelle::DateiSpaltenNamen() const
{
    QStringList namen;
    for (const Spalte& s : DateiSpalten())
        namen.append(s.Name);
    return namen;
}

const std::vector<Tabelle>& Tabellen()
{
    static const std::vector<Tabelle> alle = beschreiben();
    return alle;
}

const Tabelle& Von(const QString& name)
{
    const auto& alle = Tabellen();
    return *std::find_if(alle.begin(), alle.end(),
                         [&](const Tabelle& t) { return t.Name == name; });
}

QString DateiAnlegen(const Tabelle& tabelle)
{
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(tabelle.Name, spaltenSql(tabelle, tabelle.DateiSpalten(), false));
}

std::vector<std::pair<QString, QString>> DateiNachtraege(const Tabelle& tabelle)
{
    std::vector<std::pair<QString, QString>> nachtraege;
    for (const Spalte& s : tabelle.DateiSpalten())
        if (s.Nachgetragen)
            nachtraege.emplace_back(
                s.Name, QStringLiteral("ALTER TABLE \"%1\".%2 ADD COLUMN %3")
                            .arg(QStringLiteral("%1"), tabelle.Name, spalteSql(s, false)));
    return nachtraege;
}

QStringList ServerAnlegen()
{
    QStringList anweisungen;
    for (const Tabelle& t : Tabellen()) {
        anweisungen.append(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                               .arg(t.Name, spaltenSql(t, t.Spalten, true)));
        // Looked up first, so that a start takes no lock on the table.
        for (const Spalte& s : t.Spalten)
            if (s.Nachgetragen)
                anweisungen.append(
                    // (The catalogue itself: information_schema's view
                    // costs milliseconds a column at every start.)
                    QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE "
                                   "attrelid = to_regclass('%1') AND attname = '%2' AND NOT "
                                   "attisdropped) THEN ALTER TABLE %3 ADD COLUMN %4; END IF; "
                                   "END $$")
                        .arg(t.Name.toLower(), s.Name.toLower(), t.Name, spalteSql(s, true)));
        for (const QString& index : t.ServerIndizes)
            anweisungen.append(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index);
    }
    // Two desks storing the same initials at one moment: the second is
    // refused. Tables that hold such a pair already stay usable.
    anweisungen.append(QStringLiteral("DO $$ BEGIN CREATE UNIQUE INDEX IF NOT EXISTS "
                                      "PersonenInitialen ON Personen (%1); EXCEPTION WHEN "
                                      "unique_violation THEN NULL; END $$")
                           .arg(InitialenSchluesselSql(true)));
    return anweisungen;
}

QString InitialenSchluesselSql(bool server)
{
    // As TVeoPersonenListe::InitialenSchluessel: blanks at both ends cut,
    // a-z as capitals, every other character as it is (SQLite's upper()
    // changes only a-z).
    return server ? QStringLiteral("translate(btrim(Initialen, E' \\t\\n\\r\\f\\v'), "
                                   "'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')")
                  : QStringLiteral("upper(trim(Initialen, ' ' || char(9, 10, 11, 12, 13)))");
}

QMetaType::Type MetaTyp(Typ art)
{
    switch (art) {
    case Typ::Ganzzahl:
    case Typ::Laufnummer:
        return QMetaType::LongLong;
    case Typ::Kommazahl:
        return QMetaType::Double;
    case Typ::Text:
    case Typ::Zeitpunkt:
        break;
    }
    return QMetaType::QString;
}

} // namespace VeoSchema
