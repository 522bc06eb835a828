#pragma once
// The list of all vendors with the actions New, Copy, Edit and Delete.
//
// Works on the controller's vendor list (not owned) and saves every change
// at once. Clicking a column heading sorts the list itself by that column
// (ascending only; the column is remembered for the life of the frame). Every
// selection and deselection of a row posts WM_ANBIETER_GEWAEHLT to the
// owner window and does nothing else.

#include "masterdata/VeoCheck.h"
#include "platform/Rahmen.h"

#include <QEvent>

#include <memory>

class QAction;
class QMenu;
class TVeDlgAnbieter;
class TVeListenAnsicht;
class TVeoAnbieterVerwaltung;
struct TVeoFehler;
class TVeoPersonen;
class TVeoPersonenListe;

// Posted to the owner when the selection of the vendor list changed.
constexpr QEvent::Type WM_ANBIETER_GEWAEHLT = QEvent::Type(QEvent::User + 10);

class TFrmAnbieterUebersicht : public TVeRahmen
{
    Q_OBJECT

public:
    // eingabe: the vendor entry dialog, not owned.
    explicit TFrmAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent = nullptr);
    ~TFrmAnbieterUebersicht() override;

    void ListeAnzeigen(QWidget* besitzer, TVeoPersonenListe* liste);
    void Aktualisieren();
    TVeoPersonen* AusgewaehltePerson() const;
    void PersonAuswaehlen(TVeoPersonen* person);
    int DialogAusfuehren(TVeoPersonen* person);

    void ActNeuExecute();
    void ActKopierenExecute();
    void ActBearbeitenExecute();
    void ActLoeschenExecute();

    TVeListenAnsicht* m_LivAnbieterUebersicht;
    QAction* m_ActBearbeiten;
    QAction* m_ActKopieren;
    QAction* m_ActLoeschen;
    QAction* m_ActNeu;
    QMenu* m_PopAnbieter;

    int SortierSpalte = 0;
    QWidget* Besitzer = nullptr; // receives WM_ANBIETER_GEWAEHLT; not owned

private:
    void LivAnbieterUebersichtColumnClick(int spalte);
    // Both show what went wrong, if anything.
    void speichern(TVeoAnbieterVerwaltung& verwaltung);
    static void zeigen(const TVeoFehler& fehler);

    TVeDlgAnbieter& m_Eingabe;
    std::unique_ptr<TVeoCheck> m_Check;
    TVeoPersonenListe* m_Liste = nullptr; // not owned
};
