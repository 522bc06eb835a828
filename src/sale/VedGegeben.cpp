/*
 * Ausfuehren fills in the total line and runs the dialog modally. FormShow empties the field at
 * each show, and FormCloseQuery turns the typed text into m_Betrag. Ausfuehren hands m_Betrag to
 * the caller only after OK.
 */
#include "VedGegeben.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TVeDlgGegeben::TVeDlgGegeben(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Gegeben"));
    m_LblTotal = new QLabel(this);
    m_LblTotal->setObjectName(QStringLiteral("m_LblTotal"));
    m_LblBetrag = new QLabel(QStringLiteral("Vom Kunden &gegeben:"), this);
    m_LblBetrag->setObjectName(QStringLiteral("m_LblBetrag"));
    m_EdtBetrag = new QLineEdit(this);
    m_EdtBetrag->setObjectName(QStringLiteral("m_EdtBetrag"));
    m_EdtBetrag->setMinimumWidth(125);
    m_LblBetrag->setBuddy(m_EdtBetrag);
    // textEdited fires only on typing, not on the clear() in FormShow, so the filter runs only on
    // what the cashier enters.
    connect(m_EdtBetrag, &QLineEdit::textEdited, this,
            [this] { TVeoCheck::EingabeFiltern(m_EdtBetrag, true); });
    Inhalt()->addWidget(m_LblTotal);
    Inhalt()->addWidget(m_LblBetrag);
    Inhalt()->addWidget(m_EdtBetrag);
    Inhalt()->addStretch(1);
    setTabOrder(m_EdtBetrag, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
}

int TVeDlgGegeben::Ausfuehren(double total, double& betrag)
{
    m_LblTotal->setText(QStringLiteral("Total: %1 %2").arg(m_Format.Waehrung(),
                                                            m_Format.PreisText(total)));
    const int ergebnis = exec();
    // On Cancel the caller's betrag is left as it was.
    if (ergebnis == mrOk)
        betrag = m_Betrag;
    return ergebnis;
}

void TVeDlgGegeben::FormShow()
{
    m_EdtBetrag->clear();
    m_EdtBetrag->setFocus(Qt::OtherFocusReason);
}

bool TVeDlgGegeben::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    // Cancel closes without a check. Any other result closes only if BetragPruefen accepts the
    // text, with 0.05 as the smallest amount; it also fills m_Betrag for Ausfuehren.
    return ergebnis == mrAbbrechen || TVeoCheck::BetragPruefen(m_EdtBetrag, 0.05, m_Betrag);
}
