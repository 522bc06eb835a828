#pragma once
// The text fields of a person: initials (the only required field), the
// address, each taking as many characters as its column holds, and how the
// vendor is reached (telephone, e-mail). Shows one person record, checks the
// contact's form and copies the fields back into it.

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
    // Copies the fields back into the person shown, without blanks at
    // their ends ("AB " and "AB" are the same initials).
    void PersonUebernehmen();
    // The message when the telephone number or the e-mail address cannot be
    // one (that field then has the focus); empty when both are right.
    QString KontaktPruefen();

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
    QLabel* m_LblTelefon;
    QLineEdit* m_EdtTelefon;
    QLabel* m_LblEMail;
    QLineEdit* m_EdtEMail;
};
