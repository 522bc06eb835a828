#pragma once
// Chooses a vendor from the vendor list (the vendor frame with its full
// behaviour) with OK and Abbrechen, e.g. the vendor an article goes to. OK
// needs a selected vendor.

#include "masterdata/VedBaseDialog.h"

class TVeoDatenbank;
class TFrmAnbieterUebersicht;
class TVeDlgAnbieter;
class TVeoPersonen;
class TVeoPersonenListe;

class TVeDlgAnbieterWahl : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    // eingabe: the vendor entry dialog of the frame, not owned.
    explicit TVeDlgAnbieterWahl(TVeDlgAnbieter& eingabe, QWidget* parent = nullptr);

    // Shows the list with the vendor vorher selected; 1 (OK) or 2.
    int Ausfuehren(const QString& titel, TVeoDatenbank& db, TVeoPersonenListe& liste,
                   TVeoPersonen* vorher);
    // The vendor selected when the dialog closed with OK.
    TVeoPersonen* Gewaehlt() const;

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    TVeoDatenbank* m_Db = nullptr;        // not owned
    TVeoPersonenListe* m_Liste = nullptr; // not owned
    TVeoPersonen* m_Vorher = nullptr;     // not owned

    // Component, owned through its Qt parent; named after its member.
    TFrmAnbieterUebersicht* m_FrmAnbieterUebersicht;
};
