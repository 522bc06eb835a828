/*
 * A dialog lists every provider that has a section in the settlement, lets the user pick one,
 * several or all, and hands the chosen person numbers to the owned report for preview or printing.
 * Ausfuehren must run first: it stores the fair info and article list that the button handlers
 * pass on, and pruefen refuses to act without them. The list follows the settlement's own section
 * order, so the list and the report agree. Two free helpers add an order choice to another
 * dialog's layout and read it back, using the same two indexes.
 */
#include "VedAnbieterAbrechnungen.h"

#include "data/VeoPersonenListe.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"
#include "reports/VepAnbieterAbrechnung.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TVeDlgAnbieterAbrechnungen::TVeDlgAnbieterAbrechnungen(QWidget* parent)
    : QDialog(parent), m_Bericht(std::make_unique<TVeQrpAnbieterAbrechnung>())
{
    m_Bericht->Eltern = this;
    setWindowTitle(QStringLiteral("Abrechnungen je Anbieter"));
    setObjectName(QStringLiteral("VeDlgAnbieterAbrechnungen"));
    // The provider list sits on the left and takes all extra width (stretch 1); the buttons form a
    // column on the right.
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links, 1);
    auto* titel =
        new QLabel(QStringLiteral("&Anbieter (mehrere mit Umschalt- oder Strg-Taste):"), this);
    links->addWidget(titel);
    m_LstAnbieter = new QListWidget(this);
    m_LstAnbieter->setObjectName(QStringLiteral("m_LstAnbieter"));
    // Extended selection allows Shift ranges and Ctrl toggling, which the label promises.
    m_LstAnbieter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_LstAnbieter->setMinimumSize(340, 300);
    titel->setBuddy(m_LstAnbieter);
    links->addWidget(m_LstAnbieter, 1);

    auto* knoepfe = new QVBoxLayout;
    haupt->addLayout(knoepfe);
    // Each button gets an object name and the same minimum width, so the column is even.
    const auto knopf = [&](const char* name, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        k->setMinimumWidth(125);
        knoepfe->addWidget(k);
        return k;
    };
    m_BtnVorschau = knopf("m_BtnVorschau", QStringLiteral("&Vorschau"));
    // As the default button, Vorschau also runs when Enter is pressed outside the list.
    m_BtnVorschau->setDefault(true);
    m_BtnDrucken = knopf("m_BtnDrucken", QStringLiteral("&Drucken"));
    m_BtnAlle = knopf("m_BtnAlle", QStringLiteral("A&lle"));
    // The stretch pushes Schliessen to the bottom of the column.
    knoepfe->addStretch(1);
    m_BtnSchliessen = knopf("m_BtnSchliessen", QStringLiteral("&Schliessen"));
    connect(m_BtnVorschau, &QPushButton::clicked, this,
            &TVeDlgAnbieterAbrechnungen::BtnVorschauClick);
    connect(m_BtnDrucken, &QPushButton::clicked, this,
            &TVeDlgAnbieterAbrechnungen::BtnDruckenClick);
    // Alle only selects; it neither previews nor prints. Focus returns to the list so Enter there
    // previews the whole selection.
    connect(m_BtnAlle, &QPushButton::clicked, this, [this] {
        m_LstAnbieter->selectAll();
        m_LstAnbieter->setFocus(Qt::OtherFocusReason);
    });
    connect(m_BtnSchliessen, &QPushButton::clicked, this, [this] { done(mrSchliessen); });
    // A double click (or Enter in the list) previews what is chosen.
    connect(m_LstAnbieter, &QListWidget::itemActivated, this,
            &TVeDlgAnbieterAbrechnungen::BtnVorschauClick);
}

TVeDlgAnbieterAbrechnungen::~TVeDlgAnbieterAbrechnungen() = default;

int TVeDlgAnbieterAbrechnungen::Ausfuehren(TVeoBoersenInfo& info, TVeoArtikelListe& artikel,
                                           TVeoAbrechnung::Reihenfolge reihenfolge)
{
    // These are kept as pointers for the click handlers, so info and artikel must outlive exec().
    m_Info = &info;
    m_Artikel = &artikel;
    m_Bericht->Reihenfolge = reihenfolge;
    m_LstAnbieter->clear();
    // The list is built from the sections in the requested order, so it matches the order of the
    // report.
    TVeoAbrechnung abrechnung(info, artikel);
    abrechnung.Ordnen(reihenfolge);
    for (const TVeoAbrechnung::Abschnitt& a : abrechnung.Abschnitte()) {
        const TVeoPersonen* p = a.Anbieter;
        if (!p)
            continue; // nobody to hand a statement to
        // The line shows number, initials, name, first name and article count, for example "12  AB
        // Meier, Anna (5 Artikel)". The three-argument arg fills %2 to %4.
        auto* eintrag = new QListWidgetItem(QStringLiteral("%1  %2  %3, %4 (%5 Artikel)")
                                                .arg(int32_t{p->PersonenNummer})
                                                .arg(p->Initialen, p->Name, p->Vorname)
                                                .arg(a.Artikel.size()),
                                            m_LstAnbieter);
        // The number is stored apart from the text, so Gewaehlte does not depend on how the line
        // is worded.
        eintrag->setData(Qt::UserRole, int32_t{p->PersonenNummer});
    }
    // When no section has a provider, a message is shown and the dialog is never opened.
    if (m_LstAnbieter->count() == 0) {
        MeldungInformation(
            QStringLiteral("Diese Börse hat keine Anbieter mit Artikeln: Es gibt keine "
                           "Abrechnungen zu drucken."));
        return mrAbbrechen;
    }
    m_LstAnbieter->setCurrentRow(0);
    m_LstAnbieter->setFocus(Qt::OtherFocusReason);
    return exec();
}

// The numbers come in list order, not in the order the rows were clicked.
std::vector<int32_t> TVeDlgAnbieterAbrechnungen::Gewaehlte() const
{
    std::vector<int32_t> nummern;
    for (int i = 0; i < m_LstAnbieter->count(); ++i)
        if (m_LstAnbieter->item(i)->isSelected())
            nummern.push_back(m_LstAnbieter->item(i)->data(Qt::UserRole).toInt());
    return nummern;
}

// Returns false, without any message, when Ausfuehren has not supplied data. With data, an empty
// selection shows a hint and returns false.
bool TVeDlgAnbieterAbrechnungen::pruefen() const
{
    if (!m_Info || !m_Artikel)
        return false;
    if (!Gewaehlte().empty())
        return true;
    MeldungInformation(QStringLiteral("Bitte wählen Sie mindestens einen Anbieter aus, oder "
                                      "„Alle“ für die Abrechnungen aller Anbieter."));
    return false;
}

void TVeDlgAnbieterAbrechnungen::BtnVorschauClick()
{
    if (pruefen())
        m_Bericht->AbrechnungVorschau(*m_Info, *m_Artikel, Gewaehlte());
}

void TVeDlgAnbieterAbrechnungen::BtnDruckenClick()
{
    // The print path reports its own failures.
    if (pruefen())
        m_Bericht->AbrechnungDrucken(*m_Info, *m_Artikel, Gewaehlte());
}

// Inserts a label and its combo box side by side at position, or at the end when position is
// negative. For example, position 2 puts the label at 2 and the box at 3. Index 0 means number
// order and index 1 name order, as GewaehlteReihenfolge reads them.
QComboBox* ReihenfolgeAnlegen(QWidget* eltern, QBoxLayout* ziel, int position)
{
    auto* beschriftung = new QLabel(QStringLiteral("&Reihenfolge der Anbieter:"), eltern);
    auto* wahl = new QComboBox(eltern);
    wahl->setObjectName(QStringLiteral("m_CbxReihenfolge"));
    wahl->addItem(QStringLiteral("nach Nummer"));
    wahl->addItem(QStringLiteral("nach Name"));
    beschriftung->setBuddy(wahl);
    const int wo = position < 0 ? ziel->count() : position;
    ziel->insertWidget(wo, beschriftung);
    ziel->insertWidget(wo + 1, wahl);
    return wahl;
}

// A missing box, or any index other than 1 (including -1 for an empty box), yields number order.
TVeoAbrechnung::Reihenfolge GewaehlteReihenfolge(const QComboBox* wahl)
{
    return wahl && wahl->currentIndex() == 1 ? TVeoAbrechnung::Reihenfolge::Name
                                             : TVeoAbrechnung::Reihenfolge::Nummer;
}
