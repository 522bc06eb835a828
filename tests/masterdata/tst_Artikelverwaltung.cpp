// The article management: the article overview with its vendor pane and the
// article entry dialog, driven with real clicks and keys over a real data
// folder. What the actions save is read back from the table files through a
// connection of their own.

#include "../support/Datenbank.h"
#include "Stammdatentest.h"

#include "data/VeoArtikelVerwaltung.h"
#include "data/VeoRegistry.h"

#include "masterdata/VedAnbieter.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VefAnbieterUebersicht.h"
#include "masterdata/VefArtikel.h"
#include "masterdata/VefArtikelUebersicht.h"
#include "platform/MessageBoxMeldungen.h"
#include "platform/Uhr.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VepAbschlussdaten.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

using namespace stammdaten;

namespace {

const QString kKeinAnbieter = QStringLiteral("Kein Anbieter selektiert");
const QString kEtikettenFrage =
    QStringLiteral("Wollen Sie für die (den) eben erfassten Artikel Etiketten ausdrucken?");
const QString kKeineAuswahl = QStringLiteral("Bitte wählen Sie einen Eintrag aus");
const QString kBezeichnungLeer = QStringLiteral("Das Feld „Bezeichnung“ muss abgefüllt werden");
const QString kPreisLeer = QStringLiteral("Das Feld „Preis“ muss abgefüllt werden");
const QString kUnbekannt = QStringLiteral("Artikelnummer unbekannt!");

QString keinBetrag(const QString& text)
{
    return QStringLiteral("„%1“ ist kein gültiger Betrag. Bitte geben Sie nur Ziffern und "
                          "höchstens einen Dezimalpunkt oder ein Dezimalkomma ein, zum Beispiel "
                          "12.50.")
        .arg(text);
}
QString zuKlein(const QString& text)
{
    return QStringLiteral("Der Betrag „%1“ ist zu klein. Bitte geben Sie mindestens 0.10 ein.")
        .arg(text);
}
QString zuGross(const QString& text)
{
    return QStringLiteral("Der Betrag „%1“ ist zu gross. Bitte geben Sie höchstens 99999.90 ein.")
        .arg(text);
}

// AB's articles of the active bazaar as the overview lists them.
const QStringList kArtikelAB{"Hose|5.00|Nein|000001", "Puppe|7.00|Ja|000002",
                             "Knopf|0.05|Nein|000003"};

using Eingabeschritt = std::function<void(TVeDlgArtikel&)>;

// The steps for the next shows of the article entry dialog.
void eingaben(const QList<Eingabeschritt>& schritte)
{
    QList<std::function<void(QWidget*)>> folge;
    for (const Eingabeschritt& s : schritte)
        folge.append([s](QWidget* d) { s(*qobject_cast<TVeDlgArtikel*>(d)); });
    Dialogfolge("TVeDlgArtikel", folge);
}

QString felder(const TVeDlgArtikel& d)
{
    return Komponente<QLineEdit>(d, "m_EdtBezeichnung")->text() + QLatin1Char('|') +
           Komponente<QLineEdit>(d, "m_EdtPreis")->text();
}

QString neuesEtikett(const QString& nummer, const QString& beschreibung, const QString& anbieter)
{
    return QStringLiteral("Artikel %1 („%2“) gehört jetzt dem Anbieter „%3“, sein Etikett nennt "
                          "aber noch den bisherigen.\n\nNeues Etikett für Artikel %1 drucken?")
        .arg(nummer, beschreibung, anbieter);
}

} // namespace

Q_DECLARE_METATYPE(Antwort)

class TestArtikelverwaltung : public Stammdatentest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anbieterWaehlen();
    void serieMitEnter_data();
    void serieMitEnter();
    void erfassenAbgelehnt_data();
    void erfassenAbgelehnt();
    void eingabenWieGespeichert_data();
    void eingabenWieGespeichert();
    void bearbeitenKleinerPreis();
    void kopieren_data();
    void kopieren();
    void loeschen_data();
    void loeschen();
    void ohneArtikelAuswahl_data();
    void ohneArtikelAuswahl();
    void etikettenUeberKontextmenue();
    void anbieterImArtikeldialog();
    void geloeschterAnbieterMitArtikeln();
    void gescheitertesSpeichernNachgeholt_data();
    void gescheitertesSpeichernNachgeholt();
    void etikettenNurGespeicherte();
    void abrechnungWieNachNeustart();
    void artikelnummerSuchen_data();
    void artikelnummerSuchen();
    void anbieterVorgewaehlt();
    void nachSpalteSortieren();
    void etikettenMehrerer_data();
    void etikettenMehrerer();
    void mehrereFuerEinzelaktion_data();
    void mehrereFuerEinzelaktion();
    void anderemAnbieterZuordnen_data();
    void anderemAnbieterZuordnen();
    void neuesEtikettNachZuordnen_data();
    void neuesEtikettNachZuordnen();

private:
    // Creates the controller over the tables: bazaar 1 ended, bazaar 2
    // active; vendors AB (1) and CD (2); of bazaar 2 AB's articles 1 Hose,
    // 2 Puppe (sold) and 3 Knopf (0.05) and CD's 4 Buch; of bazaar 1 AB's
    // article 10. Then Laden.
    void Starten();
    // The controller over the tables, and the dialogs, as at program start.
    void Laden();
    // Shows the article overview; schritt drives it, then "&Schliessen" closes it.
    void Oeffnen(const std::function<void()>& schritt);
    // Selects the vendor and waits until the article pane follows.
    void AnbieterWaehlen(const QString& initialen);
    TVeListenAnsicht* Anbieter() const;
    TVeListenAnsicht* Artikel() const;
    // Caption of the article pane, the enabled state of its list and its five
    // buttons ("1" or "0" each), then the listed articles.
    QString Bild() const;
    // Artikel.db as "Nummer|Beschreibung|Boerse|Preis|Verkauft".
    QStringList ArtikelZeilen(const QString& bedingung = QStringLiteral("1")) const;
    // Anbieter.db as "Artikel>Person".
    QStringList Verknuepfungen() const;
    TVeoArtikel* AusgewaehlterArtikel() const;
    // What the open overview shows: every vendor row, then that vendor's
    // article rows.
    QStringList Sicht();
    // The settlement figures and every page of the closing report (without
    // the footer's moment of printing).
    QStringList Abrechnung();

    std::unique_ptr<TVeDlgAnbieter> m_AnbieterEingabe;
    std::unique_ptr<TVeDlgArtikel> m_Eingabe;
    std::unique_ptr<TVeDlgArtikelUebersicht> m_Uebersicht;
};

void TestArtikelverwaltung::init()
{
    Einrichten();
    Starten();
}

void TestArtikelverwaltung::cleanup()
{
    m_Uebersicht.reset();
    m_Eingabe.reset();
    m_AnbieterEingabe.reset();
    Aufraeumen();
}

void TestArtikelverwaltung::Starten()
{
    const QStringList fehler =
        SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                      "INSERT INTO BoersenInfo VALUES "
                      "(1, 'Herbst', 0, 10, '2023-10-14', '2023-10-14', 0), "
                      "(2, 'Frühling', 0, 10, '2024-03-09', '1899-12-30', 1)") +
        SqlAusfuehren(
            m_Ordner->Datei("Personen.db"),
            "INSERT INTO Personen (PersonenNummer, Initialen, Vorname, Name, Strasse, Plz, "
            "Ort) VALUES (1, 'AB', 'Anna', 'Adler', 'Weg 1', '8000', 'Zürich'), "
            "(2, 'CD', 'Carla', 'Christ', 'Gasse 2', '3000', 'Bern')") +
        SqlAusfuehren(
            m_Ordner->Datei("Artikel.db"),
            "INSERT INTO Artikel VALUES (1, 'Hose', 2, 5.0, 0), (2, 'Puppe', 2, 7.0, 1), "
            "(3, 'Knopf', 2, 0.05, 0), (4, 'Buch', 2, 3.2, 0), (10, 'Mütze', 1, 4.0, 0)") +
        SqlAusfuehren(m_Ordner->Datei("Anbieter.db"),
                      "INSERT INTO Anbieter VALUES (1, 1), (2, 1), (3, 1), (4, 2), (10, 1)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    Laden();
}

void TestArtikelverwaltung::Laden()
{
    m_Uebersicht.reset();
    m_Eingabe.reset();
    m_AnbieterEingabe.reset();
    m_C.reset();
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    QCOMPARE(m_Meldungen->Abholen().size(), 1); // the active bazaar is announced
    m_AnbieterEingabe = std::make_unique<TVeDlgAnbieter>();
    m_Eingabe = std::make_unique<TVeDlgArtikel>();
    m_Uebersicht = std::make_unique<TVeDlgArtikelUebersicht>(*m_AnbieterEingabe, *m_Eingabe);
    // Wired as the program does: the labels reach the partner, which notes
    // them in Gedruckt, from this start on.
    m_Partner->Gedruckt.clear();
    QObject::connect(m_Uebersicht.get(), &TVeDlgArtikelUebersicht::EtikettenAngefordert, m_C.get(),
                     &TVeoController::EtikettenAusgeben);
}

void TestArtikelverwaltung::Oeffnen(const std::function<void()>& schritt)
{
    Dialogfolge("TVeDlgArtikelUebersicht", {[this, schritt](QWidget*) {
                    schritt();
                    klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnOk"));
                }});
    m_Uebersicht->Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                             *m_C->BoersenInfo);
}

void TestArtikelverwaltung::AnbieterWaehlen(const QString& initialen)
{
    zeileKlicken(Anbieter(), initialen);
    QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(),
                 "Artikel von " + initialen);
}

TVeListenAnsicht* TestArtikelverwaltung::Anbieter() const
{
    return Komponente<TVeListenAnsicht>(m_Uebersicht, "m_LivAnbieterUebersicht");
}

TVeListenAnsicht* TestArtikelverwaltung::Artikel() const
{
    return Komponente<TVeListenAnsicht>(m_Uebersicht, "m_LivArtikelUebersicht");
}

QString TestArtikelverwaltung::Bild() const
{
    QString aktiv = Artikel()->isEnabled() ? "1" : "0";
    for (const QPushButton* k : {Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"),
                                 Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren"),
                                 Komponente<QPushButton>(m_Uebersicht, "m_BtnBearbeiten"),
                                 Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"),
                                 Komponente<QPushButton>(m_Uebersicht, "m_BtnEtikettenDrucken")})
        aktiv += k->isEnabled() ? "1" : "0";
    return QStringList{Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(), aktiv,
                       zeilen(Artikel()).join(';')}
        .join(" / ");
}

QStringList TestArtikelverwaltung::ArtikelZeilen(const QString& bedingung) const
{
    return Lesen(m_Ordner->Pfad(), "SELECT ArtikelNummer || '|' || Beschreibung || '|' || "
                                   "BoersenNummer || '|' || Preis || '|' || Verkauft "
                                   "FROM Artikel.Artikel WHERE " +
                                       bedingung + " ORDER BY ArtikelNummer");
}

QStringList TestArtikelverwaltung::Verknuepfungen() const
{
    return Lesen(m_Ordner->Pfad(), "SELECT ArtikelNummer || '>' || PersonenNummer "
                                   "FROM Anbieter.Anbieter ORDER BY ArtikelNummer");
}

TVeoArtikel* TestArtikelverwaltung::AusgewaehlterArtikel() const
{
    return static_cast<TVeoArtikel*>(const_cast<void*>(Artikel()->AusgewaehlterDatensatz()));
}

// The pane follows the vendor selection once the queued notification arrives: no
// vendor at first and after a click beside the rows, else its articles.
void TestArtikelverwaltung::anbieterWaehlen()
{
    const QString leer = kKeinAnbieter + " / 000000 / ";
    QStringList bilder;
    Oeffnen([&] {
        bilder << Bild();
        zeileKlicken(Anbieter(), "AB");
        bilder << Bild(); // the notification is still on its way
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(),
                     QStringLiteral("Artikel von AB"));
        bilder << Bild();
        AnbieterWaehlen("CD");
        bilder << Bild();
        danebenKlicken(Anbieter());
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(), kKeinAnbieter);
        bilder << Bild();
        AnbieterWaehlen("AB");
    });
    // Opened again, the rebuilt vendor list has no selection.
    Oeffnen([&] { bilder << Bild(); });

    QCOMPARE(bilder, QStringList({leer, leer, "Artikel von AB / 111111 / " + kArtikelAB.join(';'),
                                  "Artikel von CD / 111111 / Buch|3.20|Nein|000004", leer, leer}));
}

void TestArtikelverwaltung::serieMitEnter_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::newRow("Etiketten drucken") << Antwort::Ja;
    QTest::newRow("keine Etiketten") << Antwort::Nein;
}

// Enter presses "&Weitere erfassen...": each article is saved with its own
// number and a link to the vendor when it is confirmed. After the Cancel that
// ends the series the label question comes once; on Ja the label printing
// gets the entered articles in their order. A comma typed into the price
// is the decimal separator and shows as the point.
void TestArtikelverwaltung::serieMitEnter()
{
    QFETCH(Antwort, antwort);
    m_Meldungen->Antworten(antwort);
    QStringList titel, imZweiten, imLetzten;
    QList<bool> weitereSichtbar;
    QString preisMitKomma;
    eingaben({
        [&](TVeDlgArtikel& d) {
            titel << d.windowTitle();
            weitereSichtbar << Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
            tippen("Mantel\t12.5");
            ImFokusTaste(Qt::Key_Return);
        },
        [&](TVeDlgArtikel& d) {
            imZweiten << felder(d) << ArtikelZeilen("ArtikelNummer > 10") << Verknuepfungen().last()
                      << zeilen(Artikel());
            tippen("Schal\t4");
            ImFokusTaste(Qt::Key_Return);
        },
        [&](TVeDlgArtikel& d) {
            tippen("Mütze\t12,5");
            preisMitKomma = Komponente<QLineEdit>(d, "m_EdtPreis")->text();
            ImFokusTaste(Qt::Key_Return);
        },
        [&](TVeDlgArtikel& d) {
            titel << d.windowTitle();
            weitereSichtbar << Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
            imLetzten << felder(d);
            ImFokusTaste(Qt::Key_Escape);
        },
    });
    QStringList danach;
    TVeoArtikel* ausgewaehlt = nullptr;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        danach = zeilen(Artikel());
        ausgewaehlt = AusgewaehlterArtikel();
    });

    QCOMPARE(titel, QStringList({"Artikel erfassen", "Artikel erfassen"}));
    QCOMPARE(weitereSichtbar, QList<bool>({true, true}));
    QCOMPARE(imZweiten, QStringList({"|", "11|Mantel|2|12.5|0", "11>1"}) + kArtikelAB +
                            QStringList{"Mantel|12.50|Nein|000011"});
    QCOMPARE(preisMitKomma, QStringLiteral("12.5"));
    QCOMPARE(imLetzten, QStringList{"|"});
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kEtikettenFrage});
    QCOMPARE(m_Partner->Gedruckt, antwort == Antwort::Ja ? QStringList{"11,12,13"} : QStringList());
    QCOMPARE(ArtikelZeilen("ArtikelNummer > 10"),
             QStringList({"11|Mantel|2|12.5|0", "12|Schal|2|4.0|0", "13|Mütze|2|12.5|0"}));
    QCOMPARE(Verknuepfungen().mid(5), QStringList({"11>1", "12>1", "13>1"}));
    QCOMPARE(danach, kArtikelAB + QStringList({"Mantel|12.50|Nein|000011", "Schal|4.00|Nein|000012",
                                               "Mütze|12.50|Nein|000013"}));
    QVERIFY(!ausgewaehlt); // the last dialog was cancelled
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 7);
}

void TestArtikelverwaltung::erfassenAbgelehnt_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("sofort abgebrochen") << ""
                                        << "";
    QTest::newRow("ohne Bezeichnung") << "\t5" << kBezeichnungLeer;
    QTest::newRow("ohne Preis") << "Hut\t" << kPreisLeer;
    QTest::newRow("zwei Punkte") << "Hut\t1.2.3" << keinBetrag("1.2.3");
}

// A refused confirmation keeps the dialog open with what was typed; Cancel
// in the first dialog leaves no article and asks nothing.
void TestArtikelverwaltung::erfassenAbgelehnt()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    bool offen = false;
    QString gezeigt;
    eingaben({[&](TVeDlgArtikel& d) {
        if (!meldung.isEmpty()) {
            tippen(eingabe);
            ImFokusTaste(Qt::Key_Return);
            offen = d.isVisible();
            gezeigt = felder(d);
        }
        ImFokusTaste(Qt::Key_Escape);
    }});
    QStringList danach;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        danach = zeilen(Artikel());
    });

    QCOMPARE(m_Meldungen->Abholen(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!meldung.isEmpty()) {
        QVERIFY(offen);
        QCOMPARE(gezeigt, QString(eingabe).replace('\t', '|'));
    }
    QCOMPARE(danach, kArtikelAB);
    QVERIFY(m_Partner->Gedruckt.isEmpty());
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 4);
    QCOMPARE(ArtikelZeilen().size(), 5);
}

void TestArtikelverwaltung::eingabenWieGespeichert_data()
{
    // The price is typed key by key or pasted at once; imFeld shows the two
    // fields before OK; gespeichert is the new row, empty when OK is
    // refused with the message.
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<bool>("eingefuegt");
    QTest::addColumn<QString>("imFeld");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("gespeichert");
    const auto zeile = [](const char* name, const QString& bezeichnung, const QString& preis,
                          bool eingefuegt, const QString& imFeld, const QString& meldung,
                          const QString& gespeichert) {
        QTest::newRow(name) << bezeichnung << preis << eingefuegt << imFeld << meldung
                            << gespeichert;
    };
    const QString lang = QStringLiteral("Kinderwagen mit Sonnendach"); // 26 characters
    zeile("Komma getippt", "Hut", "12,50", false, "Hut|12.50", "", "11|Hut|2|12.5|0");
    zeile("Komma eingefügt", "Hut", "7,5", true, "Hut|7.5", "", "11|Hut|2|7.5|0");
    zeile("Exponent eingefügt", "Hut", "1e3", true, "Hut|1e3", keinBetrag("1e3"), "");
    zeile("Komma und Punkt", "Hut", "1,2.5", false, "Hut|1.2.5", keinBetrag("1.2.5"), "");
    zeile("Leerzeichen eingefügt", "Hut", " 4.50 ", true, "Hut| 4.50 ", "", "11|Hut|2|4.5|0");
    // Rounded as the money text rounds: on the exact binary value.
    zeile("genau eine halbe Hundertstel", "Hut", "0.125", false, "Hut|0.125", "",
          "11|Hut|2|0.13|0");
    zeile("knapp unter einer halben", "Hut", "1.005", false, "Hut|1.005", "", "11|Hut|2|1.0|0");
    zeile("kleinster Preis", "Hut", "0.10", false, "Hut|0.10", "", "11|Hut|2|0.1|0");
    zeile("null", "Hut", "0", false, "Hut|0", zuKlein("0"), "");
    zeile("gerundet null", "Hut", "0.004", false, "Hut|0.004", zuKlein("0.004"), "");
    zeile("grösster Preis", "Hut", "99999.90", false, "Hut|99999.90", "", "11|Hut|2|99999.9|0");
    zeile("zu gross", "Hut", "99999.91", false, "Hut|99999.91", zuGross("99999.91"), "");
    zeile("1e15 ausgeschrieben", "Hut", "1000000000000000", false, "Hut|1000000000000000",
          zuGross("1000000000000000"), "");
    zeile("Bezeichnung mit Leerzeichen", "  Hut mit Krempe ", "5", false, "  Hut mit Krempe |5", "",
          "11|Hut mit Krempe|2|5.0|0");
    zeile("Bezeichnung zu lang", lang, "5", false, lang.left(25) + "|5", "",
          "11|" + lang.left(25) + "|2|5.0|0");
    zeile("Bezeichnung nur Leerzeichen", "   ", "5", false, "   |5", kBezeichnungLeer, "");
}

// What is stored is what the user sees: a comma is the decimal separator,
// a text that is no amount is refused instead of read as another number,
// the price is rounded to whole hundredths and lies between 0.10 and
// 99999.90, blanks at the ends of the description are not kept and the
// field takes no more characters than its column holds.
void TestArtikelverwaltung::eingabenWieGespeichert()
{
    QFETCH(QString, bezeichnung);
    QFETCH(QString, preis);
    QFETCH(bool, eingefuegt);
    QFETCH(QString, imFeld);
    QFETCH(QString, meldung);
    QFETCH(QString, gespeichert);
    m_Meldungen->Antworten(Antwort::Nein); // no labels
    QString gezeigt;
    bool offen = false;
    QWidget* fokusDanach = nullptr;
    eingaben({[&](TVeDlgArtikel& d) {
        if (eingefuegt) {
            tippen(bezeichnung + "\t");
            QApplication::clipboard()->setText(preis);
            QTest::keyClick(fokus(), Qt::Key_V, Qt::ControlModifier);
        } else {
            tippen(bezeichnung + "\t" + preis);
        }
        gezeigt = felder(d);
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
        offen = d.isVisible();
        fokusDanach = fokus();
        if (offen)
            ImFokusTaste(Qt::Key_Escape);
    }});
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
    });

    QCOMPARE(gezeigt, imFeld);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{meldung.isEmpty() ? kEtikettenFrage : meldung});
    QCOMPARE(offen, !meldung.isEmpty());
    if (offen)
        QCOMPARE(fokusDanach, meldung == kBezeichnungLeer
                                  ? Komponente<QLineEdit>(m_Eingabe, "m_EdtBezeichnung")
                                  : Komponente<QLineEdit>(m_Eingabe, "m_EdtPreis"));
    QCOMPARE(ArtikelZeilen("ArtikelNummer > 10"),
             gespeichert.isEmpty() ? QStringList() : QStringList{gespeichert});
}

// A price below 0.1 opens empty, so confirming it unchanged is refused.
// Without "&Weitere erfassen..." Enter presses no button. Opened by a double
// click on the row.
void TestArtikelverwaltung::bearbeitenKleinerPreis()
{
    QString titel, gezeigt;
    bool weitereSichtbar = true, offenNachEnter = false, offenNachOk = false;
    QWidget* fokusNachOk = nullptr;
    eingaben({[&](TVeDlgArtikel& d) {
        titel = d.windowTitle();
        weitereSichtbar = Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
        gezeigt = felder(d);
        tippen("Knopf\t");
        ImFokusTaste(Qt::Key_Return);
        offenNachEnter = d.isVisible();
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
        offenNachOk = d.isVisible();
        fokusNachOk = fokus();
        tippen("0.5");
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    QStringList danach;
    TVeoArtikel* ausgewaehlt = nullptr;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileDoppelklicken(Artikel(), "Knopf");
        danach = zeilen(Artikel());
        ausgewaehlt = AusgewaehlterArtikel();
    });

    QCOMPARE(titel, QStringLiteral("Artikel bearbeiten"));
    QVERIFY(!weitereSichtbar);
    QCOMPARE(gezeigt, QStringLiteral("Knopf|"));
    QVERIFY(offenNachEnter);
    QVERIFY(offenNachOk);
    QCOMPARE(fokusNachOk, Komponente<QLineEdit>(m_Eingabe, "m_EdtPreis"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kPreisLeer});
    QCOMPARE(danach, QStringList({"Hose|5.00|Nein|000001", "Puppe|7.00|Ja|000002",
                                  "Knopf|0.50|Nein|000003"}));
    QVERIFY(ausgewaehlt);
    QCOMPARE(ausgewaehlt->ArtikelNummer, 3);
    QCOMPARE(ArtikelZeilen("ArtikelNummer = 3"), QStringList{"3|Knopf|2|0.5|0"});
}

void TestArtikelverwaltung::kopieren_data()
{
    QTest::addColumn<bool>("abbrechen");
    QTest::newRow("bestätigt") << false;
    QTest::newRow("abgebrochen") << true;
}

// The copy of a sold article is unsold and gets a number of its own.
void TestArtikelverwaltung::kopieren()
{
    QFETCH(bool, abbrechen);
    QString titel, gezeigt;
    bool weitereSichtbar = true;
    eingaben({[&](TVeDlgArtikel& d) {
        titel = d.windowTitle();
        weitereSichtbar = Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
        gezeigt = felder(d);
        tippen("Puppe rot");
        klicken(abbrechen ? Komponente<QPushButton>(d, "m_BtnAbbrechen")
                          : Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    QStringList danach;
    TVeoArtikel* ausgewaehlt = nullptr;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), "Puppe");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren"));
        danach = zeilen(Artikel());
        ausgewaehlt = AusgewaehlterArtikel();
    });

    QCOMPARE(titel, QStringLiteral("Artikel kopieren"));
    QVERIFY(!weitereSichtbar);
    QCOMPARE(gezeigt, QStringLiteral("Puppe|7"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(ArtikelZeilen("ArtikelNummer = 2"), QStringList{"2|Puppe|2|7.0|1"});
    if (abbrechen) {
        QCOMPARE(danach, kArtikelAB);
        QVERIFY(!ausgewaehlt);
        QCOMPARE(ArtikelZeilen().size(), 5);
        QCOMPARE(m_C->BoersenArtikel->Anzahl(), 4);
    } else {
        QCOMPARE(danach, kArtikelAB + QStringList{"Puppe rot|7.00|Nein|000011"});
        QVERIFY(ausgewaehlt);
        QCOMPARE(ausgewaehlt->ArtikelNummer, 11);
        QCOMPARE(ArtikelZeilen("ArtikelNummer > 10"), QStringList{"11|Puppe rot|2|7.0|0"});
        QCOMPARE(Verknuepfungen().last(), QStringLiteral("11>1"));
    }
}

// Deleting asks nothing; both rows of the article go. It stays in the
// bazaar's list marked deleted and is not sold at the checkout.
void TestArtikelverwaltung::loeschen_data()
{
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("bestätigt") << "Hose" << Antwort::Ja
                               << "Wollen Sie den Artikel „Hose“ wirklich löschen?";
    QTest::newRow("abgelehnt") << "Hose" << Antwort::Nein
                               << "Wollen Sie den Artikel „Hose“ wirklich löschen?";
    QTest::newRow("verkauft") << "Puppe" << Antwort::Ja
                              << "Der Artikel „Puppe“ ist verkauft und kann nicht gelöscht "
                                 "werden: sein Preis ist in der Kasse und im Erlös seines "
                                 "Anbieters.";
}

// Deleting asks first, No being the default button; confirmed, the article
// and its link row go and the checkout no longer knows it. Declined, or for
// a sold article (which is refused without a question), nothing changes.
void TestArtikelverwaltung::loeschen()
{
    QFETCH(QString, artikel);
    QFETCH(Antwort, antwort);
    QFETCH(QString, meldung);
    const QStringList vorher = ArtikelZeilen();
    m_Meldungen->Antworten(antwort);
    QStringList danach;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), artikel);
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        danach = zeilen(Artikel());
    });

    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Knoepfe_,
             artikel == "Hose" ? Knoepfe::JaNeinVorgabeNein : Knoepfe::Ok);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{meldung});
    if (artikel != "Hose" || antwort == Antwort::Nein) {
        QCOMPARE(danach, kArtikelAB);
        QCOMPARE(ArtikelZeilen(), vorher);
        QCOMPARE(Verknuepfungen(), QStringList({"1>1", "2>1", "3>1", "4>2", "10>1"}));
        return;
    }
    QCOMPARE(danach, kArtikelAB.mid(1));
    QCOMPARE(ArtikelZeilen("ArtikelNummer = 1"), QStringList());
    QCOMPARE(Verknuepfungen(), QStringList({"2>1", "3>1", "4>2", "10>1"}));
    const TVeoArtikel* hose = m_C->BoersenArtikel->Suchen(1);
    QVERIFY(hose);
    QCOMPARE(hose->Status, int32_t(Geloescht));

    m_Partner->Codes = {1};
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kUnbekannt + "\n000001"});
    QVERIFY(!m_C->VerkaufOffen);
}

void TestArtikelverwaltung::ohneArtikelAuswahl_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::newRow("kopieren") << "kopieren";
    QTest::newRow("bearbeiten") << "bearbeiten";
    QTest::newRow("löschen") << "löschen";
    QTest::newRow("Etiketten") << "Etiketten";
}

void TestArtikelverwaltung::ohneArtikelAuswahl()
{
    QFETCH(QString, knopf);
    QStringList danach;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), "Hose");
        danebenKlicken(Artikel());
        klicken(knopf == "kopieren"     ? Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren")
                : knopf == "bearbeiten" ? Komponente<QPushButton>(m_Uebersicht, "m_BtnBearbeiten")
                : knopf == "löschen"
                    ? Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen")
                    : Komponente<QPushButton>(m_Uebersicht, "m_BtnEtikettenDrucken"));
        danach = zeilen(Artikel());
    });

    QCOMPARE(m_Meldungen->Abholen(), QStringList{kKeineAuswahl});
    QCOMPARE(danach, kArtikelAB);
    QVERIFY(m_Partner->Gedruckt.isEmpty());
    QCOMPARE(ArtikelZeilen().size(), 5);
}

// The popup menu of an article row: Bearbeiten (bold, the default) first;
// its label entry prints the selected article alone.
void TestArtikelverwaltung::etikettenUeberKontextmenue()
{
    const TFrmArtikelUebersicht* rahmen =
        Komponente<TFrmArtikelUebersicht>(m_Uebersicht, "m_FrmArtikelUebersicht");
    QMenu* menue = Komponente<QMenu>(rahmen, "m_PopArtikel");
    QCOMPARE(
        texte(menue->actions()),
        QStringList({"Artikel &bearbeiten...", "Artikel &kopieren...", "Artikel &erfassen...",
                     "Artikel &löschen", "Etiketten &drucken...",
                     "Alle &unverkauften Etiketten drucken...", "Anderem Anbieter &zuordnen..."}));
    QCOMPARE(menue->defaultAction(), Komponente<QAction>(rahmen, "m_ActArtikelBearbeiten"));

    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), "Puppe");
        kontextmenueOeffnen(Artikel(), "Puppe");
        menuepunktKlicken(menue, Komponente<QAction>(rahmen, "m_ActEtikettenDrucken"));
    });
    QCOMPARE(m_Partner->Gedruckt, QStringList{"2"});
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
}

// The vendor pane keeps its actions inside the overview, and the article
// pane follows what they select.
void TestArtikelverwaltung::anbieterImArtikeldialog()
{
    const TFrmAnbieterUebersicht* rahmen =
        Komponente<TFrmAnbieterUebersicht>(m_Uebersicht, "m_FrmAnbieterUebersicht");
    Dialogfolge("TVeDlgAnbieter", {[](QWidget*) {
                                       tippen("CD\tCarla\tChrist\tGasse 2\t3001\tBern");
                                       ImFokusTaste(Qt::Key_Return);
                                   },
                                   [](QWidget*) {
                                       tippen("EF");
                                       ImFokusTaste(Qt::Key_Return);
                                   }});
    QStringList bilder;
    Oeffnen([&] {
        zeileDoppelklicken(Anbieter(), "CD");
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(),
                     QStringLiteral("Artikel von CD"));
        bilder << zeilen(Anbieter()) << Bild();
        kontextmenueOeffnen(Anbieter(), "CD");
        menuepunktKlicken(Komponente<QMenu>(rahmen, "m_PopAnbieter"),
                          Komponente<QAction>(rahmen, "m_ActNeu"));
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(),
                     QStringLiteral("Artikel von EF"));
        bilder << Bild();
        QTest::keyClick(Anbieter(), Qt::Key_Delete);
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(), kKeinAnbieter);
        bilder << zeilen(Anbieter());
    });

    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Wollen Sie den Anbieter „EF“ wirklich löschen?"});
    QCOMPARE(bilder, QStringList({"AB|Anna|Adler|8000|Zürich|1||", "CD|Carla|Christ|3001|Bern|2||",
                                  "Artikel von CD / 111111 / Buch|3.20|Nein|000004",
                                  "Artikel von EF / 111111 / ", "AB|Anna|Adler|8000|Zürich|1||",
                                  "CD|Carla|Christ|3001|Bern|2||"}));
    QCOMPARE(Lesen(m_Ordner->Pfad(), "SELECT PersonenNummer || '|' || Initialen || '|' || Plz "
                                     "FROM Personen.Personen ORDER BY PersonenNummer"),
             QStringList({"1|AB|8000", "2|CD|3001"}));
}

// The articles of a deleted vendor stay: the overview, the label printing
// and the checkout keep working in this run and after a restart, where they
// load without vendor.
void TestArtikelverwaltung::geloeschterAnbieterMitArtikeln()
{
    // A vendor with sold articles cannot be deleted: AB's Puppe is unsold here.
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                           "UPDATE Artikel SET Verkauft = 0 WHERE ArtikelNummer = 2"),
             QStringList());
    Laden();
    eingaben({[](TVeDlgArtikel& d) {
        tippen("Hut\t2");
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    QStringList bilder;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        QTest::keyClick(Anbieter(), Qt::Key_Delete);
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(), kKeinAnbieter);
        bilder << zeilen(Anbieter());
        AnbieterWaehlen("CD");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        bilder << Bild();
        // Confirmed with OK, the last article entered is selected.
        bilder << (AusgewaehlterArtikel() ? AusgewaehlterArtikel()->Beschreibung : QString());
    });
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList({"Wollen Sie den Anbieter „AB“ wirklich löschen?", kEtikettenFrage}));
    QCOMPARE(m_Partner->Gedruckt, QStringList{"11"});
    QCOMPARE(bilder,
             QStringList({"CD|Carla|Christ|3000|Bern|2||",
                          "Artikel von CD / 111111 / Buch|3.20|Nein|000004;Hut|2.00|Nein|000011",
                          "Hut"}));
    QCOMPARE(ArtikelZeilen("BoersenNummer = 2").size(), 5);
    QCOMPARE(Verknuepfungen(), QStringList({"1>1", "2>1", "3>1", "4>2", "10>1", "11>2"}));

    // After a restart.
    Laden();
    bilder.clear();
    Oeffnen([&] {
        bilder << zeilen(Anbieter());
        AnbieterWaehlen("CD");
        bilder << Bild();
    });
    QCOMPARE(bilder,
             QStringList({"CD|Carla|Christ|3000|Bern|2||",
                          "Artikel von CD / 111111 / Buch|3.20|Nein|000004;Hut|2.00|Nein|000011"}));
    QVERIFY(!m_C->BoersenArtikel->Suchen(1)->Anbieter);
    m_C->EtikettenAusgeben(*m_C->BoersenArtikel);
    QCOMPARE(m_Partner->Gedruckt, QStringList{"1,2,3,4,11"});
    m_Partner->Codes = {1};
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    m_C->VerkaufAbschliessen();
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(ArtikelZeilen("ArtikelNummer = 1"), QStringList{"1|Hose|2|5.0|1"});
}

QStringList TestArtikelverwaltung::Sicht()
{
    QStringList sicht;
    danebenKlicken(Anbieter()); // each click below then changes the selection
    if (!QTest::qWaitFor([this] {
            return Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title() == kKeinAnbieter;
        }))
        sicht << QStringLiteral("(Auswahl nicht aufgehoben)");
    for (int z = 0; z < Anbieter()->rowCount(); ++z) {
        const QString initialen = Anbieter()->item(z, 0)->text();
        AnbieterWaehlen(initialen);
        sicht << zeilen(Anbieter()).at(z) << zeilen(Artikel());
    }
    return sicht;
}

QStringList TestArtikelverwaltung::Abrechnung()
{
    const TVeoAbschlussZahlen z =
        TVeoAbschlussZahlen::Berechnen(*m_C->BoersenInfo, *m_C->BoersenArtikel);
    QStringList a{QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(z.Umsatz)
                      .arg(z.Gewinn)
                      .arg(z.Angeboten)
                      .arg(z.Verkauft)
                      .arg(z.NichtVerkauft)};
    TVeQrpAbschlussdaten report;
    report.BoersenInfo = m_C->BoersenInfo.get();
    report.ArtikelListe = m_C->BoersenArtikel.get();
    const TBerichtDokument dok = report.Erzeugen();
    for (int seite = 0; seite < int(dok.seiten.size()); ++seite)
        a << QStringLiteral("Seite %1").arg(seite + 1) << dok.texte(seite);
    return a;
}

void TestArtikelverwaltung::gescheitertesSpeichernNachgeholt_data()
{
    QTest::addColumn<bool>("anbieter"); // else an article
    QTest::addColumn<QString>("aktion");
    for (const bool anbieter : {true, false})
        for (const char* aktion :
             {"bearbeiten", "bearbeiten abgebrochen", "kopieren", "löschen", "verkaufen"})
            QTest::addRow("%s, %s", anbieter ? "Anbieter" : "Artikel", aktion)
                << anbieter << QString::fromUtf8(aktion);
}

// A new vendor or article whose save failed, then acted upon before the next
// save: the program's own save at its end and a restart show exactly what
// the user saw last, the record written once, nothing lost.
void TestArtikelverwaltung::gescheitertesSpeichernNachgeholt()
{
    QFETCH(bool, anbieter);
    QFETCH(QString, aktion);
    const QString datei = m_Ordner->Datei(anbieter ? "Personen.db" : "Artikel.db");
    const QString neu = anbieter ? QStringLiteral("GH") : QStringLiteral("Hut");
    QStringList sicht;
    bool geschuetzt = false;
    Oeffnen([&] {
        // The new record, its save refused by a write-protected file.
        geschuetzt = SchreibschutzSetzen(datei);
        if (!geschuetzt)
            return;
        if (anbieter) {
            Dialogfolge("TVeDlgAnbieter", {[](QWidget*) {
                            tippen("GH\tGerda");
                            ImFokusTaste(Qt::Key_Return);
                        }});
            Komponente<QAction>(m_Uebersicht, "m_ActNeu")->trigger();
        } else {
            eingaben({[](TVeDlgArtikel& d) {
                tippen("Hut\t2");
                klicken(Komponente<QPushButton>(d, "m_BtnOk"));
            }});
            AnbieterWaehlen("AB");
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        }
        SchreibschutzAufheben(datei);
        if (anbieter)
            AnbieterWaehlen(neu);
        TVeListenAnsicht* liste = anbieter ? Anbieter() : Artikel();
        const auto eingabeUnd = [&](const QString& text, bool ok) {
            Dialogfolge(anbieter ? "TVeDlgAnbieter" : "TVeDlgArtikel", {[text, ok](QWidget* d) {
                            tippen(text);
                            auto* basis = static_cast<TVeDlgBaseDialog*>(d);
                            klicken(ok ? Komponente<QPushButton>(basis, "m_BtnOk")
                                       : Komponente<QPushButton>(basis, "m_BtnAbbrechen"));
                        }});
        };
        if (aktion == QLatin1String("bearbeiten") ||
            aktion == QLatin1String("bearbeiten abgebrochen")) {
            eingabeUnd(anbieter ? QStringLiteral("GH\tGreta") : QStringLiteral("Hut\t3"),
                       aktion == QLatin1String("bearbeiten"));
            zeileDoppelklicken(liste, neu);
        } else if (aktion == QLatin1String("kopieren")) {
            eingabeUnd(anbieter ? QStringLiteral("IJ") : QStringLiteral("Hut rot"), true);
            zeileKlicken(liste, neu);
            if (anbieter)
                Komponente<QAction>(m_Uebersicht, "m_ActKopieren")->trigger();
            else
                klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren"));
        } else if (aktion == QStringLiteral("löschen")) {
            zeileKlicken(liste, neu);
            if (anbieter)
                QTest::keyClick(liste, Qt::Key_Delete);
            else
                klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        } else {
            m_Partner->Codes = {1}; // Hose
            m_C->ArtikelVerkaufen(QLatin1Char('0'));
            m_C->VerkaufAbschliessen();
        }
        sicht = Sicht();
    });
    if (!geschuetzt)
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");
    const QStringList meldungen = m_Meldungen->Abholen();
    QVERIFY2(!meldungen.isEmpty() &&
                 meldungen.first().startsWith(
                     anbieter ? "Die Anbieter konnten nicht gespeichert werden."
                              : "Die Artikel konnten nicht gespeichert werden."),
             qPrintable(meldungen.join('\n')));

    // The program's end writes what is pending; then it starts again.
    QVERIFY(m_C->BeendenMoeglich());
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    Laden();
    QStringList nachher;
    Oeffnen([&] { nachher = Sicht(); });
    // The same rows, but an article's number comes with its first save.
    const auto ohneNummer = [](QStringList zeilen) {
        return zeilen.replaceInStrings(QRegularExpression(QStringLiteral("\\|\\d{0,6}$")),
                                       QString());
    };
    QCOMPARE(ohneNummer(nachher), ohneNummer(sicht));
    const bool geloescht = aktion == QStringLiteral("löschen");
    QCOMPARE(sicht.join(';').contains(neu), !geloescht);
    // Written once: no second row for the record.
    QCOMPARE(anbieter ? Lesen(m_Ordner->Pfad(),
                              "SELECT count(*) FROM Personen.Personen WHERE Initialen = 'GH'")
                      : Lesen(m_Ordner->Pfad(),
                              "SELECT count(*) FROM Artikel.Artikel WHERE Beschreibung = 'Hut'"),
             QStringList{geloescht ? "0" : "1"});
}

// Labels are printed only for stored articles; one whose save failed has no
// code yet and is named instead of printing as a blank place.
void TestArtikelverwaltung::etikettenNurGespeicherte()
{
    const QString datei = m_Ordner->Datei("Artikel.db");
    bool geschuetzt = false;
    eingaben({[](TVeDlgArtikel&) {
                  tippen("Hut\t2");
                  ImFokusTaste(Qt::Key_Return); // saved, the next dialog opens
              },
              [&](TVeDlgArtikel& d) {
                  geschuetzt = SchreibschutzSetzen(datei);
                  tippen("Schal\t3");
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              }});
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
    });
    SchreibschutzAufheben(datei);
    if (!geschuetzt)
        QSKIP("Das Dateisystem kennt keinen Schreibschutz für diesen Benutzer");
    const QStringList meldungen = m_Meldungen->Abholen();
    QCOMPARE(meldungen.size(), 3);
    QVERIFY(meldungen[0].startsWith("Die Artikel konnten nicht gespeichert werden."));
    QCOMPARE(meldungen.mid(1),
             (QStringList{kEtikettenFrage,
                          "Für „Schal“ können keine Etiketten gedruckt werden, weil der Artikel "
                          "noch nicht gespeichert ist. Sobald das Speichern gelingt, drucken Sie "
                          "die Etiketten mit „Etiketten Drucken...“."}));
    QCOMPARE(m_Partner->Gedruckt, QStringList{"11"});
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), 1);
}

// The final settlement and the closing report read the same in the running
// program as after a restart: deleted articles do not count, the articles
// of a deleted vendor are without vendor at once (the vendor is deleted
// before its article is sold: afterwards the delete is refused).
void TestArtikelverwaltung::abrechnungWieNachNeustart()
{
    Uhr::festsetzen(QDateTime(QDate(2024, 3, 9), QTime(18, 0)));
    SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                  "UPDATE BoersenInfo SET AbgabeBetrag = 2 WHERE BoersenNummer = 2");
    Laden();
    eingaben({[](TVeDlgArtikel& d) {
                  tippen("Knopf\t0.5");
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              },
              [](TVeDlgArtikel& d) {
                  tippen("Hose rot");
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              }});
    m_Partner->Codes = {1}; // Hose (AB)
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    m_C->VerkaufAbschliessen();
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileDoppelklicken(Artikel(), "Knopf"); // edited
        zeileKlicken(Artikel(), "Hose");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren")); // copied
        zeileKlicken(Artikel(), "Hose rot");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen")); // deleted again
        zeileKlicken(Artikel(), "Puppe"); // sold in an earlier run: stays
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        AnbieterWaehlen("CD");
        QTest::keyClick(Anbieter(), Qt::Key_Delete);
        QTRY_COMPARE(Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title(), kKeinAnbieter);
    });
    m_Partner->Codes = {4}; // Buch, CD's, now without vendor
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    m_C->VerkaufAbschliessen();
    const QStringList meldungen = m_Meldungen->Abholen();
    QCOMPARE(meldungen.size(), 3);
    QCOMPARE(meldungen[0], QStringLiteral("Wollen Sie den Artikel „Hose rot“ wirklich löschen?"));
    QVERIFY(meldungen[1].startsWith(QStringLiteral("Der Artikel „Puppe“ ist verkauft")));
    QCOMPARE(meldungen[2], QStringLiteral("Wollen Sie den Anbieter „CD“ wirklich löschen?"));
    const QStringList vorher = Abrechnung();

    Laden();
    QCOMPARE(Abrechnung(), vorher);
    QVERIFY(vorher.contains(QStringLiteral("Ohne Anbieter")));
    QVERIFY(vorher.join('|').contains(QStringLiteral("Puppe")));
    QVERIFY(!vorher.join('|').contains(QStringLiteral("Hose rot")));
    Uhr::festsetzen(QDateTime());
}

void TestArtikelverwaltung::artikelnummerSuchen_data()
{
    QTest::addColumn<QString>("eingabe");  // "\n" is Enter
    QTest::addColumn<bool>("gescannt");    // else typed key by key into the field
    QTest::addColumn<QString>("gewaehlt"); // "vendor / article"; empty: nothing selected
    QTest::addColumn<QString>("meldung");
    const QString unbekannt = QStringLiteral("Den Artikel %1 gibt es in dieser Börse nicht.");
    QTest::newRow("getippt") << "1\n"
                             << false << "AB / Hose"
                             << "";
    QTest::newRow("getippt, anderer Anbieter") << "4\n"
                                               << false << "CD / Buch"
                                               << "";
    // The search shows CD only: it is emptied so that AB can be chosen.
    QTest::newRow("getippt, Anbieter von der Suche verborgen") << "1\n"
                                                               << false << "AB / Hose"
                                                               << "";
    QTest::newRow("getippt mit Nullen") << "000003\n"
                                        << false << "AB / Knopf"
                                        << "";
    QTest::newRow("getippt, unbekannt") << "4711\n" << false << "CD / " << unbekannt.arg("004711");
    QTest::newRow("getippt, andere Börse") << "10\n" << false << "CD / " << unbekannt.arg("000010");
    QTest::newRow("getippt, gelöscht") << "2\n"
                                       << false << "CD / "
                                       << "Der Artikel 000002 („Puppe“) wurde gelöscht.";
    QTest::newRow("getippt, keine Nummer")
        << "12a\n"
        << false << "CD / "
        << "„12a“ ist keine Artikelnummer. Bitte geben Sie die Nummer mit höchstens sechs "
           "Ziffern ein oder scannen Sie das Etikett.";
    QTest::newRow("gescannt mit Enter") << "000001\n"
                                        << true << "AB / Hose"
                                        << "";
    QTest::newRow("gescannt ohne Enter") << "000002" << true << "AB / Puppe"
                                         << "";
    QTest::newRow("gescannt mit Start- und Stoppzeichen") << "*000003*\n"
                                                          << true << "AB / Knopf"
                                                          << "";
    QTest::newRow("gescannt, unbekannt") << "000099\n"
                                         << true << "CD / " << unbekannt.arg("000099");
}

// "Artikelnummer:" selects the article's vendor and the article, for a
// number typed with Enter and a label scanned with or without the
// scanner's Enter; it says once why it selects nothing. Enter there never
// closes the overview, and the field keeps the focus for the next number.
void TestArtikelverwaltung::artikelnummerSuchen()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, gescannt);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, meldung);
    if (QString::fromUtf8(QTest::currentDataTag()) == QStringLiteral("getippt, gelöscht")) {
        // Puppe is unsold here, so that it can be deleted.
        TVeoArtikel* puppe = m_C->BoersenArtikel->Suchen(2);
        puppe->Verkauft = false;
        TVeoArtikelVerwaltung verwaltung(Datenbank(), *m_C->BoersenArtikel, *m_C->BoersenInfo);
        QVERIFY(verwaltung.Loeschen(puppe));
        QVERIFY(verwaltung.Speichern());
    }
    QString ergebnis;
    QString feldtext;
    bool offen = false;
    bool feldImFokus = false;
    const bool versteckt = QString::fromUtf8(QTest::currentDataTag()).contains("verborgen");
    Oeffnen([&] {
        AnbieterWaehlen("CD");
        if (versteckt)
            QTest::keyClicks(Komponente<QLineEdit>(m_Uebersicht, "m_EdtSuchen"), "Christ");
        FensterTaste(m_Uebersicht.get(), Qt::Key_N, Qt::AltModifier); // "Artikel&nummer:"
        QLineEdit* feld = Komponente<QLineEdit>(m_Uebersicht, "m_EdtArtikelNummer");
        QCOMPARE(fokus(), feld);
        if (gescannt) {
            ScannerTippen(m_Uebersicht->windowHandle(), eingabe);
        } else {
            QTest::keyClicks(feld, eingabe.chopped(1));
            QTest::keyClick(feld, Qt::Key_Return);
        }
        // Without Enter the number is looked up after a short pause.
        QTest::qWait(300);
        offen = m_Uebersicht->isVisible();
        feldImFokus = fokus() == feld;
        feldtext = feld->text();
        BildAblegen(m_Uebersicht.get(),
                    QStringLiteral("artikelsuche_") + QString::fromUtf8(QTest::currentDataTag()));
        const QString titel = Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title();
        ergebnis = titel.mid(QStringLiteral("Artikel von ").size()) + " / " +
                   (AusgewaehlterArtikel() ? AusgewaehlterArtikel()->Beschreibung : QString());
    });
    QVERIFY(offen);
    QVERIFY(feldImFokus);
    // Emptied for the next number once found; a wrong one stays to be corrected.
    QCOMPARE(feldtext.isEmpty(), meldung.isEmpty());
    QCOMPARE(ergebnis, gewaehlt);
    QCOMPARE(m_Meldungen->Abholen(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
}

// Opened from the vendor overview on a vendor, the overview shows that
// vendor's articles at once, also one the search would hide.
void TestArtikelverwaltung::anbieterVorgewaehlt()
{
    QString titel;
    QStringList artikel;
    Dialogfolge("TVeDlgArtikelUebersicht", {[&](QWidget*) {
                    titel = Komponente<QGroupBox>(m_Uebersicht, "m_GrpArtikel")->title();
                    artikel = zeilen(Artikel());
                    klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnOk"));
                }});
    m_Uebersicht->Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                             *m_C->BoersenInfo, m_C->AnbieterListe->Suchen(2));
    QCOMPARE(titel, QStringLiteral("Artikel von CD"));
    QCOMPARE(artikel, QStringList{"Buch|3.20|Nein|000004"});
}

// A click on a column title orders the rows by it: "Nr." as numbers, the
// price as amounts, the description alphabetically.
void TestArtikelverwaltung::nachSpalteSortieren()
{
    QStringList nachNummer, nachPreis, nachBezeichnung;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        QHeaderView* kopf = Artikel()->horizontalHeader();
        const auto spalte = [kopf](const QString& titel) {
            for (int i = 0; i < kopf->count(); ++i)
                if (kopf->model()->headerData(i, Qt::Horizontal).toString() == titel)
                    return i;
            return -1;
        };
        const auto klickAuf = [kopf](int s) {
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                              QPoint(kopf->sectionViewportPosition(s) + 5, kopf->height() / 2));
        };
        QCOMPARE(kopf->visualIndex(spalte("Nr.")), 0); // shown first
        klickAuf(spalte("Preis"));
        nachPreis = zeilen(Artikel());
        klickAuf(spalte("Bezeichnung"));
        nachBezeichnung = zeilen(Artikel());
        klickAuf(spalte("Nr."));
        nachNummer = zeilen(Artikel());
    });
    QCOMPARE(nachPreis, QStringList({"Knopf|0.05|Nein|000003", "Hose|5.00|Nein|000001",
                                     "Puppe|7.00|Ja|000002"}));
    QCOMPARE(nachBezeichnung, QStringList({"Hose|5.00|Nein|000001", "Knopf|0.05|Nein|000003",
                                           "Puppe|7.00|Ja|000002"}));
    QCOMPARE(nachNummer, kArtikelAB);
}

void TestArtikelverwaltung::etikettenMehrerer_data()
{
    QTest::addColumn<QString>("auswahl");
    QTest::addColumn<int>("bogen");  // the label dialog's result
    QTest::addColumn<int>("vorher"); // the stored sheet position
    QTest::addColumn<QString>("gedruckt");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("nachher");
    QTest::newRow("Strg+A, neuer Bogen") << "Strg+A" << int(mrNeuerBogen) << 7 << "1,2,3"
                                         << "0" << 3;
    QTest::newRow("Umschalt+Klick, angefangener Bogen")
        << "Umschalt+Klick" << int(mrAngefangenerBogen) << 22 << "1,2,3"
        << "22" << 1;
    QTest::newRow("Strg+Klick, benutzerdefiniert")
        << "Strg+Klick" << int(mrBenutzerdefiniert) << 0 << "1,3"
        << "5" << 7;
    QTest::newRow("Umschalt+Pfeil") << "Umschalt+Pfeil" << int(mrNeuerBogen) << 0 << "2,3"
                                    << "0" << 2;
    QTest::newRow("alle unverkauften") << "unverkaufte" << int(mrAngefangenerBogen) << 23 << "1,3"
                                       << "23" << 1;
}

// The labels of all selected articles in one run through the sheet dialog,
// in the order of the list whatever the order of the clicks; the sheet
// position then advances by the number printed. The popup's entry prints
// every unsold article of the vendor.
void TestArtikelverwaltung::etikettenMehrerer()
{
    QFETCH(QString, auswahl);
    QFETCH(int, bogen);
    QFETCH(int, vorher);
    QFETCH(QString, gedruckt);
    QFETCH(QString, start);
    QFETCH(int, nachher);
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(vorher));
    m_Partner->EtikettenErgebnis = bogen;
    m_Partner->AnzahlErgebnis = mrOk;
    m_Partner->AnzahlWert = 5;
    const TFrmArtikelUebersicht* rahmen =
        Komponente<TFrmArtikelUebersicht>(m_Uebersicht, "m_FrmArtikelUebersicht");
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        if (auswahl == "Strg+A") {
            zeileKlicken(Artikel(), "Puppe");
            QTest::keyClick(Artikel(), Qt::Key_A, Qt::ControlModifier);
        } else if (auswahl == "Umschalt+Klick") {
            zeileKlicken(Artikel(), "Knopf");
            QTest::mouseClick(Artikel()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              zeilenPunkt(Artikel(), "Hose"));
        } else if (auswahl == "Strg+Klick") {
            zeileKlicken(Artikel(), "Knopf");
            QTest::mouseClick(Artikel()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              zeilenPunkt(Artikel(), "Hose"));
        } else if (auswahl == "Umschalt+Pfeil") {
            zeileKlicken(Artikel(), "Puppe");
            QTest::keyClick(Artikel(), Qt::Key_Down, Qt::ShiftModifier);
        }
        BildAblegen(m_Uebersicht.get(), QStringLiteral("etiketten_") + auswahl);
        if (auswahl == "unverkaufte") {
            kontextmenueOeffnen(Artikel(), "Puppe");
            menuepunktKlicken(Komponente<QMenu>(rahmen, "m_PopArtikel"),
                              Komponente<QAction>(rahmen, "m_ActUnverkaufteEtikettenDrucken"));
        } else {
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnEtikettenDrucken"));
        }
    });
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(m_Partner->Gedruckt, QStringList{gedruckt});
    QVERIFY(m_Partner->Abholen().contains(
        QStringLiteral("Etiketten ab %1: %2").arg(start).arg(gedruckt.count(',') + 1)));
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), nachher);
}

void TestArtikelverwaltung::mehrereFuerEinzelaktion_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("wozu");
    QTest::newRow("kopieren") << "m_BtnKopieren"
                              << "Kopieren";
    QTest::newRow("bearbeiten") << "m_BtnBearbeiten"
                                << "Bearbeiten";
    QTest::newRow("löschen") << "m_BtnLoeschen"
                             << "Löschen";
}

// Copy, edit and delete act on one article: with several selected they say
// so and open nothing, change nothing.
void TestArtikelverwaltung::mehrereFuerEinzelaktion()
{
    QFETCH(QString, knopf);
    QFETCH(QString, wozu);
    const QStringList vorher = ArtikelZeilen();
    QStringList danach;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), "Hose");
        QTest::mouseClick(Artikel()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          zeilenPunkt(Artikel(), "Knopf"));
        klicken(Komponente<QPushButton>(m_Uebersicht, qPrintable(knopf)));
        danach = zeilen(Artikel());
    });
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList{"Es sind 2 Artikel ausgewählt. Bitte wählen Sie zum " + wozu +
                         " nur einen Artikel aus."});
    QCOMPARE(danach, kArtikelAB);
    QCOMPARE(ArtikelZeilen(), vorher);
}

void TestArtikelverwaltung::anderemAnbieterZuordnen_data()
{
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("ziel"); // the vendor chosen; empty: Abbrechen
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("umgehaengt");
    QTest::newRow("zu CD") << "Hose"
                           << "CD"
                           << "" << true;
    QTest::newRow("abgebrochen") << "Hose"
                                 << ""
                                 << "" << false;
    QTest::newRow("derselbe Anbieter") << "Hose"
                                       << "AB"
                                       << "" << false;
    QTest::newRow("verkauft") << "Puppe"
                              << "CD"
                              << "Der Artikel „Puppe“ ist verkauft und kann keinem anderen "
                                 "Anbieter zugeordnet werden: sein Erlös gehört dem Anbieter, "
                                 "dessen Artikel verkauft wurde."
                              << false;
}

// The popup's "Anderem Anbieter zuordnen..." (also a button, Alt+Z) chooses
// the vendor in a list;
// the article leaves AB's list and joins CD's, its link row changes in the
// same save, its number stays; after a restart it is CD's. A sold article
// stays with the vendor whose takings it is.
void TestArtikelverwaltung::anderemAnbieterZuordnen()
{
    QFETCH(QString, artikel);
    QFETCH(QString, ziel);
    QFETCH(QString, meldung);
    QFETCH(bool, umgehaengt);
    const QStringList vorher = ArtikelZeilen();
    const TFrmArtikelUebersicht* rahmen =
        Komponente<TFrmArtikelUebersicht>(m_Uebersicht, "m_FrmArtikelUebersicht");
    QString vorgewaehlt = QStringLiteral("(nicht gezeigt)");
    if (meldung.isEmpty())
        Dialogfolge("TVeDlgAnbieterWahl", {[&](QWidget* d) {
                        auto* liste = Komponente<TVeListenAnsicht>(d, "m_LivAnbieterUebersicht");
                        const auto* p =
                            static_cast<const TVeoPersonen*>(liste->AusgewaehlterDatensatz());
                        vorgewaehlt = p ? p->Initialen : QString();
                        auto* basis = static_cast<TVeDlgBaseDialog*>(d);
                        if (ziel.isEmpty()) {
                            klicken(Komponente<QPushButton>(basis, "m_BtnAbbrechen"));
                            return;
                        }
                        zeileKlicken(liste, ziel);
                        BildAblegen(d, QStringLiteral("anbieterwahl"));
                        ImFokusTaste(Qt::Key_Return); // OK is the default button
                    }});
    QStringList bild;
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), artikel);
        if (ziel == QStringLiteral("AB")) { // also by its key
            FensterTaste(m_Uebersicht.get(), Qt::Key_Z, Qt::AltModifier);
            QTest::qWait(200); // a key presses its button a moment later
        } else {
            kontextmenueOeffnen(Artikel(), artikel);
            menuepunktKlicken(Komponente<QMenu>(rahmen, "m_PopArtikel"),
                              Komponente<QAction>(rahmen, "m_ActAnderemAnbieterZuordnen"));
        }
        bild << Bild() << (AusgewaehlterArtikel() ? AusgewaehlterArtikel()->Beschreibung : "");
        AnbieterWaehlen("AB");
        bild << Bild();
    });
    // A moved article is offered its new label (initials are printed by
    // default); the answer Ja prints it through the label flow.
    QCOMPARE(m_Meldungen->Abholen(), !meldung.isEmpty() ? QStringList{meldung}
                                     : umgehaengt
                                         ? QStringList{neuesEtikett("000001", "Hose", "CD")}
                                         : QStringList());
    QCOMPARE(m_Partner->Gedruckt, umgehaengt ? QStringList{"1"} : QStringList());
    QCOMPARE(vorgewaehlt, meldung.isEmpty() ? QStringLiteral("AB") : "(nicht gezeigt)");
    QCOMPARE(ArtikelZeilen(), vorher); // the number, the text and the price stay
    const QStringList sichtAB = kArtikelAB.mid(umgehaengt ? 1 : 0);
    const QString titelAB = "Artikel von AB / 111111 / " + sichtAB.join(';');
    if (!umgehaengt) {
        QCOMPARE(bild, QStringList({titelAB, artikel, titelAB}));
        QCOMPARE(Verknuepfungen(), QStringList({"1>1", "2>1", "3>1", "4>2", "10>1"}));
        return;
    }
    const QString titelCD = "Artikel von CD / 111111 / Buch|3.20|Nein|000004;Hose|5.00|Nein|000001";
    QCOMPARE(bild, QStringList({titelCD, "Hose", titelAB}));
    QCOMPARE(Verknuepfungen(), QStringList({"1>2", "2>1", "3>1", "4>2", "10>1"}));

    // After a restart, and at the checkout.
    Laden();
    QStringList nachher;
    Oeffnen([&] { nachher = Sicht(); });
    QCOMPARE(nachher, QStringList({"AB|Anna|Adler|8000|Zürich|1||", "Puppe|7.00|Ja|000002",
                                   "Knopf|0.05|Nein|000003", "CD|Carla|Christ|3000|Bern|2||",
                                   "Buch|3.20|Nein|000004", "Hose|5.00|Nein|000001"}));
    QCOMPARE(m_C->BoersenArtikel->Suchen(1)->Anbieter, m_C->AnbieterListe->Suchen(2));
}

void TestArtikelverwaltung::neuesEtikettNachZuordnen_data()
{
    QTest::addColumn<bool>("initialen");
    QTest::addColumn<QString>("taste"); // pressed in the question; empty: no question
    QTest::addColumn<QString>("gedruckt");
    QTest::addColumn<int>("platz"); // the stored sheet position afterwards
    QTest::newRow("Ja (Enter)") << true << "Enter"
                                << "1" << 23;
    QTest::newRow("Nein") << true << "N"
                          << "" << 22;
    QTest::newRow("ohne Initialen auf den Etiketten") << false << ""
                                                      << "" << 22;
}

// After a move to CD, a real question box offers the new label when labels
// show the initials; Ja prints it through the label flow: the real sheet
// dialog, "&Angefangener Bogen" after the 22 places in use, then place 23.
void TestArtikelverwaltung::neuesEtikettNachZuordnen()
{
    QFETCH(bool, initialen);
    QFETCH(QString, taste);
    QFETCH(QString, gedruckt);
    QFETCH(int, platz);
    QVERIFY(TVeoRegistry().InitialenDruckenSchreiben(initialen));
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(22));
    TVeDlgEtikettenDrucken bogen;
    m_Partner->EtikettenErgebnis.reset(); // the real dialog answers
    m_Partner->EtikettenDialogFenster = &bogen;
    MessageBoxMeldungen boxen;
    Meldungen* vorher = Meldungen::installiert();
    Meldungen::setzen(&boxen);

    // Each dialog opens from the one before: its driver waits from there.
    QString frage, knoepfe;
    const auto sheet = [&] {
        if (!gedruckt.isEmpty())
            Dialogfolge("TVeDlgEtikettenDrucken", {[&](QWidget* d) {
                            klicken(Komponente<QAbstractButton>(d, "m_BtnAngefangenerBogen"));
                        }});
    };
    const auto question = [&] {
        if (taste.isEmpty())
            return;
        BeiAktivemDialog("QMessageBox", [&](QWidget* d) {
            auto* box = static_cast<QMessageBox*>(d);
            frage = box->text();
            for (QAbstractButton* k : box->buttons())
                knoepfe += k->text() + ' ';
            BildAblegen(d, QStringLiteral("neues_etikett"));
            sheet();
            if (taste == "Enter")
                ImFokusTaste(Qt::Key_Return); // Ja is the default
            else
                QTest::keyClick(d, Qt::Key_N, Qt::AltModifier);
        });
    };
    Dialogfolge("TVeDlgAnbieterWahl", {[&](QWidget* d) {
                    zeileKlicken(Komponente<TVeListenAnsicht>(d, "m_LivAnbieterUebersicht"), "CD");
                    question();
                    ImFokusTaste(Qt::Key_Return);
                }});
    Oeffnen([&] {
        AnbieterWaehlen("AB");
        zeileKlicken(Artikel(), "Hose");
        const auto* rahmen =
            Komponente<TFrmArtikelUebersicht>(m_Uebersicht, "m_FrmArtikelUebersicht");
        kontextmenueOeffnen(Artikel(), "Hose");
        menuepunktKlicken(Komponente<QMenu>(rahmen, "m_PopArtikel"),
                          Komponente<QAction>(rahmen, "m_ActAnderemAnbieterZuordnen"));
    });
    Meldungen::setzen(vorher);
    m_Partner->EtikettenDialogFenster = nullptr;
    QCOMPARE(Verknuepfungen().first(), QStringLiteral("1>2"));
    QCOMPARE(frage, taste.isEmpty() ? QString() : neuesEtikett("000001", "Hose", "CD"));
    if (!taste.isEmpty())
        QCOMPARE(knoepfe.remove('&').split(' ', Qt::SkipEmptyParts).size(), 2);
    QCOMPARE(m_Partner->Gedruckt, gedruckt.isEmpty() ? QStringList() : QStringList{gedruckt});
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), platz);
}

QTEST_MAIN(TestArtikelverwaltung)
#include "tst_Artikelverwaltung.moc"
