// The dialog framework: required fields of "*" labels, closing with the
// three results, the entry modes, and the checks of TVeoCheck.

#include "data/VeoDatensatz.h"
#include "masterdata/VedBasisErfassen.h"
#include "masterdata/VeoCheck.h"
#include "platform/Rahmen.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {

QLineEdit* feldMitLabel(QWidget* eltern, QFormLayout* form, const QString& beschriftung)
{
    auto* label = new QLabel(beschriftung, eltern);
    auto* feld = new QLineEdit(eltern);
    label->setBuddy(feld);
    form->addRow(label, feld);
    return feld;
}

// A frame holding a required field, an optional one and a frame of its own
// whose required field must never be looked at.
class TestRahmen : public TVeRahmen
{
    Q_OBJECT

public:
    explicit TestRahmen(QWidget* parent) : TVeRahmen(parent)
    {
        auto* form = new QFormLayout(this);
        m_EdtName = feldMitLabel(this, form, QStringLiteral("*&Name"));
        m_EdtOrt = feldMitLabel(this, form, QStringLiteral("&Ort"));
        m_FrmInnen = new TVeRahmen(this);
        m_EdtInnen = feldMitLabel(m_FrmInnen, new QFormLayout(m_FrmInnen), "*&Innen");
        form->addRow(m_FrmInnen);
    }

    QLineEdit* m_EdtName;
    QLineEdit* m_EdtOrt;
    TVeRahmen* m_FrmInnen;
    QLineEdit* m_EdtInnen;
};

// An entry dialog with required fields before, inside and after a frame, and
// "*" labels that must never block: bound to a spin box, a date field or a
// check box, or bound to nothing.
class TestErfassen : public TDlgBasisErfassen
{
    Q_OBJECT

public:
    TestErfassen()
    {
        auto* form = new QFormLayout;
        Inhalt()->addLayout(form);
        m_EdtInitialen = feldMitLabel(this, form, QStringLiteral("*&Initialen"));
        m_FrmAdresse = new TestRahmen(this);
        form->addRow(m_FrmAdresse);
        m_SpeAnzahl = new QSpinBox(this);
        m_DtpDatum = new QDateEdit(this);
        m_ChkAktiv = new QCheckBox(this);
        const QList<QPair<QString, QWidget*>> nieVerlangt = {{"*&Anzahl", m_SpeAnzahl},
                                                             {"*&Datum", m_DtpDatum},
                                                             {"*&Aktiv", m_ChkAktiv},
                                                             {"*&Ohne Feld", nullptr}};
        for (const auto& [beschriftung, feld] : nieVerlangt) {
            auto* label = new QLabel(beschriftung, this);
            label->setBuddy(feld);
            if (feld)
                form->addRow(label, feld);
            else
                form->addRow(label);
        }
        m_EdtBestaetigung = feldMitLabel(this, form, QStringLiteral("*&Passwortbestätigung"));
        m_EdtBestaetigung->setEchoMode(QLineEdit::Password);
    }

    QLineEdit* m_EdtInitialen;
    TestRahmen* m_FrmAdresse;
    QSpinBox* m_SpeAnzahl;
    QDateEdit* m_DtpDatum;
    QCheckBox* m_ChkAktiv;
    QLineEdit* m_EdtBestaetigung;

protected:
    void BeschriftungenSetzen() override
    {
        m_BeschriftungNeu = QStringLiteral("Neuer Eintrag");
        m_BeschriftungGeaendert = QStringLiteral("Eintrag ändern");
        m_BeschriftungKopie = QStringLiteral("Eintrag kopieren");
    }
};

// Runs the dialog in a mode; aktion drives it once it is the active window
// (where the focus checks look) and must close it. Returns the dialog's result.
int ausfuehren(TestErfassen& dlg, int modus, std::function<void()> aktion)
{
    BeiAktivemDialog("TestErfassen", [aktion](QWidget*) { aktion(); });
    return dlg.Ausfuehren(modus);
}

// Keys for the widget that has the focus (a failed check, not a crash,
// when nothing has it).
void imFokusTippen(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, text);
}

// Types into the field the way a user does: focus it, then key by key.
void tippen(QLineEdit* feld, const QString& text)
{
    feld->setFocus();
    QTest::keyClicks(feld, text);
}

} // namespace

class TestVeoCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pflichtfelder_data();
    void pflichtfelder();
    void naechsterVersuchMeldetNaechstesFeld();
    void schliessenOhnePruefung_data();
    void schliessenOhnePruefung();
    void weitereWieOk();
    void modus_data();
    void modus();
    void felderBeiJedemOeffnenLeer();
    void eingabenLeeren();
    void auswahlPruefen();
    void eingabeFiltern_data();
    void eingabeFiltern();
    void einfuegenFiltern_data();
    void einfuegenFiltern();
    void caretNachAbgewiesenerTaste();

private:
    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestVeoCheck::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
}

void TestVeoCheck::cleanup()
{
    // Every message a test provokes is collected by it; any other is a fault.
    const QStringList uebrig = m_Meldungen->Abholen();
    m_Meldungen.reset();
    m_Ordner.reset();
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
}

void TestVeoCheck::pflichtfelder_data()
{
    QTest::addColumn<QString>("initialen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bestaetigung");
    QTest::addColumn<QString>("gemeldet"); // empty: the dialog closes with OK

    QTest::newRow("alle leer: das erste") << ""
                                          << ""
                                          << ""
                                          << "Initialen";
    QTest::newRow("Feld im Rahmen") << "AB"
                                    << ""
                                    << ""
                                    << "Name";
    QTest::newRow("nach dem Rahmen, Umlaut") << "AB"
                                             << "Muster"
                                             << ""
                                             << "Passwortbestätigung";
    // Blanks at the ends are not kept, so blanks alone are no entry; a
    // password is taken as typed.
    QTest::newRow("nur Leerzeichen: leer") << " "
                                           << "  "
                                           << " "
                                           << "Initialen";
    QTest::newRow("Leerzeichen im Rahmen: leer") << "AB"
                                                 << "  "
                                                 << " "
                                                 << "Name";
    QTest::newRow("Passwort aus Leerzeichen zählt") << "AB"
                                                    << "Muster"
                                                    << " "
                                                    << "";
    QTest::newRow("alle gefüllt") << "AB"
                                  << "Muster"
                                  << "x"
                                  << "";
}

// The walk reports the first empty required field in creation order, looks
// one level into frames (the inner frame's empty "*&Innen" never blocks) and
// passes over "*" labels of spin boxes, date fields, check boxes and of no
// field at all.
void TestVeoCheck::pflichtfelder()
{
    QFETCH(QString, initialen);
    QFETCH(QString, name);
    QFETCH(QString, bestaetigung);
    QFETCH(QString, gemeldet);

    TestErfassen dlg;
    QWidget* fokus = nullptr;
    bool offenNachOk = false;
    const int ergebnis = ausfuehren(dlg, Neu, [&] {
        tippen(dlg.m_EdtInitialen, initialen);
        tippen(dlg.m_FrmAdresse->m_EdtName, name);
        tippen(dlg.m_EdtBestaetigung, bestaetigung);
        dlg.m_FrmAdresse->m_EdtOrt->setFocus(); // away from every checked field
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnOk"), Qt::LeftButton);
        offenNachOk = dlg.isVisible();
        fokus = QApplication::focusWidget();
        if (offenNachOk)
            QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"), Qt::LeftButton);
    });

    if (gemeldet.isEmpty()) {
        QCOMPARE(ergebnis, int(mrOk));
        QCOMPARE(m_Meldungen->Abholen(), QStringList());
        return;
    }
    QVERIFY(offenNachOk);
    QCOMPARE(ergebnis, int(mrAbbrechen));
    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Fehler);
    QCOMPARE(m_Meldungen->Eintraege[0].Knoepfe_, Knoepfe::Ok);
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList{QStringLiteral("Das Feld „%1“ muss abgefüllt werden").arg(gemeldet)});
    QLineEdit* leer = gemeldet == "Initialen" ? dlg.m_EdtInitialen
                      : gemeldet == "Name"    ? dlg.m_FrmAdresse->m_EdtName
                                              : dlg.m_EdtBestaetigung;
    QCOMPARE(fokus, leer);
    // Nothing typed is lost.
    QCOMPARE(dlg.m_EdtInitialen->text(), initialen);
    QCOMPARE(dlg.m_FrmAdresse->m_EdtName->text(), name);
}

// Filling the reported field makes the next attempt report the next one.
void TestVeoCheck::naechsterVersuchMeldetNaechstesFeld()
{
    TestErfassen dlg;
    const int ergebnis = ausfuehren(dlg, Neu, [&] {
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnOk"), Qt::LeftButton);
        imFokusTippen("AB");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnOk"), Qt::LeftButton);
        imFokusTippen("Muster");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnOk"), Qt::LeftButton);
        imFokusTippen("x");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnOk"), Qt::LeftButton);
    });
    QCOMPARE(ergebnis, int(mrOk));
    QCOMPARE(m_Meldungen->Abholen(),
             (QStringList{"Das Feld „Initialen“ muss abgefüllt werden",
                          "Das Feld „Name“ muss abgefüllt werden",
                          "Das Feld „Passwortbestätigung“ muss abgefüllt werden"}));
    QCOMPARE(dlg.m_EdtInitialen->text(), QString("AB"));
    QCOMPARE(dlg.m_FrmAdresse->m_EdtName->text(), QString("Muster"));
    QCOMPARE(dlg.m_EdtBestaetigung->text(), QString("x"));
}

void TestVeoCheck::schliessenOhnePruefung_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Schliessfeld") << "Schliessfeld";
}

// Cancel closes whatever the fields hold, without a message.
void TestVeoCheck::schliessenOhnePruefung()
{
    QFETCH(QString, weg);
    TestErfassen dlg;
    const int ergebnis = ausfuehren(dlg, Neu, [&] {
        dlg.m_EdtInitialen->setFocus();
        if (weg == "Abbrechen")
            QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"), Qt::LeftButton);
        else if (weg == "Escape")
            ImFokusTaste(Qt::Key_Escape);
        else
            dlg.close();
    });
    QCOMPARE(ergebnis, int(mrAbbrechen));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
}

// "&Weitere erfassen..." is refused like OK while a field is empty, and
// Enter (the default button OK) is checked too.
void TestVeoCheck::weitereWieOk()
{
    TestErfassen dlg;
    QStringList nachWeitere, nachEnter;
    const int ergebnis = ausfuehren(dlg, Neu, [&] {
        tippen(dlg.m_EdtInitialen, "AB");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnWeitere"), Qt::LeftButton);
        nachWeitere = m_Meldungen->Abholen();
        ImFokusTaste(Qt::Key_Return);
        nachEnter = m_Meldungen->Abholen();
        tippen(dlg.m_FrmAdresse->m_EdtName, "Muster");
        tippen(dlg.m_EdtBestaetigung, "x");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnWeitere"), Qt::LeftButton);
    });
    const QStringList name{"Das Feld „Name“ muss abgefüllt werden"};
    QCOMPARE(nachWeitere, name);
    QCOMPARE(nachEnter, name);
    QCOMPARE(ergebnis, int(mrWeitere));
}

void TestVeoCheck::modus_data()
{
    QTest::addColumn<int>("vorher"); // 0: the dialog's first show
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("weitere");

    QTest::newRow("Neu") << 0 << int(Neu) << "Neuer Eintrag" << true;
    QTest::newRow("Geaendert") << 0 << int(Geaendert) << "Eintrag ändern" << false;
    QTest::newRow("Kopie") << 0 << int(Kopie) << "Eintrag kopieren" << false;
    QTest::newRow("Neu nach Kopie") << int(Kopie) << int(Neu) << "Neuer Eintrag" << true;
    // Another mode leaves caption and button as the last show set them.
    QTest::newRow("4 nach Neu") << int(Neu) << 4 << "Neuer Eintrag" << true;
    QTest::newRow("0 nach Geaendert") << int(Geaendert) << 0 << "Eintrag ändern" << false;
}

void TestVeoCheck::modus()
{
    QFETCH(int, vorher);
    QFETCH(int, modus);
    QFETCH(QString, titel);
    QFETCH(bool, weitere);

    TestErfassen dlg;
    auto abbrechen = [&] {
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"), Qt::LeftButton);
    };
    if (vorher != 0)
        QCOMPARE(ausfuehren(dlg, vorher, abbrechen), int(mrAbbrechen));
    QString gezeigt;
    bool knopf = false, linie = false;
    ausfuehren(dlg, modus, [&] {
        gezeigt = dlg.windowTitle();
        knopf = Komponente<QPushButton>(dlg, "m_BtnWeitere")->isVisible();
        linie = Komponente<QFrame>(dlg, "m_PanSeparator")->isVisible();
        abbrechen();
    });
    QCOMPARE(dlg.Modus, modus);
    QCOMPARE(gezeigt, titel);
    QCOMPARE(knopf, weitere);
    QCOMPARE(linie, weitere);
}

// Nothing typed in one use survives into the next.
void TestVeoCheck::felderBeiJedemOeffnenLeer()
{
    TestErfassen dlg;
    ausfuehren(dlg, Neu, [&] {
        tippen(dlg.m_EdtInitialen, "AB");
        tippen(dlg.m_FrmAdresse->m_EdtOrt, "Bern");
        tippen(dlg.m_EdtBestaetigung, "x");
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"), Qt::LeftButton);
    });
    QStringList beimOeffnen;
    ausfuehren(dlg, Geaendert, [&] {
        for (QLineEdit* f : {dlg.m_EdtInitialen, dlg.m_FrmAdresse->m_EdtOrt, dlg.m_EdtBestaetigung})
            beimOeffnen << f->text();
        QTest::mouseClick(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"), Qt::LeftButton);
    });
    QCOMPARE(beimOeffnen, QStringList({"", "", ""}));
}

// The dialog's edits and those of its frames are emptied, each with its
// change event; the editors inside spin boxes and date fields and the edits
// of a frame inside a frame are left alone.
void TestVeoCheck::eingabenLeeren()
{
    TestErfassen dlg;
    dlg.m_EdtInitialen->setText("AB");
    dlg.m_FrmAdresse->m_EdtName->setText("Muster");
    dlg.m_FrmAdresse->m_EdtOrt->setText("Bern");
    dlg.m_FrmAdresse->m_EdtInnen->setText("innen");
    dlg.m_EdtBestaetigung->setText("x");
    dlg.m_SpeAnzahl->setValue(7);
    const QString datum = dlg.m_DtpDatum->text();
    QSignalSpy geaendert(dlg.m_FrmAdresse->m_EdtName, &QLineEdit::textChanged);

    TVeoCheck::EingabenLeeren(&dlg);

    for (QLineEdit* f : {dlg.m_EdtInitialen, dlg.m_FrmAdresse->m_EdtName,
                         dlg.m_FrmAdresse->m_EdtOrt, dlg.m_EdtBestaetigung})
        QVERIFY2(f->text().isEmpty(), qPrintable(f->text()));
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(dlg.m_FrmAdresse->m_EdtInnen->text(), QString("innen"));
    QCOMPARE(dlg.m_SpeAnzahl->text(), QString("7"));
    QCOMPARE(dlg.m_DtpDatum->text(), datum);
}

void TestVeoCheck::auswahlPruefen()
{
    QListWidget liste;
    liste.addItems({"Anna", "Beat"});
    TVeoCheck check;

    QVERIFY(!check.AuswahlPruefen(&liste));
    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Information);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Bitte wählen Sie einen Eintrag aus"});

    liste.setCurrentRow(1);
    QVERIFY(check.AuswahlPruefen(&liste));
    liste.clearSelection();
    QVERIFY(!check.AuswahlPruefen(&liste));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Bitte wählen Sie einen Eintrag aus"});
}

void TestVeoCheck::eingabeFiltern_data()
{
    QTest::addColumn<bool>("mitPunkt");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("bleibt");

    QTest::newRow("Komma wird Punkt") << true << "12,50"
                                      << "12.50";
    QTest::newRow("Punkt bleibt") << true << "12.50"
                                  << "12.50";
    QTest::newRow("mehrere Punkte") << true << "1.2.3"
                                    << "1.2.3";
    QTest::newRow("Zeichen, Vorzeichen, Leerzeichen") << true << "-1 a+2e3"
                                                      << "123";
    QTest::newRow("nur Ziffern: kein Punkt") << false << "12.50"
                                             << "1250";
    QTest::newRow("nur Ziffern") << false << "0x0A42"
                                 << "0042";
}

// Typed key by key into a field whose change handler filters it.
void TestVeoCheck::eingabeFiltern()
{
    QFETCH(bool, mitPunkt);
    QFETCH(QString, getippt);
    QFETCH(QString, bleibt);

    QLineEdit feld;
    QObject::connect(&feld, &QLineEdit::textChanged,
                     [&] { TVeoCheck::EingabeFiltern(&feld, mitPunkt); });
    QTest::keyClicks(&feld, getippt);
    QCOMPARE(feld.text(), bleibt);
    QCOMPARE(feld.cursorPosition(), bleibt.size());

    QString text = getippt;
    QCOMPARE(TVeoCheck::UngueltigeZeichenEntfernen(text, mitPunkt),
             getippt.size() != bleibt.size());
    QCOMPARE(text, bleibt);
}

void TestVeoCheck::einfuegenFiltern_data()
{
    QTest::addColumn<bool>("mitPunkt");
    QTest::addColumn<QString>("eingefuegt");
    QTest::addColumn<QString>("bleibt");
    QTest::newRow("abwechselnd") << false << "1a2b3"
                                 << "123";
    QTest::newRow("mehrere hintereinander") << false << "ab12"
                                            << "12";
    QTest::newRow("nichts Gültiges") << false << "abc"
                                     << "";
    // In an amount field pasted text stays for the check on OK: taking out
    // characters would make another number of it.
    QTest::newRow("Betrag: Exponent bleibt") << true << "1e3"
                                             << "1e3";
    QTest::newRow("Betrag: Komma wird Punkt") << true << "12,50"
                                              << "12.50";
    QTest::newRow("Betrag: Tausendertrenner") << true << "1.250,00"
                                              << "1.250.00";
}

// Pasted text arrives as one change.
void TestVeoCheck::einfuegenFiltern()
{
    QFETCH(bool, mitPunkt);
    QFETCH(QString, eingefuegt);
    QFETCH(QString, bleibt);

    QLineEdit feld;
    QObject::connect(&feld, &QLineEdit::textChanged,
                     [&] { TVeoCheck::EingabeFiltern(&feld, mitPunkt); });
    QApplication::clipboard()->setText(eingefuegt);
    QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(feld.text(), bleibt);
    // A key typed afterwards is filtered on its own; the pasted text stays.
    QTest::keyClick(&feld, 'x');
    QCOMPARE(feld.text(), bleibt);
}

// After a refused keystroke in the middle of the text the caret stands
// where it stood before it, so the next key lands in the right place.
void TestVeoCheck::caretNachAbgewiesenerTaste()
{
    QLineEdit feld;
    QObject::connect(&feld, &QLineEdit::textChanged,
                     [&] { TVeoCheck::EingabeFiltern(&feld, true); });
    QTest::keyClicks(&feld, "1250");
    QTest::keyClick(&feld, Qt::Key_Left);
    QTest::keyClick(&feld, Qt::Key_Left);
    QTest::keyClick(&feld, 'e');
    QCOMPARE(feld.text(), QString("1250"));
    QCOMPARE(feld.cursorPosition(), 2);
    QTest::keyClick(&feld, ',');
    QCOMPARE(feld.text(), QString("12.50"));
    QCOMPARE(feld.cursorPosition(), 3);
}

QTEST_MAIN(TestVeoCheck)
#include "tst_VeoCheck.moc"
