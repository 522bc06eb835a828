#pragma once
// A button with its picture above the caption. Like any focused button it is
// pressed by Space and by Enter.

#include <QToolButton>

class TVeBildKnopf : public QToolButton
{
    Q_OBJECT

public:
    // bild: a picture of the program's resources (":/bilder/<bild>.svg").
    TVeBildKnopf(const QString& beschriftung, const QString& bild, const QSize& bildGroesse,
                 QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
};
