#pragma once
// The program's settings in the machine-wide settings store, under
// SOFTWARE\Harlek\VEK: FehlendeEtiketten, InitialenDrucken, Passwort and
// Region.
//
// Every operation goes to the store; nothing is cached, so a value written
// through one object is seen by the next read through any other. A value
// missing on read is written with its default. Nothing is shown: a read
// still gives a value (the default when the store cannot be used) and fills
// *fehler with what the user is to be told; a write returns false with
// *fehler filled.

#include "data/VeoFormat.h"
#include "platform/Fehler.h"

#include <QSize>
#include <QString>

#include <cstdint>

class TVeoRegistry
{
public:
    static const QString Schluessel; // "SOFTWARE\Harlek\VEK"

    // The used places of the partly used label sheet, 0 to 23; any other
    // stored number counts as 0.
    int32_t FehlendeEtikettenLesen(TVeoFehler* fehler = nullptr);
    bool FehlendeEtikettenSchreiben(int32_t anzahl, TVeoFehler* fehler = nullptr);
    bool InitialenDruckenLesen(TVeoFehler* fehler = nullptr);
    bool InitialenDruckenSchreiben(bool drucken, TVeoFehler* fehler = nullptr);
    // The region whose money texts the program writes, kept as the text
    // "CH", "DE" or "AT"; Schweiz when missing (then written) or unknown.
    TVeoRegion RegionLesen(TVeoFehler* fehler = nullptr);
    bool RegionSchreiben(TVeoRegion region, TVeoFehler* fehler = nullptr);
    // True when the candidate is the administrator password. The stored
    // value is an Argon2id hash ($argon2id$...) or, left by an earlier
    // installation, the password in plain text, taken as it stands. A hash
    // far costlier than the ones written here is refused (with *fehler
    // saying why), so is every candidate while the settings file cannot be
    // used.
    bool PasswortPruefen(const QString& kandidat, TVeoFehler* fehler = nullptr);
    bool PasswortSchreiben(const QString& neuesPasswort, TVeoFehler* fehler = nullptr);

    // The size a resizable window was last left with, kept under the subkey
    // "Fenster" as <fenster>Breite and <fenster>Hoehe; an invalid size when
    // none is kept (nothing is written on read: a window without a kept
    // size opens at its own size).
    QSize FenstergroesseLesen(const QString& fenster);
    bool FenstergroesseSchreiben(const QString& fenster, const QSize& groesse,
                                 TVeoFehler* fehler = nullptr);

    // The salted one-way hash stored for a password; empty on failure.
    static QString PasswortHash(const QString& passwort);
};
