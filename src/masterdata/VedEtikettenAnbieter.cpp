/*
 * Lets the user pick several vendors for labels, PDFs or templates. Ausfuehren stores the list,
 * the earlier selection and the purpose, then zweckZeigen adapts the title, the OK text and the
 * visible options before exec. FormShow fills the view with the vendors that are not deleted,
 * sorted by number, and reselects the earlier ones. Every change of selection or option recounts
 * through anzahlZeigen, and FormCloseQuery refuses OK while nothing would be produced. The caller
 * reads Gewaehlt, NurUnverkaufte, LeereVorlage and ArtikelSammeln afterwards.
 */
#include "VedEtikettenAnbieter.h"

#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoPersonenListe.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Counts the vendor's articles whose Verkauft is false. For example, five articles with two sold
// give 3.
int32_t unverkaufte(const TVeoPersonen& p)
{
    int32_t n = 0;
    for (int32_t i = 0; i < p.ArtikelListe.Anzahl(); ++i)
        n += p.ArtikelListe.Artikel(i)->Verkauft ? 0 : 1;
    return n;
}

} // namespace

TVeDlgEtikettenAnbieter::TVeDlgEtikettenAnbieter(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Etiketten für mehrere Anbieter drucken"));
    m_BtnOk->setText(QStringLiteral("&Drucken..."));

    m_LblAnbieter = new QLabel(
        QStringLiteral("Anbie&ter (mit Umschalt- oder Strg-Taste mehrere, Strg+A alle):"), this);
    m_LblAnbieter->setObjectName(QStringLiteral("m_LblAnbieter"));
    m_LivAnbieter = new TVeListenAnsicht({QStringLiteral("Nr."), QStringLiteral("Initialen"),
                                          QStringLiteral("Vorname"), QStringLiteral("Name"),
                                          QStringLiteral("Unverkauft"), QStringLiteral("Artikel")},
                                         {45, 75, 120, 120, 75, 60}, this);
    m_LivAnbieter->setObjectName(QStringLiteral("m_LivAnbieter"));
    m_LivAnbieter->MehrfachauswahlErlauben();
    m_LivAnbieter->setMinimumSize(520, 260);
    m_LblAnbieter->setBuddy(m_LivAnbieter);

    auto* gruppe = new QGroupBox(QStringLiteral("Etiketten für"), this);
    m_GrpArtikel = gruppe;
    m_RbUnverkaufte = new QRadioButton(QStringLiteral("&unverkaufte Artikel"), gruppe);
    m_RbUnverkaufte->setObjectName(QStringLiteral("m_RbUnverkaufte"));
    m_RbAlle = new QRadioButton(QStringLiteral("alle Artikel, auch &verkaufte"), gruppe);
    m_RbAlle->setObjectName(QStringLiteral("m_RbAlle"));
    // Unsold is the default choice. m_RbAlle needs no handler of its own, because switching the
    // exclusive pair also toggles m_RbUnverkaufte.
    m_RbUnverkaufte->setChecked(true);
    auto* wahl = new QVBoxLayout(gruppe);
    wahl->addWidget(m_RbUnverkaufte);
    wahl->addWidget(m_RbAlle);
    m_CbLeereVorlage = new QCheckBox(
        QStringLiteral("auch eine &leere Vorlage für später angemeldete Anbieter"), this);
    m_CbLeereVorlage->setObjectName(QStringLiteral("m_CbLeereVorlage"));
    m_CbLeereVorlage->setChecked(true);
    m_LblAnzahl = new QLabel(this);
    m_LblAnzahl->setObjectName(QStringLiteral("m_LblAnzahl"));

    Inhalt()->addWidget(m_LblAnbieter);
    Inhalt()->addWidget(m_LivAnbieter, 1);
    Inhalt()->addWidget(gruppe);
    Inhalt()->addWidget(m_CbLeereVorlage);
    Inhalt()->addWidget(m_LblAnzahl);

    m_BtnAlle = KnopfAnlegen(QStringLiteral("A&lle"));
    m_BtnAlle->setObjectName(QStringLiteral("m_BtnAlle"));
    connect(m_BtnAlle, &QPushButton::clicked, this, [this] {
        m_LivAnbieter->selectAll();
        m_LivAnbieter->setFocus(Qt::OtherFocusReason);
    });
    // The selection model's signal covers mouse, keyboard and the Alle button's selectAll alike.
    connect(m_LivAnbieter->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { anzahlZeigen(); });
    connect(m_RbUnverkaufte, &QRadioButton::toggled, this, [this] { anzahlZeigen(); });
    connect(m_CbLeereVorlage, &QCheckBox::toggled, this, [this] { anzahlZeigen(); });
    // This call comes last in the constructor, as the base requires, so the least size is taken
    // from the complete layout.
    GroesseMerken(QStringLiteral("EtikettenAnbieter"));
}

int TVeDlgEtikettenAnbieter::Ausfuehren(TVeoPersonenListe& liste,
                                        const QList<TVeoPersonen*>& vorher, Zweck zweck)
{
    m_Liste = &liste;
    m_Vorher = vorher;
    m_Zweck = zweck;
    // This runs before exec, so the title and the visible options are already right at the first
    // show.
    zweckZeigen();
    return exec();
}

void TVeDlgEtikettenAnbieter::zweckZeigen()
{
    switch (m_Zweck) {
    case Zweck::Drucken:
        setWindowTitle(QStringLiteral("Etiketten für mehrere Anbieter drucken"));
        m_BtnOk->setText(QStringLiteral("&Drucken..."));
        break;
    case Zweck::Pdf:
        setWindowTitle(QStringLiteral("Etiketten als PDF für die Anbieter"));
        m_BtnOk->setText(QStringLiteral("&Schreiben..."));
        break;
    case Zweck::Vorlagen:
        setWindowTitle(QStringLiteral("Vorlagen für Anbieter"));
        m_BtnOk->setText(QStringLiteral("&Schreiben..."));
        break;
    }
    // The article choice applies only to labels, and the blank-template box only to templates.
    m_GrpArtikel->setVisible(m_Zweck != Zweck::Vorlagen);
    m_CbLeereVorlage->setVisible(m_Zweck == Zweck::Vorlagen);
}

bool TVeDlgEtikettenAnbieter::NurUnverkaufte() const
{
    return m_RbUnverkaufte->isChecked();
}

bool TVeDlgEtikettenAnbieter::LeereVorlage() const
{
    return m_Zweck == Zweck::Vorlagen && m_CbLeereVorlage->isChecked();
}

void TVeDlgEtikettenAnbieter::FormShow()
{
    QList<TVeoPersonen*> personen;
    for (int32_t i = 0; i < m_Liste->Anzahl(); ++i)
        if (m_Liste->Person(i)->Status != Geloescht)
            personen.append(m_Liste->Person(i));
    // Among equal numbers, stable_sort keeps the list's own order.
    std::stable_sort(personen.begin(), personen.end(),
                     [](const TVeoPersonen* a, const TVeoPersonen* b) {
                         return a->PersonenNummer < b->PersonenNummer;
                     });
    m_LivAnbieter->Leeren();
    m_LivAnbieter->setRowCount(static_cast<int>(personen.size()));
    for (int z = 0; z < personen.size(); ++z) {
        const TVeoPersonen* p = personen[z];
        m_LivAnbieter->ZeileSetzen(z,
                                   {QString::number(p->PersonenNummer), p->Initialen, p->Vorname,
                                    p->Name, QString::number(unverkaufte(*p)),
                                    QString::number(p->ArtikelListe.Anzahl())},
                                   p, {0, 4, 5});
    }
    // The selection of a previous run is cleared first. Vendors in vorher that are no longer
    // listed, such as deleted ones, find no row in the inner search and stay unselected.
    m_LivAnbieter->clearSelection();
    for (const TVeoPersonen* p : m_Vorher)
        for (int z = 0; z < personen.size(); ++z)
            if (personen[z] == p)
                m_LivAnbieter->selectionModel()->select(m_LivAnbieter->model()->index(z, 0),
                                                        QItemSelectionModel::Select |
                                                            QItemSelectionModel::Rows);
    m_LivAnbieter->setFocus(Qt::OtherFocusReason);
    anzahlZeigen();
}

QList<TVeoPersonen*> TVeDlgEtikettenAnbieter::Gewaehlt() const
{
    QList<TVeoPersonen*> personen;
    // The view hands back the row pointers given to ZeileSetzen as const void*, and the cast turns
    // them back into the TVeoPersonen they were.
    for (const void* p : m_LivAnbieter->AusgewaehlteDatensaetze())
        personen.append(static_cast<TVeoPersonen*>(const_cast<void*>(p)));
    return personen;
}

void TVeDlgEtikettenAnbieter::ArtikelSammeln(TVeoArtikelListe& ziel) const
{
    // The gathering itself is left to TVeoArtikelVerwaltung, which gets the chosen vendors and the
    // unsold flag.
    TVeoArtikelVerwaltung::EtikettenDerAnbieter(Gewaehlt(), m_RbUnverkaufte->isChecked(), ziel);
}

void TVeDlgEtikettenAnbieter::anzahlZeigen()
{
    const auto anbieter = Gewaehlt().size();
    // Templates need no articles: the count is one per chosen vendor plus the blank one. For
    // example, 3 vendors with the box checked show "4 Vorlagen".
    if (m_Zweck == Zweck::Vorlagen) {
        const auto n = anbieter + (LeereVorlage() ? 1 : 0);
        m_LblAnzahl->setText(QStringLiteral("%1 %2").arg(n).arg(
            n == 1 ? QStringLiteral("Vorlage") : QStringLiteral("Vorlagen")));
        return;
    }
    // The articles are gathered anew on each change, so the count follows the radio buttons as
    // well as the selection.
    TVeoArtikelListe artikel;
    ArtikelSammeln(artikel);
    const int32_t n = artikel.Anzahl();
    if (m_Zweck == Zweck::Pdf) {
        m_LblAnzahl->setText(
            QStringLiteral("%1 %2 für %3 Anbieter (eine PDF-Datei je Anbieter)")
                .arg(n)
                .arg(n == 1 ? QStringLiteral("Etikett") : QStringLiteral("Etiketten"))
                .arg(anbieter));
        return;
    }
    m_LblAnzahl->setText(QStringLiteral("%1 %2 für %3 Anbieter (%4 Bogen)")
                             .arg(n)
                             .arg(n == 1 ? QStringLiteral("Etikett") : QStringLiteral("Etiketten"))
                             .arg(anbieter)
                             .arg((n + 23) / 24));
}

// Runs after the base's required-field check. Cancel and every other non-OK result close without
// these tests.
bool TVeDlgEtikettenAnbieter::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis != mrOk)
        return true;
    // A blank template alone is enough to close, even with no vendor chosen.
    if (m_Zweck == Zweck::Vorlagen && LeereVorlage())
        return true;
    if (Gewaehlt().isEmpty()) {
        MeldungInformation(QStringLiteral("Bitte wählen Sie mindestens einen Anbieter aus"));
        return false;
    }
    // Templates need only a vendor. Labels also need at least one matching article; otherwise the
    // message says which kind of article was missing.
    if (m_Zweck == Zweck::Vorlagen)
        return true;
    TVeoArtikelListe artikel;
    ArtikelSammeln(artikel);
    if (artikel.Anzahl() > 0)
        return true;
    MeldungInformation(m_RbUnverkaufte->isChecked()
                           ? QStringLiteral("Die gewählten Anbieter haben keine unverkauften "
                                            "Artikel.")
                           : QStringLiteral("Die gewählten Anbieter haben keine Artikel."));
    return false;
}
