#pragma once
// The list of all vendors with the actions New, Copy, Edit and Delete.
//
// Works on the controller's vendor list (not owned) and saves every change
// at once. Clicking a column heading sorts the list itself by that column
// (ascending only; the column is remembered for the life of the frame). Every
// selection and deselection of a row signals AnbieterGewaehlt and does
// nothing else.
//
// The field "Suchen:" above the list shows only the vendors whose initials,
// names, postcode or town hold every typed word (TVeoAnbieterSuche), in the
// list's own order. A chosen vendor that the search hides is no longer
// chosen. The down key (or Enter) in the field goes to the first row shown.
// A vendor just entered, copied or edited that does not match the search
// empties it, so that the vendor shows, chosen. Every showing of the list
// (ListeAnzeigen) starts without a search.

#include "masterdata/VeoCheck.h"
#include "platform/Rahmen.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TVeoDatenbank;
class TVeDlgAnbieter;
class TVeListenAnsicht;
class TVeoAnbieterVerwaltung;
struct TVeoFehler;
class TVeoPersonen;
class TVeoPersonenListe;

class TFrmAnbieterUebersicht : public TVeRahmen
{
    Q_OBJECT

public:
    // eingabe: the vendor entry dialog, not owned.
    explicit TFrmAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent = nullptr);
    ~TFrmAnbieterUebersicht() override;

    void ListeAnzeigen(TVeoDatenbank* db, TVeoPersonenListe* liste);
    void Aktualisieren();
    // Redraws the list under the user's hands (another place changed it):
    // the chosen row stays chosen while it is shown, the focus stays.
    void Auffrischen();
    TVeoPersonen* AusgewaehltePerson() const;
    void PersonAuswaehlen(TVeoPersonen* person);
    int DialogAusfuehren(TVeoPersonen* person);

    void ActNeuExecute();
    void ActKopierenExecute();
    void ActBearbeitenExecute();
    void ActLoeschenExecute();

    int SortierSpalte = 0;

signals:
    // The selection of the vendor list changed (a row was selected or
    // deselected). Whoever follows it reads the selection once it has
    // settled: it connects queued.
    void AnbieterGewaehlt();

private:
    // The dialogs that embed the frame bind their buttons to its actions.
    friend class TVeDlgAnbieterUebersicht;
    friend class TVeDlgArtikelUebersicht;

    void LivAnbieterUebersichtColumnClick(int spalte);
    void EdtSuchenChange();
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // Empties the search when it would hide the person.
    void sucheFreigeben(const TVeoPersonen* person);
    // Both show what went wrong, if anything.
    void speichern(TVeoAnbieterVerwaltung& verwaltung);
    static void zeigen(const TVeoFehler& fehler);

    TVeDlgAnbieter& m_Eingabe;
    std::unique_ptr<TVeoCheck> m_Check;
    TVeoDatenbank* m_Db = nullptr;        // not owned
    TVeoPersonenListe* m_Liste = nullptr; // not owned

    // Components, owned through their Qt parent (the frame); each carries
    // its member's name as object name.
    QLabel* m_LblSuchen;
    QLineEdit* m_EdtSuchen;
    TVeListenAnsicht* m_LivAnbieterUebersicht;
    QAction* m_ActBearbeiten;
    QAction* m_ActKopieren;
    QAction* m_ActLoeschen;
    QAction* m_ActNeu;
    QMenu* m_PopAnbieter;
};
