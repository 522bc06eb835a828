#pragma once
// What the files of TVeoDatenbank share: the table names, a prepared
// statement of a write, and the small steps that reading and writing
// vendors, articles, bazaars and sales have in common. Only the database
// access includes this.

#include "VebDmo.h"
#include "VeoArtikelListe.h"
#include "VeoBetrag.h"
#include "VeoBoersenInfo.h"
#include "VeoDatenBank.h"
#include "VeoFormat.h"
#include "VeoPersonenListe.h"

#include "platform/Datenspeicher.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace DatenbankIntern {

inline const QString kPersonen = QStringLiteral("Personen");

inline const QString kAnbieter = QStringLiteral("Anbieter");

inline const QString kArtikel = QStringLiteral("Artikel");

inline const QString kBoersenInfo = QStringLiteral("BoersenInfo");

inline const QString kVerkaeufe = QStringLiteral("Verkaeufe");

inline const QString kKassen = QStringLiteral("Kassen");

inline const QString kOffeneArtikel = QStringLiteral("OffeneArtikel");

inline const QString kSchichten = QStringLiteral("Schichten");

inline const QString kBoersenAnbieter = QStringLiteral("BoersenAnbieter");

inline const QString kKontakte = QStringLiteral("Kontakte");

inline const QString kImporte = QStringLiteral("Importe");
inline const QString kStornos = QStringLiteral("Stornos");
inline const QString kBelegnummern = QStringLiteral("Belegnummern");

// The tables keep at most kTextLaenge characters of a text; a character
// of two UTF-16 units is not split.
QString text25(const QString& text);

// The six texts of a vendor from a row that starts "PersonenNummer,
// Initialen, Name, Ort, Plz, Strasse, Vorname".
void personTexte(TVeoPersonen& p, const Datenzeile& z);

// The select of a vendor's row, read by personLesen: number, the six texts,
// the change stamp (0 in the files) and the contact. Without WHERE.
QString personenAuswahl(const Datenspeicher& s);
// Number, texts, stamp and contact from a row of personenAuswahl.
void personLesen(TVeoPersonen& p, const Datenzeile& z);

QString datumText(TDateTime wert);

TDateTime datumWert(const QString& text);
TDateTime datumWert(const QVariant& v);

// The amounts of a column added in whole hundredths, as the program adds
// them (TVeoRappen); 0 without rows.
QString rappenSumme(const QString& spalte);

// The condition on a row of Kassen (or its alias k) that the till lives;
// server only.
QString kasseLebt(const QString& tabelle);

// The other live tills (not the one bound) with a sale open; server only.
QString offeneKassenSql();

// A prepared statement of a write transaction.
class Anweisung
{
public:
    Anweisung(Datenspeicher& s, const QString& tabelle, const QString& sql)
        : m_Speicher(s), m_Tabelle(tabelle), m_Abfrage(s.Vorbereitet(sql))
    {
        if (!m_Abfrage) {
            m_Eigene.emplace(s.Verbindung());
            m_Eigene->prepare(sql);
            m_Abfrage = &*m_Eigene;
        }
    }
    bool operator()(const QVariantList& werte)
    {
        binden(werte);
        return m_Speicher.Ausfuehren(*m_Abfrage, m_Tabelle);
    }
    // An UPDATE or DELETE of one record: finding no row fails the save.
    bool eineZeile(const QVariantList& werte, const QString& datensatz)
    {
        binden(werte);
        return m_Speicher.AusfuehrenEineZeile(*m_Abfrage, m_Tabelle, datensatz);
    }
    QSqlQuery& abfrage() { return *m_Abfrage; }
    // The number an INSERT ... RETURNING gave back, and in *weitere the
    // columns it returned after it. The statement is finished at once: a
    // write statement left open would keep SQLite from committing.
    int32_t zurueck(QVariantList* weitere = nullptr)
    {
        const bool zeile = m_Abfrage->next();
        const int32_t nummer = zeile ? m_Abfrage->value(0).toInt() : 0;
        if (weitere && zeile)
            for (int i = 1; i < m_Abfrage->record().count(); ++i)
                weitere->append(m_Abfrage->value(i));
        m_Abfrage->finish();
        return nummer;
    }

private:
    void binden(const QVariantList& werte)
    {
        for (int i = 0; i < werte.size(); ++i)
            m_Abfrage->bindValue(i, werte[i]);
    }

    Datenspeicher& m_Speicher;
    QString m_Tabelle;
    QSqlQuery* m_Abfrage; // the store's kept statement, or m_Eigene
    std::optional<QSqlQuery> m_Eigene;
};

// Reads whether the bazaar is still active, taking its row where others
// write too (to keep it for a sale, to change it for the end) so that the
// end and the closes of sales follow one another. *beendet is set when it
// is not active (or gone); the statement failing returns false too.
bool boerseNochAktiv(Datenspeicher& s, int32_t boersenNummer, bool aendern, bool* beendet);

// Inside a write transaction: false with *abgelehnt naming the articles
// when the bazaar's journal (sales less cancellations) and its sold flags
// disagree; false alone when a statement failed.
bool journalPruefen(Datenspeicher& s, int32_t boersenNummer, QString* abgelehnt);

bool ausstehend(TVeoStatus status, bool zeilenEntfernt);

QString personText(const TVeoPersonen& p);

QString artikelText(const TVeoArtikel& a);

// The vendor of an article registered elsewhere: from the list, or read
// from the server and added to it; nullptr when it has none.
TVeoPersonen* personSuchen(Datenspeicher& s, TVeoPersonenListe& personen, int32_t nummer);

// The change stamps exist on a server only: there an UPDATE or DELETE
// finds its row only while nobody else has changed it since it was read.
QString stempelSpalte(const Datenspeicher& s);

QString stempelNeu(bool server);

QString stempelGleich(bool server);

QVariantList mitStempel(bool server, QVariantList werte, int32_t stempel);

// A vendor changed or deleted elsewhere: it takes the server's state, and
// the message says that this place's change was dropped.
void personNeuLesen(Datenspeicher& s, TVeoPersonen& p, TVeoFehler* fehler);

// The same for an article.
void artikelNeuLesen(Datenspeicher& s, TVeoArtikel& a, TVeoFehler* fehler);

} // namespace DatenbankIntern
