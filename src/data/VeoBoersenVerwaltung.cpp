/*
 * Carries out the table side of a bazaar's start and end over the controller's record, articles
 * and vendors. Pending changes are saved first so that the start's fresh reads lose nothing. The
 * start inserts the bazaar's row before it reads the articles, because that read needs the number
 * the insert assigns. A refused end puts the record back as it was and refreshes the articles for
 * another attempt.
 */
#include "VeoBoersenVerwaltung.h"

#include "VeoDatenBank.h"

#include "platform/Uhr.h"

bool TVeoBoersenVerwaltung::AusstehendesSpeichern(TVeoFehler* fehler)
{
    // The && stops at the first failed save and leaves the later ones pending; the record is
    // written only when it is Geaendert.
    return m_Db.Speichern(m_Artikel, fehler) && m_Db.Speichern(m_Personen, fehler) &&
           (m_Info.Status != Geaendert || m_Db.Speichern(m_Info, fehler));
}

TVeoBoersenVerwaltung::Start TVeoBoersenVerwaltung::Starten()
{
    Start start;
    // One error object is reused, so each failure is appended as a copy before the next call can
    // overwrite it.
    TVeoFehler f;
    if (!m_Db.Laden(m_Personen, &f))
        start.Fehler.append(f);
    m_Info.BoerseActive = true;
    m_Info.Status = Neu;
    start.Gestartet = m_Db.Speichern(m_Info, &f);
    if (!start.Gestartet) {
        start.Fehler.append(f);
        // The bazaar has no row: it must not look started.
        m_Info.BoerseActive = false;
        m_Info.Status = Unveraendert;
    }
    // This also runs when the insert failed; BoersenNummer then keeps its earlier value.
    if (!m_Db.Laden(m_Artikel, m_Info.BoersenNummer, &f) ||
        !m_Db.AnbieterZuordnen(m_Artikel, m_Personen, &f))
        start.Fehler.append(f);
    return start;
}

TVeoAbschlussZahlen TVeoBoersenVerwaltung::Abrechnung() const
{
    return TVeoAbschlussZahlen::Berechnen(m_Info, m_Artikel);
}

bool TVeoBoersenVerwaltung::Beenden(const TVeoAbschlussZahlen& abgerechnet, const QString& kasse,
                                    TVeoFehler* fehler)
{
    const TDateTime abschlussVorher = m_Info.BoersenAbschlussDatum;
    m_Info.BoersenAbschlussDatum = TVeoFormat::AlsDatum(Uhr::jetzt());
    m_Info.Status = Geaendert;
    m_Info.BoerseActive = false;
    if (m_Db.BoerseBeenden(m_Info, abgerechnet.Verkauft, abgerechnet.Umsatz, kasse, fehler))
        return true;
    m_Info.BoerseActive = true;
    m_Info.BoersenAbschlussDatum = abschlussVorher;
    m_Info.Status = Unveraendert;
    if (fehler)
        fehler->Folge =
            QStringLiteral("Die Börse wurde nicht beendet; sie läuft weiter. Bitte beenden Sie "
                           "die Börse erneut; die Abrechnung zeigt dann den aktuellen Stand.");
    // Kept apart so that a failed refresh cannot overwrite the reason for the refusal in *fehler.
    TVeoFehler auffrischen;
    m_Db.ArtikelAuffrischen(m_Artikel, m_Personen, 0, m_Info.BoersenNummer, &auffrischen);
    return false;
}

bool TVeoBoersenVerwaltung::Offenlassen(TVeoFehler* fehler)
{
    m_Info.BoersenAbschlussDatum = TVeoFormat::AlsDatum(Uhr::jetzt());
    m_Info.Status = Geaendert;
    m_Info.BoerseActive = true;
    return m_Db.Speichern(m_Info, fehler);
}
