#pragma once
// Files or labels for several vendors in one run: the vendors by number,
// several or all of them selected ("A&lle"). For labels (printed, or as one
// PDF per vendor) also whether the unsold articles get them or every
// article; it closes when the chosen vendors have such articles, and the
// caller prints them through the label flow (which asks where on the sheet
// to start) or writes the PDFs. For the templates of the article lists it
// asks whether a blank one is written too.

#include "masterdata/VedBaseDialog.h"

#include <QList>

class QCheckBox;
class QGroupBox;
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
    enum class Zweck
    {
        Drucken,
        Pdf,
        Vorlagen
    };

    explicit TVeDlgEtikettenAnbieter(QWidget* parent = nullptr);

    // Shows the vendors of the list (not owned), those of vorher selected;
    // 1 (Drucken, Schreiben) or 2.
    int Ausfuehren(TVeoPersonenListe& liste, const QList<TVeoPersonen*>& vorher,
                   Zweck zweck = Zweck::Drucken);
    // The vendors chosen, by number.
    QList<TVeoPersonen*> Gewaehlt() const;
    bool NurUnverkaufte() const;
    // Templates: a blank one is wanted too.
    bool LeereVorlage() const;
    // The articles to label, each vendor's together, into ziel (which refers
    // to them).
    void ArtikelSammeln(TVeoArtikelListe& ziel) const;

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    void anzahlZeigen();
    void zweckZeigen();

    TVeoPersonenListe* m_Liste = nullptr; // not owned
    QList<TVeoPersonen*> m_Vorher;        // not owned
    Zweck m_Zweck = Zweck::Drucken;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblAnbieter;
    TVeListenAnsicht* m_LivAnbieter;
    QGroupBox* m_GrpArtikel;
    QRadioButton* m_RbUnverkaufte;
    QRadioButton* m_RbAlle;
    QCheckBox* m_CbLeereVorlage;
    QLabel* m_LblAnzahl;
    QPushButton* m_BtnAlle;
};
