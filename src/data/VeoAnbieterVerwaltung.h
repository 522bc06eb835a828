#pragma once
// The rules of the vendor management: a new vendor and its number, a copy,
// an edit that can be cancelled, a delete, the initials clash and the save.
// The windows ask the user and show what these return; nothing here shows
// anything.
//
// Works on a vendor list and the database it does not own (the controller's). A record whose
// save failed keeps its pending insert through an edit; a delete of a
// record that was never stored drops it.

#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "platform/Fehler.h"

#include <QString>

#include <cstdint>

class TVeoAnbieterVerwaltung
{
public:
    TVeoAnbieterVerwaltung(TVeoDatenbank& db, TVeoPersonenListe& liste) : m_Db(db), m_Liste(liste)
    {
    }

    // The number a new vendor gets: one more than the greatest in the list
    // (deleted vendors included) and in the link rows of the articles (a
    // vendor deleted in an earlier run is no longer in the list, but its
    // articles still carry its number). *fehler tells when the link rows
    // could not be read; the list's numbers then decide alone.
    int32_t NaechsteNummer(TVeoFehler* fehler = nullptr) const;

    // A new vendor with the next number, appended; Status Neu.
    TVeoPersonen* Erfassen(TVeoFehler* fehler = nullptr);
    // A new vendor with quelle's address and the next number, appended;
    // Status Kopie. It gets no articles.
    TVeoPersonen* Kopieren(const TVeoPersonen& quelle, TVeoFehler* fehler = nullptr);
    // A new vendor or copy whose entry was cancelled: taken out and freed.
    void Verwerfen(TVeoPersonen* person);

    // An edit of one vendor. Created before the entry dialog opens: the
    // vendor is marked changed (one that was never stored stays an insert).
    // Abbrechen gives it back what it held before, so that initials
    // confirmed before a reported clash are never stored.
    class Bearbeitung
    {
    public:
        explicit Bearbeitung(TVeoPersonen& person);
        void Abbrechen();

    private:
        TVeoPersonen& m_Person;
        TVeoPersonen m_Vorher; // the values; its article list stays empty
        TVeoStatus m_StatusVorher;
    };

    // The message for the user when another live vendor has the person's
    // initials; empty when they are free.
    QString InitialenKonflikt(const TVeoPersonen& person) const;

    // How long the contact texts may be.
    static constexpr int kTelefonLaenge = 25;
    static constexpr int kEMailLaenge = 80;
    // The message for the user when the text cannot be a telephone number
    // (digits, blanks and + / - ( ) ., at least six digits, a + only in
    // front) or an e-mail address (one @, no blanks, a domain with a dot);
    // empty for an empty text (both are optional) or one that looks right.
    static QString TelefonFehler(const QString& telefon);
    static QString EMailFehler(const QString& email);

    // Why the vendor must not be deleted: articles of it were sold in the
    // active bazaar (their takings are still due to it in the settlement).
    // Empty when it may be deleted. On a shared server the sales of the
    // other tills are looked up first; when that fails, the reason is why.
    QString LoeschenVerboten(const TVeoPersonen& person) const;
    // The question before the delete.
    static QString LoeschenFrage(const TVeoPersonen& person);

    // Deletes a vendor: marked for the next save, or, never stored, taken
    // out at once. Its articles have no vendor from then on, as after a
    // restart (at once when taken out, when its row is gone otherwise).
    // False, changing nothing, when LoeschenVerboten says why not.
    bool Loeschen(TVeoPersonen* person);

    // Writes every pending change of the list.
    bool Speichern(TVeoFehler* fehler = nullptr) { return m_Db.Speichern(m_Liste, fehler); }

private:
    TVeoDatenbank& m_Db;
    TVeoPersonenListe& m_Liste;
};
