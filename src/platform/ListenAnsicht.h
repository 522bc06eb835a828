#pragma once
// A read-only list in report style: column headings, grid lines, whole rows
// selected one at a time, the selection still shown when the list loses the
// focus. A click beside the rows takes the selection away. It moves like a
// list: Home and End select the first and the last row, typed letters the
// next row whose first column begins with them. Each row can carry a
// pointer to the record it stands for.

#include <QTableWidget>

class QAction;
class QAbstractButton;

class TVeListenAnsicht : public QTableWidget
{
    Q_OBJECT

public:
    TVeListenAnsicht(const QStringList& spalten, const QList<int>& breiten,
                     QWidget* parent = nullptr);

    // Appends a row; rechts lists the columns shown right-aligned.
    int ZeileAnfuegen(const QStringList& texte, const void* datensatz,
                      const QList<int>& rechts = {});
    // Fills a row that exists already: a long list is built faster by
    // setRowCount once and then ZeileSetzen for each row.
    void ZeileSetzen(int zeile, const QStringList& texte, const void* datensatz,
                     const QList<int>& rechts = {});
    // The record of a row, or of the selected row; nullptr when none.
    const void* Datensatz(int zeile) const;
    const void* AusgewaehlterDatensatz() const;
    // The records of every selected row, in the order of the rows (a list
    // that allows selecting several rows, see MehrfachauswahlErlauben).
    QList<const void*> AusgewaehlteDatensaetze() const;
    // Several rows can be selected: Shift and Ctrl with a click or the
    // arrow keys, Ctrl+A.
    void MehrfachauswahlErlauben();
    // Selects the first row of that record (and focuses the list when
    // fokus); false when no row stands for it.
    bool DatensatzAuswaehlen(const void* datensatz, bool fokus = true);
    void Leeren();
    void keyboardSearch(const QString& suche) override;

signals:
    void loeschenGedrueckt(); // the Delete key

protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers modifikatoren) override;
};

// A button that runs an action and follows its enabled state (and, when
// mitText is set, its caption).
void KnopfAnAktionBinden(QAbstractButton* knopf, QAction* aktion, bool mitText);
