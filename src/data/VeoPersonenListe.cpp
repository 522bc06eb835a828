/*
 * Holds the vendors twice. m_Eigene owns them, and m_Personen holds the same pointers in display
 * order; uebernehmen and Loeschen keep both in step. m_Stand counts every change to the set, the
 * order or a person's number, and is handed to m_Index so a number lookup can tell when it is
 * stale. Text sorting and the initials check fold only ASCII letters to upper case.
 */
#include "VeoPersonenListe.h"

#include <algorithm>

// Copies only the data fields; Status and ArtikelListe stay as they are, so callers such as
// KopieHinzufuegen set Status themselves.
void TVeoPersonen::Zuweisen(const TVeoPersonen& quelle)
{
    PersonenNummer = quelle.PersonenNummer;
    Initialen = quelle.Initialen;
    Name = quelle.Name;
    Ort = quelle.Ort;
    Plz = quelle.Plz;
    Strasse = quelle.Strasse;
    Vorname = quelle.Vorname;
    Telefon = quelle.Telefon;
    EMail = quelle.EMail;
}

// Clears the back-pointers first, and only those still pointing here. It then removes from the end
// so each index stays valid.
void TVeoPersonen::ArtikelAbgeben()
{
    for (int32_t i = 0; i < ArtikelListe.Anzahl(); ++i)
        if (ArtikelListe.Artikel(i)->Anbieter == this)
            ArtikelListe.Artikel(i)->Anbieter = nullptr;
    while (ArtikelListe.Anzahl() > 0)
        ArtikelListe.EntfernenAn(ArtikelListe.Anzahl() - 1);
}

TVeoPersonenListe::~TVeoPersonenListe() = default;

TVeoPersonen* TVeoPersonenListe::uebernehmen(std::unique_ptr<TVeoPersonen> person)
{
    // The raw pointer is taken before the move, because person is empty afterwards.
    TVeoPersonen* p = person.get();
    p->PersonenNummer.Beobachten(&m_Stand); // a new number makes the index stale
    m_Eigene.push_back(std::move(person));
    m_Personen.push_back(p);
    // Each push is followed by a bump so a lookup built before it is treated as stale.
    ++m_Stand;
    return p;
}

TVeoPersonen* TVeoPersonenListe::NeuePerson()
{
    auto person = std::make_unique<TVeoPersonen>();
    person->Status = Neu;
    return uebernehmen(std::move(person));
}

TVeoPersonen* TVeoPersonenListe::KopieHinzufuegen(const TVeoPersonen* quelle)
{
    auto person = std::make_unique<TVeoPersonen>();
    person->Zuweisen(*quelle);
    person->Status = Neu;
    return uebernehmen(std::move(person));
}

// A pointer this list does not own is ignored. An owned person is in m_Personen as well, because
// uebernehmen adds to both.
void TVeoPersonenListe::Loeschen(TVeoPersonen* person)
{
    const auto eigen = std::find_if(m_Eigene.begin(), m_Eigene.end(),
                                    [person](const auto& p) { return p.get() == person; });
    if (eigen == m_Eigene.end())
        return;
    m_Personen.erase(std::find(m_Personen.begin(), m_Personen.end(), person));
    m_Eigene.erase(eigen);
    ++m_Stand;
}

// m_Index receives the current m_Stand and the list, so it can tell whether its lookup still
// matches the list.
TVeoPersonen* TVeoPersonenListe::Suchen(int32_t personenNummer) const
{
    return m_Index.Suchen(personenNummer, m_Stand, m_Personen,
                          [](const TVeoPersonen* e) { return int32_t{e->PersonenNummer}; });
}

// Starts at 0, so an empty list, or one with only non-positive numbers, gives 0.
int32_t TVeoPersonenListe::HoechstePersonenNummer() const
{
    int32_t hoechste = 0;
    for (const TVeoPersonen* p : m_Personen)
        hoechste = std::max<int32_t>(hoechste, p->PersonenNummer);
    return hoechste;
}

bool TVeoPersonenListe::InitialenExistieren(const TVeoPersonen* person) const
{
    // The counts come only from the list, so the person must be in it. A person outside the list
    // whose initials appear once in the list counts 1 and gives false.
    return InitialenDoppelt({person}) != nullptr;
}

const TVeoPersonen*
TVeoPersonenListe::InitialenDoppelt(const std::vector<const TVeoPersonen*>& geprueft) const
{
    // Persons marked Geloescht neither count nor are reported.
    QHash<QString, int> anzahl;
    for (const TVeoPersonen* p : m_Personen)
        if (p->Status != Geloescht)
            ++anzahl[InitialenSchluessel(p->Initialen)];
    // The first match in the order of geprueft is returned.
    for (const TVeoPersonen* p : geprueft)
        if (p->Status != Geloescht && anzahl.value(InitialenSchluessel(p->Initialen)) > 1)
            return p;
    return nullptr;
}

QString TVeoPersonenListe::InitialenSchluessel(const QString& initialen)
{
    // Trims and upper-cases only a–z: " ab" and "AB" give the same key, while "ä" and "Ä" do not.
    QString schluessel = initialen.trimmed();
    for (QChar& c : schluessel)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - (u'a' - u'A'));
    return schluessel;
}

int TVeoPersonenListe::TextVergleich(const QString& a, const QString& b)
{
    // Compares UTF-16 code units after ASCII folding, so "Ärger" (Ä is 0xC4) sorts after "Zabel".
    const auto falten = [](QChar c) -> int {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') ? u - (u'a' - u'A') : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = falten(a[i]) - falten(b[i]);
        if (d != 0)
            return d;
    }
    // On an equal prefix the shorter text comes first: "Mai" before "Maier".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void TVeoPersonenListe::Sortieren(const Vergleich& vergleich)
{
    // std::sort is not stable, so persons with equal fields may swap places on each sort.
    std::sort(m_Personen.begin(), m_Personen.end(),
              [&](const TVeoPersonen* a, const TVeoPersonen* b) { return vergleich(a, b) < 0; });
    // A new order also invalidates the index, like a change to the set does.
    ++m_Stand;
}

void TVeoPersonenListe::NachFeldSortieren(QString TVeoPersonen::*feld)
{
    Sortieren([feld](const TVeoPersonen* a, const TVeoPersonen* b) {
        return TextVergleich(a->*feld, b->*feld);
    });
}

void TVeoPersonenListe::NachInitialenSortieren()
{
    NachFeldSortieren(&TVeoPersonen::Initialen);
}

void TVeoPersonenListe::NachVornameSortieren()
{
    NachFeldSortieren(&TVeoPersonen::Vorname);
}

void TVeoPersonenListe::NachNameSortieren()
{
    NachFeldSortieren(&TVeoPersonen::Name);
}

void TVeoPersonenListe::NachPlzSortieren()
{
    NachFeldSortieren(&TVeoPersonen::Plz);
}

void TVeoPersonenListe::NachOrtSortieren()
{
    NachFeldSortieren(&TVeoPersonen::Ort);
}

void TVeoPersonenListe::NachNummerSortieren()
{
    Sortieren([](const TVeoPersonen* a, const TVeoPersonen* b) {
        // Gives -1, 0 or 1 by comparison, without the overflow that subtracting numbers could
        // cause.
        return (a->PersonenNummer > b->PersonenNummer) - (a->PersonenNummer < b->PersonenNummer);
    });
}

void TVeoPersonenListe::Leeren()
{
    // The pointer list is cleared before the owners, so it never holds destroyed persons.
    m_Personen.clear();
    m_Eigene.clear();
    m_Index.Leeren();
    ++m_Stand;
}
