#pragma once
// The installation configuration: the INI file vek.conf.
//
// It is looked up through Qt's generic configuration search path as
// "vek/vek.conf" (on Linux ~/.config/vek/vek.conf, then /etc/xdg/vek/vek.conf)
// and otherwise taken from beside the executable, where the build installs
// the shipped copy. Keys:
//   Datenordner        the data folder; empty or missing: the platform default
//   InitialesPasswort  the administrator password valid until the first change

#include <QString>

class Installation
{
public:
    // Reads the configuration file found by the search described above.
    static Installation suchen();
    // Reads the given file (tests, tools).
    static Installation ausDatei(const QString& pfad);
    // Uses these values without a file (tests, tools).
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

    // The default data folder: C:\Vek on Windows, elsewhere the per-user
    // application data folder ".../Vek".
    static QString StandardDatenordner();

private:
    QString m_Datei;
    QString m_Datenordner;
    QString m_InitialesPasswort;
};
