#pragma once
// Base of every modal dialog with OK and Cancel.
//
// Modal results: 1 OK (m_BtnOk, the default button), 2 Cancel (m_BtnAbbrechen,
// Escape, the close box), 4 enter another (entry dialogs). The dialog refuses
// to close with 1 or 4 while a required field is empty (see TVeoCheck).
// Layout: the dialog's own content at the left (Inhalt()), the button column
// at the right (Knopfspalte()); derived dialogs add buttons below OK and
// Abbrechen.

#include "masterdata/VeoCheck.h"
#include "platform/Modalergebnis.h"

#include <QDialog>

#include <memory>

#include <QPushButton>
class QVBoxLayout;
class QFrame;

class TVeDlgBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgBaseDialog(QWidget* parent = nullptr);
    ~TVeDlgBaseDialog() override;

    void done(int ergebnis) override;
    void reject() override;
    void setVisible(bool sichtbar) override;

protected:
    // Asked whenever the dialog is about to close with this result. Derived
    // dialogs ask the base first and do their own work only when it allowed
    // closing and the result is not Cancel.
    virtual bool FormCloseQuery(int ergebnis);
    // Run when the dialog is shown; derived dialogs run the base first.
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;

    QVBoxLayout* Inhalt() const { return m_Inhalt; }
    QVBoxLayout* Knopfspalte() const { return m_Knopfspalte; }
    // A button of the column, 125 pixels wide at least.
    QPushButton* KnopfAnlegen(const QString& beschriftung);
    // A thin line between groups of buttons.
    QFrame* TrennlinieAnlegen();
    TVeoCheck& Check() { return *m_Check; }
    // Lets the user enlarge the dialog (its own size is the least it takes)
    // and keeps the size it is left with in the settings store under the
    // name, for its next showing, also after a restart. For the end of a
    // derived dialog's constructor.
    void GroesseMerken(const QString& name);

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QPushButton* m_BtnOk;
    QPushButton* m_BtnAbbrechen;

private:
    void groesseHerstellen();
    void groesseSichern();

    std::unique_ptr<TVeoCheck> m_Check;
    QString m_GroessenName; // empty: the dialog keeps its fixed size
    QVBoxLayout* m_Inhalt;
    QVBoxLayout* m_Knopfspalte;
};
