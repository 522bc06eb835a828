#pragma once
// Database access: the only code that reads and writes the four tables.
//
// Each save runs in one transaction over the files it touches, so it is
// written completely or not at all. A record's Status becomes Unveraendert
// (and a new record takes its assigned number) only after the commit. Every
// operation shows nothing: it returns false and fills *fehler (when given)
// with the message for the user; the records then keep their Status, and
// the next save writes them again. The lists and records are containers:
// only this reads and writes them. Its code lives in one file per table
// family (VeoDatenbankAnbieter, -Artikel, -Boersen, -Verkaeufe).

#include "data/VeoFormat.h"
#include "platform/Fehler.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TVeoArtikel;
class TVeoArtikelBestand;
class TVeoArtikelListe;
class TVeoPersonenListe;
class TVeoBoersenInfo;
class Datenspeicher;

// A sale to be closed, as the sales journal keeps it.
struct TVeoVerkaufsbeleg
{
    QString VerkaufsId; // made by the till when the sale opened; the same for every attempt
    QString Kasse;
    QDateTime Zeit;
    int32_t BoersenNummer = 0;
    std::vector<TVeoArtikel*> Artikel; // in the order scanned; not owned
    double Summe() const;
};

// A till's shift: the sales it closed between two handovers of its cash box.
struct TVeoSchicht
{
    QString Kasse;
    int32_t Nummer = 0; // counted per till and bazaar from 1
    QDateTime Beginn;   // invalid: since the bazaar began
    QDateTime Ende;     // invalid while it runs
    int32_t Verkaeufe = 0;
    double Summe = 0.0;
};

// One row of BoersenInfo.db with the turnover of the bazaar's sold articles.
struct TVeoBoersenZeile
{
    int32_t BoersenNummer = 0;
    QString Titel;
    TDateTime BoersenDatum = 0.0;
    TDateTime BoersenAbschlussDatum = 0.0;
    double AbgabeProzent = 0.0;
    double AbgabeBetrag = 0.0;
    bool BoerseActive = false;
    double Umsatz = 0.0; // the sold articles' prices, added in whole hundredths
};

// An article list taken in from a spreadsheet, kept with its articles so
// that the same content is recognised when it comes again.
struct TVeoImportVermerk
{
    QString Fingerabdruck; // of the file's content, with the vendor's number
    int32_t BoersenNummer = 0;
    int32_t PersonenNummer = 0;
    QString Datei; // its name, as the user knows it
    QDateTime Zeit;
    int32_t Artikel = 0; // the articles it brought
};

// A closed sale of the journal, as the sales list shows it.
struct TVeoVerkauf
{
    QString VerkaufsId;
    int32_t Beleg = 0; // 0: closed before receipts were numbered
    QString Kasse;
    QString Zeit; // as the journal keeps it (ISO, sorts as text)
    double Summe = 0.0;
    std::vector<int32_t> Artikel; // in the order scanned
};

// One article taken back from a closed sale.
struct TVeoStornoZeile
{
    QString StornoId;
    QString VerkaufsId;
    int32_t ArtikelNummer = 0;
    double Preis = 0.0;
    QString Kasse;
    QString Zeit;
    QString Grund;
};

// A cancellation to be written: articles of one closed sale taken back.
struct TVeoStorno
{
    QString StornoId; // made once it was confirmed; the same for every attempt
    QString VerkaufsId;
    int32_t BoersenNummer = 0;
    QString Kasse;
    QDateTime Zeit;
    QString Grund;
    std::vector<int32_t> Artikel;
};

// An article as a sale's receipt and the sales list show it.
struct TVeoArtikelZeile
{
    int32_t ArtikelNummer = 0;
    QString Beschreibung; // empty when the article is gone
    double Preis = 0.0;
    bool Verkauft = false;
};

class TVeoDatenbank
{
public:
    // Works on the store (not owned, it must outlive the object). The data
    // module makes the one database of a run over its store and hands it to
    // those who read or write the tables. ordner is the data folder of this
    // computer (vorhanden: false when it could not be created).
    TVeoDatenbank(Datenspeicher& speicher, const QString& ordner, bool vorhanden = true);
    TVeoDatenbank(const TVeoDatenbank&) = delete;
    TVeoDatenbank& operator=(const TVeoDatenbank&) = delete;

    // Reading fills the list anew; false with *fehler filled when it could
    // not be read. Writing writes every pending change of the list; false
    // with *fehler filled when nothing could be written.
    bool Laden(TVeoPersonenListe& liste, TVeoFehler* fehler = nullptr);
    bool Speichern(TVeoPersonenListe& liste, TVeoFehler* fehler = nullptr);
    // The same for vendors taken in from a list: a new vendor keeps its
    // number when no vendor and no link row has it at the moment of writing
    // (a gap too), and gets the next one otherwise.
    bool AnbieterImportSpeichern(TVeoPersonenListe& liste, TVeoFehler* fehler = nullptr);
    // The articles of one bazaar.
    bool Laden(TVeoArtikelBestand& liste, int32_t boersenNummer, TVeoFehler* fehler = nullptr);
    bool Speichern(TVeoArtikelBestand& liste, TVeoFehler* fehler = nullptr);
    // Writes new articles (Status Neu, each with its vendor) and the
    // vermerke of the files they came from in one transaction, on a server
    // with the notice that other places take up. As with Speichern, they
    // take their numbers only after the commit.
    bool ImportSpeichern(const std::vector<TVeoArtikel*>& neue,
                         const std::vector<TVeoImportVermerk>& vermerke,
                         TVeoFehler* fehler = nullptr);
    // When a file of this fingerprint was first taken into the bazaar;
    // *zeit invalid when never. False when the table cannot be read.
    bool FruehererImport(const QString& fingerabdruck, int32_t boersenNummer, QDateTime* zeit,
                         TVeoFehler* fehler = nullptr);
    // Links the articles to their vendors through Anbieter.db. A link row
    // whose article is not in the list, or whose vendor is not loaded, is
    // passed over (the article then stays without vendor).
    bool AnbieterZuordnen(TVeoArtikelBestand& artikel, TVeoPersonenListe& personen,
                          TVeoFehler* fehler = nullptr);
    // The active bazaar's row, or the defaults of a new bazaar (also when it
    // could not be read). The save inserts (Neu) or updates (Geaendert) the
    // row; the Status stays when it could not be written.
    bool Laden(TVeoBoersenInfo& info, TVeoFehler* fehler = nullptr);
    bool Speichern(TVeoBoersenInfo& info, TVeoFehler* fehler = nullptr);
    // Ends the active bazaar: writes info (no longer active, with its end
    // date) and keeps the vendors of its articles as they are now (for its
    // settlement later) in one transaction that first takes the bazaar's row, so that
    // no sale closes in between (a close waits, then finds it ended). The
    // end is refused, and *fehler says why, when another till than kasse
    // has a sale open, or when the sold articles on record are no longer
    // the verkauft articles for umsatz that the settlement counted.
    bool BoerseBeenden(TVeoBoersenInfo& info, int32_t verkauft, double umsatz, const QString& kasse,
                       TVeoFehler* fehler = nullptr);
    // The vendors of an ended bazaar as they were at its end (kept by
    // BoerseBeenden); *festgehalten false for a bazaar ended before they
    // were kept, whose settlement then takes today's vendors.
    bool AbschlussAnbieterLaden(TVeoPersonenListe& liste, int32_t boersenNummer, bool* festgehalten,
                                TVeoFehler* fehler = nullptr);
    // The message that another till's open sale keeps the bazaar from ending.
    static QString OffenerVerkaufText(const QStringList& kassen);
    // Every bazaar of the tables, ended or active, in ascending number.
    bool BoersenLaden(std::vector<TVeoBoersenZeile>& boersen, TVeoFehler* fehler = nullptr);
    // The number the tables give a new vendor: one more than the greatest
    // in Personen and in the link rows of Anbieter (a deleted vendor's link
    // rows stay, so a new vendor must not get such a number again). The
    // save gives the same, or the one shown when that is greater. 1 when
    // the tables cannot be read (*fehler says why).
    int32_t NaechstePersonenNummer(TVeoFehler* fehler = nullptr);
    // Every number a new vendor must not get: those of Personen and of
    // the link rows of Anbieter.
    bool VergebenePersonenNummern(QSet<int32_t>& nummern, TVeoFehler* fehler = nullptr);
    // True when the tables are on a server that other places change too.
    bool Geteilt() const;
    // Reads every page of the table files for damage (the start checks only
    // files that may have changed since the program last ended cleanly).
    // True when none is damaged; on a server, which checks its own, always.
    bool DateienPruefen(TVeoFehler* fehler = nullptr);
    // Brings one article (artikelNummer 0: every article of the bazaar) up
    // to date from a shared server: registered at another desk (added, with
    // its vendor), sold at another till, deleted elsewhere; price and text
    // unless this place has a pending edit. A single till's own tables
    // change nowhere else: then nothing is read.
    bool ArtikelAuffrischen(TVeoArtikelBestand& artikel, TVeoPersonenListe& personen,
                            int32_t artikelNummer, int32_t boersenNummer,
                            TVeoFehler* fehler = nullptr);
    // Brings the vendor list up to date from a shared server: vendors
    // registered elsewhere are added, changed ones take the server's state
    // (unless this place has a pending change), deleted ones are marked so.
    // Nothing for a single till.
    bool PersonenAuffrischen(TVeoPersonenListe& personen, TVeoFehler* fehler = nullptr);
    // A shared server keeps a row per till: its last sign of life and
    // whether it has a sale open. Nothing for a single till.
    bool KasseMelden(const QString& kasse, bool verkaufOffen, TVeoFehler* fehler = nullptr);
    // On a shared server: marks an unsold article of the bazaar as lying in
    // the open sale of kasse, before the scan adds it, so that no desk
    // deletes, moves or reprices it meanwhile. The marks of a till go when
    // its sale ends (KasseMelden) or with ArtikelFreigeben. Nothing for a
    // single till.
    bool ArtikelVormerken(int32_t artikelNummer, int32_t boersenNummer, const QString& kasse,
                          TVeoFehler* fehler = nullptr);
    bool ArtikelFreigeben(int32_t artikelNummer, const QString& kasse,
                          TVeoFehler* fehler = nullptr);
    // The other tills (not ausser) that have a sale open and were alive
    // within kKasseLebtSekunden; empty for a single till.
    QStringList OffeneVerkaeufe(const QString& ausser, TVeoFehler* fehler = nullptr);
    static constexpr int kKasseLebtSekunden = 30;
    // Closes a sale in one transaction: its journal row and, per article,
    // the sold flag set only where it is still clear. When an article was
    // sold in the meantime (at another till), nothing is written, *verkauft
    // points to that article and *fehler names it and the till. A sale whose
    // journal row exists already (an earlier attempt did commit although
    // its answer was lost) counts as closed and is not written again.
    // *belegNummer gets the sale's receipt number (0 for a sale closed
    // before receipts were numbered).
    bool VerkaufSpeichern(const TVeoVerkaufsbeleg& beleg, TVeoFehler* fehler = nullptr,
                          TVeoArtikel** verkauft = nullptr, int32_t* belegNummer = nullptr);
    // The receipt number of a sale of the journal; 0 when it has none or
    // cannot be read.
    int32_t BelegDesVerkaufs(const QString& verkaufsId);
    // The till and time of the latest sale in the journal that holds the
    // article; false when none does or the journal cannot be read.
    bool VerkaufDesArtikels(int32_t artikelNummer, QString* kasse, QDateTime* zeit);
    // The running shift of kasse in the bazaar: the sales it has closed
    // since its cash box was last handed over.
    bool SchichtLesen(const QString& kasse, int32_t boersenNummer, TVeoSchicht& schicht,
                      TVeoFehler* fehler = nullptr);
    // Ends the running shift of kasse at ende and fills schicht with what
    // it counted, in one transaction that first takes the bazaar's row: a
    // close in progress at that till ends before and is counted, one that
    // comes later belongs to the next shift.
    bool SchichtBeenden(const QString& kasse, int32_t boersenNummer, const QDateTime& ende,
                        TVeoSchicht& schicht, TVeoFehler* fehler = nullptr);
    // The tills that closed sales in the bazaar, by name.
    QStringList KassenDerBoerse(int32_t boersenNummer, TVeoFehler* fehler = nullptr);
    // True when the journal holds a sale with this id (false also when it
    // cannot be read: then *fehler says why).
    bool VerkaufVorhanden(const QString& verkaufsId, TVeoFehler* fehler = nullptr);
    // On a shared server: marks those articles of the list sold that a till
    // sold meanwhile (sales tell the other places nothing). True at once on
    // a data folder; false when the server cannot be asked (*fehler says why).
    bool VerkaufteAuffrischen(const TVeoArtikelListe& artikel, TVeoFehler* fehler = nullptr);
    // The closed sales of a bazaar, newest first (by receipt number; those
    // closed before receipts were numbered last, by time), at most
    // hoechstens of them (0: all), and its cancelled articles (in the order
    // written).
    bool VerkaeufeLesen(int32_t boersenNummer, std::vector<TVeoVerkauf>& verkaeufe,
                        std::vector<TVeoStornoZeile>& stornos, TVeoFehler* fehler = nullptr,
                        int hoechstens = 0);
    // The articles with these numbers, in the order given.
    bool ArtikelZeilenLesen(const std::vector<int32_t>& nummern,
                            std::vector<TVeoArtikelZeile>& zeilen, TVeoFehler* fehler = nullptr);
    // Takes articles back from a closed sale in one transaction: a row per
    // article in Stornos and its sold flag cleared, so that it can be sold
    // again. The sale's row stays as it is. Refused (nothing written, *fehler
    // says why) when the bazaar has ended, an article is not in the sale or
    // was taken back from it already, or its flag is not set. A cancellation
    // whose rows exist already (its answer was lost) counts as written.
    // *betrag gets the amount to pay back. Articles of bestand (may be null)
    // that were taken back are unsold there too.
    bool StornoSpeichern(const TVeoStorno& storno, double* betrag, TVeoArtikelBestand* bestand,
                         TVeoFehler* fehler = nullptr);
    // The articles of the bazaar whose sold flag is not what its journal
    // says (sold by one more sale than cancelled): empty when all agree.
    // Only articles that the journal names are compared.
    bool JournalAbweichungen(int32_t boersenNummer, std::vector<int32_t>& abweichend,
                             TVeoFehler* fehler = nullptr);
    // The statistics of a bazaar (VeoDatenbankStatistik): the journal
    // grouped by the hour of the day (Zeit's "yyyy-MM-ddTHH") or by till.
    // A group holds its sales and the cancellations made then or there (a
    // cancellation pays back at its own till and time), amounts added in
    // whole hundredths; ordered by key.
    enum class JournalNach
    {
        Stunde,
        Kasse
    };
    struct JournalGruppe
    {
        QString Schluessel; // "2026-03-14T10", or the till's name
        int32_t Verkaeufe = 0;
        double Summe = 0.0;  // of the sales
        int32_t Stornos = 0; // cancelled articles
        double StornoSumme = 0.0;
    };
    bool JournalLesen(int32_t boersenNummer, JournalNach nach, std::vector<JournalGruppe>& gruppen,
                      TVeoFehler* fehler = nullptr);

    // The data folder when it could not be created (reported then); empty
    // when it exists.
    QString FehlenderDatenordner() const { return m_OrdnerVorhanden ? QString() : m_Ordner; }
    // The data folder of this computer (the open sale is kept there).
    QString Ordner() const { return m_Ordner; }

private:
    // The one write of vendors; nummernBehalten: see AnbieterImportSpeichern.
    bool personenSchreiben(TVeoPersonenListe& liste, bool nummernBehalten, TVeoFehler* fehler);
    // The one write of articles: every pending change of offen, and the
    // vermerke of an import, in one transaction.
    bool artikelSchreiben(const std::vector<TVeoArtikel*>& offen, bool verknuepfungen,
                          const std::vector<TVeoImportVermerk>& vermerke, TVeoFehler* fehler);

    Datenspeicher* m_Speicher; // not owned
    QString m_Ordner;
    bool m_OrdnerVorhanden;
};
