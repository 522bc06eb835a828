// Real printing through the print spooler (CUPS). The receipt and a label
// sheet go to the default printer, a cups-pdf queue; the PDF it writes is
// checked (pages, A4) and the label barcodes are read back from it, at the
// places of the sheet. cups-pdf's PDF holds no extractable text, so the
// receipt's text is checked on the program's own PDF. Without a default
// printer, with a stopped one or one that refuses the job, printing ends in
// a German message; the label flow then keeps the sheet position, and the
// closing report keeps the bazaar open so that it can be printed later.
//
// Needs the spooler with the queues VEK_PDF (cups-pdf, the default printer),
// VEK_ANGEHALTEN (stopped) and VEK_ABWEISEND (taking no jobs) that
// scripts/drucker.sh sets up. Without them the tests that print are skipped;
// with CI=true they fail instead.
//
// The failure cases pick the default printer with LPDEST, which CUPS
// consults on every default lookup (before PRINTER and lpoptions) and Qt
// follows. Naming the queue that lpoptions already makes the default leaves
// CUPS with no default at all, so VEK_PDF is used as the system default.
// CUPS_SERVER is read only once per process: "no print service" runs in a
// child process.

#include "../support/Datenbank.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoFruehereBoerse.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoRegistry.h"
#include "platform/BerichtAusgabe.h"
#include "platform/BerichtVorschau.h"
#include "reports/VedEtikettenDrucken.h"
#include "reports/VedStornieren.h"
#include "reports/VedVerkaeufe.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepQuittung.h"
#include "reports/VepStornobeleg.h"
#include "sale/VeoController.h"
#include "sale/VeoProgrammPartner.h"
#include "support/CupsPdf.h"
#include "support/Komponente.h"
#include "support/Strichcodeleser.h"
#include "support/TestDaten.h"
#include "support/TestPartner.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <optional>

namespace {

const QString kPdfDrucker = QStringLiteral("VEK_PDF");
const QString kAngehalten = QStringLiteral("VEK_ANGEHALTEN");
const QString kAbweisend = QStringLiteral("VEK_ABWEISEND");
constexpr int kPdfWartezeitMs = 90000;

// Output of a command-line tool in the C locale (lpstat speaks German
// otherwise); empty when it cannot run.
QString befehl(const QString& programm, const QStringList& argumente, int* exitCode = nullptr)
{
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        p.kill();
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Empty when the spooler runs and the queue is there in the state the
// tests need (VEK_PDF: the default printer, a cups-pdf queue that prints;
// VEK_ANGEHALTEN: stopped; VEK_ABWEISEND: takes no jobs); else the reason.
QString druckdienstFehlt(const QString& warteschlange)
{
    const QString lpstat = QStringLiteral("lpstat");
    if (!befehl(lpstat, {QStringLiteral("-r")}).contains(QLatin1String("scheduler is running")))
        return QStringLiteral("Kein CUPS-Druckdienst erreichbar (lpstat -r); "
                              "scripts/drucker.sh richtet ihn ein.");
    const QString zustand = befehl(lpstat, {QStringLiteral("-p"), warteschlange});
    if (!zustand.contains(QStringLiteral("printer %1 ").arg(warteschlange)))
        return QStringLiteral(
                   "Die Druckwarteschlange %1 fehlt; scripts/drucker.sh richtet sie ein.")
            .arg(warteschlange);
    const bool angehalten = zustand.contains(QLatin1String("disabled"));
    const bool nimmtAn = !befehl(lpstat, {QStringLiteral("-a"), warteschlange})
                              .contains(QLatin1String("not accepting"));
    const bool richtig = warteschlange == kAngehalten  ? angehalten
                         : warteschlange == kAbweisend ? !angehalten && !nimmtAn
                                                       : !angehalten && nimmtAn;
    if (!richtig)
        return QStringLiteral("Die Druckwarteschlange %1 ist nicht im Zustand, den der Test "
                              "braucht; scripts/drucker.sh stellt ihn her.")
            .arg(warteschlange);
    if (warteschlange == kPdfDrucker) {
        if (!befehl(lpstat, {QStringLiteral("-v"), warteschlange})
                 .contains(QLatin1String("cups-pdf:")))
            return QStringLiteral("Die Druckwarteschlange %1 ist keine cups-pdf-Warteschlange.")
                .arg(warteschlange);
        // Never print on a real printer of the machine.
        if (QPrinterInfo::defaultPrinterName() != warteschlange)
            return QStringLiteral("Der Standarddrucker ist „%1“, nicht %2 (lpoptions -d %2).")
                .arg(QPrinterInfo::defaultPrinterName(), warteschlange);
    }
    return QString();
}

// Skips without the spooler, but fails on CI, which always has it.
#define DRUCKDIENST_NOETIG(warteschlange)                                                          \
    do {                                                                                           \
        const QString grund = druckdienstFehlt(warteschlange);                                     \
        if (!grund.isEmpty()) {                                                                    \
            if (qgetenv("CI") == "true")                                                           \
                QFAIL(qPrintable(grund));                                                          \
            QSKIP(qPrintable(grund));                                                              \
        }                                                                                          \
    } while (false)

// Sets an environment variable while it lives.
class Umgebung
{
public:
    Umgebung(const char* name, const QByteArray& wert)
        : m_Name(name), m_Vorher(qgetenv(name)), m_Gesetzt(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, wert);
    }
    ~Umgebung()
    {
        if (m_Gesetzt)
            qputenv(m_Name, m_Vorher);
        else
            qunsetenv(m_Name);
    }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

private:
    const char* m_Name;
    QByteArray m_Vorher;
    bool m_Gesetzt;
};

int pdfSeiten(const QString& pdf, QStringList* groessen = nullptr)
{
    int exitCode = 0;
    const QString info = befehl(QStringLiteral("pdfinfo"),
                                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                 QStringLiteral("9999"), pdf},
                                &exitCode);
    if (exitCode != 0)
        return -1;
    static const QRegularExpression seiten(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression groesse(QStringLiteral("^Page\\s+\\d+ size:\\s+(.+)$"),
                                            QRegularExpression::MultilineOption);
    if (groessen) {
        for (auto it = groesse.globalMatch(info); it.hasNext();)
            groessen->append(it.next().captured(1).trimmed());
    }
    const auto treffer = seiten.match(info);
    return treffer.hasMatch() ? treffer.captured(1).toInt() : -1;
}

// Waits for the PDF that cups-pdf writes for a job: a file named after the
// job title that was not there before (or has changed), complete (pdfinfo
// reads it) and no longer growing. Empty after the time-out.
QString warteAufPdf(const QString& titel, const QHash<QString, QDateTime>& vorher)
{
    QElapsedTimer uhr;
    uhr.start();
    QHash<QString, qint64> groessen;
    while (uhr.elapsed() < kPdfWartezeitMs) {
        const QHash<QString, QDateTime> jetzt = cupsPdfDateien();
        for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it) {
            const QFileInfo datei(it.key());
            if (!datei.fileName().startsWith(titel) || vorher.value(it.key()) == it.value())
                continue;
            const qint64 groesse = datei.size();
            if (groesse > 0 && groessen.value(it.key()) == groesse && pdfSeiten(it.key()) > 0)
                return it.key();
            groessen.insert(it.key(), groesse);
        }
        QTest::qWait(250);
    }
    return QString();
}

QString keinPdfGrund(const QString& titel)
{
    return QStringLiteral("cups-pdf hat nach %1 s keine PDF-Datei „%2*.pdf“ unter %3 geschrieben. "
                          "Aufträge:\n%4")
        .arg(kPdfWartezeitMs / 1000)
        .arg(titel, kCupsPdfAblage,
             befehl(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                               QStringLiteral("-o"), kPdfDrucker}));
}

int auftraege(const QString& warteschlange)
{
    return befehl(QStringLiteral("lpstat"), {QStringLiteral("-o"), warteschlange})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .size();
}

QString keinStandarddrucker(const QString& titel)
{
    return QStringLiteral("„%1“ kann nicht gedruckt werden: Es ist kein Standarddrucker "
                          "eingerichtet. Bitte richten Sie in der Druckerverwaltung des Systems "
                          "einen Standarddrucker ein und drucken Sie erneut.")
        .arg(titel);
}

QString druckerAngehalten(const QString& titel)
{
    return QStringLiteral("„%1“ kann nicht gedruckt werden: Der Drucker „VEK_ANGEHALTEN“ ist "
                          "angehalten oder gestört. Bitte prüfen Sie den Drucker, nehmen Sie ihn "
                          "wieder in Betrieb und drucken Sie erneut.")
        .arg(titel);
}

QString nichtUebergeben(const QString& titel, const QString& drucker)
{
    return QStringLiteral("„%1“ konnte nicht an den Drucker „%2“ übergeben werden. Bitte prüfen "
                          "Sie den Drucker und drucken Sie erneut.")
        .arg(titel, drucker);
}

const QString kWirklichBeenden = QStringLiteral("Wollen sie die Börse wirklich beenden?");
const QString kDruckfrage = QStringLiteral(
    "Sollen die Abschlussdaten jetzt ausgedruckt werden? „Ausführlich“ druckt den "
    "Abschlussbericht mit allen Artikeln jedes Anbieters, „Kurzfassung“ eine Zeile je Anbieter. "
    "-> Der Abschlussbericht kann auch später unter „Administrator > Frühere Börsen...“ "
    "gedruckt werden. Wählen Sie „Abbrechen“, bleibt die Börse offen.");
const QString kAbschlussNichtGedruckt = QStringLiteral(
    "Die Abschlussdaten wurden nicht gedruckt. Die Börse ist beendet.\n\nSobald der Drucker "
    "bereit ist, drucken Sie den Abschlussbericht unter „Administrator > Frühere Börsen...“.");

// A vendor, a bazaar and articles numbered from 1 (prices 0.10, 0.20, ...).
struct Bestand
{
    TVeoBoersenInfo info;
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;

    explicit Bestand(int anzahl)
    {
        info.Titel = QStringLiteral("Frühjahrsbörse 2027");
        TVeoPersonen* mk = personen.NeuePerson();
        mk->PersonenNummer = 1;
        mk->Initialen = QStringLiteral("MK");
        for (int i = 1; i <= anzahl; ++i) {
            TVeoArtikel* a = artikel.NeuerArtikel();
            a->ArtikelNummer = i;
            a->Beschreibung = QStringLiteral("Kinderjacke Nr. %1").arg(i);
            a->Preis = 0.1 * i;
            a->Verkauft = true;
            a->Anbieter = mk;
        }
    }
    ~Bestand()
    {
        artikel.Leeren();
        personen.Leeren();
    }
};

} // namespace

class TestDrucken : public QObject
{
    Q_OBJECT

private slots:
    void quittung();
    void verkaeufe();
    void etiketten();
    void fortschrittAbbrechen();
    void ohneDrucker_data();
    void ohneDrucker();
    void etikettenfluss_data();
    void etikettenfluss();
    void abschlussNichtGedruckt_data();
    void abschlussNichtGedruckt();
    void abschlussVorschau();

private:
    QTemporaryDir m_Ablage;
};

void TestDrucken::quittung()
{
    DRUCKDIENST_NOETIG(kPdfDrucker);
    TestDatenordner ordner;
    TestMeldungen meldungen;
    Bestand bestand(40); // runs onto a second page
    TVeQrpQuittung quittung;

    const auto vorher = cupsPdfDateien();
    const bool gedruckt = quittung.QuittungDrucken(bestand.info, bestand.artikel);
    QCOMPARE(meldungen.Abholen().join(QLatin1Char('\n')), QString());
    QVERIFY(gedruckt);
    const QString pdf = warteAufPdf(QStringLiteral("VEK-Quittung"), vorher);
    QVERIFY2(!pdf.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Quittung"))));

    const TBerichtDokument dok = quittung.Erzeugen();
    QCOMPARE(int(dok.seiten.size()), 2);
    QStringList groessen;
    QCOMPARE(pdfSeiten(pdf, &groessen), 2);
    QCOMPARE(groessen, QStringList(2, QStringLiteral("595 x 842 pts (A4)")));

    // The text, on the program's own PDF of the same receipt.
    const QString eigen = m_Ablage.filePath(QStringLiteral("quittung.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(dok, eigen));
    const QString text = befehl(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), eigen, QStringLiteral("-")});
    for (const QString& teil : {QStringLiteral("Frühjahrsbörse 2027"), QStringLiteral("Quittung"),
                                QStringLiteral("*000007*"), QStringLiteral("Kinderjacke Nr. 40"),
                                QStringLiteral("Total:"), QStringLiteral("82.00")})
        QVERIFY2(text.contains(teil), qPrintable(teil + QStringLiteral(" fehlt in:\n") + text));
}

// The sales list finds a sale by the barcode of its receipt, prints a copy
// of the receipt and cancels an article of it with a slip, all through the
// real spooler; the number on the printed receipt is the journal's.
void TestDrucken::verkaeufe()
{
    DRUCKDIENST_NOETIG(kPdfDrucker);
    TestDatenordner ordner;
    ordner.Modul();
    TestMeldungen meldungen;
    const QStringList fehler =
        SqlAusfuehren(ordner.Datei(QStringLiteral("BoersenInfo.db")),
                      "INSERT INTO BoersenInfo VALUES (1, 'Herbstbörse', 1, 10, '2026-10-10', "
                      "'1899-12-30', 1)") +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Artikel.db")),
                      "INSERT INTO Artikel VALUES (1, 'Jacke', 1, 12.5, 0), (2, 'Ball', 1, 2, "
                      "0), (3, 'Buch', 1, 0.3, 0)");
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    TVeoBoersenInfo info;
    TVeoArtikelBestand artikel;
    QVERIFY(Datenbank().Laden(info) && Datenbank().Laden(artikel, 1));
    const auto verkaufen = [&](const QString& id, std::vector<int32_t> nummern) {
        TVeoVerkaufsbeleg b{id, QStringLiteral("Kasse 2"), QDateTime::currentDateTime(), 1, {}};
        for (int32_t n : nummern) {
            b.Artikel.push_back(artikel.Suchen(n));
            b.Artikel.back()->Verkaufen();
        }
        return Datenbank().VerkaufSpeichern(b);
    };
    QVERIFY(verkaufen("v1", {1}) && verkaufen("v2", {2, 3}));

    TVeQrpQuittung quittung;
    TVeQrpStornobeleg slip;
    TVeDlgVerkaeufe liste;
    liste.Quittung = &quittung;
    liste.Stornobeleg = &slip;
    liste.Kasse = QStringLiteral("Kasse 1");
    int anmeldungen = 0;
    liste.Anmelden = [&] { return ++anmeldungen > 0; };
    const auto vorher = cupsPdfDateien();
    QString zustand;
    BeiNaechstemDialog("TVeDlgVerkaeufe", [&](QWidget* d) {
        QTRY_VERIFY(d->isActiveWindow());
        auto* tabelle = Komponente<QTableView>(d, "m_TbvVerkaeufe");
        QCOMPARE(tabelle->model()->rowCount(), 2);
        // The receipt's barcode, scanned into the search.
        ScannerTippen(d->windowHandle(),
                      QString::fromLatin1("%1\n").arg(TVeQrpQuittung::BelegCode(2)));
        QCOMPARE(Komponente<QLabel>(d, "m_LblTreffer")->text(), QStringLiteral("1 gefunden"));
        QCOMPARE(tabelle->model()->index(0, 0).data().toString(), QStringLiteral("2"));
        // A label scanned: the sale that holds the article.
        ScannerTippen(d->windowHandle(), QStringLiteral("000001\n"));
        QCOMPARE(tabelle->model()->index(0, 0).data().toString(), QStringLiteral("1"));
        ScannerTippen(d->windowHandle(), QStringLiteral("000003\n"));
        BeiNaechstemDialog("TVeDlgStornieren", [&](QWidget* s) {
            auto* liste = Komponente<QListWidget>(s, "m_LstArtikel");
            QCOMPARE(liste->count(), 2);
            liste->item(0)->setCheckState(Qt::Unchecked); // the ball stays sold
            Komponente<QLineEdit>(s, "m_EdtGrund")->setText(QStringLiteral("Buch zurück"));
            QCOMPARE(Komponente<QLabel>(s, "m_LblBetrag")->text(),
                     QStringLiteral("1 Artikel, zurückzuzahlen: ") + TVeoFormat().BetragText(0.3));
            BildAblegen(s, QStringLiteral("stornieren"));
            Klicken(Komponente<QPushButton>(s, "m_BtnStornieren"));
        });
        Klicken(Komponente<QPushButton>(d, "m_BtnStornieren"));
        QTRY_COMPARE(tabelle->model()->index(0, 5).data().toString(),
                     QStringLiteral("1 von 2 storniert"));
        zustand = Komponente<QLabel>(d, "m_LblSumme")->text();
        BildAblegen(d, QStringLiteral("verkaeufe"));
        Klicken(Komponente<QPushButton>(d, "m_BtnQuittung"));
        Klicken(Komponente<QPushButton>(d, "m_BtnSchliessen"));
    });
    liste.Ausfuehren(Datenbank(), info, &artikel);
    QCOMPARE(anmeldungen, 1);
    QVERIFY2(zustand.contains(QStringLiteral("storniert ") + TVeoFormat().BetragText(0.3)),
             qPrintable(zustand));
    QCOMPARE(meldungen.Abholen(),
             QStringList{QStringLiteral("1 Artikel wurden storniert. Bitte geben Sie dem Kunden "
                                        "%1 zurück.")
                             .arg(TVeoFormat().BetragText(0.3))});
    QVERIFY(!artikel.Suchen(3)->Verkauft);
    QVERIFY(artikel.Suchen(2)->Verkauft);

    // The copy: its barcode, read from the spooler's PDF, is the journal's number.
    const QString pdf = warteAufPdf(QStringLiteral("VEK-Quittung"), vorher);
    QVERIFY2(!pdf.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Quittung"))));
    QString lesefehler;
    const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, 300, &lesefehler);
    QVERIFY2(!seiten.isEmpty(), qPrintable(lesefehler));
    QCOMPARE(Strichcodeleser::LesenGanz(seiten[0], 300, &lesefehler),
             QStringList{QStringLiteral("CODE-39:B%1")
                             .arg(Datenbank().BelegDesVerkaufs("v2"), 7, 10, QLatin1Char('0'))});
    const QStringList kopie = quittung.Erzeugen().texte(0);
    for (const QString& teil : {QStringLiteral("Kopie"), QStringLiteral("Beleg 2"),
                                QStringLiteral("Ball"), QStringLiteral("Buch")})
        QVERIFY2(kopie.join(' ').contains(teil), qPrintable(kopie.join(' ')));
    QVERIFY(kopie.join(' ').contains(QStringLiteral("1 Artikel später storniert")));

    const QString storno = warteAufPdf(QStringLiteral("VEK-Storno"), vorher);
    QVERIFY2(!storno.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Storno"))));
    const QString zettel = slip.Erzeugen().texte(0).join(' ');
    for (const QString& teil :
         {QStringLiteral("Storno"), QStringLiteral("zu Beleg 2"), QStringLiteral("Buch zurück"),
          QStringLiteral("000003"), QStringLiteral("Zurückzuzahlen:"), TVeoFormat().PreisText(0.3)})
        QVERIFY2(zettel.contains(teil), qPrintable(zettel));
    QVERIFY(!zettel.contains(QStringLiteral("Ball")));
}

// A partly used sheet: places 22 and 23 of the first sheet, 0 to 2 of the
// second. The barcodes must be read at their places and lie where the
// layout puts them: the spooler must neither shift nor scale the page.
void TestDrucken::etiketten()
{
    DRUCKDIENST_NOETIG(kPdfDrucker);
    TestDatenordner ordner;
    TestMeldungen meldungen;
    Bestand bestand(5);
    TVepQrEtikettenReport report;

    const auto vorher = cupsPdfDateien();
    const bool gedruckt = report.EtikettenDrucken(bestand.artikel, 22);
    QCOMPARE(meldungen.Abholen().join(QLatin1Char('\n')), QString());
    QVERIFY(gedruckt);
    const QString pdf = warteAufPdf(QStringLiteral("VEK-Etiketten"), vorher);
    QVERIFY2(!pdf.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Etiketten"))));
    QStringList groessen;
    QCOMPARE(pdfSeiten(pdf, &groessen), 2);
    QCOMPARE(groessen, QStringList(2, QStringLiteral("595 x 842 pts (A4)")));

    const TBerichtDokument dok = report.Erzeugen(bestand.artikel, 22);
    const QMap<int, QString> erwartet{{22, QStringLiteral("CODE-39:000001")},
                                      {23, QStringLiteral("CODE-39:000002")},
                                      {24, QStringLiteral("CODE-39:000003")},
                                      {25, QStringLiteral("CODE-39:000004")},
                                      {26, QStringLiteral("CODE-39:000005")}};
    for (const int dpi : {300, 150}) {
        QString fehler;
        const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, dpi, &fehler);
        QVERIFY2(seiten.size() == 2, qPrintable(fehler));
        for (int s = 0; s < 2; ++s) {
            const QList<QStringList> jePlatz = Strichcodeleser::Lesen(
                seiten[s], dpi, Strichcodeleser::Etikettenplaetze(), &fehler);
            QVERIFY2(jePlatz.size() == 24, qPrintable(fehler));
            QStringList gelesen, soll;
            for (int p = 0; p < 24; ++p) {
                const QString platz =
                    QStringLiteral("%1 dpi, Seite %2, Platz %3: ").arg(dpi).arg(s + 1).arg(p);
                gelesen.append(platz + jePlatz[p].join(QLatin1Char(' ')));
                soll.append(platz + erwartet.value(24 * s + p));
            }
            QCOMPARE(gelesen, soll);
        }
    }

    // Edges of the bars at 300 dpi, along the middle of each barcode's
    // height (its quiet zones are clear) and down its first wide bar.
    const double k = 300 / 25.4;
    QString fehler;
    const QList<QImage> seiten = Strichcodeleser::Seiten(pdf, 300, &fehler);
    QVERIFY2(seiten.size() == 2, qPrintable(fehler));
    const auto dunkel = [&](const QImage& bild, double xMm, double yMm) {
        return qGray(bild.pixel(qRound(xMm * k), qRound(yMm * k))) < 128;
    };
    for (int s = 0; s < 2; ++s) {
        for (const TBerichtElement& e : dok.seiten[size_t(s)].elemente) {
            if (e.art != TBerichtElement::Art::Strichcode)
                continue;
            const QImage& bild = seiten[s];
            const double schritt = 1 / k;
            const double mitte = e.mm.center().y();
            double links = e.mm.left() - 2, rechts = e.mm.right() + 2;
            while (links < rechts && !dunkel(bild, links, mitte))
                links += schritt;
            while (rechts > links && !dunkel(bild, rechts, mitte))
                rechts -= schritt;
            const TStrichcode code = TStrichcode::Code39(e.text);
            const auto breit = std::find_if(code.balken.begin(), code.balken.end(),
                                            [](const auto& b) { return b.breite > 2; });
            QVERIFY(breit != code.balken.end());
            const double x = e.mm.left() + (breit->x + breit->breite / 2) * e.modulMm;
            double oben = e.mm.top() - 0.5, unten = e.mm.bottom() + 2;
            while (oben < unten && !dunkel(bild, x, oben))
                oben += schritt;
            while (unten > oben && !dunkel(bild, x, unten))
                unten -= schritt;
            const QRectF gemessen(QPointF(links, oben), QPointF(rechts, unten));
            const QString was = QStringLiteral("Strichcode %1 auf Seite %2: gemessen %3, %4 – %5, "
                                               "%6; Vorlage %7, %8 – %9, %10")
                                    .arg(e.text)
                                    .arg(s + 1)
                                    .arg(links)
                                    .arg(oben)
                                    .arg(rechts)
                                    .arg(unten)
                                    .arg(e.mm.left())
                                    .arg(e.mm.top())
                                    .arg(e.mm.right())
                                    .arg(e.mm.bottom());
            constexpr double toleranz = 0.3;
            QVERIFY2(qAbs(gemessen.left() - e.mm.left()) < toleranz &&
                         qAbs(gemessen.right() - e.mm.right()) < toleranz &&
                         qAbs(gemessen.top() - e.mm.top()) < toleranz &&
                         qAbs(gemessen.bottom() - e.mm.bottom()) < toleranz,
                     qPrintable(was));
        }
    }
}

// A long print shows its progress page by page; cancelling it sends no job
// and is no failure to report.
void TestDrucken::fortschrittAbbrechen()
{
    DRUCKDIENST_NOETIG(kPdfDrucker);
    TestDatenordner ordner;
    TestMeldungen meldungen;
    Bestand bestand(24 * 2000);
    TVepQrEtikettenReport report;
    QString text;
    BeiNaechstemDialog("QProgressDialog", [&text](QWidget* dialog) {
        auto* fortschritt = static_cast<QProgressDialog*>(dialog);
        text = fortschritt->labelText();
        fortschritt->cancel();
    });

    const auto vorher = cupsPdfDateien();
    const int wartend = auftraege(kPdfDrucker);
    QVERIFY(!report.EtikettenDrucken(bestand.artikel, 0));
    QCOMPARE(meldungen.Abholen(), QStringList());
    QVERIFY2(text.startsWith(QStringLiteral("„VEK-Etiketten“ wird gedruckt: Seite ")) &&
                 text.endsWith(QStringLiteral(" von 2000 …")),
             qPrintable(text));
    QTest::qWait(2000);
    QCOMPARE(auftraege(kPdfDrucker), wartend);
    QCOMPARE(cupsPdfDateien(), vorher);
}

void TestDrucken::ohneDrucker_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("wert");
    QTest::addColumn<QString>("warteschlange"); // needed in the spooler, if any
    QTest::addColumn<QStringList>("erwartet");

    const QStringList kein{keinStandarddrucker(QStringLiteral("VEK-Quittung")),
                           keinStandarddrucker(QStringLiteral("VEK-Etiketten"))};
    // No spooler to talk to: a socket that does not exist.
    QTest::newRow("kein Druckdienst")
        << QByteArray("CUPS_SERVER") << QByteArray("/nonexistent/vek-kein-cups.sock") << QString()
        << kein;
    // The default names a queue that was removed.
    QTest::newRow("Standarddrucker entfernt")
        << QByteArray("LPDEST") << QByteArray("VEK_GIBT_ES_NICHT") << QString() << kein;
    QTest::newRow("Drucker angehalten")
        << QByteArray("LPDEST") << kAngehalten.toLatin1() << kAngehalten
        << QStringList{druckerAngehalten(QStringLiteral("VEK-Quittung")),
                       druckerAngehalten(QStringLiteral("VEK-Etiketten"))};
    // Looks ready, but the spooler refuses the job when it is handed over.
    QTest::newRow("Drucker nimmt keine Auftraege an")
        << QByteArray("LPDEST") << kAbweisend.toLatin1() << kAbweisend
        << QStringList{nichtUebergeben(QStringLiteral("VEK-Quittung"), kAbweisend),
                       nichtUebergeben(QStringLiteral("VEK-Etiketten"), kAbweisend)};
}

void TestDrucken::ohneDrucker()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, wert);
    QFETCH(QString, warteschlange);
    QFETCH(QStringList, erwartet);
    if (!warteschlange.isEmpty())
        DRUCKDIENST_NOETIG(warteschlange);

    // CUPS reads CUPS_SERVER once per process: this row runs in a child.
    if (variable == "CUPS_SERVER" && qgetenv("CUPS_SERVER") != wert) {
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QString::fromLatin1(variable), QString::fromLatin1(wert));
        umgebung.remove(QStringLiteral("LPDEST"));
        umgebung.remove(QStringLiteral("PRINTER"));
        kind.setProcessEnvironment(umgebung);
        kind.setProcessChannelMode(QProcess::MergedChannels);
        kind.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("ohneDrucker:%1").arg(QString::fromUtf8(QTest::currentDataTag()))});
        QVERIFY(kind.waitForFinished(120000));
        const QString ausgabe = QString::fromLocal8Bit(kind.readAll());
        QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0,
                 qPrintable(ausgabe));
        QVERIFY2(ausgabe.contains(QLatin1String("PASS   : TestDrucken::ohneDrucker(")),
                 qPrintable(ausgabe));
        return;
    }
    Umgebung standard(variable.constData(), wert);
    // Qt asks CUPS for the default on every lookup and follows LPDEST.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), warteschlange);
    TestDatenordner ordner;
    TestMeldungen meldungen;
    Bestand bestand(3);
    const int vorher = warteschlange.isEmpty() ? 0 : auftraege(warteschlange);

    TVeQrpQuittung quittung;
    QVERIFY(!quittung.QuittungDrucken(bestand.info, bestand.artikel));
    TVepQrEtikettenReport etiketten;
    QVERIFY(!etiketten.EtikettenDrucken(bestand.artikel, 0));
    QCOMPARE(meldungen.Abholen(), erwartet);
    // No job waits in the queue: a stopped one would print it later, unasked.
    if (!warteschlange.isEmpty())
        QCOMPARE(auftraege(warteschlange), vorher);
}

void TestDrucken::etikettenfluss_data()
{
    QTest::addColumn<QByteArray>("drucker"); // empty: the system's default printer
    QTest::addColumn<QString>("warteschlange");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("abbrechen"); // the progress dialog
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<int>("nachher");
    // Refused or cancelled before anything reached the spooler: no sheet was
    // fed, the next partly used sheet starts at the same place.
    QTest::newRow("Drucker angehalten")
        << kAngehalten.toLatin1() << kAngehalten << 5 << false
        << QStringList{druckerAngehalten(QStringLiteral("VEK-Etiketten"))} << 22;
    QTest::newRow("Standarddrucker entfernt")
        << QByteArray("VEK_GIBT_ES_NICHT") << QString() << 5 << false
        << QStringList{keinStandarddrucker(QStringLiteral("VEK-Etiketten"))} << 22;
    QTest::newRow("Drucker nimmt keine Auftraege an")
        << kAbweisend.toLatin1() << kAbweisend << 5 << false
        << QStringList{nichtUebergeben(QStringLiteral("VEK-Etiketten"), kAbweisend)} << 22;
    QTest::newRow("Fortschritt abgebrochen")
        << QByteArray() << kPdfDrucker << 24 * 2000 << true << QStringList() << 22;
    // Handed to the spooler: the places are used, whether paper came out or not.
    QTest::newRow("gedruckt") << QByteArray() << kPdfDrucker << 5 << false << QStringList() << 3;
}

// The controller with the program's partner, the real label dialog and the
// real report: the user picks the partly used sheet at place 22.
void TestDrucken::etikettenfluss()
{
    QFETCH(QByteArray, drucker);
    QFETCH(QString, warteschlange);
    QFETCH(int, anzahl);
    QFETCH(bool, abbrechen);
    QFETCH(QStringList, meldungen);
    QFETCH(int, nachher);
    if (!warteschlange.isEmpty())
        DRUCKDIENST_NOETIG(warteschlange);
    std::optional<Umgebung> standard;
    if (!drucker.isEmpty())
        standard.emplace("LPDEST", drucker);
    TestDatenordner ordner;
    ordner.Modul();
    TestMeldungen meldungenSeam;
    Bestand bestand(anzahl);

    TVeDlgEtikettenDrucken dialog;
    TVepQrEtikettenReport report;
    TVeoProgrammPartner partner;
    partner.EtikettenDialogFenster = &dialog;
    partner.EtikettenReport = &report;
    TVeoController controller(Datenbank(), partner);
    QVERIFY(TVeoRegistry().FehlendeEtikettenSchreiben(22));
    meldungenSeam.Abholen();

    bool gewaehlt = false;
    BeiNaechstemDialog("TVeDlgEtikettenDrucken", [&](QWidget*) {
        gewaehlt = true;
        Komponente<QToolButton>(dialog, "m_BtnAngefangenerBogen")->click();
    });
    if (abbrechen)
        BeiNaechstemDialog("QProgressDialog",
                           [](QWidget* d) { static_cast<QProgressDialog*>(d)->cancel(); });
    const auto vorher = cupsPdfDateien();
    controller.EtikettenAusgeben(bestand.artikel);
    QVERIFY(gewaehlt);
    QCOMPARE(meldungenSeam.Abholen(), meldungen);
    QCOMPARE(TVeoRegistry().FehlendeEtikettenLesen(), nachher);
    if (nachher != 22)
        QVERIFY2(!warteAufPdf(QStringLiteral("VEK-Etiketten"), vorher).isEmpty(),
                 qPrintable(keinPdfGrund(QStringLiteral("VEK-Etiketten"))));
}

void TestDrucken::abschlussNichtGedruckt_data()
{
    QTest::addColumn<QByteArray>("drucker"); // empty: the system's default printer
    QTest::addColumn<QString>("warteschlange");
    QTest::addColumn<bool>("abbrechen"); // the progress dialog
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("anbieter");
    const QString titel = QStringLiteral("VEK-Schlussabrechnung");
    QTest::newRow("kein Standarddrucker")
        << QByteArray("VEK_GIBT_ES_NICHT") << QString() << false << keinStandarddrucker(titel) << 3;
    QTest::newRow("Drucker angehalten")
        << kAngehalten.toLatin1() << kAngehalten << false << druckerAngehalten(titel) << 3;
    QTest::newRow("Drucker nimmt keine Auftraege an")
        << kAbweisend.toLatin1() << kAbweisend << false << nichtUebergeben(titel, kAbweisend) << 3;
    QTest::newRow("Fortschritt abgebrochen")
        << QByteArray() << kPdfDrucker << true << QString() << 3000;
}

// The closing report that did not reach the spooler is not lost: the bazaar
// has ended with its settlement kept whole, and once the printer is ready
// the report of the ended bazaar ("Frühere Börsen...") prints in full.
void TestDrucken::abschlussNichtGedruckt()
{
    QFETCH(QByteArray, drucker);
    QFETCH(QString, warteschlange);
    QFETCH(bool, abbrechen);
    QFETCH(QString, meldung);
    QFETCH(int, anbieter);
    DRUCKDIENST_NOETIG(kPdfDrucker);
    if (!warteschlange.isEmpty())
        DRUCKDIENST_NOETIG(warteschlange);
    TestDatenordner ordner;
    ordner.Modul();
    TestMeldungen meldungen;
    // Bazaar 1 active; each vendor has sold one article.
    QStringList personen, artikel, links;
    for (int i = 1; i <= anbieter; ++i) {
        personen.append(QStringLiteral("(%1, 'A%1')").arg(i));
        artikel.append(QStringLiteral("(%1, 'Jacke %1', 1, 5.0, 1)").arg(i));
        links.append(QStringLiteral("(%1, %1)").arg(i));
    }
    const QStringList fehler =
        SqlAusfuehren(ordner.Datei(QStringLiteral("BoersenInfo.db")),
                      QStringLiteral("INSERT INTO BoersenInfo VALUES (1, 'Frühling', 0, 10, "
                                     "'2027-03-06', '1899-12-30', 1)")) +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Personen.db")),
                      "INSERT INTO Personen (PersonenNummer, Initialen) VALUES " +
                          personen.join(',')) +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Artikel.db")),
                      "INSERT INTO Artikel VALUES " + artikel.join(',')) +
        SqlAusfuehren(ordner.Datei(QStringLiteral("Anbieter.db")),
                      "INSERT INTO Anbieter VALUES " + links.join(','));
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join('\n')));
    const auto aktiv = [&] {
        return SqlAusfuehren(ordner.Datei(QStringLiteral("BoersenInfo.db")),
                             QStringLiteral("SELECT BoerseActive FROM BoersenInfo"))
            .join(',');
    };

    TVeQrpAbschlussdaten report;
    // The program's partner with the administrator's confirmations given.
    TestPartner partner;
    partner.LoginErgebnis = mrOk;
    partner.AbrechnungErgebnis = mrOk;
    partner.Abschlussdaten = &report;
    TVeoController controller(Datenbank(), partner);
    meldungen.Abholen();
    {
        std::optional<Umgebung> standard;
        if (!drucker.isEmpty())
            standard.emplace("LPDEST", drucker);
        if (abbrechen)
            BeiNaechstemDialog("QProgressDialog",
                               [](QWidget* d) { static_cast<QProgressDialog*>(d)->cancel(); });
        const int wartend = warteschlange.isEmpty() ? 0 : auftraege(warteschlange);
        controller.BoerseBeenden(); // "Ja" to both questions
        QStringList erwartet{kWirklichBeenden, kDruckfrage};
        if (!meldung.isEmpty())
            erwartet.append(meldung);
        erwartet.append(kAbschlussNichtGedruckt);
        QCOMPARE(meldungen.Abholen(), erwartet);
        QVERIFY(!controller.BoersenInfo->BoerseActive);
        QCOMPARE(aktiv(), QStringLiteral("0"));
        if (!warteschlange.isEmpty())
            QCOMPARE(auftraege(warteschlange), wartend);
    }

    // The long report, long enough to be cancelled on any machine, is
    // handed over without the spooler's PDF conversion.
    int seiten = 0;
    if (abbrechen)
        BerichtAusgabe::Umleiten([&seiten](const TBerichtDokument& dokument) {
            seiten = int(dokument.seiten.size());
            return true;
        });
    const auto vorher = cupsPdfDateien();
    std::vector<TVeoBoersenZeile> boersen;
    QVERIFY(Datenbank().BoersenLaden(boersen));
    TVeoFruehereBoerse frueher(Datenbank());
    QVERIFY(frueher.Laden(boersen.at(0)));
    QVERIFY(report.AbschlussDrucken(frueher.Info, frueher.Artikel));
    BerichtAusgabe::Umleiten({});
    QCOMPARE(meldungen.Abholen(), QStringList());
    if (!abbrechen) {
        const QString pdf = warteAufPdf(QStringLiteral("VEK-Schlussabrechnung"), vorher);
        QVERIFY2(!pdf.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Schlussabrechnung"))));
        seiten = pdfSeiten(pdf);
    }
    QCOMPARE(seiten, anbieter + 1);
}

// The preview of a long closing report shows its first page while the rest
// is still being laid out, and can be used meanwhile: End lays out the rest
// and shows the last page, Ctrl+P prints all pages on the default printer,
// Escape closes it.
void TestDrucken::abschlussVorschau()
{
    DRUCKDIENST_NOETIG(kPdfDrucker);
    TestDatenordner ordner;
    TestMeldungen meldungen;
    Bestand bestand(3000); // about 110 pages
    TVeQrpAbschlussdaten report;
    report.BoersenInfo = &bestand.info;
    report.ArtikelListe = &bestand.artikel;
    TBerichtVorschau vorschau([&report] { return report.Lauf(); });
    int erste = -1;
    int letzte = -1;
    bool fertigBeiErster = true;
    connect(&vorschau, &TBerichtVorschau::seiteGezeichnet, this, [&](int seite) {
        if (erste < 0) {
            erste = seite;
            fertigBeiErster = vorschau.fertig();
        }
        letzte = seite;
    });
    vorschau.show();
    vorschau.activateWindow(); // as the window system does with a new window
    QVERIFY(QTest::qWaitForWindowActive(&vorschau));
    QTRY_COMPARE(erste, 0);
    QVERIFY(!fertigBeiErster);
    const auto seitenText = [&] { return Komponente<QLabel>(vorschau, "m_LblSeite")->text(); };
    QVERIFY2(seitenText().startsWith(QStringLiteral("Seite 1 von ")), qPrintable(seitenText()));
    BildAblegen(&vorschau, QStringLiteral("vorschau-erste-seite"));

    FensterTaste(&vorschau, Qt::Key_End);
    QVERIFY(vorschau.fertig());
    const int seiten = vorschau.seitenAnzahl();
    QVERIFY2(seiten > 100, qPrintable(QString::number(seiten)));
    QCOMPARE(vorschau.aktuelleSeite(), seiten - 1);
    QTRY_COMPARE(letzte, seiten - 1);
    QCOMPARE(seitenText(), QStringLiteral("Seite %1 von %1").arg(seiten));
    QVERIFY(vorschau.seite(seiten - 1).texte().contains(QStringLiteral("Total Umsatz")));
    BildAblegen(&vorschau, QStringLiteral("vorschau-letzte-seite"));
    FensterTaste(&vorschau, Qt::Key_Home);
    QCOMPARE(vorschau.aktuelleSeite(), 0);
    FensterTaste(&vorschau, Qt::Key_PageDown);
    QCOMPARE(vorschau.aktuelleSeite(), 1);

    const auto vorher = cupsPdfDateien();
    FensterTaste(&vorschau, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(meldungen.Abholen(), QStringList());
    const QString pdf = warteAufPdf(QStringLiteral("VEK-Schlussabrechnung"), vorher);
    QVERIFY2(!pdf.isEmpty(), qPrintable(keinPdfGrund(QStringLiteral("VEK-Schlussabrechnung"))));
    QCOMPARE(pdfSeiten(pdf), seiten);

    FensterTaste(&vorschau, Qt::Key_Escape);
    QVERIFY(!vorschau.isVisible());
}

QTEST_MAIN(TestDrucken)
#include "tst_Drucken.moc"
