// The papers of the payout: the payout list, the short closing report and
// the vendors' statements show the same figures of the same settlement;
// their pages, their order, their file names; the statements chosen in the
// settlement dialog, by keyboard.

#include "data/VeoPersonenListe.h"
#include "platform/BerichtAusgabe.h"
#include "platform/MessageBoxMeldungen.h"
#include "platform/Uhr.h"
#include "reports/VedSchlussabrechnung.h"
#include "reports/VepAnbieterAbrechnung.h"
#include "reports/VepAuszahlungsliste.h"
#include "reports/VepKurzabschluss.h"

#include "support/Bestand.h"
#include "support/Komponente.h"
#include "support/TestUmgebung.h"

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

const QDateTime kJetzt(QDate(2026, 10, 17), QTime(18, 5));

struct Bazar : TestBestand
{
    TVeoBoersenInfo info;
    int32_t naechste = 1;

    Bazar()
    {
        info.Titel = QStringLiteral("Herbstbörse 2026");
        info.BoersenNummer = 7;
        info.BoersenDatum = TVeoFormat::AlsDatum(QDate(2026, 10, 17));
        info.BoerseActive = true;
    }
    // The next number.
    void posten(TVeoPersonen* anbieter, double preis, bool verkauft,
                const QString& beschreibung = QStringLiteral("Hose"))
    {
        neu(naechste++, beschreibung, preis, verkauft, anbieter);
    }
};

// Percentage 10, fixed levy 5: X sold 30 and 20 and kept a 7.00 article,
// Y sold nothing (owes the fixed levy), Z sold 3 (owes 2.30).
void beispiel(Bazar& b)
{
    b.info.AbgabeProzent = 10;
    b.info.AbgabeBetrag = 5;
    TVeoPersonen* z =
        b.anbieter(3, QStringLiteral("ZZ"), QStringLiteral("Zora"), QStringLiteral("Abegg"));
    TVeoPersonen* x =
        b.anbieter(1, QStringLiteral("XM"), QStringLiteral("Xenia"), QStringLiteral("Müller"));
    TVeoPersonen* y =
        b.anbieter(2, QStringLiteral("YK"), QStringLiteral("Yves"), QStringLiteral("Keller"));
    b.posten(x, 30, true, QStringLiteral("Velo"));
    b.posten(y, 12, false, QStringLiteral("Puppe"));
    b.posten(x, 20, true, QStringLiteral("Rollschuhe"));
    b.posten(z, 3, true, QStringLiteral("Buch"));
    b.posten(x, 7, false, QStringLiteral("Mütze"));
}

template <class Bericht> TBerichtDokument erzeugen(Bericht& bericht, Bazar& b)
{
    bericht.ArtikelListe = &b.artikel;
    bericht.BoersenInfo = &b.info;
    return bericht.Erzeugen();
}

bool istSeitenzahl(const QString& t)
{
    static const QRegularExpression kSeite(QStringLiteral("^Seite \\d+ von \\d+$"));
    return kSeite.match(t).hasMatch();
}

// The rows of a table: the texts after its last column head, n to a row,
// on every page, without page numbers.
QList<QStringList> tabelle(const TBerichtDokument& d, const QString& letzterKopf, int n)
{
    QList<QStringList> zeilen;
    for (int s = 0; s < static_cast<int>(d.seiten.size()); ++s) {
        QStringList t = d.texte(s);
        t = t.mid(t.indexOf(letzterKopf) + 1);
        QStringList z;
        for (const QString& feld : t) {
            if (istSeitenzahl(feld))
                continue;
            z << feld;
            if (z.size() == n) {
                zeilen << z;
                z.clear();
            }
        }
        if (!z.isEmpty())
            zeilen << z;
    }
    return zeilen;
}

// A statement's figures: each caption below the articles with its value.
QStringList zahlen(const TBerichtDokument& d, int seite)
{
    const QStringList t = d.texte(seite);
    QStringList z;
    for (int i = t.indexOf(QStringLiteral("Angebotene Artikel")); i >= 0 && i + 1 < t.size();
         i += 2)
        if (!istSeitenzahl(t[i]))
            z << t[i] + QStringLiteral(": ") + t[i + 1];
    return z;
}

void ablegen(const TBerichtDokument& d, const QString& name)
{
    if (qEnvironmentVariableIsSet("VEK_DOKUMENTE"))
        BerichtAusgabe::PdfSchreiben(
            d, QDir(qEnvironmentVariable("VEK_DOKUMENTE")).filePath(name + QStringLiteral(".pdf")));
}

} // namespace

Q_DECLARE_METATYPE(Antwort)

class TestAuszahlungspapiere : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gleicheZahlen();
    void abrechnungSeiten_data();
    void abrechnungSeiten();
    void kurzfassungSeiten();
    void nachName();
    void dateiNamen_data();
    void dateiNamen();
    void abrechnungenWaehlen();
    void pdfText();
    void kontaktAufDerListe();
    void druckfrage_data();
    void druckfrage();

private:
    std::unique_ptr<TestMeldungen> m_Meldungen;
    QList<TBerichtDokument> m_Gedruckt;
};

void TestAuszahlungspapiere::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
}

void TestAuszahlungspapiere::init()
{
    Uhr::festsetzen(kJetzt);
    m_Meldungen = std::make_unique<TestMeldungen>();
    BerichtAusgabe::Umleiten([this](const TBerichtDokument& d) {
        m_Gedruckt.append(d);
        return true;
    });
}

void TestAuszahlungspapiere::cleanup()
{
    BerichtAusgabe::Umleiten({});
    m_Gedruckt.clear();
    const QStringList uebrig = m_Meldungen->Texte();
    m_Meldungen.reset();
    Uhr::festsetzen({});
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join('\n')));
}

// Each vendor's articles, sales, turnover and amount due are the same on
// the payout list, the short closing report and the vendor's statement,
// and so are the totals and what vendors still owe.
void TestAuszahlungspapiere::gleicheZahlen()
{
    Bazar b;
    beispiel(b);
    TVeQrpAuszahlungsliste liste;
    TVeQrpKurzabschluss kurz;
    TVeQrpAnbieterAbrechnung abrechnung;
    const TBerichtDokument l = erzeugen(liste, b);
    const TBerichtDokument k = erzeugen(kurz, b);
    const TBerichtDokument a = erzeugen(abrechnung, b);
    ablegen(l, QStringLiteral("auszahlungsliste_beispiel"));
    ablegen(k, QStringLiteral("kurzfassung_beispiel"));
    ablegen(a, QStringLiteral("abrechnungen_beispiel"));

    QCOMPARE(tabelle(l, QStringLiteral("Erhalten"), 8),
             (QList<QStringList>{{"1", "XM", "Müller", "Xenia", "3", "2", "50.00", "40.00"},
                                 {"2", "YK", "Keller", "Yves", "1", "0", "0.00", "-5.00"},
                                 {"3", "ZZ", "Abegg", "Zora", "1", "1", "3.00", "-2.30"},
                                 {"", "", "Total", "", "5", "3", "53.00", "32.70"},
                                 {"Von Anbietern noch zu zahlen", "7.00"}}));
    QCOMPARE(tabelle(k, QStringLiteral("Auszahlung"), 7),
             (QList<QStringList>{{"1", "XM", "Müller, Xenia", "3", "2", "50.00", "40.00"},
                                 {"2", "YK", "Keller, Yves", "1", "0", "0.00", "-5.00"},
                                 {"3", "ZZ", "Abegg, Zora", "1", "1", "3.00", "-2.30"},
                                 {"", "", "Total", "5", "3", "53.00", "32.70"},
                                 {"Von Anbietern noch zu zahlen", "7.00"}}));
    // The short report's statistics are the settlement's: profit 5.30 + 5 + 0 + 3.
    const QStringList erste = k.texte(0);
    QCOMPARE(erste.at(erste.indexOf(QStringLiteral("Gewinn")) + 1), QStringLiteral("13.30"));

    QCOMPARE(a.seiten.size(), size_t{3});
    QCOMPARE(a.texte(0).at(2), QStringLiteral("Abrechnung für Anbieter 1"));
    QCOMPARE(a.texte(0).at(3), QStringLiteral("XM (Xenia Müller)"));
    QCOMPARE(zahlen(a, 0), (QStringList{"Angebotene Artikel: 3", "Verkaufte Artikel: 2",
                                        "Umsatz: 50.00", "Abgabe 10 %: -5.00",
                                        "Einmalige Abgabe: -5.00", "Auszahlung in sFr.: 40.00"}));
    QCOMPARE(zahlen(a, 1),
             (QStringList{"Angebotene Artikel: 1", "Verkaufte Artikel: 0", "Umsatz: 0.00",
                          "Abgabe 10 %: 0.00", "Einmalige Abgabe: -5.00",
                          "Auszahlung in sFr.: -5.00", "Von Ihnen noch zu zahlen: 5.00"}));
    QCOMPARE(zahlen(a, 2),
             (QStringList{"Angebotene Artikel: 1", "Verkaufte Artikel: 1", "Umsatz: 3.00",
                          "Abgabe 10 %: -0.30", "Einmalige Abgabe: -5.00",
                          "Auszahlung in sFr.: -2.30", "Von Ihnen noch zu zahlen: 2.30"}));
    // X's articles, sold or not: the unsold ones with a dash for the turnover.
    // Down the left column, then the right: rows (1 | 5) and (3).
    QStringList x = a.texte(0);
    x = x.mid(x.indexOf(QStringLiteral("*000001*")), 12);
    QCOMPARE(x, (QStringList{"*000001*", "Velo", "30.00", "30.00", "*000005*", "Mütze", "7.00", "–",
                             "*000003*", "Rollschuhe", "20.00", "20.00"}));
}

void TestAuszahlungspapiere::abrechnungSeiten_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<int>("seiten");

    QTest::newRow("1") << 1 << 1;
    QTest::newRow("60") << 60 << 1;
    QTest::newRow("72") << TVeQrpAnbieterAbrechnung::kArtikelProSeite << 1;
    QTest::newRow("73") << TVeQrpAnbieterAbrechnung::kArtikelProSeite + 1 << 2;
    QTest::newRow("150") << 150 << 3;
}

// A vendor's statement fits one page up to 72 articles (60 is common); more
// continue on further pages, numbered, without losing a row; the figures
// follow the last article on the same page. The next vendor starts anew.
void TestAuszahlungspapiere::abrechnungSeiten()
{
    QFETCH(int, artikel);
    QFETCH(int, seiten);
    Bazar b;
    TVeoPersonen* p =
        b.anbieter(4, QStringLiteral("LA"), QStringLiteral("Lea"), QStringLiteral("Amrein"));
    for (int i = 0; i < artikel; ++i)
        b.posten(p, 1 + i % 7, i % 3 == 0,
                 QStringLiteral("Kinderwagen mit Sonnendach und Tasche %1").arg(i));
    b.posten(b.anbieter(5, QStringLiteral("NB"), QStringLiteral("Noah"), QStringLiteral("Berg")), 2,
             true);
    TVeQrpAnbieterAbrechnung abrechnung;
    const TBerichtDokument d = erzeugen(abrechnung, b);
    if (artikel == 60)
        ablegen(d, QStringLiteral("abrechnung_60_artikel"));

    QCOMPARE(static_cast<int>(d.seiten.size()), seiten + 1);
    QStringList codes;
    for (int s = 0; s < seiten; ++s) {
        const QStringList t = d.texte(s);
        QCOMPARE(t.at(2), QStringLiteral("Abrechnung für Anbieter 4"));
        QCOMPARE(t.contains(QStringLiteral("Seite %1 von %2").arg(s + 1).arg(seiten)), seiten > 1);
        QCOMPARE(!zahlen(d, s).isEmpty(), s == seiten - 1);
        for (const QString& feld : t)
            if (feld.startsWith(QLatin1Char('*')))
                codes << feld;
    }
    // Every article once, down the left column, then down the right one.
    QCOMPARE(codes.size(), artikel);
    QStringList sortiert = codes;
    sortiert.sort();
    QCOMPARE(sortiert.first(), QStringLiteral("*000001*"));
    QCOMPARE(sortiert.removeDuplicates(), 0);
    QCOMPARE(zahlen(d, seiten - 1).first(), QStringLiteral("Angebotene Artikel: %1").arg(artikel));
    QCOMPARE(d.texte(seiten).at(2), QStringLiteral("Abrechnung für Anbieter 5"));
    for (const TBerichtSeite& seite : d.seiten)
        for (const TBerichtElement& e : seite.elemente)
            QVERIFY(e.mm.bottom() <= 297.0 - 10.0 + 0.01);
}

// 350 vendors on the short closing report: a few numbered pages ("Seite 3
// von 9"), the column heads on each, every vendor once in number order, the
// totals after the last.
void TestAuszahlungspapiere::kurzfassungSeiten()
{
    Bazar b;
    b.info.AbgabeProzent = 15;
    b.info.AbgabeBetrag = 2;
    for (int i = 1; i <= 350; ++i) {
        TVeoPersonen* p = b.anbieter(i, QStringLiteral("V%1").arg(i), QStringLiteral("Vorname"),
                                     QStringLiteral("Name %1").arg(i));
        b.posten(p, i % 9, i % 4 != 0);
        b.posten(p, 3.5, true);
    }
    TVeQrpKurzabschluss kurz;
    const TBerichtDokument d = erzeugen(kurz, b);
    ablegen(d, QStringLiteral("kurzfassung_350"));
    TVeQrpAuszahlungsliste liste;
    const TBerichtDokument l = erzeugen(liste, b);
    ablegen(l, QStringLiteral("auszahlungsliste_350"));

    const int seiten = static_cast<int>(d.seiten.size());
    QCOMPARE(seiten, 1 + (350 - TVeQrpKurzabschluss::kZeilenErsteSeite +
                          TVeQrpKurzabschluss::kZeilenProSeite - 1) /
                             TVeQrpKurzabschluss::kZeilenProSeite);
    for (int s = 0; s < seiten; ++s) {
        QVERIFY(d.texte(s).contains(QStringLiteral("Auszahlung")));
        QCOMPARE(d.texte(s).last(), QStringLiteral("Seite %1 von %2").arg(s + 1).arg(seiten));
    }
    const QList<QStringList> zeilen = tabelle(d, QStringLiteral("Auszahlung"), 7);
    QCOMPARE(zeilen.size(), 352);
    for (int i = 0; i < 350; ++i)
        QCOMPARE(zeilen[i].first(), QString::number(i + 1));
    // The payout list has the same rows and totals (its pages: 23 vendors).
    const QList<QStringList> auszahlung = tabelle(l, QStringLiteral("Erhalten"), 8);
    QCOMPARE(l.seiten.size(), size_t{16});
    QCOMPARE(l.texte(2).last(), QStringLiteral("Seite 3 von 16"));
    QCOMPARE(auszahlung.size(), zeilen.size());
    for (int i = 0; i < zeilen.size(); ++i) {
        QCOMPARE(auszahlung[i].mid(4), zeilen[i].mid(3));
        QCOMPARE(auszahlung[i].first(), zeilen[i].first());
    }
}

// Ordered by name: name, then first name, articles without vendor last;
// the payout list says so in its title.
void TestAuszahlungspapiere::nachName()
{
    Bazar b;
    beispiel(b);
    b.posten(b.anbieter(9, QStringLiteral("AM"), QStringLiteral("Anna"), QStringLiteral("Müller")),
             4, true);
    b.posten(nullptr, 1, true); // its vendor was deleted
    TVeQrpAuszahlungsliste liste;
    liste.Reihenfolge = TVeoAbrechnung::Reihenfolge::Name;
    const TBerichtDokument d = erzeugen(liste, b);
    QVERIFY(d.texte(0).contains(QStringLiteral("nach Name geordnet")));
    QStringList namen;
    for (const QStringList& z : tabelle(d, QStringLiteral("Erhalten"), 8).mid(0, 5))
        namen << z.value(2) + QLatin1Char(' ') + z.value(3);
    QCOMPARE(namen, (QStringList{"Abegg Zora", "Keller Yves", "Müller Anna", "Müller Xenia",
                                 "Ohne Anbieter "}));

    TVeQrpAnbieterAbrechnung abrechnung;
    abrechnung.Reihenfolge = TVeoAbrechnung::Reihenfolge::Name;
    abrechnung.Anbieter = {1, 3, 9};
    const TBerichtDokument a = erzeugen(abrechnung, b);
    QCOMPARE(a.seiten.size(), size_t{3});
    QCOMPARE(a.texte(0).at(2), QStringLiteral("Abrechnung für Anbieter 3"));
    QCOMPARE(a.texte(1).at(2), QStringLiteral("Abrechnung für Anbieter 9"));
    QCOMPARE(a.texte(2).at(2), QStringLiteral("Abrechnung für Anbieter 1"));
}

void TestAuszahlungspapiere::dateiNamen_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("name");

    QTest::newRow("gewöhnlich") << "Herbstbörse 2026"
                                << "Auszahlungsliste Herbstbörse 2026";
    QTest::newRow("Schrägstrich und Doppelpunkt") << "Herbst/Winter: 2026?"
                                                  << "Auszahlungsliste Herbst-Winter- 2026-";
    QTest::newRow("Rückstrich, Stern, Anführung") << "A\\B*\"C\"<>|"
                                                  << "Auszahlungsliste A-B--C----";
    QTest::newRow("Punkte und Leerzeichen") << " ..Börse.  "
                                            << "Auszahlungsliste Börse";
    QTest::newRow("leer") << ""
                          << "Auszahlungsliste Börse 7";
    QTest::newRow("Zeilenumbruch") << "Herbst\n2026"
                                   << "Auszahlungsliste Herbst-2026";
}

// The name proposed for a paper's PDF and the payout list's CSV file is the
// bazaar's, without what file systems refuse.
void TestAuszahlungspapiere::dateiNamen()
{
    QFETCH(QString, titel);
    QFETCH(QString, name);
    Bazar b;
    b.info.Titel = titel;
    TVeQrpAuszahlungsliste liste;
    QCOMPARE(erzeugen(liste, b).dateiName, name);
    QCOMPARE(QFileInfo(AbrechnungExport::AuszahlungslisteDatei(QStringLiteral("/tmp"), b.info))
                 .fileName(),
             name + QStringLiteral(".csv"));
}

// In the settlement dialog: Alt+N opens the choice of vendors; Shift+Down
// chooses two, Alt+D prints their statements in one document; Alt+L (all)
// and Alt+D all of them; with none chosen a message asks for one. The order
// chosen in the dialog ("nach Name") orders the list and the statements.
void TestAuszahlungspapiere::abrechnungenWaehlen()
{
    Bazar b;
    beispiel(b);
    TVeDlgSchlussabrechnung dlg;
    QStringList liste;
    BeiAktivemDialog("TVeDlgSchlussabrechnung", [&](QWidget* w) {
        BeiAktivemDialog("TVeDlgAnbieterAbrechnungen", [&](QWidget* a) {
            auto* l = Komponente<QListWidget>(a, "m_LstAnbieter");
            for (int i = 0; i < l->count(); ++i)
                liste << l->item(i)->text();
            BildAblegen(a, QStringLiteral("abrechnungen_waehlen"));
            // An access key clicks its button a moment later, as a click would.
            FensterTaste(a, Qt::Key_Down, Qt::ShiftModifier);
            FensterTaste(a, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(m_Gedruckt.size(), 1);
            FensterTaste(a, Qt::Key_L, Qt::AltModifier);
            FensterTaste(a, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(m_Gedruckt.size(), 2);
            FensterTaste(a, Qt::Key_A, Qt::AltModifier);      // to the list
            ImFokusTaste(Qt::Key_Home);                       // the first one alone
            ImFokusTaste(Qt::Key_Space, Qt::ControlModifier); // and not even that
            QCOMPARE(l->selectedItems().size(), 0);
            FensterTaste(a, Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(m_Meldungen->Eintraege.size(), 1);
            FensterTaste(a, Qt::Key_Escape);
        });
        BildAblegen(w, QStringLiteral("boersenabschluss"));
        FensterTaste(w, Qt::Key_R, Qt::AltModifier);
        ImFokusTaste(Qt::Key_Down);
        QCOMPARE(Komponente<QComboBox>(dlg, "m_CbxReihenfolge")->currentText(),
                 QStringLiteral("nach Name"));
        FensterTaste(w, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(!liste.isEmpty() && QApplication::activeModalWidget() == w);
        FensterTaste(w, Qt::Key_Escape);
    });
    QCOMPARE(dlg.Anzeigen(b.info, b.artikel), 2);

    QCOMPARE(liste,
             (QStringList{"3  ZZ  Abegg, Zora (1 Artikel)", "2  YK  Keller, Yves (1 Artikel)",
                          "1  XM  Müller, Xenia (3 Artikel)"}));
    QCOMPARE(m_Gedruckt.size(), 2);
    QCOMPARE(m_Gedruckt[0].seiten.size(), size_t{2});
    QCOMPARE(m_Gedruckt[0].texte(0).at(2), QStringLiteral("Abrechnung für Anbieter 3"));
    QCOMPARE(m_Gedruckt[0].texte(1).at(2), QStringLiteral("Abrechnung für Anbieter 2"));
    QCOMPARE(m_Gedruckt[0].dateiName, QStringLiteral("Abrechnungen Herbstbörse 2026"));
    QCOMPARE(m_Gedruckt[1].seiten.size(), size_t{3});
    QCOMPARE(m_Meldungen->Abholen(),
             QStringList{QStringLiteral("Bitte wählen Sie mindestens einen Anbieter aus, oder "
                                        "„Alle“ für die Abrechnungen aller Anbieter.")});
}

// The statement as a person reads the PDF.
void TestAuszahlungspapiere::pdfText()
{
    Bazar b;
    beispiel(b);
    TVeQrpAnbieterAbrechnung abrechnung;
    abrechnung.Anbieter = {2};
    const TBerichtDokument d = erzeugen(abrechnung, b);
    QCOMPARE(d.dateiName, QStringLiteral("Abrechnung Anbieter 2 Herbstbörse 2026"));
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("a.pdf"));
    QVERIFY(BerichtAusgabe::PdfSchreiben(d, pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString gelesen = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* erwartet :
         {"Herbstbörse 2026", "Abrechnung für Anbieter 2", "YK (Yves Keller)", "*000002* Puppe",
          "12.00 –", "Einmalige Abgabe -5.00", "Auszahlung in sFr. -5.00",
          "Von Ihnen noch zu zahlen 5.00"})
        QVERIFY2(gelesen.contains(QString::fromUtf8(erwartet)), qPrintable(gelesen));
}

// The payout list names how to reach a vendor below the name; a vendor
// without a contact gets no line.
void TestAuszahlungspapiere::kontaktAufDerListe()
{
    Bazar b;
    beispiel(b);
    TVeoPersonen* x = b.personen.Suchen(1);
    x->Telefon = QStringLiteral("079 123 45 67");
    x->EMail = QStringLiteral("xenia.mueller@beispiel.ch");
    b.personen.Suchen(2)->EMail = QStringLiteral("yk@beispiel.de");
    TVeQrpAuszahlungsliste liste;
    const TBerichtDokument d = erzeugen(liste, b);
    const QStringList texte = d.texte(0);
    QVERIFY2(texte.contains(QStringLiteral("079 123 45 67  xenia.mueller@beispiel.ch")),
             qPrintable(texte.join('|')));
    QVERIFY(texte.contains(QStringLiteral("yk@beispiel.de")));
    ablegen(d, QStringLiteral("auszahlungsliste_kontakt"));
}

void TestAuszahlungspapiere::druckfrage_data()
{
    QTest::addColumn<int>("taste");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<Antwort>("antwort");

    QTest::newRow("Enter: ausführlich") << int(Qt::Key_Return) << false << Antwort::Ja;
    QTest::newRow("Alt+K: Kurzfassung") << int(Qt::Key_K) << true << Antwort::Kurz;
    QTest::newRow("Alt+N: nicht drucken") << int(Qt::Key_N) << true << Antwort::Nein;
    QTest::newRow("Escape: abbrechen") << int(Qt::Key_Escape) << false << Antwort::Abbrechen;
}

// The question at the end of the bazaar as a real message box: the long
// report is the default (Enter), the short one and "not at all" have their
// access keys, Escape cancels.
void TestAuszahlungspapiere::druckfrage()
{
    QFETCH(int, taste);
    QFETCH(bool, alt);
    QFETCH(Antwort, antwort);
    MessageBoxMeldungen boxen;
    Meldungen::setzen(&boxen);
    QStringList knoepfe;
    BeiAktivemDialog("QMessageBox", [&](QWidget* box) {
        for (const QAbstractButton* k : static_cast<QMessageBox*>(box)->buttons())
            knoepfe << k->text();
        FensterTaste(box, Qt::Key(taste), alt ? Qt::AltModifier : Qt::NoModifier);
    });
    const Antwort gegeben =
        MeldungFrage(QStringLiteral("Drucken?"), Knoepfe::AusfuehrlichKurzNeinAbbrechen);
    Meldungen::setzen(m_Meldungen.get());
    QCOMPARE(gegeben, antwort);
    knoepfe.sort();
    QCOMPARE(knoepfe, (QStringList{"&Ausführlich", "&Kurzfassung", "&Nicht drucken", "Abbrechen"}));
}

QTEST_MAIN(TestAuszahlungspapiere)
#include "tst_Auszahlungspapiere.moc"
