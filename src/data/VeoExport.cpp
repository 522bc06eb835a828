/*
 * Writes the settlement's two CSV files. Each public writer builds its rows as lists of texts,
 * with the header row first, and hands them to schreiben. schreiben joins each row through Zeile,
 * which quotes fields via feld, puts a UTF-8 byte order mark before the first row and commits the
 * result through QSaveFile. Texts typed by users go through Text before they become fields;
 * numbers and amounts formatted by TVeoFormat do not.
 */
#include "VeoExport.h"

#include "VeoAbrechnung.h"
#include "VeoFormat.h"
#include "VeoPersonenListe.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// A field without a semicolon, quote, CR or LF is returned as it is. Otherwise every quote is
// doubled and the whole field is wrapped in quotes: Sa;"x" gives "Sa;""x""".
QString feld(const QString& text)
{
    static const QString kSonder = QStringLiteral(";\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return kSonder.contains(c); }))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// An article number as a spreadsheet keeps it. Opened in Germany or
// Austria, 000042 becomes the number 42; the code as the labels and the
// closing report print it, *000042*, stays text with its zeros (a formula
// such as ="000042" would too, but is no value to sort or copy). The Swiss
// file keeps the digits alone, as it always had them.
QString artikelNummer(int32_t nummer)
{
    // The region is read on every call, so a region set while the program runs applies to the next
    // file written.
    if (TVeoFormat::Region() == TVeoRegion::Schweiz)
        return TVeoFormat::NummerText(nummer);
    return TVeoFormat().BarcodeText(nummer);
}

bool schreiben(const QString& pfad, const QList<QStringList>& zeilen, TVeoFehler* fehler)
{
    // The byte order mark is written once, before the header. Every row, including the last, ends
    // in CR LF.
    QByteArray inhalt("\xEF\xBB\xBF");
    for (const QStringList& z : zeilen)
        inhalt += (TVeoExport::Zeile(z) + QStringLiteral("\r\n")).toUtf8();
    QSaveFile datei(pfad);
    // The && chain stops at the first failing step. A short write counts as a failure, so commit
    // is reached only after all of inhalt was written.
    const bool ok = datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size() &&
                    datei.commit(); // unless committed, the temporary file is removed
    if (ok)
        return true;
    // The message shows the path with the platform's separators; it also serves as the name passed
    // to Fehlschlag.
    const QString name = QDir::toNativeSeparators(pfad);
    return Fehlschlag(
        fehler, {name, QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden.").arg(name),
                 QStringLiteral("Der Ordner ist nicht vorhanden, darf nicht beschrieben werden "
                                "oder ist voll. Es wurde nichts geschrieben. Bitte wählen Sie "
                                "einen anderen Ort."),
                 QString()});
}

} // namespace

namespace TVeoExport {

QString Text(const QString& text)
{
    static const QString kFormelAnfang = QStringLiteral("=+-@\t\r\n");
    // Only the first character decides: "-5" becomes '-5, while "a=b" stays as it is. An empty
    // text is returned unchanged.
    if (!text.isEmpty() && kFormelAnfang.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString Zeile(const QStringList& felder)
{
    QStringList q;
    q.reserve(felder.size());
    for (const QString& f : felder)
        q.append(feld(f));
    // There is no line end here; schreiben appends CR LF to each row.
    return q.join(QLatin1Char(';'));
}

bool AuszahlungslisteSchreiben(const QString& pfad, const TVeoBoersenInfo& info,
                               const TVeoArtikelListe& artikel, TVeoFehler* fehler)
{
    const TVeoFormat format;
    // The settlement groups the articles into Abschnitte, and each Abschnitt becomes one row in
    // the order the settlement gives.
    const TVeoAbrechnung abrechnung(info, artikel);
    QList<QStringList> zeilen{{QStringLiteral("Nr."), QStringLiteral("Initialen"),
                               QStringLiteral("Name"), QStringLiteral("Vorname"),
                               QStringLiteral("angeboten"), QStringLiteral("verkauft"),
                               QStringLiteral("Umsatz"), QStringLiteral("Auszahlung")}};
    for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
        // A null Anbieter marks the section of articles without a vendor. Its number, initials and
        // first name stay empty, and Name reads "Ohne Anbieter".
        const TVeoPersonen* p = a.Anbieter;
        // "angeboten" is the number of the section's articles, while "verkauft" is the
        // settlement's AnzahlVerkauft.
        zeilen.append({p ? QString::number(int32_t{p->PersonenNummer}) : QString(),
                       p ? Text(p->Initialen) : QString(),
                       p ? Text(p->Name) : QStringLiteral("Ohne Anbieter"),
                       p ? Text(p->Vorname) : QString(), QString::number(a.Artikel.size()),
                       QString::number(a.AnzahlVerkauft), format.PreisText(a.Umsatz),
                       format.PreisText(a.Auszahlung)});
    }
    return schreiben(pfad, zeilen, fehler);
}

bool ArtikelSchreiben(const QString& pfad, const TVeoArtikelListe& alle, TVeoFehler* fehler)
{
    const TVeoFormat format;
    // The list holds pointers into alle. Articles with status Geloescht are left out.
    std::vector<const TVeoArtikel*> artikel;
    for (int32_t i = 0; i < alle.Anzahl(); ++i)
        if (alle.Artikel(i)->Status != Geloescht)
            artikel.push_back(alle.Artikel(i));
    // stable_sort keeps the list's own order among articles that share a number.
    std::stable_sort(artikel.begin(), artikel.end(),
                     [](const TVeoArtikel* a, const TVeoArtikel* b) {
                         return a->ArtikelNummer < b->ArtikelNummer;
                     });
    QList<QStringList> zeilen{{QStringLiteral("Nr."), QStringLiteral("Beschreibung"),
                               QStringLiteral("Preis"), QStringLiteral("Verkauft"),
                               QStringLiteral("Anbieter-Nr."), QStringLiteral("Initialen")}};
    for (const TVeoArtikel* a : artikel) {
        const TVeoPersonen* p = a->Anbieter;
        zeilen.append({artikelNummer(a->ArtikelNummer), Text(a->Beschreibung),
                       format.PreisText(a->Preis),
                       a->Verkauft ? QStringLiteral("ja") : QStringLiteral("nein"),
                       p ? QString::number(int32_t{p->PersonenNummer}) : QString(),
                       p ? Text(p->Initialen) : QString()});
    }
    return schreiben(pfad, zeilen, fehler);
}

} // namespace TVeoExport
