#include "VeoAnbieterVerwaltung.h"

#include "VeoDatenBank.h"

#include <algorithm>

int32_t TVeoAnbieterVerwaltung::NaechsteNummer(TVeoFehler* fehler) const
{
    const int32_t verknuepft = TVeoDatenbank().HoechsteVerknuepftePersonenNummer(fehler);
    return std::max(m_Liste.HoechstePersonenNummer(), verknuepft) + 1;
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
    TVeoPersonen* kopie = m_Liste.KopieHinzufuegen(&quelle);
    kopie->PersonenNummer = NaechsteNummer(fehler);
    kopie->Status = Kopie;
    return kopie;
}

void TVeoAnbieterVerwaltung::Verwerfen(TVeoPersonen* person)
{
    m_Liste.Loeschen(person);
}

TVeoAnbieterVerwaltung::Bearbeitung::Bearbeitung(TVeoPersonen& person)
    : m_Person(person), m_StatusVorher(person.Status)
{
    m_Vorher.Zuweisen(person);
    person.Status = NachAenderung(person.Status);
}

void TVeoAnbieterVerwaltung::Bearbeitung::Abbrechen()
{
    m_Person.Zuweisen(m_Vorher);
    m_Person.Status = m_StatusVorher;
}

QString TVeoAnbieterVerwaltung::InitialenKonflikt(const TVeoPersonen& person) const
{
    QString meldung;
    m_Liste.InitialenExistieren(&person, &meldung);
    return meldung;
}

void TVeoAnbieterVerwaltung::Loeschen(TVeoPersonen* person)
{
    if (HatZeile(person->Status)) {
        person->Status = Geloescht; // the row goes with the next save
        return;
    }
    // Never stored: nothing to delete in the table.
    person->ArtikelAbgeben();
    m_Liste.Loeschen(person);
}
