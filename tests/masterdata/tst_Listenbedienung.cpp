// The vendor and the article overview at the keyboard: their lists move
// like lists (Home, End, type-ahead) and Enter presses the focused button,
// while "&Schliessen" stays the default button. Keys go through the window
// system layer of the dialog to the control that has the focus.

#include "../support/Datenbank.h"
#include "Stammdatentest.h"

#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VefAnbieterUebersicht.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/MessageBoxMeldungen.h"

#include <QGroupBox>
#include <QMessageBox>

#include <memory>

using namespace stammdaten;

// Each slot gets fresh dialogs from init and loses them in cleanup; every helper picks the vendor
// overview for the string "Anbieter" and the article overview for any other string.
class TestListenbedienung : public Stammdatentest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest runs the slot without the _data suffix once for each row added here, and QFETCH reads
    // that row's columns.
    void tastenInDerListe_data();
    void tastenInDerListe();
    void enterAufKnopf_data();
    void enterAufKnopf();
    void loeschfrageEnterHeisstNein_data();
    void loeschfrageEnterHeisstNein();

private:
    // Shows the overview ("Anbieter" or "Artikel"); schritt drives it and
    // returns whether the overview is still open, so that it is closed.
    void Oeffnen(const QString& dialog, const std::function<bool(QDialog*)>& schritt);
    // In the article overview: selects the vendor and waits for its articles.
    void AnbieterWaehlen(const QString& initialen);
    // "Anbieter" gives the vendor list; any other name gives the article list of the article
    // overview, not its vendor list.
    TVeListenAnsicht* Liste(const QString& dialog) const;
    // "Neu" gives the New button; any other name, "Bearbeiten" included, gives the Edit button.
    QPushButton* Knopf(const QString& dialog, const QString& name) const;

    // The two entry dialogs are made before the overviews, which get them by reference, so they
    // must outlive the overviews.
    std::unique_ptr<TVeDlgAnbieter> m_AnbieterEingabe;
    std::unique_ptr<TVeDlgArtikel> m_ArtikelEingabe;
    std::unique_ptr<TVeDlgAnbieterUebersicht> m_Anbieter;
    std::unique_ptr<TVeDlgArtikelUebersicht> m_Artikel;
};

// The vendors AB (Zürich), CD (Bern) and EF (Basel); EF's articles Hose,
// Buch and Jacke, in this order.
void TestListenbedienung::init()
{
    Einrichten();
    // The error lists of all four inserts are joined, so a failure reports every statement that
    // failed, not only the first.
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                      "INSERT INTO BoersenInfo VALUES (1, 'Frühling', 0, 10, '2024-03-09', "
                      "'1899-12-30', 1)") +
        SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                      "INSERT INTO Personen (PersonenNummer, Initialen, Vorname, Name, Strasse, "
                      "Plz, Ort) VALUES (1, 'AB', 'Anna', 'Adler', 'Weg 1', '8000', 'Zürich'), "
                      "(2, 'CD', 'Carla', 'Christ', 'Gasse 2', '3000', 'Bern'), "
                      "(3, 'EF', 'Emil', 'Frei', 'Platz 3', '4000', 'Basel')") +
        SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                      "INSERT INTO Artikel VALUES (1, 'Hose', 1, 5.0, 0), (2, 'Buch', 1, 3.2, 0), "
                      "(3, 'Jacke', 1, 12.0, 0)") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"),
                      "INSERT INTO Anbieter VALUES (1, 3), (2, 3), (3, 3)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    // Built after the inserts, from the filled database; Oeffnen later takes the vendor list, the
    // articles and the bazaar info from this controller.
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    QCOMPARE(m_Meldungen->Abholen().size(), 1); // the active bazaar is announced
    m_AnbieterEingabe = std::make_unique<TVeDlgAnbieter>();
    m_ArtikelEingabe = std::make_unique<TVeDlgArtikel>();
    // The article overview gets both entry dialogs, the vendor overview only the vendor entry.
    m_Anbieter = std::make_unique<TVeDlgAnbieterUebersicht>(*m_AnbieterEingabe);
    m_Artikel = std::make_unique<TVeDlgArtikelUebersicht>(*m_AnbieterEingabe, *m_ArtikelEingabe);
}

void TestListenbedienung::cleanup()
{
    // Reverse order of creation: the overviews go before the entry dialogs they refer to, and
    // Aufraeumen runs last.
    m_Artikel.reset();
    m_Anbieter.reset();
    m_ArtikelEingabe.reset();
    m_AnbieterEingabe.reset();
    Aufraeumen();
}

void TestListenbedienung::Oeffnen(const QString& dialog,
                                  const std::function<bool(QDialog*)>& schritt)
{
    // Any other name, not only "Artikel", selects the article overview.
    const bool anbieter = dialog == QLatin1String("Anbieter");
    // The cast gives both branches of the conditional the common type QDialog*.
    QDialog* d = anbieter ? static_cast<QDialog*>(m_Anbieter.get()) : m_Artikel.get();
    QPushButton* schliessen = anbieter ? Komponente<QPushButton>(m_Anbieter, "m_BtnOk")
                                       : Komponente<QPushButton>(m_Artikel, "m_BtnOk");
    // The step is registered before Ausfuehren, because it has to run while the overview of that
    // class is open.
    Dialogfolge(anbieter ? "TVeDlgAnbieterUebersicht" : "TVeDlgArtikelUebersicht",
                {[d, schliessen, schritt](QWidget*) {
                    // A false result means the step already closed the overview, for example by
                    // Enter in the list, so Close is not clicked a second time.
                    if (schritt(d))
                        klicken(schliessen);
                }});
    if (anbieter)
        m_Anbieter->Ausfuehren(0, m_C->Datenbank(), *m_C->AnbieterListe);
    else
        m_Artikel->Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                              *m_C->BoersenInfo);
}

void TestListenbedienung::AnbieterWaehlen(const QString& initialen)
{
    // QTRY_COMPARE polls until the title reads, for EF, "Artikel von EF", so the caller goes on
    // only once the overview shows that vendor's articles.
    zeileKlicken(Komponente<TVeListenAnsicht>(m_Artikel, "m_LivAnbieterUebersicht"), initialen);
    QTRY_COMPARE(Komponente<QGroupBox>(m_Artikel, "m_GrpArtikel")->title(),
                 "Artikel von " + initialen);
}

TVeListenAnsicht* TestListenbedienung::Liste(const QString& dialog) const
{
    return dialog == QLatin1String("Anbieter")
               ? Komponente<TVeListenAnsicht>(m_Anbieter, "m_LivAnbieterUebersicht")
               : Komponente<TVeListenAnsicht>(m_Artikel, "m_LivArtikelUebersicht");
}

QPushButton* TestListenbedienung::Knopf(const QString& dialog, const QString& name) const
{
    if (dialog == QLatin1String("Anbieter"))
        return name == QLatin1String("Neu")
                   ? Komponente<QPushButton>(m_Anbieter, "m_BtnNeu")
                   : Komponente<QPushButton>(m_Anbieter, "m_BtnBearbeiten");
    return name == QLatin1String("Neu") ? Komponente<QPushButton>(m_Artikel, "m_BtnNeu")
                                        : Komponente<QPushButton>(m_Artikel, "m_BtnBearbeiten");
}

// Home and End select the first and the last row; a typed letter the next
// row whose first column begins with it, whichever cell was clicked before.
void TestListenbedienung::tastenInDerListe_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("klickSpalte"); // a click into the first row's cell first; -1 none
    QTest::addColumn<QString>("tasten");  // '<' Home, '>' End, otherwise typed
    QTest::addColumn<QString>("auswahl"); // first cell of the selected row

    QTest::newRow("Anbieter: Ende ohne Auswahl") << "Anbieter" << -1 << ">"
                                                 << "EF";
    QTest::newRow("Anbieter: Ende nach Klick auf die erste Zeile") << "Anbieter" << 0 << ">"
                                                                   << "EF";
    // Click into the third cell of AB, then End, then Home: the selection goes to CD's neighbour
    // EF and back to the first row, AB.
    QTest::newRow("Anbieter: Ende, Pos1") << "Anbieter" << 2 << "><"
                                          << "AB";
    QTest::newRow("Anbieter: C") << "Anbieter" << -1 << "c"
                                 << "CD";
    // The click lands in a cell of AB that is not in the first column, and "e" still selects EF,
    // because the match is made on the first column.
    QTest::newRow("Anbieter: E nach Klick in die Spalte Ort") << "Anbieter" << 4 << "e"
                                                              << "EF";
    // The article rows are EF's articles in insert order, Hose, Buch, Jacke, so End gives Jacke
    // and Home gives Hose.
    QTest::newRow("Artikel: Ende") << "Artikel" << -1 << ">"
                                   << "Jacke";
    QTest::newRow("Artikel: Ende nach Klick auf den Preis") << "Artikel" << 1 << ">"
                                                            << "Jacke";
    QTest::newRow("Artikel: Ende, Pos1") << "Artikel" << 0 << "><"
                                         << "Hose";
    QTest::newRow("Artikel: J nach Klick auf Verkauft") << "Artikel" << 2 << "j"
                                                        << "Jacke";
}

void TestListenbedienung::tastenInDerListe()
{
    QFETCH(QString, dialog);
    QFETCH(int, klickSpalte);
    QFETCH(QString, tasten);
    QFETCH(QString, auswahl);

    QString gewaehlt;
    // The step runs while the overview is open and writes its result into gewaehlt through the
    // reference capture.
    Oeffnen(dialog, [&](QDialog* d) {
        if (dialog == QLatin1String("Artikel"))
            AnbieterWaehlen("EF");
        TVeListenAnsicht* liste = Liste(dialog);
        // A click both selects and focuses the list; without one the focus is set directly and no
        // row is selected before the keys.
        if (klickSpalte >= 0) {
            const QRect zelle = liste->visualRect(liste->model()->index(0, klickSpalte));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zelle.center());
        } else {
            liste->setFocus(Qt::TabFocusReason);
        }
        for (const QChar z : tasten) {
            // Letters go to the dialog's window, not to the list, so they reach the list only if
            // it holds the focus.
            if (z == QLatin1Char('<'))
                FensterTaste(d, Qt::Key_Home);
            else if (z == QLatin1Char('>'))
                FensterTaste(d, Qt::Key_End);
            else
                QTest::keyClick(d->windowHandle(), z.toLatin1());
        }
        const QModelIndexList zeilen = liste->selectionModel()->selectedRows();
        // Only a single selected row counts; no selection or several rows give an empty string,
        // which matches no expected value.
        gewaehlt = zeilen.size() == 1 ? liste->item(zeilen.first().row(), 0)->text() : QString();
        // The overview is still open, so Oeffnen closes it with its Close button.
        return true;
    });
    QCOMPARE(gewaehlt, auswahl);
}

// Enter on a focused button presses it (here New and Edit open their entry
// dialog, which is cancelled); elsewhere it presses "&Schliessen".
void TestListenbedienung::enterAufKnopf_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("knopf"); // "Neu", "Bearbeiten", or "" for the list
    // Class name of the entry dialog that Enter should open; empty when Enter should close the
    // overview instead.
    QTest::addColumn<QString>("eingabe");

    QTest::newRow("Anbieter: Neu") << "Anbieter"
                                   << "Neu"
                                   << "TVeDlgAnbieter";
    QTest::newRow("Anbieter: Bearbeiten") << "Anbieter"
                                          << "Bearbeiten"
                                          << "TVeDlgAnbieter";
    QTest::newRow("Anbieter: in der Liste schliesst") << "Anbieter"
                                                      << ""
                                                      << "";
    QTest::newRow("Artikel: erfassen") << "Artikel"
                                       << "Neu"
                                       << "TVeDlgArtikel";
    QTest::newRow("Artikel: bearbeiten") << "Artikel"
                                         << "Bearbeiten"
                                         << "TVeDlgArtikel";
    QTest::newRow("Artikel: in der Liste schliesst") << "Artikel"
                                                     << ""
                                                     << "";
}

void TestListenbedienung::enterAufKnopf()
{
    QFETCH(QString, dialog);
    QFETCH(QString, knopf);
    QFETCH(QString, eingabe);

    QString geoeffnet;
    bool offen = true;
    Oeffnen(dialog, [&](QDialog* d) {
        // A row is selected first, so that Edit has a record (Buch or CD) to open.
        if (dialog == QLatin1String("Artikel")) {
            AnbieterWaehlen("EF");
            zeileKlicken(Liste(dialog), "Buch");
        } else {
            zeileKlicken(Liste(dialog), "CD");
        }
        if (knopf.isEmpty()) {
            Liste(dialog)->setFocus(Qt::TabFocusReason);
        } else {
            Knopf(dialog, knopf)->setFocus(Qt::TabFocusReason);
            // Registered before Return is pressed; the handler records the class of the opened
            // dialog and rejects it, so nothing is saved.
            BeiNaechstemDialog(
                dialog == QLatin1String("Anbieter") ? "TVeDlgAnbieter" : "TVeDlgArtikel",
                [&geoeffnet](QWidget* e) {
                    geoeffnet = QString::fromLatin1(e->metaObject()->className());
                    static_cast<QDialog*>(e)->reject();
                },
                2000);
        }
        FensterTaste(d, Qt::Key_Return);
        // The overview is hidden only if Return pressed Close; this value also tells Oeffnen
        // whether it must still click Close.
        offen = d->isVisible();
        return offen;
    });
    QCOMPARE(geoeffnet, eingabe);
    // The overview must stay open exactly when a button held the focus, and close when the list
    // held it.
    QCOMPARE(offen, !knopf.isEmpty());
}

void TestListenbedienung::loeschfrageEnterHeisstNein_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("frage");
    QTest::newRow("Anbieter") << "Anbieter"
                              << "Wollen Sie den Anbieter „CD“ wirklich löschen?";
    QTest::newRow("Artikel") << "Artikel"
                             << "Wollen Sie den Artikel „Buch“ wirklich löschen?";
}

// The question before a delete is a real message box whose default button
// is No: Enter, pressed in a hurry, keeps the record.
void TestListenbedienung::loeschfrageEnterHeisstNein()
{
    QFETCH(QString, dialog);
    QFETCH(QString, frage);
    // Real message boxes replace the current message sink for this test; the previous sink is put
    // back after the overview has closed.
    MessageBoxMeldungen boxen;
    Meldungen* vorher = Meldungen::installiert();
    Meldungen::setzen(&boxen);
    QString gezeigt;
    // The handler keeps the question and answers it with Return on whatever control has the focus
    // in the box.
    BeiAktivemDialog("QMessageBox", [&](QWidget* box) {
        gezeigt = static_cast<QMessageBox*>(box)->text();
        ImFokusTaste(Qt::Key_Return);
    });
    Oeffnen(dialog, [&](QDialog*) {
        // The vendor is deleted with the Delete key on the list, the article with the delete
        // button.
        if (dialog == QLatin1String("Anbieter")) {
            zeileKlicken(Liste(dialog), "CD");
            QTest::keyClick(Liste(dialog), Qt::Key_Delete);
        } else {
            AnbieterWaehlen("EF");
            zeileKlicken(Liste(dialog), "Buch");
            klicken(Komponente<QPushButton>(m_Artikel, "m_BtnLoeschen"));
        }
        return true;
    });
    Meldungen::setzen(vorher);
    QCOMPARE(gezeigt, frage);
    // Record 2 is CD in the vendor list and Buch in the articles, per init; both must keep the
    // status Unveraendert.
    QCOMPARE(m_C->AnbieterListe->Suchen(2)->Status, int32_t(Unveraendert));
    QCOMPARE(m_C->BoersenArtikel->Suchen(2)->Status, int32_t(Unveraendert));
}

QTEST_MAIN(TestListenbedienung)
#include "tst_Listenbedienung.moc"
