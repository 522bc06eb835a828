// The administrator login, the password change and the bazaar start dialog,
// driven with real keys and clicks while they run modally.

#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "data/VeoRegistry.h"
#include "platform/Uhr.h"
#include "sale/VedAdministratorLogin.h"
#include "sale/VedBoersenStart.h"
#include "sale/VedGegeben.h"
#include "sale/VedPasswortAendern.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QString kUngueltig = QStringLiteral("Ungültiges Passwort");
const QString kPasswortLeer = QStringLiteral("Das Feld „Passwort“ muss abgefüllt werden");
const QString kNeuesLeer = QStringLiteral("Das Feld „Neues Passwort“ muss abgefüllt werden");
const QString kBestaetigungLeer =
    QStringLiteral("Das Feld „Passwortbestätigung“ muss abgefüllt werden");
const QString kStimmtNicht =
    QStringLiteral("Passwortbestätigung stimmt nicht mit dem neuen Passwort überein");

// Shows the dialog modally; aktion drives it while it is open and must close
// it. It starts once the dialog is active: on a busy machine the window
// system activates a shown window later, and the focus only counts then.
int oeffnen(QDialog& dlg, std::function<void()> aktion)
{
    // The class name from the dialog's meta-object chooses which dialog's activation runs aktion,
    // so one helper serves both the login and the password dialog. The widget handed to the
    // callback is ignored. It is registered before exec because exec blocks until the dialog
    // closes.
    BeiAktivemDialog(dlg.metaObject()->className(), [aktion](QWidget*) { aktion(); });
    // The returned code is compared with int(mrOk) or int(mrAbbrechen). If aktion leaves the
    // dialog open, this call does not return.
    return dlg.exec();
}

// Works like oeffnen but for the bazaar start dialog. That dialog runs through Ausfuehren with the
// record it fills, so the tests can inspect info after the run.
int starten(TVeDlgBoersenStart& dlg, TVeoBoersenInfo& info, std::function<void()> aktion)
{
    BeiAktivemDialog("TVeDlgBoersenStart", [aktion](QWidget*) { aktion(); });
    return dlg.Ausfuehren(info);
}

// Replaces the field's text the way a user does: focus, select all, type.
void eintippen(QWidget* feld, const QString& text)
{
    feld->setFocus();
    // For a spin box or date field the focus lands on its inner editor, so keys go to the widget
    // QApplication reports rather than to feld. If that is null, QVERIFY returns only from this
    // helper and not from the calling test.
    QWidget* ziel = QApplication::focusWidget();
    QVERIFY(ziel);
    // Ctrl+A followed by Backspace empties the field whatever it held. With an empty text nothing
    // more is typed, so eintippen(feld, "") only clears the field.
    QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ziel, Qt::Key_Backspace);
    QTest::keyClicks(ziel, text);
}

bool passwortGilt(const QString& passwort)
{
    // A new TVeoRegistry is built for each check. The tests use it to ask which password the store
    // accepts after a dialog has run.
    return TVeoRegistry().PasswortPruefen(passwort);
}

} // namespace

class TestAdministratordialoge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginLeer();
    void loginFalschDannRichtig();
    void loginAbbrechen_data();
    void loginAbbrechen();
    void loginFeldBeiJedemOeffnenLeer();

    void passwortPflichtfelder_data();
    void passwortPflichtfelder();
    void passwortGrossKleinschreibung();
    void passwortAendern();
    void passwortFelderBeiJedemOeffnenLeer();

    void startBeiJedemOeffnenLeer();
    void startUebernahme_data();
    void startUebernahme();
    void startTitel_data();
    void startTitel();
    void startBetragAbgelehnt_data();
    void startBetragAbgelehnt();
    void startAbbrechen_data();
    void startAbbrechen();
    void startTabReihenfolge_data();
    void startTabReihenfolge();

    void gegeben_data();
    void gegeben();

private:
    // Created anew in init for every test function and every data row, so each starts with its own
    // data folder. passwortAendern reads VEK.ini from it.
    std::unique_ptr<TestDatenordner> m_Ordner;
    // Tests empty it with Abholen after each provoked message, and cleanup fails if anything is
    // left.
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestAdministratordialoge::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
    // The clock is fixed at 2024-03-09 10:15. This makes the start dialog's default date and the
    // expected BoersenDatum the same on every run.
    Uhr::festsetzen(QDateTime(QDate(2024, 3, 9), QTime(10, 15)));
}

void TestAdministratordialoge::cleanup()
{
    // Passes a null QDateTime in place of the time fixed in init.
    Uhr::festsetzen(QDateTime());
    // Every message a test provokes is collected by it; any other is a fault.
    const QStringList uebrig = m_Meldungen->Abholen();
    // The leftover messages are read first, then both helpers are reset. Only after that is the
    // check made: a failing QVERIFY returns at once and would otherwise skip the teardown.
    m_Meldungen.reset();
    m_Ordner.reset();
    // Joining with newlines makes a failure list every stray message, one per line.
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
}

// OK with an empty field must keep the dialog open, put the focus in the field and give exactly
// the kPasswortLeer message.
void TestAdministratordialoge::loginLeer()
{
    TVeDlgAdministratorLogin dlg;
    bool offen = false;
    QWidget* fokus = nullptr;
    const int ergebnis = oeffnen(dlg, [&] {
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
        // Sampled while the dialog is still modal; after exec returns, visibility says nothing
        // about the refusal.
        offen = dlg.isVisible();
        fokus = QApplication::focusWidget();
        // Cancel is what ends the run, so exec must report mrAbbrechen.
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QVERIFY(offen);
    QCOMPARE(fokus, Komponente<QLineEdit>(dlg, "m_EdtPasswort"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kPasswortLeer});
    QCOMPARE(ergebnis, int(mrAbbrechen));
}

// No limit on attempts; each wrong one keeps the dialog open with the focus
// in the field. Letter case and blanks count.
void TestAdministratordialoge::loginFalschDannRichtig()
{
    // Stores "Geheim", so each wrong attempt below differs only by case, by a trailing blank or by
    // a missing letter.
    QVERIFY(TVeoRegistry().PasswortSchreiben("Geheim"));
    TVeDlgAdministratorLogin dlg;
    QList<bool> offen;
    QList<QWidget*> fokus;
    const int ergebnis = oeffnen(dlg, [&] {
        for (const char* falsch : {"geheim", "Geheim ", "Gehei"}) {
            eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort"), falsch);
            Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
            offen << dlg.isVisible();
            fokus << QApplication::focusWidget();
        }
        // Enter is the default button OK.
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort"), "Geheim");
        // Return goes to the focused password field, and the default button turns it into OK.
        ImFokusTaste(Qt::Key_Return);
    });
    QCOMPARE(ergebnis, int(mrOk));
    // Three messages, one per wrong attempt; the accepted fourth adds none. Only the first entry's
    // Art is checked.
    QCOMPARE(m_Meldungen->Eintraege.size(), 3);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Fehler);
    // Abholen empties the collector, as cleanup relies on, so the checks on Eintraege must come
    // before it.
    QCOMPARE(m_Meldungen->Abholen(), QStringList({kUngueltig, kUngueltig, kUngueltig}));
    QCOMPARE(offen, QList<bool>({true, true, true}));
    QCOMPARE(fokus, QList<QWidget*>({Komponente<QLineEdit>(dlg, "m_EdtPasswort"),
                                     Komponente<QLineEdit>(dlg, "m_EdtPasswort"),
                                     Komponente<QLineEdit>(dlg, "m_EdtPasswort")}));
}

void TestAdministratordialoge::loginAbbrechen_data()
{
    // weg picks how the dialog is left: the Cancel button, the Escape key, or close() as the
    // window's close box does.
    QTest::addColumn<QString>("weg");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Schliessfeld") << "Schliessfeld";
}

// Cancel is Cancel even with the right password typed.
void TestAdministratordialoge::loginAbbrechen()
{
    QFETCH(QString, weg);
    TVeDlgAdministratorLogin dlg;
    const int ergebnis = oeffnen(dlg, [&] {
        // "123456" is a password a fresh data folder accepts (loginFeldBeiJedemOeffnenLeer gets
        // mrOk with it). Leaving the dialog must therefore win over a valid entry.
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort"), "123456");
        if (weg == "Abbrechen")
            Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
        else if (weg == "Escape")
            ImFokusTaste(Qt::Key_Escape);
        else
            dlg.close();
    });
    QCOMPARE(ergebnis, int(mrAbbrechen));
    // Cancelling produces no message at all.
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
}

void TestAdministratordialoge::loginFeldBeiJedemOeffnenLeer()
{
    TVeDlgAdministratorLogin dlg;
    // The same dialog object is run twice. The first run succeeds with the valid password, and the
    // second shows whether the field was emptied on reopening.
    QCOMPARE(oeffnen(dlg,
                     [&] {
                         eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort"), "123456");
                         Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
                     }),
             int(mrOk));
    // "?" is a marker: an empty result proves the field was actually read and was empty.
    QString text = "?";
    QWidget* fokus = nullptr;
    oeffnen(dlg, [&] {
        text = Komponente<QLineEdit>(dlg, "m_EdtPasswort")->text();
        fokus = QApplication::focusWidget();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QCOMPARE(text, QString());
    QCOMPARE(fokus, Komponente<QLineEdit>(dlg, "m_EdtPasswort"));
    // Password echo mode keeps the typed characters hidden.
    QCOMPARE(Komponente<QLineEdit>(dlg, "m_EdtPasswort")->echoMode(), QLineEdit::Password);
}

void TestAdministratordialoge::passwortPflichtfelder_data()
{
    QTest::addColumn<QString>("neu");
    QTest::addColumn<QString>("bestaetigung");
    QTest::addColumn<QString>("meldung");
    // 1 means the new-password field must get the focus after the refusal, 2 means the
    // confirmation field.
    QTest::addColumn<int>("leeresFeld");

    // With both fields empty, only the new-password message appears. The fields are judged in
    // order and one message is given.
    QTest::newRow("beide leer") << ""
                                << "" << kNeuesLeer << 1;
    QTest::newRow("neues leer") << ""
                                << "abc" << kNeuesLeer << 1;
    QTest::newRow("Bestätigung leer") << "abc"
                                      << "" << kBestaetigungLeer << 2;
}

void TestAdministratordialoge::passwortPflichtfelder()
{
    QFETCH(QString, neu);
    QFETCH(QString, bestaetigung);
    QFETCH(QString, meldung);
    QFETCH(int, leeresFeld);

    TVeDlgPasswortAendern dlg;
    bool offen = false;
    QWidget* fokus = nullptr;
    oeffnen(dlg, [&] {
        // An empty row value makes eintippen only clear the field.
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort1"), neu);
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort2"), bestaetigung);
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
        offen = dlg.isVisible();
        fokus = QApplication::focusWidget();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QVERIFY(offen);
    QCOMPARE(fokus, leeresFeld == 1 ? Komponente<QLineEdit>(dlg, "m_EdtPasswort1")
                                    : Komponente<QLineEdit>(dlg, "m_EdtPasswort2"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{meldung});
    // The refused dialog changed nothing: the store still accepts "123456".
    QVERIFY(passwortGilt("123456"));
}

void TestAdministratordialoge::passwortGrossKleinschreibung()
{
    // "Geheim" and "geheim" differ only in case, and the dialog must treat them as not matching.
    TVeDlgPasswortAendern dlg;
    bool offen = false;
    QWidget* fokus = nullptr;
    const int ergebnis = oeffnen(dlg, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort1"), "Geheim");
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort2"), "geheim");
        // The focus is moved back to the first field before OK. Finding it on the confirmation
        // field afterwards then proves the dialog put it there, not that typing left it there.
        Komponente<QLineEdit>(dlg, "m_EdtPasswort1")->setFocus();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
        offen = dlg.isVisible();
        fokus = QApplication::focusWidget();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QCOMPARE(ergebnis, int(mrAbbrechen));
    QVERIFY(offen);
    QCOMPARE(fokus, Komponente<QLineEdit>(dlg, "m_EdtPasswort2"));
    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Fehler);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kStimmtNicht});
    QVERIFY(passwortGilt("123456"));
    // Neither spelling was stored.
    QVERIFY(!passwortGilt("Geheim"));
    QVERIFY(!passwortGilt("geheim"));
}

// The new password is stored as a hash; from then on only it passes the login.
void TestAdministratordialoge::passwortAendern()
{
    TVeDlgPasswortAendern dlg;
    QCOMPARE(oeffnen(dlg,
                     [&] {
                         // A blank and digits inside the new password are accepted.
                         eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort1"), "Neu 2024");
                         eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort2"), "Neu 2024");
                         Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
                     }),
             int(mrOk));
    QCOMPARE(m_Meldungen->Abholen(), QStringList());

    // The ini file in this test's data folder is read raw, to check what was written to disk.
    QFile ini(m_Ordner->Datei("VEK.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray inhalt = ini.readAll();
    // The file contents serve as the failure text. "$argon2id$" is the prefix of an encoded
    // Argon2id hash, and the plain password must not appear anywhere.
    QVERIFY2(inhalt.contains("$argon2id$"), inhalt.constData());
    QVERIFY2(!inhalt.contains("Neu 2024"), inhalt.constData());

    TVeDlgAdministratorLogin login;
    const int ergebnis = oeffnen(login, [&] {
        // The old password is tried first: one kUngueltig and the dialog stays open, then the new
        // one is accepted.
        eintippen(Komponente<QLineEdit>(login, "m_EdtPasswort"), "123456");
        Klicken(Komponente<QPushButton>(login, "m_BtnOk"));
        eintippen(Komponente<QLineEdit>(login, "m_EdtPasswort"), "Neu 2024");
        Klicken(Komponente<QPushButton>(login, "m_BtnOk"));
    });
    QCOMPARE(ergebnis, int(mrOk));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kUngueltig});
}

void TestAdministratordialoge::passwortFelderBeiJedemOeffnenLeer()
{
    TVeDlgPasswortAendern dlg;
    // The first run leaves mismatched text and cancels, so the second run can show that both
    // fields start empty again.
    oeffnen(dlg, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort1"), "abc");
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtPasswort2"), "abd");
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QStringList texte;
    QWidget* fokus = nullptr;
    oeffnen(dlg, [&] {
        texte << Komponente<QLineEdit>(dlg, "m_EdtPasswort1")->text()
              << Komponente<QLineEdit>(dlg, "m_EdtPasswort2")->text();
        fokus = QApplication::focusWidget();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QCOMPARE(texte, QStringList({"", ""}));
    // On opening, the focus is in the first field, the new password.
    QCOMPARE(fokus, Komponente<QLineEdit>(dlg, "m_EdtPasswort1"));
    QCOMPARE(Komponente<QLineEdit>(dlg, "m_EdtPasswort1")->echoMode(), QLineEdit::Password);
    QCOMPARE(Komponente<QLineEdit>(dlg, "m_EdtPasswort2")->echoMode(), QLineEdit::Password);
    // Cancelling left the stored password unchanged.
    QVERIFY(passwortGilt("123456"));
}

// Whatever the record or an earlier use held, the dialog opens empty: name
// empty, today, 0 %, "0.00", both boxes cleared and their fields disabled.
void TestAdministratordialoge::startBeiJedemOeffnenLeer()
{
    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    // The record holds old values so the test can show that the dialog ignores them when it opens.
    info.Titel = "Alte Börse";
    info.AbgabeProzent = 12;
    info.AbgabeBetrag = 3.5;

    // A snapshot of what the dialog shows, taken inside the modal run and compared only after it
    // ends. A failing QCOMPARE inside aktion would return before the dialog was closed.
    struct Anblick
    {
        QString titel;
        QDate datum;
        int prozent;
        QString betrag;
        bool chkProzent, chkBetrag, speAktiv, edtAktiv;
        QWidget* fokus;
    };
    auto ansehen = [&] {
        return Anblick{Komponente<QLineEdit>(dlg, "m_EdtTitel")->text(),
                       Komponente<QDateEdit>(dlg, "m_DtpDatum")->date(),
                       Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent")->value(),
                       Komponente<QLineEdit>(dlg, "m_EdtBetrag")->text(),
                       Komponente<QCheckBox>(dlg, "m_ChkPozent")->isChecked(),
                       Komponente<QCheckBox>(dlg, "m_ChkBetrag")->isChecked(),
                       Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent")->isEnabled(),
                       Komponente<QLineEdit>(dlg, "m_EdtBetrag")->isEnabled(),
                       QApplication::focusWidget()};
    };
    // The expected date is the day fixed in init, not anything held in info.
    auto pruefen = [&](const Anblick& a) {
        QCOMPARE(a.titel, QString());
        QCOMPARE(a.datum, QDate(2024, 3, 9));
        QCOMPARE(a.prozent, 0);
        QCOMPARE(a.betrag, QString("0.00"));
        QVERIFY(!a.chkProzent && !a.chkBetrag);
        QVERIFY(!a.speAktiv && !a.edtAktiv);
        QCOMPARE(a.fokus, Komponente<QLineEdit>(dlg, "m_EdtTitel"));
    };

    // {} gives the bools and the pointer defined values even if aktion never runs.
    Anblick erstes{}, zweites{};
    bool aktivNachHaken = false;
    QCOMPARE(starten(dlg, info,
                     [&] {
                         erstes = ansehen();
                         eintippen(Komponente<QLineEdit>(dlg, "m_EdtTitel"), "Herbstmarkt");
                         Komponente<QDateEdit>(dlg, "m_DtpDatum")->setDate(QDate(2024, 10, 5));
                         Klicken(Komponente<QCheckBox>(dlg, "m_ChkPozent"));
                         Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
                         // Ticking both boxes must enable both fields; this is sampled before
                         // anything is typed into them.
                         aktivNachHaken =
                             Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent")->isEnabled() &&
                             Komponente<QLineEdit>(dlg, "m_EdtBetrag")->isEnabled();
                         // For the spin box, eintippen sends the keys to its inner editor.
                         eintippen(Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent"), "10");
                         eintippen(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), "5.5");
                         Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
                     }),
             int(mrOk));
    pruefen(erstes);
    QVERIFY(aktivNachHaken);
    QCOMPARE(info.Titel, QString("Herbstmarkt"));
    // BoersenDatum is compared in the form TVeoFormat::AlsDatum gives, not as a QDate.
    QCOMPARE(info.BoersenDatum, TVeoFormat::AlsDatum(QDate(2024, 10, 5)));
    QCOMPARE(info.AbgabeProzent, 10.0);
    QCOMPARE(info.AbgabeBetrag, 5.5);

    // Moves the clock to 23:59 of the same day. The second opening must still show 2024-03-09,
    // neither the 2024-10-05 chosen before nor the next day.
    Uhr::festsetzen(QDateTime(QDate(2024, 3, 9), QTime(23, 59)));
    // The result is not checked; only the state on opening matters here.
    starten(dlg, info, [&] {
        zweites = ansehen();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    pruefen(zweites);
}

void TestAdministratordialoge::startUebernahme_data()
{
    // Each box: the text typed into its field after ticking it (null: not
    // ticked), and whether it is cleared again before OK; imFeld is what the
    // amount field shows then.
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("prozent");
    QTest::addColumn<bool>("prozentWiederAb");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<bool>("betragWiederAb");
    QTest::addColumn<QString>("imFeld");
    QTest::addColumn<double>("erwartetProzent");
    QTest::addColumn<double>("erwartetBetrag");
    QTest::addColumn<QString>("abgaben"); // the line that says which levies are in force

    // A null QString marks a box that is not ticked (startUebernahme tests isNull). The "leerer
    // Name" row passes "" only as the title.
    const QString keiner;
    const QString keine = QStringLiteral("Keine Abgaben");
    // Keeps each row to one call; the order of the arguments must match the addColumn order above.
    auto zeile = [](const char* name, const QString& titel, const QString& prozent, bool prozentAb,
                    const QString& betrag, bool betragAb, const QString& imFeld, double p, double b,
                    const QString& abgaben) {
        QTest::newRow(name) << titel << prozent << prozentAb << betrag << betragAb << imFeld << p
                            << b << abgaben;
    };
    zeile("keine Abgaben", "Fruehling", keiner, false, keiner, false, "0.00", 0, 0, keine);
    zeile("Betrag 12.5", "Fruehling", keiner, false, "12.5", false, "12.5", 0, 12.5,
          "Abgaben in Kraft:\nsFr. 12.50 je Anbieter");
    // A typed comma shows as a point, "12,50" becoming "12.50", and is stored as 12.5.
    zeile("Komma wird Punkt", "Fruehling", keiner, false, "12,50", false, "12.50", 0, 12.5,
          "Abgaben in Kraft:\nsFr. 12.50 je Anbieter");
    // The field keeps "0.125" as typed, while the record and the label hold the rounded 0.13.
    zeile("auf Hundertstel gerundet", "Fruehling", keiner, false, "0.125", false, "0.125", 0, 0.13,
          "Abgaben in Kraft:\nsFr. 0.13 je Anbieter");
    // A ticked box with 0 counts as no levy: the line reads "Keine Abgaben".
    zeile("null", "Fruehling", keiner, false, "0", false, "0", 0, 0, keine);
    // 99999.90 is the largest amount accepted; startBetragAbgelehnt refuses 99999.91.
    zeile("grösster Betrag", "Fruehling", keiner, false, "99999.90", false, "99999.90", 0, 99999.9,
          "Abgaben in Kraft:\nsFr. 99999.90 je Anbieter");
    zeile("Prozent 15", "Fruehling", "15", false, keiner, false, "0.00", 15, 0,
          "Abgaben in Kraft:\n15 % der Einnahmen");
    // With both levies, the percent comes first and the amount follows on a line starting with
    // "und".
    zeile("beide zusammen", "Fruehling", "8", false, "2.25", false, "2.25", 8, 2.25,
          "Abgaben in Kraft:\n8 % der Einnahmen\nund sFr. 2.25 je Anbieter");
    // Ticking, typing 15 and unticking stores 0 for the percent.
    zeile("Prozent wieder abgehakt", "Fruehling", "15", true, keiner, false, "0.00", 0, 0, keine);
    // A text that is no number does not matter while its box is cleared.
    zeile("ungültiger Betrag abgehakt", "Fruehling", keiner, false, "1.2.3", true, "1.2.3", 0, 0,
          keine);
    // An empty name is still accepted with mrOk and no message.
    zeile("leerer Name", "", keiner, false, keiner, false, "0.00", 0, 0, keine);
}

void TestAdministratordialoge::startUebernahme()
{
    QFETCH(QString, titel);
    QFETCH(QString, prozent);
    QFETCH(bool, prozentWiederAb);
    QFETCH(QString, betrag);
    QFETCH(bool, betragWiederAb);
    QFETCH(QString, imFeld);
    QFETCH(double, erwartetProzent);
    QFETCH(double, erwartetBetrag);
    QFETCH(QString, abgaben);

    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    QString betragImFeld;
    QString abgabenZeile;
    const int ergebnis = starten(dlg, info, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtTitel"), titel);
        // A null percent column leaves that box untouched.
        if (!prozent.isNull()) {
            Klicken(Komponente<QCheckBox>(dlg, "m_ChkPozent"));
            eintippen(Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent"), prozent);
            if (prozentWiederAb)
                Klicken(Komponente<QCheckBox>(dlg, "m_ChkPozent"));
        }
        if (!betrag.isNull()) {
            Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
            eintippen(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), betrag);
            if (betragWiederAb)
                Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
        }
        // Read before OK, so these are the texts the dialog showed while open.
        betragImFeld = Komponente<QLineEdit>(dlg, "m_EdtBetrag")->text();
        abgabenZeile = Komponente<QLabel>(dlg, "m_LblAbgaben")->text();
        // Only the row whose line joins two levies calls BildAblegen with the dialog.
        if (abgaben.contains(QStringLiteral("\nund ")))
            BildAblegen(&dlg, QStringLiteral("boersenstart_abgaben"));
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
        // If OK was refused, Cancel lets the run end. The message and mrOk checks then report the
        // failure instead of the test hanging.
        if (dlg.isVisible())
            Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(ergebnis, int(mrOk));
    QCOMPARE(betragImFeld, imFeld);
    QCOMPARE(abgabenZeile, abgaben);
    QCOMPARE(info.Titel, titel);
    // The date field was never touched, so the record gets the clock's day.
    QCOMPARE(info.BoersenDatum, TVeoFormat::AlsDatum(QDate(2024, 3, 9)));
    QCOMPARE(info.AbgabeProzent, erwartetProzent);
    QCOMPARE(info.AbgabeBetrag, erwartetBetrag);
}

void TestAdministratordialoge::startTitel_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("imFeld");
    QTest::addColumn<QString>("titel");
    // The field keeps the blanks around "Herbst 2024", and the record gets the trimmed text.
    QTest::newRow("Leerzeichen an den Enden") << "  Herbst 2024 "
                                              << "  Herbst 2024 "
                                              << "Herbst 2024";
    // "Kinderkleiderboerse Herbst" has 26 characters, and the field shows the first 25, so the
    // final "t" is never taken.
    QTest::newRow("länger als die Spalte") << "Kinderkleiderboerse Herbst"
                                           << "Kinderkleiderboerse Herbs"
                                           << "Kinderkleiderboerse Herbs";
}

// The name is taken without blanks at its ends, and the field takes no more
// characters than the column holds.
void TestAdministratordialoge::startTitel()
{
    QFETCH(QString, getippt);
    QFETCH(QString, imFeld);
    QFETCH(QString, titel);
    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    QString gezeigt;
    const int ergebnis = starten(dlg, info, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtTitel"), getippt);
        gezeigt = Komponente<QLineEdit>(dlg, "m_EdtTitel")->text();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
    });
    QCOMPARE(ergebnis, int(mrOk));
    QCOMPARE(gezeigt, imFeld);
    QCOMPARE(info.Titel, titel);
}

void TestAdministratordialoge::startBetragAbgelehnt_data()
{
    const auto keinBetrag = [](const QString& text) {
        // The message quotes the text as the field holds it. Typed commas are already points, so
        // the "Komma und Punkt" row quotes "1.2.3".
        return QStringLiteral("„%1“ ist kein gültiger Betrag. Bitte geben Sie nur Ziffern und "
                              "höchstens einen Dezimalpunkt oder ein Dezimalkomma ein, zum "
                              "Beispiel 12.50.")
            .arg(text);
    };
    const auto zuGross = [](const QString& text) {
        return QStringLiteral("Der Betrag „%1“ ist zu gross. Bitte geben Sie höchstens 99999.90 "
                              "ein.")
            .arg(text);
    };
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<bool>("eingefuegt");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("mehrere Punkte") << "1.2.3" << false << keinBetrag("1.2.3");
    QTest::newRow("Komma und Punkt") << "1,2.3" << false << keinBetrag("1.2.3");
    // An empty amount gets its own message without any quoted text.
    QTest::newRow("leer") << "" << false << "Bitte geben Sie einen Betrag ein, zum Beispiel 12.50.";
    QTest::newRow("nur Punkte") << ".." << false << keinBetrag("..");
    // Pasted rather than typed. The test expects the field to show "1e3" unchanged and OK to
    // refuse it.
    QTest::newRow("Exponent eingefügt") << "1e3" << true << keinBetrag("1e3");
    QTest::newRow("zu gross") << "99999.91" << false << zuGross("99999.91");
    // 1e15 written out in digits is refused as too large, not as malformed.
    QTest::newRow("1e15 ausgeschrieben")
        << "1000000000000000" << false << zuGross("1000000000000000");
}

// A text that is no amount, or an amount out of range, is refused with a
// message; the dialog stays open with the focus in the amount field, and
// the record keeps its values.
void TestAdministratordialoge::startBetragAbgelehnt()
{
    QFETCH(QString, betrag);
    QFETCH(bool, eingefuegt);
    QFETCH(QString, meldung);
    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    // The record holds a title and an amount so that a refusal can be seen leaving them unchanged.
    info.Titel = "Bisher";
    info.AbgabeBetrag = 7.0;
    bool offen = false;
    QString imFeld;
    QWidget* fokus = nullptr;
    const int ergebnis = starten(dlg, info, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtTitel"), "Neu");
        Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
        if (eingefuegt) {
            // Clears the field and leaves the focus in it; Ctrl+V then pastes the clipboard text
            // there.
            eintippen(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), "");
            QApplication::clipboard()->setText(betrag);
            QTest::keyClick(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), Qt::Key_V,
                            Qt::ControlModifier);
        } else {
            eintippen(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), betrag);
        }
        imFeld = Komponente<QLineEdit>(dlg, "m_EdtBetrag")->text();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
        offen = dlg.isVisible();
        fokus = QApplication::focusWidget();
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    // For typed and pasted input alike, the field shows the text with each comma turned into a
    // point.
    QCOMPARE(imFeld, QString(betrag).replace(',', '.'));
    QVERIFY(offen);
    QCOMPARE(fokus, Komponente<QLineEdit>(dlg, "m_EdtBetrag"));
    QCOMPARE(ergebnis, int(mrAbbrechen));
    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Fehler);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{meldung});
    QCOMPARE(info.Titel, QString("Bisher"));
    // The refused run left the record's earlier amount of 7.0 in place.
    QCOMPARE(info.AbgabeBetrag, 7.0);
}

void TestAdministratordialoge::startAbbrechen_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Schliessfeld") << "Schliessfeld";
}

void TestAdministratordialoge::startAbbrechen()
{
    QFETCH(QString, weg);
    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    // Every field of the record is preset. Changing all of them in the dialog and then leaving
    // must keep every value.
    info.Titel = "Bisher";
    info.BoersenDatum = TVeoFormat::AlsDatum(QDate(2023, 9, 1));
    info.AbgabeProzent = 5;
    info.AbgabeBetrag = 1.5;
    const int ergebnis = starten(dlg, info, [&] {
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtTitel"), "Neu");
        Klicken(Komponente<QCheckBox>(dlg, "m_ChkPozent"));
        eintippen(Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent"), "20");
        Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
        eintippen(Komponente<QLineEdit>(dlg, "m_EdtBetrag"), "9");
        if (weg == "Abbrechen")
            Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
        else if (weg == "Escape")
            ImFokusTaste(Qt::Key_Escape);
        else
            dlg.close();
    });
    QCOMPARE(ergebnis, int(mrAbbrechen));
    QCOMPARE(info.Titel, QString("Bisher"));
    QCOMPARE(info.BoersenDatum, TVeoFormat::AlsDatum(QDate(2023, 9, 1)));
    // AbgabeProzent is a double, so it is compared with 5.0.
    QCOMPARE(info.AbgabeProzent, 5.0);
    QCOMPARE(info.AbgabeBetrag, 1.5);
}

// Tab walks name, date, percent box, percent, amount box, amount, OK,
// Abbrechen and back to the name. The date field takes one stop per part
// of the date, as the toolkit's date fields do.
void TestAdministratordialoge::startTabReihenfolge_data()
{
    QTest::addColumn<bool>("abgaben"); // both boxes ticked: their fields take part
    QTest::newRow("mit Abgaben") << true;
    QTest::newRow("ohne Abgaben") << false;
}

// Each Tab goes to the next control in the order they stand, also out of
// the date field (which would otherwise walk through its day, month and
// year first), and Shift+Tab goes back the same way.
void TestAdministratordialoge::startTabReihenfolge()
{
    QFETCH(bool, abgaben);
    TVeDlgBoersenStart dlg;
    TVeoBoersenInfo info;
    // The expected stops in order. The title appears again at the end to show that Tab wraps from
    // Abbrechen back to it.
    QList<QWidget*> erwartet = {
        Komponente<QLineEdit>(dlg, "m_EdtTitel"),  Komponente<QDateEdit>(dlg, "m_DtpDatum"),
        Komponente<QCheckBox>(dlg, "m_ChkPozent"), Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent"),
        Komponente<QCheckBox>(dlg, "m_ChkBetrag"), Komponente<QLineEdit>(dlg, "m_EdtBetrag"),
        Komponente<QPushButton>(dlg, "m_BtnOk"),   Komponente<QPushButton>(dlg, "m_BtnAbbrechen"),
        Komponente<QLineEdit>(dlg, "m_EdtTitel")};
    // With both boxes unticked, the disabled spin box and amount field get no stop, so 7 stops
    // remain instead of 9.
    if (!abgaben) {
        erwartet.removeAll(Komponente<QSpinBox>(dlg, "m_SpeAbgabenProzent"));
        erwartet.removeAll(Komponente<QLineEdit>(dlg, "m_EdtBetrag"));
    }
    // The focus widget, or the spin box or date field whose editor has it.
    const auto imFokus = [&] {
        QWidget* w = QApplication::focusWidget();
        // Walks up the parents until it reaches a listed widget; it returns null if none is
        // reached.
        while (w && !erwartet.contains(w))
            w = w->parentWidget();
        return w;
    };
    QList<QWidget*> vor, zurueck;
    starten(dlg, info, [&] {
        if (abgaben) {
            Klicken(Komponente<QCheckBox>(dlg, "m_ChkPozent"));
            Klicken(Komponente<QCheckBox>(dlg, "m_ChkBetrag"));
        }
        Komponente<QLineEdit>(dlg, "m_EdtTitel")->setFocus();
        // One sample before each Tab. With 9 stops, the samples run from the title through the
        // wrapped title, and the ninth Tab leaves the focus on the date field.
        for (int i = 0; i < erwartet.size(); ++i) {
            vor << imFokus();
            ImFokusTaste(Qt::Key_Tab);
        }
        for (int i = 0; i < erwartet.size(); ++i) {
            ImFokusTaste(Qt::Key_Backtab, Qt::ShiftModifier);
            // Trace with 9 stops: from the date field, the Shift+Tabs reach the title, Abbrechen,
            // OK and so on back to the date and then the title. Prepending each reverses this, so
            // it matches erwartet.
            zurueck.prepend(imFokus());
        }
        Klicken(Komponente<QPushButton>(dlg, "m_BtnAbbrechen"));
    });
    QCOMPARE(vor, erwartet);
    QCOMPARE(zurueck, erwartet);
}

// The amount handed over, typed as a cashier does; Enter is OK.
void TestAdministratordialoge::gegeben_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QStringList>("meldungen");

    const QStringList keine;
    QTest::newRow("ganzer Schein") << "50" << int(mrOk) << 50.0 << keine;
    QTest::newRow("Dezimalkomma") << "12,50" << int(mrOk) << 12.5 << keine;
    QTest::newRow("Dezimalpunkt") << "12.5" << int(mrOk) << 12.5 << keine;
    // The letter is dropped, so "2x0" is read as 20.
    QTest::newRow("Buchstaben zählen nicht") << "2x0" << int(mrOk) << 20.0 << keine;
    QTest::newRow("leer") << "" << int(mrAbbrechen) << 0.0
                          << QStringList{"Bitte geben Sie einen Betrag ein, zum Beispiel 12.50."};
    // 0 is below the smallest amount, 0.05, and is refused with a message.
    QTest::newRow("null") << "0" << int(mrAbbrechen) << 0.0
                          << QStringList{"Der Betrag „0“ ist zu klein. Bitte geben Sie mindestens "
                                         "0.05 ein."};
}

void TestAdministratordialoge::gegeben()
{
    QFETCH(QString, eingabe);
    QFETCH(int, ergebnis);
    QFETCH(double, betrag);
    QFETCH(QStringList, meldungen);

    TVeDlgGegeben dlg;
    double gelesen = 0.0;
    QString total;
    // Registered before Ausfuehren blocks. On opening, the amount field must have the focus, and
    // the keys go to it.
    BeiAktivemDialog("TVeDlgGegeben", [&](QWidget*) {
        total = Komponente<QLabel>(dlg, "m_LblTotal")->text();
        QCOMPARE(QApplication::focusWidget(), Komponente<QLineEdit>(dlg, "m_EdtBetrag"));
        QTest::keyClicks(QApplication::focusWidget(), eingabe);
        ImFokusTaste(Qt::Key_Return);
        if (dlg.isVisible()) // refused: the focus is back in the field
            ImFokusTaste(Qt::Key_Escape);
    });
    // Ausfuehren gets the total 31.0, shown as "Total: sFr. 31.00", and writes the amount into
    // gelesen. The refused rows expect gelesen still at its starting 0.0.
    QCOMPARE(dlg.Ausfuehren(31.0, gelesen), ergebnis);
    QCOMPARE(total, QStringLiteral("Total: sFr. 31.00"));
    QCOMPARE(gelesen, betrag);
    QCOMPARE(m_Meldungen->Abholen(), meldungen);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output for it is included here.
QTEST_MAIN(TestAdministratordialoge)
#include "tst_Administratordialoge.moc"
