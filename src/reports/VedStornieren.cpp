/*
 * Lets the user choose which articles of one sale to cancel, shows the refund amount, and writes
 * the cancellation. Ausfuehren keeps pointers to the caller's objects, fills a checkable list, and
 * runs the dialog modally. Every check change recomputes the amount through betragAnzeigen, which
 * relies on gewaehlt. BtnStornierenClick writes a TVeoStorno through the data layer, reusing its
 * id for a retry with the same choice. Only on success does it fill the caller's slip data and
 * accept. m_Db is cleared after exec, so a click arriving after the dialog has closed does
 * nothing.
 */
#include "VedStornieren.h"

#include "data/VeoBoersenInfo.h"
#include "platform/Meldung.h"
#include "platform/Uhr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

TVeDlgStornieren::TVeDlgStornieren(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VeDlgStornieren"));
    setWindowTitle(QStringLiteral("Stornieren"));
    auto* haupt = new QVBoxLayout(this);
    m_LblVerkauf = new QLabel(this);
    m_LblVerkauf->setObjectName(QStringLiteral("m_LblVerkauf"));
    haupt->addWidget(m_LblVerkauf);
    auto* artikelTitel = new QLabel(QStringLiteral("Zu stornierende &Artikel:"), this);
    haupt->addWidget(artikelTitel);
    m_LstArtikel = new QListWidget(this);
    m_LstArtikel->setObjectName(QStringLiteral("m_LstArtikel"));
    m_LstArtikel->setMinimumSize(460, 180);
    // The buddy lets the label's Alt+A shortcut move focus to the list.
    artikelTitel->setBuddy(m_LstArtikel);
    haupt->addWidget(m_LstArtikel, 1);
    m_BtnAlle = new QPushButton(QStringLiteral("A&lle wählen"), this);
    m_BtnAlle->setObjectName(QStringLiteral("m_BtnAlle"));
    m_BtnAlle->setAutoDefault(false);
    auto* alleZeile = new QHBoxLayout;
    alleZeile->addWidget(m_BtnAlle);
    alleZeile->addStretch(1);
    haupt->addLayout(alleZeile);
    auto* grundTitel = new QLabel(QStringLiteral("&Grund (freiwillig):"), this);
    m_EdtGrund = new QLineEdit(this);
    m_EdtGrund->setObjectName(QStringLiteral("m_EdtGrund"));
    m_EdtGrund->setMaxLength(200);
    grundTitel->setBuddy(m_EdtGrund);
    haupt->addWidget(grundTitel);
    haupt->addWidget(m_EdtGrund);
    m_LblBetrag = new QLabel(this);
    m_LblBetrag->setObjectName(QStringLiteral("m_LblBetrag"));
    QFont fett = m_LblBetrag->font();
    fett.setBold(true);
    m_LblBetrag->setFont(fett);
    haupt->addWidget(m_LblBetrag);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    m_BtnStornieren = new QPushButton(QStringLiteral("&Stornieren"), this);
    m_BtnStornieren->setObjectName(QStringLiteral("m_BtnStornieren"));
    m_BtnStornieren->setDefault(true);
    m_BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_BtnAbbrechen->setObjectName(QStringLiteral("m_BtnAbbrechen"));
    knoepfe->addWidget(m_BtnStornieren);
    knoepfe->addWidget(m_BtnAbbrechen);
    haupt->addLayout(knoepfe);

    // Every check toggle recomputes the amount and enables or disables the Stornieren button.
    connect(m_LstArtikel, &QListWidget::itemChanged, this, [this] { betragAnzeigen(); });
    // Rows that are not enabled, meaning articles already cancelled, stay unticked.
    connect(m_BtnAlle, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_LstArtikel->count(); ++i)
            if (m_LstArtikel->item(i)->flags() & Qt::ItemIsEnabled)
                m_LstArtikel->item(i)->setCheckState(Qt::Checked);
    });
    connect(m_BtnStornieren, &QPushButton::clicked, this, &TVeDlgStornieren::BtnStornierenClick);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TVeDlgStornieren::Ausfuehren(TVeoDatenbank& db, const TVeoVerkauf& verkauf,
                                  const std::vector<TVeoArtikelZeile>& artikel,
                                  const std::vector<int32_t>& storniert,
                                  const TVeoBoersenInfo& info, const QString& kasse,
                                  TVeoArtikelBestand* bestand, TVeQrpStornobeleg::Angaben* angaben)
{
    m_Db = &db;
    m_Verkauf = &verkauf;
    m_Artikel = &artikel;
    m_Info = &info;
    m_Kasse = kasse;
    m_Bestand = bestand;
    m_Angaben = angaben;
    // The id is cleared so that a new call never reuses the previous sale's cancellation id.
    m_StornoId.clear();
    // The "Beleg N, " prefix appears only when the sale has a receipt number above zero. The time
    // is parsed as ISO with milliseconds.
    m_LblVerkauf->setText(
        (verkauf.Beleg > 0 ? QStringLiteral("Beleg %1, ").arg(verkauf.Beleg) : QString()) +
        QStringLiteral("%1, %2, %3")
            .arg(verkauf.Kasse,
                 QDateTime::fromString(verkauf.Zeit, Qt::ISODateWithMs)
                     .toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                 m_Format.BetragText(verkauf.Summe)));
    {
        // Signals are blocked while the list is filled, so itemChanged does not recompute the
        // amount for each row. betragAnzeigen then runs once afterwards.
        const QSignalBlocker still(m_LstArtikel);
        m_LstArtikel->clear();
        const auto enthalten = [](const std::vector<int32_t>& liste, int32_t n) {
            return std::find(liste.begin(), liste.end(), n) != liste.end();
        };
        for (const TVeoArtikelZeile& a : artikel) {
            const bool schon = enthalten(storniert, a.ArtikelNummer);
            auto* zeile = new QListWidgetItem(
                QStringLiteral("%1   %2   %3%4")
                    .arg(TVeoFormat::NummerText(a.ArtikelNummer), a.Beschreibung,
                         m_Format.PreisText(a.Preis),
                         schon ? QStringLiteral("   (schon storniert)") : QString()),
                m_LstArtikel);
            zeile->setData(Qt::UserRole, int32_t{a.ArtikelNummer});
            // Without ItemIsEnabled, an already cancelled article is greyed out and cannot be
            // ticked.
            zeile->setFlags(schon ? Qt::ItemIsUserCheckable
                                  : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            zeile->setCheckState(schon ? Qt::Unchecked : Qt::Checked);
        }
    }
    m_EdtGrund->clear();
    betragAnzeigen();
    m_LstArtikel->setCurrentRow(0);
    m_LstArtikel->setFocus(Qt::OtherFocusReason);
    // Ausfuehren returns true only when BtnStornierenClick has called accept after a successful
    // write.
    const bool ok = exec() == QDialog::Accepted;
    m_Db = nullptr;
    return ok;
}

// The numbers come in list order, which is the order of the artikel argument, so the same choice
// always gives an equal vector.
std::vector<int32_t> TVeDlgStornieren::gewaehlt() const
{
    std::vector<int32_t> nummern;
    for (int i = 0; i < m_LstArtikel->count(); ++i)
        if ((m_LstArtikel->item(i)->flags() & Qt::ItemIsEnabled) &&
            m_LstArtikel->item(i)->checkState() == Qt::Checked)
            nummern.push_back(m_LstArtikel->item(i)->data(Qt::UserRole).toInt());
    return nummern;
}

// The prices are added as TVeoRappen through Rappen and converted back once with Franken for
// display.
void TVeDlgStornieren::betragAnzeigen()
{
    TVeoRappen summe = 0;
    const std::vector<int32_t> nummern = gewaehlt();
    for (const TVeoArtikelZeile& a : *m_Artikel)
        if (std::find(nummern.begin(), nummern.end(), a.ArtikelNummer) != nummern.end())
            summe += Rappen(a.Preis);
    m_LblBetrag->setText(QStringLiteral("%1 Artikel, zurückzuzahlen: %2")
                             .arg(nummern.size())
                             .arg(m_Format.BetragText(Franken(summe))));
    // With nothing chosen there is nothing to cancel, so the Stornieren button is disabled.
    m_BtnStornieren->setEnabled(!nummern.empty());
}

void TVeDlgStornieren::BtnStornierenClick()
{
    const std::vector<int32_t> nummern = gewaehlt();
    // m_Db is null outside Ausfuehren, so a late click returns here.
    if (nummern.empty() || !m_Db)
        return;
    // Another choice is another cancellation; the same one tried again
    // after a failure keeps its id.
    if (m_StornoId.isEmpty() || nummern != m_IdFuer) {
        m_StornoId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_IdFuer = nummern;
    }
    // The time is taken at each attempt; a retry keeps the id but gets a new time.
    TVeoStorno storno{m_StornoId, m_Verkauf->VerkaufsId, m_Info->BoersenNummer,
                      m_Kasse,    Uhr::jetzt(),          m_EdtGrund->text(),
                      nummern};
    double betrag = 0.0;
    TVeoFehler f;
    // On success, the data layer returns the refund amount in betrag and updates m_Bestand.
    if (!m_Db->StornoSpeichern(storno, &betrag, m_Bestand, &f)) {
        // Any more specific consequence text from the data layer is kept. Only an empty text or
        // the bare default sentence is extended with the retry advice.
        if (f.Folge.isEmpty() || f.Folge == QStringLiteral("Es wurde nichts storniert."))
            f.Folge = QStringLiteral("Es wurde nichts storniert. Sie können es erneut versuchen; "
                                     "ein Storno, der doch schon gespeichert wurde, wird dabei "
                                     "nicht doppelt gebucht.");
        // After the message, the dialog stays open with the same choice, so a retry keeps the id.
        MeldungFehler(f);
        return;
    }
    // The slip data is filled only after a successful write. Its amount is the one returned by the
    // data layer, not the sum displayed in the dialog.
    m_Angaben->Beleg = m_Verkauf->Beleg;
    m_Angaben->VerkaufKasse = m_Verkauf->Kasse;
    m_Angaben->VerkaufZeit = m_Verkauf->Zeit;
    m_Angaben->Kasse = m_Kasse;
    m_Angaben->Zeit = storno.Zeit;
    m_Angaben->Grund = storno.Grund;
    m_Angaben->Betrag = betrag;
    m_Angaben->Artikel.clear();
    // The articles are copied in the sale's order, restricted to the chosen numbers.
    for (const TVeoArtikelZeile& a : *m_Artikel)
        if (std::find(nummern.begin(), nummern.end(), a.ArtikelNummer) != nummern.end())
            m_Angaben->Artikel.push_back(a);
    accept();
}
