/*
 * Sets up the data module. First the data folder is made and, for a single till, locked. Then
 * either the server store is opened, or ten table files are bound, missing ones are created, all
 * are opened together in the Tabellenspeicher, and one-time schema changes are applied. Failures
 * are collected in m_StartFehler instead of stopping. The constructor runs DataModuleCreate and
 * then builds the TVeoDatenbank over Speicher(). The destructor works in the reverse order:
 * database, server, files, the note of the clean end, and last the lock.
 */
#include "VebDmo.h"

#include "data/VeoSchema.h"
#include "platform/Dateirechte.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>

// Each constructor sets this pointer; a destructor clears it only if it still points to that
// module.
TVeObDatenModul* VeObDatenModul = nullptr;

namespace {

// Pairs the table name with its file and its create statement; for example, Personen becomes
// Personen.db inside ordner.
TabellenDatei tabelle(const QString& ordner, const QString& name)
{
    return {name, QDir(ordner).filePath(name + QStringLiteral(".db")),
            VeoSchema::DateiAnlegen(VeoSchema::Von(name))};
}

} // namespace

TVeObDatenModul::TVeObDatenModul(const QString& datenordner, bool allein, const ServerDaten& server,
                                 const QString& kasse, bool geaenderteDateienPruefen)
    : m_Ordner(QDir::cleanPath(datenordner)), m_Allein(allein), m_ServerDaten(server),
      m_Kasse(kasse)
{
    // Files are skipped as unchanged only when the folder is locked; without the lock another
    // program could have changed them.
    if (geaenderteDateienPruefen && allein)
        m_Dateistand = std::make_unique<Dateistand>(m_Ordner);
    VeObDatenModul = this;
    DataModuleCreate();
    // The database is built even when DataModuleCreate stopped early, so Datenbank() always has an
    // object to return.
    m_Datenbank = std::make_unique<TVeoDatenbank>(Speicher(), m_Ordner, m_OrdnerVorhanden);
}

TVeObDatenModul::~TVeObDatenModul()
{
    // The database was given Speicher() and is released before the stores it works on.
    m_Datenbank.reset();
    m_Server.reset();
    // Only what was checked (or known unchanged) and attached: a damaged
    // file left aside is checked again at the next start.
    QStringList verwendet;
    // The list is taken before Schliessen, because AngeschlosseneDateien asks the store which
    // tables are available.
    for (const TabellenDatei& d : AngeschlosseneDateien())
        verwendet.append(d.Pfad);
    m_Speicher.Schliessen();
    if (m_Dateistand && !verwendet.isEmpty())
        m_Dateistand->Festhalten(verwendet); // this run ends cleanly
    m_Sperre.reset();                        // after the files are closed
    if (VeObDatenModul == this)
        VeObDatenModul = nullptr;
}

void TVeObDatenModul::DataModuleCreate()
{
    // The folder's result is kept in m_OrdnerVorhanden; a missing folder adds a start error, but
    // setup goes on.
    DatenbankPfadAnlegen();
    // Before the files are looked at: a refused second program says only that.
    TVeoFehler fehler;
    if (m_Allein && !Sperren(&fehler)) {
        m_StartFehler.append(fehler);
        m_Abgewiesen = true;
        return;
    }
    // With a server, the m_Tbl fields stay unbound and no file is created or opened.
    if (m_ServerDaten.Gesetzt()) {
        m_Server = std::make_unique<Serverspeicher>(m_ServerDaten, m_Kasse);
        if (!m_Server->Oeffnen(VeoSchema::ServerAnlegen(), &fehler))
            m_StartFehler.append(fehler);
        return;
    }

    m_TblPersonen = tabelle(m_Ordner, QStringLiteral("Personen"));
    m_TblAnbieter = tabelle(m_Ordner, QStringLiteral("Anbieter"));
    m_TblArtikel = tabelle(m_Ordner, QStringLiteral("Artikel"));
    m_TblBoersenInfo = tabelle(m_Ordner, QStringLiteral("BoersenInfo"));
    m_TblVerkaeufe = tabelle(m_Ordner, QStringLiteral("Verkaeufe"));
    m_TblSchichten = tabelle(m_Ordner, QStringLiteral("Schichten"));
    m_TblBoersenAnbieter = tabelle(m_Ordner, QStringLiteral("BoersenAnbieter"));
    m_TblKontakte = tabelle(m_Ordner, QStringLiteral("Kontakte"));
    m_TblImporte = tabelle(m_Ordner, QStringLiteral("Importe"));
    m_TblStornos = tabelle(m_Ordner, QStringLiteral("Stornos"));

    // Files are created before the store opens them. The results of creation are not checked here,
    // so a file that still cannot be used shows up when Oeffnen runs.
    PersonenTabelleAnlegen();
    AnbieterTabelleAnlegen();
    ArtikelTabelleAnlegen();
    BoersenInfoTabelleAnlegen();
    anlegenWennNoetig(m_TblVerkaeufe);
    anlegenWennNoetig(m_TblSchichten);
    anlegenWennNoetig(m_TblBoersenAnbieter);
    anlegenWennNoetig(m_TblKontakte);
    anlegenWennNoetig(m_TblImporte);
    anlegenWennNoetig(m_TblStornos);

    // unveraenderteTabellen takes the note of the last clean end here; if this run does not end
    // cleanly, the next start checks every file.
    m_Speicher.Oeffnen(tabellenDateien(), &fehler, unveraenderteTabellen());
    // On an open error, none of the one-time changes below are attempted.
    if (!fehler.Leer()) {
        m_StartFehler.append(fehler);
        return;
    }
    initialenEindeutig();
    spaltenNachtragen();
    belegIndex();
}

QVector<TabellenDatei> TVeObDatenModul::tabellenDateien() const
{
    return {m_TblPersonen,  m_TblAnbieter,        m_TblArtikel,  m_TblBoersenInfo, m_TblVerkaeufe,
            m_TblSchichten, m_TblBoersenAnbieter, m_TblKontakte, m_TblImporte,     m_TblStornos};
}

QStringList TVeObDatenModul::unveraenderteTabellen()
{
    // An empty list means that every file is checked; this is the case without a Dateistand or
    // after the folder was refused.
    if (!m_Dateistand || m_Abgewiesen)
        return {};
    m_Dateistand->Uebernehmen();
    QStringList tabellen;
    for (const TabellenDatei& d : tabellenDateien())
        if (m_Dateistand->Unveraendert(d.Pfad))
            tabellen.append(d.Tabelle);
    return tabellen;
}

QVector<TabellenDatei> TVeObDatenModul::AngeschlosseneDateien() const
{
    QVector<TabellenDatei> dateien;
    if (m_Server)
        return dateien;
    for (const TabellenDatei& d : tabellenDateien())
        if (m_Speicher.Verfuegbar(d.Tabelle))
            dateien.append(d);
    return dateien;
}

// Creates the receipt index once per file, on the table's schema, which einmalAnpassen fills in
// for %1.
void TVeObDatenModul::belegIndex()
{
    einmalAnpassen(QStringLiteral("Verkaeufe"),
                   QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = "
                                  "'index' AND name = 'VerkaeufeBeleg'"),
                   QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\".VerkaeufeBeleg ON "
                                  "Verkaeufe (BoersenNummer, Beleg)"));
}

void TVeObDatenModul::spaltenNachtragen()
{
    // A table made before a column was added gets it; its rows take the
    // column's default (a journal's sales belong to the running shift).
    for (const VeoSchema::Tabelle& t : VeoSchema::Tabellen())
        for (const auto& [spalte, sql] : VeoSchema::DateiNachtraege(t))
            einmalAnpassen(t.Name,
                           QStringLiteral("SELECT count(*) FROM pragma_table_info('%1', '%2') "
                                          "WHERE name = '%3'")
                               .arg(t.Name, QStringLiteral("%1"), spalte),
                           sql);
}

void TVeObDatenModul::einmalAnpassen(const QString& tabelle, const QString& vorhandenSql,
                                     const QString& anpassenSql)
{
    // Read first: a start that finds the change made writes nothing.
    if (!m_Speicher.Verfuegbar(tabelle))
        return;
    const QString schema = m_Speicher.Schema(tabelle);
    // The flag starts true, so a read that fails or returns no row writes nothing.
    bool vorhanden = true;
    m_Speicher.Lesen(
        tabelle, vorhandenSql.arg(schema), {},
        [&](const QSqlQuery& q) { vorhanden = q.value(0).toInt() > 0; }, QString());
    if (vorhanden)
        return;
    // The change is written only after a count of 0; its result is not checked, and the next start
    // tries it again.
    m_Speicher.Schreiben(
        {tabelle},
        [&] {
            QSqlQuery q(m_Speicher.Verbindung());
            return q.exec(anpassenSql.arg(schema));
        },
        QString());
}

void TVeObDatenModul::initialenEindeutig()
{
    // A file that holds two vendors with the same initials already keeps
    // working; the index is then made once they differ.
    einmalAnpassen(QStringLiteral("Personen"),
                   QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = "
                                  "'index' AND name = 'PersonenInitialen'"),
                   QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1\".PersonenInitialen ON "
                                  "Personen (") +
                       VeoSchema::InitialenSchluesselSql(false) + QLatin1Char(')'));
}

Datenspeicher& TVeObDatenModul::Speicher()
{
    // With a server configured, every table operation goes there, and the files are not used.
    if (m_Server)
        return *m_Server;
    return m_Speicher;
}

bool TVeObDatenModul::DatenbankPfadAnlegen()
{
    // The folder is created for its owner only; the result is also what Sperren and the database
    // are later told.
    m_OrdnerVorhanden = PrivatenOrdnerAnlegen(m_Ordner); // for its owner only
    if (m_OrdnerVorhanden)
        return true;
    // The one message: nothing can be read or written without the folder.
    const QString ordner = QDir::toNativeSeparators(m_Ordner);
    m_StartFehler.append(
        {ordner, QStringLiteral("Fehler beim Anlegen des Datenbankpfades „%1“.").arg(ordner),
         QStringLiteral("Bitte prüfen Sie, ob dieser Ort beschreibbar ist, oder tragen Sie in der "
                        "Konfigurationsdatei vek.conf unter „Datenordner“ einen anderen Ordner "
                        "ein. Bis VEK danach neu gestartet wird, können keine Daten gelesen oder "
                        "gespeichert werden."),
         QString()});
    return false;
}

bool TVeObDatenModul::Sperren(TVeoFehler* fehler)
{
    // Without a folder there is nothing to lock, and the missing folder was already reported. A
    // lock this module already holds is not taken twice.
    if (!m_OrdnerVorhanden || m_Sperre)
        return true; // nothing to protect (the folder has been reported), or held already
    m_Sperre = std::make_unique<QLockFile>(QDir(m_Ordner).filePath(QStringLiteral("VEK.lock")));
    // A stale time of 0 means a lock is never treated as old because of its age; tryLock can still
    // take over a lock whose owning process is gone.
    m_Sperre->setStaleLockTime(0); // held for the whole run: only a dead owner frees it
    if (m_Sperre->tryLock(0)) {
        NurFuerBesitzer(m_Sperre->fileName()); // it names this computer and user
        return true;
    }
    // Errors other than another holder, such as a folder that cannot be written, let the start go
    // on without a lock.
    if (m_Sperre->error() != QLockFile::LockFailedError)
        return true; // a folder without write access is reported by the first save
    qint64 pid = 0;
    QString rechner, programm;
    // The holder's process number and computer name go into the message so the user can find the
    // other program.
    m_Sperre->getLockInfo(&pid, &rechner, &programm);
    const QString ordner = QDir::toNativeSeparators(m_Ordner);
    const QString datei = QDir::toNativeSeparators(m_Sperre->fileName());
    // The object is dropped because it holds no lock; the next call to Sperren then tries afresh.
    m_Sperre.reset();
    return Fehlschlag(
        fehler,
        {ordner,
         QStringLiteral("VEK läuft bereits mit dem Datenordner „%1“ (Prozess %2 auf dem Computer "
                        "„%3“). Es kann immer nur ein VEK mit einem Datenordner arbeiten; bitte "
                        "verwenden Sie das bereits geöffnete Programm.")
             .arg(ordner)
             .arg(pid)
             .arg(rechner),
         QStringLiteral("Wenn sicher kein anderes VEK mehr läuft (etwa nach einem Absturz auf "
                        "einem anderen Computer), löschen Sie die Datei „%1“ und starten Sie VEK "
                        "erneut.")
             .arg(datei),
         QString()});
}

bool TVeObDatenModul::anlegenWennNoetig(const TabellenDatei& tabelle)
{
    // An existing file is used unchanged. An empty database (left by a crash
    // while the table was being created) holds nothing to keep.
    switch (Tabellenspeicher::Pruefen(tabelle.Pfad, tabelle.Tabelle)) {
    // A missing file and an empty database are the only findings that lead to creating the table;
    // every other finding leaves the file as it is.
    case Tabellenspeicher::Befund::Fehlt:
    case Tabellenspeicher::Befund::LeereDatenbank:
        return Tabellenspeicher::TabelleAnlegen(tabelle);
    default:
        return true;
    }
}

bool TVeObDatenModul::PersonenTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblPersonen);
}

bool TVeObDatenModul::AnbieterTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblAnbieter);
}

bool TVeObDatenModul::ArtikelTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblArtikel);
}

bool TVeObDatenModul::BoersenInfoTabelleAnlegen()
{
    return anlegenWennNoetig(m_TblBoersenInfo);
}
