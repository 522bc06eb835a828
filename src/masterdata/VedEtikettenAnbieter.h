#pragma once
// Labels for several vendors in one run: the vendors by number, several or
// all of them selected ("A&lle"), and whether the unsold articles get labels
// or every article. "&Drucken..." closes it when the chosen vendors have
// such articles; the caller prints them through the label flow, which asks
// where on the sheet to start.

#include "masterdata/VedBaseDialog.h"

#include <QList>

class QLabel;
class QRadioButton;
class TVeListenAnsicht;
class TVeoArtikelListe;
class TVeoPersonen;
class TVeoPersonenListe;

class TVeDlgEtikettenAnbieter : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgEtikettenAnbieter(QWidget* parent = nullptr);

    // Shows the vendors of the list (not owned), those of vorher selected;
    // 1 (Drucken) or 2.
    int Ausfuehren(TVeoPersonenListe& liste, const QList<TVeoPersonen*>& vorher);
    // The articles to label, each vendor's together, into ziel (which refers
    // to them).
    void ArtikelSammeln(TVeoArtikelListe& ziel) const;

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    QList<TVeoPersonen*> gewaehlt() const;
    void anzahlZeigen();

    TVeoPersonenListe* m_Liste = nullptr; // not owned
    QList<TVeoPersonen*> m_Vorher;        // not owned

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblAnbieter;
    TVeListenAnsicht* m_LivAnbieter;
    QRadioButton* m_RbUnverkaufte;
    QRadioButton* m_RbAlle;
    QLabel* m_LblAnzahl;
    QPushButton* m_BtnAlle;
};
