// vek-daten: work on VEK's tables from the command line, without a window.
//
//   vek-daten kopieren [--konfiguration <vek.conf>]
//   vek-daten importieren DATEI|ORDNER [--anbieter NR] [--erneut] [--konfiguration <vek.conf>]
//   vek-daten vorlagen ORDNER [--konfiguration <vek.conf>]
//   vek-daten etiketten ORDNER [--konfiguration <vek.conf>]
//
// kopieren moves a single till's data folder onto the PostgreSQL server that
// vek.conf names, so that several tills can work on it: every bazaar,
// vendor, article (with its number), link row (in its order) and journal row.
// It reads vek.conf as VEK does. The copy is one transaction on the server
// and goes only into a database that holds no data yet, so nothing is mixed,
// overwritten or half copied. The data folder is read only; it is locked
// like VEK locks it, so no VEK changes it meanwhile.
//
// Exit status: 0 copied, 1 refused or failed (the German reason on stderr),
// 2 called wrongly (the usage on stderr).
//
// importieren takes the article lists vendors filled in (VekDatenImport.cpp)
// into the active bazaar, vorlagen writes the lists for them to fill in,
// etiketten their labels as PDF (VekDatenEtiketten.cpp: the only command
// that draws, on Qt's offscreen platform).

#include "VekDaten.h"

#include "data/VebDmo.h"
#include "data/VeoSchema.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"
#include "platform/Serverspeicher.h"
#include "platform/Tabellenspeicher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kKopiert = 0;
constexpr int kAbgelehnt = 1;
constexpr int kFalscherAufruf = 2;

const QString kNichtsKopiert = QStringLiteral("Es wurde nichts kopiert.");

struct Spalte
{
    QString Name;
    QMetaType::Type Typ; // LongLong, Double or QString
};

// A table as both stores have it, and the order its rows are copied in.
struct Tabelle
{
    QString Name;
    std::vector<Spalte> Spalten;
    QString Reihenfolge;
};

using Zeilen = std::vector<QVariantList>;

// The tables of the data folder in the order they are copied, with the
// columns of the files. Anbieter is copied in the order of its rows: the
// server numbers them again (rowid) in that order.
const std::vector<Tabelle>& tabellen()
{
    static const std::vector<Tabelle> alle = [] {
        std::vector<Tabelle> kopiert;
        for (const VeoSchema::Tabelle& t : VeoSchema::Tabellen()) {
            if (t.NurServer)
                continue;
            Tabelle tabelle{t.Name, {}, t.Reihenfolge};
            for (const VeoSchema::Spalte& s : t.DateiSpalten())
                tabelle.Spalten.push_back({s.Name, VeoSchema::MetaTyp(s.Art)});
            kopiert.push_back(tabelle);
        }
        return kopiert;
    }();
    return alle;
}

QStringList spaltenNamen(const Tabelle& tabelle)
{
    QStringList namen;
    for (const Spalte& s : tabelle.Spalten)
        namen.append(s.Name);
    return namen;
}

// What the data folder holds, read completely before the server is touched.
struct Bestand
{
    std::vector<Zeilen> Tabellen; // in the order of tabellen()
    // The highest number SQLite handed out, also when that row was deleted
    // since (AUTOINCREMENT); a label with it may still be around.
    qint64 ArtikelVergeben = 0;
    qint64 BoersenVergeben = 0;

    const Zeilen& Von(const QString& tabelle) const;
};

const Zeilen& Bestand::Von(const QString& tabelle) const
{
    const auto& alle = tabellen();
    const auto t =
        std::find_if(alle.begin(), alle.end(), [&](const Tabelle& x) { return x.Name == tabelle; });
    return Tabellen.at(static_cast<size_t>(t - alle.begin()));
}

int ablehnen(TVeoFehler fehler)
{
    if (fehler.Folge.isEmpty())
        fehler.Folge = kNichtsKopiert;
    ausgeben(stderr, fehler.Text());
    return kAbgelehnt;
}

QString nutzung()
{
    return QStringLiteral(
        "Aufruf: vek-daten kopieren [--konfiguration <Datei>]\n"
        "\n"
        "  kopieren   kopiert den Datenordner aus vek.conf (Börsen, Anbieter, Artikel,\n"
        "             Zuordnungen, Verkäufe) in die noch leere Datenbank des Servers,\n"
        "             der in vek.conf unter [Server] steht.\n"
        "\n"
        "Aufruf: vek-daten importieren DATEI|ORDNER [--anbieter NR] [--erneut]\n"
        "                              [--konfiguration <Datei>]\n"
        "\n"
        "  importieren  importiert Artikellisten (.xlsx, .ods, .csv, .txt; bei einem\n"
        "             Ordner alle darin) in die aktive Börse und nennt jede abgelehnte\n"
        "             Zeile. Status 0: alle Zeilen übernommen, 1: einige abgelehnt,\n"
        "             2: nichts importiert.\n"
        "  --anbieter NR  der Anbieter einer Liste, die keinen nennt.\n"
        "  --erneut   importiert auch Listen, die schon einmal importiert wurden.\n"
        "\n"
        "Aufruf: vek-daten vorlagen ORDNER [--konfiguration <Datei>]\n"
        "\n"
        "  vorlagen   schreibt jedem Anbieter seine Artikelliste zum Ausfüllen und eine\n"
        "             leere Vorlage in den Ordner.\n"
        "\n"
        "Aufruf: vek-daten etiketten ORDNER [--konfiguration <Datei>]\n"
        "\n"
        "  etiketten  schreibt je Anbieter eine PDF-Datei mit den Etiketten seiner\n"
        "             unverkauften Artikel der aktiven Börse in den Ordner (zum Drucken\n"
        "             in Originalgrösse auf Etikettenbogen A4 mit 3 x 8 Etiketten).\n"
        "  --konfiguration <Datei>\n"
        "             liest diese vek.conf statt der, die VEK findet.");
}

QString anzahl(qint64 n, const QString& einzahl, const QString& mehrzahl)
{
    return QLocale(QLocale::German).toString(n) + QLatin1Char(' ') + (n == 1 ? einzahl : mehrzahl);
}

// "2 Börsen, 1 Anbieter, ..." for the rows of each table.
QString mengen(const std::vector<qint64>& n)
{
    return QStringList{anzahl(n[0], QStringLiteral("Börse"), QStringLiteral("Börsen")),
                       anzahl(n[1], QStringLiteral("Anbieter"), QStringLiteral("Anbieter")),
                       anzahl(n[2], QStringLiteral("Artikel"), QStringLiteral("Artikel")),
                       anzahl(n[3], QStringLiteral("Zuordnung"), QStringLiteral("Zuordnungen")),
                       anzahl(n[4], QStringLiteral("Verkauf"), QStringLiteral("Verkäufe"))}
        .join(QStringLiteral(", "));
}

// --- the configuration and the data folder -------------------------------

} // namespace

bool installationLesen(const QString& datei, TVeoFehler* fehler, const QString& vorgang)
{
    if (datei.isEmpty())
        return true; // Installation::aktuell() searches as VEK does
    if (!QFileInfo(datei).isFile())
        return Fehlschlag(fehler, {datei, vorgang,
                                   QStringLiteral("Die Konfigurationsdatei „%1“ gibt es nicht.")
                                       .arg(QDir::toNativeSeparators(datei)),
                                   QString()});
    Installation::setzen(Installation::ausDatei(datei));
    return true;
}

void ausgeben(std::FILE* ziel, const QString& text)
{
    std::fputs(text.toUtf8().constData(), ziel);
    std::fputc('\n', ziel);
}

namespace {

bool serverPruefen(const Installation& installation, TVeoFehler* fehler)
{
    if (installation.Server().Gesetzt())
        return true;
    const QString datei = QDir::toNativeSeparators(installation.Konfigurationsdatei());
    const QString ursache =
        datei.isEmpty()
            ? QStringLiteral("Es wurde keine Konfigurationsdatei vek.conf gefunden (gesucht wie "
                             "von VEK: im Konfigurationsordner des Benutzers, in dem des Systems "
                             "und neben dem Programm).")
            : QStringLiteral("In „%1“ ist kein Datenbankserver eingetragen: es fehlt der Abschnitt "
                             "[Server] mit Host, Port, Datenbank und Benutzer.")
                  .arg(datei);
    return Fehlschlag(fehler, {datei, QStringLiteral("Die Daten wurden nicht kopiert."), ursache,
                               QStringLiteral("Tragen Sie den Server ein (siehe README, Abschnitt "
                                              "„Mehrere Kassen“) oder nennen Sie die Datei mit "
                                              "--konfiguration. Es wurde nichts kopiert.")});
}

// The folder must hold the four tables already: a wrong Datenordner would
// otherwise be filled with empty tables and copied as an empty bazaar.
bool datenordnerPruefen(const Installation& installation, TVeoFehler* fehler)
{
    const QDir ordner(installation.Datenordner());
    for (const QString& name : {QStringLiteral("Personen"), QStringLiteral("Anbieter"),
                                QStringLiteral("Artikel"), QStringLiteral("BoersenInfo")}) {
        const QString datei = QDir::toNativeSeparators(ordner.filePath(name + ".db"));
        if (!QFileInfo(datei).isFile())
            return Fehlschlag(
                fehler,
                {datei, QStringLiteral("Die Daten wurden nicht kopiert."),
                 QStringLiteral("Im Datenordner „%1“ fehlt die Tabellendatei „%2“.")
                     .arg(QDir::toNativeSeparators(ordner.path()), datei),
                 QStringLiteral("Bitte prüfen Sie den Eintrag „Datenordner“ in „%1“. Es wurde "
                                "nichts kopiert.")
                     .arg(QDir::toNativeSeparators(installation.Konfigurationsdatei()))});
    }
    return true;
}

// --- reading the files -----------------------------------------------------

QVariant alsTyp(const QVariant& wert, QMetaType::Type typ)
{
    if (wert.isNull())
        return QVariant(QMetaType(typ));
    switch (typ) {
    case QMetaType::LongLong:
        return wert.toLongLong();
    case QMetaType::Double:
        return wert.toDouble();
    default:
        return wert.toString();
    }
}

bool tabelleLesen(Tabellenspeicher& dateien, const Tabelle& tabelle, Zeilen& zeilen,
                  TVeoFehler* fehler)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(spaltenNamen(tabelle).join(QStringLiteral(", ")), tabelle.Name,
                                 tabelle.Reihenfolge);
    return dateien.Lesen(
        tabelle.Name, sql, {},
        [&](const QSqlQuery& q) {
            QVariantList zeile;
            for (size_t i = 0; i < tabelle.Spalten.size(); ++i)
                zeile.append(alsTyp(q.value(static_cast<int>(i)), tabelle.Spalten[i].Typ));
            zeilen.push_back(zeile);
        },
        QStringLiteral("Die Tabelle „%1“ konnte nicht gelesen werden.").arg(tabelle.Name), fehler);
}

// SQLite's counter of an AUTOINCREMENT table (0 when there is none). The
// file is attached under the table's name unless it is the connection's
// main database.
qint64 vergebenBis(Tabellenspeicher& dateien, const QString& tabelle)
{
    QString schema = QStringLiteral("main");
    dateien.Lesen(
        tabelle, QStringLiteral("SELECT name FROM pragma_database_list"), {},
        [&](const QSqlQuery& q) {
            if (q.value(0).toString() == tabelle)
                schema = tabelle;
        },
        QString());
    qint64 vergeben = 0;
    dateien.Lesen(
        tabelle,
        QStringLiteral("SELECT seq FROM \"%1\".sqlite_sequence WHERE name = ?").arg(schema),
        {tabelle}, [&](const QSqlQuery& q) { vergeben = q.value(0).toLongLong(); }, QString());
    return vergeben;
}

bool bestandLesen(Tabellenspeicher& dateien, Bestand& bestand, TVeoFehler* fehler)
{
    for (const Tabelle& tabelle : tabellen()) {
        bestand.Tabellen.emplace_back();
        if (!tabelleLesen(dateien, tabelle, bestand.Tabellen.back(), fehler))
            return false;
    }
    bestand.ArtikelVergeben = vergebenBis(dateien, QStringLiteral("Artikel"));
    bestand.BoersenVergeben = vergebenBis(dateien, QStringLiteral("BoersenInfo"));
    return true;
}

// --- writing to the server -------------------------------------------------

// Rows per INSERT: a round trip per row would make a big bazaar slow over
// the network.
constexpr size_t kBlock = 500;

bool einfuegen(Serverspeicher& server, const Tabelle& tabelle, const Zeilen& zeilen)
{
    const QString zeile = QStringLiteral("(%1)").arg(
        QStringList(static_cast<qsizetype>(tabelle.Spalten.size()), QStringLiteral("?"))
            .join(QStringLiteral(", ")));
    for (size_t anfang = 0; anfang < zeilen.size(); anfang += kBlock) {
        const size_t ende = std::min(zeilen.size(), anfang + kBlock);
        QSqlQuery q(server.Verbindung());
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                      .arg(tabelle.Name, spaltenNamen(tabelle).join(QStringLiteral(", ")),
                           QStringList(static_cast<qsizetype>(ende - anfang), zeile)
                               .join(QStringLiteral(", "))));
        int i = 0;
        for (size_t z = anfang; z < ende; ++z)
            for (const QVariant& wert : zeilen[z])
                q.bindValue(i++, wert);
        if (!server.Ausfuehren(q, tabelle.Name))
            return false;
    }
    return true;
}

// New numbers on the server continue after the highest one the files used
// or handed out.
bool nummernFortsetzen(Serverspeicher& server, const QString& tabelle, const QString& spalte,
                       const Zeilen& zeilen, qint64 vergeben)
{
    qint64 hoechste = vergeben;
    for (const QVariantList& zeile : zeilen)
        hoechste = std::max(hoechste, zeile.at(0).toLongLong());
    QSqlQuery q(server.Verbindung());
    // The column is named as PostgreSQL stores it, in lower case.
    q.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), ?, false)")
                  .arg(tabelle, spalte.toLower()));
    q.bindValue(0, hoechste + 1);
    return server.Ausfuehren(q, tabelle);
}

// The rows of each table on the server; empty when they could not be counted.
std::vector<qint64> belegung(Serverspeicher& server)
{
    QStringList zaehlen;
    for (const Tabelle& tabelle : tabellen())
        zaehlen.append(QStringLiteral("(SELECT count(*) FROM %1)").arg(tabelle.Name));
    QSqlQuery q(server.Verbindung());
    q.prepare(QStringLiteral("SELECT ") + zaehlen.join(QStringLiteral(", ")));
    if (!server.Ausfuehren(q, QString()) || !q.next())
        return {};
    std::vector<qint64> n;
    for (size_t i = 0; i < tabellen().size(); ++i)
        n.push_back(q.value(static_cast<int>(i)).toLongLong());
    return n;
}

bool belegtMit(const std::vector<qint64>& belegt)
{
    return std::any_of(belegt.begin(), belegt.end(), [](qint64 n) { return n != 0; });
}

// What the copy found on the server besides a failed statement.
struct Befund
{
    std::vector<qint64> Belegt; // rows per table before the copy
    QSqlError Sperre;           // the tables could not be locked
};

// No till writes while the copy runs, and the tables are found empty in
// the same transaction that fills them. LOCK cannot be prepared, so it
// runs past Ausfuehren and keeps its own error.
bool sperren(Serverspeicher& server, QSqlError* fehler)
{
    QStringList namen;
    for (const Tabelle& tabelle : tabellen())
        namen.append(tabelle.Name);
    QSqlQuery q(server.Verbindung());
    if (q.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE")
                   .arg(namen.join(QStringLiteral(", ")))))
        return true;
    *fehler = q.lastError();
    return false;
}

bool bestandSchreiben(Serverspeicher& server, const Bestand& bestand, Befund& befund)
{
    if (!sperren(server, &befund.Sperre))
        return false;
    befund.Belegt = belegung(server);
    if (befund.Belegt.empty() || belegtMit(befund.Belegt))
        return false;
    for (size_t i = 0; i < tabellen().size(); ++i)
        if (!einfuegen(server, tabellen()[i], bestand.Tabellen[i]))
            return false;
    return nummernFortsetzen(server, QStringLiteral("Artikel"), QStringLiteral("ArtikelNummer"),
                             bestand.Von(QStringLiteral("Artikel")), bestand.ArtikelVergeben) &&
           nummernFortsetzen(server, QStringLiteral("BoersenInfo"), QStringLiteral("BoersenNummer"),
                             bestand.Von(QStringLiteral("BoersenInfo")), bestand.BoersenVergeben);
}

bool aufServerKopieren(Serverspeicher& server, const Bestand& bestand, TVeoFehler* fehler)
{
    Befund befund;
    TVeoFehler f;
    if (server.Schreiben(
            {}, [&] { return bestandSchreiben(server, bestand, befund); },
            QStringLiteral("Die Daten konnten nicht auf den Server kopiert werden."), &f))
        return true;
    if (belegtMit(befund.Belegt))
        return Fehlschlag(
            fehler,
            {server.Ort(), QStringLiteral("Die Daten wurden nicht kopiert."),
             QStringLiteral("Auf dem %1 liegen bereits Daten (%2). vek-daten kopiert nur "
                            "in eine leere Datenbank, damit nichts vermischt oder "
                            "überschrieben wird.")
                 .arg(server.Ort(), mengen(befund.Belegt)),
             QStringLiteral("Auf dem Server wurde nichts verändert. Legen Sie eine neue, "
                            "leere Datenbank an (siehe README, Abschnitt „Mehrere "
                            "Kassen“) und tragen Sie sie unter [Server] in vek.conf ein.")});
    if (befund.Sperre.isValid())
        f.Ursache = QStringLiteral("Die Tabellen auf dem %1 liessen sich nicht für die Kopie "
                                   "sperren: %2 Arbeitet gerade eine Kasse mit dieser "
                                   "Datenbank, beenden Sie dort VEK.")
                        .arg(server.Ort(), befund.Sperre.text().trimmed());
    // The server's own advice speaks of a program that keeps the changes.
    f.Folge = QStringLiteral("Der Datenordner bleibt unverändert, und auf dem Server steht "
                             "entweder die ganze Kopie oder nichts davon. Rufen Sie „vek-daten "
                             "kopieren“ nach der Behebung erneut auf: hat die Kopie den Server "
                             "doch erreicht, meldet es, dass die Datenbank schon Daten enthält.");
    return Fehlschlag(fehler, f);
}

int kopieren(const QString& konfiguration)
{
    TVeoFehler fehler;
    if (!installationLesen(konfiguration, &fehler,
                           QStringLiteral("Die Daten wurden nicht kopiert.")))
        return ablehnen(fehler);
    const Installation& installation = Installation::aktuell();
    if (!serverPruefen(installation, &fehler) || !datenordnerPruefen(installation, &fehler))
        return ablehnen(fehler);

    // Locked like VEK locks it: no VEK changes the folder while it is read.
    TVeObDatenModul modul(installation.Datenordner(), true);
    if (!modul.StartFehler().isEmpty()) {
        for (const TVeoFehler& f : modul.StartFehler())
            ausgeben(stderr, f.Text() + QLatin1Char('\n'));
        ausgeben(stderr, kNichtsKopiert);
        return kAbgelehnt;
    }
    Bestand bestand;
    if (!bestandLesen(modul.Dateien(), bestand, &fehler))
        return ablehnen(fehler);

    Serverspeicher server(installation.Server(), QStringLiteral("vek-daten"));
    // The server creates the tables that are missing.
    if (!server.Oeffnen(VeoSchema::ServerAnlegen(), &fehler) ||
        !aufServerKopieren(server, bestand, &fehler))
        return ablehnen(fehler);

    std::vector<qint64> kopiert;
    for (const Zeilen& zeilen : bestand.Tabellen)
        kopiert.push_back(static_cast<qint64>(zeilen.size()));
    ausgeben(stdout, QStringLiteral("Kopiert: %1 nach %2.").arg(mengen(kopiert), server.Ort()));
    return kKopiert;
}

int falscherAufruf()
{
    ausgeben(stderr, nutzung());
    return kFalscherAufruf;
}

// Takes "name value" out of the arguments; false when the value is missing.
bool optionNehmen(QStringList& argumente, const QString& name, QString* wert)
{
    const qsizetype i = argumente.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= argumente.size())
        return false;
    *wert = argumente[i + 1];
    argumente.remove(i, 2);
    return true;
}

// The driver's warnings ("Unable to free statement" after a failed
// statement) would only garble the message this program gives itself.
void nurErnstes(QtMsgType typ, const QMessageLogContext&, const QString& text)
{
    if (typ == QtCriticalMsg || typ == QtFatalMsg)
        ausgeben(stderr, text);
}

} // namespace

int main(int argc, char* argv[])
{
    // Labels are drawn: fonts and a paint device need the GUI part of Qt,
    // on the offscreen platform, so that no display is needed.
    const bool zeichnen = argc > 1 && qstrcmp(argv[1], "etiketten") == 0;
    if (zeichnen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = zeichnen
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    KonsolenMeldungen meldungen;
    Meldungen::setzen(&meldungen);
    qInstallMessageHandler(nurErnstes);
    QStringList argumente = app->arguments().mid(1);
    if (argumente.size() == 1 &&
        (argumente[0] == QLatin1String("--hilfe") || argumente[0] == QLatin1String("--help") ||
         argumente[0] == QLatin1String("-h"))) {
        ausgeben(stdout, nutzung());
        return kKopiert;
    }
    QString konfiguration;
    if (!optionNehmen(argumente, QStringLiteral("--konfiguration"), &konfiguration))
        return falscherAufruf();
    const QString befehl = argumente.value(0);
    if (befehl == QLatin1String("importieren")) {
        const bool erneut = argumente.removeAll(QStringLiteral("--erneut")) > 0;
        QString anbieter;
        if (!optionNehmen(argumente, QStringLiteral("--anbieter"), &anbieter) ||
            argumente.size() != 2 || (!anbieter.isNull() && anbieter.toInt() <= 0))
            return falscherAufruf();
        return DatenImportieren(argumente[1], anbieter.toInt(), erneut, konfiguration);
    }
    if (befehl == QLatin1String("vorlagen") && argumente.size() == 2)
        return VorlagenSchreiben(argumente[1], konfiguration);
    if (befehl == QLatin1String("etiketten") && argumente.size() == 2)
        return EtikettenSchreiben(argumente[1], konfiguration);
    if (argumente != QStringList{QStringLiteral("kopieren")})
        return falscherAufruf();
    return kopieren(konfiguration);
}
