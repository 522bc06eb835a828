/*
 * Lists the vendors of the controller's person list in a sortable table with a search field above
 * it, and runs New, Copy, Edit and Delete through the entry dialog and a TVeoAnbieterVerwaltung
 * built for each action. Aktualisieren sorts the shared list by SortierSpalte, then shows the
 * persons that are not deleted and that match the search. New, Copy and Edit end by emptying a
 * search that would hide the vendor concerned (sucheFreigeben), rebuilding the table and selecting
 * that vendor again. ListeAnzeigen must come first: until then m_Liste is null and every action
 * returns at once.
 */
#include "VefAnbieterUebersicht.h"

#include "data/VeoAnbieterSuche.h"
#include "data/VeoAnbieterVerwaltung.h"
#include "data/VeoPersonenListe.h"
#include "masterdata/VedAnbieter.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {
// These are model indexes, so they must match the position of the heading in the constructor's
// list and of the value in the row that Aktualisieren writes. They are also what sectionClicked
// reports, wherever the column is shown.
constexpr int kSpalteNummer = 5; // shown first, kept in its place so the other indexes stay
constexpr int kSpalteTelefon = 6;
constexpr int kSpalteEMail = 7;
} // namespace

// m_Eingabe is kept as a reference, so the entry dialog must stay alive for as long as the frame
// runs its actions.
TFrmAnbieterUebersicht::TFrmAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent)
    : TVeRahmen(parent), m_Eingabe(eingabe), m_Check(std::make_unique<TVeoCheck>())
{
    m_LblSuchen = new QLabel(QStringLiteral("S&uchen:"), this);
    m_LblSuchen->setObjectName(QStringLiteral("m_LblSuchen"));
    m_EdtSuchen = new QLineEdit(this);
    m_EdtSuchen->setObjectName(QStringLiteral("m_EdtSuchen"));
    m_EdtSuchen->setClearButtonEnabled(true);
    m_EdtSuchen->setMinimumWidth(260);
    m_EdtSuchen->setToolTip(
        QStringLiteral("Initialen, Vorname, Name, PLZ, Ort, Telefon oder E-Mail; "
                       "\u2193 wechselt in die Liste"));
    m_LblSuchen->setBuddy(m_EdtSuchen);
    // The filter sees the down key and Enter in the search field before the line edit handles them
    // (see eventFilter).
    m_EdtSuchen->installEventFilter(this);
    // Each keystroke filters and redraws the whole list again.
    connect(m_EdtSuchen, &QLineEdit::textChanged, this, [this] { EdtSuchenChange(); });

    m_LivAnbieterUebersicht = new TVeListenAnsicht(
        {QStringLiteral("Initialen"), QStringLiteral("Vorname"), QStringLiteral("Name"),
         QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Nr."),
         QStringLiteral("Telefon"), QStringLiteral("E-Mail")},
        {75, 120, 130, 60, 130, 45, 110, 180}, this);
    // This moves only where the Nr. column is drawn. A click on it still reports index 5, which is
    // the index that SortierSpalte and the switch in Aktualisieren use.
    m_LivAnbieterUebersicht->horizontalHeader()->moveSection(kSpalteNummer, 0);
    m_LivAnbieterUebersicht->setObjectName(QStringLiteral("m_LivAnbieterUebersicht"));
    m_LivAnbieterUebersicht->setToolTip(
        QStringLiteral("Klicken Sie auf die Spaltentitel um nach einer Spalte zu sortieren"));
    // The column widths add up to 850, so 870 leaves 20 pixels beyond them.
    m_LivAnbieterUebersicht->setMinimumSize(870, 193); // every column without scrolling
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* suche = new QHBoxLayout;
    suche->addWidget(m_LblSuchen);
    suche->addWidget(m_EdtSuchen);
    suche->addStretch(1);
    layout->addLayout(suche);
    layout->addWidget(m_LivAnbieterUebersicht, 1);
    setTabOrder(m_EdtSuchen, m_LivAnbieterUebersicht);

    m_ActBearbeiten = new QAction(QStringLiteral("&Bearbeiten..."), this);
    m_ActKopieren = new QAction(QStringLiteral("&Kopieren..."), this);
    m_ActLoeschen = new QAction(QStringLiteral("&Löschen"), this);
    m_ActNeu = new QAction(QStringLiteral("&Neu..."), this);
    m_ActBearbeiten->setObjectName(QStringLiteral("m_ActBearbeiten"));
    m_ActKopieren->setObjectName(QStringLiteral("m_ActKopieren"));
    m_ActLoeschen->setObjectName(QStringLiteral("m_ActLoeschen"));
    m_ActNeu->setObjectName(QStringLiteral("m_ActNeu"));
    connect(m_ActBearbeiten, &QAction::triggered, this, [this] { ActBearbeitenExecute(); });
    connect(m_ActKopieren, &QAction::triggered, this, [this] { ActKopierenExecute(); });
    connect(m_ActLoeschen, &QAction::triggered, this, [this] { ActLoeschenExecute(); });
    connect(m_ActNeu, &QAction::triggered, this, [this] { ActNeuExecute(); });

    m_PopAnbieter = new QMenu(this);
    m_PopAnbieter->setObjectName(QStringLiteral("m_PopAnbieter"));
    m_PopAnbieter->addAction(m_ActBearbeiten);
    m_PopAnbieter->addAction(m_ActKopieren);
    m_PopAnbieter->addAction(m_ActLoeschen);
    m_PopAnbieter->addAction(m_ActNeu);
    m_PopAnbieter->setDefaultAction(m_ActBearbeiten); // shown bold
    m_LivAnbieterUebersicht->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_LivAnbieterUebersicht, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ort) {
                // customContextMenuRequested reports positions relative to the table's viewport,
                // so the position is mapped from the viewport to screen coordinates.
                m_PopAnbieter->popup(m_LivAnbieterUebersicht->viewport()->mapToGlobal(ort));
            });

    // Sorting is ascending only, so clicking the same heading twice gives the same order.
    connect(m_LivAnbieterUebersicht->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int spalte) { LivAnbieterUebersichtColumnClick(spalte); });
    connect(m_LivAnbieterUebersicht, &QTableWidget::cellDoubleClicked, this,
            [this] { ActBearbeitenExecute(); });
    // The list view's loeschenGedrueckt signal runs the same deletion as the menu entry, with the
    // same check and question.
    connect(m_LivAnbieterUebersicht, &TVeListenAnsicht::loeschenGedrueckt, this,
            [this] { ActLoeschenExecute(); });
    // This is a signal-to-signal connection, so blocking the frame's signals (as EdtSuchenChange
    // does) also silences AnbieterGewaehlt.
    connect(m_LivAnbieterUebersicht->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmAnbieterUebersicht::AnbieterGewaehlt);
}

TFrmAnbieterUebersicht::~TFrmAnbieterUebersicht() = default;

// Both pointers are kept without being owned. The search is emptied with its signals blocked, so
// textChanged does not run EdtSuchenChange; the single Aktualisieren below draws the new list.
void TFrmAnbieterUebersicht::ListeAnzeigen(TVeoDatenbank* db, TVeoPersonenListe* liste)
{
    m_Db = db;
    m_Liste = liste;
    {
        const QSignalBlocker still(m_EdtSuchen);
        m_EdtSuchen->clear();
    }
    Aktualisieren();
}

// Rebuilds the table from nothing, so the selection is lost (Auffrischen restores it). With no
// list, the table stays empty.
void TFrmAnbieterUebersicht::Aktualisieren()
{
    m_LivAnbieterUebersicht->Leeren();
    if (!m_Liste)
        return;
    // The controller's list itself is sorted, for every other user too.
    switch (SortierSpalte) {
    // Cases 1 to 4 are the indexes of Vorname, Name, PLZ and Ort. Index 0 (Initialen) and any
    // unknown index sort by initials. Example: a click on the Nr. heading gives 5, which calls
    // NachNummerSortieren.
    case 1:
        m_Liste->NachVornameSortieren();
        break;
    case 2:
        m_Liste->NachNameSortieren();
        break;
    case 3:
        m_Liste->NachPlzSortieren();
        break;
    case 4:
        m_Liste->NachOrtSortieren();
        break;
    case kSpalteNummer:
        m_Liste->NachNummerSortieren();
        break;
    case kSpalteTelefon:
        m_Liste->NachFeldSortieren(&TVeoPersonen::Telefon);
        break;
    case kSpalteEMail:
        m_Liste->NachFeldSortieren(&TVeoPersonen::EMail);
        break;
    default:
        m_Liste->NachInitialenSortieren();
        break;
    }
    // The search text is read once per rebuild, and each person is then tested with Passt.
    const TVeoAnbieterSuche suche(m_EdtSuchen->text());
    std::vector<const TVeoPersonen*> gezeigt;
    gezeigt.reserve(static_cast<size_t>(m_Liste->Anzahl()));
    for (int32_t i = 0; i < m_Liste->Anzahl(); ++i) {
        const TVeoPersonen* p = m_Liste->Person(i);
        // Persons with the status Geloescht stay in the list but are never shown.
        if (p->Status != Geloescht && suche.Passt(*p))
            gezeigt.push_back(p);
    }
    // All rows at once: row by row, a thousand vendors take several frames
    // at every keystroke of the search.
    m_LivAnbieterUebersicht->setUpdatesEnabled(false); // one repaint, not one per row
    m_LivAnbieterUebersicht->setRowCount(static_cast<int>(gezeigt.size()));
    for (size_t z = 0; z < gezeigt.size(); ++z) {
        const TVeoPersonen* p = gezeigt[z];
        // Each row keeps its person pointer as its record. AusgewaehltePerson and
        // DatensatzAuswaehlen rely on it.
        m_LivAnbieterUebersicht->ZeileSetzen(static_cast<int>(z),
                                             {p->Initialen, p->Vorname, p->Name, p->Plz, p->Ort,
                                              QString::number(p->PersonenNummer), p->Telefon,
                                              p->EMail},
                                             p, {kSpalteNummer});
    }
    // Turning updates back on lets the table repaint once, with all rows in place.
    m_LivAnbieterUebersicht->setUpdatesEnabled(true);
}

void TFrmAnbieterUebersicht::EdtSuchenChange()
{
    // The chosen vendor stays chosen while the search shows it; when the
    // search hides it, the choice goes, and whoever follows the choice hears
    // of it once.
    TVeoPersonen* vorher = AusgewaehltePerson();
    {
        // Rebuilding clears the table and then selects a row again, and each step would emit
        // AnbieterGewaehlt. Blocking the frame's signals silences these steps, and the comparison
        // below then emits at most once.
        const QSignalBlocker still(this);
        Auffrischen();
    }
    if (AusgewaehltePerson() != vorher)
        emit AnbieterGewaehlt();
}

bool TFrmAnbieterUebersicht::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only key presses in the search field are handled here; every other event goes to the base
    // class.
    if (objekt != m_EdtSuchen || ereignis->type() != QEvent::KeyPress)
        return TVeRahmen::eventFilter(objekt, ereignis);
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    // Other keys return false, so the line edit still receives them.
    if (taste != Qt::Key_Down && taste != Qt::Key_Return && taste != Qt::Key_Enter)
        return false;
    // Into the list, on the first vendor found. Enter does the same rather
    // than closing the dialog under a half-typed search.
    m_LivAnbieterUebersicht->setFocus(Qt::OtherFocusReason);
    // When the search found nothing, the focus still moves into the list, but no row is selected.
    if (m_LivAnbieterUebersicht->rowCount() > 0) {
        m_LivAnbieterUebersicht->setCurrentCell(0, 0);
        m_LivAnbieterUebersicht->selectRow(0);
    }
    // Returning true keeps the key from the line edit.
    return true;
}

void TFrmAnbieterUebersicht::sucheFreigeben(const TVeoPersonen* person)
{
    // A null person (a cancelled entry or copy) leaves the search as it is.
    if (person && !TVeoAnbieterSuche(m_EdtSuchen->text()).Passt(*person)) {
        const QSignalBlocker still(m_EdtSuchen); // the caller redraws
        m_EdtSuchen->clear();
    }
}

// Remembers the selected record, rebuilds, and selects the record again when it is still shown. It
// passes false, where PersonAuswaehlen passes the default.
void TFrmAnbieterUebersicht::Auffrischen()
{
    const void* gewaehlt = m_LivAnbieterUebersicht->AusgewaehlterDatensatz();
    Aktualisieren();
    if (gewaehlt)
        m_LivAnbieterUebersicht->DatensatzAuswaehlen(gewaehlt, false);
}

TVeoPersonen* TFrmAnbieterUebersicht::AusgewaehltePerson() const
{
    // The record is the TVeoPersonen that Aktualisieren stored in the row, so the cast restores
    // it.
    return static_cast<TVeoPersonen*>(
        const_cast<void*>(m_LivAnbieterUebersicht->AusgewaehlterDatensatz()));
}

void TFrmAnbieterUebersicht::PersonAuswaehlen(TVeoPersonen* person)
{
    m_LivAnbieterUebersicht->DatensatzAuswaehlen(person);
}

int TFrmAnbieterUebersicht::DialogAusfuehren(TVeoPersonen* person)
{
    // The dialog comes back with the confirmed values until the initials are
    // free or the user cancels.
    const TVeoAnbieterVerwaltung verwaltung(*m_Db, *m_Liste);
    int ergebnis = 0;
    QString konflikt;
    do {
        ergebnis = m_Eingabe.Ausfuehren(person);
        // A cancel skips the check, so the cancel result is returned. Example: the user confirms
        // initials that another vendor already has; InitialenKonflikt returns a message, the
        // message is shown, and the dialog opens again with the person's values.
        konflikt = ergebnis == mrAbbrechen ? QString() : verwaltung.InitialenKonflikt(*person);
        if (!konflikt.isEmpty())
            MeldungFehler(konflikt);
    } while (!konflikt.isEmpty());
    return ergebnis;
}

// A fresh person comes from Erfassen for each round, and any error from it is shown before the
// dialog opens. Example: the user enters A and presses Weitere, so A shows in the list; then the
// user cancels B. B is discarded, A is saved by the single speichern after the loop, and nothing
// is selected.
void TFrmAnbieterUebersicht::ActNeuExecute()
{
    if (!m_Liste)
        return;
    TVeoAnbieterVerwaltung verwaltung(*m_Db, *m_Liste);
    TVeoPersonen* person = nullptr;
    int ergebnis = 0;
    do {
        TVeoFehler fehler;
        person = verwaltung.Erfassen(&fehler);
        zeigen(fehler);
        ergebnis = DialogAusfuehren(person);
        if (ergebnis == mrWeitere) {
            sucheFreigeben(person);
            Aktualisieren(); // the vendor just confirmed shows in the list
        }
    } while (ergebnis == mrWeitere);
    if (ergebnis == mrAbbrechen) {
        verwaltung.Verwerfen(person);
        person = nullptr;
    }
    speichern(verwaltung);
    sucheFreigeben(person);
    Aktualisieren();
    if (person)
        PersonAuswaehlen(person);
}

// The copy is saved only when it is confirmed. After a cancel, the copy is discarded and speichern
// is not called.
void TFrmAnbieterUebersicht::ActKopierenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoAnbieterVerwaltung verwaltung(*m_Db, *m_Liste);
    TVeoFehler fehler;
    TVeoPersonen* kopie = verwaltung.Kopieren(*AusgewaehltePerson(), &fehler);
    zeigen(fehler);
    if (DialogAusfuehren(kopie) == mrAbbrechen) {
        verwaltung.Verwerfen(kopie);
        kopie = nullptr;
    } else {
        speichern(verwaltung);
    }
    sucheFreigeben(kopie);
    Aktualisieren();
    if (kopie)
        PersonAuswaehlen(kopie);
}

void TFrmAnbieterUebersicht::ActBearbeitenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoAnbieterVerwaltung verwaltung(*m_Db, *m_Liste);
    TVeoPersonen* person = AusgewaehltePerson();
    // The Bearbeitung is created from the person before the dialog changes it. On a cancel its
    // Abbrechen is called, and the save below runs in both cases.
    TVeoAnbieterVerwaltung::Bearbeitung bearbeitung(*person);
    if (DialogAusfuehren(person) == mrAbbrechen)
        bearbeitung.Abbrechen();
    speichern(verwaltung);
    sucheFreigeben(person);
    Aktualisieren();
    PersonAuswaehlen(person);
}

void TFrmAnbieterUebersicht::ActLoeschenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoPersonen* person = AusgewaehltePerson();
    // The check comes before the question, so the user is never asked about a vendor that cannot
    // be deleted. A temporary management object answers it.
    const QString verboten = TVeoAnbieterVerwaltung(*m_Db, *m_Liste).LoeschenVerboten(*person);
    if (!verboten.isEmpty()) {
        MeldungFehler(verboten);
        return;
    }
    // Only Ja goes on; Nein is the default button.
    if (MeldungFrage(TVeoAnbieterVerwaltung::LoeschenFrage(*person), Knoepfe::JaNeinVorgabeNein) !=
        Antwort::Ja)
        return;
    TVeoAnbieterVerwaltung verwaltung(*m_Db, *m_Liste);
    verwaltung.Loeschen(person); // the vendor's unsold articles stay
    speichern(verwaltung);
    Aktualisieren();
}

// Errors are shown but not passed back, so the callers go on to redraw.
void TFrmAnbieterUebersicht::speichern(TVeoAnbieterVerwaltung& verwaltung)
{
    TVeoFehler fehler;
    verwaltung.Speichern(&fehler);
    zeigen(fehler);
}

void TFrmAnbieterUebersicht::zeigen(const TVeoFehler& fehler)
{
    // An empty error shows nothing.
    if (!fehler.Leer())
        MeldungFehler(fehler);
}

void TFrmAnbieterUebersicht::LivAnbieterUebersichtColumnClick(int spalte)
{
    SortierSpalte = spalte;
    // Any clicked index becomes the sort column. Unlike the article list, this calls
    // Aktualisieren, so the selected row is not kept.
    Aktualisieren();
}
