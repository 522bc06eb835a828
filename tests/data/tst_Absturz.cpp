// A program killed while it saves leaves whole sales only.
//
// A child process (absturz_kind) closes sales of five articles in a loop,
// each save also inserting an article with its link row, and is killed with
// SIGKILL at a random moment. After every kill the folder is opened as the
// program opens it (hot journals roll back) and must pass integrity_check
// with every sale either wholly written or not at all.
//
// VEK_ABSTURZ_SEED repeats a run's kill moments; VEK_ABSTURZ_DURCHLAEUFE
// changes the number of kills (default 100).

#include "../support/Datenbank.h"
#include "data/VebDmo.h"
#include "data/VeoArtikelListe.h"
#include "data/VeoPersonenListe.h"
#include "support/Aussenansicht.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

constexpr int kArtikel = 1000;
constexpr quint32 kStartwert = 20240611;
constexpr int kDurchlaeufe = 100;
// Kill moments lie up to this long after the child has begun to save.
constexpr int kLaengsteVerzoegerungMs = 120;
// Fewer unsold articles than this and the sales start over.
constexpr int kReserve = 200;

quint32 umgebungsWert(const char* name, quint32 vorgabe)
{
    bool ok = false;
    const quint32 wert = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? wert : vorgabe;
}

// Vendor 1 and articles 1 to kArtikel of bazaar 1, each with its link row.
bool Grundbestand(TestDatenordner& ordner)
{
    ordner.Modul();
    TVeoPersonenListe personen;
    TVeoPersonen* anbieter = personen.NeuePerson();
    anbieter->PersonenNummer = 1;
    anbieter->Initialen = QStringLiteral("AB");
    TVeoArtikelBestand artikel;
    for (int i = 0; i < kArtikel; ++i) {
        TVeoArtikel* a = artikel.NeuerArtikel();
        a->Status = Neu;
        a->Beschreibung = QStringLiteral("Artikel %1").arg(i + 1);
        a->BoersenNummer = 1;
        a->Preis = 3.0;
        a->Anbieter = anbieter;
    }
    const bool ok = Datenbank().Speichern(personen) && Datenbank().Speichern(artikel);
    artikel.Leeren();
    personen.Leeren();
    ordner.ModulSchliessen();
    return ok;
}

// Empty when the files pass integrity_check and hold whole sales only;
// verkaeufe receives the number of sales written.
QString Befund(const QString& ordner, int& verkaeufe)
{
    Aussenansicht blick(ordner);
    for (const QString& t : Aussenansicht::Tabellen()) {
        const QVariantList pruefung =
            blick.Spalte(QStringLiteral("PRAGMA %1.integrity_check").arg(t));
        if (pruefung != QVariantList{QStringLiteral("ok")})
            return QStringLiteral("%1.db: integrity_check %2 %3")
                .arg(t, QVariant(pruefung).toStringList().join(QLatin1Char(' ')), blick.Fehler());
    }
    // A sale sells the next five articles in number order: the sold ones are
    // 1 to 5k, and the journal holds sales 1 to k with exactly these articles.
    const QVariantList verkauft = blick.Spalte(
        QStringLiteral("SELECT ArtikelNummer FROM Artikel.Artikel WHERE BoersenNummer = 1 AND "
                       "Verkauft = 1 ORDER BY ArtikelNummer"));
    verkaeufe = int(verkauft.size()) / 5;
    if (verkauft.size() % 5 != 0)
        return QStringLiteral("%1 verkaufte Artikel: kein ganzer Verkauf").arg(verkauft.size());
    for (int i = 0; i < verkauft.size(); ++i)
        if (verkauft[i].toInt() != i + 1)
            return QStringLiteral("Artikel %1 verkauft, aber nicht %2")
                .arg(verkauft[i].toInt())
                .arg(i + 1);
    const QVariantList journal = blick.Spalte(
        QStringLiteral("SELECT Artikel FROM Verkaeufe.Verkaeufe ORDER BY Zeit, rowid"));
    if (journal.size() != verkaeufe)
        return QStringLiteral("%1 Verkäufe, aber %2 Journalzeilen")
            .arg(verkaeufe)
            .arg(journal.size());
    for (int i = 0; i < journal.size(); ++i) {
        QStringList erwartet;
        for (int n = 5 * i + 1; n <= 5 * i + 5; ++n)
            erwartet.append(QString::number(n));
        if (journal[i].toString() != erwartet.join(QLatin1Char(' ')))
            return QStringLiteral("Journalzeile %1: „%2“").arg(i + 1).arg(journal[i].toString());
    }
    // Each sale is followed by its own save of one inserted article: a kill
    // between the two leaves that article out, and the next run inserts it.
    const QVariantList eingefuegt =
        blick.Spalte(QStringLiteral("SELECT Beschreibung FROM Artikel.Artikel WHERE "
                                    "BoersenNummer = 2 ORDER BY ArtikelNummer"));
    if (eingefuegt.size() != verkaeufe && eingefuegt.size() != verkaeufe - 1)
        return QStringLiteral("%1 Verkäufe, aber %2 eingefügte Artikel")
            .arg(verkaeufe)
            .arg(eingefuegt.size());
    for (int i = 0; i < eingefuegt.size(); ++i)
        if (eingefuegt[i].toString() != QStringLiteral("Verkauf %1").arg(i + 1))
            return QStringLiteral("eingefügt „%1“ an Stelle %2")
                .arg(eingefuegt[i].toString())
                .arg(i + 1);
    // Every article has exactly one link row, every link row its article.
    const QVariant ohne = blick.Wert(
        QStringLiteral("SELECT count(*) FROM Artikel.Artikel a WHERE (SELECT count(*) FROM "
                       "Anbieter.Anbieter v WHERE v.ArtikelNummer = a.ArtikelNummer) <> 1"));
    const QVariant verwaist = blick.Wert(
        QStringLiteral("SELECT count(*) FROM Anbieter.Anbieter v WHERE NOT EXISTS (SELECT 1 "
                       "FROM Artikel.Artikel a WHERE a.ArtikelNummer = v.ArtikelNummer)"));
    if (ohne != QVariant(0) || verwaist != QVariant(0))
        return QStringLiteral(
                   "%1 Artikel ohne genau eine Zuordnung, %2 Zuordnungen ohne Artikel %3")
            .arg(ohne.toString(), verwaist.toString(), blick.Fehler());
    return {};
}

// The journals still to be rolled back: SQLite rolls back a journal whose
// first byte is not zero. It writes the header only once the journal's
// content is on disk, so an empty journal or one with a zero header never saw
// a change reach its database; it is left for the next save to reuse.
QStringList HeisseJournale(const QString& ordner)
{
    QStringList heiss;
    const QDir dir(ordner);
    for (const QString& name : dir.entryList({QStringLiteral("*-journal")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        const QByteArray anfang = f.open(QIODevice::ReadOnly) ? f.read(1) : QByteArray();
        if (!anfang.isEmpty() && anfang.at(0) != '\0')
            heiss.append(name);
    }
    return heiss;
}

// Takes back every sale, so that the child has articles to sell again.
bool VerkaeufeZuruecknehmen()
{
    QSqlQuery q(VeObDatenModul->Speicher().Verbindung());
    return q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
           q.exec(QStringLiteral("UPDATE Artikel.Artikel SET Verkauft = 0")) &&
           q.exec(QStringLiteral("DELETE FROM Verkaeufe.Verkaeufe")) &&
           q.exec(QStringLiteral("DELETE FROM Anbieter.Anbieter WHERE ArtikelNummer IN "
                                 "(SELECT ArtikelNummer FROM Artikel.Artikel "
                                 "WHERE BoersenNummer = 2)")) &&
           q.exec(QStringLiteral("DELETE FROM Artikel.Artikel WHERE BoersenNummer = 2")) &&
           q.exec(QStringLiteral("COMMIT"));
}

// The child's output: "bereit", then "verkauft <n>" per save.
class Kind
{
public:
    explicit Kind(const QString& ordner)
    {
        m_Prozess.setProgram(QStringLiteral(ABSTURZ_KIND));
        m_Prozess.setArguments({ordner});
        m_Prozess.start();
    }
    ~Kind()
    {
        m_Prozess.kill();
        m_Prozess.waitForFinished();
    }
    // Reads until a line starting with anfang has come; false at timeout or end.
    bool Warten(const QString& anfang)
    {
        QElapsedTimer uhr;
        uhr.start();
        for (;;) {
            while (m_Prozess.canReadLine())
                if (lesen().startsWith(anfang))
                    return true;
            const qint64 rest = 10000 - uhr.elapsed();
            if (rest <= 0 || m_Prozess.state() == QProcess::NotRunning)
                return false;
            m_Prozess.waitForReadyRead(int(rest));
        }
    }
    // SIGKILL; afterwards the last sale the child reported as saved.
    void Abschiessen()
    {
        m_Prozess.kill();
        m_Prozess.waitForFinished();
        while (m_Prozess.canReadLine())
            lesen();
    }
    bool Fertig() const { return m_Fertig; }
    int Gemeldet() const { return m_Gemeldet; }
    QString Fehler() const
    {
        return QStringLiteral("%1, Ausgabe %2")
            .arg(m_Prozess.errorString(), QString::fromLocal8Bit(m_Prozess.readAllStandardError()));
    }

private:
    QString lesen()
    {
        const QString z = QString::fromLocal8Bit(m_Prozess.readLine()).trimmed();
        if (z.startsWith(QLatin1String("verkauft ")))
            m_Gemeldet = z.mid(9).toInt();
        m_Fertig = m_Fertig || z == QLatin1String("fertig");
        return z;
    }

    mutable QProcess m_Prozess;
    int m_Gemeldet = 0;
    bool m_Fertig = false;
};

} // namespace

class TestAbsturz : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void abschiessenBeimSpeichern();

private:
    std::unique_ptr<TestDatenordner> m_Ordner;
};

void TestAbsturz::init()
{
    m_Ordner = std::make_unique<TestDatenordner>();
}

void TestAbsturz::cleanup()
{
    const QString pfad = m_Ordner->Pfad();
    m_Ordner.reset();
    QVERIFY2(!QFileInfo::exists(pfad), qPrintable(pfad));
}

void TestAbsturz::abschiessenBeimSpeichern()
{
    const quint32 startwert = umgebungsWert("VEK_ABSTURZ_SEED", kStartwert);
    const int durchlaeufe = int(umgebungsWert("VEK_ABSTURZ_DURCHLAEUFE", kDurchlaeufe));
    qInfo("Startwert %u, %d Durchläufe (wiederholen: VEK_ABSTURZ_SEED=%u)", startwert, durchlaeufe,
          startwert);
    QRandomGenerator zufall(startwert);

    TestMeldungen meldungen;
    QVERIFY(Grundbestand(*m_Ordner));
    int verkaeufe = 0;
    int mitten = 0; // kills that left a change to roll back
    int wiederholt = 0;
    for (int lauf = 1; lauf <= durchlaeufe; ++lauf) {
        const int verzoegerung = int(zufall.bounded(1, kLaengsteVerzoegerungMs + 1));
        const QString ort =
            QStringLiteral("Durchlauf %1, Verzögerung %2 ms: ").arg(lauf).arg(verzoegerung);
        const bool vollerBestand = verkaeufe == 0;
        int gemeldet = 0;
        bool fertig = false;
        {
            Kind kind(m_Ordner->Pfad());
            QVERIFY2(kind.Warten(QStringLiteral("bereit")), qPrintable(ort + kind.Fehler()));
            QThread::msleep(verzoegerung);
            kind.Abschiessen();
            fertig = kind.Fertig();
            gemeldet = kind.Gemeldet();
        }
        mitten += HeisseJournale(m_Ordner->Pfad()).isEmpty() ? 0 : 1;

        // Opening as the program does rolls back what the kill left half done.
        m_Ordner->Modul();
        QCOMPARE(meldungen.Texte(), QStringList());
        QVERIFY2(HeisseJournale(m_Ordner->Pfad()).isEmpty(),
                 qPrintable(ort + HeisseJournale(m_Ordner->Pfad()).join(QLatin1Char(' '))));
        const QString befund = Befund(m_Ordner->Pfad(), verkaeufe);
        QVERIFY2(befund.isEmpty(), qPrintable(ort + befund));
        // A save that has returned is on disk.
        QVERIFY2(verkaeufe >= gemeldet,
                 qPrintable(ort + QStringLiteral("Verkauf %1 gemeldet, %2 geschrieben")
                                      .arg(gemeldet)
                                      .arg(verkaeufe)));
        // A child that sold everything before the kill was killed outside a
        // save: take the sales back and draw this run again on the full stock.
        if (fertig) {
            QVERIFY2(!vollerBestand, qPrintable(ort + QStringLiteral("zu wenige Artikel")));
            --lauf;
            ++wiederholt;
        }
        if (fertig || kArtikel - 5 * verkaeufe < kReserve) {
            QVERIFY(VerkaeufeZuruecknehmen());
            verkaeufe = 0;
        }
        m_Ordner->ModulSchliessen();
    }
    qInfo("%d von %d Abschüssen hinterließen eine halbe Änderung; %d Durchläufe wiederholt", mitten,
          durchlaeufe + wiederholt, wiederholt);
}

QTEST_GUILESS_MAIN(TestAbsturz)
#include "tst_Absturz.moc"
