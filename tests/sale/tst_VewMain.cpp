// The checkout window as the cashier uses it: the real window, the real
// article code display and a real controller over a small bazaar in a
// temporary data folder. Keys arrive through the window system layer of the
// window, typed with the timing of a barcode scanner.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoFormat.h"
#include "masterdata/VedBaseDialog.h"
#include "platform/Anwendung.h"
#include "sale/VedArtikelCodeAnzeige.h"
#include "sale/VeoController.h"
#include "sale/VewMain.h"

#include "platform/Installation.h"
#include "platform/MessageBoxMeldungen.h"
#include "support/Komponente.h"
#include "support/TestPartner.h"
#include "support/TestUmgebung.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Drives the real checkout window end to end. Each test builds a Kasse, which fills a temporary
// data folder with a small bazaar, wires the window, controller, TestPartner and code display
// together, starts a watchdog and shows the window. Input then arrives as scanner-timed keys,
// QTest clicks or X close requests. Results are read back from the widgets by object name, from
// the partner's recorded calls, from the recorded message texts and from the Artikel table on
// disk. Modal loops run inside a key, so later keys are planned ahead on timers (tastenPlanen,
// EchteMeldungen). The shared g_Haengt flag and cleanup() carry the watchdog's verdict, and
// cleanup() resets the global region, after each test.
const QString kKeineBoerse = QStringLiteral("Es wurde keine Börse gestartet!");
// Refusal expected when F5 (end the bazaar) is pressed after a successful login while a sale is
// open, as in the "Verkauf F5 angemeldet" row.
const QString kVerkaufNochOffen = QStringLiteral(
    "Solange ein Verkauf nicht abgeschlossen ist, kann die Börse nicht beendet werden. Bitte "
    "schliessen Sie zuerst den Verkauf ab.");
// The refusals of a scan, with the line that names the code.
QString unbekannt(const QString& nummer)
{
    // The number is the six-digit padded form of what was read, so a short scan "12345" is named
    // "012345" in the "kurz" row.
    return QStringLiteral("Artikelnummer unbekannt!\n") + nummer;
}
QString verkauft(const QString& artikel)
{
    // The argument is the padded number and description, optionally followed by a suffix naming
    // the journal entry or the current sale, as the rows of
    // abgewiesenerCodeLaesstVerkaufUnveraendert_data build it.
    return QStringLiteral("Artikel wurde bereits verkauft\n") + artikel;
}
QString keinEtikett(const QString& code)
{
    // Unlike unbekannt, the code is shown exactly as read, unpadded: a 13-digit EAN stays 13
    // digits and "90000" stays five.
    return QStringLiteral("Kein Etikett dieser Börse: ") + code;
}
// Shown when F1 or the scanned code 900002 asks for a receipt while the sale is still open; the
// sale stays open afterwards.
const QString kQuittungOffen = QStringLiteral(
    "Der Verkauf ist noch nicht abgeschlossen, die Quittung kann noch nicht gedruckt werden");
const QString kKeineArtikel = QStringLiteral("Es wurden keine Artikel erfasst");
const QString kArtikelOhneBoerse = QStringLiteral(
    "Da sich Artikel auf eine bestimmte Börse beziehen, können keine Artikel angezeigt werden, "
    "solange keine Börse aktiv ist -> Bitte starten Sie erst eine Börse");
// Expected when F4 is pressed with LoginErgebnis 1 (login accepted) while a bazaar is already
// running, in both the ready and the selling state.
const QString kBereitsGestartet =
    QStringLiteral("Es wurde bereits eine Börse gestartet. Sie können erst eine neue starten, "
                   "wenn diese beendet wurde!");
// The first box of every close request; with an open sale a Yes answer is followed by
// kNichtBeenden and the window stays shown.
const QString kVerlassen = QStringLiteral("Wollen Sie das Programm verlassen?");
const QString kNichtBeenden = QStringLiteral(
    "Solange ein Verkauf nicht abgeschlossen ist, kann das Programm nicht beendet werden");
// The status label m_StbStatusZustand shows exactly one of these three texts; each data row names
// the one it expects after its input.
const QString kStatusBereit = QStringLiteral("Bereit für den nächsten Kunden");
const QString kStatusVerkauf = QStringLiteral("Verkauf läuft");
const QString kStatusKeine = QStringLiteral("Keine Börse gestartet");
// Written into bazaar 2's row by bazarAnlegen; the title label shows it while that bazaar runs,
// and the recorded receipt calls name it.
const QString kTitel = QStringLiteral("Frühlingsbörse Kinderkram");

// Verkauft of the article's row: 0, 1, or -1 when there is no row.
int verkauftGespeichert(const QString& datei, int nummer)
{
    // Stays false when the query yields no usable first element, which is what turns a missing row
    // into -1.
    bool gelesen = false;
    // SqlAusfuehren returns a string list; value(0) on an empty list yields an empty string whose
    // toInt fails. Article 3, which has no row, therefore gives -1, while article 46 gives 1.
    const int wert =
        SqlAusfuehren(
            datei,
            QStringLiteral("SELECT Verkauft FROM Artikel WHERE ArtikelNummer = %1").arg(nummer))
            .value(0)
            .toInt(&gelesen);
    return gelesen ? wert : -1;
}

// Bazaar 1 has ended, bazaar 2 is running (or has ended too). Article 46 was
// sold in an earlier sale, 77 belongs to bazaar 1, 47 is deleted during the
// run; there is no article 3.
void bazarAnlegen(const TestDatenordner& ordner, bool aktiv)
{
    // The four result lists are concatenated so that one check below covers every insert. Only
    // bazaar 2's last column depends on aktiv. Among the articles, 46 alone starts with Verkauft
    // 1, and 77 is the only article without an Anbieter row.
    const QStringList fehler =
        SqlAusfuehren(ordner.Datei(QStringLiteral("BoersenInfo.db")),
                      QStringLiteral("INSERT INTO BoersenInfo VALUES "
                                     "(1, 'Herbstbörse', 0, 10, '2023-10-14', '2023-10-14', 0),"
                                     "(2, '%1', 0, 10, '2024-04-13', '1899-12-30', %2)")
                          .arg(kTitel)
                          .arg(aktiv ? 1 : 0)) +
        SqlAusfuehren(
            ordner.Datei(QStringLiteral("Artikel.db")),
            QStringLiteral("INSERT INTO Artikel VALUES "
                           "(5, 'Holzpuzzle', 2, 12.0, 0), (123, 'Kinderwagen', 2, 22.5, 0),"
                           "(45, 'Regenjacke Gr. 110', 2, 8.5, 0), (46, 'Bilderbuch', 2, 4.0, 1),"
                           "(47, 'Laufrad', 2, 30.0, 0), (77, 'Dreirad', 1, 15.0, 0)")) +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Personen.db")),
                      QStringLiteral("INSERT INTO Personen VALUES (1, 'AM', 'Muster', 'Anna', "
                                     "'Weg 1', '3000', 'Bern')")) +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Anbieter.db")),
                      QStringLiteral("INSERT INTO Anbieter VALUES (5, 1), (123, 1), (45, 1), "
                                     "(46, 1), (47, 1)"));
    // An INSERT returns no rows: anything here is a failure.
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
}

// Notes when the code display hides.
class SchliessenMelder : public QObject
{
public:
    // Empty by default, so the filter does nothing until a test assigns a hook; tests use it to
    // read the display's field at the moment it hides or to start the next scan.
    std::function<void()> BeimSchliessen;

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        // The check on BeimSchliessen keeps a Hide from calling an unset std::function, which
        // would throw.
        if (ereignis->type() == QEvent::Hide && BeimSchliessen)
            BeimSchliessen();
        // Returning false lets the Hide event still reach the display itself; the filter only
        // observes.
        return false;
    }
};

// Set by Kasse's watchdog and read and reset by cleanup() after each test function, so the failure
// is charged to the test that left the display open.
bool g_Haengt = false; // a code display was left open by a test and closed by force

// The program as the start-up builds it, shown and active.
class Kasse
{
public:
    // unlesbar: a table file that is damaged when the program starts.
    explicit Kasse(bool boerseAktiv, const QString& unlesbar = QString())
    {
        // The data folder is prepared before the rows are inserted; a damaged file is written
        // between ModulSchliessen and a second Modul, so the program later opens the overwritten
        // table.
        ordner.Modul();
        bazarAnlegen(ordner, boerseAktiv);
        // An empty name means a normal start with every table intact.
        if (!unlesbar.isEmpty()) {
            ordner.ModulSchliessen();
            QFile datei(ordner.Datei(unlesbar));
            QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 4096 bytes of 'x' replace the whole file because of Truncate; ladefehlerImFenster
            // uses this with Artikel.db.
            datei.write(QByteArray(4096, 'x'));
            datei.close();
            ordner.Modul();
        }
        // The window exists first so that the partner can know it before the controller is built
        // around the partner.
        fenster = std::make_unique<TVeWinMain>();
        partner.Fenster = fenster.get();
        // The controller receives the partner at construction; the partner is connected to it only
        // afterwards, and the window is given both last.
        controller = std::make_unique<TVeoController>(Datenbank(), partner);
        partner.Verbinden(*controller);
        fenster->ControllerSetzen(controller.get());
        fenster->PartnerSetzen(&partner);
        // Parented to the window, so the window's destruction also destroys the display; Kasse
        // keeps only a raw pointer.
        anzeige = new TVeDlgArtikelCodeAnzeige(fenster.get());
        partner.CodeAnzeige = anzeige;
        // The melder watches the display's events so that tests can react the moment it hides.
        anzeige->installEventFilter(&melder);
        // A display that waits for digits that never come would block the
        // test for good: close it and let the test fail.
        QObject::connect(&wache, &QTimer::timeout, &wache, [this] {
            if (!anzeige->Offen()) {
                offenSeit.invalidate();
            } else if (!offenSeit.isValid()) {
                offenSeit.start();
            } else if (offenSeit.elapsed() > 4000) {
                g_Haengt = true;
                // The Escape goes through the window handle like any key, which ends the code as
                // it does in the "Escape nach der 5" row.
                QTest::keyClick(fenster->windowHandle(), Qt::Key_Escape);
            }
        });
        wache.start(100);

        // A fixed 1280x800 size gives the layout checks in ansichtWaehrendVerkauf the same
        // geometry on every run.
        fenster->resize(1280, 800);
        fenster->show();
        fenster->activateWindow();
        // Recorded rather than asserted here, so that a test can check it with QVERIFY
        // (scanVerkauftUndAbschliessenSchreibt does).
        aktiv = QTest::qWaitForWindowActive(fenster.get());
        // Clears the start-up message so that each test's Texte() and Abholen() compare only the
        // messages its own input caused.
        meldungen.Abholen(); // the message of the loaded bazaar
    }
    ~Kasse()
    {
        // The watchdog stops first so that no tick reaches a window that is being taken apart.
        wache.stop();
        // The window is detached before the controller is destroyed, because the window outlives
        // this body until the fenster member is destroyed.
        fenster->ControllerSetzen(nullptr);
        controller.reset();
    }

    // Keys sent to this QWindow pass through the window system layer and are delivered to whatever
    // has focus, like real keyboard input.
    QWindow* w() const { return fenster->windowHandle(); }
    // 6 ms per character by default; tests pass smaller values (1 or 2) for a faster scanner or 8
    // where the timing of the display matters.
    void scannen(const QString& text, int msProZeichen = 6)
    {
        ScannerTippen(w(), text, msProZeichen);
    }
    // Each row as "description|price", newest article first, through zeilenVon.
    QStringList zeilen() const
    {
        return zeilenVon(Komponente<QTreeWidget>(fenster, "m_LivArtikelliste"));
    }
    // Rows joined with "/"; an empty total tree gives "", which is how the rows without a sale
    // expect an empty total.
    QString total() const
    {
        return zeilenVon(Komponente<QTreeWidget>(fenster, "m_LivTotal")).join(QLatin1Char('/'));
    }
    QString status() const { return Komponente<QLabel>(fenster, "m_StbStatusZustand")->text(); }
    QString anzahl() const { return Komponente<QLabel>(fenster, "m_LblAnzahl")->text(); }
    // The article numbers beside the descriptions, top to bottom.
    QStringList nummern() const
    {
        const auto* liste = Komponente<QTreeWidget>(fenster, "m_LivArtikelliste");
        QStringList n;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            n.append(liste->topLevelItem(i)->text(0));
        return n;
    }
    // Reads the table file rather than the controller, so it shows only what was written to disk:
    // 0 while the sale is open, 1 after it is closed.
    int gespeichert(int nummer) const
    {
        return verkauftGespeichert(ordner.Datei(QStringLiteral("Artikel.db")), nummer);
    }
    // Recorded calls and messages since the last look.
    QStringList aufrufe() { return partner.Abholen(); }

    TestDatenordner ordner;
    // Collects the texts of the program's message boxes; Abholen returns and clears them, while
    // Texte only reads, as the check after Abholen in abgewiesenerCodeLaesstVerkaufUnveraendert
    // shows.
    TestMeldungen meldungen;
    // The real window and code display; the other dialogs are recorded and
    // cancelled unless answers are prepared.
    TestPartner partner;
    std::unique_ptr<TVeWinMain> fenster;
    TVeDlgArtikelCodeAnzeige* anzeige = nullptr; // owned by the window
    std::unique_ptr<TVeoController> controller;
    SchliessenMelder melder;
    // Whether the window became active in time after show().
    bool aktiv = false;

private:
    // Joins columns 1 and 2 with "|"; both the article list and the total list use this format.
    static QStringList zeilenVon(const QTreeWidget* liste)
    {
        QStringList z;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            z.append(liste->topLevelItem(i)->text(1) + QLatin1Char('|') +
                     liste->topLevelItem(i)->text(2));
        return z;
    }
    // Drives the watchdog lambda every 100 ms; stopped in the destructor.
    QTimer wache;
    // Invalid while the display is closed; measures how long it has been open.
    QElapsedTimer offenSeit;
};

// Plans typing the text like a scanner, from abMs on, one character every
// 8 ms ("\n" types Enter); returns when the last one is typed. Every key is
// planned at once, so it comes on time whatever display or dialog is open.
int tastenPlanen(QWindow* fenster, const QString& text, int abMs)
{
    // Each character gets its own precise single-shot timer, parented to the window so that
    // pending keys are dropped if the window is destroyed. For "000123\n" planned from 0, keys
    // fire at 0, 8, ..., 48 ms and the function returns 56.
    for (const QChar z : text) {
        QTimer::singleShot(abMs, Qt::PreciseTimer, fenster, [fenster, z] {
            // "\n" becomes Return; every other character is clicked by its Latin-1 value.
            if (z == QLatin1Char('\n'))
                QTest::keyClick(fenster, Qt::Key_Return);
            else
                QTest::keyClick(fenster, z.toLatin1());
        });
        abMs += 8;
    }
    // The returned time lets callers chain codes: add a pause and pass it as the next abMs.
    return abMs;
}

// The close box of the window, as a window manager reports a click on it:
// WM_DELETE_WINDOW to the X window. Without X, the platform's close request.
void schliessenAnfordern(QWindow* fenster)
{
    // The X11 native interface is absent on other platforms, so a null result is possible.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // A connection is used only when the platform plugin is xcb and the interface exists;
    // otherwise verbindung stays null.
    xcb_connection_t* verbindung = QGuiApplication::platformName() == QLatin1String("xcb") && x11
                                       ? x11->connection()
                                       : nullptr;
    // Without X the close request goes through QWindow::close, which reaches the same close
    // handling of the window.
    if (!verbindung) {
        fenster->close();
        return;
    }
    // Interns an atom by name; only_if_exists 0 creates it if needed. A missing reply gives
    // XCB_ATOM_NONE, and the reply is freed in both cases.
    const auto atom = [verbindung](const char* name) {
        xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(
            verbindung, xcb_intern_atom(verbindung, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(antwort);
        return a;
    };
    // An ICCCM client message: format 32, type WM_PROTOCOLS, first datum WM_DELETE_WINDOW, second
    // the timestamp, as a window manager sends for a click on the close box.
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = xcb_window_t(fenster->winId());
    nachricht.type = atom("WM_PROTOCOLS");
    nachricht.data.data32[0] = atom("WM_DELETE_WINDOW");
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    // Sent straight to the target window with no propagation and an empty event mask, so that only
    // that window receives it.
    xcb_send_event(verbindung, 0, nachricht.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&nachricht));
    // Flushes the request out of xcb's output buffer at once, so the close arrives while the test
    // waits rather than with some later request.
    xcb_flush(verbindung);
}

// The program's real message boxes (QMessageBox) while it lives, answered
// as a user does, through the window system: a click on the button, or a
// key (Enter for Yes and OK, Escape for No). Notes each box's text and
// whether the code display was open when it came. A box that does not close
// on its answer takes no input: it is closed after three seconds and noted.
class EchteMeldungen : public QObject
{
public:
    // Remembers whichever Meldungen was installed and installs real message boxes in its place;
    // the 20 ms poll below finds each box once it is on screen.
    EchteMeldungen(const TVeDlgArtikelCodeAnzeige* anzeige, Antwort frage, bool perTaste)
        : m_Anzeige(anzeige), m_Frage(frage), m_PerTaste(perTaste),
          m_Vorher(Meldungen::installiert())
    {
        Meldungen::setzen(&m_Boxen);
        connect(&m_Uhr, &QTimer::timeout, this, [this] { nachsehen(); });
        m_Uhr.start(20);
    }
    // Puts back the previous Meldungen, so that later code in the test and the next test use it
    // again.
    ~EchteMeldungen() override { Meldungen::setzen(m_Vorher); }

    // The text of each box, in the order the boxes appeared.
    QStringList Texte;
    // Parallel to Texte: whether the code display was visible when each box appeared.
    QList<bool> BeiOffenerAnzeige;
    // Set when a box ignored its answer and was closed by done(Cancel) after three seconds.
    bool Haengt = false;

private:
    // Only an active modal QMessageBox whose window is exposed counts; a box that is not yet
    // mapped would not take the simulated input.
    void nachsehen()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        // The same box seen again means it is still waiting. After more than 3000 ms since it was
        // first seen, it is closed by force and noted.
        if (box == m_Box) {
            if (m_Seit.elapsed() > 3000) {
                Haengt = true;
                box->done(QMessageBox::Cancel);
            }
            return;
        }
        m_Box = box;
        m_Seit.start();
        // Clearing m_Box when the box finishes lets the next box be recognised as new; m_Box is a
        // QPointer, so it also clears if the box is deleted.
        connect(box, &QDialog::finished, this, [this] { m_Box = nullptr; });
        Texte.append(box->text());
        BeiOffenerAnzeige.append(m_Anzeige->isVisible());
        // A person reads the box before answering it.
        QTimer::singleShot(150, box, [this, box] { antworten(box); });
    }

    // A box counts as a question exactly when it has a No button. For an OK-only box nein is false
    // whatever was asked, so it always gets Return or a click on OK.
    void antworten(QMessageBox* box)
    {
        const bool frage = box->button(QMessageBox::No) != nullptr;
        const bool nein = frage && m_Frage == Antwort::Nein;
        if (m_PerTaste) {
            // Escape answers No and Return answers Yes or OK, sent to the box's own window.
            QTest::keyClick(box->windowHandle(), nein ? Qt::Key_Escape : Qt::Key_Return);
        } else {
            // The button's centre is mapped into box coordinates because the click goes to the
            // box's window rather than to the button.
            QAbstractButton* knopf =
                box->button(!frage ? QMessageBox::Ok : (nein ? QMessageBox::No : QMessageBox::Yes));
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              knopf->mapTo(box, knopf->rect().center()));
        }
    }

    // Only isVisible is read, to fill BeiOffenerAnzeige.
    const TVeDlgArtikelCodeAnzeige* m_Anzeige;
    Antwort m_Frage;
    bool m_PerTaste;
    MessageBoxMeldungen m_Boxen;
    // The Meldungen installed before this object, restored by the destructor.
    Meldungen* m_Vorher;
    QTimer m_Uhr;
    // The box currently being answered; null between boxes.
    QPointer<QMessageBox> m_Box;
    // Started when a new box is first seen; measures the three-second limit.
    QElapsedTimer m_Seit;
};

// The three states a test can start from; kasseIm builds the window in the chosen one.
enum Ausgang
{
    MitBoerse,
    ImVerkauf,
    OhneBoerse
};

// A checkout in the given state; ImVerkauf has sold article 123.
std::unique_ptr<Kasse> kasseIm(Ausgang ausgang)
{
    // Every state except OhneBoerse starts with bazaar 2 marked active.
    auto k = std::make_unique<Kasse>(ausgang != OhneBoerse);
    if (ausgang == ImVerkauf) {
        // Sells article 123 (22.50), so every ImVerkauf test starts with one row and
        // "Zwischentotal|22.50".
        k->scannen(QStringLiteral("000123\n"));
        // Discards the scan's recorded call, so that tests compare only the calls their own input
        // causes.
        k->aufrufe();
    }
    return k;
}

} // namespace

// Registers both enums with the meta-type system so that addColumn and QFETCH can carry them in
// data rows.
Q_DECLARE_METATYPE(Ausgang)
Q_DECLARE_METATYPE(Antwort)

class TestVewMain : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function, including each data row.
    void cleanup();

    void scanVerkauftUndAbschliessenSchreibt();
    void abgewiesenerCodeLaesstVerkaufUnveraendert_data();
    void abgewiesenerCodeLaesstVerkaufUnveraendert();
    void schlechterScanHaeltNichtAuf_data();
    void schlechterScanHaeltNichtAuf();
    void eingaben_data();
    void eingaben();
    void tasten_data();
    void tasten();
    void menueTasten_data();
    void menueTasten();
    void zustaende_data();
    void zustaende();
    void fruehereBoersen_data();
    void fruehereBoersen();
    void beenden_data();
    void beenden();
    void codeAnzeige_data();
    void codeAnzeige();
    void codeAnzeigeSchliesstNachHalberSekunde();
    void zweiScansKurzNacheinander_data();
    void zweiScansKurzNacheinander();
    void scanWaehrendDieUhrTickt();
    void tastenWaehrendCodeAnzeigeErreichenFensterNicht();
    void ansichtWaehrendVerkauf();
    void regionNachVerkauf();
    void zuruecknehmen_data();
    void zuruecknehmen();
    void rueckgeld_data();
    void rueckgeld();
    void kassenwechsel();
    void ladefehlerImFenster();
    void scansWaehrendDerAnzeige_data();
    void scansWaehrendDerAnzeige();
    void beendenWaehrendCodeAnzeige_data();
    void beendenWaehrendCodeAnzeige();
    void meldungWaehrendCodeAnzeige_data();
    void meldungWaehrendCodeAnzeige();
    void scanWaehrendMeldung_data();
    void scanWaehrendMeldung();
};

void TestVewMain::cleanup()
{
    // regionNachVerkauf switches the global format to Deutschland; resetting it here keeps the
    // decimal point that the other tests expect.
    TVeoFormat::RegionSetzen(TVeoRegion::Schweiz);
    // std::exchange clears the flag before the check, so that one hung display fails only the test
    // that caused it.
    QVERIFY2(!std::exchange(g_Haengt, false), "Die Code-Anzeige blieb offen");
}

void TestVewMain::scanVerkauftUndAbschliessenSchreibt()
{
    Kasse k(true);
    QVERIFY(k.aktiv);
    k.scannen(QStringLiteral("000123\n"));
    // The recorded call names the code read; the figure after "Code" matches the first digit
    // typed, as every row of codeAnzeige_data shows.
    QCOMPARE(k.aufrufe(), QStringList{"Code 0: 123"});
    QCOMPARE(k.zeilen(), QStringList{"Kinderwagen|22.50"});
    QCOMPARE(k.total(), QStringLiteral("Zwischentotal|22.50"));
    QCOMPARE(k.anzahl(), QStringLiteral("1 Artikel"));
    QCOMPARE(k.status(), kStatusVerkauf);
    QCOMPARE(k.gespeichert(123), 0); // selling writes nothing yet

    k.scannen(QStringLiteral("000005")); // this scanner sends no Enter
    k.scannen(QStringLiteral("000045\n"));
    // Newest on top: 45, then 5, then 123, in the reverse of the scan order.
    QCOMPARE(k.zeilen(),
             (QStringList{"Regenjacke Gr. 110|8.50", "Holzpuzzle|12.00", "Kinderwagen|22.50"}));
    QCOMPARE(k.total(), QStringLiteral("Zwischentotal|43.00"));
    QCOMPARE(k.anzahl(), QStringLiteral("3 Artikel"));
    // Numbers appear padded to six digits whatever was stored, e.g. 5 as "000005".
    QCOMPARE(k.nummern(), (QStringList{"000045", "000005", "000123"}));

    // Space closes the sale: the rows stay, the label turns from Zwischentotal to Total, and the
    // three articles are written as sold.
    QTest::keyClick(k.w(), Qt::Key_Space);
    QCOMPARE(k.total(), QStringLiteral("Total|43.00"));
    // With the sale's receipt number, until the next customer's first scan.
    QCOMPARE(k.anzahl(), QStringLiteral("Beleg 1 · 3 Artikel"));
    BildAblegen(k.fenster.get(), QStringLiteral("kasse_total_anzahl"));
    QCOMPARE(k.zeilen().size(), 3);
    QCOMPARE(k.status(), kStatusBereit);
    for (int nummer : {123, 5, 45})
        QCOMPARE(k.gespeichert(nummer), 1);
    // Article 46 keeps the 1 it started with; article 47 was never scanned and stays 0.
    QCOMPARE(k.gespeichert(46), 1);
    QCOMPARE(k.gespeichert(47), 0);
    QCOMPARE(k.meldungen.Texte(), QStringList());

    // The receipt of the closed sale; the next scan starts a new sale.
    QTest::keyClick(k.w(), Qt::Key_F1);
    // The first scan after closing starts a new sale with only article 47.
    k.scannen(QStringLiteral("000047\n"));
    // The calls accumulate since the last read. The receipt lists the articles in scan order 123,
    // 5, 45, unlike the screen, which lists the newest first.
    QCOMPARE(k.aufrufe(),
             (QStringList{"Code 0: 5", "Code 0: 45", "Quittung Frühlingsbörse Kinderkram: 123,5,45",
                          "Code 0: 47"}));
    // The new sale shows only article 47; the closed sale's rows are gone.
    QCOMPARE(k.zeilen(), QStringList{"Laufrad|30.00"});
    QCOMPARE(k.total(), QStringLiteral("Zwischentotal|30.00"));
}

void TestVewMain::abgewiesenerCodeLaesstVerkaufUnveraendert_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("geloescht"); // article 47 deleted in the article management
    QTest::addColumn<bool>("journal");   // the journal knows the sale of article 46
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("status"); // the refused code in the status bar

    // Article 3 has no row at all, so the refusal names "000003".
    QTest::newRow("unbekannt") << "000003\n" << false << false << unbekannt("000003") << "000003";
    QTest::newRow("früher verkauft") << "000046\n"
                                     << false << false << verkauft("000046 Bilderbuch") << "000046";
    // Same code as the previous row; the journal row inserted by the test adds a suffix naming the
    // till and the time of that sale.
    QTest::newRow("verkauft laut Journal")
        << "000046\n"
        << false << true << verkauft("000046 Bilderbuch – verkauft an Kasse 2 um 14:32")
        << "000046";
    // 123 is already in the sale that kasseIm(ImVerkauf) opened, so the second scan is refused
    // with its own suffix.
    QTest::newRow("zweimal im selben Verkauf")
        << "000123\n"
        << false << false << verkauft("000123 Kinderwagen – bereits in diesem Verkauf") << "000123";
    // 77 exists, but only in bazaar 1, which has ended; it is refused as unknown, like a number
    // with no row.
    QTest::newRow("andere Börse") << "000077\n"
                                  << false << false << unbekannt("000077") << "000077";
    // Only the controller's in-memory copy of 47 is marked deleted; its table row is untouched.
    QTest::newRow("gelöscht") << "000047\n" << true << false << unbekannt("000047") << "000047";
    QTest::newRow("null") << "000000\n" << false << false << unbekannt("000000") << "000000";
    // A code without Enter is still read and refused once the display ends it.
    QTest::newRow("ohne Enter") << "000003" << false << false << unbekannt("000003") << "000003";
    // Five digits are padded to six, so "12345" is named "012345".
    QTest::newRow("kurz") << "12345\n" << false << false << unbekannt("012345") << "012345";
    // Thirteen-digit codes are refused as foreign labels and named exactly as read.
    QTest::newRow("EAN-13") << "4006381333931\n"
                            << false << false << keinEtikett("4006381333931") << "4006381333931";
    QTest::newRow("ISBN") << "9783161484100\n"
                          << false << false << keinEtikett("9783161484100") << "9783161484100";
}

void TestVewMain::abgewiesenerCodeLaesstVerkaufUnveraendert()
{
    QFETCH(QString, code);
    QFETCH(bool, geloescht);
    QFETCH(bool, journal);
    QFETCH(QString, meldung);
    QFETCH(QString, status);

    auto k = kasseIm(ImVerkauf);
    // Changes the controller's article list directly, as the article management would, without
    // touching the database.
    if (geloescht)
        k->controller->BoersenArtikel->Suchen(47)->Status = Geloescht;
    if (journal) {
        // The journal row carries today's date with the time 14:32:10, which the expected suffix
        // shows as 14:32.
        const QString heute = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(
            SqlAusfuehren(k->ordner.Datei(QStringLiteral("Verkaeufe.db")),
                          QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, "
                                         "BoersenNummer, Summe, Artikel) VALUES ('a', 'Kasse 2', "
                                         "'%1T14:32:10.000', 2, 4.0, '46')")
                              .arg(heute)),
            QStringList());
    }
    // 2 ms per character, a fast scanner.
    k->scannen(code, 2);
    // Abholen clears the list, so that the check after the next scan sees only new messages.
    QCOMPARE(k->meldungen.Abholen(), QStringList{meldung});
    QCOMPARE(k->zeilen(), QStringList{"Kinderwagen|22.50"});
    QCOMPARE(k->total(), QStringLiteral("Zwischentotal|22.50"));
    QCOMPARE(k->status(), kStatusVerkauf);
    // The status bar names the refused code until an accepted scan hides it again.
    const QLabel* abgewiesen = Komponente<QLabel>(k->fenster, "m_StbAbgewiesen");
    QCOMPARE(abgewiesen->text(), QStringLiteral("Abgewiesen: ") + status);
    QVERIFY(abgewiesen->isVisible());

    // The next scan comes right after the message box has closed, and
    // starts a code of its own.
    k->scannen(QStringLiteral("000045\n"), 2);
    // Despite the refusal, the next scan is sold at once and placed on top.
    QCOMPARE(k->zeilen(), (QStringList{"Regenjacke Gr. 110|8.50", "Kinderwagen|22.50"}));
    QCOMPARE(k->total(), QStringLiteral("Zwischentotal|31.00"));
    QCOMPARE(k->meldungen.Texte(), QStringList());
    // The open sale is still unsaved; the refusal wrote nothing.
    QCOMPARE(k->gespeichert(123), 0);
    QVERIFY(!abgewiesen->isVisible());
}

// A bad scan at the till: the real message box, answered with Enter, then
// three good labels scanned one after the other at a scanner's speed (1 ms
// between keys, Enter after each): each is sold at the first try.
void TestVewMain::schlechterScanHaeltNichtAuf_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("zerknittertes Etikett") << "12345\n" << unbekannt("012345");
    QTest::newRow("EAN-13 eines Spielzeugs") << "4006381333931\n" << keinEtikett("4006381333931");
    QTest::newRow("ISBN eines Buchs") << "9783161484100\n" << keinEtikett("9783161484100");
    QTest::newRow("zu kurzer Steuercode") << "90001\n" << keinEtikett("90001");
}

void TestVewMain::schlechterScanHaeltNichtAuf()
{
    QFETCH(QString, code);
    QFETCH(QString, meldung);

    Kasse k(true);
    // Real boxes answered with OK by key (perTaste true), so Enter has to reach the box's window.
    EchteMeldungen echte(k.anzeige, Antwort::Ok, true);
    k.scannen(code, 1);
    // QTRY polls because the box and its answer arrive through timers after scannen has returned.
    QTRY_COMPARE(echte.Texte, QStringList{meldung});
    // The next label is scanned only once no modal box is left.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const QStringList etiketten{"000123\n", "000045\n", "000005\n"};
    const QStringList zeilen{"Holzpuzzle|12.00", "Regenjacke Gr. 110|8.50", "Kinderwagen|22.50"};
    for (int i = 0; i < etiketten.size(); ++i) {
        QTest::qWait(150); // the next label under the scanner
        k.scannen(etiketten[i], 1);
        // Rows appear newest on top, so after label i the view is the last i + 1 entries of
        // zeilen: i = 0 gives "Kinderwagen" and i = 2 gives all three.
        QTRY_COMPARE(k.zeilen(), zeilen.mid(2 - i));
    }
    QTest::qWait(700); // a fragment would open the display once more
    QCOMPARE(echte.Texte, QStringList{meldung});
    QVERIFY(!echte.Haengt);
    // m_Steuercode holds digits collected for a control code; it must be empty, with no fragment
    // of the bad scan left.
    QCOMPARE(k.fenster->m_Steuercode, QString());
    QCOMPARE(k.status(), kStatusVerkauf);
}

void TestVewMain::eingaben_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QStringList>("aufrufe");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("total");
    // The row names are the test cases; "|" in an input marks a pause of a person typing.
    QTest::addColumn<QString>("steuercode"); // digits still collected afterwards

    const QString zwischen = QStringLiteral("Zwischentotal|22.50");
    // 900001 closes the sale like Space: Total with no message.
    QTest::newRow("900001 schliesst den Verkauf")
        << ImVerkauf << "900001\n"
        << QStringList() << QStringList() << kStatusBereit << "Total|22.50"
        << "";
    QTest::newRow("900001 ohne Verkauf") << MitBoerse << "900001\n"
                                         << QStringList() << QStringList() << kStatusBereit << ""
                                         << "";
    QTest::newRow("900001 ohne Börse: keine Meldung")
        << OhneBoerse << "900001\n"
        << QStringList() << QStringList() << kStatusKeine << ""
        << "";
    // 900002 prints the receipt; with no sale since start there is nothing to print, hence
    // kKeineArtikel.
    QTest::newRow("900002 ohne Verkauf")
        << MitBoerse << "900002\n"
        << QStringList{kKeineArtikel} << QStringList() << kStatusBereit << ""
        << "";
    // Without Enter the code still acts, refused here because the sale is open.
    QTest::newRow("900002 im Verkauf") << ImVerkauf << "900002" << QStringList{kQuittungOffen}
                                       << QStringList() << kStatusVerkauf << zwischen << "";
    QTest::newRow("900002 ohne Börse")
        << OhneBoerse << "900002\n"
        << QStringList{kKeineBoerse} << QStringList() << kStatusKeine << ""
        << "";
    // The F2 key does nothing during a sale (tasten row "Verkauf F2"), yet the scanned code still
    // opens the vendor overview.
    QTest::newRow("900003 im Verkauf trotz gesperrter Taste")
        << ImVerkauf << "900003" << QStringList() << QStringList{"AnbieterUebersicht 1"}
        << kStatusVerkauf << zwischen << "";
    QTest::newRow("900003 ohne Börse")
        << OhneBoerse << "900003\n"
        << QStringList() << QStringList{"AnbieterUebersicht 1"} << kStatusKeine << ""
        << "";
    QTest::newRow("900004 mit Börse")
        << MitBoerse << "900004\n"
        << QStringList() << QStringList{"ArtikelUebersicht"} << kStatusBereit << ""
        << "";
    // Without a bazaar the article overview is refused, as F3 is in tasten_data.
    QTest::newRow("900004 ohne Börse")
        << OhneBoerse << "900004\n"
        << QStringList{kArtikelOhneBoerse} << QStringList() << kStatusKeine << ""
        << "";
    // 900009 triggers nothing and leaves no digits behind.
    QTest::newRow("900009 wird verschluckt") << ImVerkauf << "900009" << QStringList()
                                             << QStringList() << kStatusVerkauf << zwischen << "";
    // A scanner's Enter after a control code is part of the code.
    QTest::newRow("900009 mit Enter lässt den Verkauf offen")
        << ImVerkauf << "900009\n"
        << QStringList() << QStringList() << kStatusVerkauf << zwischen << "";
    QTest::newRow("900002 im Verkauf mit Enter")
        << ImVerkauf << "900002\n"
        << QStringList{kQuittungOffen} << QStringList() << kStatusVerkauf << zwischen << "";
    // The Enter of a scanned code belongs to it; an Enter typed by hand
    // presses the focused close-sale button and ends a stray code ("|" is
    // a person's pause between keys).
    QTest::newRow("900000 gescannt wird verschluckt")
        << ImVerkauf << "900000\n"
        << QStringList() << QStringList() << kStatusVerkauf << zwischen << "";
    // Seven parts separated by 200 ms pauses: six digits typed slowly, then Enter. Enter presses
    // the focused close button, so the sale closes.
    QTest::newRow("900000 von Hand, Enter schliesst den Verkauf")
        << ImVerkauf << "9|0|0|0|0|0|\n"
        << QStringList() << QStringList() << kStatusBereit << "Total|22.50"
        << "";
    QTest::newRow("verirrte 9, Enter schliesst den Verkauf")
        << ImVerkauf << "9|\n"
        << QStringList() << QStringList() << kStatusBereit << "Total|22.50"
        << "";
    // Five digits that start with 9 are refused as a foreign label and not padded to an article
    // number like "12345".
    QTest::newRow("kurz gelesener Steuercode")
        << ImVerkauf << "90000\n"
        << QStringList{keinEtikett("90000")} << QStringList() << kStatusVerkauf << zwischen << "";
    QTest::newRow("ISBN im Verkauf") << ImVerkauf << "9783161484100\n"
                                     << QStringList{keinEtikett("9783161484100")} << QStringList()
                                     << kStatusVerkauf << zwischen << "";
    // 999999 is accepted and does nothing, even with a bazaar and no sale.
    QTest::newRow("999999 wird verschluckt")
        << MitBoerse << "999999\n"
        << QStringList() << QStringList() << kStatusBereit << ""
        << "";
    // Typed slowly without Enter, the six digits wait in m_Steuercode for what comes next.
    QTest::newRow("900000 von Hand wartet")
        << ImVerkauf << "900000" << QStringList() << QStringList() << kStatusVerkauf << zwischen
        << "900000";
    // 9000001 is no 900001: the sale stays open.
    QTest::newRow("900000 und eine Ziffer von Hand werden verworfen")
        << ImVerkauf << "9|0|0|0|0|0|1" << QStringList() << QStringList() << kStatusVerkauf
        << zwischen << "";
    // Typed at scanner speed, the seven digits form one code, which is refused as no label of this
    // bazaar.
    QTest::newRow("9000001 gescannt ist kein Etikett")
        << ImVerkauf << "9000001" << QStringList{keinEtikett("9000001")} << QStringList()
        << kStatusVerkauf << zwischen << "";
    // 9 00012 passes 900000 and is dropped; the 3 opens the code display.
    QTest::newRow("verirrte 9 vor dem Code")
        << MitBoerse << "9|000123\x1b" << QStringList{unbekannt("000003")}
        << QStringList{"Code 3: 3"} << kStatusBereit << ""
        << "";
    // Letters and punctuation typed into the window cause no message and no call.
    QTest::newRow("Buchstaben im Fenster") << MitBoerse << "ab.-\n"
                                           << QStringList() << QStringList() << kStatusBereit << ""
                                           << "";
}

void TestVewMain::eingaben()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(QString, eingabe);
    QFETCH(QStringList, meldungen);
    QFETCH(QStringList, aufrufe);
    QFETCH(QString, status);
    QFETCH(QString, total);
    QFETCH(QString, steuercode);

    auto k = kasseIm(ausgang);
    // Splitting on "|" gives the parts typed with a pause between them; "9|0|0|0|0|0|\n" becomes
    // seven parts, the last being "\n".
    const QStringList teile = eingabe.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < teile.size(); ++i) {
        // 200 ms between parts, the gap of a person typing rather than a scanner.
        if (i > 0)
            QTest::qWait(200);
        k->scannen(teile[i]);
    }
    QTest::qWait(150); // an Enter presses a focused button a little later
    QCOMPARE(k->meldungen.Texte(), meldungen);
    QCOMPARE(k->aufrufe(), aufrufe);
    QCOMPARE(k->status(), status);
    QCOMPARE(k->total(), total);
    // Checks the digits still collected, so rows that leave a stray digit behind fail here.
    QCOMPARE(k->fenster->m_Steuercode, steuercode);
    // 123 is on disk as sold exactly when the input closed the sale, which is the only case with
    // the total "Total|22.50".
    QCOMPARE(k->gespeichert(123), total == QLatin1String("Total|22.50") ? 1 : 0);
}

void TestVewMain::tasten_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<int>("taste");
    // LoginErgebnis for the partner's login dialog: 1 for accepted and 2 for cancelled, as
    // fruehereBoersen_data uses them.
    QTest::addColumn<int>("login");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QStringList>("aufrufe");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("total");

    const QString zwischen = QStringLiteral("Zwischentotal|22.50");
    const QStringList keine;
    const QStringList login{"Login"};
    // A struct keeps the rows readable; they are turned into data rows below, with the key passed
    // as int because the column is int.
    struct Zeile
    {
        const char* name;
        Ausgang ausgang;
        Qt::Key taste;
        int login;
        QStringList meldungen;
        QStringList aufrufe;
        QString status;
        QString total;
    };
    // In the ready state F1 finds no sale to print. F4 and F5 always ask for the login first, and
    // only an accepted login leads further.
    const QList<Zeile> zeilen{
        {"Bereit Leertaste", MitBoerse, Qt::Key_Space, 2, keine, keine, kStatusBereit, ""},
        {"Bereit Entf", MitBoerse, Qt::Key_Delete, 2, keine, keine, kStatusBereit, ""},
        {"Bereit F1", MitBoerse, Qt::Key_F1, 2, {kKeineArtikel}, keine, kStatusBereit, ""},
        {"Bereit F2", MitBoerse, Qt::Key_F2, 2, keine, {"AnbieterUebersicht 1"}, kStatusBereit, ""},
        {"Bereit F3", MitBoerse, Qt::Key_F3, 2, keine, {"ArtikelUebersicht"}, kStatusBereit, ""},
        {"Bereit F4", MitBoerse, Qt::Key_F4, 2, keine, login, kStatusBereit, ""},
        {"Bereit F4 angemeldet",
         MitBoerse,
         Qt::Key_F4,
         1,
         {kBereitsGestartet},
         login,
         kStatusBereit,
         ""},
        {"Bereit F5", MitBoerse, Qt::Key_F5, 2, keine, login, kStatusBereit, ""},
        {"Verkauf Leertaste", ImVerkauf, Qt::Key_Space, 2, keine, keine, kStatusBereit,
         "Total|22.50"},
        {"Verkauf Entf", ImVerkauf, Qt::Key_Delete, 2, keine, keine, kStatusBereit, ""},
        {"Verkauf F1", ImVerkauf, Qt::Key_F1, 2, {kQuittungOffen}, keine, kStatusVerkauf, zwischen},
        {"Verkauf F2", ImVerkauf, Qt::Key_F2, 2, keine, keine, kStatusVerkauf, zwischen},
        {"Verkauf F3", ImVerkauf, Qt::Key_F3, 2, keine, keine, kStatusVerkauf, zwischen},
        {"Verkauf F4", ImVerkauf, Qt::Key_F4, 2, keine, login, kStatusVerkauf, zwischen},
        {"Verkauf F4 angemeldet",
         ImVerkauf,
         Qt::Key_F4,
         1,
         {kBereitsGestartet},
         login,
         kStatusVerkauf,
         zwischen},
        // An open sale is not settled: ending waits until it is closed.
        {"Verkauf F5 angemeldet",
         ImVerkauf,
         Qt::Key_F5,
         1,
         {kVerkaufNochOffen},
         {"Login"},
         kStatusVerkauf,
         zwischen},
        {"Keine Börse Leertaste",
         OhneBoerse,
         Qt::Key_Space,
         2,
         {kKeineBoerse},
         keine,
         kStatusKeine,
         ""},
        {"Keine Börse Entf", OhneBoerse, Qt::Key_Delete, 2, keine, keine, kStatusKeine, ""},
        {"Keine Börse F1", OhneBoerse, Qt::Key_F1, 2, {kKeineBoerse}, keine, kStatusKeine, ""},
        {"Keine Börse F2",
         OhneBoerse,
         Qt::Key_F2,
         2,
         keine,
         {"AnbieterUebersicht 1"},
         kStatusKeine,
         ""},
        {"Keine Börse F3",
         OhneBoerse,
         Qt::Key_F3,
         2,
         {kArtikelOhneBoerse},
         keine,
         kStatusKeine,
         ""},
        {"Keine Börse F4 angemeldet",
         OhneBoerse,
         Qt::Key_F4,
         1,
         keine,
         {"Login", "Start"},
         kStatusKeine,
         ""},
        {"Keine Börse F5 angemeldet",
         OhneBoerse,
         Qt::Key_F5,
         1,
         {kKeineBoerse},
         login,
         kStatusKeine,
         ""},
    };
    // Converts each struct row into a Qt Test data row, casting the key to int to match the column
    // type.
    for (const Zeile& z : zeilen)
        QTest::newRow(z.name) << z.ausgang << int(z.taste) << z.login << z.meldungen << z.aufrufe
                              << z.status << z.total;
}

void TestVewMain::tasten()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(int, taste);
    QFETCH(int, login);
    QFETCH(QStringList, meldungen);
    QFETCH(QStringList, aufrufe);
    QFETCH(QString, status);
    QFETCH(QString, total);

    auto k = kasseIm(ausgang);
    // Set before the key, because the login dialog is answered at the moment the key asks for it.
    k->partner.LoginErgebnis = login;
    // The int from the data row is cast back to Qt::Key.
    QTest::keyClick(k->w(), Qt::Key(taste));
    // The close-sale button reacts to Space a moment after the key, so the checks wait briefly.
    QTest::qWait(150);
    QCOMPARE(k->meldungen.Texte(), meldungen);
    QCOMPARE(k->aufrufe(), aufrufe);
    QCOMPARE(k->status(), status);
    QCOMPARE(k->total(), total);
    if (ausgang == ImVerkauf) {
        // Space stores the sale as sold, Delete stores the article as unsold
        // again; every other key leaves the sale open and unsaved.
        QCOMPARE(k->zeilen().isEmpty(), taste == Qt::Key_Delete);
        QCOMPARE(k->gespeichert(123), taste == Qt::Key_Space ? 1 : 0);
        // The controller's flag must agree with the status label after every key.
        QCOMPARE(k->controller->VerkaufOffen, status == kStatusVerkauf);
    }
}

void TestVewMain::fruehereBoersen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("login");
    QTest::addColumn<QStringList>("aufrufe");

    const QString frueher = QStringLiteral("Frühere Börsen...");
    const QString statistik = QStringLiteral("Statistik...");
    QTest::newRow("angemeldet") << frueher << 1 << QStringList{"Login", "FruehereBoersen"};
    QTest::newRow("Login abgebrochen") << frueher << 2 << QStringList{"Login"};
    QTest::newRow("Statistik angemeldet") << statistik << 1 << QStringList{"Login", "Statistik"};
    QTest::newRow("Statistik Login abgebrochen") << statistik << 2 << QStringList{"Login"};
}

// "Frühere Börsen..." and "Statistik..." in the Administrator menu open
// their dialogs only after the administrator login, as the other
// administrator commands.
void TestVewMain::fruehereBoersen()
{
    QFETCH(QString, text);
    QFETCH(int, login);
    QFETCH(QStringList, aufrufe);

    // Without a bazaar these administrator entries are enabled, as the "Keine Börse" row of
    // zustaende_data requires.
    auto k = kasseIm(OhneBoerse);
    k->partner.LoginErgebnis = login;
    QAction* eintrag = nullptr;
    // Looks through the menu bar for the Administrator menu, with the "&" mnemonic markers removed
    // from each title; when texts repeat, the last match wins.
    for (QAction* menue : k->fenster->menuBar()->actions())
        if (menue->text().remove(QLatin1Char('&')) == QStringLiteral("Administrator"))
            for (QAction* a : menue->menu()->actions())
                if (a->text().remove(QLatin1Char('&')) == text)
                    eintrag = a;
    QVERIFY(eintrag);
    // Triggering the action directly skips the keyboard; menueTasten covers the key path.
    eintrag->trigger();
    QCOMPARE(k->aufrufe(), aufrufe);
    QVERIFY(k->meldungen.Texte().isEmpty());
}

void TestVewMain::menueTasten_data()
{
    QTest::addColumn<QString>("tasten"); // as QKeySequence reads them, blank-separated
    QTest::addColumn<QStringList>("aufrufe");
    const QStringList login{"Login"};
    QTest::newRow("Alt+M F") << "Alt+M F" << QStringList{"Login", "FruehereBoersen"};
    QTest::newRow("Alt+M T") << "Alt+M T" << QStringList{"Login", "Statistik"};
    QTest::newRow("Alt+M I") << "Alt+M I" << QStringList{"Login", "Einstellungen"};
    QTest::newRow("Alt+M P") << "Alt+M P" << QStringList{"Login", "PasswortAendern"};
    // This entry records only the login.
    QTest::newRow("Alt+M S") << "Alt+M S" << login;
    // Ü is a menu mnemonic too; menueTasten sends it with its lowercase text.
    QTest::newRow("Alt+A Ü") << "Alt+A Ü" << QStringList{"AnbieterUebersicht 0"};
    QTest::newRow("Alt+A E") << "Alt+A E" << QStringList{"AnbieterUebersicht 1"};
    QTest::newRow("Alt+R A") << "Alt+R A" << QStringList{"ArtikelUebersicht"};
    QTest::newRow("Alt+R V") << "Alt+R V" << QStringList{"Vorlagen"};
    QTest::newRow("Alt+R I") << "Alt+R I" << QStringList{"ArtikelImport"};
    QTest::newRow("Alt+R P") << "Alt+R P" << QStringList{"EtikettenPdf"};
    QTest::newRow("Alt+A I") << "Alt+A I" << QStringList{"AnbieterImport"};
    // "?" is the help menu's letter; Info is recorded without a login.
    QTest::newRow("Alt+? I") << "Alt+? I" << QStringList{"Info"};
    // F10 opens "Datei"; the arrows walk the bar as in every program.
    QTest::newRow("F10 rechts") << "F10 Right Right Right Right Up Up Up Return"
                                << QStringList{"Login", "FruehereBoersen"};
    // Alt alone highlights the bar; a letter then opens its menu.
    QTest::newRow("Alt allein") << "Alt M F" << QStringList{"Login", "FruehereBoersen"};
}

// Every menu entry is reached from the keyboard: Alt and the underlined
// letters, F10, or Alt alone followed by the letters.
void TestVewMain::menueTasten()
{
    QFETCH(QString, tasten);
    QFETCH(QStringList, aufrufe);
    // The application style is set before the window is built, so menus are created with it.
    Anwendung::StilSetzen();
    auto k = kasseIm(MitBoerse);
    k->partner.LoginErgebnis = 1;
    for (const QString& taste : tasten.split(QLatin1Char(' '))) {
        // The target is an open popup first, then the menu bar when it holds focus, and otherwise
        // the focused widget.
        QWidget* ziel = QApplication::activePopupWidget();
        if (!ziel)
            ziel = k->fenster->menuBar()->hasFocus() ? k->fenster->menuBar()
                                                     : QApplication::focusWidget();
        // A bare Alt tap: pressed with AltModifier, released with none, as a keyboard reports it.
        if (taste == QStringLiteral("Alt")) {
            QTest::keyPress(ziel, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(ziel, Qt::Key_Alt, Qt::NoModifier);
        } else {
            // QKeySequence parses "Alt+M" or "Right" into its first key combination.
            const QKeyCombination kombination = QKeySequence(taste)[0];
            // F10 and keys with modifiers go to the window handle, where shortcuts are seen. Plain
            // keys go to the target widget, with a one-character entry typed as its lowercase
            // text.
            if (kombination.key() == Qt::Key_F10 || kombination.keyboardModifiers())
                QTest::keyClick(k->w(), kombination.key(), kombination.keyboardModifiers());
            else // a letter as the keyboard types it, an umlaut too
                QTest::sendKeyEvent(QTest::Click, ziel, kombination.key(),
                                    taste.size() == 1 ? taste.toLower() : QString(),
                                    Qt::NoModifier);
        }
        // Gives menus time to open before the next key picks its target.
        QTest::qWait(50);
    }
    QCOMPARE(k->aufrufe(), aufrufe);
    // Every menu must be closed after the entry fires.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestVewMain::zustaende_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<bool>("schliessen"); // close the sale with Space
    QTest::addColumn<bool>("beenden");    // end the bazaar afterwards
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("nebenAktionen");
    QTest::addColumn<bool>("quittung");
    QTest::addColumn<bool>("knoepfe");
    QTest::addColumn<bool>("abschliessen");
    QTest::addColumn<int>("zeilen");

    // Ready: every action and button is enabled, including close-sale, and there are no rows.
    QTest::newRow("Bereit") << MitBoerse << false << false << kStatusBereit << kTitel << true
                            << true << true << true << 0;
    // During a sale only close-sale stays usable among the checked actions and buttons.
    QTest::newRow("Verkauf läuft") << ImVerkauf << false << false << kStatusVerkauf << kTitel
                                   << false << false << false << true << 1;
    QTest::newRow("Bereit nach dem Verkauf") << ImVerkauf << true << false << kStatusBereit
                                             << kTitel << true << true << true << true << 1;
    // Without a bazaar the title shows kKeineBoerse; receipt and close-sale are disabled, but the
    // other buttons are enabled.
    QTest::newRow("Keine Börse") << OhneBoerse << false << false << kStatusKeine << kKeineBoerse
                                 << true << false << true << false << 0;
    QTest::newRow("Börse nach dem Verkauf beendet")
        << ImVerkauf << true << true << kStatusKeine << kKeineBoerse << true << false << true
        << false << 0;
}

void TestVewMain::zustaende()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(bool, schliessen);
    QFETCH(bool, beenden);
    QFETCH(QString, status);
    QFETCH(QString, titel);
    QFETCH(bool, nebenAktionen);
    QFETCH(bool, quittung);
    QFETCH(bool, knoepfe);
    QFETCH(bool, abschliessen);
    QFETCH(int, zeilen);

    auto k = kasseIm(ausgang);
    if (schliessen)
        QTest::keyClick(k->w(), Qt::Key_Space);
    if (beenden) {
        // Both dialogs are accepted; the two answers below are queued in the order the boxes are
        // asked.
        k->partner.LoginErgebnis = mrOk;
        k->partner.AbrechnungErgebnis = mrOk;
        k->meldungen.Antworten(Antwort::Ja);   // end it
        k->meldungen.Antworten(Antwort::Nein); // print nothing
        // F5 ends the bazaar after the sale was closed with Space.
        QTest::keyClick(k->w(), Qt::Key_F5);
        QCOMPARE(k->aufrufe(), (QStringList{"Login", "Abrechnung"}));
    }
    TVeWinMain& f = *k->fenster;
    QCOMPARE(k->status(), status);
    QCOMPARE(Komponente<QLabel>(f, "m_LblBoersenTitel")->text(), titel);
    // These seven actions all share one expected state, nebenAktionen.
    for (QAction* a :
         {Komponente<QAction>(f, "m_ActAnbieterUebersicht"),
          Komponente<QAction>(f, "m_ActAnbieterNeu"),
          Komponente<QAction>(f, "m_ActArtikelUebersicht"),
          Komponente<QAction>(f, "m_ActPasswortAendern"),
          Komponente<QAction>(f, "m_ActEinstellungen"),
          Komponente<QAction>(f, "m_ActFruehereBoersen"), Komponente<QAction>(f, "m_ActStatistik")})
        QVERIFY2(a->isEnabled() == nebenAktionen, qPrintable(a->text()));
    QCOMPARE(Komponente<QAction>(f, "m_ActQuittungDrucken")->isEnabled(), quittung);
    for (QToolButton* b :
         {Komponente<QToolButton>(f, "m_BtnAnbieterErfassen"),
          Komponente<QToolButton>(f, "m_BtnArtikel"), Komponente<QToolButton>(f, "m_BtnBoerseStop"),
          Komponente<QToolButton>(f, "m_BtnBoerseStart"),
          Komponente<QToolButton>(f, "m_BtnQuittung")})
        QVERIFY2(b->isEnabled() == knoepfe, qPrintable(b->text()));
    QCOMPARE(Komponente<QAction>(f, "m_ActVerkaufAbschliessen")->isEnabled(), abschliessen);
    QCOMPARE(Komponente<QToolButton>(f, "m_BtnVerkaufAbschliessen")->isEnabled(), abschliessen);
    // Start and end bazaar are enabled in every row, whatever the state.
    QVERIFY(Komponente<QAction>(f, "m_ActStartBoerse")->isEnabled());
    QVERIFY(Komponente<QAction>(f, "m_ActEndBoerse")->isEnabled());
    // The article list and the total list have the same row count, 0 or 1, in every row.
    QCOMPARE(Komponente<QTreeWidget>(f, "m_LivArtikelliste")->topLevelItemCount(), zeilen);
    QCOMPARE(Komponente<QTreeWidget>(f, "m_LivTotal")->topLevelItemCount(), zeilen);
    // The window's focus stays on the close-sale button while it can be
    // pressed, so that Enter and Space press it.
    if (abschliessen)
        QCOMPARE(f.focusWidget(), Komponente<QToolButton>(f, "m_BtnVerkaufAbschliessen"));
}

void TestVewMain::beenden_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<bool>("offen");

    QTest::newRow("Nein") << MitBoerse << Antwort::Nein << QStringList{kVerlassen} << true;
    QTest::newRow("Nein im Verkauf")
        << ImVerkauf << Antwort::Nein << QStringList{kVerlassen} << true;
    QTest::newRow("Ja im Verkauf")
        << ImVerkauf << Antwort::Ja << QStringList{kVerlassen, kNichtBeenden} << true;
    QTest::newRow("Ja") << MitBoerse << Antwort::Ja << QStringList{kVerlassen} << false;
    QTest::newRow("Ja ohne Börse") << OhneBoerse << Antwort::Ja << QStringList{kVerlassen} << false;
}

void TestVewMain::beenden()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, meldungen);
    QFETCH(bool, offen);

    auto k = kasseIm(ausgang);
    k->meldungen.Antworten(antwort);
    // close() returns false when the close is refused; the window then stays visible.
    QCOMPARE(k->fenster->close(), !offen);
    QCOMPARE(k->meldungen.Texte(), meldungen);
    // The first box asks Yes or No, which is why the answer from the data row is used.
    QCOMPARE(k->meldungen.Eintraege.first().Knoepfe_, Knoepfe::JaNein);
    QCOMPARE(k->fenster->isVisible(), offen);
    // A refused close leaves an open sale open, and closing without a sale leaves none open.
    QCOMPARE(k->controller->VerkaufOffen, ausgang == ImVerkauf);
}

void TestVewMain::codeAnzeige_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QStringList>("aufrufe");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QStringList>("zeilen");

    // \x1b is Escape and \b is Backspace, clicked by their Latin-1 values.
    QTest::newRow("Escape nach der 5")
        << "5\x1b" << QStringList{"Code 5: 5"} << QStringList() << QStringList{"Holzpuzzle|12.00"};
    // The Backspace removes the 5, so Escape delivers 0, refused as "000000", while the recorded
    // first digit stays 5.
    QTest::newRow("5, Rücktaste, Escape gibt 0")
        << "5\b\x1b" << QStringList{"Code 5: 0"} << QStringList{unbekannt("000000")}
        << QStringList();
    QTest::newRow("Escape nach drei Ziffern") << "012\x1b" << QStringList{"Code 0: 12"}
                                              << QStringList{unbekannt("000012")} << QStringList();
    // Only digits count, so "0a0.0B1,2x3" reads as 000123.
    QTest::newRow("Buchstaben und Punkte zählen nicht")
        << "0a0.0B1,2x3\n"
        << QStringList{"Code 0: 123"} << QStringList() << QStringList{"Kinderwagen|22.50"};
    // A creased label read short: its Enter ends it, the next scan is whole.
    QTest::newRow("Enter vor der sechsten Ziffer beendet den Code")
        << "00\n000123\n"
        << QStringList{"Code 0: 0", "Code 0: 123"} << QStringList{unbekannt("000000")}
        << QStringList{"Kinderwagen|22.50"};
    // The second Enter comes after the code is complete and causes nothing.
    QTest::newRow("Enter nach dem Code wird verschluckt")
        << "000123\n\n"
        << QStringList{"Code 0: 123"} << QStringList() << QStringList{"Kinderwagen|22.50"};
    // Escape right after the sixth digit, and the next scan at once.
    QTest::newRow("Escape nach dem Code, gleich der nächste")
        << "000123\x1b"
           "000045\n"
        << QStringList{"Code 0: 123", "Code 0: 45"} << QStringList()
        << QStringList{"Regenjacke Gr. 110|8.50", "Kinderwagen|22.50"};
    // Digits after the sixth in the same burst belong to the code: one
    // refusal that names what was read; the next scan after its Enter is
    // a code of its own.
    QTest::newRow("EAN-13, dann ein Etikett")
        << "4006381333931\n000123\n"
        << QStringList{"Code 4: 4006381333931", "Code 0: 123"}
        << QStringList{keinEtikett("4006381333931")} << QStringList{"Kinderwagen|22.50"};
    // Seven digits without Enter are one code, refused as a foreign label.
    QTest::newRow("sieben Ziffern ohne Enter")
        << "0001234" << QStringList{"Code 0: 0001234"} << QStringList{keinEtikett("0001234")}
        << QStringList();
}

void TestVewMain::codeAnzeige()
{
    QFETCH(QString, eingabe);
    QFETCH(QStringList, aufrufe);
    QFETCH(QStringList, meldungen);
    QFETCH(QStringList, zeilen);

    Kasse k(true);
    // 8 ms per character.
    k.scannen(eingabe, 8);
    QCOMPARE(k.aufrufe(), aufrufe);
    QCOMPARE(k.meldungen.Texte(), meldungen);
    QCOMPARE(k.zeilen(), zeilen);
    QVERIFY(!k.anzeige->isVisible());
    // Just after closing, either the field is enabled again or the display's timer is still
    // running; both are accepted.
    QVERIFY(Komponente<QLineEdit>(k.anzeige, "m_EdtNummer")->isEnabled() ||
            Komponente<QTimer>(k.anzeige, "m_TimCodeAnzeige")->isActive());
}

void TestVewMain::codeAnzeigeSchliesstNachHalberSekunde()
{
    Kasse k(true);
    QElapsedTimer uhr;
    QImage bild;
    QString gezeigt;
    bool gesperrt = false;
    bool sichtbar = false;
    qint64 offenNachSechs = -1;
    // Fires as the field reaches six characters: starts the clock, notes whether the display is
    // visible and grabs the field's image at that moment.
    QObject::connect(Komponente<QLineEdit>(k.anzeige, "m_EdtNummer"), &QLineEdit::textChanged,
                     k.anzeige, [&](const QString& text) {
                         if (text.size() == 6 && !uhr.isValid()) {
                             uhr.start();
                             sichtbar = k.anzeige->isVisible();
                             bild =
                                 Komponente<QLineEdit>(k.anzeige, "m_EdtNummer")->grab().toImage();
                         }
                     });
    // Runs when the display hides: records the text, whether the field is locked, and the time
    // since the sixth digit.
    k.melder.BeimSchliessen = [&] {
        gezeigt = Komponente<QLineEdit>(k.anzeige, "m_EdtNummer")->text();
        gesperrt = !Komponente<QLineEdit>(k.anzeige, "m_EdtNummer")->isEnabled();
        offenNachSechs = uhr.elapsed();
    };
    // No Enter: the sixth digit alone completes the code.
    k.scannen(QStringLiteral("000042"));
    QVERIFY(sichtbar);
    QCOMPARE(gezeigt, QStringLiteral("000042"));
    QVERIFY(gesperrt);
    // The locked field still shows the code in dark type.
    int dunkelste = 255;
    // A 6-pixel margin skips the frame, so only the text can supply dark pixels; a gray below 60
    // shows that the locked text is still dark.
    for (int y = 6; y < bild.height() - 6; ++y) // inside the frame
        for (int x = 6; x < bild.width() - 6; ++x)
            dunkelste = qMin(dunkelste, qGray(bild.pixel(x, y)));
    QVERIFY2(dunkelste < 60, qPrintable(QString::number(dunkelste)));
    // The display stays up at least 450 ms after the sixth digit.
    QVERIFY2(offenNachSechs >= 450, qPrintable(QString::number(offenNachSechs)));
    QCOMPARE(k.aufrufe(), QStringList{"Code 0: 42"});
    QCOMPARE(k.meldungen.Texte(), QStringList{unbekannt("000042")});
    // The field is enabled again after the display closes, ready for the next code.
    QVERIFY(Komponente<QLineEdit>(k.anzeige, "m_EdtNummer")->isEnabled());
}

void TestVewMain::zweiScansKurzNacheinander_data()
{
    // A negative value selects the special case below, in which the second scan collides with the
    // closing.
    QTest::addColumn<int>("pauseMs"); // after the first display has closed
    QTest::newRow("600 ms nach der sechsten Ziffer") << 100;
    QTest::newRow("sofort") << 0;
    QTest::newRow("noch beim Schliessen") << -1;
}

void TestVewMain::zweiScansKurzNacheinander()
{
    QFETCH(int, pauseMs);

    Kasse k(true);
    QWindow* w = k.w();
    bool erstes = true; // lives as long as the hook that refers to it
    if (pauseMs >= 0) {
        // std::exchange makes the hook act only on the first hide; later hides leave erstes false.
        k.melder.BeimSchliessen = [&erstes, pauseMs, w] {
            if (std::exchange(erstes, false))
                QTimer::singleShot(pauseMs,
                                   [w] { ScannerStarten(w, QStringLiteral("000045\n"), 8); });
        };
    } else {
        // The UI thread is busy when the display's closing time comes, so the
        // closing and the first key of the next scan are handled in the same
        // turn of the event loop, the key after the closing.
        QObject::connect(Komponente<QLineEdit>(k.anzeige, "m_EdtNummer"), &QLineEdit::textChanged,
                         k.anzeige, [w](const QString& text) {
                             // Reacts only when the first code is complete in the field.
                             if (text != QLatin1String("000123"))
                                 return;
                             // At 450 ms after the sixth digit the UI thread sleeps for 150 ms,
                             // until 600 ms. The key planned for 530 ms is therefore due while the
                             // thread is blocked, and it is handled in the same turn as the
                             // closing.
                             QTimer::singleShot(450, Qt::PreciseTimer, [] {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(150));
                             });
                             // One '0' is clicked directly, then the rest of "000045" follows from
                             // the scanner helper.
                             QTimer::singleShot(530, Qt::PreciseTimer, [w] {
                                 QTest::keyClick(w, '0');
                                 ScannerStarten(w, QStringLiteral("00045\n"), 8);
                             });
                         });
    }
    k.scannen(QStringLiteral("000123\n"), 8);
    // QTRY polls until both codes have been sold.
    QTRY_COMPARE(k.zeilen().size(), 2);
    QTRY_VERIFY(ScannerFertig());
    QCOMPARE(k.aufrufe(), (QStringList{"Code 0: 123", "Code 0: 45"}));
    QCOMPARE(k.zeilen(), (QStringList{"Regenjacke Gr. 110|8.50", "Kinderwagen|22.50"}));
    QCOMPARE(k.meldungen.Texte(), QStringList());
}

void TestVewMain::scanWaehrendDieUhrTickt()
{
    Kasse k(true);
    int takte = 0;
    // Counts the window clock's ticks during the scans.
    QObject::connect(Komponente<QTimer>(k.fenster, "m_TimZeit"), &QTimer::timeout, k.fenster.get(),
                     [&takte] { ++takte; });
    // A 1 ms interval makes the clock fire between the keys of each scan.
    Komponente<QTimer>(k.fenster, "m_TimZeit")->setInterval(1);
    k.scannen(QStringLiteral("000123\n"), 5);
    k.scannen(QStringLiteral("000005"), 5);
    // 900001 closes the sale: 22.50 + 12.00 = 34.50, shown as Total.
    k.scannen(QStringLiteral("900001\n"), 5);
    // More than 20 ticks prove that the clock really ran during the scans.
    QVERIFY(takte > 20);
    QCOMPARE(k.aufrufe(), (QStringList{"Code 0: 123", "Code 0: 5"}));
    QCOMPARE(k.total(), QStringLiteral("Total|34.50"));
    QCOMPARE(k.zeilen(), (QStringList{"Holzpuzzle|12.00", "Kinderwagen|22.50"}));
    QCOMPARE(k.meldungen.Texte(), QStringList());
    QVERIFY(!Komponente<QLabel>(k.fenster, "m_StbStatusZeit")->text().isEmpty());
}

void TestVewMain::tastenWaehrendCodeAnzeigeErreichenFensterNicht()
{
    // LoginErgebnis is set to mrOk below so that F4 or F5 would record a login if either reached
    // the window.
    auto k = kasseIm(ImVerkauf);
    k->partner.LoginErgebnis = mrOk;
    QWindow* w = k->w();
    QToolButton* abschliessen = Komponente<QToolButton>(k->fenster, "m_BtnVerkaufAbschliessen");
    // The single '0' opens the code display.
    ScannerStarten(w, QStringLiteral("0"), 8);
    // 40 ms later, function keys, Space, Delete and a click on close-sale arrive while the display
    // is open. Then the remaining digits complete "000045".
    QTimer::singleShot(40, [w, abschliessen] {
        for (Qt::Key taste :
             {Qt::Key_F4, Qt::Key_F5, Qt::Key_F1, Qt::Key_F2, Qt::Key_Space, Qt::Key_Delete})
            QTest::keyClick(w, taste);
        QTest::mouseClick(abschliessen, Qt::LeftButton);
        for (char ziffer : {'0', '0', '0', '4', '5'})
            QTest::keyClick(w, ziffer);
    });
    QTRY_COMPARE(k->zeilen().size(), 2);
    // Only code 45 is recorded: none of the keys or the click reached the window.
    QCOMPARE(k->aufrufe(), QStringList{"Code 0: 45"});
    QCOMPARE(k->meldungen.Texte(), QStringList());
    QCOMPARE(k->status(), kStatusVerkauf);
    // 22.50 + 8.50 = 31.00, still a subtotal, so the sale stayed open.
    QCOMPARE(k->total(), QStringLiteral("Zwischentotal|31.00"));
}

void TestVewMain::ansichtWaehrendVerkauf()
{
    Kasse k(true);
    k.scannen(QStringLiteral("000005\n"));
    k.scannen(QStringLiteral("000123\n"));
    k.scannen(QStringLiteral("000045\n"));
    QCOMPARE(k.zeilen().size(), 3);
    TVeWinMain& f = *k.fenster;
    QTest::qWait(50);
    // The screenshot goes to the temp folder and its path is logged for a person to inspect.
    const QString datei = QDir::temp().filePath(QStringLiteral("vek_kasse_verkauf.png"));
    QVERIFY(f.grab().save(datei));
    qInfo("Bild der Kasse: %s", qPrintable(datei));

    // Nothing the cashier has to read is cut off.
    for (QToolButton* b :
         Komponente<QWidget>(f, "m_PanFUebersicht")->findChildren<QToolButton*>()) {
        const int breite = QFontMetrics(b->font()).horizontalAdvance(b->text());
        QVERIFY2(breite <= b->width() - 4, qPrintable(b->text()));
        QVERIFY(b->height() >= 55);
    }
    for (QTreeWidget* liste : {Komponente<QTreeWidget>(f, "m_LivArtikelliste"),
                               Komponente<QTreeWidget>(f, "m_LivTotal")}) {
        // Each row is at least 40 pixels high, fully inside the viewport, and its price fits
        // column 2.
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            const QRect zeile = liste->visualItemRect(liste->topLevelItem(i));
            QVERIFY(zeile.height() >= 40);
            QVERIFY(liste->viewport()->rect().contains(zeile));
            const QFontMetrics schrift(liste->font());
            QVERIFY(schrift.horizontalAdvance(liste->topLevelItem(i)->text(2)) <
                    liste->columnWidth(2));
        }
    }
    // The status, time and title labels show their whole text.
    for (QLabel* l :
         {Komponente<QLabel>(f, "m_StbStatusZustand"), Komponente<QLabel>(f, "m_StbStatusZeit"),
          Komponente<QLabel>(f, "m_LblBoersenTitel")})
        QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width(),
                 qPrintable(l->text()));
}

// The region confirmed in the settings (opened while no sale is open) counts
// at once for the closed sale still on screen and its payment, and for the
// next sale.
void TestVewMain::regionNachVerkauf()
{
    Kasse k(true);
    k.scannen(QStringLiteral("000123\n"));
    // 50.00 handed over for 22.50 leaves 27.50 change, which is shown below in the new format.
    k.partner.GegebenBetrag = 50.0;
    // The controller is called directly, with no key, to record the payment and close the sale.
    k.controller->GegebenErfassen();
    k.controller->VerkaufAbschliessen();
    QCOMPARE(k.zeilen(), QStringList{"Kinderwagen|22.50"});
    QCOMPARE(k.total(), QStringLiteral("Total|22.50"));
    // Stands for the settings dialog, closed with Deutschland chosen.
    QObject::connect(k.fenster.get(), &TVeWinMain::EinstellungenAngefordert, k.fenster.get(),
                     [] { TVeoFormat::RegionSetzen(TVeoRegion::Deutschland); });
    k.partner.LoginErgebnis = mrOk;
    // The action fires after the accepted login, and the connected lambda changes the region.
    Komponente<QAction>(*k.fenster, "m_ActEinstellungen")->trigger();
    // Already on screen, the closed sale now shows a decimal comma.
    QCOMPARE(k.zeilen(), QStringList{"Kinderwagen|22,50"});
    QCOMPARE(k.total(), QStringLiteral("Total|22,50"));
    QCOMPARE(Komponente<QLabel>(*k.fenster, "m_LblGegeben")->text(),
             QStringLiteral("Gegeben 50,00"));
    QCOMPARE(Komponente<QLabel>(*k.fenster, "m_LblRueckgeld")->text(),
             QStringLiteral("Rückgeld 27,50"));
    // The next sale uses the new format too; cleanup() later resets the region.
    k.scannen(QStringLiteral("000005\n"));
    QCOMPARE(k.zeilen(), QStringList{"Holzpuzzle|12,00"});
    QCOMPARE(k.total(), QStringLiteral("Zwischentotal|12,00"));
}

// Any article of the open sale is taken back: Up and Down move a selection
// through the lines (the newest on top), Delete takes the selected one, or
// the newest without a selection; the control code takes the newest.
void TestVewMain::zuruecknehmen_data()
{
    // 0 stands for the control code 910001 in place of Delete.
    QTest::addColumn<QList<int>>("tasten"); // before Delete; 0: the control code instead
    QTest::addColumn<QStringList>("bleiben");
    QTest::addColumn<int>("zurueck"); // the article taken back

    using T = QList<int>;
    const QString puzzle = QStringLiteral("Holzpuzzle|12.00");
    const QString wagen = QStringLiteral("Kinderwagen|22.50");
    const QString jacke = QStringLiteral("Regenjacke Gr. 110|8.50");
    // The scans 5, 123, 45 list as 45, 123, 5 from the top. With no selection, Delete takes 45.
    QTest::newRow("ohne Auswahl der neueste") << T{} << QStringList{wagen, puzzle} << 45;
    QTest::newRow("Ab wählt den neuesten") << T{Qt::Key_Down} << QStringList{wagen, puzzle} << 45;
    QTest::newRow("Ab, Ab") << T{Qt::Key_Down, Qt::Key_Down} << QStringList{jacke, puzzle} << 123;
    // Down moves one line per press and stops at the oldest, article 5, however many presses
    // follow.
    QTest::newRow("bis zum ältesten und darüber hinaus")
        << T{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
        << QStringList{jacke, wagen} << 5;
    QTest::newRow("Ab, Ab, Auf") << T{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                 << QStringList{wagen, puzzle} << 45;
    QTest::newRow("Auf wählt den neuesten") << T{Qt::Key_Up} << QStringList{wagen, puzzle} << 45;
    // Escape clears the selection, so Delete again takes the newest.
    QTest::newRow("Escape hebt die Auswahl auf")
        << T{Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape} << QStringList{wagen, puzzle} << 45;
    QTest::newRow("Steuercode nimmt den neuesten trotz Auswahl")
        << T{Qt::Key_Down, Qt::Key_Down, 0} << QStringList{wagen, puzzle} << 45;
}

void TestVewMain::zuruecknehmen()
{
    QFETCH(QList<int>, tasten);
    QFETCH(QStringList, bleiben);
    QFETCH(int, zurueck);

    Kasse k(true);
    // Scanned in the order 5, 123, 45, so 45 is on top.
    for (const char* code : {"000005\n", "000123\n", "000045\n"})
        k.scannen(QString::fromLatin1(code), 2);
    bool steuercode = false;
    for (int taste : tasten) {
        if (taste == 0)
            steuercode = true;
        else
            QTest::keyClick(k.w(), Qt::Key(taste));
    }
    if (steuercode)
        k.scannen(QStringLiteral("910001\n"), 2);
    else
        QTest::keyClick(k.w(), Qt::Key_Delete);
    QCOMPARE(k.zeilen(), bleiben);
    QCOMPARE(k.anzahl(), QStringLiteral("2 Artikel"));
    QCOMPARE(k.status(), kStatusVerkauf);
    // The controller's copy of the article is no longer marked sold.
    QVERIFY(!k.controller->BoersenArtikel->Suchen(zurueck)->Verkauft);
    QCOMPARE(k.meldungen.Texte(), QStringList());

    // Taken back, it can be sold again; the sale closes with what it holds.
    k.scannen(TVeoFormat::NummerText(zurueck) + QLatin1Char('\n'), 2);
    QCOMPARE(k.zeilen().size(), 3);
    QTest::keyClick(k.w(), Qt::Key_Space);
    // After Space every one of the three articles is on disk as sold, including the one scanned a
    // second time.
    for (int nummer : {5, 123, 45})
        QCOMPARE(k.gespeichert(nummer), 1);
}

// The money handed over: F6 asks the amount, a note's control code adds
// it; either closes an open sale first. "Gegeben" and "Rückgeld" stay in
// large type until the next customer's first scan, and the receipt shows them.
void TestVewMain::rueckgeld_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QStringList>("eingaben"); // "F6" or a scanned code
    QTest::addColumn<double>("dialog");        // the amount typed after F6; 0: cancelled
    QTest::addColumn<QString>("gegeben");      // shown afterwards; empty: hidden
    QTest::addColumn<QString>("rueckgeld");
    QTest::addColumn<QStringList>("meldungen");

    const QStringList keine;
    // F6 with 50.00 for the 22.50 sale leaves 27.50 change.
    QTest::newRow("F6 im Verkauf") << ImVerkauf << QStringList{"F6"} << 50.0 << "Gegeben 50.00"
                                   << "Rückgeld 27.50" << keine;
    QTest::newRow("Schein 50 schliesst den Verkauf")
        << ImVerkauf << QStringList{"920050\n"} << 0.0 << "Gegeben 50.00"
        << "Rückgeld 27.50" << keine;
    // 10 + 10 + 5 = 25.00 against 22.50 leaves 2.50 change.
    QTest::newRow("zwei Scheine zu 10, dann 5")
        << ImVerkauf << QStringList{"920010\n", "920010\n", "920005\n"} << 0.0 << "Gegeben 25.00"
        << "Rückgeld 2.50" << keine;
    // 20.00 is 2.50 short, shown as "Fehlt".
    QTest::newRow("zu wenig") << ImVerkauf << QStringList{"920020\n"} << 0.0 << "Gegeben 20.00"
                              << "Fehlt 2.50" << keine;
    // " " is Space: the sale is closed first, and the note is added afterwards.
    QTest::newRow("Schein 100 nach dem Abschluss")
        << ImVerkauf << QStringList{" ", "920100\n"} << 0.0 << "Gegeben 100.00"
        << "Rückgeld 77.50" << keine;
    // A dialog value of 0 leaves GegebenBetrag unset, so the amount dialog is cancelled and
    // nothing is shown.
    QTest::newRow("F6 abgebrochen") << ImVerkauf << QStringList{"F6"} << 0.0 << ""
                                    << "" << keine;
    // Without a sale, F6 and the note are both refused with kKeineArtikel.
    QTest::newRow("ohne Verkauf") << MitBoerse << QStringList{"F6", "920050\n"} << 50.0 << ""
                                  << "" << QStringList{kKeineArtikel, kKeineArtikel};
}

void TestVewMain::rueckgeld()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(QStringList, eingaben);
    QFETCH(double, dialog);
    QFETCH(QString, gegeben);
    QFETCH(QString, rueckgeld);
    QFETCH(QStringList, meldungen);

    auto k = kasseIm(ausgang);
    if (dialog > 0.0)
        k->partner.GegebenBetrag = dialog;
    for (const QString& e : eingaben) {
        if (e == QLatin1String("F6"))
            QTest::keyClick(k->w(), Qt::Key_F6);
        else if (e == QLatin1String(" "))
            QTest::keyClick(k->w(), Qt::Key_Space);
        else
            k->scannen(e, 2);
    }
    // Abholen, so that later reads start empty.
    QCOMPARE(k->meldungen.Abholen(), meldungen);
    const QWidget* zahlung = Komponente<QWidget>(k->fenster, "m_PanZahlung");
    // The payment panel is visible exactly when an amount is expected.
    QCOMPARE(zahlung->isVisible(), !gegeben.isEmpty());
    if (gegeben.isEmpty())
        return;
    QCOMPARE(Komponente<QLabel>(k->fenster, "m_LblGegeben")->text(), gegeben);
    QCOMPARE(Komponente<QLabel>(k->fenster, "m_LblRueckgeld")->text(), rueckgeld);
    QCOMPARE(k->total(), QStringLiteral("Total|22.50"));
    QCOMPARE(k->gespeichert(123), 1);
    BildAblegen(k->fenster.get(), QStringLiteral("kasse_rueckgeld"));

    // The receipt printed now shows what was handed over.
    k->aufrufe();
    QTest::keyClick(k->w(), Qt::Key_F1);
    QCOMPARE(k->aufrufe(),
             QStringList{"Quittung Frühlingsbörse Kinderkram: 123 gegeben " + gegeben.mid(8)});
    // Digits still go to the code display; the next customer's first
    // article hides the change.
    k->scannen(QStringLiteral("000045\n"), 2);
    QCOMPARE(k->zeilen(), QStringList{"Regenjacke Gr. 110|8.50"});
    QVERIFY(!zahlung->isVisible());
    // The new sale resets the controller's amount handed over to 0.
    QCOMPARE(k->controller->Gegeben, 0.0);
}

// The till shows what its shift took; the administrator hands over the
// cash box: the slip counts the shift's sales, the next shift starts at 0.
void TestVewMain::kassenwechsel()
{
    Kasse k(true);
    // The till name comes from the installation and prefixes the cash total label.
    const QString kasse = Installation::aktuell().Kasse();
    const QLabel* stand = Komponente<QLabel>(k.fenster, "m_LblKassenstand");
    QCOMPARE(stand->text(), kasse + QStringLiteral(": sFr. 0.00 seit Börsenbeginn"));
    k.scannen(QStringLiteral("000123\n"), 2);
    k.scannen(QStringLiteral("000005\n"), 2);
    // Open sales do not count toward the till's total.
    QCOMPARE(stand->text(), kasse + QStringLiteral(": sFr. 0.00 seit Börsenbeginn"));
    QTest::keyClick(k.w(), Qt::Key_Space);
    // Closing adds 22.50 + 12.00 = 34.50.
    QCOMPARE(stand->text(), kasse + QStringLiteral(": sFr. 34.50 seit Börsenbeginn"));
    // This leaves a sale open, which blocks the change that follows.
    k.scannen(QStringLiteral("000045\n"), 2);

    // Not while this till's sale is open.
    k.partner.LoginErgebnis = mrOk;
    QAction* wechsel = Komponente<QAction>(k.fenster, "m_ActKassenwechsel");
    wechsel->trigger();
    QCOMPARE(k.meldungen.Abholen(),
             QStringList{"Solange ein Verkauf nicht abgeschlossen ist, kann die Kasse nicht "
                         "gewechselt werden. Bitte schliessen Sie zuerst den Verkauf ab."});
    // Closing adds 8.50: two sales since the start, 43.00.
    QTest::keyClick(k.w(), Qt::Key_Space);
    k.aufrufe();

    // A slip that does not print is offered again.
    k.partner.SchichtzettelFehler = 1;
    wechsel->trigger();
    QCOMPARE(k.aufrufe(), (QStringList{"Login", "Schichtzettel nicht gedruckt",
                                       "Schichtzettel " + kasse + " #1: 2 Verkäufe 43.00"}));
    QCOMPARE(k.meldungen.Abholen(),
             QStringList{"Der Schichtzettel von " + kasse +
                         " wurde nicht gedruckt. Die Schicht "
                         "ist abgeschlossen: 2 Verkäufe, sFr. 43.00.\n\nSoll er noch einmal "
                         "gedruckt werden?"});
    // After the change the total starts again at 0.00, and the label no longer counts from the
    // bazaar start.
    QVERIFY2(stand->text().startsWith(kasse + QStringLiteral(": sFr. 0.00 seit ")),
             qPrintable(stand->text()));
    QVERIFY(!stand->text().endsWith(QStringLiteral("Börsenbeginn")));
    k.scannen(QStringLiteral("000047\n"), 2);
    QTest::keyClick(k.w(), Qt::Key_Space);
    // Only the new shift's sale of 47 (30.00) counts.
    QVERIFY2(stand->text().startsWith(kasse + QStringLiteral(": sFr. 30.00 seit ")),
             qPrintable(stand->text()));
    BildAblegen(k.fenster.get(), QStringLiteral("kasse_kassenstand"));
}

// A fast cashier scans the next labels while the display still shows the
// code before (its half second): no scan is lost or split.
void TestVewMain::scansWaehrendDerAnzeige_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("pauseMs"); // between the Enter of a code and the next code

    // Six rows: 2 or 3 codes, each with 0, 100 or 400 ms after the Enter.
    for (int anzahl : {2, 3})
        for (int pause : {0, 100, 400})
            QTest::addRow("%d Codes, %d ms dazwischen", anzahl, pause) << anzahl << pause;
}

void TestVewMain::scansWaehrendDerAnzeige()
{
    QFETCH(int, anzahl);
    QFETCH(int, pauseMs);

    const QStringList codes{"000123\n", "000045\n", "000005\n"};
    const QStringList aufrufe{"Code 0: 123", "Code 0: 45", "Code 0: 5"};
    const QStringList zeilen{"Holzpuzzle|12.00", "Regenjacke Gr. 110|8.50", "Kinderwagen|22.50"};
    Kasse k(true);
    int ab = 0;
    // Each code starts after the last key of the one before plus the pause. With a pause of 100:
    // the first code returns 56, so the second starts at 156 and returns 212, and the third starts
    // at 312.
    for (const QString& code : codes.mid(0, anzahl))
        ab = tastenPlanen(k.w(), code, ab) + pauseMs;
    // A five-second limit for all planned keys to be typed and sold.
    QTRY_COMPARE_WITH_TIMEOUT(k.zeilen().size(), anzahl, 5000);
    QTest::qWait(700); // a fragment would open the display once more
    QCOMPARE(k.aufrufe(), aufrufe.mid(0, anzahl));
    // Newest on top, so the last anzahl entries of zeilen.
    QCOMPARE(k.zeilen(), zeilen.mid(3 - anzahl));
    QCOMPARE(k.meldungen.Texte(), QStringList());
    // No display may remain open after the last code.
    QVERIFY(!k.anzeige->Offen());
    QCOMPARE(k.status(), kStatusVerkauf);
}

// The window is closed while the code display is open: the quit question
// follows the code and is answered like any message box.
void TestVewMain::beendenWaehrendCodeAnzeige_data()
{
    QTest::addColumn<QString>("vorher"); // typed before the close request
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("perTaste");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<bool>("offen");

    const QStringList verkauft{"Kinderwagen|22.50"};
    // Two digits before the close request, four more after it, all while the code display is open.
    QTest::newRow("Code wird getippt, Nein per Klick")
        << "00"
        << "0123\n"
        << Antwort::Nein << false << QStringList{kVerlassen} << verkauft << true;
    QTest::newRow("Code wird gezeigt, Nein per Taste")
        << "000123"
        << "\n"
        << Antwort::Nein << true << QStringList{kVerlassen} << verkauft << true;
    QTest::newRow("Code wird gezeigt, Ja im Verkauf")
        << "000123"
        << "\n"
        << Antwort::Ja << false << QStringList{kVerlassen, kNichtBeenden} << verkauft << true;
    // The unknown code is refused first; Yes to the quit question then closes the window with no
    // sale open.
    QTest::newRow("unbekannter Code, Ja beendet")
        << "000003"
        << "\n"
        << Antwort::Ja << true << QStringList{unbekannt("000003"), kVerlassen} << QStringList()
        << false;
}

void TestVewMain::beendenWaehrendCodeAnzeige()
{
    QFETCH(QString, vorher);
    QFETCH(QString, nachher);
    QFETCH(Antwort, antwort);
    QFETCH(bool, perTaste);
    QFETCH(QStringList, meldungen);
    QFETCH(QStringList, zeilen);
    QFETCH(bool, offen);

    Kasse k(true);
    EchteMeldungen echte(k.anzeige, antwort, perTaste);
    // The display's loop runs inside the first key: the rest is planned.
    const int ende = tastenPlanen(k.w(), vorher, 0);
    bool angezeigt = false;
    // 20 ms after the last planned key, notes whether the display is showing and sends the close
    // request as a window manager would.
    QTimer::singleShot(ende + 20, Qt::PreciseTimer, &k.melder, [&k, &angezeigt] {
        angezeigt = k.anzeige->isVisible();
        schliessenAnfordern(k.w());
    });
    // The rest of the code starts 60 ms after the last planned key, after the close request.
    tastenPlanen(k.w(), nachher, ende + 60);
    // Up to eight seconds for every box, since each answer waits 150 ms and more.
    QTRY_COMPARE_WITH_TIMEOUT(echte.Texte, meldungen, 8000);
    QVERIFY(angezeigt);
    QTRY_COMPARE(k.fenster->isVisible(), offen);
    QVERIFY(!echte.Haengt);
    // Each box appeared only after the code display had closed.
    QCOMPARE(echte.BeiOffenerAnzeige, QList<bool>(meldungen.size(), false));
    QCOMPARE(k.zeilen(), zeilen);
    // The sale is open exactly when a row remained.
    QCOMPARE(k.controller->VerkaufOffen, !zeilen.isEmpty());
}

// A message box that opens while the code display is open takes keys and
// clicks; the code is read in full afterwards.
void TestVewMain::meldungWaehrendCodeAnzeige_data()
{
    QTest::addColumn<bool>("perTaste");
    QTest::newRow("per Klick") << false;
    QTest::newRow("per Taste") << true;
}

void TestVewMain::meldungWaehrendCodeAnzeige()
{
    QFETCH(bool, perTaste);

    const QString text = QStringLiteral("Der Drucker hat kein Papier mehr");
    Kasse k(true);
    EchteMeldungen echte(k.anzeige, Antwort::Ok, perTaste);
    // Two digits open the code display, whose loop runs from then on.
    const int ende = tastenPlanen(k.w(), QStringLiteral("00"), 0);
    // 20 ms after the last digit, a box opens over the open display, and the rest of the code is
    // planned from that moment.
    QTimer::singleShot(ende + 20, &k.melder, [&k, text] {
        MeldungInformation(text);
        tastenPlanen(k.w(), QStringLiteral("0123\n"), 20); // the rest of the code
    });
    QTRY_COMPARE_WITH_TIMEOUT(k.zeilen(), QStringList{"Kinderwagen|22.50"}, 8000);
    QCOMPARE(echte.Texte, QStringList{text});
    QVERIFY(!echte.Haengt);
    // The single box came while the display was open.
    QCOMPARE(echte.BeiOffenerAnzeige, QList<bool>{true});
    QCOMPARE(k.aufrufe(), QStringList{"Code 0: 123"});
}

// A refusal's message box is not answered by a scanner's Enter: neither by
// a label scanned while it is open nor by an Enter typed while the program
// was busy and delivered after the box appeared. A key of the cashier's own
// answers it.
void TestVewMain::scanWaehrendMeldung_data()
{
    QTest::addColumn<bool>("gescannt"); // else: digits and Enter delivered late
    QTest::newRow("Etikett gescannt, während die Meldung offen ist") << true;
    QTest::newRow("Enter, das beim Warten getippt wurde") << false;
}

void TestVewMain::scanWaehrendMeldung()
{
    QFETCH(bool, gescannt);

    Kasse k(true);
    // Real message boxes are installed directly, and the previous Meldungen is restored after the
    // test.
    MessageBoxMeldungen boxen;
    Meldungen* vorher = Meldungen::installiert();
    Meldungen::setzen(&boxen);
    // The box runs its own loop inside the scan: everything is done by timers.
    QPointer<QMessageBox> box;
    QString text;
    bool offenNachScan = false, erzwungen = false;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, &uhr, [&] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Acts only on the first box: box is set once and never cleared, so later ticks return at
        // once.
        if (box || !b || !b->windowHandle() || !b->windowHandle()->isExposed())
            return;
        box = b;
        text = b->text();
        if (gescannt) {
            // A label is scanned into the box's window at 1 ms per key.
            ScannerStarten(b->windowHandle(), QStringLiteral("000045\n"), 1);
        } else {
            // Digit and Enter are sent straight to the box's focus widget with timestamps 3 ms
            // apart, the spacing of a scanner burst delivered late.
            QWidget* fokus = b->focusWidget() ? b->focusWidget() : b;
            const ulong t = 1000000;
            QKeyEvent ziffer(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
            ziffer.setTimestamp(t);
            QApplication::sendEvent(fokus, &ziffer);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            enter.setTimestamp(t + 3);
            QApplication::sendEvent(fokus, &enter);
        }
        // After 400 ms the box must still be open; a Return is then sent as the cashier's own
        // answer.
        QTimer::singleShot(400, &uhr, [&] {
            offenNachScan = box && box->isVisible();
            if (box) // the cashier's own Enter
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        // A box still open after three seconds is closed by force and flagged.
        QTimer::singleShot(3000, &uhr, [&] {
            if (box) {
                erzwungen = true;
                box->done(QMessageBox::Ok);
            }
        });
    });
    uhr.start(20);
    k.scannen(QStringLiteral("000003\n"), 1);
    // Waits until the text is recorded and the box is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty() && !box, 8000);
    uhr.stop();
    Meldungen::setzen(vorher);
    QCOMPARE(text, unbekannt("000003"));
    QVERIFY(offenNachScan);
    QVERIFY(!erzwungen);
    // Nothing was sold, so the scan during the box reached no sale.
    QCOMPARE(k.zeilen(), QStringList());
    k.scannen(QStringLiteral("000045\n"), 1);
    // After the box, the same label sells normally.
    QCOMPARE(k.zeilen(), QStringList{"Regenjacke Gr. 110|8.50"});
}

// A table that could not be read at start: the title names the file, and
// entering vendors or articles is refused with that reason.
void TestVewMain::ladefehlerImFenster()
{
    Kasse k(true, QStringLiteral("Artikel.db"));
    // The reason names the file in native separators, e.g. with backslashes on Windows.
    const QString grund = QStringLiteral("Die Datei „%1“ konnte beim Start nicht gelesen werden.")
                              .arg(QDir::toNativeSeparators(k.ordner.Datei("Artikel.db")));
    QCOMPARE(Komponente<QLabel>(k.fenster, "m_LblBoersenTitel")->text(), grund);
    // F2 and F3 are each refused with the reason followed by the explanation.
    for (const Qt::Key taste : {Qt::Key_F2, Qt::Key_F3}) {
        FensterTaste(k.fenster.get(), taste);
        const QStringList meldungen = k.meldungen.Abholen();
        QCOMPARE(meldungen.size(), 1);
        QVERIFY2(meldungen.first().startsWith(grund + QStringLiteral("\n\nSolange die Daten")),
                 qPrintable(meldungen.first()));
    }
    // No partner call was made: no dialog opened.
    QCOMPARE(k.aufrufe(), QStringList());
    // The title still shows the load error after the refusals.
    QCOMPARE(Komponente<QLabel>(k.fenster, "m_LblBoersenTitel")->text(), grund);
}

// Creates the application and runs every test function; the moc include supplies the code that
// Q_OBJECT needs.
QTEST_MAIN(TestVewMain)
#include "tst_VewMain.moc"
