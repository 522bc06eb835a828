/*
 * Builds the entry dialogs' shared button column: a separator line and the "Weitere erfassen"
 * button, which closes with result 4. Each show sets the captions, empties the fields and picks
 * the title by Modus.
 */
#include "VedBasisErfassen.h"

#include "data/VeoDatensatz.h"

#include <QFrame>
#include <QPushButton>

TDlgBasisErfassen::TDlgBasisErfassen(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    m_PanSeparator = TrennlinieAnlegen();
    m_PanSeparator->setObjectName(QStringLiteral("m_PanSeparator"));
    m_BtnWeitere = KnopfAnlegen(QStringLiteral("&Weitere erfassen..."));
    m_BtnWeitere->setObjectName(QStringLiteral("m_BtnWeitere"));
    connect(m_BtnWeitere, &QPushButton::clicked, this, [this] { done(mrWeitere); });
}

int TDlgBasisErfassen::Ausfuehren(int32_t modus)
{
    Modus = modus;
    return exec();
}

void TDlgBasisErfassen::FormShow()
{
    TVeDlgBaseDialog::FormShow();
    BeschriftungenSetzen();
    TVeoCheck::EingabenLeeren(this);
    switch (Modus) {
    case Neu:
        setWindowTitle(m_BeschriftungNeu);
        m_BtnWeitere->setVisible(true);
        break;
    case Geaendert:
        setWindowTitle(m_BeschriftungGeaendert);
        m_BtnWeitere->setVisible(false);
        break;
    case Kopie:
        setWindowTitle(m_BeschriftungKopie);
        m_BtnWeitere->setVisible(false);
        break;
    default:
        break;
    }
    // isHidden reads the button's own flag just set above, so the line shows exactly when the
    // button does; a Modus outside 1 to 3 keeps the previous state.
    m_PanSeparator->setVisible(!m_BtnWeitere->isHidden());
}
