#pragma once
// The vendor overview "Anbieter Übersicht": the vendor list with the buttons
// New, Copy, Edit and Delete, and "A&rtikel..." that asks for the article
// overview on the selected vendor. "&Schliessen" closes it (Enter and Escape);
// Enter on a focused button presses that button.
// Opened to browse (mode 0) or to start entering a new vendor at once (1).
// "&Etiketten drucken..." prints the labels of several or all vendors in one
// run (TVeDlgEtikettenAnbieter).

#include "masterdata/VedBaseDialog.h"

#include <memory>

class TVeoDatenbank;
class TFrmAnbieterUebersicht;
class TVeDlgAnbieter;
class TVeoPersonen;
class TVeDlgEtikettenAnbieter;
class TVeoArtikelListe;
class TVeoPersonenListe;

class TVeDlgAnbieterUebersicht : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    // eingabe: the vendor entry dialog, not owned; it outlives the overview.
    TVeDlgAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent = nullptr);
    ~TVeDlgAnbieterUebersicht() override;

    int Ausfuehren(int32_t modus, TVeoDatenbank& db, TVeoPersonenListe& liste);

    void reject() override;
    // Shows the lists anew while open (another place changed them).
    void Auffrischen();

    void BtnEtikettenClick();

signals:
    // "A&rtikel...": the article overview on this vendor, opened over this one.
    void ArtikelAngefordert(TVeoPersonen* anbieter);
    // Labels are to be printed for the articles of the list (the
    // controller's label flow); the list lives while the signal runs.
    void EtikettenAngefordert(TVeoArtikelListe& artikel);

protected:
    void FormShow() override;

private:
    int32_t m_Modus = 0;
    TVeoDatenbank* m_Db = nullptr;        // not owned
    TVeoPersonenListe* m_Liste = nullptr; // not owned

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    TFrmAnbieterUebersicht* m_FrmAnbieterUebersicht;
    QPushButton* m_BtnNeu;
    QPushButton* m_BtnKopieren;
    QPushButton* m_BtnBearbeiten;
    QPushButton* m_BtnLoeschen;
    QPushButton* m_BtnArtikel;
    QPushButton* m_BtnEtiketten;
    // A window of its own (not a child: its buttons are not this dialog's).
    std::unique_ptr<TVeDlgEtikettenAnbieter> m_DlgEtiketten;
};
