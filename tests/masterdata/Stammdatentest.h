#pragma once
// Shared by the tests of the vendor and the article management: their
// fixture, driving the overviews and entry dialogs with real clicks and
// keys, and the tables read and prepared through connections of their own.

#include "platform/ListenAnsicht.h"
#include "sale/VeoController.h"
#include "support/Aussenansicht.h"
#include "support/Komponente.h"
#include "support/TestPartner.h"
#include "support/TestUmgebung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace stammdaten {

// The first column of every row of a query over the four tables (attached
// under their names: "Personen.Personen").
inline QStringList Lesen(const QString& ordner, const QString& sql)
{
    Aussenansicht ansicht(ordner);
    QStringList zeilen;
    for (const QVariant& wert : ansicht.Spalte(sql))
        zeilen.append(wert.toString());
    if (!ansicht.Fehler().isEmpty())
        zeilen.append(QStringLiteral("FEHLER: ") + ansicht.Fehler());
    return zeilen;
}

// Drives the next shows of a modal dialog of the class, one step per show.
// Each step must close the dialog; the next step waits for the next show.
inline void Dialogfolge(const char* klasse, QList<std::function<void(QWidget*)>> schritte)
{
    if (schritte.isEmpty())
        return;
    const auto schritt = schritte.takeFirst();
    BeiNaechstemDialog(klasse, [klasse, schritt, schritte](QWidget* dialog) {
        // The window system activates a shown window a little later, and
        // without a window manager nobody gives the activation back to a
        // dialog once a dialog over it closed. Keys go to the active window.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("%s wurde nicht aktiv", klasse);
        schritt(dialog);
        Dialogfolge(klasse, schritte);
    });
}

// A dialog left open by a failed step would hang the test until the test
// runner kills it: after ten seconds without change the topmost modal dialog
// is cancelled and noted in Gezogen, which the tests' cleanup checks.
class Notbremse : public QObject
{
public:
    Notbremse()
    {
        connect(&m_Uhr, &QTimer::timeout, this, [this] {
            QWidget* oben = QApplication::activeModalWidget();
            m_Takte = oben && oben == m_Oben ? m_Takte + 1 : 0;
            m_Oben = oben;
            if (m_Takte < 40)
                return;
            Gezogen.append(QString::fromLatin1(oben->metaObject()->className()));
            m_Takte = 0;
            if (auto* dialog = qobject_cast<QDialog*>(oben))
                dialog->reject();
        });
        m_Uhr.start(250);
    }
    QStringList Gezogen; // the classes of the dialogs it had to close

private:
    QTimer m_Uhr;
    QPointer<QWidget> m_Oben;
    int m_Takte = 0;
};

// What the master-data tests share: a fresh data folder with its data
// module, the messages, the emergency brake and the partner for every test
// function, and the check that nothing was left over. The tests derive from
// it; the controller is theirs to create over the prepared tables.
class Stammdatentest : public QObject
{
protected:
    // For init().
    void Einrichten()
    {
        m_Ordner = std::make_unique<TestDatenordner>();
        m_Ordner->Modul();
        m_Meldungen = std::make_unique<TestMeldungen>();
        m_Notbremse = std::make_unique<Notbremse>();
        m_Partner = std::make_unique<TestPartner>();
        // Labels are printed on a new sheet.
        m_Partner->EtikettenErgebnis = mrNeuerBogen;
    }

    // For cleanup(), once the test's dialogs are gone. Every message a test
    // provokes is collected by it, and every dialog it opens is closed by
    // it; any other is a fault.
    void Aufraeumen()
    {
        m_C.reset();
        const QStringList gezogen = m_Notbremse->Gezogen;
        m_Notbremse.reset();
        const QStringList uebrig = m_Meldungen->Abholen();
        m_Meldungen.reset();
        m_Partner.reset();
        m_Ordner.reset();
        QVERIFY2(gezogen.isEmpty(),
                 qPrintable(QStringLiteral("hängender Dialog: ") + gezogen.join(',')));
        QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
    }

    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
    std::unique_ptr<Notbremse> m_Notbremse;
    std::unique_ptr<TestPartner> m_Partner;
    std::unique_ptr<TVeoController> m_C;
};

// Only a button a user could click is clicked.
inline void klicken(QAbstractButton* knopf)
{
    QVERIFY2(knopf->isVisible() && knopf->isEnabled(), qPrintable(knopf->text()));
    Klicken(knopf);
}

inline QWidget* fokus()
{
    return QApplication::focusWidget();
}

// Key by key, also letters beyond ASCII (ä, ü), which QTest::keyClicks
// cannot type: their key code is the Latin-1 code of the capital letter.
inline void tasten(QWidget* feld, const QString& text)
{
    for (const QChar z : text) {
        if (z.unicode() < 0x80)
            QTest::keyClick(feld, z.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key(z.toUpper().unicode()), QString(z),
                                Qt::NoModifier);
    }
}

// Types into the focused field, replacing its text; a tab moves on to the
// next field as the Tab key does ("AB\tAnna").
inline void tippen(const QString& text)
{
    const QStringList teile = text.split(QLatin1Char('\t'));
    for (int i = 0; i < teile.size(); ++i) {
        QWidget* feld = fokus();
        QVERIFY(feld);
        if (i > 0) {
            QTest::keyClick(feld, Qt::Key_Tab);
            feld = fokus();
        }
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(feld, Qt::Key_Backspace);
        tasten(feld, teile[i]);
    }
}

// The rows of a list view as "a|b|c".
inline QStringList zeilen(const TVeListenAnsicht* liste)
{
    QStringList ergebnis;
    for (int z = 0; z < liste->rowCount(); ++z) {
        QStringList zellen;
        for (int s = 0; s < liste->columnCount(); ++s)
            zellen.append(liste->item(z, s) ? liste->item(z, s)->text() : QString());
        ergebnis.append(zellen.join(QLatin1Char('|')));
    }
    return ergebnis;
}

// The row whose first cell shows the text; -1 when none does.
inline int zeileMit(const TVeListenAnsicht* liste, const QString& text)
{
    for (int z = 0; z < liste->rowCount(); ++z)
        if (liste->item(z, 0) && liste->item(z, 0)->text() == text)
            return z;
    return -1;
}

inline QPoint zeilenPunkt(TVeListenAnsicht* liste, const QString& text)
{
    const int z = zeileMit(liste, text);
    return z < 0 ? QPoint() : liste->visualRect(liste->model()->index(z, 0)).center();
}

inline void zeileKlicken(TVeListenAnsicht* liste, const QString& text)
{
    const QPoint punkt = zeilenPunkt(liste, text);
    QVERIFY2(!punkt.isNull(), qPrintable(text));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, punkt);
}

inline void zeileDoppelklicken(TVeListenAnsicht* liste, const QString& text)
{
    const QPoint punkt = zeilenPunkt(liste, text);
    QVERIFY2(!punkt.isNull(), qPrintable(text));
    // A double click follows a click: the view only takes the double click
    // on the row that was pressed.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, punkt);
}

// A click into the empty part of the view below the rows.
inline void danebenKlicken(TVeListenAnsicht* liste)
{
    const int unten =
        liste->rowCount() == 0
            ? 0
            : liste->visualRect(liste->model()->index(liste->rowCount() - 1, 0)).bottom();
    QVERIFY(unten + 10 < liste->viewport()->height());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(10, unten + 8));
}

inline void kopfKlicken(TVeListenAnsicht* liste, int spalte)
{
    QHeaderView* kopf = liste->horizontalHeader();
    const QPoint punkt(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2,
                       kopf->height() / 2);
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, punkt);
}

// A right click on a row as the window system reports it: a context menu
// request to the view.
inline void kontextmenueOeffnen(TVeListenAnsicht* liste, const QString& text)
{
    const QPoint punkt = zeilenPunkt(liste, text);
    QVERIFY2(!punkt.isNull(), qPrintable(text));
    QContextMenuEvent anfrage(QContextMenuEvent::Mouse, punkt,
                              liste->viewport()->mapToGlobal(punkt));
    QApplication::sendEvent(liste->viewport(), &anfrage);
}

inline void menuepunktKlicken(QMenu* menue, QAction* aktion)
{
    QVERIFY(menue->isVisible());
    QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(aktion).center());
}

inline QStringList texte(const QList<QAction*>& aktionen)
{
    QStringList t;
    for (const QAction* a : aktionen)
        t.append(a->text());
    return t;
}

} // namespace stammdaten
