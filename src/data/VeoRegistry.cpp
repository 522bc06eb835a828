#include "VeoRegistry.h"

#include "platform/Einstellungsspeicher.h"
#include "platform/Installation.h"
#include "platform/Meldung.h"

#include <sodium.h>

namespace {

const QString kFehlendeEtiketten = QStringLiteral("FehlendeEtiketten");
const QString kInitialenDrucken = QStringLiteral("InitialenDrucken");
const QString kPasswort = QStringLiteral("Passwort");
const QString kHashMarke = QStringLiteral("$argon2id$");

bool sodiumBereit()
{
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

} // namespace

const QString TVeoRegistry::Schluessel = QStringLiteral("SOFTWARE\\Harlek\\VEK");

int32_t TVeoRegistry::FehlendeEtikettenLesen()
{
    Einstellungsspeicher s(Schluessel);
    if (s.WertExistiert(kFehlendeEtiketten))
        return s.GanzzahlLesen(kFehlendeEtiketten);
    s.GanzzahlSchreiben(kFehlendeEtiketten, 0);
    return 0;
}

bool TVeoRegistry::FehlendeEtikettenSchreiben(int32_t anzahl)
{
    return Einstellungsspeicher(Schluessel).GanzzahlSchreiben(kFehlendeEtiketten, anzahl);
}

bool TVeoRegistry::InitialenDruckenLesen()
{
    Einstellungsspeicher s(Schluessel);
    if (s.WertExistiert(kInitialenDrucken))
        return s.GanzzahlLesen(kInitialenDrucken) != 0;
    s.GanzzahlSchreiben(kInitialenDrucken, 1);
    return true;
}

bool TVeoRegistry::InitialenDruckenSchreiben(bool drucken)
{
    return Einstellungsspeicher(Schluessel).GanzzahlSchreiben(kInitialenDrucken, drucken ? 1 : 0);
}

QString TVeoRegistry::PasswortHash(const QString& passwort)
{
    if (!sodiumBereit())
        return QString();
    const QByteArray klartext = passwort.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            hash, klartext.constData(), static_cast<unsigned long long>(klartext.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool TVeoRegistry::PasswortPruefen(const QString& kandidat)
{
    Einstellungsspeicher s(Schluessel);
    if (!s.WertExistiert(kPasswort)) {
        const QString initial = Installation::aktuell().InitialesPasswort();
        if (initial.isEmpty()) {
            MeldungFehler(QStringLiteral("Es ist kein Administrator-Passwort eingerichtet: In der "
                                         "Konfigurationsdatei vek.conf fehlt der Eintrag "
                                         "„InitialesPasswort“. Bitte ergänzen Sie ihn."));
            return false;
        }
        const QString hash = PasswortHash(initial);
        if (!hash.isEmpty())
            s.TextSchreiben(kPasswort, hash); // a failed write is reported; the login works
        return kandidat == initial;
    }
    const QString gespeichert = s.TextLesen(kPasswort);
    if (!gespeichert.startsWith(kHashMarke))
        return kandidat == gespeichert; // plain text of an earlier installation
    if (!sodiumBereit())
        return false;
    const QByteArray hash = gespeichert.toLatin1();
    const QByteArray klartext = kandidat.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), klartext.constData(),
                                    static_cast<unsigned long long>(klartext.size())) == 0;
}

bool TVeoRegistry::PasswortSchreiben(const QString& neuesPasswort)
{
    const QString hash = PasswortHash(neuesPasswort);
    if (hash.isEmpty()) {
        MeldungFehler(QStringLiteral("Das Passwort konnte nicht verschlüsselt werden; es wurde "
                                     "nicht geändert."));
        return false;
    }
    return Einstellungsspeicher(Schluessel).TextSchreiben(kPasswort, hash);
}
