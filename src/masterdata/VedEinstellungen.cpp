/*
 * Edits three stored settings: whether labels carry the initials, the missing places on a started
 * sheet, and the region. FormShow reads each value from the TVeoRegistry into its component and
 * gathers any read failure in one TVeoFehler. done writes the values back only after the base has
 * let the dialog close with OK. The region goes into force through TVeoFormat before it is stored,
 * so it applies even if writing fails. The printer button only opens the system print dialog, and
 * the control-code button emits its signal at once.
 */
#include "VedEinstellungen.h"

#include "platform/Meldung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Places per label sheet. The spin box allows 0 to 23 missing places, so the started sheet always
// keeps at least one free place.
const int kPlaetzeProBogen = 24;

// The region with an amount as it writes it: "Deutschland (€ 12,50)".
QString regionBeschriftung(TVeoRegion region)
{
    // The three strings fill %1, %2 and %3 in turn, with the decimal sign placed before "50". For
    // example, a region named Deutschland with € and ',' yields "Deutschland (€ 12,50)".
    return QStringLiteral("%1 (%2 12%3)")
        .arg(TVeoFormat::RegionName(region), TVeoFormat::Waehrung(region),
             TVeoFormat::Dezimalzeichen(region) + QStringLiteral("50"));
}

} // namespace

TVeDlgEinstellungen::TVeDlgEinstellungen(QWidget* parent)
    : TVeDlgBaseDialog(parent), m_Registry(std::make_unique<TVeoRegistry>())
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    m_ChkInitialenDrucken =
        new QCheckBox(QStringLiteral("&Initialen auf den Etiketten drucken"), this);
    m_ChkInitialenDrucken->setObjectName(QStringLiteral("m_ChkInitialenDrucken"));
    Inhalt()->addWidget(m_ChkInitialenDrucken);

    m_LblFehlendeEtiketten =
        new QLabel(QStringLiteral("&Fehlende Etiketten auf dem angefangenen Bogen:"), this);
    m_LblFehlendeEtiketten->setObjectName(QStringLiteral("m_LblFehlendeEtiketten"));
    m_SpeFehlendeEtiketten = new QSpinBox(this);
    m_SpeFehlendeEtiketten->setObjectName(QStringLiteral("m_SpeFehlendeEtiketten"));
    m_SpeFehlendeEtiketten->setRange(0, kPlaetzeProBogen - 1);
    m_SpeFehlendeEtiketten->setToolTip(
        QStringLiteral("So viele Plätze des angefangenen Etikettenbogens sind schon benutzt; "
                       "„Angefangener Bogen“ druckt ab dem nächsten Platz."));
    m_LblFehlendeEtiketten->setBuddy(m_SpeFehlendeEtiketten);
    Inhalt()->addWidget(m_LblFehlendeEtiketten);
    Inhalt()->addWidget(m_SpeFehlendeEtiketten);

    m_LblRegion = new QLabel(QStringLiteral("&Region (Währung und Dezimalzeichen):"), this);
    m_LblRegion->setObjectName(QStringLiteral("m_LblRegion"));
    m_CmbRegion = new QComboBox(this);
    m_CmbRegion->setObjectName(QStringLiteral("m_CmbRegion"));
    for (TVeoRegion region :
         {TVeoRegion::Schweiz, TVeoRegion::Deutschland, TVeoRegion::Oesterreich})
        m_CmbRegion->addItem(regionBeschriftung(region), static_cast<int>(region));
    m_LblRegion->setBuddy(m_CmbRegion);
    Inhalt()->addWidget(m_LblRegion);
    Inhalt()->addWidget(m_CmbRegion);
    Inhalt()->addStretch(1);
    TrennlinieAnlegen();
    m_BtnDruckerEinrichten = KnopfAnlegen(QStringLiteral("&Drucker einrichten..."));
    m_BtnDruckerEinrichten->setObjectName(QStringLiteral("m_BtnDruckerEinrichten"));
    m_BtnSteuerCodes = KnopfAnlegen(QStringLiteral("&Steuercodes drucken"));
    m_BtnSteuerCodes->setObjectName(QStringLiteral("m_BtnSteuerCodes"));
    // Not auto-default, so these buttons do not become the default when they get focus, and Enter
    // keeps going to the dialog's default button.
    m_BtnDruckerEinrichten->setAutoDefault(false);
    m_BtnSteuerCodes->setAutoDefault(false);
    connect(m_BtnDruckerEinrichten, &QPushButton::clicked, this,
            [this] { BtnDruckerEinrichtenClick(); });
    // At once, whether or not the dialog is confirmed later.
    connect(m_BtnSteuerCodes, &QPushButton::clicked, this,
            &TVeDlgEinstellungen::SteuercodesAngefordert);
}

TVeDlgEinstellungen::~TVeDlgEinstellungen() = default;

void TVeDlgEinstellungen::FormShow()
{
    TVeoFehler fehler;
    m_ChkInitialenDrucken->setChecked(m_Registry->InitialenDruckenLesen(&fehler));
    m_SpeFehlendeEtiketten->setValue(m_Registry->FehlendeEtikettenLesen(&fehler));
    // findData returns -1 for a stored region that is not in the list, which leaves the combo box
    // with no current item.
    m_CmbRegion->setCurrentIndex(
        m_CmbRegion->findData(static_cast<int>(m_Registry->RegionLesen(&fehler))));
    if (!fehler.Leer())
        MeldungFehler(fehler); // one message: all values are in the same store
    m_ChkInitialenDrucken->setFocus(Qt::OtherFocusReason);
}

void TVeDlgEinstellungen::done(int ergebnis)
{
    TVeDlgBaseDialog::done(ergebnis);
    // The base's done returns without closing when FormCloseQuery refuses, for example while a
    // required field is empty. The isVisible check makes sure the values are written only after
    // the dialog has really closed.
    if (ergebnis == mrOk && !isVisible()) // FormClose with OK
        EinstellungenSchreiben();
}

void TVeDlgEinstellungen::EinstellungenSchreiben()
{
    // The region counts from now on, also when the store cannot keep it
    // for the next start (the message says so).
    const auto region = static_cast<TVeoRegion>(m_CmbRegion->currentData().toInt());
    TVeoFormat::RegionSetzen(region);
    TVeoFehler fehler;
    // The writes short-circuit: the first one that fails stops the rest, and its error is the one
    // shown.
    if (!m_Registry->InitialenDruckenSchreiben(m_ChkInitialenDrucken->isChecked(), &fehler) ||
        !m_Registry->FehlendeEtikettenSchreiben(m_SpeFehlendeEtiketten->value(), &fehler) ||
        !m_Registry->RegionSchreiben(region, &fehler))
        MeldungFehler(fehler);
}

void TVeDlgEinstellungen::BtnDruckerEinrichtenClick()
{
    // The reports print on the system's default printer; the choice made here
    // directs none of them.
    QPrinter drucker;
    QPrintDialog dialog(&drucker, this);
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    dialog.exec();
}
