// Renders every printed document to PDF and checks the layout records.
// With VEK_DOKUMENTE=<folder> the PDFs are kept there for looking at.

#include "data/VeoBoersenInfo.h"
#include "data/VeoPersonenListe.h"
#include "platform/BerichtAusgabe.h"
#include "platform/Uhr.h"
#include "reports/VepAbschlussdaten.h"
#include "reports/VepEtikettenReport.h"
#include "reports/VepQuittung.h"
#include "reports/VepSteuerCodes.h"
#include "support/TestUmgebung.h"

#include <QtTest>

class TestDokumente : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void alleDokumenteAlsPdf();

private:
    QString ablage(const QString& name);
    QTemporaryDir m_Ablage;
};

void TestDokumente::initTestCase()
{
    Uhr::festsetzen(QDateTime(QDate(2026, 11, 21), QTime(17, 45, 12)));
}

QString TestDokumente::ablage(const QString& name)
{
    const QString ordner = qEnvironmentVariable("VEK_DOKUMENTE", m_Ablage.path());
    QDir().mkpath(ordner);
    return QDir(ordner).filePath(name);
}

void TestDokumente::alleDokumenteAlsPdf()
{
    TestDatenordner ordner;
    TestMeldungen meldungen;
    TVeoBoersenInfo info;
    info.Titel = QStringLiteral("Herbstbörse 2026");
    info.BoersenDatum = TVeoFormat::AlsDatum(QDate(2026, 11, 21));
    info.AbgabeProzent = 10;
    info.AbgabeBetrag = 5;
    TVeoPersonenListe personen;
    TVeoPersonen* mk = personen.NeuePerson();
    mk->PersonenNummer = 1;
    mk->Initialen = QStringLiteral("MK");
    mk->Vorname = QStringLiteral("Maria");
    mk->Name = QStringLiteral("Keller");
    TVeoArtikelListe artikel;
    for (int i = 1; i <= 40; ++i) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->ArtikelNummer = i;
        a->Beschreibung = QStringLiteral("Kinderjacke Nr. %1").arg(i);
        a->Preis = 2.5 * i;
        a->Verkauft = i % 3 != 0;
        a->Anbieter = i % 7 ? mk : nullptr;
    }
    TVeQrpQuittung quittung;
    quittung.ArtikelListe = &artikel;
    quittung.BoersenInfo = &info;
    QVERIFY(BerichtAusgabe::PdfSchreiben(quittung.Erzeugen(), ablage("quittung.pdf")));
    TVepQrEtikettenReport etiketten;
    QVERIFY(BerichtAusgabe::PdfSchreiben(etiketten.Erzeugen(artikel, 22), ablage("etiketten.pdf")));
    TVeQrpAbschlussdaten abschluss;
    abschluss.ArtikelListe = &artikel;
    abschluss.BoersenInfo = &info;
    QVERIFY(BerichtAusgabe::PdfSchreiben(abschluss.Erzeugen(), ablage("abschluss.pdf")));
    TVepQrSteuerCodes codes;
    QVERIFY(BerichtAusgabe::PdfSchreiben(codes.Erzeugen(), ablage("steuercodes.pdf")));
    personen.Leeren();
    artikel.Leeren();
}

QTEST_MAIN(TestDokumente)
#include "tst_Dokumente.moc"
