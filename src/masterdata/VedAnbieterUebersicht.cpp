/*
 * Vendor overview dialog: the vendor frame in the content, the base OK renamed "&Schliessen" with
 * Abbrechen hidden, and a button column. The column holds buttons bound to the frame's actions,
 * "A&rtikel..." and "&Etiketten drucken...". Ausfuehren stores mode, database and list before
 * exec, and FormShow hands them to the frame on each showing. Articles and labels are not handled
 * here: they leave as the signals ArtikelAngefordert and EtikettenAngefordert.
 */
#include "VedAnbieterUebersicht.h"

#include "data/VeoArtikelListe.h"
#include "masterdata/VedEtikettenAnbieter.h"
#include "masterdata/VefAnbieterUebersicht.h"
#include "masterdata/VeoCheck.h"
#include "platform/ListenAnsicht.h"

#include <QAction>
#include <QTimer>
#include <QVBoxLayout>

TVeDlgAnbieterUebersicht::TVeDlgAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent)
    : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Anbieter Übersicht"));
    m_BtnOk->setText(QStringLiteral("&Schliessen"));
    m_BtnAbbrechen->hide();
    m_FrmAnbieterUebersicht = new TFrmAnbieterUebersicht(eingabe, this);
    m_FrmAnbieterUebersicht->setObjectName(QStringLiteral("m_FrmAnbieterUebersicht"));
    Inhalt()->addWidget(m_FrmAnbieterUebersicht);
    TrennlinieAnlegen();
    // Created without captions and bound below with true, unlike the article overview's buttons,
    // which pass false to keep their own captions.
    m_BtnNeu = KnopfAnlegen(QString());
    m_BtnNeu->setObjectName(QStringLiteral("m_BtnNeu"));
    m_BtnKopieren = KnopfAnlegen(QString());
    m_BtnKopieren->setObjectName(QStringLiteral("m_BtnKopieren"));
    m_BtnBearbeiten = KnopfAnlegen(QString());
    m_BtnBearbeiten->setObjectName(QStringLiteral("m_BtnBearbeiten"));
    m_BtnLoeschen = KnopfAnlegen(QString());
    m_BtnLoeschen->setObjectName(QStringLiteral("m_BtnLoeschen"));
    KnopfAnAktionBinden(m_BtnNeu, m_FrmAnbieterUebersicht->m_ActNeu, true);
    KnopfAnAktionBinden(m_BtnKopieren, m_FrmAnbieterUebersicht->m_ActKopieren, true);
    KnopfAnAktionBinden(m_BtnBearbeiten, m_FrmAnbieterUebersicht->m_ActBearbeiten, true);
    KnopfAnAktionBinden(m_BtnLoeschen, m_FrmAnbieterUebersicht->m_ActLoeschen, true);
    m_BtnArtikel = KnopfAnlegen(QStringLiteral("A&rtikel..."));
    m_BtnArtikel->setObjectName(QStringLiteral("m_BtnArtikel"));
    m_BtnArtikel->setToolTip(QStringLiteral("Die Artikel des ausgewählten Anbieters zeigen"));
    connect(m_BtnArtikel, &QPushButton::clicked, this, [this] {
        // The signal goes out only when AuswahlPruefen accepts the list's selection.
        if (TVeoCheck().AuswahlPruefen(m_FrmAnbieterUebersicht->m_LivAnbieterUebersicht))
            emit ArtikelAngefordert(m_FrmAnbieterUebersicht->AusgewaehltePerson());
    });
    TrennlinieAnlegen();
    m_BtnEtiketten = KnopfAnlegen(QStringLiteral("&Etiketten drucken..."));
    m_BtnEtiketten->setObjectName(QStringLiteral("m_BtnEtiketten"));
    m_BtnEtiketten->setToolTip(QStringLiteral("Etiketten mehrerer oder aller Anbieter in einem "
                                              "Durchgang drucken"));
    connect(m_BtnEtiketten, &QPushButton::clicked, this, [this] { BtnEtikettenClick(); });
    // Created without a parent, so it is a window of its own; the unique_ptr deletes it with the
    // overview.
    m_DlgEtiketten = std::make_unique<TVeDlgEtikettenAnbieter>();
    m_DlgEtiketten->setObjectName(QStringLiteral("m_DlgEtiketten"));
    // The buttons keep their autoDefault: Enter presses the focused one, and
    // "&Schliessen" elsewhere.
    GroesseMerken(QStringLiteral("AnbieterUebersicht"));
}

// Defined here, where TVeDlgEtikettenAnbieter is a complete type, as the unique_ptr needs to
// destroy it.
TVeDlgAnbieterUebersicht::~TVeDlgAnbieterUebersicht() = default;

int TVeDlgAnbieterUebersicht::Ausfuehren(int32_t modus, TVeoDatenbank& db, TVeoPersonenListe& liste)
{
    m_Modus = modus;
    m_Db = &db;
    m_Liste = &liste;
    // The pointers must be set before exec, because FormShow reads them.
    return exec();
}

void TVeDlgAnbieterUebersicht::reject()
{
    // Escape and the window's close button also end in mrOk, so every close returns mrOk.
    done(mrOk); // "&Schliessen" is also the cancel button
}

void TVeDlgAnbieterUebersicht::FormShow()
{
    // Listed anew on each showing, as the list may have changed while the dialog was hidden.
    m_FrmAnbieterUebersicht->ListeAnzeigen(m_Db, m_Liste);
    // Every showing starts in the vendor list, whatever had the focus before.
    m_FrmAnbieterUebersicht->m_LivAnbieterUebersicht->setFocus(Qt::OtherFocusReason);
    if (m_Modus == 1) // the entry dialog opens over the shown overview
        QTimer::singleShot(0, this, [this] { m_FrmAnbieterUebersicht->ActNeuExecute(); });
}

void TVeDlgAnbieterUebersicht::Auffrischen()
{
    // A hidden overview is skipped; FormShow lists everything anew on its next showing.
    if (isVisible())
        m_FrmAnbieterUebersicht->Auffrischen();
}

void TVeDlgAnbieterUebersicht::BtnEtikettenClick()
{
    // Before the first Ausfuehren there is no list, and the click does nothing.
    if (!m_Liste)
        return;
    // The selected vendor, if any, is passed on as the label dialog's starting choice; with none
    // the list stays empty.
    QList<TVeoPersonen*> vorher;
    if (TVeoPersonen* p = m_FrmAnbieterUebersicht->AusgewaehltePerson())
        vorher.append(p);
    // Anything but OK in the label dialog ends here without a signal.
    if (m_DlgEtiketten->Ausfuehren(*m_Liste, vorher) != mrOk)
        return;
    // Local: receivers may use it only while the signal runs.
    TVeoArtikelListe artikel; // refers to the vendors' articles
    m_DlgEtiketten->ArtikelSammeln(artikel);
    emit EtikettenAngefordert(artikel);
}
