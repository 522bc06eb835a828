/*
 * Offers three picture buttons for where printing starts on the label sheet, and a close button.
 * Each picture button ends the dialog at once with its own result from Modalergebnis.h. The close
 * button, Escape and the close box all go through reject, which ends it with mrSchliessen, so the
 * caller reads the choice from the dialog's result.
 */
#include "VedEtikettenDrucken.h"

#include "platform/BildKnopf.h"
#include "platform/Modalergebnis.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TVeDlgEtikettenDrucken::TVeDlgEtikettenDrucken(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Etiketten drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* haupt = new QVBoxLayout(this);
    // The layout fixes the window to the size of its contents, so it cannot be resized.
    haupt->setSizeConstraint(QLayout::SetFixedSize);
    auto* reihe = new QHBoxLayout;
    haupt->addLayout(reihe);

    // Each picture button gets a 108×151 image, a minimum size of 125×200 and StrongFocus, so it
    // can be reached with Tab as well as by clicking.
    const auto knopf = [this, reihe](const QString& text, const QString& bild) {
        auto* k = new TVeBildKnopf(text, bild, QSize(108, 151), this);
        k->setMinimumSize(125, 200);
        k->setFocusPolicy(Qt::StrongFocus);
        reihe->addWidget(k);
        return k;
    };
    m_BtnAngefangenerBogen =
        knopf(QStringLiteral("&Angefangener Bogen"), QStringLiteral("bogen_angefangen"));
    m_BtnAngefangenerBogen->setObjectName(QStringLiteral("m_BtnAngefangenerBogen"));
    m_BtnNeuerBogen = knopf(QStringLiteral("&Neuer Bogen"), QStringLiteral("bogen_neu"));
    m_BtnNeuerBogen->setObjectName(QStringLiteral("m_BtnNeuerBogen"));
    m_BtnBenutzerdefiniert =
        knopf(QStringLiteral("&Benutzerdefiniert"), QStringLiteral("bogen_frage"));
    m_BtnBenutzerdefiniert->setObjectName(QStringLiteral("m_BtnBenutzerdefiniert"));
    m_BtnSchliessen = new QPushButton(QStringLiteral("&Schliessen"), this);
    m_BtnSchliessen->setObjectName(QStringLiteral("m_BtnSchliessen"));
    m_BtnSchliessen->setMinimumWidth(125);
    haupt->addWidget(m_BtnSchliessen, 0, Qt::AlignHCenter);

    connect(m_BtnNeuerBogen, &QToolButton::clicked, this, [this] { done(mrNeuerBogen); });
    connect(m_BtnAngefangenerBogen, &QToolButton::clicked, this,
            [this] { done(mrAngefangenerBogen); });
    connect(m_BtnBenutzerdefiniert, &QToolButton::clicked, this,
            [this] { done(mrBenutzerdefiniert); });
    connect(m_BtnSchliessen, &QPushButton::clicked, this, &TVeDlgEtikettenDrucken::reject);

    // Tab order starts at "Neuer Bogen", although it is laid out second.
    setTabOrder(m_BtnNeuerBogen, m_BtnAngefangenerBogen);
    setTabOrder(m_BtnAngefangenerBogen, m_BtnBenutzerdefiniert);
    setTabOrder(m_BtnBenutzerdefiniert, m_BtnSchliessen);
}

void TVeDlgEtikettenDrucken::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Focus is set after the base showEvent, on every showing, so the keyboard starts on the
    // new-sheet button.
    m_BtnNeuerBogen->setFocus(Qt::OtherFocusReason);
}

void TVeDlgEtikettenDrucken::reject()
{
    // Replaces QDialog's Rejected result with mrSchliessen, so the close button, Escape and the
    // close box give the caller the same value.
    done(mrSchliessen);
}
