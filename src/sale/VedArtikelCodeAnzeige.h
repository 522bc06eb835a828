#pragma once
// The article code display: a small borderless window with one large number
// field. It opens with the first digit of an article code, collects the
// remaining digits, locks at six and closes half a second later (at once on
// Escape, and on an Enter before the sixth digit: a creased label read
// short ends there, so the next scan starts a code of its own); Code() then
// gives the digits read ("0" for an empty field).
//
// Digits that follow the sixth within one scanner burst (less than
// kBuendelMs apart, without an Enter between) belong to the same code: a
// product's own barcode scanned by mistake is read whole, as one code that
// is too long, and not as the start of further codes.
//
// A fast cashier scans the next label while the display still shows the
// previous code: the keys of that scan are kept, in their order, and handed
// on to the checkout window once the display has closed and its number has
// been taken, so the next scan opens the display again and is read in full.
// A message box opened meanwhile takes keys and clicks as usual.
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
    // The digits read, longer than six when a burst went on.
    QString Code() const;
    // The field's text as a number; leading zeros allowed.
    int32_t Nummer() const;
    bool Offen() const { return m_Loop != nullptr; }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void EdtNummerChange();
    void TimCodeAnzeigeTimer();
    void FormKeyDown(QKeyEvent* taste);
    void FormClose();
    void schliessen();
    bool gesperrt() const;
    bool tasteFiltern(QObject* ziel, QKeyEvent* taste);
    void filterAnpassen();
    void vorlaufPlanen(int ms);
    void vorlaufSchritt();
    // The key continues the scanner burst of a complete code.
    bool setztBuendelFort(const QKeyEvent* taste) const;

    // A key kept for the next code: it arrived while the display showed a
    // complete code, or after it had closed while its loop was still ending.
    struct GehalteneTaste
    {
        QPointer<QObject> Ziel;
        QEvent::Type Art;
        int Taste;
        Qt::KeyboardModifiers Modifikatoren;
        QString Text;
        ulong Zeit; // the window system's time stamp, kept for the burst rule
    };

    std::unique_ptr<TVeoCheck> m_Check;
    QEventLoop* m_Loop = nullptr;
    bool m_Geschlossen = false;  // closed, the loop is ending
    bool m_Weiterleiten = false; // a key is being passed on to the field
    bool m_FilterAktiv = false;
    bool m_VorlaufGeplant = false;
    const QEvent* m_Wiedergabe = nullptr; // the kept key being handed on now
    QList<GehalteneTaste> m_Vorlauf;
    ulong m_LetzteZiffer = 0; // time stamp of the code's last digit
    bool m_BuendelOffen = false; // a digit came last, no Enter after it

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLineEdit* m_EdtNummer;
    QTimer* m_TimCodeAnzeige;
};
