// The settings dialog, the information dialog and the splash window, driven
// with real keys and clicks while they run modally. The settings go to the
// real settings store of a temporary data folder; printing goes to a
// recorder. With VEK_DOKUMENTE=<folder> each window is saved there as a
// picture.

#include "data/VeoRegistry.h"
#include "masterdata/VedAbout.h"
#include "masterdata/VedEinstellungen.h"
#include "masterdata/VedSplasScreen.h"
#include "platform/BerichtAusgabe.h"
#include "reports/VepSteuerCodes.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The stored setting, read through an object of its own from the file.
bool gespeichert()
{
    // A new registry object is made on each call, so the value is read back from the store at that
    // moment and not from anything the dialog holds. The tests call it both while the dialog is
    // open and after it closed.
    return TVeoRegistry().InitialenDruckenLesen();
}

// Closes a dialog the way named: "OK" / "Abbrechen" click the button,
// "Alt+O" / "Alt+A" press its access key, "Enter" / "Escape" a key.
void schliessen(TVeDlgEinstellungen& dlg, const QString& wie)
{
    // The string is matched exactly. A way not listed here records a failure through QFAIL, which
    // returns only from this helper.
    if (wie == QStringLiteral("OK"))
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
    else if (wie == QStringLiteral("Abbrechen"))
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    else if (wie == QStringLiteral("Alt+O"))
        FensterTaste(&dlg, Qt::Key_O, Qt::AltModifier);
    else if (wie == QStringLiteral("Alt+A"))
        FensterTaste(&dlg, Qt::Key_A, Qt::AltModifier);
    else if (wie == QStringLiteral("Enter"))
        FensterTaste(&dlg, Qt::Key_Return);
    else if (wie == QStringLiteral("Escape"))
        FensterTaste(&dlg, Qt::Key_Escape);
    else
        QFAIL(qPrintable(wie));
}

// More than a few colours: a picture, not an empty or single-coloured area.
int farben(const QPixmap& bild)
{
    // Only every seventh pixel in each direction is sampled. For a 420 × 283 picture that is 60 ×
    // 41 = 2460 samples, so the count can reach at most 2460. A null pixmap gives an empty image
    // and a count of 0.
    const QImage b = bild.toImage();
    QSet<QRgb> gesehen;
    for (int y = 0; y < b.height(); y += 7)
        for (int x = 0; x < b.width(); x += 7)
            gesehen.insert(b.pixel(x, y));
    return gesehen.size();
}

} // namespace

// QtTest runs every private slot as a test function. init and cleanup run around each of them and
// around each row of a _data table, so the fields below start fresh for every row.
class TestEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialenSpeichern_data();
    void initialenSpeichern();
    void liestBeiJedemZeigen();
    void regionUndStartplatz_data();
    void regionUndStartplatz();
    void steuercodesSofortDrucken_data();
    void steuercodesSofortDrucken();
    void druckerEinrichtenAendertNichts_data();
    void druckerEinrichtenAendertNichts();
    void einstellungenAufbau();

    void infoAufbau();
    void infoSchliessen_data();
    void infoSchliessen();

    void splash();

private:
    // Created in init and destroyed in cleanup, so every row works on a settings store of its own.
    std::unique_ptr<TestDatenordner> m_Ordner;
    // Gathers the messages the code under test shows. cleanup fails the row if any are left
    // uncollected.
    std::unique_ptr<TestMeldungen> m_Meldungen;
    // Every document handed to the redirected printing, in order. It is cleared in init and
    // checked both in tests that print and in tests that must not print.
    std::vector<TBerichtDokument> m_Gedruckt;
};

void TestEinstellungen::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
    m_Gedruckt.clear();
    // The recorder captures this and reports success by returning true. A test that wants a failed
    // print installs its own recorder, and cleanup removes it again.
    BerichtAusgabe::Umleiten([this](const TBerichtDokument& d) {
        m_Gedruckt.push_back(d);
        return true;
    });
}

void TestEinstellungen::cleanup()
{
    // OK in regionUndStartplatz puts a region in force. Setting Schweiz back keeps the next row's
    // check, that Schweiz is in force while the dialog is open, from depending on the row before.
    TVeoFormat::RegionSetzen(TVeoRegion::Schweiz);
    // An empty function ends the redirect, so nothing later calls the lambda that captures this.
    BerichtAusgabe::Umleiten({});
    // Every message a test provokes is collected by it; any other is a fault.
    const QStringList uebrig = m_Meldungen->Abholen();
    // Both are released before the check. QVERIFY2 returns from cleanup on failure, and releasing
    // them first means the folder is still removed when stray messages fail the row.
    m_Meldungen.reset();
    m_Ordner.reset();
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
}

void TestEinstellungen::initialenSpeichern_data()
{
    // Each row gives the stored value before (1 ticked, 0 unticked), how the box is toggled
    // ("Maus", "Leertaste", or empty for not at all), how the dialog is closed, the exec result
    // expected (1 for the accepting ways, 2 for the cancelling ones in these rows) and the stored
    // value afterwards.
    QTest::addColumn<int>("vorher"); // -1: nothing stored yet
    QTest::addColumn<QString>("umschalten");
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("nachher");

    QTest::newRow("abhaken, Abbrechen") << 1 << "Maus"
                                        << "Abbrechen" << 2 << true;
    QTest::newRow("abhaken, Escape") << 1 << "Leertaste"
                                     << "Escape" << 2 << true;
    QTest::newRow("abhaken, Alt+A") << 1 << "Maus"
                                    << "Alt+A" << 2 << true;
    QTest::newRow("abhaken, OK") << 1 << "Maus"
                                 << "OK" << 1 << false;
    QTest::newRow("abhaken, Enter") << 1 << "Leertaste"
                                    << "Enter" << 1 << false;
    QTest::newRow("abhaken, Alt+O") << 1 << "Maus"
                                    << "Alt+O" << 1 << false;
    QTest::newRow("nichts gespeichert, abhaken, Abbrechen") << -1 << "Maus"
                                                            << "Abbrechen" << 2 << true;
    // With nothing stored the box is shown ticked, since angezeigt below is true for -1, and OK
    // then stores that true.
    QTest::newRow("nichts gespeichert, OK") << -1 << ""
                                            << "OK" << 1 << true;
    QTest::newRow("0 gespeichert, OK") << 0 << ""
                                       << "OK" << 1 << false;
    QTest::newRow("0 gespeichert, ankreuzen, Abbrechen") << 0 << "Maus"
                                                         << "Abbrechen" << 2 << false;
    // Traced: 0 is stored, so the box opens unticked. The space key ticks it, Enter accepts with
    // result 1, and the store then reads true.
    QTest::newRow("0 gespeichert, ankreuzen, OK") << 0 << "Leertaste"
                                                  << "Enter" << 1 << true;
}

// The box shows the stored value; only OK writes the box's state, and the
// next show shows what is stored, not what the box held when it closed.
void TestEinstellungen::initialenSpeichern()
{
    QFETCH(int, vorher);
    QFETCH(QString, umschalten);
    QFETCH(QString, wie);
    QFETCH(int, ergebnis);
    QFETCH(bool, nachher);
    // For -1 nothing is written, so the row starts from the empty store of the fresh folder.
    if (vorher >= 0)
        QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(vorher == 1));
    // Only a stored 0 shows an unticked box. A stored 1 and an empty store both show it ticked.
    const bool angezeigt = vorher != 0;

    TVeDlgEinstellungen dlg;
    // Each observed value starts as the opposite of what is expected. If the callback never ran,
    // the comparisons below fail instead of passing on their start values.
    bool beimZeigen = !angezeigt;
    bool umgeschaltet = angezeigt;
    bool waehrendDesses = !angezeigt;
    // The callback must be registered before exec, which blocks until the dialog closes. It runs
    // while the dialog is the active modal window.
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        beimZeigen = Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->isChecked();
        if (umschalten == QStringLiteral("Maus"))
            Klicken(Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken"));
        else if (umschalten == QStringLiteral("Leertaste"))
            FensterTaste(&dlg, Qt::Key_Space); // the box has the focus
        umgeschaltet = Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->isChecked();
        waehrendDesses = gespeichert(); // nothing is written before closing
        schliessen(dlg, wie);
    });
    QCOMPARE(dlg.exec(), ergebnis);
    QCOMPARE(beimZeigen, angezeigt);
    // An empty way of toggling leaves the box as it was shown; either toggle flips it.
    QCOMPARE(umgeschaltet, umschalten.isEmpty() ? angezeigt : !angezeigt);
    QCOMPARE(waehrendDesses, angezeigt);
    QCOMPARE(gespeichert(), nachher);

    // Shown again: the stored value.
    bool wieder = !nachher;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        wieder = Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->isChecked();
        schliessen(dlg, QStringLiteral("Escape"));
    });
    // The same dialog object is shown a second time, so it has to reload the box from the store
    // rather than keep the state it closed with.
    QCOMPARE(dlg.exec(), 2);
    QCOMPARE(wieder, nachher);
    QCOMPARE(gespeichert(), nachher);
    // Ticking and closing print nothing.
    QVERIFY(m_Gedruckt.empty());
}

// A value written elsewhere while the dialog exists is what the next show
// offers.
void TestEinstellungen::liestBeiJedemZeigen()
{
    // One dialog object is shown three times. The first show finds nothing stored and offers true,
    // and OK writes true back. Each later show offers the value written between shows, and OK
    // writes it again unchanged, giving true, false, true.
    TVeDlgEinstellungen dlg;
    QList<bool> angezeigt;
    const auto zeigen = [&] {
        BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
            angezeigt.append(Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->isChecked());
            schliessen(dlg, QStringLiteral("OK"));
        });
        dlg.exec();
    };
    zeigen();
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(false));
    zeigen();
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(true));
    zeigen();
    QCOMPARE(angezeigt, (QList<bool>{true, false, true}));
}

void TestEinstellungen::regionUndStartplatz_data()
{
    QTest::addColumn<int>("vorherRegion"); // -1: nothing stored yet
    QTest::addColumn<int>("vorherPlatz");
    QTest::addColumn<int>("region");    // chosen with the arrow keys; -1: left alone
    QTest::addColumn<QString>("platz"); // typed; empty: left alone
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("nachherRegion");
    QTest::addColumn<int>("nachherPlatz");
    QTest::addColumn<int>("inKraft"); // the region of the amount texts afterwards

    // The region values double as positions in the combo box. The test presses Home and then Down
    // as many times as the value, so these rows rely on the enum matching the item order Schweiz,
    // Deutschland, Österreich checked in einstellungenAufbau.
    const int ch = int(TVeoRegion::Schweiz);
    const int de = int(TVeoRegion::Deutschland);
    const int at = int(TVeoRegion::Oesterreich);
    // With no region stored, the test expects the dialog to show the region of value 0, which is
    // how the shown name is computed below.
    QTest::newRow("nichts gespeichert, Deutschland und 5, OK") << -1 << 0 << de << "5"
                                                               << "OK" << de << 5 << de;
    QTest::newRow("Österreich und 23, Enter") << ch << 0 << at << "23"
                                              << "Enter" << at << 23 << at;
    QTest::newRow("Deutschland und 7, Abbrechen") << ch << 0 << de << "7"
                                                  << "Abbrechen" << ch << 0 << ch;
    QTest::newRow("Deutschland und 7, Escape") << ch << 2 << de << "7"
                                               << "Escape" << ch << 2 << ch;
    // 17 places are stored. Ctrl+A and typing "0" replace them, so 0 is written.
    QTest::newRow("zurück zur Schweiz, Bogen voll, Alt+O") << de << 17 << ch << "0"
                                                           << "Alt+O" << ch << 0 << ch;
    // OK takes what the dialog shows: the stored values.
    QTest::newRow("nichts geändert, OK") << at << 3 << -1 << ""
                                         << "OK" << at << 3 << at;
    // More than the sheet's last place cannot be typed: the 4 is refused.
    QTest::newRow("24 getippt") << ch << 0 << -1 << "24"
                                << "OK" << ch << 2 << ch;
}

// The region and the places gone on the partly used label sheet: the stored
// values at every show, chosen with the keyboard, written only by OK; the
// region is in force as soon as OK is pressed.
void TestEinstellungen::regionUndStartplatz()
{
    QFETCH(int, vorherRegion);
    QFETCH(int, vorherPlatz);
    QFETCH(int, region);
    QFETCH(QString, platz);
    QFETCH(QString, wie);
    QFETCH(int, nachherRegion);
    QFETCH(int, nachherPlatz);
    QFETCH(int, inKraft);
    // A region is written only when a value is given. The places are always written, so every row
    // starts from a known count.
    if (vorherRegion >= 0)
        QVERIFY(TVeoRegistry().RegionSchreiben(TVeoRegion(vorherRegion)));
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(vorherPlatz));

    TVeDlgEinstellungen dlg;
    QString regionGezeigt;
    int platzGezeigt = -1;
    QWidget* fokusPlatz = nullptr;
    QWidget* fokusRegion = nullptr;
    int waehrendDessen = -1;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        regionGezeigt = Komponente<QComboBox>(dlg, "m_CmbRegion")->currentText();
        platzGezeigt = Komponente<QSpinBox>(dlg, "m_SpeFehlendeEtiketten")->value();
        if (!platz.isEmpty()) {
            // Alt+F reaches the places field through the access key of its caption. The widget
            // that got the focus is kept to check this afterwards.
            FensterTaste(&dlg, Qt::Key_F, Qt::AltModifier);
            fokusPlatz = QApplication::focusWidget();
            // Ctrl+A selects the whole number so the typed digits replace it. Traced for "24": the
            // 2 replaces the selection, and the 4 would make 24, above the maximum of 23, so the
            // field keeps 2.
            ImFokusTaste(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), platz);
        }
        if (region >= 0) {
            // Alt+R reaches the region box the same way. Home selects the first item and each Down
            // the next one.
            FensterTaste(&dlg, Qt::Key_R, Qt::AltModifier);
            fokusRegion = QApplication::focusWidget();
            ImFokusTaste(Qt::Key_Home);
            for (int i = 0; i < region; ++i)
                ImFokusTaste(Qt::Key_Down);
        }
        // Read while the dialog is still open. cleanup set Schweiz back, and the stored region
        // written above is not expected to be in force yet.
        waehrendDessen = int(TVeoFormat::Region()); // nothing before closing
        schliessen(dlg, wie);
    });
    dlg.exec();
    QCOMPARE(waehrendDessen, int(TVeoRegion::Schweiz));

    // The shown item text is the region's name followed by " (" and a sample amount, so only its
    // start is compared. -1 maps to region 0, as in the data row.
    const QString gespeichert =
        TVeoFormat::RegionName(TVeoRegion(vorherRegion < 0 ? 0 : vorherRegion));
    QVERIFY2(regionGezeigt.startsWith(gespeichert + QStringLiteral(" (")),
             qPrintable(regionGezeigt));
    QCOMPARE(platzGezeigt, vorherPlatz);
    // The focus checks apply only where the keys were used; otherwise the pointers stay null.
    if (!platz.isEmpty())
        QCOMPARE(fokusPlatz, Komponente<QSpinBox>(dlg, "m_SpeFehlendeEtiketten"));
    if (region >= 0)
        QCOMPARE(fokusRegion, Komponente<QComboBox>(dlg, "m_CmbRegion"));
    QCOMPARE(int(TVeoRegistry().RegionLesen()), nachherRegion);
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), nachherPlatz);
    // Only rows closed by OK, Enter or Alt+O expect a region other than the reset Schweiz here.
    QCOMPARE(int(TVeoFormat::Region()), inKraft);
}

void TestEinstellungen::steuercodesSofortDrucken_data()
{
    QTest::addColumn<QString>("wie");
    // druckerOk is what the recorder returns for the printed sheet, that is, whether the print
    // succeeded.
    QTest::addColumn<bool>("druckerOk");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("nachher");

    // The box is unticked in every row before the sheet is printed. The stored value afterwards
    // therefore shows how the dialog closed: true for the cancelling ways, false for the accepting
    // ones.
    QTest::newRow("dann Abbrechen") << "Abbrechen" << true << 2 << true;
    QTest::newRow("dann Escape") << "Escape" << true << 2 << true;
    // The button clicked keeps the focus: Enter still means OK, not a
    // second sheet.
    QTest::newRow("dann Enter") << "Enter" << true << 1 << false;
    // A failed print is reported by the printing, not by the dialog.
    QTest::newRow("Druck misslingt, dann OK") << "OK" << false << 1 << false;
}

void TestEinstellungen::steuercodesSofortDrucken()
{
    QFETCH(QString, wie);
    QFETCH(bool, druckerOk);
    QFETCH(int, ergebnis);
    QFETCH(bool, nachher);
    // Replaces the recorder from init for this row only; cleanup removes it.
    BerichtAusgabe::Umleiten([this, druckerOk](const TBerichtDokument& d) {
        m_Gedruckt.push_back(d);
        return druckerOk;
    });

    // Wired as at start-up.
    TVepQrSteuerCodes steuerCodes;
    // steuerCodes is declared before dlg and so outlives it. The connection's context is dlg, so
    // the lambda referring to steuerCodes goes away with the dialog.
    TVeDlgEinstellungen dlg;
    QObject::connect(&dlg, &TVeDlgEinstellungen::SteuercodesAngefordert, &dlg,
                     [&steuerCodes] { steuerCodes.Drucken(); });
    size_t sofort = 0;
    bool offen = false;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        Klicken(Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")); // untick
        Klicken(Komponente<QPushButton>(dlg, "m_BtnSteuerCodes"));
        // Counted right after the click, while the dialog is still open. This shows the sheet is
        // printed at once, not on closing.
        sofort = m_Gedruckt.size();
        offen = dlg.isVisible();
        schliessen(dlg, wie);
    });
    QCOMPARE(dlg.exec(), ergebnis);
    QCOMPARE(sofort, size_t(1));
    QVERIFY(offen);
    // Still one after closing, so no way of closing prints a second sheet.
    QCOMPARE(m_Gedruckt.size(), size_t(1));
    QCOMPARE(gespeichert(), nachher);

    const TBerichtDokument& bogen = m_Gedruckt.front();
    QCOMPARE(bogen.titel, QStringLiteral("VEK-Steuercodes"));
    QCOMPARE(int(bogen.seiten.size()), 2); // the till's codes on the second page
    QStringList codes;
    // Only barcode elements of the first page are collected, in their order on the page.
    for (const TBerichtElement& e : bogen.seiten[0].elemente)
        if (e.art == TBerichtElement::Art::Strichcode)
            codes.append(e.text);
    QCOMPARE(codes, (QStringList{"900001", "900002", "900003", "900004"}));
}

void TestEinstellungen::druckerEinrichtenAendertNichts_data()
{
    QTest::addColumn<Qt::Key>("druckdialogTaste");

    QTest::newRow("Druckdialog abgebrochen") << Qt::Key_Escape;
    QTest::newRow("Druckdialog bestätigt") << Qt::Key_Return;
}

// The system's print dialog opens over the settings; whatever is chosen
// there, nothing is printed, stored or changed in the dialog.
void TestEinstellungen::druckerEinrichtenAendertNichts()
{
    QFETCH(Qt::Key, druckdialogTaste);
    // Without a printer the dialog offers printing to a file, and confirming
    // asks about that file first.
    if (druckdialogTaste == Qt::Key_Return && QPrinterInfo::defaultPrinter().isNull())
        QSKIP("Kein Standarddrucker eingerichtet");
    TVeDlgEinstellungen dlg;
    int druckdialoge = 0;
    QWidget* druckdialogEltern = nullptr;
    bool offen = false;
    bool haken = true;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        Klicken(Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")); // untick
        // The inner callback is registered before the click that opens the print dialog, since
        // that click blocks inside the print dialog's own modal loop.
        BeiAktivemDialog("QPrintDialog", [&](QWidget* druckdialog) {
            ++druckdialoge;
            // Its parent is kept to check that the print dialog opens over the settings dialog.
            druckdialogEltern = druckdialog->parentWidget();
            BildAblegen(druckdialog, QStringLiteral("druckdialog"));
            // Escape cancels the print dialog; Return confirms it with the default printer.
            FensterTaste(druckdialog, druckdialogTaste);
        });
        // Returns when the print dialog closed.
        Klicken(Komponente<QPushButton>(dlg, "m_BtnDruckerEinrichten"));
        offen = dlg.isVisible();
        // Read after the print dialog closed: the unticked box has to survive it.
        haken = Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->isChecked();
        schliessen(dlg, QStringLiteral("Abbrechen"));
    });
    QCOMPARE(dlg.exec(), 2);
    QCOMPARE(druckdialoge, 1);
    QCOMPARE(druckdialogEltern, &dlg);
    QVERIFY(offen);
    QVERIFY(!haken);
    // Nothing was stored beforehand and the dialog is cancelled. The true read here is therefore
    // the value of an empty store, as in initialenSpeichern.
    QVERIFY(gespeichert());
    QVERIFY(m_Gedruckt.empty());
}

// Caption, texts, OK as the default and the button column from top to
// bottom: OK, Abbrechen, a line, Drucker einrichten..., Steuercodes drucken.
void TestEinstellungen::einstellungenAufbau()
{
    TVeDlgEinstellungen dlg;
    QRect ok, abbrechen, linie, drucker, codes, haken;
    QWidget* fokus = nullptr;
    BeiAktivemDialog("TVeDlgEinstellungen", [&](QWidget*) {
        BildAblegen(&dlg, QStringLiteral("einstellungen"));
        ok = Komponente<QPushButton>(dlg, "m_BtnOk")->geometry();
        abbrechen = Komponente<QPushButton>(dlg, "m_BtnAbbrechen")->geometry();
        drucker = Komponente<QPushButton>(dlg, "m_BtnDruckerEinrichten")->geometry();
        codes = Komponente<QPushButton>(dlg, "m_BtnSteuerCodes")->geometry();
        haken = Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->geometry();
        // Every horizontal line frame is visited and the last one found is kept. With none, linie
        // stays a null rectangle and the check below fails.
        const QList<QFrame*> linien = dlg.findChildren<QFrame*>();
        for (QFrame* f : linien)
            if (f->frameShape() == QFrame::HLine)
                linie = f->geometry();
        // Taken while the dialog is shown: the box is expected to hold the initial focus.
        fokus = QApplication::focusWidget();
        schliessen(dlg, QStringLiteral("Escape"));
    });
    QCOMPARE(dlg.exec(), 2);

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken")->text(),
             QStringLiteral("&Initialen auf den Etiketten drucken"));
    QCOMPARE(Komponente<QPushButton>(dlg, "m_BtnOk")->text(), QStringLiteral("&OK"));
    QCOMPARE(Komponente<QPushButton>(dlg, "m_BtnAbbrechen")->text(), QStringLiteral("&Abbrechen"));
    QCOMPARE(Komponente<QPushButton>(dlg, "m_BtnDruckerEinrichten")->text(),
             QStringLiteral("&Drucker einrichten..."));
    QCOMPARE(Komponente<QPushButton>(dlg, "m_BtnSteuerCodes")->text(),
             QStringLiteral("&Steuercodes drucken"));
    QVERIFY(Komponente<QPushButton>(dlg, "m_BtnOk")->isDefault());
    QCOMPARE(fokus, Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken"));

    QVERIFY(!linie.isNull());
    // QRect::bottom() is the last row inside the rectangle. These strict comparisons therefore
    // only forbid overlap, and widgets that touch still pass.
    QVERIFY(ok.bottom() < abbrechen.top());
    QVERIFY(abbrechen.bottom() < linie.top());
    QVERIFY(linie.bottom() < drucker.top());
    QVERIFY(drucker.bottom() < codes.top());
    for (const QRect& r : {abbrechen, drucker, codes})
        QCOMPARE(r.left(), ok.left());
    // The line may stick out by at most 2 pixels on either side of the button column.
    QVERIFY(linie.left() >= ok.left() - 2 && linie.right() <= ok.right() + 2);
    // The box at the top left, beside the column; every text fits its widget.
    QVERIFY(haken.right() < ok.left());
    // The box's top may lie at most 5 pixels below OK's top.
    QVERIFY(haken.top() <= ok.top() + 5);
    // The region and the label place below the box, each under its caption.
    const QRect region = Komponente<QComboBox>(dlg, "m_CmbRegion")->geometry();
    const QRect platz = Komponente<QSpinBox>(dlg, "m_SpeFehlendeEtiketten")->geometry();
    QCOMPARE(Komponente<QLabel>(dlg, "m_LblRegion")->text(),
             QStringLiteral("&Region (Währung und Dezimalzeichen):"));
    QCOMPARE(Komponente<QLabel>(dlg, "m_LblFehlendeEtiketten")->text(),
             QStringLiteral("&Fehlende Etiketten auf dem angefangenen Bogen:"));
    QCOMPARE(Komponente<QComboBox>(dlg, "m_CmbRegion")->count(), 3);
    QCOMPARE(Komponente<QComboBox>(dlg, "m_CmbRegion")->itemText(0),
             QStringLiteral("Schweiz (sFr. 12.50)"));
    QCOMPARE(Komponente<QComboBox>(dlg, "m_CmbRegion")->itemText(1),
             QStringLiteral("Deutschland (€ 12,50)"));
    QCOMPARE(Komponente<QComboBox>(dlg, "m_CmbRegion")->itemText(2),
             QStringLiteral("Österreich (€ 12,50)"));
    QCOMPARE(Komponente<QSpinBox>(dlg, "m_SpeFehlendeEtiketten")->minimum(), 0);
    // The maximum of 23 is what refuses the typed 24 in regionUndStartplatz.
    QCOMPARE(Komponente<QSpinBox>(dlg, "m_SpeFehlendeEtiketten")->maximum(), 23);
    QVERIFY(haken.bottom() < platz.top());
    QVERIFY(platz.bottom() < region.top());
    for (const QRect& r : {region, platz})
        QVERIFY(r.right() < ok.left());
    // A label narrower than its size hint would cut its text. Each label must also end left of the
    // button column.
    for (QLabel* l : {Komponente<QLabel>(dlg, "m_LblRegion"),
                      Komponente<QLabel>(dlg, "m_LblFehlendeEtiketten")})
        QVERIFY2(l->width() >= l->sizeHint().width() && l->geometry().right() < ok.left(),
                 qPrintable(l->text()));
    // The explicit initializer_list type lets the braced list mix QCheckBox and QPushButton
    // pointers. A plain braced list of different pointer types cannot be deduced by the range-for.
    for (QAbstractButton* w : std::initializer_list<QAbstractButton*>{
             Komponente<QCheckBox>(dlg, "m_ChkInitialenDrucken"),
             Komponente<QPushButton>(dlg, "m_BtnOk"),
             Komponente<QPushButton>(dlg, "m_BtnAbbrechen"),
             Komponente<QPushButton>(dlg, "m_BtnDruckerEinrichten"),
             Komponente<QPushButton>(dlg, "m_BtnSteuerCodes")})
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->text()));
}

void TestEinstellungen::infoAufbau()
{
    TVeDlgAbout dlg;
    QString version;
    QRect bild, innen;
    // The labels are looked up before exec, so the same pointers serve inside the callback and for
    // the font checks afterwards.
    QList<QLabel*> zeilen{Komponente<QLabel>(dlg, "m_LblVekVersion"),
                          Komponente<QLabel>(dlg, "m_LblName"), Komponente<QLabel>(dlg, "Label1")};
    QList<bool> passen;
    BeiAktivemDialog("TVeDlgAbout", [&](QWidget*) {
        BildAblegen(&dlg, QStringLiteral("info"));
        version = Komponente<QLabel>(dlg, "m_LblVekVersion")->text();
        bild = Komponente<QLabel>(dlg, "m_ImgVek")->geometry();
        innen = dlg.rect();
        // A line passes only if it has text, is shown, is at least as wide as its size hint and
        // lies wholly inside the window.
        for (QLabel* z : zeilen)
            passen.append(!z->text().isEmpty() && z->isVisible() &&
                          z->width() >= z->sizeHint().width() &&
                          dlg.rect().contains(z->geometry()));
        FensterTaste(&dlg, Qt::Key_Escape);
    });
    // The result is not compared; Escape is the only way used here.
    dlg.exec();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Info"));
    QCOMPARE(version, QStringLiteral("VEK Version 1.00"));
    QCOMPARE(passen, (QList<bool>{true, true, true}));
    for (QLabel* z : zeilen)
        QCOMPARE(z->font().family(), QStringLiteral("Arial"));
    QCOMPARE(Komponente<QLabel>(dlg, "m_LblVekVersion")->font().pixelSize(), 24);
    QCOMPARE(Komponente<QLabel>(dlg, "Label1")->font().pixelSize(), 13);
    // The picture across the top, as wide as the window.
    QCOMPARE(bild, QRect(0, 0, 420, 283));
    QCOMPARE(innen.width(), 420);
    // More than 8 distinct colours among the sampled pixels shows that a real picture was loaded.
    QVERIFY(farben(Komponente<QLabel>(dlg, "m_ImgVek")->pixmap()) > 8);
    QCOMPARE(Komponente<QPushButton>(dlg, "m_BtnClose")->text(), QStringLiteral("&Schliessen"));
    QVERIFY(Komponente<QPushButton>(dlg, "m_BtnClose")->isDefault());
}

void TestEinstellungen::infoSchliessen_data()
{
    QTest::addColumn<QString>("wie");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Alt+S") << "Alt+S";
    QTest::newRow("Maus") << "Maus";
}

void TestEinstellungen::infoSchliessen()
{
    QFETCH(QString, wie);
    TVeDlgAbout dlg;
    // Twice: the dialog is reused, and the version line stays as it is.
    for (int mal = 0; mal < 2; ++mal) {
        QString version;
        BeiAktivemDialog("TVeDlgAbout", [&](QWidget*) {
            version = Komponente<QLabel>(dlg, "m_LblVekVersion")->text();
            // Each way is checked twice on the same object. "Maus" falls to the last branch and
            // clicks the close button.
            if (wie == QStringLiteral("Enter"))
                FensterTaste(&dlg, Qt::Key_Return);
            else if (wie == QStringLiteral("Escape"))
                FensterTaste(&dlg, Qt::Key_Escape);
            else if (wie == QStringLiteral("Alt+S"))
                FensterTaste(&dlg, Qt::Key_S, Qt::AltModifier);
            else
                Klicken(Komponente<QPushButton>(dlg, "m_BtnClose"));
        });
        dlg.exec();
        // exec has returned, so the dialog must be hidden again whichever way was used.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(version, QStringLiteral("VEK Version 1.00"));
    }
}

void TestEinstellungen::splash()
{
    // The splash window is not modal. It is shown directly, and the test waits until it is exposed
    // before taking its picture and measurements.
    TVeDlgSplash s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    BildAblegen(&s, QStringLiteral("splash"));
    const Qt::WindowFlags flaggen = s.windowFlags();
    QVERIFY(flaggen & Qt::FramelessWindowHint);
    QVERIFY(flaggen & Qt::WindowStaysOnTopHint);
    QVERIFY(s.isWindow());
    QCOMPARE(s.size(), QSize(414, 281));
    // Equal minimum and maximum sizes fix the window at 414 × 281.
    QCOMPARE(s.minimumSize(), s.maximumSize());
    QCOMPARE(s.cursor().shape(), Qt::WaitCursor);
    // The picture covers the window.
    QVERIFY(Komponente<QLabel>(s, "m_ImgSplash")->isVisible());
    // The label's rectangle must contain the whole window rectangle.
    QVERIFY(Komponente<QLabel>(s, "m_ImgSplash")->geometry().contains(s.rect()));
    QVERIFY(farben(Komponente<QLabel>(s, "m_ImgSplash")->pixmap()) > 8);
    // Without a primary screen the centring check is skipped. Otherwise the window's centre may
    // differ from the screen's by at most 2 pixels, summed over both axes.
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        QVERIFY((s.geometry().center() - bildschirm->geometry().center()).manhattanLength() <= 2);
}

// QTEST_MAIN supplies main and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEinstellungen)
#include "tst_Einstellungen.moc"
