#pragma once
// The information dialog "Info": a picture, the version line, the author and
// the contact line. "&Schliessen", Enter and Escape close it.

#include <QDialog>

class QLabel;
class QPushButton;

class TVeDlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_ImgVek;
    QLabel* m_LblVekVersion;
    QLabel* m_LblName;
    QLabel* Label1;
    QPushButton* m_BtnClose;
};
