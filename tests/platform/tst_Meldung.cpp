// The one place that shows messages: a failure of the data layer reaches the
// user as its text, and a message shown while no sink is installed stops the
// program instead of answering a question nobody saw.

#include "platform/Fehler.h"
#include "platform/Meldung.h"

#include "support/TestUmgebung.h"

#include <QProcess>
#include <QtTest>

class TestMeldung : public QObject
{
    Q_OBJECT

private slots:
    void fehlerAlsText();
    void ohneAusgabeAbbruch_data();
    void ohneAusgabeAbbruch();
};

void TestMeldung::fehlerAlsText()
{
    TestMeldungen meldungen;
    MeldungFehler(TVeoFehler{QStringLiteral("/daten/Artikel.db"),
                             QStringLiteral("Die Artikel konnten nicht gespeichert werden."),
                             QStringLiteral("Die Datei „/daten/Artikel.db“ ist schreibgeschützt."),
                             QStringLiteral("Es wurde nichts gespeichert.")});
    QCOMPARE(meldungen.Eintraege.size(), 1);
    QCOMPARE(meldungen.Eintraege[0].Art, MeldungArt::Fehler);
    QCOMPARE(meldungen.Eintraege[0].Text,
             QStringLiteral("Die Artikel konnten nicht gespeichert werden.\n\nDie Datei "
                            "„/daten/Artikel.db“ ist schreibgeschützt.\n\nEs wurde nichts "
                            "gespeichert."));
}

void TestMeldung::ohneAusgabeAbbruch_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Fehler") << "Fehler";
    QTest::newRow("Frage") << "Frage";
}

// Run again in a child without a sink: the message must stop it.
void TestMeldung::ohneAusgabeAbbruch()
{
    QFETCH(QString, art);
    if (qEnvironmentVariableIsSet("VEK_OHNE_AUSGABE")) {
        if (art == QLatin1String("Frage"))
            MeldungFrage(QStringLiteral("Wollen Sie das Programm verlassen?"));
        else
            MeldungFehler(QStringLiteral("Es wurde keine Börse gestartet!"));
        return; // not reached
    }
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("VEK_OHNE_AUSGABE"), QStringLiteral("1"));
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("ohneAusgabeAbbruch:%1").arg(art)});
    QVERIFY(kind.waitForFinished(30000));
    const QString ausgabe = QString::fromLocal8Bit(kind.readAll());
    QVERIFY2(kind.exitStatus() == QProcess::CrashExit || kind.exitCode() != 0, qPrintable(ausgabe));
    QVERIFY2(ausgabe.contains(QStringLiteral("keine Meldungsausgabe")), qPrintable(ausgabe));
    QVERIFY2(!ausgabe.contains(QStringLiteral("PASS   : TestMeldung::ohneAusgabeAbbruch")),
             qPrintable(ausgabe));
}

QTEST_GUILESS_MAIN(TestMeldung)
#include "tst_Meldung.moc"
