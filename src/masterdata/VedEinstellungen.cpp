#include "VedEinstellungen.h"

#include "platform/Meldung.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

TVeDlgEinstellungen::TVeDlgEinstellungen(QWidget* parent)
    : TVeDlgBaseDialog(parent), m_Registry(std::make_unique<TVeoRegistry>())
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    m_ChkInitialenDrucken =
        new QCheckBox(QStringLiteral("Initialen auf den Etiketten drucken"), this);
    m_ChkInitialenDrucken->setObjectName(QStringLiteral("m_ChkInitialenDrucken"));
    Inhalt()->addWidget(m_ChkInitialenDrucken);
    Inhalt()->addStretch(1);
    TrennlinieAnlegen();
    m_BtnDruckerEinrichten = KnopfAnlegen(QStringLiteral("Drucker einrichten..."));
    m_BtnDruckerEinrichten->setObjectName(QStringLiteral("m_BtnDruckerEinrichten"));
    m_BtnSteuerCodes = KnopfAnlegen(QStringLiteral("Steuercodes drucken"));
    m_BtnSteuerCodes->setObjectName(QStringLiteral("m_BtnSteuerCodes"));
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
    if (!fehler.Leer())
        MeldungFehler(fehler);
    m_ChkInitialenDrucken->setFocus(Qt::OtherFocusReason);
}

void TVeDlgEinstellungen::done(int ergebnis)
{
    TVeDlgBaseDialog::done(ergebnis);
    if (ergebnis == mrOk && !isVisible()) // FormClose with OK
    {
        TVeoFehler fehler;
        if (!m_Registry->InitialenDruckenSchreiben(m_ChkInitialenDrucken->isChecked(), &fehler))
            MeldungFehler(fehler);
    }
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
