/*
 * Reads spreadsheet files of two kinds, vendors' article lists and registration lists, checks each
 * row, and writes the accepted rows to the tables. For an article list, Pruefen finds the header
 * row by its description and price columns and settles the vendor from the rows above the header
 * and the vendor chosen by the user. It then checks each row and fingerprints the file, so that a
 * repeat import in the same bazaar is noticed. Importieren creates the articles of the good rows,
 * saves them together with one record per file, and undoes its changes in memory if saving fails;
 * AbgelehnteSpeichern writes the rejected rows as CSV. For a registration list, Pruefen matches
 * rows to vendors by initials, nummernVergeben assigns numbers, and Importieren creates or updates
 * vendors and restores them if saving fails.
 */
#include "VeoImport.h"

#include "VeoAnbieterVerwaltung.h"
#include "VeoArtikelListe.h"
#include "VeoExport.h"
#include "VeoFormat.h"

#include "platform/Tabellendatei.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <optional>

using Tabellendatei::Kopfschluessel;

namespace {

// The header texts a column is known by, as Kopfschluessel gives them.
const QStringList kBeschreibung{QStringLiteral("beschreibung"), QStringLiteral("bezeichnung"),
                                QStringLiteral("artikel")};
// The lists are compared with Kopfschluessel's form of a header text. spalte takes the first
// column whose key is in the list.
const QStringList kPreis{QStringLiteral("preis"), QStringLiteral("betrag"), QStringLiteral("vk")};
// This list serves both as a column of a registration list and as a key in the rows above an
// article list's header.
const QStringList kNummer{QStringLiteral("anbieternr"), QStringLiteral("anbieternummer"),
                          QStringLiteral("nummer"), QStringLiteral("nr")};
const QStringList kInitialen{QStringLiteral("initialen")};

// Prices are checked in hundredths: 10 is 0,10.
constexpr qint64 kMindestRappen = 10;        // 0,10
constexpr qint64 kHoechstRappen = 9'999'990; // 99.999,90

// An absent column (-1) or a row shorter than the column gives an empty text, so missing cells
// read as blank.
QString text(const TabellenZeile& zeile, int spalte)
{
    if (spalte < 0 || spalte >= static_cast<int>(zeile.Zellen.size()))
        return {};
    return zeile.Zellen[static_cast<size_t>(spalte)].Text.trimmed();
}

// nullptr for an absent column or a short row; callers test it before reading Zahl or Text.
const TabellenZelle* zelle(const TabellenZeile& zeile, int spalte)
{
    if (spalte < 0 || spalte >= static_cast<int>(zeile.Zellen.size()))
        return nullptr;
    return &zeile.Zellen[static_cast<size_t>(spalte)];
}

// The row as it stood, without the empty cells at its end.
QStringList zellen(const TabellenZeile& zeile)
{
    // Blank trailing cells are dropped, so the same row saved with more empty cells gives the same
    // list for the fingerprint and the rejected-rows file.
    QStringList texte;
    for (const TabellenZelle& z : zeile.Zellen)
        texte.append(z.Text);
    while (!texte.isEmpty() && texte.last().trimmed().isEmpty())
        texte.removeLast();
    return texte;
}

// The first column whose header is one of schluessel; -1 when none.
int spalte(const TabellenZeile& zeile, const QStringList& schluessel)
{
    for (size_t i = 0; i < zeile.Zellen.size(); ++i)
        if (schluessel.contains(Kopfschluessel(zeile.Zellen[i].Text)))
            return static_cast<int>(i);
    return -1;
}

QString dateiName(const QString& pfad)
{
    return QFileInfo(pfad).fileName();
}

// Too long for the tables, which keep kTextLaenge UTF-16 units: a text that
// passes is stored whole.
bool zuLang(const QString& text)
{
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as
    // two.
    return text.size() > TVeoFormat::kTextLaenge;
}

// --- prices ------------------------------------------------------------

QString preisBereich(qint64 rappen)
{
    // An empty result means the price is in range. preisAusText passes -1 to get the "smaller"
    // message for a negative price.
    if (rappen < kMindestRappen)
        return QStringLiteral("Der Preis ist kleiner als 0,10.");
    if (rappen > kHoechstRappen)
        return QStringLiteral("Der Preis ist höher als 99.999,90.");
    return {};
}

QString zuVieleStellen(const QString& text)
{
    return QStringLiteral("Der Preis „%1“ hat mehr als zwei Nachkommastellen.").arg(text);
}

// "1.250,00", "1,250.00", "1.250": a German "1.250" means 1250.
bool tausenderTrenner(const QString& t)
{
    // gruppen requires digits followed by groups of a separator and three digits, and it counts
    // only when the text holds at least two separators ("1.250,00"). punkt catches a single point
    // before exactly three digits ("1.250"). "1,250" matches neither and later fails as having too
    // many decimals.
    static const QRegularExpression gruppen(QStringLiteral("^-?\\d+([.,]\\d{3})+([.,]\\d*)?$"));
    static const QRegularExpression punkt(QStringLiteral("^-?\\d+\\.\\d{3}$"));
    const qsizetype trenner = t.count(QLatin1Char('.')) + t.count(QLatin1Char(','));
    return (trenner > 1 && gruppen.match(t).hasMatch()) || punkt.match(t).hasMatch();
}

// A price typed as text: "2,50", "2.50", "2,50 €", "2 €", "2,-".
std::optional<qint64> preisAusText(const QString& roh, QString* fehler)
{
    static const QRegularExpression leer(QStringLiteral("\\s"));
    static const QRegularExpression waehrung(
        QStringLiteral("^(€|eur|chf|sfr\\.?|fr\\.?)|(€|eur|chf|sfr\\.?|fr\\.?)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression strich(QStringLiteral("[.,]-{1,2}$"));
    static const QRegularExpression zahl(QStringLiteral("^(-?)(\\d*)(?:[.,](\\d*))?$"));
    fehler->clear();
    QString t = roh;
    // Whitespace is removed first, then a currency at the start or end, then a trailing ",-". So
    // "2,50 €" becomes "2,50", "EUR 3" becomes "3", and "2,-" becomes "2".
    t.remove(leer).remove(waehrung).remove(strich);
    const QRegularExpressionMatch m = zahl.match(t);
    // The checks run in order and only the first error is reported. Thousands separators are
    // tested before the general form because zahl would misread "1.250".
    if (tausenderTrenner(t))
        *fehler = QStringLiteral("Der Preis „%1“ enthält ein Tausendertrennzeichen; bitte ohne "
                                 "schreiben (etwa 1250,00).")
                      .arg(roh.trimmed());
    else if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        *fehler = QStringLiteral("„%1“ ist kein Preis.").arg(roh.trimmed());
    else if (!m.captured(1).isEmpty())
        *fehler = preisBereich(-1);
    else if (m.captured(3).size() > 2)
        *fehler = zuVieleStellen(roh.trimmed());
    else if (m.captured(2).size() > 9)
        *fehler = preisBereich(kHoechstRappen + 1);
    if (!fehler->isEmpty())
        return std::nullopt;
    // "2,5" gives 2·100 plus "5" padded to "50", so 250. "2" gives 200, since the empty decimals
    // pad to "00".
    return m.captured(2).toLongLong() * 100 +
           (m.captured(3) + QStringLiteral("00")).left(2).toLongLong();
}

// The price of the cell in hundredths, or the reason in *fehler.
std::optional<qint64> preisLesen(const TabellenZelle* zelle, QString* fehler)
{
    // A cell counts as empty only when it holds no number and its text is blank.
    if (!zelle || (!zelle->Zahl && zelle->Text.trimmed().isEmpty())) {
        *fehler = QStringLiteral("Der Preis fehlt.");
        return std::nullopt;
    }
    std::optional<qint64> rappen;
    if (zelle->Zahl) {
        // A numeric cell is used as stored; its text is used only in the message.
        const double hundertstel = *zelle->Zahl * 100.0;
        // The bound keeps llround far from overflow; anything that large is reported as above the
        // maximum.
        if (!std::isfinite(hundertstel) || std::abs(hundertstel) > 1e12) {
            *fehler = preisBereich(kHoechstRappen + 1);
            return std::nullopt;
        }
        // A stored 2.4999999999 is 2,50; a real third decimal is no price.
        if (std::abs(hundertstel - std::round(hundertstel)) > 1e-6) {
            *fehler = zuVieleStellen(zelle->Text.trimmed());
            return std::nullopt;
        }
        // After the tolerance check, llround only removes the binary noise (2.4999999999 gives
        // 250).
        rappen = std::llround(hundertstel);
    } else {
        rappen = preisAusText(zelle->Text, fehler);
        if (!rappen)
            return std::nullopt;
    }
    *fehler = preisBereich(*rappen);
    if (!fehler->isEmpty())
        return std::nullopt;
    return rappen;
}

QString beschreibungFehler(const QString& beschreibung)
{
    if (beschreibung.isEmpty())
        return QStringLiteral("Die Beschreibung fehlt.");
    if (zuLang(beschreibung))
        return QStringLiteral("Die Beschreibung ist länger als %1 Zeichen.")
            .arg(TVeoFormat::kTextLaenge);
    return {};
}

// --- the vendor a file names ---------------------------------------------

// A number as a cell holds it: 12, "012", 12.0; 0 when it is none.
int32_t ganzeZahl(const TabellenZelle& zelle)
{
    // A numeric cell must hold a whole number from 1 to below 1e9. A text goes through toInt, so
    // "012" gives 12, while the text "12.0", 0 and negatives give 0.
    if (zelle.Zahl) {
        const double z = *zelle.Zahl;
        return z >= 1 && z < 1e9 && z == std::floor(z) ? static_cast<int32_t>(z) : 0;
    }
    bool ok = false;
    const int wert = zelle.Text.trimmed().toInt(&ok);
    return ok && wert > 0 ? wert : 0;
}

// What the rows above the header say: a cell with a key, its value in the
// next cell of the row that holds anything.
struct Nennung
{
    // Nummer points into the table's cell, so a Nennung must not outlive the Tabelle it came from.
    const TabellenZelle* Nummer = nullptr;
    QString Initialen;
};

// Only the rows above the header are scanned. The first number and the first initials found are
// kept, since later keys are skipped once a value is set. A key with nothing to its right is
// passed over.
Nennung nennung(const Tabelle& tabelle, size_t kopf)
{
    Nennung n;
    for (size_t z = 0; z < kopf; ++z) {
        const auto& zellen = tabelle.Zeilen[z].Zellen;
        for (size_t i = 0; i < zellen.size(); ++i) {
            const QString schluessel = Kopfschluessel(zellen[i].Text);
            const bool nummer = kNummer.contains(schluessel) && !n.Nummer;
            const bool initialen = kInitialen.contains(schluessel) && n.Initialen.isEmpty();
            if (!nummer && !initialen)
                continue;
            for (size_t j = i + 1; j < zellen.size(); ++j) {
                if (zellen[j].Text.trimmed().isEmpty() && !zellen[j].Zahl)
                    continue;
                if (nummer)
                    n.Nummer = &zellen[j];
                else
                    n.Initialen = zellen[j].Text.trimmed();
                break;
            }
        }
    }
    return n;
}

QString anbieterText(const TVeoPersonen& p)
{
    return QStringLiteral("%1 (%2)").arg(int32_t{p.PersonenNummer}).arg(p.Initialen);
}

// Initials are compared by their InitialenSchluessel form. Deleted vendors are skipped, and the
// first match is returned.
TVeoPersonen* lebenderMitInitialen(const TVeoPersonenListe& personen, const QString& initialen)
{
    const QString schluessel = TVeoPersonenListe::InitialenSchluessel(initialen);
    for (int32_t i = 0; i < personen.Anzahl(); ++i) {
        TVeoPersonen* p = personen.Person(i);
        if (p->Status != Geloescht &&
            TVeoPersonenListe::InitialenSchluessel(p->Initialen) == schluessel)
            return p;
    }
    return nullptr;
}

// The vendor of the file, or the reason in *fehler.
TVeoPersonen* anbieterBestimmen(const TVeoPersonenListe& personen, const Nennung& n,
                                TVeoPersonen* gewaehlt, QString* fehler)
{
    // The checks run in order: the named number must belong to a living vendor, the initials must
    // belong to one, both must be the same vendor, and that vendor must be the one chosen, if any.
    TVeoPersonen* genannt = nullptr;
    if (n.Nummer) {
        const int32_t nummer = ganzeZahl(*n.Nummer);
        if (nummer == 0) {
            *fehler = QStringLiteral("Die Anbieternummer „%1“ in der Datei ist keine Nummer.")
                          .arg(n.Nummer->Text.trimmed());
            return nullptr;
        }
        genannt = personen.Suchen(nummer);
        if (!genannt || genannt->Status == Geloescht) {
            *fehler = QStringLiteral("Die Datei nennt den Anbieter Nr. %1, den es nicht gibt.")
                          .arg(nummer);
            return nullptr;
        }
    }
    if (!n.Initialen.isEmpty()) {
        TVeoPersonen* mitInitialen = lebenderMitInitialen(personen, n.Initialen);
        if (!mitInitialen) {
            *fehler = QStringLiteral("Die Datei nennt die Initialen „%1“, die kein Anbieter hat.")
                          .arg(n.Initialen);
            return nullptr;
        }
        if (genannt && genannt != mitInitialen) {
            *fehler = QStringLiteral("Die Datei nennt die Anbieternummer %1 und die Initialen "
                                     "„%2“; sie gehören zu verschiedenen Anbietern (%3 und %4).")
                          .arg(int32_t{genannt->PersonenNummer})
                          .arg(n.Initialen, anbieterText(*genannt), anbieterText(*mitInitialen));
            return nullptr;
        }
        genannt = mitInitialen;
    }
    // gewaehlt is the vendor the caller passes; a file that names someone else is refused rather
    // than reassigned.
    if (genannt && gewaehlt && genannt != gewaehlt) {
        *fehler = QStringLiteral("Die Datei gehört dem Anbieter %1, gewählt ist aber der "
                                 "Anbieter %2.")
                      .arg(anbieterText(*genannt), anbieterText(*gewaehlt));
        return nullptr;
    }
    if (!genannt && !gewaehlt) {
        *fehler = QStringLiteral("Die Datei nennt keinen Anbieter (weder Anbieternummer noch "
                                 "Initialen). Bitte wählen Sie den Anbieter, dem die Liste "
                                 "gehört.");
        return nullptr;
    }
    // When the file names no one, the chosen vendor is taken.
    return genannt ? genannt : gewaehlt;
}

// Over the vendor's number and the texts of the rows as read: the same list
// saved again (with other time stamps in its file) gives the same.
QString fingerabdruck(int32_t nummer, const Tabelle& tabelle)
{
    // The vendor's number comes first, so the same list checked for another vendor gets another
    // fingerprint. One byte marks each row and another each cell, so ["ab"] and ["a","b"] hash
    // differently. Rows above the header count as well.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(nummer));
    for (const TabellenZeile& zeile : tabelle.Zeilen) {
        hash.addData(QByteArrayView("\x1e", 1));
        for (const QString& text : zellen(zeile)) {
            hash.addData(QByteArrayView("\x1f", 1));
            hash.addData(text.toUtf8());
        }
    }
    // The fingerprint is the SHA-256 digest written as lowercase hex.
    return QString::fromLatin1(hash.result().toHex());
}

int lebendeArtikel(const TVeoPersonen& p)
{
    int n = 0;
    for (int32_t i = 0; i < p.ArtikelListe.Anzahl(); ++i)
        n += p.ArtikelListe.Artikel(i)->Status != Geloescht;
    return n;
}

// --- the list sent back --------------------------------------------------

// A row as the settlement's CSV files write theirs (TVeoExport), an amount
// as typed ("-2,50") left as it is rather than marked as text.
QString csvZeile(const QStringList& felder)
{
    // A field of digits, points and commas with an optional leading minus stays as typed. Anything
    // else goes through Text, so "=1+1" gets an apostrophe.
    static const QRegularExpression zahl(QStringLiteral("^-?[\\d.,]+$"));
    QStringList texte;
    for (const QString& f : felder)
        texte.append(zahl.match(f).hasMatch() ? f : TVeoExport::Text(f));
    return TVeoExport::Zeile(texte) + QStringLiteral("\r\n");
}

} // namespace

// --- article lists -----------------------------------------------------------

int TVeoImportDatei::Gute() const
{
    return static_cast<int>(std::count_if(Zeilen.begin(), Zeilen.end(),
                                          [](const auto& z) { return z.Fehler.isEmpty(); }));
}

int TVeoImportDatei::Fehlerhafte() const
{
    return static_cast<int>(Zeilen.size()) - Gute();
}

// A file can be imported when it has no file error, has a vendor and has at least one good row. A
// file imported before also needs TrotzdemImportieren.
bool TVeoImportDatei::Importierbar() const
{
    return Fehler.isEmpty() && Anbieter && Gute() > 0 &&
           (!FruehererImport.isValid() || TrotzdemImportieren);
}

TVeoArtikelImport::TVeoArtikelImport(TVeoDatenbank& db, TVeoPersonenListe& personen,
                                     TVeoArtikelBestand& artikel, const TVeoBoersenInfo& info)
    : m_Db(db), m_Personen(personen), m_Artikel(artikel), m_Info(info)
{
}

QStringList TVeoArtikelImport::DateienIm(const QString& ordner)
{
    QStringList muster;
    // There is one wildcard pattern for each extension that Tabellendatei reads.
    for (const QString& endung : Tabellendatei::Endungen())
        muster.append(QStringLiteral("*.") + endung);
    QStringList dateien;
    const QDir dir(ordner);
    // "~$…" and ".~lock…" are the lock files of open spreadsheets.
    for (const QString& name :
         dir.entryList(muster, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (!name.startsWith(QLatin1String("~$")) && !name.startsWith(QLatin1Char('.')))
            dateien.append(dir.filePath(name));
    return dateien;
}

TVeoImportDatei TVeoArtikelImport::Pruefen(const QString& pfad, TVeoPersonen* anbieter)
{
    Tabelle tabelle;
    QString fehler;
    if (!Tabellendatei::Lesen(pfad, tabelle, &fehler, kBeschreibung + kPreis)) {
        TVeoImportDatei datei;
        datei.Pfad = pfad;
        datei.Fehler = fehler;
        return datei;
    }
    return Pruefen(pfad, tabelle, anbieter);
}

TVeoImportDatei TVeoArtikelImport::Pruefen(const QString& pfad, const Tabelle& tabelle,
                                           TVeoPersonen* anbieter)
{
    TVeoImportDatei datei;
    datei.Pfad = pfad;
    size_t kopf = 0;
    int beschreibung = -1, preis = -1;
    // The header is the first row that has both a description and a price column. The rows above
    // it may name the vendor.
    for (; kopf < tabelle.Zeilen.size(); ++kopf) {
        beschreibung = spalte(tabelle.Zeilen[kopf], kBeschreibung);
        preis = spalte(tabelle.Zeilen[kopf], kPreis);
        if (beschreibung >= 0 && preis >= 0)
            break;
    }
    if (kopf == tabelle.Zeilen.size()) {
        datei.Fehler = QStringLiteral("In „%1“ fehlt die Kopfzeile mit den Spalten "
                                      "„Beschreibung“ und „Preis“.")
                           .arg(dateiName(pfad));
        return datei;
    }
    // When no vendor can be settled, datei.Fehler holds the reason and no rows are read.
    datei.Anbieter = anbieterBestimmen(m_Personen, nennung(tabelle, kopf), anbieter, &datei.Fehler);
    if (!datei.Anbieter)
        return datei;

    for (size_t z = kopf + 1; z < tabelle.Zeilen.size(); ++z) {
        const TabellenZeile& zeile = tabelle.Zeilen[z];
        const TabellenZelle* preisZelle = zelle(zeile, preis);
        TVeoImportZeile neu;
        neu.Zeile = zeile.Nummer;
        neu.Beschreibung = text(zeile, beschreibung);
        // These rows are neither kept nor reported.
        if (neu.Beschreibung.isEmpty() && text(zeile, preis).isEmpty() &&
            !(preisZelle && preisZelle->Zahl))
            continue; // blank as far as an article goes
        neu.Zellen = zellen(zeile);
        QString preisFehler;
        const std::optional<qint64> rappen = preisLesen(preisZelle, &preisFehler);
        // Preis is set only when the price was read. A row with an error is still kept, with its
        // texts, for the rejected-rows list.
        if (rappen)
            neu.Preis = static_cast<double>(*rappen) / 100.0;
        neu.PreisText = preisZelle ? preisZelle->Text.trimmed() : QString();
        // Both messages are joined; trimmed drops the blank when either is empty.
        neu.Fehler =
            (beschreibungFehler(neu.Beschreibung) + QLatin1Char(' ') + preisFehler).trimmed();
        datei.Zeilen.push_back(std::move(neu));
    }
    // BisherigeArtikel is the vendor's article count before this import.
    datei.BisherigeArtikel = lebendeArtikel(*datei.Anbieter);
    datei.Fingerabdruck = fingerabdruck(datei.Anbieter->PersonenNummer, tabelle);
    TVeoFehler f;
    // FruehererImport is filled in when the same fingerprint was imported into this bazaar before.
    // A database error becomes the file's error, which makes the file not importable.
    if (!m_Db.FruehererImport(datei.Fingerabdruck, m_Info.BoersenNummer, &datei.FruehererImport,
                              &f))
        datei.Fehler = f.Text();
    return datei;
}

bool TVeoArtikelImport::Importieren(std::vector<TVeoImportDatei>& dateien, int* geschrieben,
                                    TVeoFehler* fehler)
{
    if (geschrieben)
        *geschrieben = 0;
    // Articles always go into the active bazaar; without one, or with number 0, nothing is
    // written.
    if (!m_Info.BoerseActive || m_Info.BoersenNummer == 0)
        return Fehlschlag(fehler, {QString(), QStringLiteral("Es wurde nichts importiert."),
                                   QStringLiteral("Es ist keine Börse aktiv. Artikel werden "
                                                  "immer in die aktive Börse importiert; bitte "
                                                  "starten Sie zuerst die Börse."),
                                   QString()});
    const QDateTime jetzt = QDateTime::currentDateTime();
    std::vector<TVeoArtikel*> neue;
    std::vector<TVeoImportVermerk> vermerke;
    std::vector<TVeoImportDatei*> geschriebene;
    QSet<QString> schonDabei;
    std::vector<TVeoImportDatei*> doppelt; // the same content twice in one import
    for (TVeoImportDatei& d : dateien) {
        // A second file with a fingerprint already taken in this call is marked as imported now,
        // so Importierbar refuses it. It is listed in doppelt so that the mark can be undone if
        // saving fails. A file already marked or overridden by the user is left alone.
        if (schonDabei.contains(d.Fingerabdruck) && !d.TrotzdemImportieren &&
            !d.FruehererImport.isValid()) {
            d.FruehererImport = jetzt;
            doppelt.push_back(&d);
        }
        if (!d.Importierbar())
            continue;
        // Only files that are written add their fingerprint, so a refused first copy does not
        // block a later one.
        schonDabei.insert(d.Fingerabdruck);
        geschriebene.push_back(&d);
        int anzahl = 0;
        for (const TVeoImportZeile& z : d.Zeilen) {
            if (!z.Fehler.isEmpty())
                continue;
            TVeoArtikel* a = m_Artikel.NeuerArtikel();
            a->Beschreibung = z.Beschreibung;
            a->Preis = z.Preis;
            a->BoersenNummer = m_Info.BoersenNummer;
            a->Anbieter = d.Anbieter;
            a->Status = Neu;
            neue.push_back(a);
            ++anzahl;
        }
        // Each written file gets one record: fingerprint, bazaar, vendor, file name, time and
        // count. Because Importierbar requires a good row, anzahl is at least 1.
        vermerke.push_back({d.Fingerabdruck, m_Info.BoersenNummer, d.Anbieter->PersonenNummer,
                            dateiName(d.Pfad), jetzt, anzahl});
    }
    // With no file importable, this counts as success and *geschrieben stays 0.
    if (vermerke.empty())
        return true;
    // Articles and records are saved in one call. On failure the new articles are removed from
    // m_Artikel and the duplicate marks are cleared, so the lists in memory are as before.
    if (!m_Db.ImportSpeichern(neue, vermerke, fehler)) {
        for (TVeoArtikel* a : neue)
            m_Artikel.Loeschen(a);
        for (TVeoImportDatei* d : doppelt)
            d->FruehererImport = QDateTime();
        return false;
    }
    // The vendors' lists get the articles only after a successful save, so a failed save never
    // touches them.
    for (TVeoArtikel* a : neue)
        a->Anbieter->ArtikelListe.Hinzufuegen(a);
    for (TVeoImportDatei* d : geschriebene) {
        // Written files are marked as imported now, so calling again with the same list does not
        // import them a second time unless the user confirms anew.
        d->FruehererImport = jetzt;
        d->TrotzdemImportieren = false;
    }
    if (geschrieben)
        *geschrieben = static_cast<int>(neue.size());
    return true;
}

bool TVeoArtikelImport::AbgelehnteSpeichern(const std::vector<TVeoImportDatei>& dateien,
                                            const QString& pfad, QString* fehler)
{
    QString inhalt =
        csvZeile({QStringLiteral("Datei"), QStringLiteral("Zeile"), QStringLiteral("Beschreibung"),
                  QStringLiteral("Preis"), QStringLiteral("Fehler")});
    // A file error gives one row with empty line, description and price. Every rejected row of the
    // file follows it.
    for (const TVeoImportDatei& d : dateien) {
        if (!d.Fehler.isEmpty())
            inhalt += csvZeile({dateiName(d.Pfad), QString(), QString(), QString(), d.Fehler});
        for (const TVeoImportZeile& z : d.Zeilen)
            if (!z.Fehler.isEmpty())
                inhalt += csvZeile({dateiName(d.Pfad), QString::number(z.Zeile), z.Beschreibung,
                                    z.PreisText, z.Fehler});
    }
    QSaveFile datei(pfad);
    QByteArray bytes("\xEF\xBB\xBF"); // Excel reads UTF-8 only with its mark
    bytes += inhalt.toUtf8();
    // The whole content is written in one step and committed only when complete; a failure leaves
    // any earlier file as it was.
    if (datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size() && datei.commit())
        return true;
    if (fehler)
        *fehler = QStringLiteral("Die Liste der abgelehnten Zeilen konnte nicht als „%1“ "
                                 "gespeichert werden: %2")
                      .arg(QDir::toNativeSeparators(pfad), datei.errorString());
    return false;
}

// --- registration lists --------------------------------------------------------

namespace {

// The columns of a registration list, by the headers they are known by.
struct AnbieterSpalten
{
    // A column missing from the header stays -1 and reads as blank in every row.
    int Nummer = -1, Initialen = -1, Name = -1, Vorname = -1, Strasse = -1, Plz = -1, Ort = -1,
        Telefon = -1, EMail = -1;

    explicit AnbieterSpalten(const TabellenZeile& kopf)
    {
        Nummer = spalte(kopf, kNummer);
        Initialen = spalte(kopf, kInitialen);
        Name = spalte(kopf, {QStringLiteral("name"), QStringLiteral("nachname")});
        Vorname = spalte(kopf, {QStringLiteral("vorname")});
        Strasse = spalte(kopf, {QStringLiteral("strasse"), QStringLiteral("adresse")});
        Plz = spalte(kopf, {QStringLiteral("plz"), QStringLiteral("postleitzahl")});
        Ort = spalte(kopf, {QStringLiteral("ort"), QStringLiteral("wohnort")});
        Telefon = spalte(kopf, {QStringLiteral("telefon"), QStringLiteral("tel"),
                                QStringLiteral("telefonnummer")});
        EMail = spalte(kopf, {QStringLiteral("email"), QStringLiteral("emailadresse"),
                              QStringLiteral("mail")});
    }
};

bool leer(const TabellenZeile& zeile)
{
    // A row with no cells also counts as empty.
    return std::all_of(zeile.Zellen.begin(), zeile.Zellen.end(), [](const TabellenZelle& z) {
        return z.Text.trimmed().isEmpty() && !z.Zahl;
    });
}

// The texts of the row; the reasons it cannot be taken as they are.
QStringList anbieterLesen(const TabellenZeile& zeile, const AnbieterSpalten& s,
                          TVeoAnbieterImportZeile& z)
{
    z.Zeile = zeile.Nummer;
    z.Zellen = zellen(zeile);
    z.Initialen = text(zeile, s.Initialen);
    z.Name = text(zeile, s.Name);
    z.Vorname = text(zeile, s.Vorname);
    z.Strasse = text(zeile, s.Strasse);
    z.Plz = text(zeile, s.Plz);
    z.Ort = text(zeile, s.Ort);
    z.Telefon = text(zeile, s.Telefon);
    z.EMail = text(zeile, s.EMail);
    QStringList fehler;
    // Only the initials are required; the other fields may be empty but are limited in length.
    if (z.Initialen.isEmpty())
        fehler.append(QStringLiteral("Die Initialen fehlen."));
    const std::pair<const QString*, const char*> texte[] = {
        {&z.Initialen, "Die Initialen"}, {&z.Name, "Der Name"}, {&z.Vorname, "Der Vorname"},
        {&z.Strasse, "Die Strasse"},     {&z.Plz, "Die PLZ"},   {&z.Ort, "Der Ort"}};
    // Each field that is too long gets its own message. Telefon and EMail are checked by
    // TVeoAnbieterVerwaltung instead.
    for (const auto& [wert, name] : texte)
        if (zuLang(*wert))
            fehler.append(QStringLiteral("%1 ist länger als %2 Zeichen.")
                              .arg(QString::fromUtf8(name))
                              .arg(TVeoFormat::kTextLaenge));
    // An empty string from these checks means no error.
    for (const QString& f : {TVeoAnbieterVerwaltung::TelefonFehler(z.Telefon),
                             TVeoAnbieterVerwaltung::EMailFehler(z.EMail)})
        if (!f.isEmpty())
            fehler.append(f);
    return fehler;
}

// The texts of the row on the vendor; an empty cell keeps what it has.
void texteUebernehmen(const TVeoAnbieterImportZeile& z, TVeoPersonen& p)
{
    // Initialen and the number are not in this list: Importieren sets them on new vendors only.
    const std::pair<const QString*, QString*> felder[] = {
        {&z.Name, &p.Name}, {&z.Vorname, &p.Vorname}, {&z.Strasse, &p.Strasse}, {&z.Plz, &p.Plz},
        {&z.Ort, &p.Ort},   {&z.Telefon, &p.Telefon}, {&z.EMail, &p.EMail}};
    for (const auto& [von, nach] : felder)
        if (!von->isEmpty())
            *nach = *von;
}

} // namespace

int TVeoAnbieterImportDatei::Neue() const
{
    // Neue counts good rows without an existing vendor, and Vorhandene counts good rows that match
    // one. Every other row is counted as faulty.
    return static_cast<int>(std::count_if(Zeilen.begin(), Zeilen.end(), [](const auto& z) {
        return z.Fehler.isEmpty() && !z.Vorhanden;
    }));
}

int TVeoAnbieterImportDatei::Vorhandene() const
{
    return static_cast<int>(std::count_if(Zeilen.begin(), Zeilen.end(), [](const auto& z) {
        return z.Fehler.isEmpty() && z.Vorhanden;
    }));
}

int TVeoAnbieterImportDatei::Fehlerhafte() const
{
    return static_cast<int>(Zeilen.size()) - Neue() - Vorhandene();
}

TVeoAnbieterImport::TVeoAnbieterImport(TVeoDatenbank& db, TVeoPersonenListe& personen)
    : m_Db(db), m_Personen(personen)
{
}

TVeoAnbieterImportDatei TVeoAnbieterImport::Pruefen(const QString& pfad)
{
    Tabelle tabelle;
    QString fehler;
    if (!Tabellendatei::Lesen(pfad, tabelle, &fehler, kInitialen)) {
        TVeoAnbieterImportDatei datei;
        datei.Pfad = pfad;
        datei.Fehler = fehler;
        return datei;
    }
    return Pruefen(pfad, tabelle);
}

TVeoAnbieterImportDatei TVeoAnbieterImport::Pruefen(const QString& pfad, const Tabelle& tabelle)
{
    TVeoAnbieterImportDatei datei;
    datei.Pfad = pfad;
    // The header is the first row with an Initialen column; all other columns are optional.
    const auto kopf =
        std::find_if(tabelle.Zeilen.begin(), tabelle.Zeilen.end(),
                     [](const TabellenZeile& z) { return spalte(z, kInitialen) >= 0; });
    if (kopf == tabelle.Zeilen.end()) {
        datei.Fehler = QStringLiteral("In „%1“ fehlt die Kopfzeile mit der Spalte „Initialen“.")
                           .arg(dateiName(pfad));
        return datei;
    }
    QSet<int32_t> vergeben;
    TVeoFehler f;
    // The numbers in the tables and those in the list in memory, including new ones not yet saved,
    // count as taken.
    if (!m_Db.VergebenePersonenNummern(vergeben, &f)) {
        datei.Fehler = f.Text();
        return datei;
    }
    for (int32_t i = 0; i < m_Personen.Anzahl(); ++i)
        vergeben.insert(m_Personen.Person(i)->PersonenNummer);

    const AnbieterSpalten spalten(*kopf);
    QHash<QString, int> initialenZeile; // of the rows taken so far
    std::vector<int32_t> gewuenscht;    // the number each row asks for; 0: none
    for (auto z = kopf + 1; z != tabelle.Zeilen.end(); ++z) {
        if (leer(*z))
            continue;
        TVeoAnbieterImportZeile neu;
        QStringList fehler = anbieterLesen(*z, spalten, neu);
        const TabellenZelle* nummerZelle = zelle(*z, spalten.Nummer);
        int32_t nummer = 0;
        // A number cell that holds something but is not a positive integer is an error. A blank or
        // absent cell leaves nummer at 0, and a number is assigned later.
        if (nummerZelle && (nummerZelle->Zahl || !nummerZelle->Text.trimmed().isEmpty())) {
            nummer = ganzeZahl(*nummerZelle);
            if (nummer == 0)
                fehler.append(QStringLiteral("Die Nummer „%1“ ist keine Anbieternummer.")
                                  .arg(nummerZelle->Text.trimmed()));
        }
        const QString schluessel = TVeoPersonenListe::InitialenSchluessel(neu.Initialen);
        // A row with the initials of a living vendor is that vendor only when it names the same
        // number. Otherwise it is rejected, because initials must stay unique.
        if (TVeoPersonen* p = lebenderMitInitialen(m_Personen, neu.Initialen);
            p && !neu.Initialen.isEmpty()) {
            if (nummer == p->PersonenNummer)
                neu.Vorhanden = p;
            else
                fehler.append(QStringLiteral("Die Initialen „%1“ hat schon der Anbieter %2.")
                                  .arg(neu.Initialen, anbieterText(*p)));
        }
        // Duplicates within the file are checked only against error-free rows taken so far, so the
        // first good row with given initials is kept.
        if (!neu.Initialen.isEmpty() && initialenZeile.contains(schluessel))
            fehler.append(QStringLiteral("Die Initialen „%1“ stehen schon in Zeile %2.")
                              .arg(neu.Initialen)
                              .arg(initialenZeile.value(schluessel)));
        neu.Fehler = fehler.join(QLatin1Char(' '));
        if (neu.Fehler.isEmpty())
            initialenZeile.insert(schluessel, neu.Zeile);
        // gewuenscht runs parallel to datei.Zeilen, one entry per row. It is 0 for rows with
        // errors and for rows of existing vendors.
        gewuenscht.push_back(neu.Fehler.isEmpty() && !neu.Vorhanden ? nummer : 0);
        if (neu.Vorhanden)
            neu.Nummer = nummer;
        datei.Zeilen.push_back(std::move(neu));
    }
    nummernVergeben(datei, gewuenscht, vergeben);
    return datei;
}

void TVeoAnbieterImport::nummernVergeben(TVeoAnbieterImportDatei& datei,
                                         const std::vector<int32_t>& gewuenscht,
                                         QSet<int32_t> vergeben)
{
    // A number given keeps when free; the others follow the greatest used.
    int32_t naechste = 1;
    // The count starts above the greatest number taken: with {1, 2, 7} taken, naechste is 8.
    for (int32_t n : vergeben)
        naechste = std::max(naechste, n + 1);
    // In the first pass, free numbers are granted in row order. A later row asking for a number
    // just granted gets a new one in the second pass.
    for (size_t i = 0; i < datei.Zeilen.size(); ++i)
        if (gewuenscht[i] > 0 && !vergeben.contains(gewuenscht[i])) {
            datei.Zeilen[i].Nummer = gewuenscht[i];
            vergeben.insert(gewuenscht[i]);
            naechste = std::max(naechste, gewuenscht[i] + 1);
        }
    // Example: with {1, 2, 7} taken and rows asking for 3, 7 and none, row one keeps 3, row two
    // gets 8 with a note, and row three gets 9.
    for (size_t i = 0; i < datei.Zeilen.size(); ++i) {
        TVeoAnbieterImportZeile& z = datei.Zeilen[i];
        if (!z.Fehler.isEmpty() || z.Vorhanden || z.Nummer > 0)
            continue;
        z.Nummer = naechste++;
        if (gewuenscht[i] > 0)
            z.Hinweis = QStringLiteral("Die Nummer %1 ist schon vergeben; der Anbieter erhält "
                                       "die Nummer %2.")
                            .arg(gewuenscht[i])
                            .arg(z.Nummer);
    }
}

bool TVeoAnbieterImport::Importieren(TVeoAnbieterImportDatei& datei, bool aktualisieren, int* neu,
                                     int* aktualisiert, TVeoFehler* fehler)
{
    std::vector<TVeoPersonen*> neue;
    // The vendors changed, with what they held before, for a failed save.
    std::vector<std::pair<TVeoPersonen*, std::unique_ptr<TVeoPersonen>>> vorher;
    for (const TVeoAnbieterImportZeile& z : datei.Zeilen) {
        if (!z.Fehler.isEmpty())
            continue;
        TVeoPersonen* p = z.Vorhanden;
        // An existing vendor is changed only when aktualisieren is set; otherwise its row is
        // passed over.
        if (p && !aktualisieren)
            continue;
        if (p) {
            // A copy of the vendor and its status is kept so that a failed save can put both back.
            auto alt = std::make_unique<TVeoPersonen>();
            alt->Zuweisen(*p);
            alt->Status = p->Status;
            vorher.emplace_back(p, std::move(alt));
            p->Status = NachAenderung(p->Status);
        } else {
            p = m_Personen.NeuePerson();
            // New vendors take the row's number and initials; existing vendors keep their own.
            p->PersonenNummer = z.Nummer;
            p->Initialen = z.Initialen;
            neue.push_back(p);
        }
        // Non-empty cells overwrite the vendor's texts, while empty cells keep what the vendor
        // had.
        texteUebernehmen(z, *p);
    }
    // The whole vendor list is saved. On failure the new vendors are removed and the changed ones
    // restored, status included, so memory matches the tables again.
    if (!m_Db.AnbieterImportSpeichern(m_Personen, fehler)) {
        for (TVeoPersonen* p : neue)
            m_Personen.Loeschen(p);
        for (auto& [p, alt] : vorher) {
            p->Zuweisen(*alt);
            p->Status = alt->Status;
        }
        return false;
    }
    // The counts are set only on success; after a failure the out-parameters keep what they held.
    if (neu)
        *neu = static_cast<int>(neue.size());
    if (aktualisiert)
        *aktualisiert = static_cast<int>(vorher.size());
    return true;
}
