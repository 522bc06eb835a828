#pragma once
// The articles of one vendor (of the active bazaar) with the actions enter,
// copy, edit, delete and print labels. Works on the controller's article
// list and bazaar record (not owned) and saves every change at once.
// Several articles can be selected: labels are printed for all of them in
// one run, in the order of the list; copy, edit and delete act on one
// article and ask for a single selection. The popup menu also prints the
// labels of all unsold articles of the vendor, and offers to move an
// article to another vendor (the embedding dialog runs that action).

#include "data/VeoFormat.h"
#include "masterdata/VeoCheck.h"
#include "platform/Rahmen.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class TVeoDatenbank;
class TVeDlgArtikel;
class TVeListenAnsicht;
class TVeoArtikel;
class TVeoArtikelBestand;
class TVeoArtikelListe;
class TVeoArtikelVerwaltung;
class TVeoBoersenInfo;
class TVeoPersonen;

class TFrmArtikelUebersicht : public TVeRahmen
{
    Q_OBJECT

public:
    // eingabe: the article entry dialog, not owned.
    explicit TFrmArtikelUebersicht(TVeDlgArtikel& eingabe, QWidget* parent = nullptr);
    ~TFrmArtikelUebersicht() override;

    void DatenSetzen(TVeoDatenbank* db, TVeoArtikelBestand* artikel, TVeoBoersenInfo* info);
    void Aktualisieren();
    // Redraws the list under the user's hands (another place changed it):
    // the chosen row stays chosen while it is shown, the focus stays.
    void Auffrischen();
    void AktionenAktivieren(bool aktiv);
    void ArtikelAuswaehlen(TVeoArtikel* artikel);

    void ActArtikelErfassenExecute();
    void ActArtikelKopierenExecute();
    void ActArtikelBearbeitenExecute();
    void ActArtikelLoeschenExecute();
    void ActEtikettenDruckenExecute();
    void ActUnverkaufteEtikettenDruckenExecute();

    TVeoPersonen* AktuellerAnbieter = nullptr; // not owned
    // The column the rows are ordered by (a click on its title), -1 for the
    // order of the vendor's list.
    int SortierSpalte = -1;

signals:
    // Labels are to be printed for the articles of the list (the
    // controller's label printing); the list lives while the signal runs.
    void EtikettenAngefordert(TVeoArtikelListe& artikel);

private:
    // The dialog that embeds the frame binds its buttons to its actions.
    friend class TVeDlgArtikelUebersicht;

    TVeoArtikel* ausgewaehlterArtikel() const;
    void sortieren(std::vector<const TVeoArtikel*>& zeilen) const;
    // True when exactly one article is selected; else says so (to do what).
    bool einzelnPruefen(const QString& wozu);
    void etikettenAnbieten(TVeoArtikelListe& artikel);
    void speichern(TVeoArtikelVerwaltung& verwaltung); // shows what could not be written

    TVeDlgArtikel& m_Eingabe;
    std::unique_ptr<TVeoCheck> m_Check;
    TVeoFormat m_Format;
    TVeoDatenbank* m_Db = nullptr;           // not owned
    TVeoArtikelBestand* m_Artikel = nullptr; // not owned
    TVeoBoersenInfo* m_Info = nullptr;       // not owned

    // Components, owned through their Qt parent (the frame); each carries
    // its member's name as object name.
    TVeListenAnsicht* m_LivArtikelUebersicht;
    QAction* m_ActArtikelErfassen;
    QAction* m_ActArtikelKopieren;
    QAction* m_ActArtikelBearbeiten;
    QAction* m_ActArtikelLoeschen;
    QAction* m_ActEtikettenDrucken;
    QAction* m_ActUnverkaufteEtikettenDrucken;
    QAction* m_ActAnderemAnbieterZuordnen;
    QMenu* m_PopArtikel;
};
