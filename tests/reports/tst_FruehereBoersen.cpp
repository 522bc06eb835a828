// The settlements of earlier bazaars: a bazaar is ended through the
// controller and its closing report printed (the printer replaced by a
// recorder), another bazaar is started and sells, and the first one's report
// is printed again from "Frühere Börsen" through real keys and clicks. The
// payout list's pages, and the CSV export read back with Python's csv
// module. With VEK_DOKUMENTE=<folder> the dialog is saved there as a picture.

#include "../support/Datenbank.h"
#include "data/VeoAbrechnung.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoExport.h"
#include "data/VeoPersonenListe.h"
#include "platform/BerichtAusgabe.h"
#include "platform/ListenAnsicht.h"
#include "platform/Uhr.h"
#include "reports/VedFruehereBoersen.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepAuszahlungsliste.h"
#include "reports/VepKurzabschluss.h"
#include "sale/VeoController.h"

#include "support/Komponente.h"
#include "support/TestPartner.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kEnde(QDate(2026, 3, 14), QTime(17, 30));
const QDateTime kSpaeter(QDate(2026, 10, 3), QTime(9, 15));

// The texts of every page without the footer's date and time of the print
// (the second text, after the header's title).
QList<QStringList> seitenOhneDruckzeit(const TBerichtDokument& d)
{
    QList<QStringList> seiten;
    for (int i = 0; i < static_cast<int>(d.seiten.size()); ++i) {
        QStringList t = d.texte(i);
        t.removeAt(1);
        seiten.append(t);
    }
    return seiten;
}

QStringList zeile(const TVeListenAnsicht* liste, int z)
{
    QStringList texte;
    for (int s = 0; s < liste->columnCount(); ++s)
        texte << liste->item(z, s)->text();
    return texte;
}

// Reads CSV files as a spreadsheet would, with Python's csv module: each
// file must start with the UTF-8 byte order mark and its separator, as the
// sniffer guesses it, must be the semicolon. Returns the rows of each file.
QList<QList<QStringList>> csvLesen(const QStringList& dateien)
{
    static const char* kSkript = R"(
import csv, json, sys
ergebnis = []
for pfad in sys.argv[1:]:
    roh = open(pfad, 'rb').read()
    assert roh.startswith(b'\xef\xbb\xbf'), pfad + ': ohne BOM'
    text = roh.decode('utf-8-sig')
    assert csv.Sniffer().sniff(text.splitlines()[0]).delimiter == ';', pfad
    with open(pfad, newline='', encoding='utf-8-sig') as f:
        ergebnis.append(list(csv.reader(f, delimiter=';')))
print(json.dumps(ergebnis))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), kSkript} + dateien);
    const bool fertig = python.waitForFinished(30000);
    const QByteArray fehler = python.readAllStandardError();
    QList<QList<QStringList>> dateiZeilen;
    if (!fertig || python.exitCode() != 0) {
        qWarning("python3: %s", fehler.constData());
        return dateiZeilen;
    }
    for (const QJsonValue& datei :
         QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QList<QStringList> zeilen;
        for (const QJsonValue& z : datei.toArray())
            zeilen.append(z.toVariant().toStringList());
        dateiZeilen.append(zeilen);
    }
    return dateiZeilen;
}

// The payout rows of a page: the texts after the column heads, by row,
// without the page number.
QList<QStringList> auszahlungsZeilen(const TBerichtDokument& d, int seite)
{
    QStringList t = d.texte(seite);
    t = t.mid(t.indexOf(QStringLiteral("Erhalten")) + 1); // header, footer, title, heads
    if (!t.isEmpty() && t.last().startsWith(QStringLiteral("Seite ")))
        t.removeLast();
    QList<QStringList> zeilen;
    QStringList z;
    for (const QString& feld : t) {
        z << feld;
        if (z.size() == 8) {
            zeilen << z;
            z.clear();
        }
    }
    if (!z.isEmpty()) // the line below the totals: a text and an amount
        zeilen << z;
    return zeilen;
}

} // namespace

class TestFruehereBoersen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nachdruckGleichAbschluss();
    void geloeschterAnbieter_data();
    void geloeschterAnbieter();
    void auszahlungsliste();
    void seitenJe23Anbieter_data();
    void seitenJe23Anbieter();
    void exportGleichAbrechnung();
    void exportFormelnAlsText_data();
    void exportFormelnAlsText();
    void exportNichtSchreibbar_data();
    void exportNichtSchreibbar();
    void schlussabrechnungKnoepfe();
    void kurzfassungUndAbrechnungen();

private:
    // Ends "Frühling 2026" (printing its report into m_Gedruckt), starts
    // "Herbst 2026" and sells one of its articles.
    void beendenUndWeiter();
    // Prints the report of the bazaar in row z of "Frühere Börsen" and
    // returns what the dialog showed: its rows, then the figures.
    QList<QStringList> nachdrucken(int z, const char* knopf = "m_BtnDrucken");

    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
    std::unique_ptr<TestPartner> m_Partner;
    std::unique_ptr<TVeoController> m_C;
    TVeQrpAbschlussdaten m_Bericht;
    TVeQrpKurzabschluss m_Kurz;
    QList<TBerichtDokument> m_Gedruckt;
};

void TestFruehereBoersen::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
}

void TestFruehereBoersen::init()
{
    Uhr::festsetzen(kEnde);
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    // Bazaar 1, 10 % and 2.00 per vendor: AB sold 30.00 and 4.50, kept a
    // book; CD sold nothing; EF sold 1.00 (less than the fixed levy).
    const auto sql = [this](const char* tabelle, const char* anweisung) {
        return SqlAusfuehren(m_Ordner->Datei(QLatin1String(tabelle) + QStringLiteral(".db")),
                             QString::fromUtf8(anweisung));
    };
    const QStringList fehler =
        sql("Personen", "INSERT INTO Personen VALUES (1, 'AB', 'Abt', 'Anna', 'Weg 1', '3000', "
                        "'Bern'), (2, 'CD', 'Christ', 'Carla', 'Gasse 2', '4000', 'Basel'), "
                        "(3, 'EF', 'Frei; \"Junior\"', 'Eva', 'Platz 3', '8000', 'Zürich')") +
        sql("BoersenInfo", "INSERT INTO BoersenInfo VALUES (1, 'Frühling 2026', 2.0, 10.0, "
                           "'2026-03-14', '1899-12-30', 1)") +
        sql("Artikel", "INSERT INTO Artikel VALUES (1, 'Velo', 1, 30.0, 1), "
                       "(2, 'Buch; \"Heidi\"', 1, 3.2, 0), (3, 'Jacke', 1, 12.5, 0), "
                       "(4, 'Mütze', 1, 4.5, 1), (5, 'Ball', 1, 1.0, 1)") +
        sql("Anbieter", "INSERT INTO Anbieter VALUES (1, 1), (2, 1), (3, 2), (4, 1), (5, 3)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    m_Meldungen = std::make_unique<TestMeldungen>();
    m_Partner = std::make_unique<TestPartner>();
    m_Partner->LoginErgebnis = mrOk;
    m_Partner->AbrechnungErgebnis = mrOk;
    m_Partner->StartErgebnis = mrOk;
    m_Partner->StartTitel = QStringLiteral("Herbst 2026");
    m_Partner->StartDatum = kSpaeter.date();
    m_Partner->StartAbgabeProzent = 20.0;
    m_Partner->Abschlussdaten = &m_Bericht;
    m_Partner->Kurzabschluss = &m_Kurz;
    BerichtAusgabe::Umleiten([this](const TBerichtDokument& d) {
        m_Gedruckt.append(d);
        return true;
    });
    m_C = std::make_unique<TVeoController>(Datenbank(), *m_Partner);
    m_Partner->Verbinden(*m_C);
    m_Meldungen->Abholen(); // that the bazaar is loaded
}

void TestFruehereBoersen::cleanup()
{
    AbrechnungExport::OrdnerVorgeben({});
    BerichtAusgabe::Umleiten({});
    m_C.reset();
    m_Partner.reset();
    const QStringList uebrig = m_Meldungen->Texte();
    m_Meldungen.reset();
    m_Ordner.reset();
    m_Gedruckt.clear();
    Uhr::festsetzen({});
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join('\n')));
}

void TestFruehereBoersen::beendenUndWeiter()
{
    m_Meldungen->Antworten(Antwort::Ja); // end it
    m_Meldungen->Antworten(Antwort::Ja); // print the closing report
    m_C->BoerseBeenden();
    QCOMPARE(m_Meldungen->Abholen().size(), 2);
    QCOMPARE(m_Gedruckt.size(), 1);

    Uhr::festsetzen(kSpaeter);
    m_C->BoerseStarten();
    QVERIFY(m_C->BoersenInfo->BoerseActive);
    TVeoPersonen* ab = m_C->AnbieterListe->Suchen(1);
    for (const double preis : {25.0, 8.0}) {
        TVeoArtikel* a = m_C->BoersenArtikel->NeuerArtikel();
        a->Beschreibung = QStringLiteral("Roller");
        a->Preis = preis;
        a->BoersenNummer = m_C->BoersenInfo->BoersenNummer;
        a->Anbieter = ab;
        a->Status = Neu;
        ab->ArtikelListe.Hinzufuegen(a);
    }
    QVERIFY(Datenbank().Speichern(*m_C->BoersenArtikel));
    m_Partner->Codes.append(m_C->BoersenArtikel->Artikel(0)->ArtikelNummer);
    m_C->ArtikelVerkaufen(QLatin1Char('0'));
    m_C->VerkaufAbschliessen();
    QVERIFY(m_Meldungen->Texte().isEmpty());
}

QList<QStringList> TestFruehereBoersen::nachdrucken(int z, const char* knopf)
{
    TVeDlgFruehereBoersen dlg;
    dlg.Abschlussdaten = &m_Bericht;
    auto* liste = Komponente<TVeListenAnsicht>(dlg, "m_LivBoersen");
    QList<QStringList> gezeigt;
    BeiAktivemDialog("TVeDlgFruehereBoersen", [&](QWidget* w) {
        for (int i = 0; i < liste->rowCount(); ++i)
            gezeigt << zeile(liste, i);
        gezeigt << QStringList{liste->item(liste->currentRow(), 0)->text()};
        // Home goes to the first bazaar, Down to the next: the keys of a list.
        FensterTaste(w, Qt::Key_Home);
        for (int i = 0; i < z; ++i)
            FensterTaste(w, Qt::Key_Down);
        BildAblegen(w, QStringLiteral("fruehere_boersen"));
        QStringList zahlen;
        for (const char* name : {"m_LblProzent", "m_LblBetrag", "m_LblUmsatz", "m_LblGewinn",
                                 "m_LblAngeboten", "m_LblVerkauft", "m_LblNichtVerkauft"})
            zahlen << Komponente<QLabel>(dlg, name)->text();
        gezeigt << zahlen;
        Klicken(Komponente<QPushButton>(dlg, knopf));
        FensterTaste(w, Qt::Key_Escape);
    });
    dlg.Ausfuehren(Datenbank());
    return gezeigt;
}

// The closing report printed again months later, after another bazaar has
// started and sold, is the one printed at the end, page by page: the same
// figures, the same vendors with the same articles and amounts due, and
// the day of the end as "Enddatum". Only the time of the print differs.
// The controller's lists in memory are not touched.
void TestFruehereBoersen::nachdruckGleichAbschluss()
{
    beendenUndWeiter();
    const TVeoArtikelBestand* artikelVorher = m_C->BoersenArtikel.get();
    const QList<QStringList> dialog = nachdrucken(0);

    QCOMPARE(m_Gedruckt.size(), 2);
    const TBerichtDokument& damals = m_Gedruckt[0];
    const TBerichtDokument& heute = m_Gedruckt[1];
    QCOMPARE(seitenOhneDruckzeit(heute), seitenOhneDruckzeit(damals));
    QCOMPARE(damals.seiten.size(), size_t{4}); // data, AB, CD, EF
    QCOMPARE(damals.texte(0).at(1), TVeoFormat::DatumUndZeit(kEnde));
    QCOMPARE(heute.texte(0).at(1), TVeoFormat::DatumUndZeit(kSpaeter));
    const QString endtag = TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(kEnde.date()));
    QCOMPARE(damals.texte(0).at(damals.texte(0).indexOf(QStringLiteral("Enddatum")) + 1), endtag);
    QCOMPARE(damals.texte(1).at(3), QStringLiteral("AB (Anna Abt)"));

    // Both bazaars, the newest chosen first; the figures of the first.
    const QString starttag = TVeoFormat::KurzesDatum(TVeoFormat::AlsDatum(kSpaeter.date()));
    const QStringList zeile1{"1", "Frühling 2026", endtag, endtag, "35.50", ""};
    const QStringList zeile2{"2", "Herbst 2026", starttag, "", "25.00", "ja"};
    QCOMPARE(dialog.mid(0, 3), (QList<QStringList>{zeile1, zeile2, {"2"}}));
    // Turnover 35.50; levy 3.55 + 2 (AB) + 0 (CD) + 1 (EF) = 6.55.
    QCOMPARE(dialog[3], (QStringList{"10", "2.00", "35.50", "6.55", "5", "3", "2"}));

    QCOMPARE(m_C->BoersenArtikel.get(), artikelVorher);
    QCOMPARE(m_C->BoersenArtikel->Anzahl(), 2);
    QCOMPARE(m_C->AnbieterListe->Suchen(1)->ArtikelListe.Anzahl(), 2);
    QCOMPARE(m_C->AnbieterListe->Suchen(1)->ArtikelListe.Artikel(0),
             m_C->BoersenArtikel->Artikel(0));
}

void TestFruehereBoersen::geloeschterAnbieter_data()
{
    QTest::addColumn<bool>("festgehalten"); // the end kept the vendors as they were
    QTest::newRow("beim Ende festgehalten") << true;
    QTest::newRow("vor dem Festhalten beendet") << false;
}

// A vendor renamed and one deleted after the end: the end kept them as they
// were, so the closing report printed again is the one printed at the end,
// page by page. A bazaar ended before vendors were kept takes today's: the
// renamed vendor under the new name, the deleted vendor's articles in a
// section "Ohne Anbieter" after the others, without a fixed levy.
void TestFruehereBoersen::geloeschterAnbieter()
{
    QFETCH(bool, festgehalten);
    beendenUndWeiter();
    if (!festgehalten)
        QCOMPARE(SqlAusfuehren(m_Ordner->Datei(QStringLiteral("BoersenAnbieter.db")),
                               QStringLiteral("DELETE FROM BoersenAnbieter")),
                 QStringList());
    TVeoPersonen* cd = m_C->AnbieterListe->Suchen(2);
    cd->Status = Geloescht;
    TVeoPersonen* ab = m_C->AnbieterListe->Suchen(1);
    ab->Name = QStringLiteral("Abt-Huber");
    ab->Status = Geaendert;
    QVERIFY(Datenbank().Speichern(*m_C->AnbieterListe));
    const QList<QStringList> dialog = nachdrucken(0);

    QCOMPARE(dialog[3], (QStringList{"10", "2.00", "35.50", "6.55", "5", "3", "2"}));
    QCOMPARE(m_Gedruckt.size(), 2);
    const QList<QStringList> damals = seitenOhneDruckzeit(m_Gedruckt[0]);
    const QList<QStringList> heute = seitenOhneDruckzeit(m_Gedruckt[1]);
    if (festgehalten) {
        QCOMPARE(heute, damals);
        return;
    }
    QCOMPARE(heute.size(), 4);
    QCOMPARE(heute[0], damals[0]);     // data
    QStringList umbenannt = damals[1]; // AB, under today's name
    umbenannt.replace(umbenannt.indexOf(QStringLiteral("AB (Anna Abt)")),
                      QStringLiteral("AB (Anna Abt-Huber)"));
    QCOMPARE(heute[1], umbenannt);
    QCOMPARE(heute[2], damals[3]); // EF
    // CD's articles under "Ohne Anbieter"; without a vendor no fixed levy
    // is taken from its amount due.
    QStringList ohne = damals[2];
    ohne.replace(ohne.indexOf(QStringLiteral("CD (Carla Christ)")),
                 QStringLiteral("Ohne Anbieter"));
    QCOMPARE(ohne.last(), QStringLiteral("-2.00"));
    ohne.last() = QStringLiteral("0.00");
    QCOMPARE(heute[3], ohne);
}

// The payout list of the ended bazaar, from "Frühere Börsen": each vendor
// with what it offered, sold, took and is due as the closing report says.
void TestFruehereBoersen::auszahlungsliste()
{
    beendenUndWeiter();
    BeiAktivemDialog("TBerichtVorschau", [](QWidget* vorschau) {
        QCOMPARE(vorschau->windowTitle(), QStringLiteral("Vorschau – VEK-Auszahlungsliste"));
        FensterTaste(vorschau, Qt::Key_Escape);
    });
    nachdrucken(0, "m_BtnAuszahlung");
    QVERIFY(!QApplication::activeModalWidget());

    // The same list as printed: through the print path.
    TVeoFruehereBoerse alt(Datenbank());
    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY(Datenbank().BoersenLaden(boersen));
    QVERIFY(alt.Laden(boersen.front()));
    TVeQrpAuszahlungsliste liste;
    QVERIFY(liste.Drucken(alt.Info, alt.Artikel));
    const TBerichtDokument& d = m_Gedruckt.last();
    if (qEnvironmentVariableIsSet("VEK_DOKUMENTE"))
        BerichtAusgabe::PdfSchreiben(
            d, QDir(qEnvironmentVariable("VEK_DOKUMENTE")).filePath("auszahlungsliste.pdf"));
    QCOMPARE(d.seiten.size(), size_t{1});
    QStringList t = d.texte(0);
    t.removeAt(1); // the footer's time of the print
    QCOMPARE(t.mid(0, 11),
             (QStringList{"Frühling 2026", "Auszahlungsliste", "Nr.", "Initialen", "Name",
                          "Vorname", "angeboten", "verkauft", "Umsatz", "Auszahlung", "Erhalten"}));
    // AB: 34.50 - 3.45 - 2.00; CD: nothing sold, -2.00; EF: 1.00 - 0.10 - 2.00.
    QCOMPARE(auszahlungsZeilen(d, 0),
             (QList<QStringList>{{"1", "AB", "Abt", "Anna", "3", "2", "34.50", "29.05"},
                                 {"2", "CD", "Christ", "Carla", "1", "0", "0.00", "-2.00"},
                                 {"3", "EF", "Frei; \"Junior\"", "Eva", "1", "1", "1.00", "-1.10"},
                                 {"", "", "Total", "", "5", "3", "35.50", "25.95"},
                                 // CD took nothing and EF 1.00 of the fixed 2.00.
                                 {"Von Anbietern noch zu zahlen", "3.00"}}));
    // The amounts due are those of the closing report printed at the end.
    QStringList totalGewinn;
    for (int s = 1; s < 4; ++s)
        totalGewinn << m_Gedruckt[0].texte(s).last();
    QCOMPARE(totalGewinn, (QStringList{"29.05", "-2.00", "-1.10"}));
}

void TestFruehereBoersen::seitenJe23Anbieter_data()
{
    QTest::addColumn<int>("anbieter");
    QTest::addColumn<QList<int>>("zeilenJeSeite"); // the last page with its two totals rows

    QTest::newRow("keiner") << 0 << QList<int>{2};
    QTest::newRow("23") << 23 << QList<int>{25};
    QTest::newRow("24") << 24 << QList<int>{23, 3};
    QTest::newRow("47 und ohne Anbieter") << 47 << QList<int>{23, 23, 3};
}

// 23 vendors a page, rows high enough to sign in, each page with its heads
// and numbered "Seite 2 von 3"; the totals row after the last vendor, also
// when the page holds 23 of them.
void TestFruehereBoersen::seitenJe23Anbieter()
{
    QFETCH(int, anbieter);
    QFETCH(QList<int>, zeilenJeSeite);

    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    for (int i = 1; i <= anbieter; ++i) {
        TVeoPersonen* p = personen.NeuePerson();
        p->PersonenNummer = i;
        p->Initialen = QStringLiteral("A%1").arg(i);
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->ArtikelNummer = i;
        a->Preis = i;
        a->Verkauft = true;
        a->Anbieter = (i == 47) ? nullptr : p; // the last one's vendor deleted
    }
    TVeoBoersenInfo info;
    TVeQrpAuszahlungsliste liste;
    liste.ArtikelListe = &artikel;
    liste.BoersenInfo = &info;
    const TBerichtDokument d = liste.Erzeugen();
    QList<int> zeilen;
    const int seiten = static_cast<int>(d.seiten.size());
    for (int s = 0; s < seiten; ++s) {
        zeilen << static_cast<int>(auszahlungsZeilen(d, s).size());
        QVERIFY(d.texte(s).contains(QStringLiteral("Erhalten")));
        QCOMPARE(d.texte(s).last(), QStringLiteral("Seite %1 von %2").arg(s + 1).arg(seiten));
    }
    QCOMPARE(zeilen, zeilenJeSeite);
    const QList<QStringList> letzte = auszahlungsZeilen(d, zeilen.size() - 1);
    const int summe = anbieter * (anbieter + 1) / 2;
    QCOMPARE(letzte[letzte.size() - 2],
             (QStringList{"", "", "Total", "", QString::number(anbieter), QString::number(anbieter),
                          TVeoFormat().PreisText(summe), TVeoFormat().PreisText(summe)}));
    if (anbieter > 23)
        QCOMPARE(auszahlungsZeilen(d, 1).first().first(), QStringLiteral("24"));
    if (anbieter == 47)
        QCOMPARE(letzte[letzte.size() - 3].at(2), QStringLiteral("Ohne Anbieter"));
    artikel.Leeren();
}

// "Exportieren..." of the ended bazaar writes two files that Python's csv
// module reads as a German spreadsheet would: the payout list equals the
// settlement vendor by vendor and in its totals, the article list holds
// every article; texts with ; and " come back whole.
void TestFruehereBoersen::exportGleichAbrechnung()
{
    beendenUndWeiter();
    QTemporaryDir ordner;
    AbrechnungExport::OrdnerVorgeben(ordner.path());
    const QList<QStringList> dialog = nachdrucken(0, "m_BtnExportieren");
    // The files are named after the bazaar.
    const QString auszahlung =
        ordner.filePath(QStringLiteral("Auszahlungsliste Frühling 2026.csv"));
    const QString artikel = ordner.filePath(QStringLiteral("Artikel Frühling 2026.csv"));
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList{QStringLiteral("Die Auszahlungsliste und die Artikel wurden "
                                        "geschrieben:\n\n%1\n%2")
                             .arg(auszahlung, artikel)});

    const QList<QList<QStringList>> csv = csvLesen({auszahlung, artikel});
    QCOMPARE(csv.size(), 2);
    QCOMPARE(csv[0], (QList<QStringList>{
                         {"Nr.", "Initialen", "Name", "Vorname", "angeboten", "verkauft", "Umsatz",
                          "Auszahlung"},
                         {"1", "AB", "Abt", "Anna", "3", "2", "34.50", "29.05"},
                         {"2", "CD", "Christ", "Carla", "1", "0", "0.00", "-2.00"},
                         {"3", "EF", "Frei; \"Junior\"", "Eva", "1", "1", "1.00", "-1.10"}}));
    // The columns add up to the settlement's figures in the dialog.
    int angeboten = 0;
    int verkauft = 0;
    double umsatz = 0;
    for (const QStringList& z : csv[0].mid(1)) {
        angeboten += z[4].toInt();
        verkauft += z[5].toInt();
        umsatz += z[6].toDouble();
    }
    QCOMPARE(TVeoFormat().PreisText(umsatz), dialog[3][2]);
    QCOMPARE(QString::number(angeboten), dialog[3][4]);
    QCOMPARE(QString::number(verkauft), dialog[3][5]);
    QCOMPARE(csv[1], (QList<QStringList>{
                         {"Nr.", "Beschreibung", "Preis", "Verkauft", "Anbieter-Nr.", "Initialen"},
                         {"000001", "Velo", "30.00", "ja", "1", "AB"},
                         {"000002", "Buch; \"Heidi\"", "3.20", "nein", "1", "AB"},
                         {"000003", "Jacke", "12.50", "nein", "2", "CD"},
                         {"000004", "Mütze", "4.50", "ja", "1", "AB"},
                         {"000005", "Ball", "1.00", "ja", "3", "EF"}}));
}

void TestFruehereBoersen::exportFormelnAlsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("feld");

    QTest::newRow("Formel") << "=HYPERLINK(\"http://x\")"
                            << "\"'=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("Plus") << "+41 79 123"
                          << "'+41 79 123";
    QTest::newRow("Minus") << "-Hose"
                           << "'-Hose";
    QTest::newRow("At") << "@SUMME(A1)"
                        << "'@SUMME(A1)";
    QTest::newRow("Tabulator") << "\tx"
                               << "'\tx";
    QTest::newRow("gewöhnlich") << "Hose - rot"
                                << "Hose - rot";
    QTest::newRow("leer") << ""
                          << "";
    // The separator, quotes and line breaks inside a field are quoted, so
    // that every row reads back with its number of fields.
    QTest::newRow("Semikolon") << "Hose; blau"
                               << "\"Hose; blau\"";
    QTest::newRow("Anführungszeichen") << "Puppe \"Anna\""
                                       << "\"Puppe \"\"Anna\"\"\"";
    QTest::newRow("Zeilenumbruch") << "Jacke\nrot"
                                   << "\"Jacke\nrot\"";
}

// Names and descriptions are typed by people: one that a spreadsheet would
// run as a formula is written so that it shows as the text it is.
void TestFruehereBoersen::exportFormelnAlsText()
{
    QFETCH(QString, text);
    QFETCH(QString, feld);
    QCOMPARE(TVeoExport::Zeile({TVeoExport::Text(text)}), feld);
}

void TestFruehereBoersen::exportNichtSchreibbar_data()
{
    QTest::addColumn<bool>("geschuetzt"); // else: the folder's name is a file's

    QTest::newRow("schreibgeschützter Ordner") << true;
    QTest::newRow("Ordner ist eine Datei") << false;
}

// A file that cannot be written: a message names it, and nothing is left
// behind, neither half a file nor a temporary one; an earlier export stays.
void TestFruehereBoersen::exportNichtSchreibbar()
{
    QFETCH(bool, geschuetzt);

    QTemporaryDir wurzel;
    QString ordner = wurzel.filePath(QStringLiteral("Export"));
    const TVeoBoersenInfo& info = *m_C->BoersenInfo;
    if (geschuetzt) {
        QVERIFY(QDir().mkpath(ordner));
        QFile alt(AbrechnungExport::AuszahlungslisteDatei(ordner, info));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();
        if (!SchreibschutzSetzen(ordner))
            QSKIP("Dieses Dateisystem kennt keinen Schreibschutz (chattr)");
    } else {
        QFile datei(ordner);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        ordner += QStringLiteral("/Unterordner");
    }
    AbrechnungExport::OrdnerVorgeben(ordner);
    TVeDlgSchlussabrechnung dlg;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        Klicken(Komponente<QPushButton>(dlg, "m_BtnExportieren"));
        FensterTaste(w, Qt::Key_Escape);
    });
    dlg.Anzeigen(*m_C->BoersenInfo, *m_C->BoersenArtikel);
    if (geschuetzt)
        SchreibschutzAufheben(ordner);

    const QString datei =
        QDir::toNativeSeparators(AbrechnungExport::AuszahlungslisteDatei(ordner, info));
    const QStringList meldungen = m_Meldungen->Abholen();
    QCOMPARE(meldungen.size(), 1);
    QVERIFY2(meldungen[0].startsWith(
                 QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden.").arg(datei)),
             qPrintable(meldungen[0]));
    if (geschuetzt) {
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(datei).fileName()});
        QFile alt(datei);
        QVERIFY(alt.open(QIODevice::ReadOnly));
        QCOMPARE(alt.readAll(), QByteArray("alt"));
    } else {
        QCOMPARE(QDir(wurzel.path())
                     .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Export")});
    }
}

// The settlement dialog at the end of a bazaar offers the payout list and
// the export beside its specified buttons, and stays open after each.
void TestFruehereBoersen::schlussabrechnungKnoepfe()
{
    QTemporaryDir ordner;
    AbrechnungExport::OrdnerVorgeben(ordner.path());
    TVeDlgSchlussabrechnung dlg;
    QString vorschau;
    bool offen = false;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        BeiAktivemDialog("TBerichtVorschau", [&](QWidget* v) {
            vorschau = v->windowTitle();
            FensterTaste(v, Qt::Key_Escape);
        });
        FensterTaste(w, Qt::Key_Z, Qt::AltModifier);
        QTRY_VERIFY(!vorschau.isEmpty());
        Klicken(Komponente<QPushButton>(dlg, "m_BtnExportieren"));
        offen = dlg.isVisible();
        FensterTaste(w, Qt::Key_Escape);
    });
    QCOMPARE(dlg.Anzeigen(*m_C->BoersenInfo, *m_C->BoersenArtikel), 2);
    QCOMPARE(vorschau, QStringLiteral("Vorschau – VEK-Auszahlungsliste"));
    QVERIFY(offen);
    QCOMPARE(m_Meldungen->Abholen().size(), 1);
    const QList<QList<QStringList>> csv =
        csvLesen({AbrechnungExport::AuszahlungslisteDatei(ordner.path(), *m_C->BoersenInfo)});
    QCOMPARE(csv.size(), 1);
    QCOMPARE(csv[0].size(), 4); // heads, AB, CD, EF
    QCOMPARE(csv[0][1], (QStringList{"1", "AB", "Abt", "Anna", "3", "2", "34.50", "29.05"}));
}

// The end of the bazaar prints the short closing report when asked to
// ("Kurzfassung"). Months later "Frühere Börsen" shows it again (Alt+K) and
// prints the statements of all vendors (Alt+N, then Alt+L and Alt+D), whose
// figures are those of the short report, vendor by vendor.
void TestFruehereBoersen::kurzfassungUndAbrechnungen()
{
    m_Meldungen->Antworten(Antwort::Ja);   // end it
    m_Meldungen->Antworten(Antwort::Kurz); // print the short report
    m_C->BoerseBeenden();
    QCOMPARE(m_Meldungen->Abholen().size(), 2);
    QCOMPARE(m_Gedruckt.size(), 1);
    const TBerichtDokument kurz = m_Gedruckt.takeFirst();
    QCOMPARE(kurz.titel, QStringLiteral("VEK-Schlussabrechnung kurz"));
    QCOMPARE(kurz.seiten.size(), size_t{1});
    QStringList t = kurz.texte(0);
    t = t.mid(t.indexOf(QStringLiteral("Auszahlung")) + 1);
    QCOMPARE(t.mid(0, 21), (QStringList{"1",     "AB", "Abt, Anna",
                                        "3",     "2",  "34.50",
                                        "29.05", //
                                        "2",     "CD", "Christ, Carla",
                                        "1",     "0",  "0.00",
                                        "-2.00", //
                                        "3",     "EF", "Frei; \"Junior\", Eva",
                                        "1",     "1",  "1.00",
                                        "-1.10"}));
    QCOMPARE(t.last(), QStringLiteral("Seite 1 von 1"));

    TVeDlgFruehereBoersen dlg;
    dlg.Abschlussdaten = &m_Bericht;
    QString vorschau;
    bool gewaehlt = false;
    BeiAktivemDialog("TVeDlgFruehereBoersen", [&](QWidget* w) {
        BeiAktivemDialog("TBerichtVorschau", [&](QWidget* v) {
            vorschau = v->windowTitle();
            FensterTaste(v, Qt::Key_Escape);
        });
        FensterTaste(w, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!vorschau.isEmpty() && QApplication::activeModalWidget() == w);
        w->activateWindow(); // as the window system does when the preview closes
        QTRY_VERIFY(w->isActiveWindow());
        BeiAktivemDialog("TVeDlgAnbieterAbrechnungen", [&](QWidget* a) {
            FensterTaste(a, Qt::Key_L, Qt::AltModifier);
            FensterTaste(a, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(m_Gedruckt.size(), 1);
            gewaehlt = true;
            FensterTaste(a, Qt::Key_Escape);
        });
        FensterTaste(w, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(gewaehlt && QApplication::activeModalWidget() == w);
        FensterTaste(w, Qt::Key_Escape);
    });
    dlg.Ausfuehren(Datenbank());
    QCOMPARE(vorschau, QStringLiteral("Vorschau – VEK-Schlussabrechnung kurz"));
    QCOMPARE(m_Gedruckt.size(), 1);
    const TBerichtDokument& abrechnungen = m_Gedruckt[0];
    QCOMPARE(abrechnungen.seiten.size(), size_t{3});
    QStringList auszahlungen;
    for (int s = 0; s < 3; ++s) {
        const QStringList seite = abrechnungen.texte(s);
        auszahlungen << seite.at(2) + QStringLiteral(": ") +
                            seite.at(seite.indexOf(QStringLiteral("Auszahlung in sFr.")) + 1);
    }
    QCOMPARE(auszahlungen,
             (QStringList{"Abrechnung für Anbieter 1: 29.05", "Abrechnung für Anbieter 2: -2.00",
                          "Abrechnung für Anbieter 3: -1.10"}));
}

QTEST_MAIN(TestFruehereBoersen)
#include "tst_FruehereBoersen.moc"
