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

    QLabel* m_ImgSplash;
};
