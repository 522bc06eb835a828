// The statistics pages of a bazaar: the document's headings, values and
// bars, the PDF read back with pdftotext, and the dialog under the window
// system: its pages, "Aktualisieren" after a sale, "Als PDF speichern"
// through the file chooser, "Drucken" to the PDF queue of the spooler, the
// button in "Frühere Börsen", and a table file that cannot be read. With
// VEK_DOKUMENTE=<folder> the dialog and the pages are saved there.

#include "../support/Datenbank.h"
#include "data/VeoStatistik.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Modalergebnis.h"
#include "platform/Uhr.h"
#include "reports/VedFruehereBoersen.h"
#include "reports/VedStatistik.h"
#include "reports/VepStatistik.h"
#include "support/CupsPdf.h"
#include "support/Komponente.h"
#include "support/StatistikBestand.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kJetzt(QDate(2026, 10, 3), QTime(13, 0));
const QString kPdfDrucker = QStringLiteral("VEK_PDF");

QString befehl(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf)
{
    return befehl(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString alleTexte(const TBerichtDokument& d)
{
    QStringList t;
    for (int i = 0; i < int(d.seiten.size()); ++i)
        t << d.texte(i);
    return t.join(QLatin1Char('\n'));
}

// The heights of the bars (filled rectangles of the bar colour) of a page.
QList<double> balken(const TBerichtDokument& d, int seite, const QColor& farbe)
{
    QList<double> hoehen;
    for (const TBerichtElement& e : d.seiten.at(size_t(seite)).elemente)
        if (e.art == TBerichtElement::Art::Flaeche && e.farbe == farbe && e.mm.width() < 20)
            hoehen << e.mm.height();
    return hoehen;
}

void dateiwahl(const QString& pfad)
{
    BeiNaechstemDialog("QFileDialog", [pfad](QWidget* d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(feld);
        feld->setFocus(Qt::OtherFocusReason);
        feld->setText(pfad);
        QTest::keyClick(feld, Qt::Key_Return);
    });
}

} // namespace

class TestStatistik : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dokumentUndPdf();
    void dialog();
    void drucken();
    void ausFruehereBoersen();
    void lesefehler();
    void keineBoerse();
    void auffrischenGestoert();

private:
    TVeoStatistik& statistik(int boerse);

    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
    std::unique_ptr<TVeoStatistik> m_Statistik;
    QTemporaryDir m_Ablage;
};

void TestStatistik::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
}

void TestStatistik::init()
{
    Uhr::festsetzen(kJetzt);
    m_Meldungen = std::make_unique<TestMeldungen>();
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Ordner->Modul();
    const QStringList fehler = statistikBestandAnlegen(*m_Ordner);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
}

void TestStatistik::cleanup()
{
    m_Statistik.reset();
    m_Ordner.reset();
    Uhr::festsetzen(QDateTime());
    QCOMPARE(m_Meldungen->Texte(), QStringList{});
    m_Meldungen.reset();
}

TVeoStatistik& TestStatistik::statistik(int boerse)
{
    std::vector<TVeoBoersenZeile> boersen;
    Datenbank().BoersenLaden(boersen);
    m_Statistik = std::make_unique<TVeoStatistik>(Datenbank());
    m_Statistik->Berechnen(boersen.at(size_t(boerse - 1)));
    return *m_Statistik;
}

// The headings and values a reader looks for, in the document and in its
// PDF; the bars as high as their amounts.
void TestStatistik::dokumentUndPdf()
{
    TVeQrpStatistik report;
    const TBerichtDokument d = report.Dokument(statistik(2));
    QCOMPARE(d.titel, QStringLiteral("VEK-Statistik"));
    QCOMPARE(d.dateiName, QStringLiteral("Statistik Herbstbörse"));
    QCOMPARE(d.texte(0).first(), QStringLiteral("Herbstbörse")); // the page header
    const QStringList erwartet{
        "Statistik",
        "Börse vom 03.10.26, läuft noch",
        "Nettoeinnahmen",
        "sFr. 32.51",
        "Durchschnitt je Verkauf",
        "sFr. 11.34",
        "Einnahmen pro Stunde",
        "10 Uhr",
        "11 Uhr",
        "12 Uhr",
        "19.00",
        "Einnahmen pro Kasse",
        "Kasse 1",
        "26.00",
        "Kasse 2",
        "6.51",
        "Verkaufsquote je Anbieter",
        "AA (Anna Adler)",
        "67 % (2 von 3)",
        "BB (Berta Bauer)",
        "33 % (1 von 3)",
        "Artikel ohne Anbieter (Anbieter gelöscht): 100 % (1 von 1) verkauft",
        "Einnahmen nach Preisklasse",
        "bis 2.00",
        "2.01 – 5.00",
        "über 20.00",
        "Verkaufsquote nach Preisklasse",
        "50 % (1 von 2)",
        "Stornos",
        "1 stornierte Artikel für sFr. 1.50, das sind 4.4 % der Summe der Verkäufe.",
        "Storniert sFr. 1.50 (4.4 %)"};
    const QString texte = alleTexte(d);
    for (const QString& t : erwartet)
        QVERIFY2(texte.contains(t), qPrintable(t + QStringLiteral(" fehlt in:\n") + texte));

    // Hours 10, 11 and 12 (13.51, 0, 19.00), then the tills (26.00, 6.51).
    const QList<double> h = balken(d, 0, QColor(0x2f, 0x55, 0x97));
    QCOMPARE(h.size(), 5);
    QCOMPARE(h[1], 0.0);
    QVERIFY(qAbs(h[0] / h[2] - 13.51 / 19.00) < 1e-9);
    QVERIFY(qAbs(h[3] / h[4] - 26.00 / 6.51) < 1e-9);

    const QString pdf = m_Ablage.filePath(QStringLiteral("statistik.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(d, pdf));
    const QString text = pdfText(pdf);
    for (const QString& t : {QStringLiteral("Einnahmen pro Stunde"), QStringLiteral("Kasse 2"),
                             QStringLiteral("sFr. 32.51"), QStringLiteral("67 % (2 von 3)"),
                             QStringLiteral("über 20.00"), QStringLiteral("Storniert sFr. 1.50")})
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" fehlt im PDF:\n") + text));
    if (qEnvironmentVariableIsSet("VEK_DOKUMENTE"))
        BerichtAusgabe::PdfSchreiben(
            d, QDir(qEnvironmentVariable("VEK_DOKUMENTE")).filePath("statistik.pdf"));
}

// The active bazaar's pages; a sale made meanwhile shows after F5; the
// pages saved as PDF through the file chooser; Escape closes.
void TestStatistik::dialog()
{
    TVeDlgStatistik dlg;
    const QString pdf = m_Ablage.filePath(QStringLiteral("gespeichert.pdf"));
    QString vorher, nachher;
    int seiten = 0;
    BeiAktivemDialog("TVeDlgStatistik", [&](QWidget* w) {
        auto* d = static_cast<TVeDlgStatistik*>(w);
        BildAblegen(d, QStringLiteral("statistik"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Statistik – Herbstbörse"));
        seiten =
            int(d->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Seite\\d+$"))).size());
        vorher = alleTexte(d->Dokument());
        SqlAusfuehren(m_Ordner->Datei(QStringLiteral("Verkaeufe.db")),
                      QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, "
                                     "BoersenNummer, Summe, Artikel) VALUES ('v4', 'Kasse 3', "
                                     "'2026-10-03T12:45:00.000', 2, 2.01, '2')"));
        FensterTaste(d, Qt::Key_F5);
        nachher = alleTexte(d->Dokument());
        dateiwahl(pdf);
        FensterTaste(d, Qt::Key_P, Qt::AltModifier); // the button clicks a moment later
        QTRY_VERIFY2(QFile::exists(pdf), "kein PDF gespeichert");
        FensterTaste(d, Qt::Key_Escape);
    });
    QCOMPARE(dlg.Ausfuehren(Datenbank()), int(QDialog::Rejected));
    QCOMPARE(seiten, int(dlg.Dokument().seiten.size()));
    QVERIFY(seiten >= 2);
    QVERIFY(!vorher.contains(QStringLiteral("Kasse 3")));
    QVERIFY2(nachher.contains(QStringLiteral("Kasse 3")) && nachher.contains("sFr. 34.52"),
             qPrintable(nachher));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Kasse 3")));
}

// "Drucken" hands the pages to the default printer, the PDF queue.
void TestStatistik::drucken()
{
    if (QPrinterInfo::defaultPrinterName() != kPdfDrucker) {
        const QString grund = QStringLiteral("Der Standarddrucker ist nicht %1; scripts/drucker.sh "
                                             "richtet ihn ein.")
                                  .arg(kPdfDrucker);
        if (qgetenv("CI") == "true")
            QFAIL(qPrintable(grund));
        QSKIP(qPrintable(grund));
    }
    const QHash<QString, QDateTime> vorher = cupsPdfDateien();
    TVeDlgStatistik dlg;
    BeiAktivemDialog("TVeDlgStatistik", [](QWidget* d) {
        QSignalSpy gedrueckt(Komponente<QPushButton>(d, "m_BtnDrucken"), &QPushButton::clicked);
        FensterTaste(d, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(gedrueckt.size(), 1);
        FensterTaste(d, Qt::Key_Escape);
    });
    dlg.Ausfuehren(Datenbank(), 2);
    // A new file named after the job, complete once pdfinfo reads it.
    const QRegularExpression seitenZahl(QStringLiteral("Pages:\\s+(\\d+)"));
    int gedruckt = 0;
    QElapsedTimer uhr;
    uhr.start();
    while (gedruckt == 0 && uhr.elapsed() < 90000) {
        QTest::qWait(250);
        const QHash<QString, QDateTime> jetzt = cupsPdfDateien();
        for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it)
            if (vorher.value(it.key()) != it.value() &&
                QFileInfo(it.key()).fileName().startsWith("VEK-Statistik"))
                gedruckt = seitenZahl.match(befehl(QStringLiteral("pdfinfo"), {it.key()}))
                               .captured(1)
                               .toInt();
    }
    QCOMPARE(gedruckt, int(dlg.Dokument().seiten.size()));
}

// "Statistik..." in "Frühere Börsen" shows the chosen bazaar, the newest
// at first: one with nothing sold yet.
void TestStatistik::ausFruehereBoersen()
{
    TVeDlgFruehereBoersen frueher;
    QString titel, texte;
    BeiAktivemDialog("TVeDlgFruehereBoersen", [&](QWidget* f) {
        BeiAktivemDialog("TVeDlgStatistik", [&](QWidget* w) {
            titel = w->windowTitle();
            texte = alleTexte(static_cast<TVeDlgStatistik*>(w)->Dokument());
            FensterTaste(w, Qt::Key_S, Qt::AltModifier);
        });
        FensterTaste(f, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!titel.isEmpty());
        FensterTaste(f, Qt::Key_Escape);
    });
    frueher.Ausfuehren(Datenbank());
    QCOMPARE(titel, QStringLiteral("Statistik – Leere Börse"));
    QVERIFY2(texte.contains(QStringLiteral("Noch keine Verkäufe.")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("Keine Anbieter mit Artikeln.")));
}

// A journal file that is no database: the dialog says which file and
// does not open.
void TestStatistik::lesefehler()
{
    m_Ordner->ModulSchliessen();
    QFile datei(m_Ordner->Datei(QStringLiteral("Stornos.db")));
    QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(QByteArray(4096, 'x'));
    datei.close();
    m_Ordner->Modul();
    m_Meldungen->Abholen(); // the start reports the file too
    TVeDlgStatistik dlg;
    QCOMPARE(dlg.Ausfuehren(Datenbank(), 2), int(mrAbbrechen));
    const QStringList texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), 1);
    QVERIFY2(
        texte[0].contains(QStringLiteral("Die Stornos der Börse konnten nicht gelesen werden.")) &&
            texte[0].contains(QStringLiteral("Stornos.db")),
        qPrintable(texte[0]));
}

// Tables without any bazaar: the user is told so, and nothing opens.
void TestStatistik::keineBoerse()
{
    SqlAusfuehren(m_Ordner->Datei(QStringLiteral("BoersenInfo.db")),
                  QStringLiteral("DELETE FROM BoersenInfo"));
    TVeDlgStatistik dlg;
    QCOMPARE(dlg.Ausfuehren(Datenbank()), int(mrAbbrechen));
    QCOMPARE(m_Meldungen->Eintraege.size(), 1);
    QCOMPARE(m_Meldungen->Eintraege[0].Art, MeldungArt::Information);
    QCOMPARE(m_Meldungen->Abholen(), QStringList{"Es wurde noch keine Börse gestartet."});
}

// While the dialog is open the cancellations' file is damaged: the next
// refresh says so once (a server notice may refresh often), the pages stay;
// once the file is whole again the refresh works and a new failure is
// reported again.
void TestStatistik::auffrischenGestoert()
{
    QFile datei(m_Ordner->Datei(QStringLiteral("Stornos.db")));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray heil = datei.readAll();
    datei.close();
    const auto schreiben = [&](const QByteArray& inhalt) {
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
        datei.close();
    };
    TVeDlgStatistik dlg;
    QList<int> meldungen;
    QString seiten;
    BeiAktivemDialog("TVeDlgStatistik", [&](QWidget* d) {
        const QString vorher = alleTexte(dlg.Dokument());
        schreiben(QByteArray(heil.size(), 'x'));
        dlg.Auffrischen();
        meldungen << int(m_Meldungen->Eintraege.size());
        dlg.Auffrischen();
        meldungen << int(m_Meldungen->Eintraege.size());
        seiten = alleTexte(dlg.Dokument()) == vorher ? QStringLiteral("gleich") : QString();
        schreiben(heil);
        dlg.Auffrischen();
        meldungen << int(m_Meldungen->Eintraege.size());
        schreiben(QByteArray(heil.size(), 'x'));
        dlg.Auffrischen();
        meldungen << int(m_Meldungen->Eintraege.size());
        schreiben(heil);
        FensterTaste(d, Qt::Key_Escape);
    });
    dlg.Ausfuehren(Datenbank(), 2);
    QCOMPARE(meldungen, (QList<int>{1, 1, 1, 2}));
    QCOMPARE(seiten, QStringLiteral("gleich"));
    const QStringList texte = m_Meldungen->Abholen();
    QVERIFY2(texte[0].contains(QStringLiteral("Stornos.db")), qPrintable(texte[0]));
}

QTEST_MAIN(TestStatistik)
#include "tst_Statistik.moc"
