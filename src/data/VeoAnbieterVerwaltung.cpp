/*
 * Carries out the vendor rules on a vendor list and a database that it refers to but does not own.
 * It numbers new vendors and copies, reverts a cancelled edit, decides whether a vendor may be
 * deleted, and checks telephone and e-mail texts. Every check returns a message for the user, and
 * an empty string means there is no objection. Loeschen applies LoeschenVerboten itself. It then
 * either marks a stored row or removes a record that was never stored.
 */
#include "VeoAnbieterVerwaltung.h"

#include "VeoDatenBank.h"

#include <algorithm>

// Takes the larger of the two candidates. Example: the list's highest is 12 and the database
// offers 15, giving 15. If an unsaved vendor 20 is in the list, the result is 21.
int32_t TVeoAnbieterVerwaltung::NaechsteNummer(TVeoFehler* fehler) const
{
    // A new vendor not yet stored holds its number in the list only.
    return std::max(m_Liste.HoechstePersonenNummer() + 1, m_Db.NaechstePersonenNummer(fehler));
}

TVeoPersonen* TVeoAnbieterVerwaltung::Erfassen(TVeoFehler* fehler)
{
    TVeoPersonen* person = m_Liste.NeuePerson();
    // Taken after the person was appended: its own 0 does not count.
    person->PersonenNummer = NaechsteNummer(fehler);
    return person;
}

TVeoPersonen* TVeoAnbieterVerwaltung::Kopieren(const TVeoPersonen& quelle, TVeoFehler* fehler)
{
    // As in Erfassen, the number is set after the copy is appended, so any number the copy carried
    // is overwritten.
    TVeoPersonen* kopie = m_Liste.KopieHinzufuegen(&quelle);
    kopie->PersonenNummer = NaechsteNummer(fehler);
    kopie->Status = Kopie;
    return kopie;
}

void TVeoAnbieterVerwaltung::Verwerfen(TVeoPersonen* person)
{
    // Removes the record directly, without the sold-article check or the Geloescht mark that
    // Loeschen applies.
    m_Liste.Loeschen(person);
}

// The status is taken before NachAenderung changes it, so that Abbrechen can restore both the
// values and the status.
TVeoAnbieterVerwaltung::Bearbeitung::Bearbeitung(TVeoPersonen& person)
    : m_Person(person), m_StatusVorher(person.Status)
{
    m_Vorher.Zuweisen(person);
    person.Status = NachAenderung(person.Status);
}

void TVeoAnbieterVerwaltung::Bearbeitung::Abbrechen()
{
    // Restoring the status also drops the change mark that the constructor set.
    m_Person.Zuweisen(m_Vorher);
    m_Person.Status = m_StatusVorher;
}

QString TVeoAnbieterVerwaltung::InitialenKonflikt(const TVeoPersonen& person) const
{
    return m_Liste.InitialenExistieren(&person)
               ? QStringLiteral("Die eingegebenen Initialen existieren bereits")
               : QString();
}

QString TVeoAnbieterVerwaltung::LoeschenVerboten(const TVeoPersonen& person) const
{
    TVeoFehler fehler;
    // Refreshes the sold flags from the database first, so that sales made at other tills count.
    // If the state cannot be read, the delete is refused with the read error as the reason.
    if (!m_Db.VerkaufteAuffrischen(person.ArtikelListe, &fehler))
        return fehler.Text();
    // A vendor's list holds the active bazaar's articles only.
    const int32_t verkauft = person.ArtikelListe.AnzahlVerkauft();
    if (verkauft == 0)
        return QString();
    // The count decides the wording: 1 gives "ein Artikel von ihm wurde", and 3 gives "3 Artikel
    // von ihm wurden".
    return QStringLiteral("Der Anbieter „%1“ kann nicht gelöscht werden: %2 in der laufenden "
                          "Börse verkauft, der Erlös wird ihm bei der Abrechnung noch "
                          "ausbezahlt.")
        .arg(person.Initialen, verkauft == 1
                                   ? QStringLiteral("ein Artikel von ihm wurde")
                                   : QStringLiteral("%1 Artikel von ihm wurden").arg(verkauft));
}

QString TVeoAnbieterVerwaltung::LoeschenFrage(const TVeoPersonen& person)
{
    return QStringLiteral("Wollen Sie den Anbieter „%1“ wirklich löschen?").arg(person.Initialen);
}

bool TVeoAnbieterVerwaltung::Loeschen(TVeoPersonen* person)
{
    // The check is repeated here, so a caller that skipped LoeschenVerboten still cannot delete a
    // vendor with sales.
    if (!LoeschenVerboten(*person).isEmpty())
        return false;
    if (HatZeile(person->Status)) {
        person->Status = Geloescht; // the row goes with the next save
        return true;
    }
    // Never stored: nothing to delete in the table.
    person->ArtikelAbgeben();
    // ArtikelAbgeben, just before this, detaches the articles, so that none of them still points
    // at the record the list takes out.
    m_Liste.Loeschen(person);
    return true;
}

QString TVeoAnbieterVerwaltung::TelefonFehler(const QString& telefon)
{
    if (telefon.isEmpty())
        return QString();
    static const QString kZeichen = QStringLiteral(" +/-().");
    int ziffern = 0;
    // The first character outside the digits and the allowed signs ends the check. A '+' counts
    // only at index 0: "+41 79" passes, while "079+1" fails.
    for (int i = 0; i < telefon.size(); ++i) {
        const QChar c = telefon.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++ziffern;
        else if (!kZeichen.contains(c) || (c == QLatin1Char('+') && i > 0))
            return QStringLiteral("„%1“ ist keine Telefonnummer. Erlaubt sind Ziffern, "
                                  "Leerzeichen und + / - ( ), das + nur am Anfang.")
                .arg(telefon);
    }
    // The length counts the separators too, but the minimum counts digits only. "079 123" has 6
    // digits and passes, while "12-34-5" has 5 and fails.
    if (ziffern < 6 || telefon.size() > kTelefonLaenge)
        return QStringLiteral("„%1“ ist keine Telefonnummer. Bitte geben Sie die Nummer mit "
                              "Vorwahl ein (6 bis %2 Zeichen).")
            .arg(telefon)
            .arg(kTelefonLaenge);
    return QString();
}

QString TVeoAnbieterVerwaltung::EMailFehler(const QString& email)
{
    if (email.isEmpty())
        return QString();
    // With no '@', at is -1 and domain is the whole text; the at > 0 test rejects that case, just
    // as it rejects "@x.de".
    const int at = email.indexOf(QLatin1Char('@'));
    const QString domain = email.mid(at + 1);
    const bool leerzeichen =
        std::any_of(email.begin(), email.end(), [](QChar c) { return c.isSpace(); });
    const bool gut = at > 0 && email.count(QLatin1Char('@')) == 1 && !leerzeichen &&
                     email.size() <= kEMailLaenge && domain.contains(QLatin1Char('.')) &&
                     !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.')) &&
                     !domain.contains(QStringLiteral(".."));
    return gut ? QString()
               : QStringLiteral("„%1“ ist keine E-Mail-Adresse. Bitte geben Sie sie in der Form "
                                "name@beispiel.de ein.")
                     .arg(email);
}
