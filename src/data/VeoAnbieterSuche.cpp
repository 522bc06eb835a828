#include "VeoAnbieterSuche.h"

#include "VeoPersonenListe.h"

namespace {

// Letters that carry no accent to drop but are written with two letters or
// another letter when a keyboard lacks them.
bool ersatz(char16_t u, QString& ziel)
{
    switch (u) {
    case u'ß':
    case u'\u1E9E': // capital sharp s
        ziel += QLatin1String("ss");
        return true;
    case u'æ':
    case u'Æ':
        ziel += QLatin1String("ae");
        return true;
    case u'œ':
    case u'Œ':
        ziel += QLatin1String("oe");
        return true;
    case u'ø':
    case u'Ø':
        ziel += QLatin1Char('o');
        return true;
    case u'ł':
    case u'Ł':
        ziel += QLatin1Char('l');
        return true;
    case u'đ':
    case u'Đ':
        ziel += QLatin1Char('d');
        return true;
    default:
        return false;
    }
}

// One character beyond ASCII: its canonical decomposition without the
// combining marks, lower case.
void anfuegen(QChar c, QString& ziel)
{
    if (ersatz(c.unicode(), ziel) || c.category() == QChar::Mark_NonSpacing)
        return;
    if (c.decompositionTag() == QChar::Canonical) {
        for (const QChar teil : c.decomposition())
            anfuegen(teil, ziel);
        return;
    }
    ziel += c.toLower();
}

} // namespace

TVeoAnbieterSuche::TVeoAnbieterSuche(const QString& begriff)
    : m_Woerter(Normalisieren(begriff).split(QLatin1Char(' '), Qt::SkipEmptyParts))
{
}

QString TVeoAnbieterSuche::Normalisieren(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII is the common case, kept fast: one keystroke filters every vendor.
        if (u >= u'A' && u <= u'Z')
            ergebnis += QChar(u + (u'a' - u'A'));
        else if (u < 0x80 && u != u'\t')
            ergebnis += c;
        else if (c.isSpace())
            ergebnis += QLatin1Char(' ');
        else
            anfuegen(c, ergebnis);
    }
    return ergebnis;
}

bool TVeoAnbieterSuche::Passt(const TVeoPersonen& person) const
{
    if (m_Woerter.isEmpty())
        return true;
    // The telephone number also as bare digits: "0791234567" finds
    // "079 123 45 67".
    QString ziffern;
    for (const QChar c : person.Telefon)
        if (c.isDigit())
            ziffern.append(c);
    const QString felder[] = {Normalisieren(person.Initialen),
                              Normalisieren(person.Vorname),
                              Normalisieren(person.Name),
                              Normalisieren(person.Plz),
                              Normalisieren(person.Ort),
                              Normalisieren(person.Telefon),
                              ziffern,
                              Normalisieren(person.EMail)};
    for (const QString& wort : m_Woerter) {
        bool gefunden = false;
        for (const QString& feld : felder)
            gefunden = gefunden || feld.contains(wort);
        if (!gefunden)
            return false;
    }
    return true;
}
