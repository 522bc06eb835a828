#pragma once
// Asks where on the label sheet printing starts: "&Neuer Bogen" (10),
// "&Angefangener Bogen" (11), "&Benutzerdefiniert" (12) or "&Schliessen" (3,
// also Escape and the window's close box: nothing is printed).

#include <QDialog>

class QPushButton;
class QToolButton;

class TVeDlgEtikettenDrucken : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgEtikettenDrucken(QWidget* parent = nullptr);

    void reject() override;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QToolButton* m_BtnAngefangenerBogen;
    QToolButton* m_BtnNeuerBogen;
    QToolButton* m_BtnBenutzerdefiniert;
    QPushButton* m_BtnSchliessen;
};
