/*
 * A table that behaves like a list of records. Each row keeps an untyped pointer to its record in
 * the first cell, stored as an integer under a private role, so callers fill rows with
 * ZeileAnfuegen or ZeileSetzen and read records back by row or by selection. The constructor sets
 * whole-row single selection with no editing or sorting, and gives the inactive highlight the
 * active colours. The input overrides clear the selection on clicks beside the rows, turn Delete
 * into loeschenGedrueckt, send Home and End to the first and last row, and keep type-ahead in the
 * first column.
 */
#include "ListenAnsicht.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kDatensatzRolle = Qt::UserRole + 1;
}

TVeListenAnsicht::TVeListenAnsicht(const QStringList& spalten, const QList<int>& breiten,
                                   QWidget* parent)
    : QTableWidget(0, static_cast<int>(spalten.size()), parent)
{
    setHorizontalHeaderLabels(spalten);
    for (int i = 0; i < breiten.size(); ++i)
        setColumnWidth(i, breiten[i]);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in the order they were added, which is the row numbers that ZeileSetzen and
    // Datensatz use.
    setSortingEnabled(false);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    QFont schrift = font();
    schrift.setPointSize(10);
    setFont(schrift);
    // The selection stays visible when the list loses the focus.
    QPalette farben = palette();
    farben.setColor(QPalette::Inactive, QPalette::Highlight,
                    farben.color(QPalette::Active, QPalette::Highlight));
    farben.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    farben.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(farben);
}

int TVeListenAnsicht::ZeileAnfuegen(const QStringList& texte, const void* datensatz,
                                    const QList<int>& rechts)
{
    const int zeile = rowCount();
    insertRow(zeile);
    ZeileSetzen(zeile, texte, datensatz, rechts);
    return zeile;
}

void TVeListenAnsicht::ZeileSetzen(int zeile, const QStringList& texte, const void* datensatz,
                                   const QList<int>& rechts)
{
    // Texts beyond columnCount are dropped. Columns without a text keep their earlier cells.
    for (int s = 0; s < texte.size() && s < columnCount(); ++s) {
        auto* zelle = new QTableWidgetItem(texte[s]);
        if (rechts.contains(s))
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (s == 0) // the row's record, read back by Datensatz
            zelle->setData(kDatensatzRolle,
                           QVariant::fromValue(reinterpret_cast<quintptr>(datensatz)));
        setItem(zeile, s, zelle);
    }
}

const void* TVeListenAnsicht::Datensatz(int zeile) const
{
    const QTableWidgetItem* zelle = item(zeile, 0);
    // A row without a first cell yields nullptr.
    return zelle ? reinterpret_cast<const void*>(zelle->data(kDatensatzRolle).value<quintptr>())
                 : nullptr;
}

const void* TVeListenAnsicht::AusgewaehlterDatensatz() const
{
    // selectedRows is not sorted, so with several rows selected this is not necessarily the
    // topmost one.
    const QModelIndexList zeilen = selectionModel()->selectedRows();
    return zeilen.isEmpty() ? nullptr : Datensatz(zeilen.first().row());
}

QList<const void*> TVeListenAnsicht::AusgewaehlteDatensaetze() const
{
    QModelIndexList zeilen = selectionModel()->selectedRows();
    // Gives the records from top to bottom. Example: rows 5 and then 2 selected yields the records
    // of rows 2 and 5.
    std::sort(zeilen.begin(), zeilen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<const void*> datensaetze;
    for (const QModelIndex& zeile : zeilen)
        datensaetze.append(Datensatz(zeile.row()));
    return datensaetze;
}

void TVeListenAnsicht::MehrfachauswahlErlauben()
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool TVeListenAnsicht::DatensatzAuswaehlen(const void* datensatz, bool fokus)
{
    // The first row holding this pointer wins. If none matches, the selection stays as it was and
    // the result is false.
    for (int zeile = 0; zeile < rowCount(); ++zeile) {
        if (Datensatz(zeile) == datensatz) {
            if (fokus)
                setFocus(Qt::OtherFocusReason);
            selectRow(zeile);
            scrollToItem(item(zeile, 0));
            return true;
        }
    }
    return false;
}

void TVeListenAnsicht::Leeren()
{
    // clearContents deletes the cells and setRowCount(0) drops the rows; the header labels stay.
    clearContents();
    setRowCount(0);
}

void TVeListenAnsicht::mousePressEvent(QMouseEvent* ereignis)
{
    // A press beside any row clears the selection and takes the focus without going through the
    // table's own handling.
    if (!indexAt(ereignis->position().toPoint()).isValid()) {
        clearSelection();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableWidget::mousePressEvent(ereignis);
}

void TVeListenAnsicht::keyPressEvent(QKeyEvent* ereignis)
{
    // Delete reaches the owner only through the signal and never the table.
    if (ereignis->key() == Qt::Key_Delete) {
        emit loeschenGedrueckt();
        return;
    }
    QTableWidget::keyPressEvent(ereignis);
}

QModelIndex TVeListenAnsicht::moveCursor(CursorAction aktion, Qt::KeyboardModifiers modifikatoren)
{
    // A table moves to the ends of the current row; a list to its first and
    // last row.
    if ((aktion == MoveHome || aktion == MoveEnd) && rowCount() > 0)
        return model()->index(aktion == MoveHome ? 0 : rowCount() - 1, 0);
    return QTableWidget::moveCursor(aktion, modifikatoren);
}

void TVeListenAnsicht::keyboardSearch(const QString& suche)
{
    // Type-ahead looks at the first column, whichever cell was clicked.
    const QModelIndex aktuell = currentIndex();
    // Moves the current cell to column 0 without touching the selection, so the base search starts
    // from there.
    if (aktuell.isValid() && aktuell.column() != 0)
        selectionModel()->setCurrentIndex(model()->index(aktuell.row(), 0),
                                          QItemSelectionModel::NoUpdate);
    QTableWidget::keyboardSearch(suche);
}

void KnopfAnAktionBinden(QAbstractButton* knopf, QAction* aktion, bool mitText)
{
    // Copies the action's enabled state to the button, and also its text when mitText is set.
    const auto folgen = [knopf, aktion, mitText] {
        knopf->setEnabled(aktion->isEnabled());
        if (mitText)
            knopf->setText(aktion->text());
    };
    QObject::connect(knopf, &QAbstractButton::clicked, aktion, &QAction::trigger);
    QObject::connect(aktion, &QAction::changed, knopf, folgen);
    // Brings the button in line with the action before the action first signals a change.
    folgen();
}
