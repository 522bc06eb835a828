#pragma once
// The installation configuration: the INI file vek.conf.
//
// It is looked up through Qt's generic configuration search path as
// "vek/vek.conf" (on Linux ~/.config/vek/vek.conf, then /etc/xdg/vek/vek.conf)
// and otherwise taken from beside the executable, where the build installs
// the shipped copy. Keys:
//   Datenordner        the data folder; empty or missing: the platform default;
//                      "~" or "~/..." counts from the home folder, another
//                      relative path from the folder of vek.conf
//   InitialesPasswort  the administrator password valid until the first change
//   [Server] Host, Port, Datenbank, Benutzer
//                      the PostgreSQL server that several tills share; without
//                      a Host the tables are the files of the data folder. The
//                      password is never here: libpq's password file (or the
//                      server's own authentication) provides it.
//   [Kasse] Name       the name of this till (default: the computer's name)
// The file is edited by hand, so values are taken literally ("Name=Wert",
// trimmed): backslashes, commas and quotes are part of the value.

#include <QString>

// Where the shared tables live when several tills work together.
struct ServerDaten
{
    QString Host;
    QString Port; // empty: the PostgreSQL default
    QString Datenbank;
    QString Benutzer;
    bool Gesetzt() const { return !Host.isEmpty(); }
};

class Installation
{
public:
    // Reads the configuration file found by the search described above.
    static Installation suchen();
    // The same search with programmOrdner in place of the executable's folder.
    static Installation suchen(const QString& programmOrdner);
    // Reads the given file (tests, tools).
    static Installation ausDatei(const QString& pfad);
    // Uses these values without a file (tests, tools); a relative data
    // folder counts from the current directory.
    static Installation mitWerten(const QString& datenordner, const QString& initialesPasswort);

    // The configuration of this run; set once at start-up (or by a test).
    static const Installation& aktuell();
    static void setzen(const Installation& installation);

    // Where the values came from; empty when no file was found.
    QString Konfigurationsdatei() const { return m_Datei; }
    // The data folder, absolute, without trailing separator.
    QString Datenordner() const { return m_Datenordner; }
    // Empty when the configuration holds none.
    QString InitialesPasswort() const { return m_InitialesPasswort; }

    // The server of the shared tables; not Gesetzt() for a single till.
    const ServerDaten& Server() const { return m_Server; }
    // The name of this till, never empty.
    QString Kasse() const { return m_Kasse; }
    void ServerSetzen(const ServerDaten& server);
    void KasseSetzen(const QString& name);

    // The default data folder: C:\Vek on Windows, elsewhere the per-user
    // application data folder ".../Vek".
    static QString StandardDatenordner();
    static QString StandardKasse();

private:
    QString m_Datei;
    QString m_Datenordner;
    QString m_InitialesPasswort;
    ServerDaten m_Server;
    QString m_Kasse;
};
