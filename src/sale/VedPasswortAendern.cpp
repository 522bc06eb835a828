/*
 * Lets the administrator type a new password twice into two masked fields. It is stored through
 * the dialog's own TVeoRegistry once a close with OK finds both texts equal. FormShow empties both
 * fields at each show, so no earlier entry remains. FormCloseQuery runs the base check first and
 * lets Cancel through. Otherwise it keeps the dialog open on a mismatch or a failed write.
 */
#include "VedPasswortAendern.h"

#include "platform/Meldung.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TVeDlgPasswortAendern::TVeDlgPasswortAendern(QWidget* parent)
    : TVeDlgBaseDialog(parent), m_Registry(std::make_unique<TVeoRegistry>())
{
    setWindowTitle(QStringLiteral("Passwort ändern"));
    m_GrpPasswort = new QGroupBox(QStringLiteral("Passwort"), this);
    m_GrpPasswort->setObjectName(QStringLiteral("m_GrpPasswort"));
    auto* felder = new QVBoxLayout(m_GrpPasswort);
    m_LblPasswort1 = new QLabel(QStringLiteral("*&Neues Passwort"), m_GrpPasswort);
    m_LblPasswort1->setObjectName(QStringLiteral("m_LblPasswort1"));
    m_EdtPasswort1 = new QLineEdit(m_GrpPasswort);
    m_EdtPasswort1->setObjectName(QStringLiteral("m_EdtPasswort1"));
    m_LblPasswort2 = new QLabel(QStringLiteral("*&Passwortbestätigung"), m_GrpPasswort);
    m_LblPasswort2->setObjectName(QStringLiteral("m_LblPasswort2"));
    m_EdtPasswort2 = new QLineEdit(m_GrpPasswort);
    m_EdtPasswort2->setObjectName(QStringLiteral("m_EdtPasswort2"));
    // Both fields hide what is typed, so a typing error cannot be seen; the second entry is the
    // only check against it.
    for (QLineEdit* feld : {m_EdtPasswort1, m_EdtPasswort2}) {
        feld->setEchoMode(QLineEdit::Password);
        feld->setMinimumWidth(125);
    }
    m_LblPasswort1->setBuddy(m_EdtPasswort1);
    m_LblPasswort2->setBuddy(m_EdtPasswort2);
    felder->addWidget(m_LblPasswort1);
    felder->addWidget(m_EdtPasswort1);
    felder->addWidget(m_LblPasswort2);
    felder->addWidget(m_EdtPasswort2);
    felder->addStretch(1);
    Inhalt()->addWidget(m_GrpPasswort);
    setTabOrder(m_EdtPasswort1, m_EdtPasswort2);
    setTabOrder(m_EdtPasswort2, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
}

TVeDlgPasswortAendern::~TVeDlgPasswortAendern() = default;

void TVeDlgPasswortAendern::FormShow()
{
    m_EdtPasswort1->clear();
    m_EdtPasswort2->clear();
    m_EdtPasswort1->setFocus(Qt::OtherFocusReason);
}

bool TVeDlgPasswortAendern::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis == mrAbbrechen)
        return true;
    // The texts must match exactly, case and spaces included; two empty fields count as equal.
    if (m_EdtPasswort1->text() != m_EdtPasswort2->text()) {
        MeldungFehler(QStringLiteral("Passwortbestätigung stimmt nicht mit dem neuen Passwort "
                                     "überein"));
        // Focus moves to the confirmation so that it can be typed again, while the first entry is
        // kept.
        m_EdtPasswort2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A store that cannot be written is reported; the dialog stays open.
    TVeoFehler fehler;
    if (m_Registry->PasswortSchreiben(m_EdtPasswort1->text(), &fehler))
        return true;
    MeldungFehler(fehler);
    return false;
}
