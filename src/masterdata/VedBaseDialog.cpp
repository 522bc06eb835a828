#include "VedBaseDialog.h"

#include "data/VeoRegistry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TVeDlgBaseDialog::TVeDlgBaseDialog(QWidget* parent)
    : QDialog(parent), m_Check(std::make_unique<TVeoCheck>())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* haupt = new QHBoxLayout(this);
    haupt->setSizeConstraint(QLayout::SetFixedSize);
    m_Inhalt = new QVBoxLayout;
    m_Knopfspalte = new QVBoxLayout;
    haupt->addLayout(m_Inhalt, 1);
    haupt->addLayout(m_Knopfspalte);
    m_Knopfspalte->addStretch(1);

    m_BtnOk = KnopfAnlegen(QStringLiteral("&OK"));
    m_BtnOk->setObjectName(QStringLiteral("m_BtnOk"));
    m_BtnOk->setDefault(true);
    m_BtnAbbrechen = KnopfAnlegen(QStringLiteral("&Abbrechen"));
    m_BtnAbbrechen->setObjectName(QStringLiteral("m_BtnAbbrechen"));
    connect(m_BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &TVeDlgBaseDialog::reject);
}

TVeDlgBaseDialog::~TVeDlgBaseDialog() = default;

QPushButton* TVeDlgBaseDialog::KnopfAnlegen(const QString& beschriftung)
{
    auto* knopf = new QPushButton(beschriftung, this);
    knopf->setMinimumWidth(125);
    // Buttons stand above the closing stretch of the column.
    m_Knopfspalte->insertWidget(m_Knopfspalte->count() - 1, knopf);
    return knopf;
}

QFrame* TVeDlgBaseDialog::TrennlinieAnlegen()
{
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    m_Knopfspalte->insertWidget(m_Knopfspalte->count() - 1, linie);
    return linie;
}

void TVeDlgBaseDialog::GroesseMerken(const QString& name)
{
    m_GroessenName = name;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    // The least size is set at the first showing, once the style has polished
    // the components: the size the dialog had when it could not be enlarged.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setSizeGripEnabled(true);
}

void TVeDlgBaseDialog::setVisible(bool sichtbar)
{
    if (!m_GroessenName.isEmpty() && sichtbar && !isVisible())
        groesseHerstellen();
    else if (!m_GroessenName.isEmpty() && !sichtbar && isVisible())
        groesseSichern();
    QDialog::setVisible(sichtbar);
}

void TVeDlgBaseDialog::groesseHerstellen()
{
    if (minimumSize().isNull()) {
        ensurePolished();
        setMinimumSize(sizeHint());
    }
    QSize groesse = TVeoRegistry().FenstergroesseLesen(m_GroessenName);
    if (!groesse.isValid())
        groesse = minimumSize();
    // A size kept on a larger screen is not to push the buttons off this one.
    if (const QScreen* bildschirm = screen())
        groesse = groesse.boundedTo(bildschirm->availableGeometry().size());
    resize(groesse.expandedTo(minimumSize()));
}

void TVeDlgBaseDialog::groesseSichern()
{
    // A size that cannot be kept (settings file write-protected) costs the
    // user nothing but the size: no message for it.
    TVeoRegistry().FenstergroesseSchreiben(m_GroessenName, size());
}

void TVeDlgBaseDialog::done(int ergebnis)
{
    if (!FormCloseQuery(ergebnis))
        return;
    QDialog::done(ergebnis);
}

void TVeDlgBaseDialog::reject()
{
    done(mrAbbrechen);
}

bool TVeDlgBaseDialog::FormCloseQuery(int ergebnis)
{
    if (ergebnis == mrOk || ergebnis == mrWeitere)
        return m_Check->PflichtfelderPruefen(this);
    return true;
}

void TVeDlgBaseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}
