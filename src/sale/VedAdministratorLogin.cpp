/*
 * Builds the password dialog and checks the password when the dialog is to close. FormShow empties
 * the field on each opening. FormCloseQuery keeps the dialog open, shows an error and puts the
 * focus back in the field until the check accepts the text or the dialog is cancelled.
 */
#include "VedAdministratorLogin.h"

#include "platform/Meldung.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TVeDlgAdministratorLogin::TVeDlgAdministratorLogin(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Administrator Login"));
    m_GrpPasswort = new QGroupBox(this);
    m_GrpPasswort->setObjectName(QStringLiteral("m_GrpPasswort"));
    auto* feld = new QVBoxLayout(m_GrpPasswort);
    m_LblPasswort = new QLabel(QStringLiteral("*&Passwort"), m_GrpPasswort);
    m_LblPasswort->setObjectName(QStringLiteral("m_LblPasswort"));
    m_EdtPasswort = new QLineEdit(m_GrpPasswort);
    m_EdtPasswort->setObjectName(QStringLiteral("m_EdtPasswort"));
    m_EdtPasswort->setEchoMode(QLineEdit::Password);
    m_EdtPasswort->setMinimumWidth(125);
    m_LblPasswort->setBuddy(m_EdtPasswort);
    feld->addWidget(m_LblPasswort);
    feld->addWidget(m_EdtPasswort);
    feld->addStretch(1);
    Inhalt()->addWidget(m_GrpPasswort);
    setTabOrder(m_EdtPasswort, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
}

void TVeDlgAdministratorLogin::FormShow()
{
    m_EdtPasswort->clear();
    m_EdtPasswort->setFocus(Qt::OtherFocusReason);
}

bool TVeDlgAdministratorLogin::FormCloseQuery(int ergebnis)
{
    // When the base dialog refuses to close, the password is not checked at all.
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis == mrAbbrechen)
        return true;
    // The text is checked as typed, without trimming.
    if (Check().PasswortPruefen(m_EdtPasswort->text()))
        return true;
    MeldungFehler(QStringLiteral("Ungültiges Passwort"));
    m_EdtPasswort->setFocus(Qt::OtherFocusReason);
    return false;
}
