// The article code display: keys typed at the checkout window while the
// display is open land in the display's field, it locks at six digits and
// closes by itself half a second later, or at once on Escape.

#include "sale/VedArtikelCodeAnzeige.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>

namespace {

// Stands in for the checkout window: it has the focus and counts the keys
// that reach it.
class Hauptfenster : public QWidget
{
public:
    int Tasten = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++Tasten; }
};

// What the field looked like when it reached six characters.
struct BeimSperren
{
    bool erreicht = false;
    QString text;
    bool feldAktiv = true;
    bool sichtbar = false;
    QWidget* aktivesFenster = nullptr;
    QElapsedTimer seither;
};

} // namespace

class TestVedArtikelCodeAnzeige : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tasten_data();
    void tasten();
    void tastenAnDasFeld();
    void naechsterCodeNachEscape();
    void aussehen();

private:
    // Runs the display with the first digit while the keys are typed at the
    // main window like a scanner does ('\x1b' Escape, '\b' Backspace, '\n'
    // Enter); returns when it has closed.
    void ausfuehren(int ersteZiffer, const QString& tasten);

    std::unique_ptr<Hauptfenster> m_Haupt;
    TVeDlgArtikelCodeAnzeige* m_Anzeige = nullptr; // owned by m_Haupt, its Qt parent
    BeimSperren m_Sperre;
    // Still locked when the display closed: it did not wait for its timer.
    bool m_GesperrtBeimSchliessen = false;
};

void TestVedArtikelCodeAnzeige::init()
{
    m_Haupt = std::make_unique<Hauptfenster>();
    m_Haupt->resize(400, 300);
    m_Haupt->show();
    m_Haupt->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Haupt.get()));
    m_Anzeige = new TVeDlgArtikelCodeAnzeige(m_Haupt.get());
    m_Sperre = BeimSperren{};
    // Connected after the display's own handler, so it sees the result.
    connect(Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer"), &QLineEdit::textChanged, this,
            [this](const QString& text) {
                if (m_Sperre.erreicht || text.size() < 6)
                    return;
                m_Sperre.erreicht = true;
                m_Sperre.text = text;
                m_Sperre.feldAktiv = Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->isEnabled();
                m_Sperre.sichtbar = m_Anzeige->isVisible();
                m_Sperre.aktivesFenster = QApplication::activeWindow();
                m_Sperre.seither.start();
            });
}

void TestVedArtikelCodeAnzeige::cleanup()
{
    m_Anzeige = nullptr;
    m_Haupt.reset();
}

void TestVedArtikelCodeAnzeige::ausfuehren(int ersteZiffer, const QString& tasten)
{
    // Closes a display that would otherwise never close.
    QTimer notbremse;
    notbremse.setSingleShot(true);
    connect(&notbremse, &QTimer::timeout, this,
            [this] { QTest::keyClick(m_Haupt->windowHandle(), Qt::Key_Escape); });
    notbremse.start(10000);
    ScannerStarten(m_Haupt->windowHandle(), tasten);
    m_Anzeige->Ausfuehren(ersteZiffer);
    m_GesperrtBeimSchliessen = !Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->isEnabled();
    QVERIFY(notbremse.isActive());
    QTRY_VERIFY(ScannerFertig());
}

void TestVedArtikelCodeAnzeige::tasten_data()
{
    QTest::addColumn<int>("erste");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<bool>("gesperrt"); // reached six digits and closed by itself
    QTest::addColumn<int>("weiter");    // keys handed on to the main window afterwards

    QTest::newRow("sechs Ziffern") << 0 << "00042"
                                   << "000042" << 42 << true << 0;
    QTest::newRow("Escape") << 5 << "\x1b"
                            << "5" << 5 << false << 0;
    QTest::newRow("Rücktaste, Escape") << 5 << "\b\x1b"
                                       << "0" << 0 << false << 0;
    QTest::newRow("Buchstaben und Punkt") << 1 << "a.Z-2\x1b"
                                          << "12" << 12 << false << 0;
    // A seventh digit in the same burst belongs to the code, which is then
    // no label's number.
    QTest::newRow("siebte Ziffer im selben Scan") << 1 << "234567"
                                                  << "1234567" << 0 << true << 0;
    // Enter before the sixth digit ends a code read short; the following
    // keys go to the checkout window.
    QTest::newRow("Enter vor der sechsten Ziffer") << 1 << "23\n456"
                                                   << "123" << 123 << false << 3;
    QTest::newRow("Enter des Scanners") << 3 << "00004\n"
                                        << "300004" << 300004 << true << 0;
    // The next scan while the code is shown: kept, in order, Enter too.
    QTest::newRow("nächster Scan während der halben Sekunde") << 3 << "00004\n000045\n"
                                                              << "300004" << 300004 << true << 7;
}

void TestVedArtikelCodeAnzeige::tasten()
{
    QFETCH(int, erste);
    QFETCH(QString, tasten);
    QFETCH(QString, feld);
    QFETCH(int, nummer);
    QFETCH(bool, gesperrt);
    QFETCH(int, weiter);

    ausfuehren(erste, tasten);

    QVERIFY(!m_Anzeige->isVisible());
    QCOMPARE(Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->text(), feld);
    QCOMPARE(m_Anzeige->Code(), feld);
    QCOMPARE(m_Anzeige->Nummer(), nummer);
    // The other keys belonged to the display, the Enter after the code too.
    QTest::qWait(50);
    QCOMPARE(m_Haupt->Tasten, weiter);
    QCOMPARE(m_Sperre.erreicht, gesperrt);
    if (gesperrt) {
        QCOMPARE(m_Sperre.text, feld.left(6));
        QVERIFY(!m_Sperre.feldAktiv);
        QVERIFY(m_Sperre.sichtbar);
        QVERIFY(!m_GesperrtBeimSchliessen);
        // The code stays readable for about half a second.
        QVERIFY2(m_Sperre.seither.elapsed() >= 400,
                 qPrintable(QString::number(m_Sperre.seither.elapsed())));
    }
    // The display never takes the focus from the checkout window. The
    // offscreen platform activates every window it shows, whatever its
    // hints; a real window system (xcb under Xvfb) honours them.
    QVERIFY(m_Anzeige->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (gesperrt)
            QCOMPARE(m_Sperre.aktivesFenster, m_Haupt.get());
        QCOMPARE(QApplication::activeWindow(), m_Haupt.get());
    }
    QTRY_VERIFY(Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->isEnabled());
}

// Keys sent to the display's own field go the same way.
void TestVedArtikelCodeAnzeige::tastenAnDasFeld()
{
    QLineEdit* feld = Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer");
    QTimer::singleShot(0, this, [feld] {
        QTest::keyClicks(feld, "1x2.345");
        QTest::keyClick(feld, Qt::Key_Return);
        QTest::keyClicks(feld, "9");
    });
    m_Anzeige->Ausfuehren(6);
    QCOMPARE(feld->text(), QString("612345"));
    QCOMPARE(m_Anzeige->Nummer(), 612345);
    QCOMPARE(m_Haupt->Tasten, 0);
}

// Escape right after the sixth digit closes at once; the next code, typed
// while the first one's half second still runs, is taken in full.
void TestVedArtikelCodeAnzeige::naechsterCodeNachEscape()
{
    ausfuehren(0, "00042\x1b");
    QCOMPARE(m_Anzeige->Nummer(), 42);
    QVERIFY(m_GesperrtBeimSchliessen);

    ausfuehren(7, "00001");
    QCOMPARE(Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->text(), QString("700001"));
    QCOMPARE(m_Anzeige->Nummer(), 700001);
    QCOMPARE(m_Haupt->Tasten, 0);
}

// Borderless, the field in 30 point type on light grey.
void TestVedArtikelCodeAnzeige::aussehen()
{
    QImage bild;
    QTimer::singleShot(0, this, [this, &bild] {
        bild = Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->grab().toImage();
        QTest::keyClick(m_Haupt->windowHandle(), Qt::Key_Escape);
    });
    m_Anzeige->Ausfuehren(3);
    QVERIFY(m_Anzeige->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(Komponente<QLineEdit>(m_Anzeige, "m_EdtNummer")->font().pointSize(), 30);
    QVERIFY(!bild.isNull());
    // Right of the centred digit, away from the frame.
    const QPoint frei(bild.width() - 8 * bild.devicePixelRatio(), bild.height() / 2);
    QCOMPARE(bild.pixelColor(frei), QColor(200, 200, 200));
}

QTEST_MAIN(TestVedArtikelCodeAnzeige)
#include "tst_VedArtikelCodeAnzeige.moc"
