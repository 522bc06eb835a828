#include "VedArtikelUebersicht.h"

#include "data/VeoPersonenListe.h"
#include "masterdata/VefAnbieterUebersicht.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/ListenAnsicht.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

TVeDlgArtikelUebersicht::TVeDlgArtikelUebersicht(TVeDlgAnbieter& anbieterEingabe,
                                                 TVeDlgArtikel& artikelEingabe, QWidget* parent)
    : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Artikelübersicht"));
    m_BtnOk->setText(QStringLiteral("&Schliessen"));
    m_BtnAbbrechen->hide();

    m_GrpAnbieter = new QGroupBox(QStringLiteral("Anbieter"), this);
    m_GrpAnbieter->setObjectName(QStringLiteral("m_GrpAnbieter"));
    m_FrmAnbieterUebersicht = new TFrmAnbieterUebersicht(anbieterEingabe, m_GrpAnbieter);
    m_FrmAnbieterUebersicht->setObjectName(QStringLiteral("m_FrmAnbieterUebersicht"));
    auto* oben = new QVBoxLayout(m_GrpAnbieter);
    oben->addWidget(m_FrmAnbieterUebersicht);
    // Queued: the article pane reads the vendor selection once the change
    // that was signalled has been completed.
    connect(m_FrmAnbieterUebersicht, &TFrmAnbieterUebersicht::AnbieterGewaehlt, this,
            &TVeDlgArtikelUebersicht::AnbieterWechsel, Qt::QueuedConnection);

    m_GrpArtikel = new QGroupBox(this);
    m_GrpArtikel->setObjectName(QStringLiteral("m_GrpArtikel"));
    m_FrmArtikelUebersicht = new TFrmArtikelUebersicht(artikelEingabe, m_GrpArtikel);
    m_FrmArtikelUebersicht->setObjectName(QStringLiteral("m_FrmArtikelUebersicht"));
    m_FrmArtikelUebersicht->m_ActArtikelBearbeiten->setText(
        QStringLiteral("Artikel bearbeiten..."));
    m_FrmArtikelUebersicht->m_ActEtikettenDrucken->setText(QStringLiteral("Etiketten drucken..."));
    connect(m_FrmArtikelUebersicht, &TFrmArtikelUebersicht::EtikettenAngefordert, this,
            &TVeDlgArtikelUebersicht::EtikettenAngefordert);
    auto* unten = new QHBoxLayout(m_GrpArtikel);
    unten->addWidget(m_FrmArtikelUebersicht, 1);
    auto* knoepfe = new QVBoxLayout;
    unten->addLayout(knoepfe);
    const auto knopf = [this, knoepfe](const QString& text, QAction* aktion) {
        auto* k = new QPushButton(text, m_GrpArtikel);
        k->setMinimumWidth(125);
        knoepfe->addWidget(k);
        KnopfAnAktionBinden(k, aktion, false); // the buttons keep their own captions
        return k;
    };
    m_BtnNeu =
        knopf(QStringLiteral("Artikel &erfassen..."), m_FrmArtikelUebersicht->m_ActArtikelErfassen);
    m_BtnNeu->setObjectName(QStringLiteral("m_BtnNeu"));
    m_BtnKopieren =
        knopf(QStringLiteral("Artikel &kopieren..."), m_FrmArtikelUebersicht->m_ActArtikelKopieren);
    m_BtnKopieren->setObjectName(QStringLiteral("m_BtnKopieren"));
    m_BtnBearbeiten = knopf(QStringLiteral("Artikel &bearbeiten..."),
                            m_FrmArtikelUebersicht->m_ActArtikelBearbeiten);
    m_BtnBearbeiten->setObjectName(QStringLiteral("m_BtnBearbeiten"));
    m_BtnLoeschen =
        knopf(QStringLiteral("Artikel &löschen"), m_FrmArtikelUebersicht->m_ActArtikelLoeschen);
    m_BtnLoeschen->setObjectName(QStringLiteral("m_BtnLoeschen"));
    m_BtnEtikettenDrucken = knopf(QStringLiteral("Etiketten &Drucken..."),
                                  m_FrmArtikelUebersicht->m_ActEtikettenDrucken);
    m_BtnEtikettenDrucken->setObjectName(QStringLiteral("m_BtnEtikettenDrucken"));
    knoepfe->addStretch(1);

    Inhalt()->addWidget(m_GrpAnbieter);
    Inhalt()->addWidget(m_GrpArtikel);
    GroesseMerken(QStringLiteral("ArtikelUebersicht"));
}

int TVeDlgArtikelUebersicht::Ausfuehren(TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel,
                                        TVeoBoersenInfo& info)
{
    m_Anbieter = &anbieter;
    m_Artikel = &artikel;
    m_Info = &info;
    return exec();
}

void TVeDlgArtikelUebersicht::reject()
{
    done(mrOk); // "&Schliessen" is also the cancel button
}

void TVeDlgArtikelUebersicht::FormShow()
{
    m_FrmAnbieterUebersicht->ListeAnzeigen(m_Anbieter);
    m_FrmArtikelUebersicht->DatenSetzen(m_Artikel, m_Info);
    AnbieterWechsel();
    // Every showing starts in the vendor list, whatever had the focus before.
    m_FrmAnbieterUebersicht->m_LivAnbieterUebersicht->setFocus(Qt::OtherFocusReason);
}

void TVeDlgArtikelUebersicht::AnbieterWechsel()
{
    anbieterUebernehmen();
    m_FrmArtikelUebersicht->Aktualisieren();
}

void TVeDlgArtikelUebersicht::anbieterUebernehmen()
{
    TVeoPersonen* anbieter = m_FrmAnbieterUebersicht->AusgewaehltePerson();
    m_FrmArtikelUebersicht->AktuellerAnbieter = anbieter;
    m_GrpArtikel->setTitle(anbieter ? QStringLiteral("Artikel von ") + anbieter->Initialen
                                    : QStringLiteral("Kein Anbieter selektiert"));
    m_FrmArtikelUebersicht->AktionenAktivieren(anbieter != nullptr);
}

void TVeDlgArtikelUebersicht::Auffrischen()
{
    if (!isVisible())
        return;
    TVeoPersonen* anbieter = m_FrmAnbieterUebersicht->AusgewaehltePerson();
    {
        // The vendor stays chosen: no notice of a change that is none.
        const QSignalBlocker still(m_FrmAnbieterUebersicht);
        m_FrmAnbieterUebersicht->Auffrischen();
    }
    const bool derselbe = m_FrmAnbieterUebersicht->AusgewaehltePerson() == anbieter;
    anbieterUebernehmen(); // its initials may have changed, or it was deleted
    if (derselbe)
        m_FrmArtikelUebersicht->Auffrischen();
    else
        m_FrmArtikelUebersicht->Aktualisieren();
}
