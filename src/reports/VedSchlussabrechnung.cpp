/*
 * Shows a bazaar's closing figures and offers the closing papers. The constructor adds extra
 * buttons below the base dialog's own, an order combo box placed above the payout button, and
 * three caption/value group boxes. Anzeigen stores pointers to the caller's bazaar info and
 * article list and runs the dialog modally. FormShow fills the labels through DatenAnzeigen. Each
 * button handler does nothing while either pointer is null, that is, before Anzeigen has been
 * called.
 */
#include "VedSchlussabrechnung.h"

#include "data/VeoAbrechnung.h"
#include "data/VeoBoersenInfo.h"
#include "reports/VedAnbieterAbrechnungen.h"
#include "reports/VepAuszahlungsliste.h"
#include "reports/VepKurzabschluss.h"

#include <QComboBox>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// A group box of caption/value rows; the values in a fixed-width column.
QGroupBox* gruppe(QWidget* eltern, const QString& titel, const QStringList& beschriftungen,
                  std::vector<QLabel*>& werte, int trennungNach = -1)
{
    // Every widget gets the box as its Qt parent, so the box owns them.
    auto* box = new QGroupBox(titel, eltern);
    auto* raster = new QGridLayout(box);
    // Together with the labels' own minimum width, this lines up the value columns of boxes built
    // by separate calls.
    raster->setColumnMinimumWidth(1, 165);
    // Grid rows are counted apart from caption indexes because a separator takes a row of its own.
    // With trennungNach 1 and five captions, the captions sit in rows 0, 1, 3, 4 and 5, and the
    // line sits in row 2.
    int zeile = 0;
    for (int i = 0; i < beschriftungen.size(); ++i) {
        raster->addWidget(new QLabel(beschriftungen[i], box), zeile, 0);
        auto* wert = new QLabel(box);
        wert->setMinimumWidth(165);
        raster->addWidget(wert, zeile++, 1);
        // The labels are appended, never replaced, so one vector can gather the values of several
        // boxes in call order.
        werte.push_back(wert);
        // The default of -1 never equals an index, so no line is drawn.
        if (i == trennungNach) {
            auto* linie = new QFrame(box);
            linie->setFrameShape(QFrame::HLine);
            linie->setFrameShadow(QFrame::Sunken);
            raster->addWidget(linie, zeile++, 0, 1, 2);
        }
    }
    box->setMinimumWidth(300);
    return box;
}

} // namespace

// The report objects are owned here through unique_ptr and are told this dialog through Eltern.
TVeDlgSchlussabrechnung::TVeDlgSchlussabrechnung(QWidget* parent)
    : TVeDlgBaseDialog(parent), m_Auszahlungsliste(std::make_unique<TVeQrpAuszahlungsliste>()),
      m_Kurzabschluss(std::make_unique<TVeQrpKurzabschluss>())
{
    m_Auszahlungsliste->Eltern = this;
    m_Kurzabschluss->Eltern = this;
    setWindowTitle(QStringLiteral("Börsenabschluss"));
    m_BtnOk->setText(QStringLiteral("&Börse abschliessen"));
    TrennlinieAnlegen();
    m_BtnDrucken = KnopfAnlegen(QStringLiteral("Börsendaten &Vorschau"));
    m_BtnDrucken->setObjectName(QStringLiteral("m_BtnDrucken"));
    // Enter should keep triggering the base dialog's OK button, as with every button made by
    // zusatzKnopf.
    m_BtnDrucken->setAutoDefault(false);
    connect(m_BtnDrucken, &QPushButton::clicked, this,
            &TVeDlgSchlussabrechnung::VorschauAngefordert);
    m_BtnKurz = zusatzKnopf("m_BtnKurz", QStringLiteral("&Kurzfassung Vorschau"));
    connect(m_BtnKurz, &QPushButton::clicked, this, [this] {
        // This is the same guard as in the other handlers: before Anzeigen the short preview does
        // nothing.
        if (m_Info && m_Artikel)
            m_Kurzabschluss->Vorschau(*m_Info, *m_Artikel);
    });
    TrennlinieAnlegen();
    m_BtnAuszahlung = zusatzKnopf("m_BtnAuszahlung", QStringLiteral("Aus&zahlungsliste"));
    connect(m_BtnAuszahlung, &QPushButton::clicked, this,
            &TVeDlgSchlussabrechnung::BtnAuszahlungClick);
    m_BtnAbrechnungen =
        zusatzKnopf("m_BtnAbrechnungen", QStringLiteral("Abrechnungen je A&nbieter..."));
    connect(m_BtnAbrechnungen, &QPushButton::clicked, this,
            &TVeDlgSchlussabrechnung::BtnAbrechnungenClick);
    // Above the papers it orders.
    m_CbxReihenfolge =
        ReihenfolgeAnlegen(this, Knopfspalte(), Knopfspalte()->indexOf(m_BtnAuszahlung));
    m_BtnExportieren = zusatzKnopf("m_BtnExportieren", QStringLiteral("E&xportieren..."));
    connect(m_BtnExportieren, &QPushButton::clicked, this,
            &TVeDlgSchlussabrechnung::BtnExportierenClick);

    // One vector collects the values of all three boxes: indexes 0–1 are Börsendaten, 2–3 are
    // Abgaben and 4–8 are Übersicht. The separator adds no entry.
    std::vector<QLabel*> w;
    m_GrpBoersendaten =
        gruppe(this, QStringLiteral("Börsendaten"),
               {QStringLiteral("Name der Börse:"), QStringLiteral("Datum der Börse")}, w);
    m_GrpBoersendaten->setObjectName(QStringLiteral("m_GrpBoersendaten"));
    m_GrpAbgaben =
        gruppe(this, QStringLiteral("Abgaben"),
               {QStringLiteral("Abgaben in %"), QStringLiteral("Einmalabgabe in sFr.")}, w);
    m_GrpAbgaben->setObjectName(QStringLiteral("m_GrpAbgaben"));
    m_GrpUebersicht = gruppe(
        this, QStringLiteral("Übersicht"),
        {QStringLiteral("Umsatz"), QStringLiteral("Gewinn"), QStringLiteral("Angebotene Artikel"),
         QStringLiteral("Verkaufte Artikel"), QStringLiteral("Nicht verkaufte Artikel")},
        w, 1);
    m_GrpUebersicht->setObjectName(QStringLiteral("m_GrpUebersicht"));
    // These indexes follow the order of the gruppe calls and their caption counts. Adding a
    // caption to an earlier box shifts every later index.
    m_LblName = w[0];
    m_LblName->setObjectName(QStringLiteral("m_LblName"));
    m_LblDatum = w[1];
    m_LblDatum->setObjectName(QStringLiteral("m_LblDatum"));
    m_LblProzent = w[2];
    m_LblProzent->setObjectName(QStringLiteral("m_LblProzent"));
    m_LblBetrag = w[3];
    m_LblBetrag->setObjectName(QStringLiteral("m_LblBetrag"));
    m_LblUmsatz = w[4];
    m_LblUmsatz->setObjectName(QStringLiteral("m_LblUmsatz"));
    m_LblGewinn = w[5];
    m_LblGewinn->setObjectName(QStringLiteral("m_LblGewinn"));
    m_LblAngeboten = w[6];
    m_LblAngeboten->setObjectName(QStringLiteral("m_LblAngeboten"));
    m_LblVerkauft = w[7];
    m_LblVerkauft->setObjectName(QStringLiteral("m_LblVerkauft"));
    m_LblNichtVerkauft = w[8];
    m_LblNichtVerkauft->setObjectName(QStringLiteral("m_LblNichtVerkauft"));
    Inhalt()->addWidget(m_GrpBoersendaten);
    Inhalt()->addWidget(m_GrpAbgaben);
    Inhalt()->addWidget(m_GrpUebersicht);

    // The tab order runs through the buttons in their on-screen order, with the combo box sitting
    // between the two buttons it stands above.
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
    setTabOrder(m_BtnAbbrechen, m_BtnDrucken);
    setTabOrder(m_BtnDrucken, m_BtnKurz);
    setTabOrder(m_BtnKurz, m_CbxReihenfolge);
    setTabOrder(m_CbxReihenfolge, m_BtnAuszahlung);
    setTabOrder(m_BtnAuszahlung, m_BtnAbrechnungen);
    setTabOrder(m_BtnAbrechnungen, m_BtnExportieren);
}

TVeDlgSchlussabrechnung::~TVeDlgSchlussabrechnung() = default;

QPushButton* TVeDlgSchlussabrechnung::zusatzKnopf(const char* name, const QString& text)
{
    QPushButton* knopf = KnopfAnlegen(text);
    knopf->setObjectName(QLatin1String(name));
    knopf->setAutoDefault(false); // Enter stays with "&Börse abschliessen"
    return knopf;
}

// The order is read from the combo box on each click, so the current choice applies.
void TVeDlgSchlussabrechnung::BtnAuszahlungClick()
{
    if (!m_Info || !m_Artikel)
        return;
    m_Auszahlungsliste->Reihenfolge = GewaehlteReihenfolge(m_CbxReihenfolge);
    m_Auszahlungsliste->Vorschau(*m_Info, *m_Artikel);
}

void TVeDlgSchlussabrechnung::BtnAbrechnungenClick()
{
    if (!m_Info || !m_Artikel)
        return;
    // The vendor statement dialog lives only for this call.
    TVeDlgAnbieterAbrechnungen wahl(this);
    wahl.Ausfuehren(*m_Info, *m_Artikel, GewaehlteReihenfolge(m_CbxReihenfolge));
}

void TVeDlgSchlussabrechnung::BtnExportierenClick()
{
    if (m_Info && m_Artikel)
        AbrechnungExport::Exportieren(*m_Info, *m_Artikel, this);
}

// The pointers stay set after exec returns, so the caller's objects must outlive any later
// DatenAnzeigen call.
int TVeDlgSchlussabrechnung::Anzeigen(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    m_Info = &info;
    m_Artikel = &artikel;
    return exec();
}

// The figures are recomputed each time the dialog is shown, so they reflect the data at that
// moment.
void TVeDlgSchlussabrechnung::FormShow()
{
    DatenAnzeigen();
    m_BtnOk->setFocus(Qt::OtherFocusReason);
}

// Grid position (1, 0) of the Abgaben box is the caption of its second row; this holds only
// because that box has no separator line. The caption is updated even when there is no data.
void TVeDlgSchlussabrechnung::DatenAnzeigen()
{
    // The caption names the currency of the region in force now.
    if (QLayoutItem* titel =
            static_cast<QGridLayout*>(m_GrpAbgaben->layout())->itemAtPosition(1, 0))
        static_cast<QLabel*>(titel->widget())
            ->setText(QStringLiteral("Einmalabgabe in %1").arg(m_Format.Waehrung()));
    if (!m_Info || !m_Artikel)
        return;
    // The closing figures are computed anew on every call and are not cached.
    const TVeoAbschlussZahlen z = TVeoAbschlussZahlen::Berechnen(*m_Info, *m_Artikel);
    m_LblName->setText(m_Info->Titel);
    m_LblDatum->setText(TVeoFormat::KurzesDatum(m_Info->BoersenDatum));
    m_LblProzent->setText(TVeoAbschlussZahlen::ProzentText(m_Info->AbgabeProzent));
    m_LblBetrag->setText(m_Format.PreisText(m_Info->AbgabeBetrag));
    m_LblUmsatz->setText(m_Format.PreisText(z.Umsatz));
    m_LblGewinn->setText(m_Format.PreisText(z.Gewinn));
    m_LblAngeboten->setText(QString::number(z.Angeboten));
    m_LblVerkauft->setText(QString::number(z.Verkauft));
    m_LblNichtVerkauft->setText(QString::number(z.NichtVerkauft));
}
