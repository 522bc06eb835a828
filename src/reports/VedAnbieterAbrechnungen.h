#pragma once
// "Abrechnungen je Anbieter": the vendors of a bazaar's settlement in a list
// with multiple selection ("&Alle" chooses every one); their statements go
// to the preview or to the printer, one document with each vendor on a new
// page. The dialog stays open for the next choice until it is closed.
//
// Also the choice of the vendors' order that the settlement dialog and
// "Frühere Börsen" offer for their papers.

#include "data/VeoAbrechnung.h"

#include <QDialog>

#include <memory>
#include <vector>

class QBoxLayout;
class QComboBox;
class QListWidget;
class QPushButton;
class TVeQrpAnbieterAbrechnung;

class TVeDlgAnbieterAbrechnungen : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgAnbieterAbrechnungen(QWidget* parent = nullptr);
    ~TVeDlgAnbieterAbrechnungen() override;

    // Lists the vendors of the bazaar (not owned; they must outlive the
    // call) in the given order and shows the dialog modally.
    int Ausfuehren(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                   TVeoAbrechnung::Reihenfolge reihenfolge);

    // The numbers of the chosen vendors, in the list's order.
    std::vector<int32_t> Gewaehlte() const;

private:
    bool pruefen() const;
    void BtnVorschauClick();
    void BtnDruckenClick();

    TVeoBoersenInfo* m_Info = nullptr;     // not owned
    TVeoArtikelListe* m_Artikel = nullptr; // not owned
    std::unique_ptr<TVeQrpAnbieterAbrechnung> m_Bericht;

    // Components, owned through their Qt parent.
    QListWidget* m_LstAnbieter;
    QPushButton* m_BtnAlle;
    QPushButton* m_BtnVorschau;
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnSchliessen;
};

// Adds "&Reihenfolge:" with "Nummer" and "Name" to the layout (its widgets
// owned by eltern) and returns the choice.
QComboBox* ReihenfolgeAnlegen(QWidget* eltern, QBoxLayout* ziel, int position = -1);
TVeoAbrechnung::Reihenfolge GewaehlteReihenfolge(const QComboBox* wahl);
