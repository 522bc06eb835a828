// Failures of the table store: every failing operation returns false, writes
// nothing, leaves the records pending, shows nothing itself and hands back
// exactly one German message that names the file and says what to do; once
// the cause is gone, the next save writes everything that was pending.

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"
#include "data/VeoPersonenListe.h"
#include "data/VeoStartLesen.h"
#include "platform/Dateistand.h"
#include "support/Aussenansicht.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Vendor 1 and articles 1 to 3 of bazaar 1 with their link rows; fuellartikel
// more articles of bazaar 2 make Artikel.db span several pages.
bool Grundbestand(TestDatenordner& ordner, int fuellartikel)
{
    ordner.Modul();
    TVeoPersonenListe personen;
    TVeoPersonen* anbieter = personen.NeuePerson();
    anbieter->PersonenNummer = 1;
    anbieter->Initialen = QStringLiteral("AB");
    TVeoArtikelBestand artikel;
    for (int i = 0; i < 3 + fuellartikel; ++i) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Status = Neu;
        a->Beschreibung = QStringLiteral("Artikel Nummer %1").arg(i + 1);
        a->BoersenNummer = i < 3 ? 1 : 2;
        a->Preis = 2.5;
        a->Anbieter = anbieter;
    }
    const bool ok = Datenbank().Speichern(personen) && Datenbank().Speichern(artikel);
    artikel.Leeren();
    personen.Leeren();
    ordner.ModulSchliessen();
    return ok;
}

// The articles of bazaar 1 and the vendors as the program holds them.
struct Bestand
{
    TVeoPersonenListe personen;
    TVeoArtikelBestand artikel;
    std::vector<TVeoArtikel*> neue;

    ~Bestand()
    {
        artikel.Leeren();
        personen.Leeren();
    }
    bool Laden()
    {
        return Datenbank().Laden(personen) && Datenbank().Laden(artikel, 1) &&
               Datenbank().AnbieterZuordnen(artikel, personen);
    }
    // Article 1 sold, article 3 deleted and n new articles of vendor 1: one
    // save over Artikel.db and Anbieter.db.
    void Aendern(int n)
    {
        artikel.Suchen(1)->Preis = 9.5;
        artikel.Suchen(1)->Status = Geaendert;
        artikel.Suchen(3)->Status = Geloescht;
        for (int i = 0; i < n; ++i) {
            TVeoArtikel* a = artikel.NeuerArtikel();
            a->Status = Neu;
            a->Beschreibung = QStringLiteral("Neuer Artikel %1 mit langem Namen").arg(i);
            a->BoersenNummer = 1;
            a->Preis = 4.0;
            a->Anbieter = personen.Suchen(1);
            neue.push_back(a);
        }
    }
    // Empty while every change of Aendern is still pending.
    QString NichtMehrAusstehend() const
    {
        if (artikel.Suchen(1)->Status != Geaendert)
            return QStringLiteral("Artikel 1 ist nicht mehr geändert");
        if (artikel.Suchen(3)->Status != Geloescht || artikel.Suchen(3)->ZeilenEntfernt)
            return QStringLiteral("Artikel 3 gilt als entfernt");
        for (const TVeoArtikel* a : neue)
            if (a->Status != Neu || a->ArtikelNummer != 0)
                return QStringLiteral("ein neuer Artikel hat Status %1 und Nummer %2")
                    .arg(a->Status)
                    .arg(a->ArtikelNummer);
        return {};
    }
};

// Empty when texte holds exactly one message that names the file, gives the
// cause and says what to do.
QString EineMeldung(const QStringList& texte, const QString& datei, const QString& ursache)
{
    if (texte.size() != 1)
        return QStringLiteral("%1 Meldungen statt einer:\n%2")
            .arg(texte.size())
            .arg(texte.join(QStringLiteral("\n---\n")));
    const QString& t = texte.first();
    if (!t.contains(datei) || !t.contains(ursache) || !t.contains(QStringLiteral("Bitte")))
        return QStringLiteral("Erwartet „%1“, „%2“ und einen Rat in:\n%3").arg(datei, ursache, t);
    return {};
}

// The messages the caller is to show, for EineMeldung.
QStringList Texte(const QList<TVeoFehler>& fehler)
{
    QStringList t;
    for (const TVeoFehler& f : fehler)
        t.append(f.Text());
    return t;
}

QByteArray Bytes(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

enum class Art
{
    OrdnerSchreibgeschuetzt,
    SchreibgeschuetztBeimStart,
    SchreibgeschuetztImBetrieb,
    Voll,
    Gesperrt, // another program writes to the file
    Gelesen   // another program reads the file in a transaction
};

// One fault in the data folder; lifted at the latest when the object dies,
// so that the temporary folder can always be removed.
class Stoerung
{
public:
    Stoerung(TestDatenordner& ordner, Art art, const QString& tabelle)
        : m_Ordner(ordner), m_Art(art), m_Tabelle(tabelle)
    {
    }
    ~Stoerung() { Aufheben(); }
    Stoerung(const Stoerung&) = delete;
    Stoerung& operator=(const Stoerung&) = delete;

    bool Setzen()
    {
        const QString datei = m_Ordner.Datei(m_Tabelle + QStringLiteral(".db"));
        switch (m_Art) {
        case Art::OrdnerSchreibgeschuetzt:
            return schuetzen(m_Ordner.Pfad());
        case Art::SchreibgeschuetztBeimStart:
            if (!schuetzen(datei))
                return false;
            m_Ordner.ModulSchliessen();
            m_Ordner.Modul();
            return true;
        case Art::SchreibgeschuetztImBetrieb:
            return schuetzen(datei);
        case Art::Voll:
            return seitenGrenze(QStringLiteral("PRAGMA %1.page_count").arg(m_Tabelle));
        case Art::Gesperrt:
            return sperren(datei, {QStringLiteral("BEGIN EXCLUSIVE")});
        case Art::Gelesen:
            return sperren(datei, {QStringLiteral("BEGIN"),
                                   QStringLiteral("SELECT count(*) FROM ") + m_Tabelle});
        }
        return false;
    }

    // The file system offers no write protection that holds for this user.
    bool OhneSchutz() const { return m_OhneSchutz; }

    void Aufheben()
    {
        if (!m_Geschuetzt.isEmpty())
            SchreibschutzAufheben(m_Geschuetzt);
        m_Geschuetzt.clear();
        if (m_Art == Art::Voll && VeObDatenModul)
            seitenGrenze(QStringLiteral("SELECT 1073741823"));
        if (!m_Sperre.isEmpty()) {
            QSqlDatabase::database(m_Sperre, false).close();
            QSqlDatabase::removeDatabase(m_Sperre);
        }
        m_Sperre.clear();
    }

private:
    bool schuetzen(const QString& pfad)
    {
        m_OhneSchutz = !SchreibschutzSetzen(pfad);
        if (m_OhneSchutz)
            return false;
        m_Geschuetzt = pfad;
        return true;
    }
    // Sets the page limit of the table's file to the value of the query.
    bool seitenGrenze(const QString& abfrage)
    {
        QSqlQuery q(VeObDatenModul->Speicher().Verbindung());
        if (!q.exec(abfrage) || !q.next())
            return false;
        const int seiten = q.value(0).toInt();
        return q.exec(QStringLiteral("PRAGMA %1.max_page_count = %2").arg(m_Tabelle).arg(seiten));
    }
    bool sperren(const QString& datei, const QStringList& befehle)
    {
        m_Sperre = QStringLiteral("stoerung-sperre");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_Sperre);
        db.setDatabaseName(datei);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        for (const QString& b : befehle)
            if (!q.exec(b))
                return false;
        return true;
    }

    TestDatenordner& m_Ordner;
    Art m_Art;
    QString m_Tabelle;
    QString m_Geschuetzt;
    QString m_Sperre;
    bool m_OhneSchutz = false;
};

} // namespace

Q_DECLARE_METATYPE(Art)

class TestTabellenfehler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void speichernScheitert_data();
    void speichernScheitert();
    void beschaedigteDateiBeimStart_data();
    void beschaedigteDateiBeimStart();
    void gesperrtBeimStart();
    void pruefungNurWennNoetig_data();
    void pruefungNurWennNoetig();
    void startLesen();

private:
    std::unique_ptr<TestDatenordner> m_Ordner;
};

void TestTabellenfehler::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
}

void TestTabellenfehler::cleanup()
{
    // Every fault must have been lifted: the folder has to go away.
    const QString pfad = m_Ordner->Pfad();
    m_Ordner.reset();
    QVERIFY2(!QFileInfo::exists(pfad), qPrintable(pfad));
}

void TestTabellenfehler::speichernScheitert_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<int>("neue");
    QTest::addColumn<QString>("ursache");

    QTest::newRow("Datenordner schreibgeschützt")
        << Art::OrdnerSchreibgeschuetzt << "Artikel" << 1 << "Datenordner";
    QTest::newRow("Artikel.db schreibgeschützt beim Start")
        << Art::SchreibgeschuetztBeimStart << "Artikel" << 1 << "schreibgeschützt";
    QTest::newRow("Artikel.db schreibgeschützt im Betrieb")
        << Art::SchreibgeschuetztImBetrieb << "Artikel" << 1 << "schreibgeschützt";
    QTest::newRow("Artikel.db voll") << Art::Voll << "Artikel" << 300 << "voll";
    QTest::newRow("Artikel.db gesperrt") << Art::Gesperrt << "Artikel" << 1 << "anderen Programm";
    // The second file of the save fails after the first has been written.
    QTest::newRow("Anbieter.db voll") << Art::Voll << "Anbieter" << 600 << "voll";
    QTest::newRow("Anbieter.db schreibgeschützt beim Start")
        << Art::SchreibgeschuetztBeimStart << "Anbieter" << 1 << "schreibgeschützt";
    QTest::newRow("Anbieter.db schreibgeschützt im Betrieb")
        << Art::SchreibgeschuetztImBetrieb << "Anbieter" << 1 << "schreibgeschützt";
    QTest::newRow("Anbieter.db beim Abschluss gelesen")
        << Art::Gelesen << "Anbieter" << 1 << "anderen Programm";
}

void TestTabellenfehler::speichernScheitert()
{
    QFETCH(Art, art);
    QFETCH(QString, tabelle);
    QFETCH(int, neue);
    QFETCH(QString, ursache);

    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner, 0));
    m_Ordner->Modul();
    Bestand bestand;
    QVERIFY(bestand.Laden());
    bestand.Aendern(neue);
    const QString vorher = Aussenansicht(m_Ordner->Pfad()).Inhalt();

    Stoerung stoerung(*m_Ordner, art, tabelle);
    const bool gesetzt = stoerung.Setzen();
    if (stoerung.OhneSchutz())
        QSKIP("Das Dateisystem erlaubt keinen Schreibschutz (chattr +i).");
    QVERIFY2(gesetzt, "Störung nicht herstellbar");
    TVeoFehler fehler;
    QVERIFY(!Datenbank().Speichern(bestand.artikel, &fehler));
    QCOMPARE(meldungen.Texte(), QStringList());
    const QString meldung = EineMeldung({fehler.Text()}, tabelle + QStringLiteral(".db"), ursache);
    QVERIFY2(meldung.isEmpty(), qPrintable(meldung));
    const QString ausstehend = bestand.NichtMehrAusstehend();
    QVERIFY2(ausstehend.isEmpty(), qPrintable(ausstehend));

    stoerung.Aufheben();
    QCOMPARE(Aussenansicht(m_Ordner->Pfad()).Inhalt(), vorher);

    // The cause is gone: the same records are written in full.
    QVERIFY(Datenbank().Speichern(bestand.artikel));
    QCOMPARE(meldungen.Texte(), QStringList());
    Aussenansicht nachher(m_Ordner->Pfad());
    QCOMPARE(nachher.Wert(QStringLiteral("SELECT Preis FROM Artikel WHERE ArtikelNummer = 1")),
             QVariant(9.5));
    QCOMPARE(nachher.Spalte(QStringLiteral("SELECT ArtikelNummer FROM Artikel.Artikel "
                                           "WHERE ArtikelNummer = 3 UNION ALL "
                                           "SELECT ArtikelNummer FROM Anbieter.Anbieter "
                                           "WHERE ArtikelNummer = 3")),
             QVariantList());
    QCOMPARE(nachher.Wert(QStringLiteral("SELECT count(*) FROM Artikel.Artikel a JOIN "
                                         "Anbieter.Anbieter v USING (ArtikelNummer) "
                                         "WHERE a.ArtikelNummer > 3 AND v.PersonenNummer = 1")),
             QVariant(neue));
    for (const TVeoArtikel* a : bestand.neue)
        QVERIFY(a->Status == Unveraendert && a->ArtikelNummer > 3);
}

void TestTabellenfehler::beschaedigteDateiBeimStart_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Zufallsbytes") << "zufall";
    QTest::newRow("Textdatei") << "text";
    QTest::newRow("abgeschnitten") << "abgeschnitten";
    QTest::newRow("eine Seite überschrieben") << "seite";
}

void TestTabellenfehler::beschaedigteDateiBeimStart()
{
    QFETCH(QString, art);

    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner, 600));
    const QString pfad = m_Ordner->Datei(QStringLiteral("Artikel.db"));
    QByteArray bytes = Bytes(pfad);
    QVERIFY(bytes.size() > 8 * 4096);
    if (art == QLatin1String("zufall")) {
        QRandomGenerator zufall(4711);
        for (char& b : bytes)
            b = static_cast<char>(zufall.bounded(256));
    } else if (art == QLatin1String("text")) {
        bytes = "Kassenbuch Frühjahrsbörse\nBitte nicht löschen.\n";
    } else if (art == QLatin1String("abgeschnitten")) {
        bytes.truncate(bytes.size() / 2);
    } else {
        const qsizetype seite = bytes.size() / 4096 * 2 / 3;
        bytes.replace(seite * 4096, 4096, QByteArray(4096, '\xa5'));
    }
    QVERIFY(Schreiben(pfad, bytes));

    // Reported once at start-up, naming the file and the way out.
    QString meldung = EineMeldung(Texte(m_Ordner->Modul().StartFehler()),
                                  QStringLiteral("Artikel.db"), QStringLiteral("Datensicherung"));
    QVERIFY2(meldung.isEmpty(), qPrintable(meldung));

    // The other tables serve as usual.
    TVeoPersonenListe personen;
    QVERIFY(Datenbank().Laden(personen));
    QCOMPARE(personen.Anzahl(), 1);
    TVeoPersonen* neu = personen.NeuePerson();
    neu->PersonenNummer = 2;
    neu->Initialen = QStringLiteral("CD");
    QVERIFY(Datenbank().Speichern(personen));
    TVeoBoersenInfo boerse;
    QVERIFY(Datenbank().Laden(boerse));
    boerse.BoerseActive = true;
    QVERIFY(Datenbank().Speichern(boerse));
    QCOMPARE(meldungen.Texte(), QStringList());

    // Every use of the article table fails clearly and writes nothing.
    TVeoArtikelBestand artikel;
    TVeoFehler fehler;
    QVERIFY(!Datenbank().Laden(artikel, 1, &fehler));
    meldung =
        EineMeldung({fehler.Text()}, QStringLiteral("Artikel.db"), QStringLiteral("beschädigt"));
    QVERIFY2(meldung.isEmpty(), qPrintable(meldung));
    TVeoArtikel* a = artikel.NeuerArtikel();
    a->Status = Neu;
    a->Beschreibung = QStringLiteral("Laufrad");
    a->BoersenNummer = 1;
    a->Anbieter = personen.Suchen(2);
    QVERIFY(!Datenbank().Speichern(artikel, &fehler));
    meldung =
        EineMeldung({fehler.Text()}, QStringLiteral("Artikel.db"), QStringLiteral("beschädigt"));
    QVERIFY2(meldung.isEmpty(), qPrintable(meldung));
    QCOMPARE(a->Status, int32_t(Neu));
    QCOMPARE(a->ArtikelNummer, 0);
    artikel.Leeren();
    personen.Leeren();

    Aussenansicht danach(m_Ordner->Pfad());
    QCOMPARE(danach.Wert(QStringLiteral("SELECT count(*) FROM Anbieter.Anbieter")), QVariant(603));
    QCOMPARE(danach.Wert(QStringLiteral("SELECT count(*) FROM Personen.Personen")), QVariant(2));
    QCOMPARE(danach.Wert(QStringLiteral("SELECT count(*) FROM BoersenInfo.BoersenInfo")),
             QVariant(1));

    // A second start finds it unchanged, byte for byte, and says so again.
    m_Ordner->ModulSchliessen();
    QCOMPARE(Bytes(pfad), bytes);
    QVERIFY(!QFile::exists(pfad + QStringLiteral("-journal")));
    QCOMPARE(m_Ordner->Modul().StartFehler().size(), 1);
    m_Ordner->ModulSchliessen();
    QCOMPARE(Bytes(pfad), bytes);
    QCOMPARE(meldungen.Texte(), QStringList()); // the store showed nothing itself
}

void TestTabellenfehler::gesperrtBeimStart()
{
    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner, 0));
    QStringList texte;
    {
        Stoerung sperre(*m_Ordner, Art::Gesperrt, QStringLiteral("Artikel"));
        QVERIFY(sperre.Setzen());
        texte = Texte(m_Ordner->Modul().StartFehler());
    }
    // A busy file is not called damaged: the user must not delete it.
    const QString meldung =
        EineMeldung(texte, QStringLiteral("Artikel.db"), QStringLiteral("anderen Programm"));
    QVERIFY2(meldung.isEmpty(), qPrintable(meldung));
    QVERIFY(!texte.first().contains(QStringLiteral("beschädigt")));

    // Once the other program has let go, the table serves without a restart.
    Bestand bestand;
    QVERIFY(bestand.Laden());
    QCOMPARE(bestand.artikel.Anzahl(), 3);
    bestand.Aendern(1);
    QVERIFY(Datenbank().Speichern(bestand.artikel));
    QCOMPARE(meldungen.Texte(), QStringList());
}

QTEST_GUILESS_MAIN(TestTabellenfehler)
#include "tst_Tabellenfehler.moc"

// The program checks a file's pages only when they may have changed since it
// last ended cleanly. A damaged page inside a file is the one fault only the
// check finds: where the file is known unchanged it stays unseen (and the
// check's time is saved), everywhere else it is reported.
void TestTabellenfehler::pruefungNurWennNoetig_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<bool>("gemeldet");
    QTest::newRow("unverändert seit dem sauberen Ende") << "unveraendert" << false;
    QTest::newRow("letztes Ende nicht sauber") << "absturz" << true;
    QTest::newRow("danach von anderem Programm geändert") << "geaendert" << true;
    QTest::newRow("Sicherung mit alter Zeit zurückkopiert") << "zurueckkopiert" << true;
    QTest::newRow("Journal eines unterbrochenen Schreibens") << "journal" << true;
    QTest::newRow("Werkzeug (ohne Vermerk)") << "werkzeug" << true;
}

void TestTabellenfehler::pruefungNurWennNoetig()
{
    QFETCH(QString, fall);
    QFETCH(bool, gemeldet);

    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner, 600));
    const QString ordner = m_Ordner->Pfad();
    const QString pfad = m_Ordner->Datei(QStringLiteral("Artikel.db"));
    const auto programm = [&] {
        return std::make_unique<TVeObDatenModul>(ordner, true, ServerDaten(), QString(), true);
    };
    // A clean end of the program notes the files.
    programm().reset();
    const QString vermerk = QDir(ordner).filePath(Dateistand::Dateiname());
    QVERIFY(QFile::exists(vermerk));

    QByteArray bytes = Bytes(pfad);
    const qsizetype seite = bytes.size() / 4096 * 2 / 3;
    bytes.replace(seite * 4096, 4096, QByteArray(4096, '\xa5'));
    const QString kopie = ordner + QStringLiteral("/Sicherung.db");
    if (fall == QLatin1String("zurueckkopiert")) {
        // A damaged copy with the original's times, copied back over it.
        QVERIFY(Schreiben(kopie, bytes));
        QVERIFY(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-r"), pfad, kopie}) ==
                0);
        QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), kopie, pfad}) == 0);
        QFile::remove(kopie);
    } else {
        QVERIFY(Schreiben(pfad, bytes));
    }
    // The damage is written; where the file counts as unchanged, the note
    // is made to name it as it is now.
    if (fall != QLatin1String("geaendert") && fall != QLatin1String("zurueckkopiert"))
        QVERIFY(Dateistand(ordner).Festhalten({pfad}));
    if (fall == QLatin1String("absturz"))
        QVERIFY(QFile::remove(vermerk)); // what a run that did not end leaves
    if (fall == QLatin1String("journal"))
        QVERIFY(Schreiben(pfad + QStringLiteral("-journal"), QByteArray()));

    {
        const auto modul = fall == QLatin1String("werkzeug")
                               ? std::make_unique<TVeObDatenModul>(ordner, true)
                               : programm();
        const QString meldung =
            EineMeldung(Texte(modul->StartFehler()), QStringLiteral("Artikel.db"),
                        QStringLiteral("Datensicherung"));
        if (gemeldet)
            QVERIFY2(meldung.isEmpty(), qPrintable(meldung));
        else
            QCOMPARE(modul->StartFehler().size(), 0);
        // The administrator's check reads every page and finds it either way.
        TVeoFehler fehler;
        QVERIFY(!modul->Datenbank().DateienPruefen(&fehler));
        QVERIFY2(fehler.Text().contains(QStringLiteral("Artikel.db")), qPrintable(fehler.Text()));
        // Taken at the start: a run that does not end cleanly leaves none.
        if (fall != QLatin1String("werkzeug"))
            QVERIFY(!QFile::exists(vermerk));
    }
    // A damaged file found is not noted, so the next start checks it again.
    if (gemeldet && fall != QLatin1String("werkzeug"))
        QVERIFY(!programm()->StartFehler().isEmpty());
    QFile::remove(pfad + QStringLiteral("-journal"));
    QCOMPARE(meldungen.Texte(), QStringList());
}

// The start's reads on a connection of their own in a thread give the lists
// the usual reads give; a file the store left aside makes them give none,
// so that the usual reads report it.
void TestTabellenfehler::startLesen()
{
    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner, 40));
    m_Ordner->Modul();
    Bestand erwartet;
    QVERIFY(erwartet.Laden());

    std::unique_ptr<TVeoArtikelBestand> artikel;
    std::unique_ptr<TVeoPersonenListe> personen;
    {
        TVeoStartLesen ohneBoerse(m_Ordner->Modul().AngeschlosseneDateien());
        QVERIFY(!ohneBoerse.Nehmen(0, artikel, personen)); // no bazaar is active
    }
    TVeoBoersenInfo boerse;
    QVERIFY(Datenbank().Laden(boerse));
    boerse.BoerseActive = true;
    QVERIFY(Datenbank().Speichern(boerse));
    QCOMPARE(boerse.BoersenNummer, 1);
    {
        TVeoStartLesen vorab(m_Ordner->Modul().AngeschlosseneDateien());
        QVERIFY(!vorab.Nehmen(2, artikel, personen)); // another bazaar's
    }
    TVeoStartLesen vorab(m_Ordner->Modul().AngeschlosseneDateien());
    QVERIFY(vorab.Nehmen(1, artikel, personen));
    QCOMPARE(artikel->Anzahl(), erwartet.artikel.Anzahl());
    QCOMPARE(personen->Anzahl(), erwartet.personen.Anzahl());
    for (int32_t i = 0; i < artikel->Anzahl(); ++i) {
        const TVeoArtikel* a = artikel->Artikel(i);
        const TVeoArtikel* e = erwartet.artikel.Artikel(i);
        QCOMPARE(a->ArtikelNummer, e->ArtikelNummer);
        QCOMPARE(a->Beschreibung, e->Beschreibung);
        QCOMPARE(a->Preis, e->Preis);
        QVERIFY(a->Anbieter && a->Anbieter->PersonenNummer == e->Anbieter->PersonenNummer);
    }
    QCOMPARE(personen->Suchen(1)->ArtikelListe.Anzahl(),
             erwartet.personen.Suchen(1)->ArtikelListe.Anzahl());
    artikel->Leeren();
    personen->Leeren();

    // Artikel.db damaged before the start: left aside, nothing read ahead.
    m_Ordner->ModulSchliessen();
    const QString pfad = m_Ordner->Datei(QStringLiteral("Artikel.db"));
    QVERIFY(Schreiben(pfad, "Kassenbuch"));
    QVERIFY(!m_Ordner->Modul().StartFehler().isEmpty());
    TVeoStartLesen ohne(m_Ordner->Modul().AngeschlosseneDateien());
    std::unique_ptr<TVeoArtikelBestand> keine;
    std::unique_ptr<TVeoPersonenListe> niemand;
    QVERIFY(!ohne.Nehmen(1, keine, niemand));
    QVERIFY(!keine && !niemand);
    QCOMPARE(meldungen.Texte(), QStringList());
}
