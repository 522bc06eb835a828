#pragma once
// The machine-wide settings store: one key path with integer and text values.
//
// On Windows this is the registry below HKEY_LOCAL_MACHINE. Elsewhere it is
// the INI file VEK.ini in the data folder, so that everyone who shares the
// data folder shares the settings. Each object opens the key for one piece of
// work; nothing is cached between objects. A failed write is reported to the
// user (Meldungen) and returns false.

#include <QString>

#include <memory>

class QSettings;

class Einstellungsspeicher
{
public:
    // Opens the key path (backslash separated), creating it on first write.
    explicit Einstellungsspeicher(const QString& schluessel);
    ~Einstellungsspeicher();

    bool WertExistiert(const QString& name) const;
    int GanzzahlLesen(const QString& name) const;
    QString TextLesen(const QString& name) const;
    bool GanzzahlSchreiben(const QString& name, int wert);
    bool TextSchreiben(const QString& name, const QString& wert);

    // Where the values live, for messages: the INI file or the registry key.
    QString Ort() const;

    // The INI file of the settings store in a data folder (non-Windows).
    static QString IniDatei(const QString& datenordner);

private:
    bool schreiben(const QString& name, const QString& wert);

    QString m_Gruppe;
    std::unique_ptr<QSettings> m_Settings;
};
