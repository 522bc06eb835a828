#include "data/VeoRegistry.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <sodium.h>

#include <memory>

namespace {

const QString kSchluessel = QStringLiteral("SOFTWARE\\Harlek\\VEK\\");

// The values below SOFTWARE\Harlek\VEK as they stand in the file, read
// without QSettings so that nothing held in the process can answer instead.
// Accepts "[SOFTWARE]" with "Harlek\VEK\Name=" as well as a full section path.
QHash<QString, QString> aufDerPlatte(const QString& datei)
{
    QHash<QString, QString> werte;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return werte;
    QString abschnitt;
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.startsWith(QLatin1Char('['))) {
            abschnitt = zeile.mid(1, zeile.size() - 2) + QLatin1Char('\\');
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const QString pfad = abschnitt + zeile.left(gleich);
        if (gleich < 0 || !pfad.startsWith(kSchluessel))
            continue;
        QString wert = zeile.mid(gleich + 1);
        if (wert.size() >= 2 && wert.startsWith(QLatin1Char('"')) &&
            wert.endsWith(QLatin1Char('"')))
            wert = wert.mid(1, wert.size() - 2);
        werte.insert(pfad.mid(kSchluessel.size()), wert);
    }
    return werte;
}

// Writes the store's file as another program (or an earlier installation)
// would have left it.
void ablegen(const QString& datei, const QByteArray& werte)
{
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write("[SOFTWARE\\Harlek\\VEK]\n" + werte) > 0);
}

// Write protection that is lifted at the latest when the guard goes.
class Schreibschutz
{
public:
    explicit Schreibschutz(const QString& pfad) : m_Pfad(pfad), m_Aktiv(SchreibschutzSetzen(pfad))
    {
    }
    ~Schreibschutz() { Aufheben(); }
    bool Aktiv() const { return m_Aktiv; }
    void Aufheben()
    {
        if (m_Aktiv)
            SchreibschutzAufheben(m_Pfad);
        m_Aktiv = false;
    }

private:
    QString m_Pfad;
    bool m_Aktiv;
};

// The settings as the program's callers use them: what the store returns
// as a failure is shown, where these tests read the messages.
class Einstellungen
{
public:
    int32_t FehlendeEtikettenLesen() { return gezeigt(m_R.FehlendeEtikettenLesen(&m_F)); }
    bool FehlendeEtikettenSchreiben(int32_t n)
    {
        return gezeigt(m_R.FehlendeEtikettenSchreiben(n, &m_F));
    }
    bool InitialenDruckenLesen() { return gezeigt(m_R.InitialenDruckenLesen(&m_F)); }
    bool InitialenDruckenSchreiben(bool d)
    {
        return gezeigt(m_R.InitialenDruckenSchreiben(d, &m_F));
    }
    bool PasswortPruefen(const QString& k) { return gezeigt(m_R.PasswortPruefen(k, &m_F)); }
    bool PasswortSchreiben(const QString& p) { return gezeigt(m_R.PasswortSchreiben(p, &m_F)); }

private:
    template <typename T> T gezeigt(T wert)
    {
        if (!m_F.Leer())
            MeldungFehler(m_F);
        m_F = TVeoFehler();
        return wert;
    }

    TVeoRegistry m_R;
    TVeoFehler m_F;
};

} // namespace

class TestVeoRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ersteLesenSchreibenStandardwerte();
    void initialenDruckenGespeichert_data();
    void initialenDruckenGespeichert();
    void initialenDruckenSchreibenNurNullOderEins();
    void fehlendeEtikettenSchreiben_data();
    void fehlendeEtikettenSchreiben();
    void fehlendeEtikettenGespeichert_data();
    void fehlendeEtikettenGespeichert();
    void keinZwischenspeicher();
    void regionGespeichert_data();
    void regionGespeichert();
    void initialesPasswort();
    void initialesPasswortBeimErstenMal();
    void initialesPasswortFehlt();
    void klartextPasswort_data();
    void klartextPasswort();
    void passwortSchreibenErsetztKlartext();
    void hashKosten_data();
    void hashKosten();
    void keineIniDatei_data();
    void keineIniDatei();
    void schreibfehler_data();
    void schreibfehler();
    void schreibfehlerPasswort();
    void initialesPasswortOhneSchreibrecht();

private:
    QString Ini() const { return m_Ordner->Datei(QStringLiteral("VEK.ini")); }
    QHash<QString, QString> Platte() const { return aufDerPlatte(Ini()); }
    // The one message expected since the last call; checks it names the file.
    void SchreibfehlerGemeldet();

    std::unique_ptr<TestDatenordner> m_Ordner;
    std::unique_ptr<TestMeldungen> m_Meldungen;
};

void TestVeoRegistry::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
    m_Meldungen = std::make_unique<TestMeldungen>();
}

void TestVeoRegistry::cleanup()
{
    // Every message a test provokes is collected by it; any other is a fault.
    const QStringList uebrig = m_Meldungen->Abholen();
    m_Meldungen.reset();
    m_Ordner.reset();
    QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig.join(QLatin1Char('\n'))));
}

void TestVeoRegistry::SchreibfehlerGemeldet()
{
    const QStringList texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), 1);
    QVERIFY2(texte[0].contains(QStringLiteral("konnte nicht gespeichert werden")),
             qPrintable(texte[0]));
    QVERIFY2(texte[0].contains(QDir::toNativeSeparators(Ini())), qPrintable(texte[0]));
}

void TestVeoRegistry::ersteLesenSchreibenStandardwerte()
{
    Einstellungen r;
    QCOMPARE(r.FehlendeEtikettenLesen(), 0);
    QCOMPARE(Platte().value("FehlendeEtiketten"), QString("0"));
    QCOMPARE(r.InitialenDruckenLesen(), true);
    QCOMPARE(Platte().value("InitialenDrucken"), QString("1"));
    QVERIFY(!Platte().contains("Passwort"));
}

void TestVeoRegistry::regionGespeichert_data()
{
    QTest::addColumn<QByteArray>("datei"); // the line in the file; empty: none
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("danach"); // in the file after reading
    const int ch = int(TVeoRegion::Schweiz);
    const int de = int(TVeoRegion::Deutschland);
    const int at = int(TVeoRegion::Oesterreich);
    QTest::newRow("nichts gespeichert") << QByteArray() << ch << "CH";
    QTest::newRow("CH") << QByteArray("Region=CH\n") << ch << "CH";
    QTest::newRow("DE") << QByteArray("Region=DE\n") << de << "DE";
    QTest::newRow("AT") << QByteArray("Region=AT\n") << at << "AT";
    QTest::newRow("von Hand klein") << QByteArray("Region= de \n") << de << " de";
    QTest::newRow("unbekannt") << QByteArray("Region=FR\n") << ch << "FR";
    QTest::newRow("leer") << QByteArray("Region=\n") << ch << "";
}

// A missing region is written as Schweiz; an unknown one reads as Schweiz
// and stays in the file. Each region written is read back.
void TestVeoRegistry::regionGespeichert()
{
    QFETCH(QByteArray, datei);
    QFETCH(int, region);
    QFETCH(QString, danach);
    if (!datei.isEmpty())
        ablegen(Ini(), datei);
    TVeoRegistry r;
    TVeoFehler f;
    QCOMPARE(int(r.RegionLesen(&f)), region);
    QVERIFY(f.Leer());
    QCOMPARE(Platte().value("Region"), danach);
    for (TVeoRegion neu : {TVeoRegion::Oesterreich, TVeoRegion::Deutschland, TVeoRegion::Schweiz}) {
        QVERIFY(r.RegionSchreiben(neu, &f));
        QCOMPARE(TVeoRegistry().RegionLesen(&f), neu);
    }
    QCOMPARE(Platte().value("Region"), QString("CH"));
}

void TestVeoRegistry::initialenDruckenGespeichert_data()
{
    QTest::addColumn<QByteArray>("gespeichert");
    QTest::addColumn<bool>("drucken");
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("7") << QByteArray("7") << true;
    QTest::newRow("-1") << QByteArray("-1") << true;
}

void TestVeoRegistry::initialenDruckenGespeichert()
{
    QFETCH(QByteArray, gespeichert);
    QFETCH(bool, drucken);
    ablegen(Ini(), "InitialenDrucken=" + gespeichert + '\n');
    QCOMPARE(Einstellungen().InitialenDruckenLesen(), drucken);
    QCOMPARE(Platte().value("InitialenDrucken"), QString::fromLatin1(gespeichert));
}

void TestVeoRegistry::initialenDruckenSchreibenNurNullOderEins()
{
    ablegen(Ini(), "InitialenDrucken=7\n");
    Einstellungen r;
    QVERIFY(r.InitialenDruckenSchreiben(false));
    QCOMPARE(Platte().value("InitialenDrucken"), QString("0"));
    QCOMPARE(r.InitialenDruckenLesen(), false);
    QVERIFY(r.InitialenDruckenSchreiben(true));
    QCOMPARE(Platte().value("InitialenDrucken"), QString("1"));
    QCOMPARE(r.InitialenDruckenLesen(), true);
}

void TestVeoRegistry::fehlendeEtikettenSchreiben_data()
{
    // The number is stored as given; read back, only a place on the sheet
    // (0 to 23) counts.
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("gelesen");
    QTest::newRow("(20 + 10) mod 24") << 6 << 6;
    QTest::newRow("letzte Position") << 23 << 23;
    QTest::newRow("null") << 0 << 0;
    QTest::newRow("negativ") << -5 << 0;
    QTest::newRow("groesste") << int(INT32_MAX) << 0;
    QTest::newRow("kleinste") << int(INT32_MIN) << 0;
}

void TestVeoRegistry::fehlendeEtikettenSchreiben()
{
    QFETCH(int, anzahl);
    QFETCH(int, gelesen);
    Einstellungen r;
    QCOMPARE(r.FehlendeEtikettenLesen(), 0);
    QVERIFY(r.FehlendeEtikettenSchreiben(anzahl));
    QCOMPARE(Platte().value("FehlendeEtiketten"), QString::number(anzahl));
    QCOMPARE(r.FehlendeEtikettenLesen(), gelesen);
}

void TestVeoRegistry::fehlendeEtikettenGespeichert_data()
{
    QTest::addColumn<QByteArray>("gespeichert");
    QTest::addColumn<int>("gelesen");
    QTest::newRow("erster Platz") << QByteArray("0") << 0;
    QTest::newRow("mitten im Bogen") << QByteArray("17") << 17;
    QTest::newRow("letzter Platz") << QByteArray("23") << 23;
    QTest::newRow("ein ganzer Bogen") << QByteArray("24") << 0;
    // 4,167 pages of empty places for one label, or a frozen program.
    QTest::newRow("99999") << QByteArray("99999") << 0;
    QTest::newRow("100000000") << QByteArray("100000000") << 0;
    QTest::newRow("negativ") << QByteArray("-5") << 0;
    QTest::newRow("keine Zahl") << QByteArray("viele") << 0;
}

// A position from the file, however it got there, is used only when it is a
// place on the sheet; the file is left as it is.
void TestVeoRegistry::fehlendeEtikettenGespeichert()
{
    QFETCH(QByteArray, gespeichert);
    QFETCH(int, gelesen);
    ablegen(Ini(), "FehlendeEtiketten=" + gespeichert + '\n');
    QCOMPARE(Einstellungen().FehlendeEtikettenLesen(), gelesen);
    QCOMPARE(Platte().value("FehlendeEtiketten"), QString::fromLatin1(gespeichert));
}

void TestVeoRegistry::keinZwischenspeicher()
{
    Einstellungen a;
    Einstellungen b;
    QCOMPARE(a.FehlendeEtikettenLesen(), 0);
    QVERIFY(b.FehlendeEtikettenSchreiben(6));
    QCOMPARE(a.FehlendeEtikettenLesen(), 6);
    QCOMPARE(b.InitialenDruckenLesen(), true);
    QVERIFY(a.InitialenDruckenSchreiben(false));
    QCOMPARE(b.InitialenDruckenLesen(), false);

    // Another user of the shared data folder changes the file.
    ablegen(Ini(), "FehlendeEtiketten=17\nInitialenDrucken=1\nPasswort=alt\n");
    QCOMPARE(a.FehlendeEtikettenLesen(), 17);
    QCOMPARE(b.InitialenDruckenLesen(), true);
    QVERIFY(a.PasswortPruefen(QStringLiteral("alt")));
}

void TestVeoRegistry::initialesPasswort()
{
    // Few candidates: each check of a stored hash costs a tenth of a second.
    Einstellungen r;
    QCOMPARE(r.PasswortPruefen(QStringLiteral("12345")), false);
    const QString gespeichert = Platte().value("Passwort");
    QVERIFY2(gespeichert.startsWith("$argon2id$"), qPrintable(gespeichert));
    QVERIFY(!gespeichert.contains("123456"));

    const QList<QPair<QString, bool>> kandidaten = {
        {"123456", true}, {"1234567", false}, {" 123456", false}, {"", false}};
    for (const auto& [kandidat, gueltig] : kandidaten)
        QVERIFY2(r.PasswortPruefen(kandidat) == gueltig, qPrintable(kandidat));
    QCOMPARE(Platte().value("Passwort"), gespeichert);
}

void TestVeoRegistry::initialesPasswortBeimErstenMal()
{
    QCOMPARE(Einstellungen().PasswortPruefen(QStringLiteral("123456")), true);
    QVERIFY(Platte().value("Passwort").startsWith("$argon2id$"));
}

void TestVeoRegistry::initialesPasswortFehlt()
{
    Installation::setzen(Installation::mitWerten(m_Ordner->Pfad(), QString()));
    Einstellungen r;
    QCOMPARE(r.PasswortPruefen(QString()), false);
    QCOMPARE(r.PasswortPruefen(QStringLiteral("123456")), false);

    const QStringList texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), 2);
    QVERIFY2(texte[0].contains("InitialesPasswort") && texte[0].contains("vek.conf"),
             qPrintable(texte[0]));
    QVERIFY(!Platte().contains("Passwort"));
}

void TestVeoRegistry::klartextPasswort_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("kandidat");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("genau") << "Geheim1"
                           << "Geheim1" << true;
    QTest::newRow("andere Schreibung") << "Geheim1"
                                       << "geheim1" << false;
    QTest::newRow("Anfang") << "Geheim1"
                            << "Geheim" << false;
    QTest::newRow("laenger") << "Geheim1"
                             << "Geheim12" << false;
    QTest::newRow("Leerzeichen danach") << "Geheim1"
                                        << "Geheim1 " << false;
    QTest::newRow("leerer Kandidat") << "Geheim1"
                                     << "" << false;
    QTest::newRow("leer gespeichert, leer") << ""
                                            << "" << true;
    QTest::newRow("leer gespeichert, Text") << ""
                                            << "x" << false;
    QTest::newRow("Umlaut") << QString::fromUtf8("Börse") << QString::fromUtf8("Börse") << true;
    QTest::newRow("Umlaut ohne Punkte") << QString::fromUtf8("Börse") << "Borse" << false;
    // Taken as the text it is, not through the escapes of the INI format
    // (a list, a variant, an escape sequence).
    QTest::newRow("Komma") << "Geheim,1"
                           << "Geheim,1" << true;
    QTest::newRow("Komma, nur der Anfang") << "Geheim,1"
                                           << "Geheim" << false;
    QTest::newRow("@ByteArray am Anfang") << "@ByteArray(Geheim1)"
                                          << "@ByteArray(Geheim1)" << true;
    QTest::newRow("@@ am Anfang") << "@@Geheim1"
                                  << "@@Geheim1" << true;
    QTest::newRow("Backslash") << "Geh\\eim\\n1"
                               << "Geh\\eim\\n1" << true;
    QTest::newRow("Semikolon") << "Geheim;1"
                               << "Geheim;1" << true;
}

void TestVeoRegistry::klartextPasswort()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, kandidat);
    QFETCH(bool, gueltig);
    ablegen(Ini(), "Passwort=" + gespeichert.toUtf8() + '\n');
    QCOMPARE(Einstellungen().PasswortPruefen(kandidat), gueltig);
    QCOMPARE(Platte().value("Passwort"), gespeichert);
}

void TestVeoRegistry::passwortSchreibenErsetztKlartext()
{
    ablegen(Ini(), "Passwort=Geheim1\n");
    Einstellungen r;
    QVERIFY(r.PasswortSchreiben(QStringLiteral("Neu-2024")));

    const QString gespeichert = Platte().value("Passwort");
    QVERIFY2(gespeichert.startsWith("$argon2id$"), qPrintable(gespeichert));
    QVERIFY(!gespeichert.contains("Neu-2024"));
    QCOMPARE(r.PasswortPruefen(QStringLiteral("Geheim1")), false);
    QCOMPARE(r.PasswortPruefen(QStringLiteral("Neu-2024")), true);
}

void TestVeoRegistry::hashKosten_data()
{
    // A hash of "Geheim1" made with the number of passes given (memory as
    // the program writes), or the stored text as given.
    QTest::addColumn<int>("durchlaeufe");
    QTest::addColumn<QByteArray>("gespeichert");
    QTest::addColumn<bool>("angenommen");
    QTest::newRow("doppelt so viele Durchläufe") << 4 << QByteArray() << true;
    QTest::newRow("weit mehr Durchläufe") << 9 << QByteArray() << false;
    QTest::newRow("4 GiB Speicher")
        << 0
        << QByteArray("$argon2id$v=19$m=4194304,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$"
                      "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g")
        << false;
    QTest::newRow("hunderttausend Durchläufe")
        << 0
        << QByteArray("$argon2id$v=19$m=65536,t=100000,p=1$c29tZXNhbHRzb21lc2FsdA$"
                      "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g")
        << false;
    QTest::newRow("ohne Kostenangaben")
        << 0 << QByteArray("$argon2id$v=19$c29tZXNhbHRzb21lc2FsdA$aGFzaGhhc2hoYXNoaGFzaA") << false;
}

// A hash in the file that would cost far more than the ones the program
// writes is never checked (a hand-made one froze the login for minutes):
// no password passes, and the message says why and what to do.
void TestVeoRegistry::hashKosten()
{
    QFETCH(int, durchlaeufe);
    QFETCH(QByteArray, gespeichert);
    QFETCH(bool, angenommen);
    if (durchlaeufe > 0) {
        QVERIFY(sodium_init() >= 0);
        char hash[crypto_pwhash_STRBYTES];
        QVERIFY(crypto_pwhash_str(hash, "Geheim1", 7, durchlaeufe,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0);
        gespeichert = hash;
    }
    ablegen(Ini(), "Passwort=\"" + gespeichert + "\"\n"); // quoted, as the program writes it

    QCOMPARE(Einstellungen().PasswortPruefen(QStringLiteral("Geheim1")), angenommen);

    const QStringList texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), angenommen ? 0 : 1);
    if (!angenommen)
        QVERIFY2(texte[0].contains("wird nicht geprüft") && texte[0].contains(Ini()) &&
                     texte[0].contains("„Passwort“"),
                 qPrintable(texte[0]));
    QCOMPARE(Platte().value("Passwort"), QString::fromLatin1(gespeichert));
}

void TestVeoRegistry::keineIniDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("zeile");
    QTest::newRow("Zeile ohne =") << QByteArray(
                                         "[SOFTWARE\\Harlek\\VEK]\nFehlendeEtiketten=5\nPasswort\n")
                                  << 3;
    QTest::newRow("offener Abschnitt")
        << QByteArray("[SOFTWARE\\Harlek\\VEK\nFehlendeEtiketten=5\n") << 1;
    QTest::newRow("Steuerzeichen")
        << QByteArray("[SOFTWARE\\Harlek\\VEK]\nFehlendeEtiketten=5\x01\n") << 2;
    QTest::newRow("Bild") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1;
}

// A settings file that is no INI file is reported as what it is, once, and
// left as it is: its values count as missing, no password passes and a
// write is refused. Once it is removed, it is made anew.
void TestVeoRegistry::keineIniDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, zeile);
    {
        QFile f(Ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(inhalt), inhalt.size());
    }
    const QString befund =
        QStringLiteral(
            "Die Einstellungsdatei „%1“ ist keine gültige INI-Datei (Fehler in Zeile %2).")
            .arg(QDir::toNativeSeparators(Ini()))
            .arg(zeile);

    Einstellungen r;
    QCOMPARE(r.FehlendeEtikettenLesen(), 0);
    QCOMPARE(r.InitialenDruckenLesen(), true);
    QCOMPARE(r.PasswortPruefen(QStringLiteral("123456")), false);
    QCOMPARE(r.FehlendeEtikettenLesen(), 0);
    QStringList texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), 1);
    QVERIFY2(texte[0].startsWith(befund), qPrintable(texte[0]));

    QCOMPARE(r.FehlendeEtikettenSchreiben(5), false);
    QCOMPARE(r.PasswortSchreiben(QStringLiteral("Neu-2024")), false);
    texte = m_Meldungen->Abholen();
    QCOMPARE(texte.size(), 2);
    QVERIFY2(texte[0].startsWith("Die Einstellung „FehlendeEtiketten“ wurde nicht gespeichert. " +
                                 befund),
             qPrintable(texte[0]));
    QVERIFY2(texte[1].contains("„Passwort“") && texte[1].contains(befund), qPrintable(texte[1]));
    QFile f(Ini());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inhalt);
    f.close();

    QVERIFY(QFile::remove(Ini()));
    QVERIFY(r.FehlendeEtikettenSchreiben(5));
    QCOMPARE(r.FehlendeEtikettenLesen(), 5);
    QVERIFY(r.PasswortPruefen(QStringLiteral("123456")));
}

void TestVeoRegistry::schreibfehler_data()
{
    // A protected folder stops the new file (or the replacement QSettings
    // writes beside an existing one); a protected file stops everything.
    QTest::addColumn<bool>("nurDatei");
    QTest::addColumn<bool>("dateiVorhanden");
    QTest::newRow("Datei") << true << true;
    QTest::newRow("Ordner, Datei vorhanden") << false << true;
    QTest::newRow("Ordner, noch keine Datei") << false << false;
}

void TestVeoRegistry::schreibfehler()
{
    QFETCH(bool, nurDatei);
    QFETCH(bool, dateiVorhanden);
    Einstellungen r;
    if (dateiVorhanden)
        QVERIFY(r.FehlendeEtikettenSchreiben(5));
    const int vorher = dateiVorhanden ? 5 : 0;
    {
        Schreibschutz schutz(nurDatei ? Ini() : m_Ordner->Pfad());
        if (!schutz.Aktiv())
            QSKIP("Schreibschutz wird vom Dateisystem nicht unterstützt");

        // The store itself shows nothing: the failure comes back as a value.
        TVeoFehler fehler;
        QVERIFY(!TVeoRegistry().FehlendeEtikettenSchreiben(9, &fehler));
        QCOMPARE(m_Meldungen->Abholen(), QStringList());
        QVERIFY2(fehler.Text().contains(QDir::toNativeSeparators(Ini())),
                 qPrintable(fehler.Text()));

        QCOMPARE(r.FehlendeEtikettenSchreiben(9), false);
        SchreibfehlerGemeldet();
        QCOMPARE(Einstellungen().FehlendeEtikettenLesen(), vorher);
        if (!dateiVorhanden)
            SchreibfehlerGemeldet(); // the default 0 cannot be written either
        QCOMPARE(Platte().value("FehlendeEtiketten"), dateiVorhanden ? "5" : QString());
    }
    // Writable again: writes go through and nothing stale comes back.
    QVERIFY(r.FehlendeEtikettenSchreiben(11));
    QCOMPARE(Einstellungen().FehlendeEtikettenLesen(), 11);
    QCOMPARE(Platte().value("FehlendeEtiketten"), QString("11"));
}

void TestVeoRegistry::schreibfehlerPasswort()
{
    ablegen(Ini(), "Passwort=Geheim1\n");
    Schreibschutz schutz(Ini());
    if (!schutz.Aktiv())
        QSKIP("Schreibschutz wird vom Dateisystem nicht unterstützt");
    Einstellungen r;
    QCOMPARE(r.PasswortSchreiben(QStringLiteral("Neu-2024")), false);
    SchreibfehlerGemeldet();
    QCOMPARE(r.PasswortPruefen(QStringLiteral("Neu-2024")), false);
    QCOMPARE(r.PasswortPruefen(QStringLiteral("Geheim1")), true);
    QCOMPARE(Platte().value("Passwort"), QString("Geheim1"));
}

void TestVeoRegistry::initialesPasswortOhneSchreibrecht()
{
    // The administrator can still log in; the failed write is reported.
    Schreibschutz schutz(m_Ordner->Pfad());
    if (!schutz.Aktiv())
        QSKIP("Schreibschutz wird vom Dateisystem nicht unterstützt");
    QCOMPARE(Einstellungen().PasswortPruefen(QStringLiteral("123456")), true);
    SchreibfehlerGemeldet();
    QVERIFY(!QFileInfo::exists(Ini()));
}

QTEST_GUILESS_MAIN(TestVeoRegistry)
#include "tst_VeoRegistry.moc"
