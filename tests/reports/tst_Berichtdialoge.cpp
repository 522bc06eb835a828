// The dialogs of label printing and of the final settlement, driven with
// real clicks and keys while they run modally, and the controller's label
// flow through the real dialogs and the real label report, with the printer
// replaced by a recorder. With VEK_DOKUMENTE=<folder> each dialog is saved
// there as a picture.

#include "../support/Datenbank.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Uhr.h"
#include "reports/VedAnzahlEtiketten.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepEtikettenReport.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// How a dialog is closed, by name: "Maus:<object>" clicks a button, "Alt+X"
// presses an access key, "Enter" / "Escape" a key, "Schliessfeld" the
// window's close box.
void bedienen(QWidget* dialog, const QString& wie, const QMap<QString, QAbstractButton*>& knoepfe)
{
    // Dispatch goes by prefix. "Maus:" clicks the button stored under the rest of the string.
    // "Alt+" turns the letter into a key code by its offset from A: "Alt+N" gives 'N' - 'A' = 13,
    // so Key_A + 13 = Key_N. Only capital letters map correctly, since the offset assumes Qt's
    // letter keys run in order from Key_A. Any other string records a test failure and returns
    // from bedienen.
    if (wie.startsWith(QStringLiteral("Maus:")))
        Klicken(knoepfe.value(wie.mid(5)));
    else if (wie.startsWith(QStringLiteral("Alt+")))
        FensterTaste(dialog, Qt::Key(Qt::Key_A + (wie.at(4).unicode() - 'A')), Qt::AltModifier);
    else if (wie == QStringLiteral("Enter"))
        FensterTaste(dialog, Qt::Key_Return);
    else if (wie == QStringLiteral("Escape"))
        FensterTaste(dialog, Qt::Key_Escape);
    else if (wie == QStringLiteral("Schliessfeld"))
        dialog->close();
    else
        QFAIL(qPrintable(wie));
}

// Articles 1..n, without vendors; owns them.
struct Artikel
{
    // The stock the constructor fills; etikettenAblauf passes it to the controller as the articles
    // to label.
    TVeoArtikelBestand liste;
    explicit Artikel(int n)
    {
        // Numbering starts at 1, so etikettenAblauf can expect the first code "000001" and the
        // last to be n padded to six digits. With n of zero or less the stock stays empty.
        for (int i = 1; i <= n; ++i) {
            TVeoArtikel* a = liste.NeuerArtikel();
            a->ArtikelNummer = i;
            a->Beschreibung = QStringLiteral("Artikel %1").arg(i);
            a->Preis = i;
        }
    }
    // The stock is emptied when the helper leaves scope, after the controller has printed from it.
    ~Artikel() { liste.Leeren(); }
};

} // namespace

// init builds a fresh data folder, message recorder and fixed clock for every test function;
// cleanup tears them down again.
class TestBerichtdialoge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void etikettenDialog_data();
    void etikettenDialog();
    void etikettenDialogFokus();
    void anzahlDialog_data();
    void anzahlDialog();
    void schlussabrechnungZahlen_data();
    void schlussabrechnungZahlen();
    void schlussabrechnungKnoepfe_data();
    void schlussabrechnungKnoepfe();
    void etikettenAblauf_data();
    void etikettenAblauf();
    void vorschau();

private:
    // A new data folder for each test function, released in cleanup after the message check.
    std::unique_ptr<TestDatenordner> m_Ordner;
    // Collects the messages shown during a test; cleanup fails the test if any are left.
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestBerichtdialoge::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
    // A fixed "now" keeps any date the dialogs or reports take from the clock the same on every
    // run.
    Uhr::festsetzen(QDateTime(QDate(2026, 11, 21), QTime(17, 45)));
}

void TestBerichtdialoge::cleanup()
{
    // Drops the print redirect that etikettenAblauf and vorschau install. Their lambdas capture
    // local lists by reference, which are gone once the test returns.
    BerichtAusgabe::Umleiten({});
    // Any message raised during the test counts as a failure, and its texts become the failure
    // message.
    QVERIFY2(m_Meldungen->Texte().isEmpty(), qPrintable(m_Meldungen->Texte().join('\n')));
    m_Meldungen.reset();
    m_Ordner.reset();
    Uhr::festsetzen({});
}

void TestBerichtdialoge::etikettenDialog_data()
{
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("ergebnis");

    // Results 10, 11 and 12 stand for the three sheet buttons. Every way of closing (button,
    // access key, Escape, close box) must give the same 3.
    QTest::newRow("Neuer Bogen, Maus") << "Maus:neu" << 10;
    QTest::newRow("Neuer Bogen, Alt+N") << "Alt+N" << 10;
    // Enter works without a click only because Neuer Bogen holds the focus when the dialog is
    // shown, as etikettenDialogFokus checks.
    QTest::newRow("Neuer Bogen, Enter im Fokus") << "Enter" << 10;
    QTest::newRow("Angefangener Bogen, Maus") << "Maus:angefangen" << 11;
    QTest::newRow("Angefangener Bogen, Alt+A") << "Alt+A" << 11;
    QTest::newRow("Benutzerdefiniert, Maus") << "Maus:benutzer" << 12;
    QTest::newRow("Benutzerdefiniert, Alt+B") << "Alt+B" << 12;
    QTest::newRow("Schliessen, Maus") << "Maus:schliessen" << 3;
    QTest::newRow("Schliessen, Alt+S") << "Alt+S" << 3;
    QTest::newRow("Escape") << "Escape" << 3;
    QTest::newRow("Schliessfeld") << "Schliessfeld" << 3;
}

void TestBerichtdialoge::etikettenDialog()
{
    QFETCH(QString, wie);
    QFETCH(int, ergebnis);

    TVeDlgEtikettenDrucken dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Etiketten drucken"));
    const QMap<QString, QAbstractButton*> knoepfe{
        {"neu", Komponente<QToolButton>(dlg, "m_BtnNeuerBogen")},
        {"angefangen", Komponente<QToolButton>(dlg, "m_BtnAngefangenerBogen")},
        {"benutzer", Komponente<QToolButton>(dlg, "m_BtnBenutzerdefiniert")},
        {"schliessen", Komponente<QPushButton>(dlg, "m_BtnSchliessen")}};
    // A first showing that ends with a picture button must not carry its
    // value into the next one.
    BeiAktivemDialog("TVeDlgEtikettenDrucken",
                     [&](QWidget*) { Klicken(Komponente<QToolButton>(dlg, "m_BtnNeuerBogen")); });
    // The first showing leaves a result of 10 behind; the second showing then proves that, for
    // example, Escape still yields 3 and not a stale 10.
    QCOMPARE(dlg.exec(), 10);
    BeiAktivemDialog("TVeDlgEtikettenDrucken", [&](QWidget* w) {
        BildAblegen(w, QStringLiteral("etiketten_drucken"));
        bedienen(w, wie, knoepfe);
    });
    // The handler for the second showing is armed only after the first exec has returned, so each
    // handler serves exactly one showing.
    QCOMPARE(dlg.exec(), ergebnis);
}

void TestBerichtdialoge::etikettenDialogFokus()
{
    // "Neuer Bogen" has the focus at every showing; Tab goes on in the order
    // Angefangener Bogen, Benutzerdefiniert, Schliessen.
    TVeDlgEtikettenDrucken dlg;
    // Two rounds: the first ends with the focus moved away from the default button, so the second
    // round checks that showing the dialog resets the focus.
    for (int mal = 0; mal < 2; ++mal) {
        QList<QWidget*> fokus;
        BeiAktivemDialog("TVeDlgEtikettenDrucken", [&](QWidget* w) {
            // Records the focus at showing and after each of four Tabs: five entries. The fourth
            // Tab wraps from Schliessen back to Neuer Bogen.
            fokus << QApplication::focusWidget();
            for (int i = 0; i < 4; ++i) {
                FensterTaste(w, Qt::Key_Tab);
                fokus << QApplication::focusWidget();
            }
            FensterTaste(w, Qt::Key_Tab); // leaves the focus on Angefangener Bogen
            FensterTaste(w, Qt::Key_Escape);
        });
        // 3 is the result when the dialog is closed without choosing a sheet.
        QCOMPARE(dlg.exec(), 3);
        QCOMPARE(fokus, (QList<QWidget*>{Komponente<QToolButton>(dlg, "m_BtnNeuerBogen"),
                                         Komponente<QToolButton>(dlg, "m_BtnAngefangenerBogen"),
                                         Komponente<QToolButton>(dlg, "m_BtnBenutzerdefiniert"),
                                         Komponente<QPushButton>(dlg, "m_BtnSchliessen"),
                                         Komponente<QToolButton>(dlg, "m_BtnNeuerBogen")}));
    }
}

void TestBerichtdialoge::anzahlDialog_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<int>("anzahl");

    // Result 1 means accepted and 2 means cancelled; the last column is what AnzahlLesen reports
    // afterwards.
    QTest::newRow("OK mit der Maus") << "7"
                                     << "Maus:ok" << 1 << 7;
    QTest::newRow("Enter") << "15"
                           << "Enter" << 1 << 15;
    // An empty field reads as 0; Alt+O is the OK button's access key.
    QTest::newRow("nichts eingegeben") << ""
                                       << "Alt+O" << 1 << 0;
    // A sheet has 24 places: the field takes no more than 23, the second
    // digit of 30 is refused, the arrow key stops at 23.
    QTest::newRow("30 geht nicht") << "30"
                                   << "Maus:ok" << 1 << 3;
    // Types "2", "2", then Up twice: 22 becomes 23, and the second Up stays at 23.
    QTest::newRow("Pfeil hoch bis 23") << "22↑↑"
                                       << "Maus:ok" << 1 << 23;
    // Cancelling still leaves the typed 7 in the field; AnzahlLesen reports it whatever the
    // result.
    QTest::newRow("Abbrechen") << "7"
                               << "Maus:abbrechen" << 2 << 7;
    QTest::newRow("Escape") << "7"
                            << "Escape" << 2 << 7;
}

void TestBerichtdialoge::anzahlDialog()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, wie);
    QFETCH(int, ergebnis);
    QFETCH(int, anzahl);

    TVeDlgAnzahlEtiketten dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Fehlende Etiketten"));
    // A value set before showing; the check on beimZeigen below requires the dialog to reset it to
    // 0 when shown.
    Komponente<QSpinBox>(dlg, "m_EdtAnzahl")->setValue(9); // left from an earlier showing
    bool fokus = false;
    int beimZeigen = -1;
    BeiAktivemDialog("TVeDlgAnzahlEtiketten", [&](QWidget* w) {
        BildAblegen(w, QStringLiteral("fehlende_etiketten"));
        beimZeigen = Komponente<QSpinBox>(dlg, "m_EdtAnzahl")->value();
        fokus = Komponente<QSpinBox>(dlg, "m_EdtAnzahl")->hasFocus();
        // Each character becomes one key press on the focused widget, with '↑' standing for the Up
        // arrow key.
        for (const QChar z : eingabe)
            if (z == u'↑')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            else
                QTest::keyClick(QApplication::focusWidget(), z.toLatin1());
        bedienen(w, wie,
                 {{"ok", Komponente<QPushButton>(dlg, "m_BtnOk")},
                  {"abbrechen", Komponente<QPushButton>(dlg, "m_BtnAbbrechen")}});
    });
    QCOMPARE(dlg.exec(), ergebnis);
    QCOMPARE(beimZeigen, 0);
    QVERIFY(fokus);
    QCOMPARE(dlg.AnzahlLesen(), anzahl);
}

void TestBerichtdialoge::schlussabrechnungZahlen_data()
{
    QTest::addColumn<double>("prozent");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<bool>("ohneAnbieter");
    QTest::addColumn<QStringList>("werte");

    const QString tag = TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(QDate(2026, 11, 14)));
    // Sales 53.00 = 30 + 20 + 3; five articles offered, three sold, two left.
    QTest::newRow("Beispiel") << 10.0 << 5.0 << false
                              << QStringList{"Herbstbörse", tag, "10", "5.00", "53.00",
                                             "13.30",       "5", "3",  "2"};
    // With 5 % and no fixed amount, the profit is 5 % of 53.00 = 2.65.
    QTest::newRow("5 Prozent") << 5.0 << 0.0 << false
                               << QStringList{"Herbstbörse", tag, "5", "0.00", "53.00",
                                              "2.65",        "5", "3", "2"};
    // An article whose vendor was deleted counts, without fixed levy.
    QTest::newRow("Artikel ohne Anbieter")
        << 10.0 << 5.0 << true
        << QStringList{"Herbstbörse", tag, "10", "5.00", "63.00", "14.30", "6", "4", "2"};
}

void TestBerichtdialoge::schlussabrechnungZahlen()
{
    QFETCH(double, prozent);
    QFETCH(double, betrag);
    QFETCH(bool, ohneAnbieter);
    QFETCH(QStringList, werte);

    // X sold 30.00 and 20.00, Y nothing, Z 3.00 and kept one article.
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    TVeoPersonen* v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = personen.NeuePerson();
        v[i]->PersonenNummer = i + 1;
    }
    // Each entry is a price, a sold flag and an index into v, giving the article's vendor.
    const struct
    {
        double preis;
        bool verkauft;
        int anbieter;
    } daten[] = {{30, true, 0}, {20, true, 0}, {12.5, false, 1}, {3, true, 2}, {7, false, 2}};
    for (const auto& d : daten) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Preis = d.preis;
        a->Verkauft = d.verkauft;
        a->Anbieter = v[d.anbieter];
    }
    // This article never gets an Anbieter, so it stands for one whose vendor no longer exists.
    if (ohneAnbieter) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Preis = 10;
        a->Verkauft = true;
    }
    TVeoBoersenInfo info;
    info.Titel = QStringLiteral("Herbstbörse");
    info.BoersenDatum = TVeoFormat::AlsDatum(QDate(2026, 11, 14));
    info.AbgabeProzent = prozent;
    info.AbgabeBetrag = betrag;

    TVeDlgSchlussabrechnung dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Börsenabschluss"));
    const QList<QLabel*> felder{
        Komponente<QLabel>(dlg, "m_LblName"),         Komponente<QLabel>(dlg, "m_LblDatum"),
        Komponente<QLabel>(dlg, "m_LblProzent"),      Komponente<QLabel>(dlg, "m_LblBetrag"),
        Komponente<QLabel>(dlg, "m_LblUmsatz"),       Komponente<QLabel>(dlg, "m_LblGewinn"),
        Komponente<QLabel>(dlg, "m_LblAngeboten"),    Komponente<QLabel>(dlg, "m_LblVerkauft"),
        Komponente<QLabel>(dlg, "m_LblNichtVerkauft")};
    QStringList gezeigt;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        BildAblegen(w, QStringLiteral("boersenabschluss"));
        for (QLabel* l : felder)
            gezeigt << l->text();
        FensterTaste(w, Qt::Key_Escape);
    });
    // Escape closes the dialog with 2; the labels were read while it was still open.
    QCOMPARE(dlg.Anzeigen(info, artikel), 2);
    QCOMPARE(gezeigt, werte);

    // The figures are those of the moment the dialog is shown.
    artikel.Artikel(2)->Verkauft = true;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        gezeigt = {Komponente<QLabel>(dlg, "m_LblUmsatz")->text(),
                   Komponente<QLabel>(dlg, "m_LblVerkauft")->text()};
        FensterTaste(w, Qt::Key_Escape);
    });
    dlg.Anzeigen(info, artikel);
    const TVeoFormat format;
    // The second showing must count it: sales 53.00 + 12.50 = 65.50 and sold 3 + 1 = 4 in the
    // first row.
    QCOMPARE(gezeigt, (QStringList{format.PreisText(werte[4].toDouble() + 12.5),
                                   QString::number(werte[7].toInt() + 1)}));
    artikel.Leeren();
    personen.Leeren();
}

void TestBerichtdialoge::schlussabrechnungKnoepfe_data()
{
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("ergebnis");

    // Enter confirms only because m_BtnOk is the default button, which the test asserts before
    // showing.
    QTest::newRow("Enter: Börse abschliessen") << "Enter" << 1;
    QTest::newRow("Börse abschliessen, Maus") << "Maus:ok" << 1;
    QTest::newRow("Alt+B") << "Alt+B" << 1;
    QTest::newRow("Abbrechen, Maus") << "Maus:abbrechen" << 2;
    QTest::newRow("Escape") << "Escape" << 2;
    QTest::newRow("Schliessfeld") << "Schliessfeld" << 2;
}

void TestBerichtdialoge::schlussabrechnungKnoepfe()
{
    QFETCH(QString, wie);
    QFETCH(int, ergebnis);

    TVeoBoersenInfo info;
    TVeoArtikelBestand artikel;
    TVeDlgSchlussabrechnung dlg;
    QVERIFY(Komponente<QPushButton>(dlg, "m_BtnOk")->isDefault());
    int vorschauen = 0;
    bool offenBeiVorschau = false;
    // Counts the preview requests and records whether the dialog was still visible when one
    // arrived.
    QObject::connect(&dlg, &TVeDlgSchlussabrechnung::VorschauAngefordert, &dlg, [&] {
        ++vorschauen;
        offenBeiVorschau = dlg.isVisible();
    });
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        // The preview leaves the dialog open, by mouse and by its access key
        // (which clicks a moment later, as a button pressed by a shortcut).
        Klicken(Komponente<QPushButton>(dlg, "m_BtnDrucken"));
        // The access key's click comes a moment later, so the next line waits up to 2000 ms for
        // the second request. Its result is ignored because the count is compared after exec.
        FensterTaste(w, Qt::Key_V, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return vorschauen == 2; }, 2000); // counted below
        // The preview button took the focus when clicked; moving it back to OK makes Enter act as
        // it would at showing.
        Komponente<QPushButton>(dlg, "m_BtnOk")->setFocus();          // where it was when shown
        bedienen(w, wie,
                 {{"ok", Komponente<QPushButton>(dlg, "m_BtnOk")},
                  {"abbrechen", Komponente<QPushButton>(dlg, "m_BtnAbbrechen")}});
    });
    QCOMPARE(dlg.Anzeigen(info, artikel), ergebnis);
    QCOMPARE(vorschauen, 2);
    QVERIFY(offenBeiVorschau);
}

void TestBerichtdialoge::etikettenAblauf_data()
{
    QTest::addColumn<int>("vorher");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("anzahl"); // typed into "Fehlende Etiketten", then OK; "-": cancel
    QTest::addColumn<int>("artikel");
    // Places are numbered 0 to 23 on each 24-place sheet. "nachher" is the next free place left on
    // the last sheet: 22 + 5 = 27 labels of places, 27 - 24 = 3, and the last label lands at
    // "1:2". 10 + 14 fills the sheet exactly, so 0 is stored.
    QTest::addColumn<QStringList>("plaetze"); // "sheet:place" of the first and last label
    QTest::addColumn<int>("nachher");

    QTest::newRow("neuer Bogen, 5") << 7 << "Alt+N"
                                    << "" << 5 << QStringList{"0:0", "0:4"} << 5;
    QTest::newRow("angefangener Bogen, 22 + 5") << 22 << "Maus:angefangen"
                                                << "" << 5 << QStringList{"0:22", "1:2"} << 3;
    QTest::newRow("benutzerdefiniert, 10 + 14") << 7 << "Maus:benutzer"
                                                << "10" << 14 << QStringList{"0:10", "0:23"} << 0;
    // A cancelled count dialog or a closed sheet dialog prints nothing and keeps the stored 7.
    QTest::newRow("benutzerdefiniert abgebrochen") << 7 << "Maus:benutzer"
                                                   << "-" << 5 << QStringList{} << 7;
    QTest::newRow("Schliessen") << 7 << "Escape"
                                << "" << 5 << QStringList{} << 7;
}

void TestBerichtdialoge::etikettenAblauf()
{
    QFETCH(int, vorher);
    QFETCH(QString, knopf);
    QFETCH(QString, anzahl);
    QFETCH(int, artikel);
    QFETCH(QStringList, plaetze);
    QFETCH(int, nachher);

    m_Ordner->Modul();
    // Seeds the stored count of missing labels, as left by an earlier print.
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(vorher));
    TVeDlgEtikettenDrucken etikettenDialog;
    TVeDlgAnzahlEtiketten anzahlDialog;
    TVepQrEtikettenReport bericht;
    TVeoProgrammPartner partner;
    // The controller reaches the real dialogs and the real label report through the partner.
    partner.EtikettenDialogFenster = &etikettenDialog;
    partner.AnzahlEtiketten = &anzahlDialog;
    partner.EtikettenReport = &bericht;
    TVeoController controller(Datenbank(), partner);
    QList<TBerichtDokument> gedruckt;
    // Documents go into gedruckt instead of to a printer; returning true reports the print as
    // successful.
    BerichtAusgabe::Umleiten([&](const TBerichtDokument& d) {
        gedruckt.append(d);
        return true;
    });

    // The handler for the count dialog is armed from inside the label dialog's handler, before the
    // button that opens the count dialog is pressed.
    BeiAktivemDialog("TVeDlgEtikettenDrucken", [&](QWidget* w) {
        if (!anzahl.isEmpty())
            BeiAktivemDialog("TVeDlgAnzahlEtiketten", [&](QWidget* a) {
                if (anzahl == QStringLiteral("-")) {
                    FensterTaste(a, Qt::Key_Escape);
                    return;
                }
                // The count field holds the focus when the dialog is shown, so typing goes to it.
                QTest::keyClicks(QApplication::focusWidget(), anzahl);
                Klicken(Komponente<QPushButton>(anzahlDialog, "m_BtnOk"));
            });
        // This map has no "neu" entry; the new-sheet row uses Alt+N and the closing row uses
        // Escape, neither of which needs a button.
        bedienen(
            w, knopf,
            {{"angefangen", Komponente<QToolButton>(etikettenDialog, "m_BtnAngefangenerBogen")},
             {"benutzer", Komponente<QToolButton>(etikettenDialog, "m_BtnBenutzerdefiniert")}});
    });
    Artikel liste(artikel);
    // Runs the whole modal flow; the handlers armed above answer both dialogs.
    controller.EtikettenAusgeben(liste.liste);

    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), nachher);
    if (plaetze.isEmpty()) {
        QVERIFY(gedruckt.isEmpty());
        return;
    }
    QCOMPARE(gedruckt.size(), 1);
    const TBerichtDokument& d = gedruckt.first();
    QCOMPARE(d.titel, QStringLiteral("VEK-Etiketten"));
    // The labels in order: the first and the last one at their places.
    QStringList wo;
    QStringList codes;
    for (int s = 0; s < int(d.seiten.size()); ++s)
        for (const TBerichtElement& e : d.seiten[s].elemente)
            if (e.art == TBerichtElement::Art::Strichcode) {
                // The column comes from the left edge and the row from the top: rows start at
                // 12.17 mm and are 37.04 mm apart. For example, a code at top 86.25 in the middle
                // column gives row 2, so place 3 * 2 + 1 = 7.
                const int spalte = e.mm.left() < 70 ? 0 : (e.mm.left() < 140 ? 1 : 2);
                wo << QStringLiteral("%1:%2").arg(s).arg(3 * qRound((e.mm.top() - 12.17) / 37.04) +
                                                         spalte);
                codes << e.text;
            }
    // One code per article, in article order, zero-padded to six digits.
    QCOMPARE(codes.size(), artikel);
    QCOMPARE(codes.first(), QStringLiteral("000001"));
    QCOMPARE(codes.last(), QStringLiteral("%1").arg(artikel, 6, 10, QLatin1Char('0')));
    QCOMPARE((QStringList{wo.first(), wo.last()}), plaetze);
}

// The preview shows the document of its own run, made once; printing from
// it (Ctrl+P) makes the document anew.
void TestBerichtdialoge::vorschau()
{
    // erzeugt counts the generator's calls, and "Lauf n" stamps each document with the run that
    // made it.
    int erzeugt = 0;
    const auto erzeugen = [&erzeugt] {
        ++erzeugt;
        TBerichtAufbau aufbau(QStringLiteral("VEK-Probe"), {10, 10, 10, 10});
        TBerichtBand band(20.0, 100.0);
        band.text(0, 0, QStringLiteral("Lauf %1").arg(erzeugt))
            .strichcode(0, 6, QStringLiteral("000042"), 10.0);
        aufbau.band(band);
        return aufbau.fertig();
    };
    QList<TBerichtDokument> gedruckt;
    BerichtAusgabe::Umleiten([&](const TBerichtDokument& d) {
        gedruckt.append(d);
        return true;
    });
    QString titel;
    int beimZeigen = 0;
    BeiAktivemDialog("TBerichtVorschau", [&](QWidget* dialog) {
        titel = dialog->windowTitle();
        // The run count is taken at showing, so it shows how many documents existed before the
        // preview appeared.
        beimZeigen = erzeugt;
        BildAblegen(dialog, QStringLiteral("vorschau"));
        FensterTaste(dialog, Qt::Key_P, Qt::ControlModifier);
        FensterTaste(dialog, Qt::Key_Escape);
    });
    // The preview is opened with a null parent.
    BerichtAusgabe::Vorschau(erzeugen, nullptr);
    QCOMPARE(titel, QStringLiteral("Vorschau – VEK-Probe"));
    // One run before showing means the preview built its document once.
    QCOMPARE(beimZeigen, 1);
    QCOMPARE(gedruckt.size(), 1);
    // The printed document is "Lauf 2", not the previewed "Lauf 1": printing called the generator
    // a second time.
    QCOMPARE(gedruckt[0].texte(0), QStringList{QStringLiteral("Lauf 2")});
}

QTEST_MAIN(TestBerichtdialoge)
#include "tst_Berichtdialoge.moc"
