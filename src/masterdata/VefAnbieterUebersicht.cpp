#include "VefAnbieterUebersicht.h"

#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "masterdata/VedAnbieter.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

TFrmAnbieterUebersicht::TFrmAnbieterUebersicht(TVeDlgAnbieter& eingabe, QWidget* parent)
    : TVeRahmen(parent), m_Eingabe(eingabe), m_Check(std::make_unique<TVeoCheck>())
{
    m_LivAnbieterUebersicht =
        new TVeListenAnsicht({QStringLiteral("Initialen"), QStringLiteral("Vorname"),
                              QStringLiteral("Name"), QStringLiteral("PLZ"), QStringLiteral("Ort")},
                             {75, 150, 150, 60, 150}, this);
    m_LivAnbieterUebersicht->setObjectName(QStringLiteral("m_LivAnbieterUebersicht"));
    m_LivAnbieterUebersicht->setToolTip(
        QStringLiteral("Klicken Sie auf die Spaltentitel um nach einer Spalte zu sortieren"));
    m_LivAnbieterUebersicht->setMinimumSize(605, 193);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_LivAnbieterUebersicht);

    m_ActBearbeiten = new QAction(QStringLiteral("&Bearbeiten..."), this);
    m_ActKopieren = new QAction(QStringLiteral("&Kopieren..."), this);
    m_ActLoeschen = new QAction(QStringLiteral("&Löschen"), this);
    m_ActNeu = new QAction(QStringLiteral("&Neu..."), this);
    m_ActBearbeiten->setObjectName(QStringLiteral("m_ActBearbeiten"));
    m_ActKopieren->setObjectName(QStringLiteral("m_ActKopieren"));
    m_ActLoeschen->setObjectName(QStringLiteral("m_ActLoeschen"));
    m_ActNeu->setObjectName(QStringLiteral("m_ActNeu"));
    connect(m_ActBearbeiten, &QAction::triggered, this, [this] { ActBearbeitenExecute(); });
    connect(m_ActKopieren, &QAction::triggered, this, [this] { ActKopierenExecute(); });
    connect(m_ActLoeschen, &QAction::triggered, this, [this] { ActLoeschenExecute(); });
    connect(m_ActNeu, &QAction::triggered, this, [this] { ActNeuExecute(); });

    m_PopAnbieter = new QMenu(this);
    m_PopAnbieter->setObjectName(QStringLiteral("m_PopAnbieter"));
    m_PopAnbieter->addAction(m_ActBearbeiten);
    m_PopAnbieter->addAction(m_ActKopieren);
    m_PopAnbieter->addAction(m_ActLoeschen);
    m_PopAnbieter->addAction(m_ActNeu);
    m_PopAnbieter->setDefaultAction(m_ActBearbeiten); // shown bold
    m_LivAnbieterUebersicht->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_LivAnbieterUebersicht, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ort) {
                m_PopAnbieter->popup(m_LivAnbieterUebersicht->viewport()->mapToGlobal(ort));
            });

    connect(m_LivAnbieterUebersicht->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int spalte) { LivAnbieterUebersichtColumnClick(spalte); });
    connect(m_LivAnbieterUebersicht, &QTableWidget::cellDoubleClicked, this,
            [this] { ActBearbeitenExecute(); });
    connect(m_LivAnbieterUebersicht, &TVeListenAnsicht::loeschenGedrueckt, this,
            [this] { ActLoeschenExecute(); });
    connect(m_LivAnbieterUebersicht->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmAnbieterUebersicht::AnbieterGewaehlt);
}

TFrmAnbieterUebersicht::~TFrmAnbieterUebersicht() = default;

void TFrmAnbieterUebersicht::ListeAnzeigen(TVeoPersonenListe* liste)
{
    m_Liste = liste;
    Aktualisieren();
}

void TFrmAnbieterUebersicht::Aktualisieren()
{
    m_LivAnbieterUebersicht->Leeren();
    if (!m_Liste)
        return;
    // The controller's list itself is sorted, for every other user too.
    switch (SortierSpalte) {
    case 1:
        m_Liste->NachVornameSortieren();
        break;
    case 2:
        m_Liste->NachNameSortieren();
        break;
    case 3:
        m_Liste->NachPlzSortieren();
        break;
    case 4:
        m_Liste->NachOrtSortieren();
        break;
    default:
        m_Liste->NachInitialenSortieren();
        break;
    }
    for (int32_t i = 0; i < m_Liste->Anzahl(); ++i) {
        const TVeoPersonen* p = m_Liste->Person(i);
        if (p->Status != Geloescht)
            m_LivAnbieterUebersicht->ZeileAnfuegen(
                {p->Initialen, p->Vorname, p->Name, p->Plz, p->Ort}, p);
    }
}

TVeoPersonen* TFrmAnbieterUebersicht::AusgewaehltePerson() const
{
    return static_cast<TVeoPersonen*>(
        const_cast<void*>(m_LivAnbieterUebersicht->AusgewaehlterDatensatz()));
}

void TFrmAnbieterUebersicht::PersonAuswaehlen(TVeoPersonen* person)
{
    m_LivAnbieterUebersicht->DatensatzAuswaehlen(person);
}

int32_t TFrmAnbieterUebersicht::naechsteNummer() const
{
    // After a restart the list no longer holds a deleted vendor, but the
    // link rows of the vendor's articles still carry its number: giving it out
    // again would hand those articles (and their takings) to the new vendor.
    TVeoFehler fehler;
    const int32_t verknuepft = TVeoDatenbank().HoechsteVerknuepftePersonenNummer(&fehler);
    if (!fehler.Leer())
        MeldungFehler(fehler);
    return std::max(m_Liste->HoechstePersonenNummer(), verknuepft) + 1;
}

int TFrmAnbieterUebersicht::DialogAusfuehren(TVeoPersonen* person)
{
    // The dialog comes back with the confirmed values until the initials are
    // free or the user cancels.
    int ergebnis = 0;
    QString konflikt;
    do {
        ergebnis = m_Eingabe.Ausfuehren(person);
        konflikt.clear();
        if (ergebnis != mrAbbrechen && m_Liste->InitialenExistieren(person, &konflikt))
            MeldungFehler(konflikt);
    } while (!konflikt.isEmpty());
    return ergebnis;
}

void TFrmAnbieterUebersicht::ActNeuExecute()
{
    if (!m_Liste)
        return;
    TVeoPersonen* person = nullptr;
    int ergebnis = 0;
    do {
        person = m_Liste->NeuePerson();
        person->PersonenNummer = naechsteNummer();
        ergebnis = DialogAusfuehren(person);
        if (ergebnis == mrWeitere)
            Aktualisieren(); // the vendor just confirmed shows in the list
    } while (ergebnis == mrWeitere);
    if (ergebnis == mrAbbrechen) {
        m_Liste->Loeschen(person);
        person = nullptr;
    }
    speichern();
    Aktualisieren();
    if (person)
        PersonAuswaehlen(person);
}

void TFrmAnbieterUebersicht::ActKopierenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoPersonen* kopie = m_Liste->KopieHinzufuegen(AusgewaehltePerson());
    kopie->PersonenNummer = naechsteNummer();
    kopie->Status = Kopie;
    if (DialogAusfuehren(kopie) == mrAbbrechen) {
        m_Liste->Loeschen(kopie);
        kopie = nullptr;
    } else {
        speichern();
    }
    Aktualisieren();
    if (kopie)
        PersonAuswaehlen(kopie);
}

void TFrmAnbieterUebersicht::ActBearbeitenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoPersonen* person = AusgewaehltePerson();
    // Cancelled, the record gets back what it held before: the values it
    // was confirmed with before a reported clash (the clashing initials
    // among them) must never be stored.
    TVeoPersonen vorher;
    vorher.Zuweisen(*person);
    const int32_t statusVorher = person->Status;
    person->Status = NachAenderung(person->Status); // never stored: stays an insert
    if (DialogAusfuehren(person) == mrAbbrechen) {
        person->Zuweisen(vorher);
        person->Status = statusVorher;
    }
    speichern();
    Aktualisieren();
    PersonAuswaehlen(person);
}

void TFrmAnbieterUebersicht::ActLoeschenExecute()
{
    if (!m_Liste || !m_Check->AuswahlPruefen(m_LivAnbieterUebersicht))
        return;
    TVeoPersonen* person = AusgewaehltePerson();
    if (HatZeile(person->Status)) {
        person->Status = Geloescht; // the row goes with the save
    } else {
        // Never stored: nothing to delete in the table. Its articles have no
        // vendor from now on, as they would after a restart.
        person->ArtikelAbgeben();
        m_Liste->Loeschen(person);
    }
    speichern();
    Aktualisieren();
}

void TFrmAnbieterUebersicht::speichern()
{
    TVeoFehler fehler;
    if (!m_Liste->Speichern(&fehler))
        MeldungFehler(fehler);
}

void TFrmAnbieterUebersicht::LivAnbieterUebersichtColumnClick(int spalte)
{
    SortierSpalte = spalte;
    Aktualisieren();
}
