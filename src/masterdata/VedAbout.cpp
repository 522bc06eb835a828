/*
 * Builds a fixed-size information dialog: a picture, a version line, a name line and a contact
 * line stacked in one column above a centred close button. The version text is filled in on each
 * showing from a constant with two decimals, so the constructor leaves that label empty.
 */
#include "VedAbout.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown with two decimals by showEvent: 1.0 becomes "VEK Version 1.00".
constexpr double kVersion = 1.0;

// Arial with its size given in pixels, not points: 24 for the version and name lines, 13 for the
// contact line.
QFont arialPixel(int pixel)
{
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(pixel);
    return schrift;
}

} // namespace

TVeDlgAbout::TVeDlgAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    // Title bar with system menu and close button only; with the fixed size below, the window
    // cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_ImgVek = new QLabel(this);
    m_ImgVek->setObjectName(QStringLiteral("m_ImgVek"));
    // The icon is rendered at exactly the label's fixed size, 420 by 283.
    m_ImgVek->setPixmap(QIcon(QStringLiteral(":/bilder/info.svg")).pixmap(420, 283));
    m_ImgVek->setFixedSize(420, 283);
    m_LblVekVersion = new QLabel(this);
    m_LblVekVersion->setObjectName(QStringLiteral("m_LblVekVersion"));
    m_LblVekVersion->setFont(arialPixel(24));
    m_LblName = new QLabel(QStringLiteral("Kinderartikelbörse Vekaria"), this);
    m_LblName->setObjectName(QStringLiteral("m_LblName"));
    m_LblName->setFont(arialPixel(24));
    Label1 = new QLabel(QStringLiteral("Fragen und Hinweise an die Börsenleitung"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arialPixel(13));
    for (QLabel* l : {m_LblVekVersion, m_LblName, Label1})
        l->setAlignment(Qt::AlignHCenter);
    m_BtnClose = new QPushButton(QStringLiteral("&Schliessen"), this);
    m_BtnClose->setObjectName(QStringLiteral("m_BtnClose"));
    m_BtnClose->setMinimumWidth(125);
    m_BtnClose->setDefault(true);
    connect(m_BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(14);
    // The dialog takes the layout's size hint as its fixed size.
    spalte->setSizeConstraint(QLayout::SetFixedSize);
    spalte->addWidget(m_ImgVek);
    spalte->addWidget(m_LblVekVersion);
    spalte->addWidget(m_LblName);
    spalte->addWidget(Label1);
    spalte->addWidget(m_BtnClose, 0, Qt::AlignHCenter);
}

void TVeDlgAbout::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Runs after the base handling on each showing.
    m_LblVekVersion->setText(QStringLiteral("VEK Version ") + QString::number(kVersion, 'f', 2));
}
