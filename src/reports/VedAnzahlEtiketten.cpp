/*
 * Builds the dialog that asks how many label places on the sheet are already used: a spin box in a
 * group, placed in the base dialog's content area and read back through AnzahlLesen.
 */
#include "VedAnzahlEtiketten.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TVeDlgAnzahlEtiketten::TVeDlgAnzahlEtiketten(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Fehlende Etiketten"));
    m_GrpAnzahl = new QGroupBox(QStringLiteral("Anzahl fehlende Etiketten"), this);
    m_GrpAnzahl->setObjectName(QStringLiteral("m_GrpAnzahl"));
    auto* feld = new QVBoxLayout(m_GrpAnzahl);
    m_LblAnzahl = new QLabel(QStringLiteral("A&nzahl"), m_GrpAnzahl);
    m_LblAnzahl->setObjectName(QStringLiteral("m_LblAnzahl"));
    m_EdtAnzahl = new QSpinBox(m_GrpAnzahl);
    m_EdtAnzahl->setObjectName(QStringLiteral("m_EdtAnzahl"));
    // More than 23 would skip whole sheets of labels.
    m_EdtAnzahl->setRange(0, 23);
    m_EdtAnzahl->setMinimumWidth(125);
    m_LblAnzahl->setBuddy(m_EdtAnzahl);
    feld->addWidget(m_LblAnzahl);
    feld->addWidget(m_EdtAnzahl);
    Inhalt()->addWidget(m_GrpAnzahl);
    // m_BtnOk and m_BtnAbbrechen come from the base dialog; the tab order runs from the field to
    // OK to Cancel.
    setTabOrder(m_EdtAnzahl, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
}

int32_t TVeDlgAnzahlEtiketten::AnzahlLesen() const
{
    return m_EdtAnzahl->value();
}

void TVeDlgAnzahlEtiketten::FormShow()
{
    // Each time the dialog is shown, the field is reset to 0, focused and selected, so a typed
    // number replaces it.
    m_EdtAnzahl->setValue(0);
    m_EdtAnzahl->setFocus(Qt::OtherFocusReason);
    m_EdtAnzahl->selectAll();
}
