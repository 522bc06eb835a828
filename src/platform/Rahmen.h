#pragma once
// Base of the program's frames: a group of fields that several dialogs
// embed. The required-field check and the emptying of a dialog's fields look
// into the frames a dialog holds (one level deep), as into the dialog itself.

#include <QFrame>

class TVeRahmen : public QFrame
{
    Q_OBJECT

public:
    explicit TVeRahmen(QWidget* parent = nullptr) : QFrame(parent) {}
};
