/*
 * Lists a bazaar's sales, each with its articles and cancellations, in a dialog. TVeVerkaufsModell
 * holds all sales and cancellations read, with hashes from article number, receipt number and sale
 * id to row indexes. Its m_Gezeigt list of sale indexes is what the table shows, rebuilt by
 * Filtern from the till and the search text. TVeDlgVerkaeufe first reads up to kErsteSeite sales,
 * then reloads all of them through Auffrischen once its event loop runs. The current row drives
 * the article list below it, the receipt copy and the cancellation dialog. The Quittung,
 * Stornobeleg and Anmelden hooks are each checked before use.
 */
#include "VedVerkaeufe.h"

#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "platform/ListenAnsicht.h"
#include "platform/Meldung.h"
#include "platform/Modalergebnis.h"
#include "reports/VedStornieren.h"
#include "reports/VepQuittung.h"
#include "reports/VepStornobeleg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// What the first frame shows; the rest follows once the window is up.
constexpr int kErsteSeite = 200;
// The delay lets the dialog's event loop start and draw the first rows before the full read
// begins.
constexpr int kNachladenMs = 30;

// The values are column indexes and SpAnzahlSpalten is the column count. The widths array in the
// constructor and the header titles follow this order.
enum Spalte
{
    SpBeleg,
    SpKasse,
    SpZeit,
    SpAnzahl,
    SpSumme,
    SpZustand,
    SpAnzahlSpalten
};

// "2026-12-17T14:32:05.123" as "17.12. 14:32": the list is read at a
// glance, and the day changes rarely.
QString zeitText(const QString& iso)
{
    // A text shorter than "yyyy-MM-ddTHH:mm" is returned unchanged rather than cut apart.
    if (iso.size() < 16)
        return iso;
    return iso.mid(8, 2) + QLatin1Char('.') + iso.mid(5, 2) + QStringLiteral(". ") + iso.mid(11, 5);
}

} // namespace

// The hashes hold indexes into m_Verkaeufe, so they are rebuilt together with it inside one model
// reset.
void TVeVerkaufsModell::Setzen(std::vector<TVeoVerkauf> verkaeufe,
                               std::vector<TVeoStornoZeile> stornos)
{
    beginResetModel();
    m_Verkaeufe = std::move(verkaeufe);
    m_Stornos = std::move(stornos);
    m_NachArtikel.clear();
    m_NachBeleg.clear();
    m_StornosNachVerkauf.clear();
    // This reserves room for four article entries per sale.
    m_NachArtikel.reserve(qsizetype(m_Verkaeufe.size()) * 4);
    // Inserted oldest first: a multi-hash gives the last inserted first,
    // so an article's newest sale comes first.
    for (int i = int(m_Verkaeufe.size()) - 1; i >= 0; --i) {
        for (int32_t n : m_Verkaeufe[size_t(i)].Artikel)
            m_NachArtikel.insert(n, i);
        // Only sales with a receipt number above zero can be found by receipt.
        if (m_Verkaeufe[size_t(i)].Beleg > 0)
            m_NachBeleg.insert(m_Verkaeufe[size_t(i)].Beleg, i);
    }
    // A sale's cancellations are reached through its VerkaufsId.
    for (int i = 0; i < int(m_Stornos.size()); ++i)
        m_StornosNachVerkauf.insert(m_Stornos[size_t(i)].VerkaufsId, i);
    // After a reset every sale is shown, in read order, until Filtern narrows the list.
    m_Gezeigt.resize(m_Verkaeufe.size());
    for (size_t i = 0; i < m_Verkaeufe.size(); ++i)
        m_Gezeigt[i] = int(i);
    endResetModel();
}

// The result holds row indexes into m_Verkaeufe, sorted in ascending order.
std::vector<int> TVeVerkaufsModell::Suchen(const QString& suche) const
{
    // This matches "B" or "b", optional spaces and leading zeros, then up to nine digits. "B
    // 00042" is looked up as receipt 42 only.
    static const QRegularExpression belegCode(QStringLiteral("^[Bb]\\s*0*(\\d{1,9})$"));
    static const QRegularExpression ziffern(QStringLiteral("^\\d{1,9}$"));
    const QString text = suche.trimmed();
    std::vector<int> treffer;
    const auto beleg = [&](int32_t nummer) {
        if (const auto it = m_NachBeleg.constFind(nummer); it != m_NachBeleg.cend())
            treffer.push_back(it.value());
    };
    const auto artikel = [&](int32_t nummer) {
        for (auto it = m_NachArtikel.constFind(nummer);
             it != m_NachArtikel.cend() && it.key() == nummer; ++it)
            if (treffer.empty() || treffer.back() != it.value())
                treffer.push_back(it.value());
    };
    // Text matching neither pattern gives no hits.
    if (const QRegularExpressionMatch m = belegCode.match(text); m.hasMatch()) {
        beleg(m.captured(1).toInt());
    } else if (ziffern.match(text).hasMatch()) {
        // "123" is looked up as receipt 123 and as article 123, while "004711" has six characters
        // and is looked up as article 4711 only.
        if (text.size() != 6) // a label's code is an article's number only
            beleg(text.toInt());
        artikel(text.toInt());
    }
    // The receipt and the article lookup can both find the same sale, so the hits are sorted and
    // duplicates dropped.
    std::sort(treffer.begin(), treffer.end());
    treffer.erase(std::unique(treffer.begin(), treffer.end()), treffer.end());
    return treffer;
}

// An empty till name stands for all tills. The return value is the number of rows now shown.
int TVeVerkaufsModell::Filtern(const QString& kasse, const QString& suche)
{
    beginResetModel();
    m_Gezeigt.clear();
    const auto passt = [&](int i) {
        return kasse.isEmpty() || m_Verkaeufe[size_t(i)].Kasse == kasse;
    };
    if (suche.trimmed().isEmpty()) {
        for (int i = 0; i < int(m_Verkaeufe.size()); ++i)
            if (passt(i))
                m_Gezeigt.push_back(i);
    } else {
        for (int i : Suchen(suche))
            if (passt(i))
                m_Gezeigt.push_back(i);
    }
    endResetModel();
    return int(m_Gezeigt.size());
}

// The pointer leads into m_Verkaeufe and is invalid after the next Setzen.
const TVeoVerkauf* TVeVerkaufsModell::Verkauf(int zeile) const
{
    if (zeile < 0 || zeile >= int(m_Gezeigt.size()))
        return nullptr;
    return &m_Verkaeufe[size_t(m_Gezeigt[size_t(zeile)])];
}

// The search is linear over the shown rows only. It returns -1 when the sale is filtered out.
int TVeVerkaufsModell::Zeile(const QString& verkaufsId) const
{
    for (int z = 0; z < int(m_Gezeigt.size()); ++z)
        if (m_Verkaeufe[size_t(m_Gezeigt[size_t(z)])].VerkaufsId == verkaufsId)
            return z;
    return -1;
}

std::vector<const TVeoStornoZeile*> TVeVerkaufsModell::Stornos(const QString& verkaufsId) const
{
    std::vector<const TVeoStornoZeile*> zeilen;
    for (auto it = m_StornosNachVerkauf.constFind(verkaufsId);
         it != m_StornosNachVerkauf.cend() && it.key() == verkaufsId; ++it)
        zeilen.push_back(&m_Stornos[size_t(it.value())]);
    return zeilen;
}

QStringList TVeVerkaufsModell::Kassen() const
{
    // The set removes duplicate tills, and the list is then sorted without regard to case.
    QSet<QString> kassen;
    for (const TVeoVerkauf& v : m_Verkaeufe)
        kassen.insert(v.Kasse);
    QStringList liste(kassen.begin(), kassen.end());
    liste.sort(Qt::CaseInsensitive);
    return liste;
}

// storniert must not be null. Both totals are added as TVeoRappen and converted once at the end.
double TVeVerkaufsModell::GezeigteSumme(double* storniert) const
{
    TVeoRappen summe = 0;
    TVeoRappen zurueck = 0;
    for (int i : m_Gezeigt) {
        const TVeoVerkauf& v = m_Verkaeufe[size_t(i)];
        summe += Rappen(v.Summe);
        for (const TVeoStornoZeile* s : Stornos(v.VerkaufsId))
            zurueck += Rappen(s->Preis);
    }
    *storniert = Franken(zurueck);
    return Franken(summe);
}

QString TVeVerkaufsModell::zustand(const TVeoVerkauf& v) const
{
    // A sale counts as fully cancelled when it has at least as many cancellation rows as articles.
    // For example, one of three gives "1 von 3 storniert".
    const size_t storniert = size_t(m_StornosNachVerkauf.count(v.VerkaufsId));
    if (storniert == 0)
        return QString();
    if (storniert >= v.Artikel.size())
        return QStringLiteral("storniert");
    return QStringLiteral("%1 von %2 storniert").arg(storniert).arg(v.Artikel.size());
}

int TVeVerkaufsModell::rowCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(m_Gezeigt.size());
}

int TVeVerkaufsModell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : SpAnzahlSpalten;
}

// Indexes outside the shown rows give an empty QVariant for every role.
QVariant TVeVerkaufsModell::data(const QModelIndex& index, int rolle) const
{
    const TVeoVerkauf* v = Verkauf(index.row());
    if (!v)
        return {};
    if (rolle == Qt::TextAlignmentRole)
        return index.column() == SpBeleg || index.column() == SpAnzahl || index.column() == SpSumme
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // The state column is drawn in dark red.
    if (rolle == Qt::ForegroundRole && index.column() == SpZustand)
        return QColor(0xb0, 0, 0);
    if (rolle != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case SpBeleg:
        // A sale without a receipt number shows a dash.
        return v->Beleg > 0 ? QString::number(v->Beleg) : QStringLiteral("–");
    case SpKasse:
        return v->Kasse;
    case SpZeit:
        return zeitText(v->Zeit);
    case SpAnzahl:
        return QString::number(v->Artikel.size());
    case SpSumme:
        return m_Format.PreisText(v->Summe);
    case SpZustand:
        return zustand(*v);
    }
    return {};
}

QVariant TVeVerkaufsModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole)
        return {};
    static const QStringList titel{QStringLiteral("Beleg"), QStringLiteral("Kasse"),
                                   QStringLiteral("Zeit"),  QStringLiteral("Artikel"),
                                   QStringLiteral("Summe"), QStringLiteral("Storno")};
    // value returns an empty string for a section outside the list.
    return titel.value(abschnitt);
}

TVeDlgVerkaeufe::TVeDlgVerkaeufe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VeDlgVerkaeufe"));
    setWindowTitle(QStringLiteral("Verkäufe"));
    auto* haupt = new QVBoxLayout(this);

    auto* oben = new QHBoxLayout;
    auto* kasseTitel = new QLabel(QStringLiteral("&Kasse:"), this);
    m_CbxKasse = new QComboBox(this);
    m_CbxKasse->setObjectName(QStringLiteral("m_CbxKasse"));
    m_CbxKasse->setMinimumWidth(140);
    kasseTitel->setBuddy(m_CbxKasse);
    auto* sucheTitel = new QLabel(QStringLiteral("S&uchen:"), this);
    m_EdtSuche = new QLineEdit(this);
    m_EdtSuche->setObjectName(QStringLiteral("m_EdtSuche"));
    m_EdtSuche->setPlaceholderText(
        QStringLiteral("Belegnummer oder Artikelnummer – tippen oder Etikett/Quittung scannen"));
    m_EdtSuche->setClearButtonEnabled(true);
    m_EdtSuche->setMinimumWidth(380);
    sucheTitel->setBuddy(m_EdtSuche);
    m_LblTreffer = new QLabel(this);
    m_LblTreffer->setObjectName(QStringLiteral("m_LblTreffer"));
    oben->addWidget(kasseTitel);
    oben->addWidget(m_CbxKasse);
    oben->addSpacing(16);
    oben->addWidget(sucheTitel);
    oben->addWidget(m_EdtSuche, 1);
    oben->addWidget(m_LblTreffer);
    haupt->addLayout(oben);

    m_Modell = new TVeVerkaufsModell(this);
    m_TbvVerkaeufe = new QTableView(this);
    m_TbvVerkaeufe->setObjectName(QStringLiteral("m_TbvVerkaeufe"));
    m_TbvVerkaeufe->setModel(m_Modell);
    m_TbvVerkaeufe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_TbvVerkaeufe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_TbvVerkaeufe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row numbers are hidden; the receipt column identifies a sale.
    m_TbvVerkaeufe->verticalHeader()->hide();
    // Rows of one height: a list of 20,000 sales scrolls without measuring each.
    m_TbvVerkaeufe->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_TbvVerkaeufe->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_TbvVerkaeufe->horizontalHeader()->setStretchLastSection(true);
    // There must be exactly SpAnzahlSpalten widths, in Spalte order.
    const int breiten[] = {70, 110, 110, 70, 100, 140};
    for (int i = 0; i < SpAnzahlSpalten; ++i)
        m_TbvVerkaeufe->setColumnWidth(i, breiten[i]);
    m_TbvVerkaeufe->setMinimumSize(640, 260);
    haupt->addWidget(m_TbvVerkaeufe, 3);

    m_LivArtikel = new TVeListenAnsicht({QStringLiteral("Pos."), QStringLiteral("Artikelnummer"),
                                         QStringLiteral("Artikel"), QStringLiteral("Preis"),
                                         QStringLiteral("Storno")},
                                        {45, 110, 220, 90, 230}, this);
    m_LivArtikel->setObjectName(QStringLiteral("m_LivArtikel"));
    m_LivArtikel->setMinimumHeight(150);
    haupt->addWidget(m_LivArtikel, 2);

    auto* unten = new QHBoxLayout;
    m_LblSumme = new QLabel(this);
    m_LblSumme->setObjectName(QStringLiteral("m_LblSumme"));
    unten->addWidget(m_LblSumme, 1);
    const auto knopf = [&](const char* name, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        // Enter in the search field searches; a scanner ends every code with it.
        k->setAutoDefault(false);
        unten->addWidget(k);
        return k;
    };
    m_BtnQuittung = knopf("m_BtnQuittung", QStringLiteral("&Quittung drucken"));
    m_BtnStornieren = knopf("m_BtnStornieren", QStringLiteral("S&tornieren..."));
    m_BtnSchliessen = knopf("m_BtnSchliessen", QStringLiteral("&Schliessen"));
    haupt->addLayout(unten);

    // Each keystroke and each till change refilters the list and reselects the first hit.
    connect(m_CbxKasse, &QComboBox::currentIndexChanged, this, [this] { filtern(); });
    connect(m_EdtSuche, &QLineEdit::textChanged, this, [this] { filtern(); });
    // A scan ends with Enter: the text stays marked so that the next scan
    // replaces it.
    connect(m_EdtSuche, &QLineEdit::returnPressed, m_EdtSuche, &QLineEdit::selectAll);
    // Only the current row drives the details below; selection changes without a current change do
    // not.
    connect(m_TbvVerkaeufe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { gewaehltAnzeigen(); });
    connect(m_BtnQuittung, &QPushButton::clicked, this, &TVeDlgVerkaeufe::BtnQuittungClick);
    connect(m_BtnStornieren, &QPushButton::clicked, this, &TVeDlgVerkaeufe::BtnStornierenClick);
    connect(m_BtnSchliessen, &QPushButton::clicked, this, [this] { done(mrSchliessen); });
    resize(900, 640);
}

TVeDlgVerkaeufe::~TVeDlgVerkaeufe() = default;

int TVeDlgVerkaeufe::Ausfuehren(TVeoDatenbank& db, TVeoBoersenInfo& info,
                                TVeoArtikelBestand* bestand)
{
    m_Db = &db;
    m_Info = &info;
    m_Bestand = bestand;
    setWindowTitle(QStringLiteral("Verkäufe – %1").arg(info.Titel));
    // The Stornieren button exists only when the caller passes an article stock to update.
    m_BtnStornieren->setVisible(bestand != nullptr);
    m_EdtSuche->clear();
    m_CbxKasse->setCurrentIndex(0);
    // The newest sales at once, all of them once the window shows: a
    // search typed meanwhile runs on them when they arrive.
    if (!lesen(kErsteSeite))
        return mrAbbrechen;
    filtern();
    // After filtern with no search and all tills, the row count equals the number of sales read.
    // For example, 150 rows means all sales arrived, while exactly 200 still triggers the full
    // reload.
    m_Vollstaendig = m_Modell->rowCount() < kErsteSeite;
    if (!m_Vollstaendig)
        QTimer::singleShot(kNachladenMs, this, [this] { Auffrischen(); });
    m_EdtSuche->setFocus(Qt::OtherFocusReason);
    const int ergebnis = exec();
    // With m_Db null, later Auffrischen calls and the details panel do nothing after the dialog
    // closes.
    m_Db = nullptr;
    return ergebnis;
}

bool TVeDlgVerkaeufe::lesen(int hoechstens)
{
    std::vector<TVeoVerkauf> verkaeufe;
    std::vector<TVeoStornoZeile> stornos;
    TVeoFehler f;
    // The first read reports its error and aborts the showing; the refresh in Auffrischen stays
    // silent instead.
    if (!m_Db->VerkaeufeLesen(m_Info->BoersenNummer, verkaeufe, stornos, &f, hoechstens)) {
        MeldungFehler(f);
        return false;
    }
    m_Modell->Setzen(std::move(verkaeufe), std::move(stornos));
    kassenFuellen();
    return true;
}

// The chosen till is remembered by its data, not its index, because the list is rebuilt. A till
// that vanished falls back to index 0, "Alle Kassen".
void TVeDlgVerkaeufe::kassenFuellen()
{
    const QString kasse = m_CbxKasse->currentData().toString();
    // Clearing and refilling the combo box would otherwise start filtern for each change; callers
    // refilter once afterwards.
    const QSignalBlocker still(m_CbxKasse);
    m_CbxKasse->clear();
    m_CbxKasse->addItem(QStringLiteral("Alle Kassen"), QString());
    for (const QString& k : m_Modell->Kassen())
        m_CbxKasse->addItem(k, k);
    m_CbxKasse->setCurrentIndex(std::max(0, m_CbxKasse->findData(kasse)));
}

void TVeDlgVerkaeufe::Auffrischen()
{
    if (!isVisible() || !m_Db)
        return;
    const TVeoVerkauf* v = gewaehlt();
    // The id is copied before Setzen because Setzen replaces the vector that v points into.
    const QString id = v ? v->VerkaufsId : QString();
    // A failed read keeps what is shown; the next change tries again.
    std::vector<TVeoVerkauf> verkaeufe;
    std::vector<TVeoStornoZeile> stornos;
    if (!m_Db->VerkaeufeLesen(m_Info->BoersenNummer, verkaeufe, stornos))
        return;
    m_Modell->Setzen(std::move(verkaeufe), std::move(stornos));
    // From now on, a search without hits shows "Nichts gefunden" instead of "wird gesucht …".
    m_Vollstaendig = true;
    kassenFuellen();
    filtern();
    // filtern has already selected row 0; this moves the selection back to the earlier sale, or
    // clears it when that sale is filtered out.
    if (!id.isEmpty())
        auswaehlen(m_Modell->Zeile(id));
}

void TVeDlgVerkaeufe::filtern()
{
    const int treffer = m_Modell->Filtern(m_CbxKasse->currentData().toString(), m_EdtSuche->text());
    const bool suche = !m_EdtSuche->text().trimmed().isEmpty();
    // While only the first part of the sales is loaded, an empty result may still change, so the
    // label says the search is running.
    m_LblTreffer->setText(!suche            ? QString()
                          : !m_Vollstaendig ? QStringLiteral("wird gesucht …")
                          : treffer == 0    ? QStringLiteral("Nichts gefunden")
                                            : QStringLiteral("%1 gefunden").arg(treffer));
    m_LblTreffer->setStyleSheet(
        suche && m_Vollstaendig && treffer == 0 ? QStringLiteral("color: #b00000;") : QString());
    double storniert = 0.0;
    const double summe = m_Modell->GezeigteSumme(&storniert);
    const int zeilen = m_Modell->rowCount();
    m_LblSumme->setText(
        QStringLiteral("%1 %2, Summe %3, storniert %4")
            .arg(zeilen)
            .arg(zeilen == 1 ? QStringLiteral("Verkauf") : QStringLiteral("Verkäufe"))
            .arg(m_Format.BetragText(summe), m_Format.BetragText(storniert)));
    // Selecting row 0 shows the first hit's articles; with no hits, the details panel is emptied.
    auswaehlen(treffer > 0 ? 0 : -1);
}

void TVeDlgVerkaeufe::auswaehlen(int zeile)
{
    // clear() emits no current-row signal when no row was current, as after a model reset, so the
    // details panel is refreshed directly here.
    if (zeile < 0) {
        m_TbvVerkaeufe->selectionModel()->clear();
        gewaehltAnzeigen();
        return;
    }
    const QModelIndex index = m_Modell->index(zeile, 0);
    m_TbvVerkaeufe->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    m_TbvVerkaeufe->scrollTo(index);
}

const TVeoVerkauf* TVeDlgVerkaeufe::gewaehlt() const
{
    const QModelIndex index = m_TbvVerkaeufe->selectionModel()->currentIndex();
    return index.isValid() ? m_Modell->Verkauf(index.row()) : nullptr;
}

// m_Artikel is refilled from the database for the current sale; the receipt and cancellation
// handlers use this list.
void TVeDlgVerkaeufe::gewaehltAnzeigen()
{
    m_LivArtikel->Leeren();
    m_Artikel.clear();
    const TVeoVerkauf* v = gewaehlt();
    m_BtnQuittung->setEnabled(v != nullptr);
    // Cancelling is offered only while the bazaar is active.
    m_BtnStornieren->setEnabled(v != nullptr && m_Info && m_Info->BoerseActive);
    if (!v || !m_Db)
        return;
    TVeoFehler f;
    if (!m_Db->ArtikelZeilenLesen(v->Artikel, m_Artikel, &f)) {
        // A read failure appears as a row in the list, and m_Artikel then holds no usable
        // articles.
        m_LivArtikel->ZeileAnfuegen({QString(), QString(), f.Vorgang}, nullptr);
        return;
    }
    const std::vector<const TVeoStornoZeile*> stornos = m_Modell->Stornos(v->VerkaufsId);
    for (size_t i = 0; i < m_Artikel.size(); ++i) {
        const TVeoArtikelZeile& a = m_Artikel[i];
        QString storno;
        // When an article has several cancellation rows, the last one matched is the one shown.
        for (const TVeoStornoZeile* s : stornos)
            if (s->ArtikelNummer == a.ArtikelNummer)
                storno = QStringLiteral("storniert %1 %2%3")
                             .arg(zeitText(s->Zeit), s->Kasse,
                                  s->Grund.isEmpty() ? QString() : QStringLiteral(": ") + s->Grund);
        m_LivArtikel->ZeileAnfuegen(
            {QString::number(i + 1), TVeoFormat::NummerText(a.ArtikelNummer),
             a.Beschreibung.isEmpty() ? QStringLiteral("(gelöscht)") : a.Beschreibung,
             m_Format.PreisText(a.Preis), storno},
            &a, {0, 3});
    }
}

void TVeDlgVerkaeufe::BtnQuittungClick()
{
    const TVeoVerkauf* v = gewaehlt();
    if (!v || !Quittung)
        return;
    // The sale as it was sold: every article at its price, also those
    // taken back later (the copy says so). Kept until the next copy: the
    // receipt refers to it.
    m_Kopie = std::make_unique<TVeoArtikelBestand>();
    for (const TVeoArtikelZeile& z : m_Artikel) {
        TVeoArtikel* a = m_Kopie->NeuerArtikel();
        a->ArtikelNummer = z.ArtikelNummer;
        a->Beschreibung = z.Beschreibung;
        a->Preis = z.Preis;
    }
    // This counts the cancellation rows, so the note gives how many articles were taken back.
    const size_t storniert = m_Modell->Stornos(v->VerkaufsId).size();
    QString text = QStringLiteral("des Verkaufs vom %1 an %2")
                       .arg(QDateTime::fromString(v->Zeit, Qt::ISODateWithMs)
                                .toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                            v->Kasse);
    if (storniert > 0)
        text += QStringLiteral(" (%1 Artikel später storniert)").arg(storniert);
    Quittung->QuittungDrucken(*m_Info, *m_Kopie, 0.0, v->Beleg, text);
    sucheFokussieren();
}

void TVeDlgVerkaeufe::BtnStornierenClick()
{
    const TVeoVerkauf* v = gewaehlt();
    if (!v || !m_Bestand || !m_Info || !m_Info->BoerseActive)
        return;
    // When a login hook is set, a failed login stops the cancellation.
    if (Anmelden && !Anmelden()) {
        sucheFokussieren();
        return;
    }
    std::vector<int32_t> storniert;
    // The articles already cancelled are passed in so that the cancellation dialog greys them out.
    for (const TVeoStornoZeile* s : m_Modell->Stornos(v->VerkaufsId))
        storniert.push_back(s->ArtikelNummer);
    TVeDlgStornieren dialog(this);
    TVeQrpStornobeleg::Angaben angaben;
    // The till recorded for the cancellation is this dialog's Kasse, not the till of the sale.
    if (!dialog.Ausfuehren(*m_Db, *v, m_Artikel, storniert, *m_Info, Kasse, m_Bestand, &angaben)) {
        sucheFokussieren();
        return;
    }
    // After this, v must not be used, because Setzen replaces the vector it points into; only
    // angaben is used from here on.
    Auffrischen(); // keeps the sale chosen, now with its cancelled articles
    // Printing is optional, and the message tells the user when the slip was not printed.
    const bool gedruckt = Stornobeleg && Stornobeleg->StornoDrucken(*m_Info, angaben);
    MeldungInformation(
        QStringLiteral("%1 Artikel wurden storniert. Bitte geben Sie dem Kunden %2 zurück.%3")
            .arg(angaben.Artikel.size())
            .arg(m_Format.BetragText(angaben.Betrag),
                 gedruckt ? QString()
                          : QStringLiteral("\n\nDer Stornobeleg wurde nicht gedruckt.")));
    sucheFokussieren();
}

void TVeDlgVerkaeufe::sucheFokussieren()
{
    // The next scan replaces the last search.
    m_EdtSuche->setFocus(Qt::OtherFocusReason);
    // The search text is selected so that the next scan replaces it.
    m_EdtSuche->selectAll();
}
