#pragma once
// The machine-wide settings store: one key path with integer and text values.
//
// On Windows this is the registry below HKEY_LOCAL_MACHINE. Elsewhere it is
// the INI file VEK.ini in the data folder, so that everyone who shares the
// data folder shares the settings; the program creates it for its owner
// only. Each object opens the key for one piece of work; nothing is cached
// between objects. It shows nothing: a failed write returns false and fills
// the TVeoFehler it is given.
//
// An INI file that cannot be read or is no INI file is not used: its values
// read as missing (Lesefehler says why, once for each state of the file),
// writes are refused, and the file is left as it is.

#include "Fehler.h"

#include <QString>

#include <memory>

class QSettings;

class Einstellungsspeicher
{
public:
    // Opens the key path (backslash separated), creating it on first write.
    explicit Einstellungsspeicher(const QString& schluessel);
    ~Einstellungsspeicher();

    // False when the INI file exists but cannot be used (see above).
    bool Lesbar() const { return m_Fehler.isEmpty(); }
    // Why the values read as missing, for the user: filled the first time
    // it is asked for a state of the unusable file, empty after that (and
    // while the file can be used), so one damaged file makes one message.
    TVeoFehler Lesefehler() const;

    bool WertExistiert(const QString& name) const;
    int GanzzahlLesen(const QString& name) const;
    QString TextLesen(const QString& name) const;
    // The text as it stands in the store. In the INI file: the text after
    // "=", without blanks at its ends and without enclosing double quotes,
    // no escapes undone (a value written by hand or by an earlier
    // installation may hold commas or begin with "@"). Elsewhere TextLesen.
    QString TextWoertlichLesen(const QString& name) const;
    bool GanzzahlSchreiben(const QString& name, int wert, TVeoFehler* fehler = nullptr);
    bool TextSchreiben(const QString& name, const QString& wert, TVeoFehler* fehler = nullptr);

    // Where the values live, for messages: the INI file or the registry key.
    QString Ort() const;

    // The INI file of the settings store in a data folder (non-Windows).
    static QString IniDatei(const QString& datenordner);

private:
    bool schreiben(const QString& name, const QString& wert, TVeoFehler* fehler);

    QString m_Gruppe;
    QString m_Fehler; // why the INI file cannot be used; empty when it can
    std::unique_ptr<QSettings> m_Settings;
};
