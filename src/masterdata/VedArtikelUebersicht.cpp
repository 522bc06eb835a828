/*
 * Article overview: an upper group with the vendor frame, a lower group with the article frame and
 * its buttons, and an article number field in the button column. The selected vendor drives the
 * article pane: AnbieterWechsel passes it to the article frame and refreshes that frame. A number
 * typed or scanned into the field selects its vendor and then the article. Reassigning an article
 * goes through the vendor chooser and TVeoArtikelVerwaltung, then offers a new label. Label
 * requests leave through EtikettenAngefordert. Ausfuehren must store the data before showing,
 * because FormShow reads it.
 */
#include "VedArtikelUebersicht.h"

#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "masterdata/VedAnbieterWahl.h"
#include "masterdata/VefAnbieterUebersicht.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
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
    // Only the action's caption changes here; the button bound to it below keeps its own.
    m_FrmArtikelUebersicht->m_ActArtikelBearbeiten->setText(
        QStringLiteral("Artikel &bearbeiten..."));
    m_FrmArtikelUebersicht->m_ActEtikettenDrucken->setText(QStringLiteral("Etiketten &drucken..."));
    // Signal to signal: the frame's label requests leave as this dialog's own
    // EtikettenAngefordert.
    connect(m_FrmArtikelUebersicht, &TFrmArtikelUebersicht::EtikettenAngefordert, this,
            &TVeDlgArtikelUebersicht::EtikettenAngefordert);
    auto* unten = new QHBoxLayout(m_GrpArtikel);
    unten->addWidget(m_FrmArtikelUebersicht, 1);
    auto* knoepfe = new QVBoxLayout;
    unten->addLayout(knoepfe);
    // Makes a button in the article group at least 125 wide, adds it to the right-hand column and
    // binds it to the action.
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
    m_BtnZuordnen = knopf(QStringLiteral("Anderem Anbieter &zuordnen..."),
                          m_FrmArtikelUebersicht->m_ActAnderemAnbieterZuordnen);
    m_BtnZuordnen->setObjectName(QStringLiteral("m_BtnZuordnen"));
    // The stretch keeps the buttons at the top of their column.
    knoepfe->addStretch(1);

    Inhalt()->addWidget(m_GrpAnbieter);
    Inhalt()->addWidget(m_GrpArtikel);

    // Below "&Schliessen", beside the vendors.
    m_LblArtikelNummer = new QLabel(QStringLiteral("Artikel&nummer:"), this);
    m_LblArtikelNummer->setObjectName(QStringLiteral("m_LblArtikelNummer"));
    m_EdtArtikelNummer = new QLineEdit(this);
    m_EdtArtikelNummer->setObjectName(QStringLiteral("m_EdtArtikelNummer"));
    m_EdtArtikelNummer->setToolTip(
        QStringLiteral("Artikelnummer eingeben und Enter drücken, oder das Etikett scannen"));
    m_LblArtikelNummer->setBuddy(m_EdtArtikelNummer);
    // Return and Enter in the field are handled by eventFilter, before the dialog's default button
    // gets them.
    m_EdtArtikelNummer->installEventFilter(this);
    // Each insert goes before the column's last item, so spacing, label and field follow one
    // another in that order above it.
    Knopfspalte()->insertSpacing(Knopfspalte()->count() - 1, 16);
    Knopfspalte()->insertWidget(Knopfspalte()->count() - 1, m_LblArtikelNummer);
    Knopfspalte()->insertWidget(Knopfspalte()->count() - 1, m_EdtArtikelNummer);
    // Starts the lookup 150 ms after a complete six-character number; each edit restarts or stops
    // it.
    m_TimArtikelNummer = new QTimer(this);
    m_TimArtikelNummer->setObjectName(QStringLiteral("m_TimArtikelNummer"));
    m_TimArtikelNummer->setSingleShot(true);
    m_TimArtikelNummer->setInterval(150); // a scanner's Enter comes well within it
    connect(m_TimArtikelNummer, &QTimer::timeout, this, [this] { EdtArtikelNummerSuchen(); });
    // textEdited fires only for the user's edits, not for clear() or selectAll() in code.
    connect(m_EdtArtikelNummer, &QLineEdit::textEdited, this, [this] { EdtArtikelNummerChange(); });

    m_DlgAnbieterWahl = std::make_unique<TVeDlgAnbieterWahl>(anbieterEingabe);
    m_DlgAnbieterWahl->setObjectName(QStringLiteral("m_DlgAnbieterWahl"));
    connect(m_FrmArtikelUebersicht->m_ActAnderemAnbieterZuordnen, &QAction::triggered, this,
            [this] { ActAnderemAnbieterZuordnenExecute(); });
    GroesseMerken(QStringLiteral("ArtikelUebersicht"));
}

TVeDlgArtikelUebersicht::~TVeDlgArtikelUebersicht() = default;

int TVeDlgArtikelUebersicht::Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                                        TVeoArtikelBestand& artikel, TVeoBoersenInfo& info,
                                        TVeoPersonen* anbieterGewaehlt)
{
    // The preselected vendor may be null, and then the list's own selection stands.
    m_AnbieterGewaehlt = anbieterGewaehlt;
    m_Db = &db;
    m_Anbieter = &anbieter;
    m_Artikel = &artikel;
    m_Info = &info;
    return exec();
}

void TVeDlgArtikelUebersicht::reject()
{
    // Escape and the window's close button also end in mrOk.
    done(mrOk); // "&Schliessen" is also the cancel button
}

void TVeDlgArtikelUebersicht::FormShow()
{
    m_FrmAnbieterUebersicht->ListeAnzeigen(m_Db, m_Anbieter);
    // The vendor list is filled and the article data set before any vendor is selected.
    m_FrmArtikelUebersicht->DatenSetzen(m_Db, m_Artikel, m_Info);
    if (m_AnbieterGewaehlt)
        anbieterZeigen(m_AnbieterGewaehlt);
    // Called directly, because anbieterZeigen blocks the frame's notice; with no vendor
    // preselected, the pane follows whatever the list holds, possibly nothing.
    AnbieterWechsel();
    // Every showing starts in the vendor list, whatever had the focus before.
    m_FrmAnbieterUebersicht->m_LivAnbieterUebersicht->setFocus(Qt::OtherFocusReason);
}

void TVeDlgArtikelUebersicht::AnbieterWechsel()
{
    // The vendor goes to the article frame before the frame refreshes its list for it.
    anbieterUebernehmen();
    m_FrmArtikelUebersicht->Aktualisieren();
}

void TVeDlgArtikelUebersicht::anbieterUebernehmen()
{
    TVeoPersonen* anbieter = m_FrmAnbieterUebersicht->AusgewaehltePerson();
    m_FrmArtikelUebersicht->AktuellerAnbieter = anbieter;
    // Initials "MK" give "Artikel von MK"; with no vendor, the title says so and the article
    // actions are switched off.
    m_GrpArtikel->setTitle(anbieter ? QStringLiteral("Artikel von ") + anbieter->Initialen
                                    : QStringLiteral("Kein Anbieter selektiert"));
    m_FrmArtikelUebersicht->AktionenAktivieren(anbieter != nullptr);
}

void TVeDlgArtikelUebersicht::Auffrischen()
{
    if (!isVisible())
        return;
    // Kept to compare after the refresh.
    TVeoPersonen* anbieter = m_FrmAnbieterUebersicht->AusgewaehltePerson();
    {
        // The vendor stays chosen: no notice of a change that is none.
        const QSignalBlocker still(m_FrmAnbieterUebersicht);
        m_FrmAnbieterUebersicht->Auffrischen();
    }
    // Compares pointers, so only the same person object counts as the same vendor.
    const bool derselbe = m_FrmAnbieterUebersicht->AusgewaehltePerson() == anbieter;
    anbieterUebernehmen(); // its initials may have changed, or it was deleted
    // Same vendor: the article pane's Auffrischen; another or none: Aktualisieren, as on a vendor
    // change.
    if (derselbe)
        m_FrmArtikelUebersicht->Auffrischen();
    else
        m_FrmArtikelUebersicht->Aktualisieren();
}

bool TVeDlgArtikelUebersicht::eventFilter(QObject* ziel, QEvent* ereignis)
{
    if (ziel == m_EdtArtikelNummer && ereignis->type() == QEvent::KeyPress) {
        // Both Return on the main block and Enter on the keypad.
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // Looks up; the scanner's Enter after a code looked up already
            // does nothing. Neither closes the dialog.
            if (!m_NummerGesucht)
                EdtArtikelNummerSuchen();
            // Returning true swallows the key, so the dialog's default button never sees it.
            return true;
        }
    }
    // All other events go to the base filter.
    return TVeDlgBaseDialog::eventFilter(ziel, ereignis);
}

void TVeDlgArtikelUebersicht::EdtArtikelNummerChange()
{
    // Any typed change allows a new lookup on Enter.
    m_NummerGesucht = false;
    QString ziffern = m_EdtArtikelNummer->text();
    // Stars are not counted: "*123456*" leaves six characters, while the whole text still goes to
    // ArtikelNummerLesen.
    ziffern.remove(QLatin1Char('*'));
    int32_t nummer = 0;
    // Starts the timer only with exactly six characters that read as a number; a shorter number
    // waits for Enter.
    if (ziffern.size() == 6 && TVeoFormat::ArtikelNummerLesen(m_EdtArtikelNummer->text(), nummer))
        m_TimArtikelNummer->start();
    else
        m_TimArtikelNummer->stop();
}

void TVeDlgArtikelUebersicht::EdtArtikelNummerSuchen()
{
    // Stopped first, so an Enter while the timer is running does not cause a second lookup.
    m_TimArtikelNummer->stop();
    const QString text = m_EdtArtikelNummer->text();
    // Nothing happens for blank text or before Ausfuehren has stored the data.
    if (text.trimmed().isEmpty() || !m_Anbieter || !m_Artikel || !m_Info)
        return;
    // Set before the number is read, so a trailing Enter does not repeat even a failed lookup; the
    // next typed character clears it.
    m_NummerGesucht = true;
    m_EdtArtikelNummer->selectAll(); // a wrong number is replaced by the next
    int32_t nummer = 0;
    if (!TVeoFormat::ArtikelNummerLesen(text, nummer)) {
        MeldungFehler(QStringLiteral("„%1“ ist keine Artikelnummer. Bitte geben Sie die Nummer "
                                     "mit höchstens sechs Ziffern ein oder scannen Sie das "
                                     "Etikett.")
                          .arg(text));
        return;
    }
    TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
    TVeoFehler fehler;
    TVeoArtikel* artikel = nullptr;
    // Three outcomes: an error to show, no article with a reason text, or the article.
    const QString grund = verwaltung.Finden(nummer, *m_Anbieter, &artikel, &fehler);
    if (!fehler.Leer())
        MeldungFehler(fehler);
    else if (!artikel)
        MeldungInformation(grund);
    else {
        artikelZeigen(artikel);
        // The flag stays set, since clear() does not count as typing.
        m_EdtArtikelNummer->clear(); // ready for the next number
    }
}

void TVeDlgArtikelUebersicht::artikelZeigen(TVeoArtikel* artikel)
{
    // Vendor first, then the article pane for it, and only then the article in that pane.
    anbieterZeigen(artikel->Anbieter);
    AnbieterWechsel();
    m_FrmArtikelUebersicht->m_LivArtikelUebersicht->DatensatzAuswaehlen(artikel, false);
}

void TVeDlgArtikelUebersicht::anbieterZeigen(TVeoPersonen* anbieter)
{
    // The blocker stops the frame's notice, so callers follow with AnbieterWechsel themselves.
    TVeListenAnsicht* liste = m_FrmAnbieterUebersicht->m_LivAnbieterUebersicht;
    // The article pane follows at once after, not when the notice arrives.
    const QSignalBlocker still(m_FrmAnbieterUebersicht);
    if (!liste->DatensatzAuswaehlen(anbieter, false)) {
        // Hidden by the search, or registered at another place.
        m_FrmAnbieterUebersicht->sucheFreigeben(anbieter);
        m_FrmAnbieterUebersicht->Aktualisieren();
        // Second try, after the search is released and the list is shown anew.
        liste->DatensatzAuswaehlen(anbieter, false);
    }
}

void TVeDlgArtikelUebersicht::ActAnderemAnbieterZuordnenExecute()
{
    // Needs the data from Ausfuehren and a selection that einzelnPruefen accepts.
    if (!m_Anbieter || !m_Artikel || !m_Info ||
        !m_FrmArtikelUebersicht->einzelnPruefen(QStringLiteral("Zuordnen")))
        return;
    TVeoArtikel* artikel = m_FrmArtikelUebersicht->ausgewaehlterArtikel();
    // An empty text means the article may move; otherwise the reason is shown.
    const QString verboten = TVeoArtikelVerwaltung::UmhaengenVerboten(*artikel);
    if (!verboten.isEmpty()) {
        MeldungFehler(verboten);
        return;
    }
    // The chooser starts on the article's current vendor.
    const int ergebnis = m_DlgAnbieterWahl->Ausfuehren(
        QStringLiteral("Artikel „%1“ einem anderen Anbieter zuordnen").arg(artikel->Beschreibung),
        *m_Db, *m_Anbieter, artikel->Anbieter);
    bool umgehaengt = false;
    // Choosing the same vendor again counts as nothing to do.
    if (ergebnis == mrOk && m_DlgAnbieterWahl->Gewaehlt() != artikel->Anbieter) {
        TVeoArtikelVerwaltung verwaltung(*m_Db, *m_Artikel, *m_Info);
        TVeoFehler fehler;
        umgehaengt = verwaltung.Umhaengen(artikel, m_DlgAnbieterWahl->Gewaehlt(), &fehler);
        // umgehaengt comes from the return value; any error text is shown as well.
        if (!fehler.Leer())
            MeldungFehler(fehler);
    }
    // The chooser may have changed the vendors or their order.
    Auffrischen();
    if (umgehaengt) { // the article is shown with its new vendor
        // After the refresh, the new vendor and the article are selected.
        artikelZeigen(artikel);
        neuesEtikettAnbieten(artikel);
    }
}

void TVeDlgArtikelUebersicht::neuesEtikettAnbieten(TVeoArtikel* artikel)
{
    // Without initials on the labels the old label is still right. A setting
    // that cannot be read counts as on, as for the labels themselves.
    if (!TVeoRegistry().InitialenDruckenLesen() || !artikel->Anbieter)
        return;
    const QString nummer = TVeoFormat::NummerText(artikel->ArtikelNummer);
    const QString frage =
        QStringLiteral("Artikel %1 („%2“) gehört jetzt dem Anbieter „%3“, sein Etikett nennt "
                       "aber noch den bisherigen.\n\nNeues Etikett für Artikel %1 drucken?")
            .arg(nummer, artikel->Beschreibung, artikel->Anbieter->Initialen);
    // Only "Ja" prints; any other answer leaves the old label.
    if (MeldungFrage(frage) != Antwort::Ja)
        return;
    // Local: it holds only this article and lives only while the signal runs.
    TVeoArtikelListe liste; // refers to the article
    liste.Hinzufuegen(artikel);
    emit EtikettenAngefordert(liste);
}
