#pragma once
// The six text fields of a person: initials (the only required field) and
// the address, each taking as many characters as its column holds. Shows one
// person record and copies the fields back into it.

#include "platform/Rahmen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class TVeoPersonen;

class TFrmAdressdaten : public TVeRahmen
{
    Q_OBJECT

public:
    explicit TFrmAdressdaten(QWidget* parent = nullptr);

    // Keeps the reference, fills the fields, focuses the initials.
    void PersonAnzeigen(TVeoPersonen* person);
    // Copies the six fields back into the person shown, without blanks at
    // their ends ("AB " and "AB" are the same initials).
    void PersonUebernehmen();

    TVeoPersonen* Person = nullptr; // not owned

private:
    // The entry dialog that embeds the frame sets its tab order.
    friend class TVeDlgAnbieter;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QGroupBox* m_GrpInitialen;
    QLineEdit* m_EdtInitialen;
    QLabel* m_LblInitialen;
    QGroupBox* m_GrpAdressdaten;
    QLabel* m_LblVorname;
    QLineEdit* m_EdtName;
    QLabel* m_LblName;
    QLabel* m_LblStrasse;
    QLineEdit* m_EdtStrasse;
    QLabel* m_LblPlz;
    QLineEdit* m_EdtPlz;
    QLabel* m_LblOrt;
    QLineEdit* m_EdtOrt;
    QLineEdit* m_EdtVorname;
};
