/*
 * Lists the articles of AktuellerAnbieter in a table that allows several selected rows, and runs
 * entry, copy, edit, delete and label requests through a TVeoArtikelVerwaltung built for each
 * action over what DatenSetzen stored. Entry and copy save each confirmed article at once, and
 * edit saves even after a cancel. Labels are not printed here: the frame emits
 * EtikettenAngefordert with a list of articles. Sorting works on a vector of pointers, so, unlike
 * in the vendor overview, the vendor's own list keeps its order.
 */
#include "VefArtikelUebersicht.h"

#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoPersonenListe.h"
#include "masterdata/VedArtikel.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// It matches the last heading and the last value of each row. Being a model index, it is what
// sectionClicked reports for the column wherever the column is shown.
constexpr int kSpalteNummer = 3; // shown first, kept last so the other indexes stay
}

TFrmArtikelUebersicht::TFrmArtikelUebersicht(TVeDlgArtikel& eingabe, QWidget* parent)
    : TVeRahmen(parent), m_Eingabe(eingabe), m_Check(std::make_unique<TVeoCheck>())
{
    m_LivArtikelUebersicht =
        new TVeListenAnsicht({QStringLiteral("Bezeichnung"), QStringLiteral("Preis"),
                              QStringLiteral("Verkauft"), QStringLiteral("Nr.")},
                             {300, 75, 75, 65}, this);
    m_LivArtikelUebersicht->horizontalHeader()->moveSection(kSpalteNummer, 0);
    m_LivArtikelUebersicht->setObjectName(QStringLiteral("m_LivArtikelUebersicht"));
    m_LivArtikelUebersicht->setToolTip(
        QStringLiteral("Klicken Sie auf die Spaltentitel um nach einer Spalte zu sortieren"));
    // Unlike the vendor list, a click on a heading goes through Auffrischen, so the selected row
    // stays selected.
    connect(m_LivArtikelUebersicht->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int spalte) {
                SortierSpalte = spalte;
                Auffrischen();
            });
    m_LivArtikelUebersicht->setMinimumSize(470, 193);
    // Because several rows can be selected, Copy, Edit and Delete check einzelnPruefen, while
    // label printing takes every selected row.
    m_LivArtikelUebersicht->MehrfachauswahlErlauben();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_LivArtikelUebersicht);

    // Creates an action that calls the given member function when it is triggered. The pointer to
    // the member is captured by value.
    const auto aktion = [this](const QString& name, const QString& text,
                               void (TFrmArtikelUebersicht::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    m_ActArtikelErfassen =
        aktion(QStringLiteral("m_ActArtikelErfassen"), QStringLiteral("Artikel &erfassen..."),
               &TFrmArtikelUebersicht::ActArtikelErfassenExecute);
    m_ActArtikelKopieren =
        aktion(QStringLiteral("m_ActArtikelKopieren"), QStringLiteral("Artikel &kopieren..."),
               &TFrmArtikelUebersicht::ActArtikelKopierenExecute);
    m_ActArtikelBearbeiten =
        aktion(QStringLiteral("m_ActArtikelBearbeiten"), QStringLiteral("Artikel &Bearbeiten..."),
               &TFrmArtikelUebersicht::ActArtikelBearbeitenExecute);
    m_ActArtikelLoeschen =
        aktion(QStringLiteral("m_ActArtikelLoeschen"), QStringLiteral("Artikel &löschen"),
               &TFrmArtikelUebersicht::ActArtikelLoeschenExecute);
    m_ActEtikettenDrucken =
        aktion(QStringLiteral("m_ActEtikettenDrucken"), QStringLiteral("Etiketten &drucken"),
               &TFrmArtikelUebersicht::ActEtikettenDruckenExecute);
    m_ActUnverkaufteEtikettenDrucken =
        aktion(QStringLiteral("m_ActUnverkaufteEtikettenDrucken"),
               QStringLiteral("Alle &unverkauften Etiketten drucken..."),
               &TFrmArtikelUebersicht::ActUnverkaufteEtikettenDruckenExecute);
    // Run by the embedding dialog, which knows the vendors.
    m_ActAnderemAnbieterZuordnen =
        new QAction(QStringLiteral("Anderem Anbieter &zuordnen..."), this);
    // It gets no handler here. Only its enabling is handled here, by AktionenAktivieren.
    m_ActAnderemAnbieterZuordnen->setObjectName(QStringLiteral("m_ActAnderemAnbieterZuordnen"));

    m_PopArtikel = new QMenu(this);
    m_PopArtikel->setObjectName(QStringLiteral("m_PopArtikel"));
    m_PopArtikel->addAction(m_ActArtikelBearbeiten);
    m_PopArtikel->addAction(m_ActArtikelKopieren);
    m_PopArtikel->addAction(m_ActArtikelErfassen);
    m_PopArtikel->addAction(m_ActArtikelLoeschen);
    m_PopArtikel->addAction(m_ActEtikettenDrucken);
    m_PopArtikel->addAction(m_ActUnverkaufteEtikettenDrucken);
    m_PopArtikel->addAction(m_ActAnderemAnbieterZuordnen);
    m_PopArtikel->setDefaultAction(m_ActArtikelBearbeiten); // shown bold
    m_LivArtikelUebersicht->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_LivArtikelUebersicht, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ort) {
                m_PopArtikel->popup(m_LivArtikelUebersicht->viewport()->mapToGlobal(ort));
            });
    connect(m_LivArtikelUebersicht, &QTableWidget::cellDoubleClicked, this,
            [this] { ActArtikelBearbeitenExecute(); });
}

TFrmArtikelUebersicht::~TFrmArtikelUebersicht() = default;

// Only stores the pointers; it does not redraw. The action handlers check m_Artikel and m_Info
// before they use them.
void TFrmArtikelUebersicht::DatenSetzen(TVeoDatenbank* db, TVeoArtikelBestand* artikel,
                                        TVeoBoersenInfo* info)
{
    m_Db = db;
    m_Artikel = artikel;
    m_Info = info;
}

void TFrmArtikelUebersicht::Aktualisieren()
{
    m_LivArtikelUebersicht->Leeren();
    // Without a vendor the table stays empty.
    if (!AktuellerAnbieter)
        return;
    const TVeoArtikelListe& liste = AktuellerAnbieter->ArtikelListe;
    std::vector<const TVeoArtikel*> zeilen;
    zeilen.reserve(static_cast<size_t>(liste.Anzahl()));
    for (int32_t i = 0; i < liste.Anzahl(); ++i)
        zeilen.push_back(liste.Artikel(i));
    sortieren(zeilen);
    // Rows follow the order that sortieren leaves. A number of 0 shows an empty Nr. cell, and each
    // row keeps the article pointer as its record.
    for (const TVeoArtikel* a : zeilen)
        m_LivArtikelUebersicht->ZeileAnfuegen(
            {a->Beschreibung, m_Format.PreisText(a->Preis),
             a->Verkauft ? QStringLiteral("Ja") : QStringLiteral("Nein"),
             a->ArtikelNummer ? TVeoFormat::NummerText(a->ArtikelNummer) : QString()},
            a, {1, kSpalteNummer});
}

void TFrmArtikelUebersicht::sortieren(std::vector<const TVeoArtikel*>& zeilen) const
{
    // Stable sorts keep the vendor's list order among equal keys. Example: two articles at 2.50
    // keep their list order when sorted by price. With Verkauft, false sorts before true, so the
    // Nein rows come first.
    const auto nach = [&zeilen](auto schluessel) {
        std::stable_sort(zeilen.begin(), zeilen.end(),
                         [&](const TVeoArtikel* a, const TVeoArtikel* b) {
                             return schluessel(a) < schluessel(b);
                         });
    };
    switch (SortierSpalte) {
    case 0:
        std::stable_sort(
            zeilen.begin(), zeilen.end(), [](const TVeoArtikel* a, const TVeoArtikel* b) {
                // localeAwareCompare orders descriptions by the user's locale rather than by code
                // point.
                return QString::localeAwareCompare(a->Beschreibung, b->Beschreibung) < 0;
            });
        break;
    case 1:
        nach([](const TVeoArtikel* a) { return a->Preis; });
        break;
    case 2:
        nach([](const TVeoArtikel* a) { return a->Verkauft; });
        break;
    case kSpalteNummer:
        // An article without a number (0) sorts before every positive number.
        nach([](const TVeoArtikel* a) { return int32_t{a->ArtikelNummer}; });
        break;
    default:
        break; // the vendor's list as it is
    }
}

void TFrmArtikelUebersicht::Auffrischen()
{
    // Keeps the one record that AusgewaehlterDatensatz reports. With several rows selected, only
    // that record is selected again.
    const void* gewaehlt = m_LivArtikelUebersicht->AusgewaehlterDatensatz();
    Aktualisieren();
    if (gewaehlt)
        m_LivArtikelUebersicht->DatensatzAuswaehlen(gewaehlt, false);
}

void TFrmArtikelUebersicht::AktionenAktivieren(bool aktiv)
{
    // Disables the table and all seven actions together, including the one run by the embedding
    // dialog.
    m_LivArtikelUebersicht->setEnabled(aktiv);
    for (QAction* a :
         {m_ActArtikelErfassen, m_ActArtikelKopieren, m_ActArtikelBearbeiten, m_ActArtikelLoeschen,
          m_ActEtikettenDrucken, m_ActUnverkaufteEtikettenDrucken, m_ActAnderemAnbieterZuordnen})
        a->setEnabled(aktiv);
}

void TFrmArtikelUebersicht::ArtikelAuswaehlen(TVeoArtikel* artikel)
{
    m_LivArtikelUebersicht->DatensatzAuswaehlen(artikel);
}

bool TFrmArtikelUebersicht::einzelnPruefen(const QString& wozu)
{
    if (!m_Check->AuswahlPruefen(m_LivArtikelUebersicht))
        return false;
    // An empty selection has already been stopped by AuswahlPruefen. Example: three rows are
    // selected for Kopieren, so the message says 3 articles are selected and asks for only one,
    // and the action stops.
    const auto anzahl = m_LivArtikelUebersicht->AusgewaehlteDatensaetze().size();
    if (anzahl == 1)
        return true;
    MeldungFehler(QStringLiteral("Es sind %1 Artikel ausgewählt. Bitte wählen Sie zum %2 nur "
                                 "einen Artikel aus.")
                      .arg(anzahl)
                      .arg(wozu));
    return false;
}

TVeoArtikel* TFrmArtikelUebersicht::ausgewaehlterArtikel() const
{
    return static_cast<TVeoArtikel*>(
        const_cast<void*>(m_LivArtikelUebersicht->AusgewaehlterDatensatz()));
}

void TFrmArtikelUebersicht::ActArtikelErfassenExecute()
{
    // All three are needed, because the management object dereferences m_Db, m_Artikel and m_Info.
    if (!AktuellerAnbieter || !m_Artikel || !m_Info)
        return;
    TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
    TVeoArtikelListe erfasst; // refers to the new articles
    TVeoArtikel* letzter = nullptr;
    int ergebnis = 0;
    do {
        // Each round creates a fresh article. A confirmed one is taken in, saved and collected in
        // erfasst, while a cancelled one is discarded. Only mrWeitere starts another round. After
        // a final cancel, letzter is null, so nothing is selected. Example: Weitere and then a
        // cancel saves one article, offers labels for it and selects no row.
        TVeoArtikel* artikel = verwaltung.Erfassen(AktuellerAnbieter);
        ergebnis = m_Eingabe.Ausfuehren(artikel);
        if (ergebnis == mrAbbrechen) {
            verwaltung.Verwerfen(artikel);
            artikel = nullptr;
        } else {
            verwaltung.Aufnehmen(artikel);
            speichern(verwaltung); // the article gets its number now
            erfasst.Hinzufuegen(artikel);
        }
        letzter = artikel;
        Aktualisieren();
    } while (ergebnis == mrWeitere);
    if (erfasst.Anzahl() > 0)
        etikettenAnbieten(erfasst);
    if (letzter)
        ArtikelAuswaehlen(letzter);
}

void TFrmArtikelUebersicht::etikettenAnbieten(TVeoArtikelListe& artikel)
{
    TVeoArtikelListe mitNummer;
    // Etikettierbar fills mitNummer from the given list. The question is asked only when mitNummer
    // holds at least one article. Nein returns here; a yes, or a mitNummer with no articles, emits
    // the whole list rather than mitNummer.
    TVeoArtikelVerwaltung::Etikettierbar(artikel, mitNummer);
    // Without a stored article there is nothing to offer; the label printing
    // says why.
    if (mitNummer.Anzahl() > 0 &&
        MeldungFrage(QStringLiteral("Wollen Sie für die (den) eben erfassten Artikel Etiketten "
                                    "ausdrucken?")) != Antwort::Ja)
        return;
    emit EtikettenAngefordert(artikel);
}

void TFrmArtikelUebersicht::ActArtikelKopierenExecute()
{
    // Unlike Edit and Delete, Copy also needs a vendor, because the copy is added under
    // AktuellerAnbieter.
    if (!AktuellerAnbieter || !m_Artikel || !m_Info || !einzelnPruefen(QStringLiteral("Kopieren")))
        return;
    TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
    TVeoArtikel* kopie = verwaltung.Kopieren(*ausgewaehlterArtikel());
    if (m_Eingabe.Ausfuehren(kopie) == mrAbbrechen) {
        verwaltung.Verwerfen(kopie);
        kopie = nullptr;
    } else {
        verwaltung.Aufnehmen(kopie);
        speichern(verwaltung); // the copy gets a number of its own
    }
    Aktualisieren();
    if (kopie)
        ArtikelAuswaehlen(kopie);
}

void TFrmArtikelUebersicht::ActArtikelBearbeitenExecute()
{
    if (!m_Artikel || !m_Info || !einzelnPruefen(QStringLiteral("Bearbeiten")))
        return;
    TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
    TVeoArtikel* artikel = ausgewaehlterArtikel();
    // Bearbeiten is called before the dialog, and the dialog's result is not read.
    TVeoArtikelVerwaltung::Bearbeiten(artikel);
    m_Eingabe.Ausfuehren(artikel);
    speichern(verwaltung); // also after Cancel, with the unchanged values
    Aktualisieren();
    ArtikelAuswaehlen(artikel);
}

void TFrmArtikelUebersicht::ActArtikelLoeschenExecute()
{
    if (!m_Artikel || !m_Info || !einzelnPruefen(QStringLiteral("Löschen")))
        return;
    TVeoArtikel* artikel = ausgewaehlterArtikel();
    // The check comes before the question, and only Ja, which is not the default button, deletes
    // the article.
    const QString verboten = TVeoArtikelVerwaltung::LoeschenVerboten(*artikel);
    if (!verboten.isEmpty()) {
        MeldungFehler(verboten);
        return;
    }
    if (MeldungFrage(TVeoArtikelVerwaltung::LoeschenFrage(*artikel), Knoepfe::JaNeinVorgabeNein) !=
        Antwort::Ja)
        return;
    TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
    verwaltung.Loeschen(artikel);
    speichern(verwaltung);
    Aktualisieren();
}

void TFrmArtikelUebersicht::speichern(TVeoArtikelVerwaltung& verwaltung)
{
    TVeoFehler fehler;
    // Uses the bool that Speichern returns, and shows the error only when it is false.
    if (!verwaltung.Speichern(&fehler))
        MeldungFehler(fehler);
}

void TFrmArtikelUebersicht::ActEtikettenDruckenExecute()
{
    // Needs no vendor and no DatenSetzen, since it only reads the table's selected records,
    // however many there are.
    if (!m_Check->AuswahlPruefen(m_LivArtikelUebersicht))
        return;
    TVeoArtikelListe liste; // refers to the selected articles, in the list's order
    for (const void* artikel : m_LivArtikelUebersicht->AusgewaehlteDatensaetze())
        liste.Hinzufuegen(static_cast<TVeoArtikel*>(const_cast<void*>(artikel)));
    emit EtikettenAngefordert(liste);
}

void TFrmArtikelUebersicht::ActUnverkaufteEtikettenDruckenExecute()
{
    // Takes every unsold article of the vendor, whatever is selected and however the table is
    // sorted.
    if (!AktuellerAnbieter)
        return;
    TVeoArtikelListe liste; // refers to the vendor's unsold articles, in its order
    const TVeoArtikelListe& alle = AktuellerAnbieter->ArtikelListe;
    for (int32_t i = 0; i < alle.Anzahl(); ++i)
        if (!alle.Artikel(i)->Verkauft)
            liste.Hinzufuegen(alle.Artikel(i));
    // With no unsold article, an information message names the vendor's initials and nothing is
    // emitted.
    if (liste.Anzahl() == 0) {
        MeldungInformation(QStringLiteral("Der Anbieter „%1“ hat keine unverkauften Artikel.")
                               .arg(AktuellerAnbieter->Initialen));
        return;
    }
    emit EtikettenAngefordert(liste);
}
