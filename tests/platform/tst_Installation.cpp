/*
 * Tests how Installation finds and reads vek.conf. XdgOrdner points the XDG variables at empty
 * temporary folders for one test and restores them afterwards; schreiben and konfiguration put
 * files into those folders. The lookup tests check which of the user, system and program folders
 * wins. The reading tests cover how the data folder is resolved, whitespace, comments, sections,
 * BOM and CRLF, UTF-8, and the server and till sections. Every test builds an XdgOrdner first, so
 * no file of the machine takes part.
 */
#include "platform/Installation.h"

#include <QtTest>

namespace {

// Points the XDG search paths at empty temporary folders for one test, so
// that no vek.conf of the machine or the user gets in the way.
class XdgOrdner
{
public:
    // The old values are saved before anything is overwritten, so the destructor can restore them.
    // The three folders are only paths at first: schreiben creates a folder when a file is written
    // into it.
    XdgOrdner()
    {
        // qgetenv gives a null array for an unset variable, and the destructor relies on that to
        // tell unset apart from empty.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
            m_Vorher.append({name, qgetenv(name)});
        // The default data folder follows XDG_DATA_HOME, which is why the tests expect Daten() +
        // "/Vek" as the standard folder.
        qputenv("XDG_CONFIG_HOME", Benutzer().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", System().toLocal8Bit());
        qputenv("XDG_DATA_HOME", Daten().toLocal8Bit());
    }
    // Runs before the members are destroyed, so the environment is restored while the temporary
    // folder still exists.
    ~XdgOrdner()
    {
        for (const auto& [name, wert] : m_Vorher) {
            // A variable that was unset before is removed again, not left set to an empty string.
            if (wert.isNull())
                qunsetenv(name);
            else
                qputenv(name, wert);
        }
    }

    QString Benutzer() const { return m_Dir.filePath(QStringLiteral("benutzer")); }
    QString System() const { return m_Dir.filePath(QStringLiteral("system")); }
    QString Daten() const { return m_Dir.filePath(QStringLiteral("daten")); }
    // No variable refers to this folder; tests pass it directly to suchen as the program's folder.
    QString Programm() const { return m_Dir.filePath(QStringLiteral("programm")); }

private:
    // QTemporaryDir deletes the folder and its contents when the object is destroyed, so each test
    // starts empty.
    QTemporaryDir m_Dir;
    QList<QPair<const char*, QByteArray>> m_Vorher;
};

// Creates the missing parent folders. On failure it ends the whole run with qFatal instead of
// failing one test. It returns the path so the result can go straight to ausDatei.
QString schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        qFatal("Testdatei %s nicht geschrieben", qPrintable(pfad));
    return pfad;
}

// A vek.conf whose password tells where it was found.
QString konfiguration(const QString& ordner, const QString& passwort)
{
    // The empty Datenordner key makes the default data folder apply, which suchen checks for every
    // row.
    return schreiben(ordner + QStringLiteral("/vek.conf"),
                     "[General]\nDatenordner=\nInitialesPasswort=" + passwort.toUtf8() + '\n');
}

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void suchen_data();
    void suchen();
    void suchenLiestUmgebungJedesMalNeu();
    void ausDatei_data();
    void ausDatei();
    void ausgelieferteDateiNebenDemProgramm();
    void serverUndKasse_data();
    void serverUndKasse();
};

// vorhanden lists the folders that get a vek.conf; gefunden is the one the lookup must pick, and
// it is recognised by its password.
void TestInstallation::suchen_data()
{
    QTest::addColumn<QStringList>("vorhanden");
    QTest::addColumn<QString>("gefunden");
    QTest::newRow("nur Benutzer") << QStringList{"benutzer"} << "benutzer";
    QTest::newRow("Benutzer vor allen")
        << QStringList{"programm", "system", "benutzer"} << "benutzer";
    QTest::newRow("nur System") << QStringList{"system"} << "system";
    QTest::newRow("System vor Programm") << QStringList{"programm", "system"} << "system";
    QTest::newRow("nur Programm") << QStringList{"programm"} << "programm";
    QTest::newRow("keine") << QStringList{} << "";
}

void TestInstallation::suchen()
{
    QFETCH(QStringList, vorhanden);
    QFETCH(QString, gefunden);
    XdgOrdner xdg;
    // The user and system folders hold the file in a "vek" subfolder, while the program folder
    // holds it directly.
    const QHash<QString, QString> ordner = {{"benutzer", xdg.Benutzer() + "/vek"},
                                            {"system", xdg.System() + "/vek"},
                                            {"programm", xdg.Programm()}};
    for (const QString& wo : vorhanden)
        konfiguration(ordner[wo], wo);

    // For example, with {"programm", "system"} both files exist; the expected password is "system"
    // and the expected file is system/vek/vek.conf.
    const Installation i = Installation::suchen(xdg.Programm());

    QCOMPARE(i.InitialesPasswort(), gefunden);
    // When no file exists, both the file path and the password are expected to be empty.
    QCOMPARE(i.Konfigurationsdatei(),
             gefunden.isEmpty() ? QString() : ordner[gefunden] + "/vek.conf");
    QCOMPARE(i.Datenordner(), xdg.Daten() + "/Vek");
}

void TestInstallation::suchenLiestUmgebungJedesMalNeu()
{
    // The program sets nothing; but a test that changes XDG_CONFIG_HOME
    // must not get the folder of an earlier lookup.
    XdgOrdner xdg;
    QTemporaryDir anderer;
    konfiguration(xdg.Benutzer() + "/vek", "111111");
    konfiguration(anderer.path() + "/vek", "222222");
    QCOMPARE(Installation::suchen(xdg.Programm()).InitialesPasswort(), QString("111111"));
    // Changed between two lookups in the same process; the second lookup must see the new value.
    qputenv("XDG_CONFIG_HOME", anderer.path().toLocal8Bit());
    QCOMPARE(Installation::suchen(xdg.Programm()).InitialesPasswort(), QString("222222"));
}

void TestInstallation::ausDatei_data()
{
    // In "datenordner" {datei} stands for the folder of the file, {standard}
    // for the default data folder, {heim} for the home folder.
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("datenordner");
    QTest::addColumn<QString>("passwort");
    QTest::newRow("ausgeliefert") << QByteArray(
                                         "[General]\nDatenordner=\nInitialesPasswort=123456\n")
                                  << "{standard}"
                                  << "123456";
    QTest::newRow("leere Datei") << QByteArray() << "{standard}"
                                 << "";
    QTest::newRow("absolut, Trenner am Ende") << QByteArray("Datenordner=/srv/vek/\n") << "/srv/vek"
                                              << "";
    QTest::newRow("relativ zur Datei") << QByteArray("Datenordner=daten\n") << "{datei}/daten"
                                       << "";
    QTest::newRow("relativ aufwaerts")
        << QByteArray("Datenordner=../daten/./x\n") << "{datei}/../daten/x"
        << "";
    QTest::newRow("Heimordner") << QByteArray("Datenordner=~/Vek-Daten\n") << "{heim}/Vek-Daten"
                                << "";
    QTest::newRow("nur Heimordner") << QByteArray("Datenordner=~\n") << "{heim}"
                                    << "";
    // Only a leading "~" alone or "~/" means the home folder; "~daten" is an ordinary relative
    // name.
    QTest::newRow("Tilde im Namen") << QByteArray("Datenordner=~daten\n") << "{datei}/~daten"
                                    << "";
    QTest::newRow("Leerraum um Name und Wert")
        << QByteArray("  Datenordner =  /srv/vek  \n InitialesPasswort = 654321 \n") << "/srv/vek"
        << "654321";
    QTest::newRow("Sonderzeichen woertlich")
        << QByteArray("InitialesPasswort=a,b\\c;d\"e\"=f\n") << "{standard}"
        << "a,b\\c;d\"e\"=f";
    QTest::newRow("Kommentare")
        << QByteArray("; InitialesPasswort=1\n# Datenordner=/x\nInitialesPasswort=2\n")
        << "{standard}"
        << "2";
    QTest::newRow("anderer Abschnitt")
        << QByteArray("[Andere]\nInitialesPasswort=1\n[General]\nDatenordner=/srv/vek\n")
        << "/srv/vek"
        << "";
    // The bytes are a UTF-8 byte order mark, which must not become part of the first key name.
    QTest::newRow("BOM und CRLF")
        << QByteArray("\xEF\xBB\xBFInitialesPasswort=123456\r\nDatenordner=/srv/vek\r\n")
        << "/srv/vek"
        << "123456";
    QTest::newRow("Umlaute") << QByteArray("Datenordner=/srv/B\xC3\xB6rse\n")
                             << QString::fromUtf8("/srv/Börse") << "";
}

void TestInstallation::ausDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, datenordner);
    QFETCH(QString, passwort);
    XdgOrdner xdg;
    const QString pfad = schreiben(xdg.Benutzer() + "/vek/vek.conf", inhalt);

    const Installation i = Installation::ausDatei(pfad);

    // QString::replace changes datenordner in place. For example, with pfad
    // …/benutzer/vek/vek.conf, "{datei}/../daten/x" becomes …/benutzer/vek/../daten/x, and
    // cleanPath turns it into …/benutzer/daten/x.
    const QString erwartet = datenordner.replace("{datei}", QFileInfo(pfad).absolutePath())
                                 .replace("{standard}", xdg.Daten() + "/Vek")
                                 .replace("{heim}", QDir::homePath());
    // cleanPath is also applied to the expected value, so it drops the trailing "/" of the
    // absolute row.
    QCOMPARE(i.Datenordner(), QDir::cleanPath(erwartet));
    QCOMPARE(i.InitialesPasswort(), passwort);
    QCOMPARE(i.Konfigurationsdatei(), pfad);
}

// The sections of several tills: literal values, section names in any case,
// their keys never taken for the general ones, the computer's name when the
// till has none.
void TestInstallation::serverUndKasse_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("server"); // Host|Port|Datenbank|Benutzer, empty: none
    QTest::addColumn<QString>("kasse");  // {rechner}: the computer's name
    QTest::addColumn<QString>("datenordner");

    QTest::newRow("eine Kasse") << QByteArray("[General]\nDatenordner=/srv/vek\n") << ""
                                << "{rechner}"
                                << "/srv/vek";
    QTest::newRow("Server und Kasse")
        << QByteArray("Datenordner=/srv/vek\n[Server]\nHost=192.168.1.10\nPort=5432\n"
                      "Datenbank=vek\nBenutzer=vek\n[Kasse]\nName=Kasse 2\n")
        << "192.168.1.10|5432|vek|vek"
        << "Kasse 2"
        << "/srv/vek";
    // Host " db;1 " is trimmed to "db;1"; Port and Benutzer are missing and compare as empty. With
    // no Datenordner key, the standard folder applies.
    QTest::newRow("Abschnitte klein, Werte woertlich")
        << QByteArray("[server]\n Host = db;1 \nDatenbank=v'e\\k\n[KASSE]\nName=Kasse \"3\"\n")
        << "db;1||v'e\\k|"
        << "Kasse \"3\""
        << "{standard}";
    // Although a [Server] section exists, it holds only keys from other sections, so no server
    // counts as set.
    QTest::newRow("Schluessel bleiben im Abschnitt")
        << QByteArray("[Server]\nDatenordner=/falsch\nName=x\n[Kasse]\nHost=h\n") << ""
        << "{rechner}"
        << "{standard}";
}

void TestInstallation::serverUndKasse()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, server);
    QFETCH(QString, kasse);
    QFETCH(QString, datenordner);
    XdgOrdner xdg;
    const Installation i =
        Installation::ausDatei(schreiben(xdg.Benutzer() + "/vek/vek.conf", inhalt));

    const ServerDaten& s = i.Server();
    // The server fields are compared only when a server is set; an unset one is expected only for
    // rows with an empty server column.
    QCOMPARE(s.Gesetzt(), !server.isEmpty());
    if (s.Gesetzt())
        QCOMPARE(QStringList({s.Host, s.Port, s.Datenbank, s.Benutzer}).join('|'), server);
    // A till without a Name key gets the computer's host name.
    QCOMPARE(i.Kasse(), kasse.replace("{rechner}", QSysInfo::machineHostName()));
    QCOMPARE(i.Datenordner(), datenordner.replace("{standard}", xdg.Daten() + "/Vek"));
}

void TestInstallation::ausgelieferteDateiNebenDemProgramm()
{
    // The build puts the shipped vek.conf beside this test as beside vek.
    XdgOrdner xdg;
    const QString neben = QCoreApplication::applicationDirPath() + "/vek.conf";
    QVERIFY2(QFileInfo::exists(neben), qPrintable(neben));

    // With the user and system folders empty, the lookup with no argument must find the file
    // beside the test executable.
    const Installation i = Installation::suchen();

    QCOMPARE(i.Konfigurationsdatei(), neben);
    QCOMPARE(i.Datenordner(), Installation::StandardDatenordner());
    QVERIFY2(QRegularExpression("^\\d{6}$").match(i.InitialesPasswort()).hasMatch(),
             qPrintable(i.InitialesPasswort()));
}

// Runs without a GUI because no widgets are used.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_Installation.moc"
