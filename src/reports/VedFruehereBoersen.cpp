/*
 * Lists every bazaar the database holds and shows the settlement figures of the selected one,
 * which is loaded into m_Gewaehlt. Ausfuehren must run first: it stores the database, fills
 * m_Boersen and the list, selects the last row and runs exec. Each change of selection reloads
 * through LivBoersenSelectItem, and DatenAnzeigen then refreshes the figures and enables the
 * buttons. Every button works on m_Gewaehlt and does nothing while it is empty. Reports and
 * dialogs receive its Info and Artikel. The payout list and the vendor statements also get the
 * order chosen in m_CbxReihenfolge.
 */
#include "VedFruehereBoersen.h"

#include "data/VeoAbrechnung.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"
#include "reports/VedAnbieterAbrechnungen.h"
#include "reports/VedStatistik.h"
#include "reports/VedVerkaeufe.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepAuszahlungsliste.h"
#include "reports/VepKurzabschluss.h"

#include <QComboBox>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TVeDlgFruehereBoersen::TVeDlgFruehereBoersen(QWidget* parent)
    : QDialog(parent), m_Auszahlungsliste(std::make_unique<TVeQrpAuszahlungsliste>()),
      m_Kurzabschluss(std::make_unique<TVeQrpKurzabschluss>())
{
    m_Auszahlungsliste->Eltern = this;
    m_Kurzabschluss->Eltern = this;
    setWindowTitle(QStringLiteral("Frühere Börsen"));
    setObjectName(QStringLiteral("VeDlgFruehereBoersen"));
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links, 1);

    // Six columns with pixel widths; columns 2 and 3 hold the dates that Ausfuehren widens to fit.
    m_LivBoersen = new TVeListenAnsicht({QStringLiteral("Nr."), QStringLiteral("Name der Börse"),
                                         QStringLiteral("Startdatum"), QStringLiteral("Enddatum"),
                                         QStringLiteral("Umsatz"), QStringLiteral("Aktiv")},
                                        {45, 190, 85, 85, 90, 50}, this);
    m_LivBoersen->setObjectName(QStringLiteral("m_LivBoersen"));
    m_LivBoersen->setMinimumSize(580, 220);
    links->addWidget(m_LivBoersen, 1);
    connect(m_LivBoersen, &QTableWidget::itemSelectionChanged, this,
            &TVeDlgFruehereBoersen::LivBoersenSelectItem);

    m_GrpAbschluss = new QGroupBox(QStringLiteral("Schlussabrechnung"), this);
    m_GrpAbschluss->setObjectName(QStringLiteral("m_GrpAbschluss"));
    auto* raster = new QGridLayout(m_GrpAbschluss);
    // Puts a caption in the given column and an empty, named value label in the next one, and
    // returns the value label.
    const auto wert = [&](const char* name, const QString& titel, int zeile, int spalte) {
        raster->addWidget(new QLabel(titel, m_GrpAbschluss), zeile, spalte);
        auto* l = new QLabel(m_GrpAbschluss);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(110);
        raster->addWidget(l, zeile, spalte + 1);
        return l;
    };
    m_LblProzent = wert("m_LblProzent", QStringLiteral("Abgaben in %"), 0, 0);
    // This caption must stay at row 1, column 0: DatenAnzeigen finds it there by position to put
    // in the current currency.
    m_LblBetrag = wert("m_LblBetrag", QStringLiteral("Einmalabgabe in sFr."), 1, 0);
    m_LblUmsatz = wert("m_LblUmsatz", QStringLiteral("Umsatz"), 2, 0);
    m_LblGewinn = wert("m_LblGewinn", QStringLiteral("Gewinn"), 3, 0);
    m_LblAngeboten = wert("m_LblAngeboten", QStringLiteral("Angebotene Artikel"), 0, 2);
    m_LblVerkauft = wert("m_LblVerkauft", QStringLiteral("Verkaufte Artikel"), 1, 2);
    m_LblNichtVerkauft =
        wert("m_LblNichtVerkauft", QStringLiteral("Nicht verkaufte Artikel"), 2, 2);
    links->addWidget(m_GrpAbschluss);

    // knopf appends to m_Knopfspalte, so the column must exist before the first button; buttons
    // appear in the order they are made.
    m_Knopfspalte = new QVBoxLayout;
    haupt->addLayout(m_Knopfspalte);
    m_BtnVorschau = knopf("m_BtnVorschau", QStringLiteral("Börsendaten &Vorschau"));
    m_BtnVorschau->setDefault(true);
    m_BtnDrucken = knopf("m_BtnDrucken", QStringLiteral("Börsendaten &Drucken"));
    m_BtnKurz = knopf("m_BtnKurz", QStringLiteral("&Kurzfassung Vorschau"));
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    m_Knopfspalte->addWidget(linie);
    m_BtnAuszahlung = knopf("m_BtnAuszahlung", QStringLiteral("Aus&zahlungsliste"));
    m_BtnAbrechnungen = knopf("m_BtnAbrechnungen", QStringLiteral("Abrechnungen je A&nbieter..."));
    // Above the papers it orders.
    m_CbxReihenfolge =
        ReihenfolgeAnlegen(this, m_Knopfspalte, m_Knopfspalte->indexOf(m_BtnAuszahlung));
    m_BtnExportieren = knopf("m_BtnExportieren", QStringLiteral("E&xportieren..."));
    m_BtnVerkaeufe = knopf("m_BtnVerkaeufe", QStringLiteral("V&erkäufe..."));
    m_BtnStatistik = knopf("m_BtnStatistik", QStringLiteral("S&tatistik..."));
    m_Knopfspalte->addStretch(1);
    m_BtnSchliessen = knopf("m_BtnSchliessen", QStringLiteral("&Schliessen"));
    connect(m_BtnVorschau, &QPushButton::clicked, this, &TVeDlgFruehereBoersen::BtnVorschauClick);
    connect(m_BtnDrucken, &QPushButton::clicked, this, &TVeDlgFruehereBoersen::BtnDruckenClick);
    connect(m_BtnAuszahlung, &QPushButton::clicked, this,
            &TVeDlgFruehereBoersen::BtnAuszahlungClick);
    connect(m_BtnKurz, &QPushButton::clicked, this, [this] {
        if (m_Gewaehlt)
            m_Kurzabschluss->Vorschau(m_Gewaehlt->Info, m_Gewaehlt->Artikel);
    });
    connect(m_BtnAbrechnungen, &QPushButton::clicked, this, [this] {
        if (!m_Gewaehlt)
            return;
        // A new statement dialog is made on each click and destroyed when it closes; the order is
        // read from the combo at the moment of the click.
        TVeDlgAnbieterAbrechnungen wahl(this);
        wahl.Ausfuehren(m_Gewaehlt->Info, m_Gewaehlt->Artikel,
                        GewaehlteReihenfolge(m_CbxReihenfolge));
    });
    connect(m_BtnExportieren, &QPushButton::clicked, this,
            &TVeDlgFruehereBoersen::BtnExportierenClick);
    connect(m_BtnVerkaeufe, &QPushButton::clicked, this, [this] {
        // Looked at, and receipts copied; cancelled only in the checkout.
        if (m_Gewaehlt && Verkaeufe)
            Verkaeufe->Ausfuehren(*m_Db, m_Gewaehlt->Info, nullptr);
    });
    connect(m_BtnStatistik, &QPushButton::clicked, this, [this] {
        if (!m_Gewaehlt)
            return;
        // Made once, as this dialog's child, and kept for later clicks; Qt deletes it with this
        // dialog.
        if (!Statistik)
            Statistik = new TVeDlgStatistik(this);
        Statistik->Ausfuehren(*m_Db, m_Gewaehlt->Info.BoersenNummer);
    });
    connect(m_BtnSchliessen, &QPushButton::clicked, this, [this] { done(mrSchliessen); });
    // Puts the order choice in the tab sequence where it sits on screen, between the short report
    // and the payout list.
    setTabOrder(m_BtnKurz, m_CbxReihenfolge);
    setTabOrder(m_CbxReihenfolge, m_BtnAuszahlung);
    setTabOrder(m_BtnAuszahlung, m_BtnAbrechnungen);
    setTabOrder(m_BtnAbrechnungen, m_BtnExportieren);
    // Sized only after every widget is in place, so the size hint covers them all.
    resize(sizeHint());
}

TVeDlgFruehereBoersen::~TVeDlgFruehereBoersen() = default;

QPushButton* TVeDlgFruehereBoersen::knopf(const char* name, const QString& text)
{
    auto* k = new QPushButton(text, this);
    k->setObjectName(QLatin1String(name));
    k->setMinimumWidth(150);
    m_Knopfspalte->addWidget(k);
    return k;
}

int TVeDlgFruehereBoersen::Ausfuehren(TVeoDatenbank& db)
{
    m_Db = &db;
    // The list and the loaded bazaar are cleared first, so a second call never shows the previous
    // run's bazaar.
    m_LivBoersen->Leeren();
    m_Gewaehlt.reset();
    TVeoFehler f;
    // A failed read or an empty table returns mrAbbrechen after its message, without showing the
    // dialog.
    if (!TVeoFruehereBoerse(db).Alle(m_Boersen, &f)) {
        MeldungFehler(f);
        return mrAbbrechen;
    }
    if (m_Boersen.empty()) {
        MeldungInformation(QStringLiteral("Es wurde noch keine Börse gestartet."));
        return mrAbbrechen;
    }
    {
        // Blocking signals keeps each added row from loading a bazaar.
        const QSignalBlocker still(m_LivBoersen); // the newest is read once, below
        for (const TVeoBoersenZeile& b : m_Boersen) {
            // An end date is shown only for a bazaar that is not active and has a closing date; an
            // active one gets an empty end date and "ja".
            const bool beendet = !b.BoerseActive && b.BoersenAbschlussDatum != 0.0;
            // Each row keeps a pointer into m_Boersen, which is what AusgewaehlterDatensatz
            // returns; the vector is not changed again until the next call.
            m_LivBoersen->ZeileAnfuegen(
                {QString::number(b.BoersenNummer), b.Titel, TVeoFormat::KurzesDatum(b.BoersenDatum),
                 beendet ? TVeoFormat::KurzesDatum(b.BoersenAbschlussDatum) : QString(),
                 m_Format.PreisText(b.Umsatz), b.BoerseActive ? QStringLiteral("ja") : QString()},
                &b, {0, 4});
        }
    }
    // Dates in a long regional format are not to be cut short.
    for (const int spalte : {2, 3})
        m_LivBoersen->resizeColumnToContents(spalte);
    m_LivBoersen->DatensatzAuswaehlen(&m_Boersen.back());
    // If selecting the row already loaded it through the signal, this call returns at once because
    // the number matches; otherwise it does the load.
    LivBoersenSelectItem();
    m_LivBoersen->setFocus(Qt::OtherFocusReason);
    return exec();
}

void TVeDlgFruehereBoersen::LivBoersenSelectItem()
{
    const auto* zeile =
        static_cast<const TVeoBoersenZeile*>(m_LivBoersen->AusgewaehlterDatensatz());
    // With no row selected, or with the already loaded bazaar selected again, nothing is reloaded
    // and the display is left as it is.
    if (!zeile || (m_Gewaehlt && m_Gewaehlt->Info.BoersenNummer == zeile->BoersenNummer))
        return;
    // Assigning destroys the previous bazaar's data before the new one is loaded.
    m_Gewaehlt = std::make_unique<TVeoFruehereBoerse>(*m_Db);
    TVeoFehler f;
    // On failure the pointer is cleared, so DatenAnzeigen disables the buttons and empties the
    // figures.
    if (!m_Gewaehlt->Laden(*zeile, &f)) {
        m_Gewaehlt.reset();
        MeldungFehler(f);
    }
    DatenAnzeigen();
}

void TVeDlgFruehereBoersen::DatenAnzeigen()
{
    // The caption names the currency of the region in force now.
    if (QLayoutItem* titel =
            static_cast<QGridLayout*>(m_GrpAbschluss->layout())->itemAtPosition(1, 0))
        static_cast<QLabel*>(titel->widget())
            ->setText(QStringLiteral("Einmalabgabe in %1").arg(m_Format.Waehrung()));
    const bool da = m_Gewaehlt != nullptr;
    // The order choice and all buttons except Schliessen are enabled only while a bazaar is
    // loaded.
    for (QWidget* k : std::initializer_list<QWidget*>{
             m_BtnVorschau, m_BtnDrucken, m_BtnKurz, m_BtnAuszahlung, m_BtnAbrechnungen,
             m_CbxReihenfolge, m_BtnExportieren, m_BtnVerkaeufe, m_BtnStatistik})
        k->setEnabled(da);
    if (!da) {
        m_GrpAbschluss->setTitle(QStringLiteral("Schlussabrechnung"));
        for (QLabel* l : {m_LblProzent, m_LblBetrag, m_LblUmsatz, m_LblGewinn, m_LblAngeboten,
                          m_LblVerkauft, m_LblNichtVerkauft})
            l->clear();
        return;
    }
    const TVeoBoersenInfo& info = m_Gewaehlt->Info;
    m_GrpAbschluss->setTitle(QStringLiteral("Schlussabrechnung „%1“").arg(info.Titel));
    // Turnover, profit and article counts are computed from the loaded articles on every display;
    // the percentage and the one-off fee come straight from the bazaar's data.
    const TVeoAbschlussZahlen z = TVeoAbschlussZahlen::Berechnen(info, m_Gewaehlt->Artikel);
    m_LblProzent->setText(TVeoAbschlussZahlen::ProzentText(info.AbgabeProzent));
    m_LblBetrag->setText(m_Format.PreisText(info.AbgabeBetrag));
    m_LblUmsatz->setText(m_Format.PreisText(z.Umsatz));
    m_LblGewinn->setText(m_Format.PreisText(z.Gewinn));
    m_LblAngeboten->setText(QString::number(z.Angeboten));
    m_LblVerkauft->setText(QString::number(z.Verkauft));
    m_LblNichtVerkauft->setText(QString::number(z.NichtVerkauft));
}

void TVeDlgFruehereBoersen::BtnVorschauClick()
{
    // Abschlussdaten is not owned; without one nothing happens.
    if (m_Gewaehlt && Abschlussdaten)
        Abschlussdaten->AbschlussVorschau(m_Gewaehlt->Info, m_Gewaehlt->Artikel);
}

void TVeDlgFruehereBoersen::BtnDruckenClick()
{
    // The print path reports its own failures.
    if (m_Gewaehlt && Abschlussdaten)
        Abschlussdaten->AbschlussDrucken(m_Gewaehlt->Info, m_Gewaehlt->Artikel);
}

void TVeDlgFruehereBoersen::BtnAuszahlungClick()
{
    if (!m_Gewaehlt)
        return;
    // The order is set before each preview, so a change in the combo applies to the next payout
    // list.
    m_Auszahlungsliste->Reihenfolge = GewaehlteReihenfolge(m_CbxReihenfolge);
    m_Auszahlungsliste->Vorschau(m_Gewaehlt->Info, m_Gewaehlt->Artikel);
}

void TVeDlgFruehereBoersen::BtnExportierenClick()
{
    // The export gets this dialog as its parent window.
    if (m_Gewaehlt)
        AbrechnungExport::Exportieren(m_Gewaehlt->Info, m_Gewaehlt->Artikel, this);
}
