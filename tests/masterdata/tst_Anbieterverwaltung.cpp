// The vendor management: the vendor overview and the vendor entry dialog
// driven with real clicks and keys over a real data folder. What the actions
// save is read back from the table files through a connection of their own.

#include "../support/Datenbank.h"
#include "Stammdatentest.h"

#include "data/VeoRegistry.h"
#include "masterdata/VedAnbieter.h"
#include "masterdata/VedAnbieterUebersicht.h"
#include "masterdata/VedArtikel.h"
#include "masterdata/VedArtikelUebersicht.h"
#include "masterdata/VedEtikettenAnbieter.h"
#include "masterdata/VefAdressdaten.h"
#include "masterdata/VefAnbieterUebersicht.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include <memory>
#include <utility>

using namespace stammdaten;

namespace {

const QString kInitialenLeer = QStringLiteral("Das Feld „Initialen“ muss abgefüllt werden");
const QString kInitialenExistieren =
    QStringLiteral("Die eingegebenen Initialen existieren bereits");
const QString kKeineAuswahl = QStringLiteral("Bitte wählen Sie einen Eintrag aus");

// The three stored vendors as the overview shows them.
const QString kZeileAB = QStringLiteral("AB|Anna|Adler|8000|Zürich|1||");
const QString kZeileCD = QStringLiteral("CD|Carla|Christ|3000|Bern|2||");
const QString kZeileEF = QStringLiteral("EF|Emil|Frei|4000|Basel|3||");

// The six fields of the entry dialog: initials, first name, surname, street,
// postcode, town.
QString felder(const TVeDlgAnbieter& d)
{
    const TFrmAdressdaten* f = Komponente<TFrmAdressdaten>(d, "m_FrmAdressdaten");
    return QStringList{Komponente<QLineEdit>(f, "m_EdtInitialen")->text(),
                       Komponente<QLineEdit>(f, "m_EdtVorname")->text(),
                       Komponente<QLineEdit>(f, "m_EdtName")->text(),
                       Komponente<QLineEdit>(f, "m_EdtStrasse")->text(),
                       Komponente<QLineEdit>(f, "m_EdtPlz")->text(),
                       Komponente<QLineEdit>(f, "m_EdtOrt")->text()}
        .join(QLatin1Char('|'));
}

using Eingabeschritt = std::function<void(TVeDlgAnbieter&)>;

// Run after the last step of the entry dialog.
std::function<void()> nachDenEingaben;

// The steps for the next shows of the vendor entry dialog.
void eingaben(const QList<Eingabeschritt>& schritte)
{
    QList<std::function<void(QWidget*)>> folge;
    for (int i = 0; i < schritte.size(); ++i)
        folge.append([s = schritte[i], letzter = i + 1 == schritte.size()](QWidget* d) {
            s(*qobject_cast<TVeDlgAnbieter*>(d));
            if (letzter && nachDenEingaben)
                std::exchange(nachDenEingaben, nullptr)();
        });
    Dialogfolge("TVeDlgAnbieter", folge);
}

} // namespace

Q_DECLARE_METATYPE(Antwort)

class TestAnbieterverwaltung : public Stammdatentest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void serieMitWeitereErfassen();
    void initialenKonflikt_data();
    void initialenKonflikt();
    void eigeneInitialenBeimBearbeiten();
    void texteWieGespeichert();
    void kontakt_data();
    void kontakt();
    void artikelDesAnbieters();
    void kopieren_data();
    void kopieren();
    void bearbeitenAbbrechen_data();
    void bearbeitenAbbrechen();
    void loeschen_data();
    void loeschen();
    void loeschenVerkauft_data();
    void loeschenVerkauft();
    void ohneAuswahl_data();
    void ohneAuswahl();
    void sortierenNachSpalte();
    void kontextmenue();
    void auswahlWirdGemeldet();
    void nummerGeloeschterAnbieterNachNeustart();
    void suchen_data();
    void suchen();
    void sucheUndAuswahl();
    void aktionenBeiSuche();
    void nummerSpalte();
    void groesseGemerkt_data();
    void groesseGemerkt();
    void etikettenMehrererAnbieter_data();
    void etikettenMehrererAnbieter();

private:
    // Creates the controller over the tables: the active bazaar 1, the
    // vendors AB (1), CD (2) and EF (3) unless ohneAnbieter, and EF's
    // articles 1 and 2 and AB's article 3.
    void Starten(bool ohneAnbieter = false, const QString& weiterePersonen = QString());
    // Shows the vendor overview; schritt drives it, then "&Schliessen" closes it.
    void Oeffnen(int modus, const std::function<void()>& schritt);
    TVeListenAnsicht* Liste() const;
    TVeoPersonen* Auswahl() const;
    // Personen.db as "Nummer|Initialen|Vorname|Name|Strasse|Plz|Ort".
    QStringList Personen() const;
    // Anbieter.db as "Artikel>Person".
    QStringList Verknuepfungen() const;
    // The initials in the order of the controller's list.
    QStringList Reihenfolge() const;

    std::unique_ptr<TVeDlgAnbieter> m_Eingabe;
    std::unique_ptr<TVeDlgAnbieterUebersicht> m_Uebersicht;
};

void TestAnbieterverwaltung::init()
{
    nachDenEingaben = nullptr;
    Einrichten();
}

void TestAnbieterverwaltung::cleanup()
{
    m_Uebersicht.reset();
    m_Eingabe.reset();
    Aufraeumen();
}

void TestAnbieterverwaltung::Starten(bool ohneAnbieter, const QString& weiterePersonen)
{
    QStringList fehler = SqlAusfuehren(m_Ordner->Datei("BoersenInfo.db"),
                                       "INSERT INTO BoersenInfo VALUES (1, 'Frühling', 0, 10, "
                                       "'2024-03-09', '1899-12-30', 1)");
    if (!ohneAnbieter) {
        fehler += SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                                "INSERT INTO Personen (PersonenNummer, Initialen, Vorname, Name, "
                                "Strasse, Plz, Ort) VALUES "
                                "(1, 'AB', 'Anna', 'Adler', 'Weg 1', '8000', 'Zürich'), "
                                "(2, 'CD', 'Carla', 'Christ', 'Gasse 2', '3000', 'Bern'), "
                                "(3, 'EF', 'Emil', 'Frei', 'Platz 3', '4000', 'Basel')" +
                                    weiterePersonen);
        fehler += SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                                "INSERT INTO Artikel VALUES (1, 'Hose', 1, 5.0, 0), "
                                "(2, 'Buch', 1, 3.2, 0), (3, 'Ball', 1, 1.5, 0)");
        fehler += SqlAusfuehren(m_Ordner->Datei("Anbieter.db"),
                                "INSERT INTO Anbieter VALUES (1, 3), (2, 3), (3, 1)");
    }
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    // The controller announces the active bazaar.
    QCOMPARE(m_Meldungen->Abholen().size(), 1);
    m_Eingabe = std::make_unique<TVeDlgAnbieter>();
    m_Uebersicht = std::make_unique<TVeDlgAnbieterUebersicht>(*m_Eingabe);
}

void TestAnbieterverwaltung::Oeffnen(int modus, const std::function<void()>& schritt)
{
    const auto fortsetzen = [this, schritt] {
        Dialogfolge("TVeDlgAnbieterUebersicht", {[this, schritt](QWidget*) {
                        schritt();
                        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnOk"));
                    }});
    };
    // Opened to enter, the overview shows before the entry dialog opens over
    // it; it is driven once the prepared entries are done.
    if (modus == 1)
        nachDenEingaben = fortsetzen;
    else
        fortsetzen();
    m_Uebersicht->Ausfuehren(modus, m_C->Datenbank(), *m_C->AnbieterListe);
}

TVeListenAnsicht* TestAnbieterverwaltung::Liste() const
{
    return Komponente<TVeListenAnsicht>(m_Uebersicht, "m_LivAnbieterUebersicht");
}

TVeoPersonen* TestAnbieterverwaltung::Auswahl() const
{
    return Komponente<TFrmAnbieterUebersicht>(m_Uebersicht, "m_FrmAnbieterUebersicht")
        ->AusgewaehltePerson();
}

QStringList TestAnbieterverwaltung::Personen() const
{
    return Lesen(m_Ordner->Pfad(),
                 "SELECT PersonenNummer || '|' || Initialen || '|' || Vorname || '|' || Name || "
                 "'|' || Strasse || '|' || Plz || '|' || Ort FROM Personen.Personen "
                 "ORDER BY PersonenNummer");
}

QStringList TestAnbieterverwaltung::Verknuepfungen() const
{
    return Lesen(m_Ordner->Pfad(), "SELECT ArtikelNummer || '>' || PersonenNummer "
                                   "FROM Anbieter.Anbieter ORDER BY ArtikelNummer");
}

QStringList TestAnbieterverwaltung::Reihenfolge() const
{
    QStringList r;
    for (int32_t i = 0; i < m_C->AnbieterListe->Anzahl(); ++i)
        r.append(m_C->AnbieterListe->Person(i)->Initialen);
    return r;
}

// Opened to enter at once: two vendors confirmed with "&Weitere erfassen...",
// the third (with empty initials refused first) cancelled.
void TestAnbieterverwaltung::serieMitWeitereErfassen()
{
    Starten(true);
    QStringList titel;
    QList<bool> weitereSichtbar;
    QStringList imZweiten; // the overview behind the second dialog, and its fields
    bool offenNachLeer = false;
    QWidget* fokusNachLeer = nullptr;
    eingaben({
        [&](TVeDlgAnbieter& d) {
            titel << d.windowTitle();
            weitereSichtbar << Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
            tippen("AB\tAnna\tAdler\tWeg 1\t8000\tZürich");
            klicken(Komponente<QPushButton>(d, "m_BtnWeitere"));
        },
        [&](TVeDlgAnbieter& d) {
            titel << d.windowTitle();
            weitereSichtbar << Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
            imZweiten = zeilen(Liste()) << felder(d);
            tippen("CD\tCarla\tChrist\tGasse 2\t3000\tBern");
            klicken(Komponente<QPushButton>(d, "m_BtnWeitere"));
        },
        [&](TVeDlgAnbieter& d) {
            tippen("\tEmil");
            klicken(Komponente<QPushButton>(d, "m_BtnOk"));
            offenNachLeer = d.isVisible();
            fokusNachLeer = fokus();
            klicken(Komponente<QPushButton>(d, "m_BtnAbbrechen"));
        },
    });
    QStringList danach;
    bool ausgewaehlt = true;
    Oeffnen(1, [&] {
        danach = zeilen(Liste());
        ausgewaehlt = Auswahl() != nullptr;
    });

    QCOMPARE(titel, QStringList({"Anbieter erfassen", "Anbieter erfassen"}));
    QCOMPARE(weitereSichtbar, QList<bool>({true, true}));
    QCOMPARE(imZweiten, QStringList({kZeileAB, "|||||"}));
    QVERIFY(offenNachLeer);
    QCOMPARE(fokusNachLeer, Komponente<QLineEdit>(m_Eingabe, "m_EdtInitialen"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kInitialenLeer});
    QCOMPARE(danach, QStringList({kZeileAB, "CD|Carla|Christ|3000|Bern|2||"}));
    QVERIFY(!ausgewaehlt);
    QCOMPARE(m_C->AnbieterListe->Anzahl(), 2);
    QCOMPARE(Personen(), QStringList({"1|AB|Anna|Adler|Weg 1|8000|Zürich",
                                      "2|CD|Carla|Christ|Gasse 2|3000|Bern"}));
}

void TestAnbieterverwaltung::initialenKonflikt_data()
{
    QTest::addColumn<QString>("weitere");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("konflikt");
    QTest::addColumn<int>("nummer");
    QTest::newRow("ab gegen AB") << ""
                                 << "ab" << true << 4;
    QTest::newRow("äb gegen ÄB") << ", (7, 'ÄB', '', '', '', '', '')"
                                 << "äb" << false << 8;
}

// Confirmed initials that another vendor has bring the dialog back with the
// confirmed values; only the letters a to z count as equal in either case.
void TestAnbieterverwaltung::initialenKonflikt()
{
    QFETCH(QString, weitere);
    QFETCH(QString, eingabe);
    QFETCH(bool, konflikt);
    QFETCH(int, nummer);
    Starten(false, weitere);
    QString wiederGezeigt;
    QWidget* fokusWieder = nullptr;
    QList<Eingabeschritt> schritte{[&](TVeDlgAnbieter& d) {
        tippen(eingabe + "\tBerta");
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }};
    if (konflikt)
        schritte.append([&](TVeDlgAnbieter&) {
            wiederGezeigt = felder(*m_Eingabe);
            fokusWieder = fokus();
            tippen("AC");
            ImFokusTaste(Qt::Key_Return); // OK is the default button
        });
    eingaben(schritte);
    QString ausgewaehlt;
    Oeffnen(1, [&] { ausgewaehlt = Auswahl() ? Auswahl()->Initialen : QString(); });

    const QString gespeichert = konflikt ? QStringLiteral("AC") : eingabe;
    QCOMPARE(m_Meldungen->Abholen(), konflikt ? QStringList{kInitialenExistieren} : QStringList());
    if (konflikt) {
        QCOMPARE(wiederGezeigt, eingabe + "|Berta||||");
        QCOMPARE(fokusWieder, Komponente<QLineEdit>(m_Eingabe, "m_EdtInitialen"));
    }
    QCOMPARE(ausgewaehlt, gespeichert);
    QCOMPARE(Personen().last(), QStringLiteral("%1|%2|Berta||||").arg(nummer).arg(gespeichert));
}

// Edited and confirmed unchanged, a vendor does not clash with itself. Opened
// by a double click on the row.
void TestAnbieterverwaltung::eigeneInitialenBeimBearbeiten()
{
    Starten();
    QString titel, gezeigt;
    bool weitereSichtbar = true;
    eingaben({[&](TVeDlgAnbieter& d) {
        titel = d.windowTitle();
        weitereSichtbar = Komponente<QPushButton>(d, "m_BtnWeitere")->isVisible();
        gezeigt = felder(d);
        tippen("AB\tAnna\tAdler\tWeg 1\t8001\tZürich");
        ImFokusTaste(Qt::Key_Return);
    }});
    QStringList danach;
    QString ausgewaehlt;
    Oeffnen(0, [&] {
        zeileDoppelklicken(Liste(), "AB");
        danach = zeilen(Liste());
        ausgewaehlt = Auswahl() ? Auswahl()->Initialen : QString();
    });

    QCOMPARE(titel, QStringLiteral("Anbieter bearbeiten"));
    QVERIFY(!weitereSichtbar);
    QCOMPARE(gezeigt, QStringLiteral("AB|Anna|Adler|Weg 1|8000|Zürich"));
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(danach, QStringList({"AB|Anna|Adler|8001|Zürich|1||", kZeileCD, kZeileEF}));
    QCOMPARE(ausgewaehlt, QStringLiteral("AB"));
    QCOMPARE(Personen().first(), QStringLiteral("1|AB|Anna|Adler|Weg 1|8001|Zürich"));
}

// Blanks at the ends of the entered texts are not kept, and no field takes
// more characters than its column holds: the overview during the run shows
// what the table keeps.
void TestAnbieterverwaltung::texteWieGespeichert()
{
    Starten();
    const QString lang = QStringLiteral("Untere Bahnhofstrasse 117"); // 25 characters
    QString gezeigt;
    eingaben({[&](TVeDlgAnbieter& d) {
        tippen("  GH \t Gustav\tHuber  \t" + lang + "b\t 8000 \tZürich-Oerlikon Nord Ost West");
        gezeigt = felder(d);
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    QStringList danach;
    Oeffnen(1, [&] { danach = zeilen(Liste()); });

    QCOMPARE(gezeigt, "  GH | Gustav|Huber  |" + lang + "| 8000 |Zürich-Oerlikon Nord Ost ");
    QCOMPARE(danach.last(), QStringLiteral("GH|Gustav|Huber|8000|Zürich-Oerlikon Nord Ost|4||"));
    QCOMPARE(Personen().last(), "4|GH|Gustav|Huber|" + lang + "|8000|Zürich-Oerlikon Nord Ost");
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
}

void TestAnbieterverwaltung::kontakt_data()
{
    QTest::addColumn<QString>("telefon");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("meldung"); // its start; empty: stored
    QTest::addColumn<QString>("feld");    // the field focused after the message
    QTest::newRow("beides") << " 079 123 45 67 "
                            << "gh@beispiel.ch"
                            << ""
                            << "";
    QTest::newRow("nur E-Mail") << ""
                                << "gh@beispiel.ch"
                                << ""
                                << "";
    QTest::newRow("Telefon mit Buchstaben") << "079 12x 45 67"
                                            << ""
                                            << "„079 12x 45 67“ ist keine Telefonnummer"
                                            << "m_EdtTelefon";
    QTest::newRow("E-Mail ohne @") << "079 123 45 67"
                                   << "gh.beispiel.ch"
                                   << "„gh.beispiel.ch“ ist keine E-Mail-Adresse"
                                   << "m_EdtEMail";
}

// Telephone and e-mail are typed after the address (Tab from the town), checked
// for their form at OK (the dialog stays open on the wrong field), stored and
// shown in the overview's last columns.
void TestAnbieterverwaltung::kontakt()
{
    QFETCH(QString, telefon);
    QFETCH(QString, email);
    QFETCH(QString, meldung);
    QFETCH(QString, feld);
    Starten(true);
    QString fokusNachMeldung;
    bool offen = false;
    eingaben({[&](TVeDlgAnbieter& d) {
        tippen("GH\tGustav\tHuber\tWeg 1\t8000\tZürich\t" + telefon + "\t" + email);
        BildAblegen(&d, QStringLiteral("anbieter_kontakt"));
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
        offen = d.isVisible();
        fokusNachMeldung = fokus() ? fokus()->objectName() : QString();
        if (offen)
            klicken(Komponente<QPushButton>(d, "m_BtnAbbrechen"));
    }});
    QStringList danach;
    Oeffnen(1, [&] { danach = zeilen(Liste()); });

    const QStringList meldungen = m_Meldungen->Abholen();
    if (meldung.isEmpty()) {
        QCOMPARE(meldungen, QStringList());
        QCOMPARE(danach,
                 QStringList{"GH|Gustav|Huber|8000|Zürich|1|" + telefon.trimmed() + "|" + email});
        QCOMPARE(Lesen(m_Ordner->Pfad(), "SELECT PersonenNummer || '|' || coalesce(Telefon, '') "
                                         "|| '|' || EMail FROM Kontakte.Kontakte"),
                 QStringList{"1|" + telefon.trimmed() + "|" + email});
    } else {
        QVERIFY(offen);
        QCOMPARE(meldungen.size(), 1);
        QVERIFY2(meldungen.first().startsWith(meldung), qPrintable(meldungen.first()));
        QCOMPARE(fokusNachMeldung, feld);
        QCOMPARE(danach, QStringList());
    }
}

// "A&rtikel..." asks for the article overview on the selected vendor;
// without a selection it says to choose one.
void TestAnbieterverwaltung::artikelDesAnbieters()
{
    Starten();
    QList<TVeoPersonen*> angefordert;
    connect(m_Uebersicht.get(), &TVeDlgAnbieterUebersicht::ArtikelAngefordert, this,
            [&](TVeoPersonen* p) { angefordert.append(p); });
    Oeffnen(0, [&] {
        // The key presses the button as a click does, a moment later.
        FensterTaste(m_Uebersicht.get(), Qt::Key_R, Qt::AltModifier);
        QTest::qWait(200);
        zeileKlicken(Liste(), QStringLiteral("CD"));
        FensterTaste(m_Uebersicht.get(), Qt::Key_R, Qt::AltModifier);
        QTest::qWait(200);
    });
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kKeineAuswahl});
    QCOMPARE(angefordert, QList<TVeoPersonen*>{m_C->AnbieterListe->Suchen(2)});
}

void TestAnbieterverwaltung::kopieren_data()
{
    QTest::addColumn<bool>("abbrechen");
    QTest::newRow("AC") << false;
    QTest::newRow("Abbrechen nach Konflikt") << true;
}

// The copy carries AB's initials, so confirming it unchanged clashes; with
// AC it is stored under a new number with AB's address and no articles.
void TestAnbieterverwaltung::kopieren()
{
    QFETCH(bool, abbrechen);
    Starten();
    QStringList titel, gezeigt;
    eingaben({[&](TVeDlgAnbieter& d) {
                  titel << d.windowTitle();
                  gezeigt << felder(d);
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              },
              [&](TVeDlgAnbieter& d) {
                  titel << d.windowTitle();
                  gezeigt << felder(d);
                  if (abbrechen) {
                      ImFokusTaste(Qt::Key_Escape);
                  } else {
                      tippen("AC");
                      klicken(Komponente<QPushButton>(d, "m_BtnOk"));
                  }
              }});
    QStringList danach;
    TVeoPersonen* ausgewaehlt = nullptr;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "AB");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren"));
        danach = zeilen(Liste());
        ausgewaehlt = Auswahl();
    });

    const QString ab = QStringLiteral("AB|Anna|Adler|Weg 1|8000|Zürich");
    QCOMPARE(titel, QStringList({"Anbieter kopieren", "Anbieter kopieren"}));
    QCOMPARE(gezeigt, QStringList({ab, ab}));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kInitialenExistieren});
    const QStringList gespeichert = Personen();
    if (abbrechen) {
        QCOMPARE(danach, QStringList({kZeileAB, kZeileCD, kZeileEF}));
        QVERIFY(!ausgewaehlt);
        QCOMPARE(m_C->AnbieterListe->Anzahl(), 3);
        QCOMPARE(gespeichert.size(), 3);
    } else {
        QCOMPARE(danach,
                 QStringList({kZeileAB, "AC|Anna|Adler|8000|Zürich|4||", kZeileCD, kZeileEF}));
        QVERIFY(ausgewaehlt);
        QCOMPARE(ausgewaehlt->Initialen, QStringLiteral("AC"));
        QCOMPARE(ausgewaehlt->ArtikelListe.Anzahl(), 0);
        QCOMPARE(gespeichert.last(), QStringLiteral("4|AC|Anna|Adler|Weg 1|8000|Zürich"));
    }
    // AB keeps its row and its article.
    QCOMPARE(gespeichert.first(), QStringLiteral("1|AB|Anna|Adler|Weg 1|8000|Zürich"));
    QCOMPARE(Verknuepfungen(), QStringList({"1>3", "2>3", "3>1"}));
}

void TestAnbieterverwaltung::bearbeitenAbbrechen_data()
{
    QTest::addColumn<bool>("nachKonflikt");
    QTest::newRow("sofort") << false;
    QTest::newRow("nach Konflikt") << true;
}

// Cancel leaves the vendor as it was, also after a clash: the initials
// confirmed before the clash are never stored.
void TestAnbieterverwaltung::bearbeitenAbbrechen()
{
    QFETCH(bool, nachKonflikt);
    Starten();
    QString wiederGezeigt;
    QList<Eingabeschritt> schritte{[&](TVeDlgAnbieter& d) {
        tippen("ab\tBerta");
        klicken(nachKonflikt ? Komponente<QPushButton>(d, "m_BtnOk")
                             : Komponente<QPushButton>(d, "m_BtnAbbrechen"));
    }};
    if (nachKonflikt)
        schritte.append([&](TVeDlgAnbieter& d) {
            wiederGezeigt = felder(d);
            tippen("XY");
            klicken(Komponente<QPushButton>(d, "m_BtnAbbrechen"));
        });
    eingaben(schritte);
    QStringList danach;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "CD");
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnBearbeiten"));
        danach = zeilen(Liste());
    });

    if (nachKonflikt) {
        QCOMPARE(m_Meldungen->Abholen(), QStringList{kInitialenExistieren});
        QCOMPARE(wiederGezeigt, QStringLiteral("ab|Berta|Christ|Gasse 2|3000|Bern"));
    } else {
        QCOMPARE(m_Meldungen->Abholen(), QStringList());
    }
    QCOMPARE(danach, QStringList({kZeileAB, kZeileCD, kZeileEF}));
    QCOMPARE(Personen().at(1), QStringLiteral("2|CD|Carla|Christ|Gasse 2|3000|Bern"));
    QCOMPARE(m_C->AnbieterListe->Suchen(2)->Initialen, QStringLiteral("CD"));
}

void TestAnbieterverwaltung::loeschen_data()
{
    QTest::addColumn<bool>("mitTaste");
    QTest::addColumn<Antwort>("antwort");
    QTest::newRow("Knopf, Ja") << false << Antwort::Ja;
    QTest::newRow("Entf-Taste, Ja") << true << Antwort::Ja;
    QTest::newRow("Knopf, Nein") << false << Antwort::Nein;
    QTest::newRow("Entf-Taste, Nein") << true << Antwort::Nein;
}

// Deleting asks first, with No as the default button. Answered Yes, the
// vendor's row goes, its articles and their link rows stay and can still be
// sold, now without vendor; its number still counts in this run. Answered
// No, nothing changes and the vendor stays selected.
void TestAnbieterverwaltung::loeschen()
{
    QFETCH(bool, mitTaste);
    QFETCH(Antwort, antwort);
    Starten();
    const QStringList vorher = Personen();
    m_Meldungen->Antworten(antwort);
    eingaben({[&](TVeDlgAnbieter& d) {
        tippen("GH");
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    QStringList nachLoeschen, nachNeu;
    bool ausgewaehlt = true;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "EF");
        if (mitTaste)
            QTest::keyClick(Liste(), Qt::Key_Delete);
        else
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        nachLoeschen = zeilen(Liste());
        ausgewaehlt = Auswahl() != nullptr;
        nachLoeschen << Personen();
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        nachNeu = zeilen(Liste());
    });

    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Knoepfe_, Knoepfe::JaNeinVorgabeNein);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Wollen Sie den Anbieter „EF“ wirklich löschen?"});
    if (antwort == Antwort::Nein) {
        QCOMPARE(nachLoeschen, QStringList({kZeileAB, kZeileCD, kZeileEF}) + vorher);
        QVERIFY(ausgewaehlt);
        QCOMPARE(nachNeu, QStringList({kZeileAB, kZeileCD, kZeileEF, "GH|||||4||"}));
        QCOMPARE(Verknuepfungen(), QStringList({"1>3", "2>3", "3>1"}));
        QCOMPARE(m_C->BoersenArtikel->Suchen(1)->Anbieter, m_C->AnbieterListe->Suchen(3));
        return;
    }
    QCOMPARE(nachLoeschen, QStringList({kZeileAB, kZeileCD, "1|AB|Anna|Adler|Weg 1|8000|Zürich",
                                        "2|CD|Carla|Christ|Gasse 2|3000|Bern"}));
    QVERIFY(!ausgewaehlt);
    QCOMPARE(nachNeu, QStringList({kZeileAB, kZeileCD, "GH|||||4||"}));
    QCOMPARE(Personen().last(), QStringLiteral("4|GH|||||"));
    QCOMPARE(Verknuepfungen(), QStringList({"1>3", "2>3", "3>1"}));
    QCOMPARE(Lesen(m_Ordner->Pfad(), "SELECT count(*) FROM Artikel.Artikel"), QStringList{"3"});

    // EF's article is still in the bazaar's list and is sold at the checkout;
    // it has no vendor from now on, as after a restart.
    TVeoArtikel* hose = m_C->BoersenArtikel->Suchen(1);
    QVERIFY(hose);
    QVERIFY(!hose->Anbieter);
    m_Partner->Codes = {1};
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    m_C->VerkaufAbschliessen();
    QCOMPARE(m_Meldungen->Abholen(), QStringList());
    QCOMPARE(
        Lesen(m_Ordner->Pfad(), "SELECT Verkauft FROM Artikel.Artikel WHERE ArtikelNummer = 1"),
        QStringList{"1"});
}

void TestAnbieterverwaltung::loeschenVerkauft_data()
{
    QTest::addColumn<QString>("verkauft");
    QTest::addColumn<QString>("grund");
    QTest::newRow("ein Artikel") << "2"
                                 << "ein Artikel von ihm wurde";
    QTest::newRow("zwei Artikel") << "1, 2"
                                  << "2 Artikel von ihm wurden";
}

// A vendor whose articles were sold in the active bazaar is still owed
// their takings: the delete says so instead of asking, and nothing changes.
// Sold in an earlier bazaar does not count.
void TestAnbieterverwaltung::loeschenVerkauft()
{
    QFETCH(QString, verkauft);
    QFETCH(QString, grund);
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Artikel.db"),
                           "INSERT INTO Artikel VALUES (7, 'Alt', 0, 2.0, 1)"),
             QStringList());
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Anbieter.db"), "INSERT INTO Anbieter VALUES (7, 1)"),
             QStringList());
    Starten();
    for (const QString& n : verkauft.split(", "))
        m_C->BoersenArtikel->Suchen(n.toInt())->Verkauft = true;
    const QStringList vorher = Personen();
    QStringList danach;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "EF");
        QTest::keyClick(Liste(), Qt::Key_Delete);
        zeileKlicken(Liste(), "AB"); // sold only in the earlier bazaar
        m_Meldungen->Antworten(Antwort::Nein);
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        danach = zeilen(Liste());
    });

    QCOMPARE(m_Meldungen->Abholen(),
             QStringList({"Der Anbieter „EF“ kann nicht gelöscht werden: " + grund +
                              " in der laufenden Börse verkauft, der Erlös wird ihm bei der "
                              "Abrechnung noch ausbezahlt.",
                          "Wollen Sie den Anbieter „AB“ wirklich löschen?"}));
    QCOMPARE(danach, QStringList({kZeileAB, kZeileCD, kZeileEF}));
    QCOMPARE(Personen(), vorher);
    QCOMPARE(m_C->AnbieterListe->Suchen(3)->Status, int32_t(Unveraendert));
}

// A vendor deleted in an earlier run is no longer in the list, but the link
// rows of its articles still carry its number: a new vendor must not get it,
// or the articles and their takings would pass to the new vendor.
void TestAnbieterverwaltung::nummerGeloeschterAnbieterNachNeustart()
{
    Starten();
    QCOMPARE(SqlAusfuehren(m_Ordner->Datei("Personen.db"),
                           "DELETE FROM Personen WHERE PersonenNummer = 3"),
             QStringList());
    m_Uebersicht.reset();
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    m_Meldungen->Abholen();
    m_Uebersicht = std::make_unique<TVeDlgAnbieterUebersicht>(*m_Eingabe);
    QCOMPARE(m_C->AnbieterListe->HoechstePersonenNummer(), 2);

    eingaben({[&](TVeDlgAnbieter& d) {
        tippen("GH");
        klicken(Komponente<QPushButton>(d, "m_BtnOk"));
    }});
    Oeffnen(0, [&] { klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu")); });
    QCOMPARE(Personen().last(), QStringLiteral("4|GH|||||"));

    m_Uebersicht.reset();
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    m_Meldungen->Abholen();
    QVERIFY(!m_C->BoersenArtikel->Suchen(1)->Anbieter);
    QCOMPARE(m_C->AnbieterListe->Suchen(4)->ArtikelListe.Anzahl(), 0);
}

void TestAnbieterverwaltung::ohneAuswahl_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::newRow("Kopieren") << "Kopieren";
    QTest::newRow("Bearbeiten") << "Bearbeiten";
    QTest::newRow("Löschen") << "Löschen";
    QTest::newRow("Entf-Taste") << "Entf";
}

// A click beside the rows takes the selection away; the actions on a row
// then only report it.
void TestAnbieterverwaltung::ohneAuswahl()
{
    QFETCH(QString, aktion);
    Starten();
    const QStringList vorher = Personen();
    bool ausgewaehlt = true;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "CD");
        danebenKlicken(Liste());
        ausgewaehlt = Auswahl() != nullptr;
        if (aktion == "Kopieren")
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnKopieren"));
        else if (aktion == "Bearbeiten")
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnBearbeiten"));
        else if (aktion == "Löschen")
            klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        else
            QTest::keyClick(Liste(), Qt::Key_Delete);
    });

    QVERIFY(!ausgewaehlt);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{kKeineAuswahl});
    QCOMPARE(m_C->AnbieterListe->Anzahl(), 3);
    QCOMPARE(Personen(), vorher);
}

// A click on a heading sorts the controller's list itself, ascending only.
// Each overview's frame remembers its own column for the next show.
void TestAnbieterverwaltung::sortierenNachSpalte()
{
    Starten();
    TVeDlgArtikel artikelEingabe;
    TVeDlgArtikelUebersicht artikelUebersicht(*m_Eingabe, artikelEingabe);
    TVeListenAnsicht* artikelSeite =
        Komponente<TVeListenAnsicht>(artikelUebersicht, "m_LivAnbieterUebersicht");
    const auto artikelOeffnen = [&](const std::function<void()>& schritt) {
        Dialogfolge("TVeDlgArtikelUebersicht", {[&, schritt](QWidget*) {
                        schritt();
                        klicken(Komponente<QPushButton>(artikelUebersicht, "m_BtnOk"));
                    }});
        artikelUebersicht.Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                                     *m_C->BoersenInfo);
    };
    const auto ansicht = [](TVeListenAnsicht* liste) {
        QStringList r;
        for (int z = 0; z < liste->rowCount(); ++z)
            r.append(liste->item(z, 0)->text());
        return r;
    };
    const QStringList nachInitialen{"AB", "CD", "EF"}, nachPlz{"CD", "EF", "AB"},
        nachOrt{"EF", "CD", "AB"};

    QList<QStringList> gesehen;
    Oeffnen(0, [&] {
        gesehen << ansicht(Liste());
        kopfKlicken(Liste(), 3);
        gesehen << ansicht(Liste()) << Reihenfolge();
        kopfKlicken(Liste(), 3);
        gesehen << ansicht(Liste());
    });
    QCOMPARE(gesehen, QList<QStringList>({nachInitialen, nachPlz, nachPlz, nachPlz}));

    gesehen.clear();
    artikelOeffnen([&] {
        gesehen << ansicht(artikelSeite) << Reihenfolge();
        kopfKlicken(artikelSeite, 4);
        gesehen << ansicht(artikelSeite);
    });
    QCOMPARE(gesehen, QList<QStringList>({nachInitialen, nachInitialen, nachOrt}));

    gesehen.clear();
    Oeffnen(0, [&] { gesehen << ansicht(Liste()) << Reihenfolge(); });
    artikelOeffnen([&] { gesehen << ansicht(artikelSeite); });
    QCOMPARE(gesehen, QList<QStringList>({nachPlz, nachPlz, nachOrt}));
}

// The popup menu of a row offers Bearbeiten (bold, the default), Kopieren,
// Löschen and Neu, and runs the action on the row.
void TestAnbieterverwaltung::kontextmenue()
{
    Starten();
    const TFrmAnbieterUebersicht* rahmen =
        Komponente<TFrmAnbieterUebersicht>(m_Uebersicht, "m_FrmAnbieterUebersicht");
    QMenu* menue = Komponente<QMenu>(rahmen, "m_PopAnbieter");
    QCOMPARE(texte(menue->actions()),
             QStringList({"&Bearbeiten...", "&Kopieren...", "&Löschen", "&Neu..."}));
    QCOMPARE(menue->defaultAction(), Komponente<QAction>(rahmen, "m_ActBearbeiten"));

    QString titel, gezeigt;
    eingaben({[&](TVeDlgAnbieter& d) {
        titel = d.windowTitle();
        gezeigt = felder(d);
        klicken(Komponente<QPushButton>(d, "m_BtnAbbrechen"));
    }});
    bool offen = false;
    Oeffnen(0, [&] {
        zeileKlicken(Liste(), "CD");
        kontextmenueOeffnen(Liste(), "CD");
        offen = menue->isVisible();
        menuepunktKlicken(menue, Komponente<QAction>(rahmen, "m_ActBearbeiten"));
    });
    QVERIFY(offen);
    QCOMPARE(titel, QStringLiteral("Anbieter bearbeiten"));
    QCOMPARE(gezeigt, QStringLiteral("CD|Carla|Christ|Gasse 2|3000|Bern"));
}

// Selecting and deselecting a row posts the message to the owner window: it
// arrives once the event loop runs, not during the click.
void TestAnbieterverwaltung::auswahlWirdGemeldet()
{
    Starten();
    QSignalSpy gemeldet(Komponente<TFrmAnbieterUebersicht>(m_Uebersicht, "m_FrmAnbieterUebersicht"),
                        &TFrmAnbieterUebersicht::AnbieterGewaehlt);
    QList<int> gezaehlt;
    Oeffnen(0, [&] {
        const int vorher = gemeldet.size(); // the rebuilt view may report a deselection
        zeileKlicken(Liste(), "AB");
        gezaehlt << gemeldet.size() - vorher;
        danebenKlicken(Liste());
        gezaehlt << gemeldet.size() - vorher;
    });
    QCOMPARE(gezaehlt, QList<int>({1, 2}));
}

namespace {

// Two more vendors for the search: an umlaut, an accent, a number above 9.
const QString kWeitereFuerSuche =
    QStringLiteral(", (4, 'JM', 'Jürgen', 'Müller', 'Weg 4', '8400', 'Winterthur'), "
                   "(10, 'HB', 'Hélène', 'Brügger', 'Weg 5', '3000', 'Bern')");

// The initials of the rows shown.
QStringList initialen(const TVeListenAnsicht* liste)
{
    QStringList r;
    for (int z = 0; z < liste->rowCount(); ++z)
        r.append(liste->item(z, 0)->text());
    return r;
}

// Into the search field by its access key, then the term typed key by key
// over what the field held.
void sucheTippen(QWidget* dialog, const QString& begriff)
{
    // Without a window manager the dialog is not made active again once an
    // entry dialog over it closed.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    FensterTaste(dialog, Qt::Key_U, Qt::AltModifier);
    QVERIFY(qobject_cast<QLineEdit*>(fokus()));
    QCOMPARE(fokus()->objectName(), QStringLiteral("m_EdtSuchen"));
    QTest::keyClick(fokus(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(fokus(), Qt::Key_Backspace);
    tasten(fokus(), begriff);
}

} // namespace

void TestAnbieterverwaltung::suchen_data()
{
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QStringList>("gezeigt");
    QTest::newRow("Umlaut ohne Punkte") << "mull" << QStringList{"JM"};
    QTest::newRow("gross mit Umlaut") << "MÜLLER" << QStringList{"JM"};
    QTest::newRow("Akzent") << "helene" << QStringList{"HB"};
    QTest::newRow("Initialen") << "ef" << QStringList{"EF"};
    QTest::newRow("PLZ") << "3000" << QStringList{"CD", "HB"};
    QTest::newRow("Ort mit Umlaut") << "zur" << QStringList{"AB"};
    QTest::newRow("zwei Wörter") << "anna zürich" << QStringList{"AB"};
    QTest::newRow("kein Treffer") << "xyz" << QStringList{};
    QTest::newRow("Telefon ohne Leerzeichen") << "0791234567" << QStringList{"JM"};
    QTest::newRow("Telefon wie geschrieben") << "079 123" << QStringList{"JM"};
    QTest::newRow("E-Mail") << "bruegger@" << QStringList{"HB"};
}

// Each keystroke filters the rows, in the list's order; the emptied field
// shows every vendor again.
void TestAnbieterverwaltung::suchen()
{
    QFETCH(QString, begriff);
    QFETCH(QStringList, gezeigt);
    QVERIFY(SqlAusfuehren(m_Ordner->Datei("Kontakte.db"),
                          "INSERT INTO Kontakte VALUES (4, '079 123 45 67', NULL), "
                          "(10, NULL, 'h.bruegger@beispiel.ch')")
                .isEmpty());
    Starten(false, kWeitereFuerSuche);
    QStringList gefunden, geleert;
    Oeffnen(0, [&] {
        sucheTippen(m_Uebersicht.get(), begriff);
        gefunden = initialen(Liste());
        BildAblegen(m_Uebersicht.get(), QStringLiteral("anbieter_suche"));
        QTest::keyClick(fokus(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(fokus(), Qt::Key_Backspace);
        geleert = initialen(Liste());
    });
    QCOMPARE(gefunden, gezeigt);
    QCOMPARE(geleert, QStringList({"AB", "CD", "EF", "HB", "JM"}));
}

// In the article overview: the chosen vendor stays chosen while the search
// shows it; hidden by the search it is no longer chosen, as after any
// deselection. The down key goes from the field to the first row shown.
void TestAnbieterverwaltung::sucheUndAuswahl()
{
    Starten();
    TVeDlgArtikel artikelEingabe;
    TVeDlgArtikelUebersicht uebersicht(*m_Eingabe, artikelEingabe);
    TVeListenAnsicht* liste = Komponente<TVeListenAnsicht>(uebersicht, "m_LivAnbieterUebersicht");
    const TFrmAnbieterUebersicht* rahmen =
        Komponente<TFrmAnbieterUebersicht>(uebersicht, "m_FrmAnbieterUebersicht");
    const QGroupBox* artikel = Komponente<QGroupBox>(uebersicht, "m_GrpArtikel");
    QStringList bilder;
    const auto bild = [&] {
        bilder << initialen(liste).join(',') + " / " +
                      (rahmen->AusgewaehltePerson() ? rahmen->AusgewaehltePerson()->Initialen
                                                    : QStringLiteral("-")) +
                      " / " + artikel->title();
    };
    Dialogfolge("TVeDlgArtikelUebersicht", {[&](QWidget*) {
                    zeileKlicken(liste, "CD");
                    QTRY_COMPARE(artikel->title(), QStringLiteral("Artikel von CD"));
                    sucheTippen(&uebersicht, "chr");
                    QTest::qWait(20); // a notice of a change would have arrived
                    bild();
                    sucheTippen(&uebersicht, "emil");
                    QTRY_COMPARE(artikel->title(), QStringLiteral("Kein Anbieter selektiert"));
                    bild();
                    QTest::keyClick(fokus(), Qt::Key_Down);
                    QTRY_COMPARE(artikel->title(), QStringLiteral("Artikel von EF"));
                    bild();
                    bilder << fokus()->objectName();
                    BildAblegen(&uebersicht, QStringLiteral("artikeluebersicht_suche"));
                    klicken(Komponente<QPushButton>(uebersicht, "m_BtnOk"));
                }});
    uebersicht.Ausfuehren(m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel,
                          *m_C->BoersenInfo);

    QCOMPARE(bilder, QStringList({"CD / CD / Artikel von CD", "EF / - / Kein Anbieter selektiert",
                                  "EF / EF / Artikel von EF", "m_LivAnbieterUebersicht"}));
}

// Edit and delete work on the found vendor and keep the search; a new
// vendor that the search would hide empties it and shows chosen.
void TestAnbieterverwaltung::aktionenBeiSuche()
{
    Starten();
    m_Meldungen->Antworten(Antwort::Ja); // the delete is confirmed
    eingaben({[](TVeDlgAnbieter& d) {
                  tippen("EF\tEmilia");
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              },
              [](TVeDlgAnbieter& d) {
                  tippen("GH\tGustav");
                  klicken(Komponente<QPushButton>(d, "m_BtnOk"));
              }});
    QStringList bilder;
    const auto bild = [&] {
        bilder << Komponente<QLineEdit>(m_Uebersicht, "m_EdtSuchen")->text() + " / " +
                      initialen(Liste()).join(',') + " / " +
                      (Auswahl() ? Auswahl()->Initialen : QStringLiteral("-"));
    };
    Oeffnen(0, [&] {
        sucheTippen(m_Uebersicht.get(), "emil");
        QTest::keyClick(fokus(), Qt::Key_Down);
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnBearbeiten"));
        bild();
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnNeu"));
        bild();
        sucheTippen(m_Uebersicht.get(), "gus");
        QTest::keyClick(fokus(), Qt::Key_Return); // into the list, not closing the dialog
        klicken(Komponente<QPushButton>(m_Uebersicht, "m_BtnLoeschen"));
        bild();
    });
    QCOMPARE(bilder, QStringList({"emil / EF / EF", " / AB,CD,EF,GH / GH", "gus /  / -"}));
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Wollen Sie den Anbieter „GH“ wirklich löschen?"});
    QCOMPARE(Personen(), QStringList({"1|AB|Anna|Adler|Weg 1|8000|Zürich",
                                      "2|CD|Carla|Christ|Gasse 2|3000|Bern",
                                      "3|EF|Emilia|Frei|Platz 3|4000|Basel"}));
}

// "Nr." stands first and sorts the controller's list by number, as numbers.
void TestAnbieterverwaltung::nummerSpalte()
{
    Starten(false, kWeitereFuerSuche);
    QHeaderView* kopf = Liste()->horizontalHeader();
    const int nr = kopf->logicalIndex(0);
    QCOMPARE(Liste()->horizontalHeaderItem(nr)->text(), QStringLiteral("Nr."));
    QStringList gesehen;
    Oeffnen(0, [&] {
        kopfKlicken(Liste(), nr);
        for (int z = 0; z < Liste()->rowCount(); ++z)
            gesehen << Liste()->item(z, nr)->text();
        gesehen << Reihenfolge().join(',');
        kopfKlicken(Liste(), 2); // the others keep sorting as before
        gesehen << Reihenfolge().join(',');
    });
    QCOMPARE(gesehen, QStringList({"1", "2", "3", "4", "10", "AB,CD,EF,JM,HB", "AB,HB,CD,EF,JM"}));
}

void TestAnbieterverwaltung::groesseGemerkt_data()
{
    QTest::addColumn<bool>("artikel");
    QTest::newRow("Anbieter Übersicht") << false;
    QTest::newRow("Artikelübersicht") << true;
}

// Both overviews can be enlarged (not shrunk below their own size), their
// lists grow with them, and the size comes back at the next showing, also
// in a new dialog (after a restart).
void TestAnbieterverwaltung::groesseGemerkt()
{
    QFETCH(bool, artikel);
    Starten();
    TVeDlgArtikel artikelEingabe;
    std::unique_ptr<TVeDlgBaseDialog> dialog;
    const auto anlegen = [&] {
        dialog.reset();
        if (artikel)
            dialog = std::make_unique<TVeDlgArtikelUebersicht>(*m_Eingabe, artikelEingabe);
        else
            dialog = std::make_unique<TVeDlgAnbieterUebersicht>(*m_Eingabe);
    };
    QList<QSize> groessen;
    const auto zeigen = [&](const std::function<void(QDialog&)>& schritt) {
        Dialogfolge(dialog->metaObject()->className(), {[&, schritt](QWidget* d) {
                        auto& dlg = *qobject_cast<QDialog*>(d);
                        groessen << dlg.size();
                        schritt(dlg);
                        klicken(Komponente<QPushButton>(dlg, "m_BtnOk"));
                    }});
        if (artikel)
            static_cast<TVeDlgArtikelUebersicht&>(*dialog).Ausfuehren(
                m_C->Datenbank(), *m_C->AnbieterListe, *m_C->BoersenArtikel, *m_C->BoersenInfo);
        else
            static_cast<TVeDlgAnbieterUebersicht&>(*dialog).Ausfuehren(0, m_C->Datenbank(),
                                                                       *m_C->AnbieterListe);
    };
    anlegen();
    int listeVorher = 0, listeNachher = 0;
    QSize kleinste;
    zeigen([&](QDialog& d) {
        kleinste = d.minimumSize();
        auto* liste = Komponente<TVeListenAnsicht>(d, "m_LivAnbieterUebersicht");
        listeVorher = liste->height();
        d.resize(d.size() + QSize(200, 160));
        QTRY_VERIFY(liste->height() > listeVorher + 50);
        listeNachher = liste->height();
        BildAblegen(&d, artikel ? QStringLiteral("artikeluebersicht_gross")
                                : QStringLiteral("anbieteruebersicht_gross"));
    });
    zeigen([](QDialog&) {});
    anlegen();
    zeigen([](QDialog& d) { d.resize(100, 100); });

    QCOMPARE(groessen.size(), 3);
    QCOMPARE(kleinste, groessen[0]); // its own size is the least it takes
    QVERIFY(listeNachher > listeVorher + 50);
    QCOMPARE(groessen[1], groessen[0] + QSize(200, 160));
    QCOMPARE(groessen[2], groessen[1]);
    // Made smaller than its own size, it keeps that size.
    anlegen();
    zeigen([](QDialog&) {});
    QCOMPARE(groessen.last(), groessen[0]);
}

void TestAnbieterverwaltung::etikettenMehrererAnbieter_data()
{
    QTest::addColumn<QString>("vorgewaehlt"); // selected in the overview
    QTest::addColumn<QStringList>("klicks");  // vendor numbers, with Ctrl; "Alle": the button
    QTest::addColumn<bool>("alleArtikel");
    QTest::addColumn<QString>("anzahl"); // what the dialog counts
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("gedruckt");

    const QString keine = QStringLiteral("Bitte wählen Sie mindestens einen Anbieter aus");
    QTest::newRow("alle, unverkaufte")
        << "" << QStringList{"Alle"} << false << "2 Etiketten für 3 Anbieter (1 Bogen)"
        << ""
        << "3,1";
    QTest::newRow("alle Artikel von EF und AB")
        << "" << QStringList{"3", "1"} << true << "3 Etiketten für 2 Anbieter (1 Bogen)"
        << ""
        << "3,1,2";
    QTest::newRow("der gewählte Anbieter")
        << "EF" << QStringList{} << false << "1 Etikett für 1 Anbieter (1 Bogen)"
        << ""
        << "1";
    QTest::newRow("keiner gewählt")
        << "" << QStringList{} << false << "0 Etiketten für 0 Anbieter (0 Bogen)" << keine << "";
    QTest::newRow("ohne unverkaufte Artikel")
        << "CD" << QStringList{} << false << "0 Etiketten für 1 Anbieter (0 Bogen)"
        << "Die gewählten Anbieter haben keine unverkauften Artikel."
        << "";
}

// "&Etiketten drucken..." (Alt+E) in the overview: several or all vendors,
// their unsold or all articles, each vendor's labels together by vendor
// number, in one run of the label flow. Nothing to print keeps the dialog
// open with a message; Escape then closes it.
void TestAnbieterverwaltung::etikettenMehrererAnbieter()
{
    QFETCH(QString, vorgewaehlt);
    QFETCH(QStringList, klicks);
    QFETCH(bool, alleArtikel);
    QFETCH(QString, anzahl);
    QFETCH(QString, meldung);
    QFETCH(QString, gedruckt);
    Starten();
    m_C->BoersenArtikel->Suchen(2)->Verkauft = true; // EF's Buch
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(0));
    QObject::connect(m_Uebersicht.get(), &TVeDlgAnbieterUebersicht::EtikettenAngefordert, m_C.get(),
                     &TVeoController::EtikettenAusgeben);
    QString gezaehlt;
    Dialogfolge("TVeDlgEtikettenAnbieter", {[&](QWidget* d) {
                    auto* liste = Komponente<TVeListenAnsicht>(d, "m_LivAnbieter");
                    QCOMPARE(zeilen(liste),
                             (QStringList{"1|AB|Anna|Adler|1|1", "2|CD|Carla|Christ|0|0",
                                          "3|EF|Emil|Frei|1|2"}));
                    for (const QString& k : klicks) {
                        if (k == "Alle") {
                            FensterTaste(d, Qt::Key_L, Qt::AltModifier);
                            QTRY_COMPARE(liste->selectionModel()->selectedRows().size(), 3);
                        } else
                            QTest::mouseClick(liste->viewport(), Qt::LeftButton,
                                              Qt::ControlModifier, zeilenPunkt(liste, k));
                    }
                    if (alleArtikel) {
                        FensterTaste(d, Qt::Key_V, Qt::AltModifier);
                        QTRY_VERIFY(Komponente<QRadioButton>(d, "m_RbAlle")->isChecked());
                    }
                    gezaehlt = Komponente<QLabel>(d, "m_LblAnzahl")->text();
                    BildAblegen(d, QStringLiteral("etiketten_anbieter"));
                    ImFokusTaste(Qt::Key_Return); // "&Drucken..." is the default button
                    if (!meldung.isEmpty()) {
                        QVERIFY(d->isVisible());
                        ImFokusTaste(Qt::Key_Escape);
                    }
                }});
    Oeffnen(0, [&] {
        if (!vorgewaehlt.isEmpty())
            zeileKlicken(Liste(), vorgewaehlt);
        // A button's access key clicks a moment later.
        FensterTaste(m_Uebersicht.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(!gezaehlt.isEmpty());
    });
    QCOMPARE(gezaehlt, anzahl);
    QCOMPARE(m_Meldungen->Abholen(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    QCOMPARE(m_Partner->Gedruckt, gedruckt.isEmpty() ? QStringList() : QStringList{gedruckt});
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(),
             int(gedruckt.count(',') + !gedruckt.isEmpty()));
}

QTEST_MAIN(TestAnbieterverwaltung)
#include "tst_Anbieterverwaltung.moc"
