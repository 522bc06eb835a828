#pragma once
// Finding a vendor by what the organiser remembers of it: the words typed
// into a search field each occur somewhere in the vendor's initials, first
// name, surname, postcode, town, telephone number or e-mail address. Case and accents do not count
// (ä is a, É is e, ß is ss), so a German keyboard finds "Müller" as "muller" and a French one
// "Hélène" as "helene". No widget: the vendor frame filters its rows with it, once per keystroke.

#include <QString>
#include <QStringList>

class TVeoPersonen;

class TVeoAnbieterSuche
{
public:
    explicit TVeoAnbieterSuche(const QString& begriff = QString());

    // True when no word was typed: every vendor matches.
    bool Leer() const { return m_Woerter.isEmpty(); }
    // Every word of the term occurs in one of the fields.
    bool Passt(const TVeoPersonen& person) const;

    // The text as the search compares it: lower case, accents dropped,
    // ß as ss, ligatures such as æ spelt out.
    static QString Normalisieren(const QString& text);

private:
    QStringList m_Woerter; // normalised, without blanks
};
