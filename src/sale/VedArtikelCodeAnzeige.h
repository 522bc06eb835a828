#pragma once
// The article code display: a small borderless window with one large number
// field. It opens with the first digit of an article code, collects the
// remaining digits, locks at six and closes half a second later (at once on
// Escape); Nummer() then gives the number (0 for an empty field).
//
// It is modal for the checkout window, but it never takes the keyboard focus:
// while it is open it takes every key that reaches the program and blocks
// the mouse. A scanner types its digits within a few milliseconds; a window
// that had to be focused first would lose the digits typed before the window
// system moved the focus to it.

#include "masterdata/VeoCheck.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QEventLoop;
class QKeyEvent;
class QLineEdit;

class TVeDlgArtikelCodeAnzeige : public QWidget
{
    Q_OBJECT

public:
    explicit TVeDlgArtikelCodeAnzeige(QWidget* parent = nullptr);
    ~TVeDlgArtikelCodeAnzeige() override;

    // Shows the display with the first digit and returns when it has closed.
    int Ausfuehren(int32_t ersteZiffer);
    // The field's text as a number; leading zeros allowed.
    int32_t Nummer() const;
    bool Offen() const { return m_Loop != nullptr; }

    QLineEdit* m_EdtNummer;
    QTimer m_TimCodeAnzeige;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void EdtNummerChange();
    void TimCodeAnzeigeTimer();
    void FormKeyDown(QKeyEvent* taste);
    void FormClose();
    void schliessen();
    void spaeteTastenWeitergeben();

    // A key that arrived after the display had closed, while its loop was
    // still ending (handled in the same turn of the event loop as the
    // closing): it belongs to the next code, not to this one.
    struct SpaeteTaste
    {
        QPointer<QObject> Ziel;
        QEvent::Type Art;
        int Taste;
        Qt::KeyboardModifiers Modifikatoren;
        QString Text;
    };

    std::unique_ptr<TVeoCheck> m_Check;
    QEventLoop* m_Loop = nullptr;
    bool m_Geschlossen = false;  // closed, the loop is ending
    bool m_Weiterleiten = false; // a key is being passed on to the field
    QList<SpaeteTaste> m_SpaeteTasten;
};
