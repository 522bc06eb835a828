#pragma once
// The splash window: shown without a border and above all other windows
// while the start-up creates the dialogs; closed before the event loop.

#include <QWidget>

class QLabel;

class TVeDlgSplash : public QWidget
{
    Q_OBJECT

public:
    TVeDlgSplash();

private:
    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_ImgSplash;
};
