/*
 * Reads and writes the program's settings through an Einstellungsspeicher opened anew for each
 * call, under Schluessel or, for window sizes, its Fenster subkey, so no value is held between
 * calls. Most reads first pass the store's read problem on through lesefehler, then return the
 * stored value or a default, writing that default back when the value is missing and the store is
 * readable. The administrator password is kept as a libsodium Argon2id string. A check compares a
 * stored plain text directly, refuses a hash whose stated cost is too high, or verifies the hash;
 * libsodium is initialised once, on first use.
 */
#include "VeoRegistry.h"

#include "platform/Einstellungsspeicher.h"
#include "platform/Installation.h"

#include <QHash>

#include <sodium.h>

namespace {

const QString kFehlendeEtiketten = QStringLiteral("FehlendeEtiketten");
const QString kInitialenDrucken = QStringLiteral("InitialenDrucken");
const QString kPasswort = QStringLiteral("Passwort");
const QString kRegion = QStringLiteral("Region");
const QString kHashMarke = QStringLiteral("$argon2id$");
// The number of label places per sheet; FehlendeEtikettenLesen accepts only 0 to 23.
const int32_t kPlaetzeProBogen = 24;

// A stored hash whose check would take far more memory or time than the
// hashes this program writes is never checked: a hand-made one could
// freeze the login for minutes.
const unsigned long long kHoechstSpeicherKiB = 4 * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);
// With libsodium's interactive limits of 64 MiB and 2 passes, a stored hash may ask for at most
// 262144 KiB and 8 passes.
const unsigned long long kHoechstDurchlaeufe = 4 * crypto_pwhash_OPSLIMIT_INTERACTIVE;

bool sodiumBereit()
{
    // A function-local static, so sodium_init runs once even with several threads; a failed start
    // is remembered and not retried.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

// Whether the cost that the hash's parameters "m=<KiB>,t=<passes>,p=<lanes>"
// demand stays within the limits above. A hash without readable
// parameters is not checked either.
bool kostenZulaessig(const QString& hash)
{
    // For "$argon2id$v=19$m=65536,t=2,p=1$..." the part "m=65536,t=2,p=1" is parsed. Only the
    // first part starting with "m=" is looked at, because the loop returns from inside.
    for (const QString& teil : hash.split(QLatin1Char('$'))) {
        if (!teil.startsWith(QLatin1String("m=")))
            continue;
        QHash<QString, unsigned long long> werte;
        for (const QString& angabe : teil.split(QLatin1Char(','))) {
            bool ok = false;
            // Any entry that is not one letter, "=" and digits rejects the whole hash. The parse
            // comes before the length check, which is harmless because a short entry also fails
            // the check.
            const unsigned long long wert = angabe.mid(2).toULongLong(&ok);
            if (angabe.size() < 3 || angabe.at(1) != QLatin1Char('=') || !ok)
                return false;
            // A repeated letter overwrites the earlier value; "p" is taken but never limited.
            werte.insert(angabe.left(1), wert);
        }
        return werte.contains(QStringLiteral("m")) && werte.contains(QStringLiteral("t")) &&
               werte.value(QStringLiteral("m")) <= kHoechstSpeicherKiB &&
               werte.value(QStringLiteral("t")) <= kHoechstDurchlaeufe;
    }
    // No part with "m=" at all, so the cost is unknown and the hash is not checked.
    return false;
}

} // namespace

const QString TVeoRegistry::Schluessel = QStringLiteral("SOFTWARE\\Harlek\\VEK");

namespace {

// Hands the store's read problem (once per state of the file) to *fehler.
void lesefehler(const Einstellungsspeicher& s, TVeoFehler* fehler)
{
    const TVeoFehler f = s.Lesefehler();
    // Only a real problem overwrites *fehler, so an earlier message there is not cleared.
    if (fehler && !f.Leer())
        *fehler = f;
}

} // namespace

int32_t TVeoRegistry::FehlendeEtikettenLesen(TVeoFehler* fehler)
{
    Einstellungsspeicher s(Schluessel);
    lesefehler(s, fehler);
    if (s.WertExistiert(kFehlendeEtiketten)) {
        // Only a place on the sheet means anything; another number would
        // skip whole sheets or count back.
        const int32_t anzahl = s.GanzzahlLesen(kFehlendeEtiketten);
        // A stored 30 or -1 reads as 0, while 23 stays 23.
        return anzahl >= 0 && anzahl < kPlaetzeProBogen ? anzahl : 0;
    }
    // The default is written only when the file could be read, so a file that cannot be used is
    // left as it is.
    if (s.Lesbar())
        s.GanzzahlSchreiben(kFehlendeEtiketten, 0, fehler);
    return 0;
}

bool TVeoRegistry::FehlendeEtikettenSchreiben(int32_t anzahl, TVeoFehler* fehler)
{
    // No range check on write; the read maps a bad number to 0.
    return Einstellungsspeicher(Schluessel).GanzzahlSchreiben(kFehlendeEtiketten, anzahl, fehler);
}

bool TVeoRegistry::InitialenDruckenLesen(TVeoFehler* fehler)
{
    Einstellungsspeicher s(Schluessel);
    lesefehler(s, fehler);
    if (s.WertExistiert(kInitialenDrucken))
        return s.GanzzahlLesen(kInitialenDrucken) != 0;
    if (s.Lesbar())
        s.GanzzahlSchreiben(kInitialenDrucken, 1, fehler);
    return true;
}

bool TVeoRegistry::InitialenDruckenSchreiben(bool drucken, TVeoFehler* fehler)
{
    return Einstellungsspeicher(Schluessel)
        .GanzzahlSchreiben(kInitialenDrucken, drucken ? 1 : 0, fehler);
}

namespace {

// The region as kept in the store: short and free of umlauts, so that an
// INI file edited by hand in any encoding still reads.
QString regionKuerzel(TVeoRegion region)
{
    switch (region) {
    case TVeoRegion::Deutschland:
        return QStringLiteral("DE");
    case TVeoRegion::Oesterreich:
        return QStringLiteral("AT");
    case TVeoRegion::Schweiz:
        break;
    }
    // Schweiz breaks out of the switch, so it and any value outside the three enumerators give
    // "CH".
    return QStringLiteral("CH");
}

} // namespace

TVeoRegion TVeoRegistry::RegionLesen(TVeoFehler* fehler)
{
    Einstellungsspeicher s(Schluessel);
    lesefehler(s, fehler);
    if (!s.WertExistiert(kRegion)) {
        if (s.Lesbar())
            s.TextSchreiben(kRegion, regionKuerzel(TVeoRegion::Schweiz), fehler);
        return TVeoRegion::Schweiz;
    }
    // Blanks and case do not count, so " de" reads as Deutschland. Only DE and AT are tried,
    // because every other text, "CH" included, ends as Schweiz.
    const QString kuerzel = s.TextLesen(kRegion).trimmed().toUpper();
    for (TVeoRegion r : {TVeoRegion::Deutschland, TVeoRegion::Oesterreich})
        if (kuerzel == regionKuerzel(r))
            return r;
    return TVeoRegion::Schweiz;
}

bool TVeoRegistry::RegionSchreiben(TVeoRegion region, TVeoFehler* fehler)
{
    return Einstellungsspeicher(Schluessel).TextSchreiben(kRegion, regionKuerzel(region), fehler);
}

namespace {

QString fensterSchluessel()
{
    return TVeoRegistry::Schluessel + QStringLiteral("\\Fenster");
}

} // namespace

QSize TVeoRegistry::FenstergroesseLesen(const QString& fenster)
{
    // No read problem is reported here, and nothing is written for a missing size.
    const Einstellungsspeicher s(fensterSchluessel());
    const QString breite = fenster + QStringLiteral("Breite");
    const QString hoehe = fenster + QStringLiteral("Hoehe");
    if (!s.WertExistiert(breite) || !s.WertExistiert(hoehe))
        return {};
    const QSize groesse(s.GanzzahlLesen(breite), s.GanzzahlLesen(hoehe));
    // A width or height of 0 or less gives an invalid QSize, as if nothing were kept.
    return groesse.width() > 0 && groesse.height() > 0 ? groesse : QSize();
}

bool TVeoRegistry::FenstergroesseSchreiben(const QString& fenster, const QSize& groesse,
                                           TVeoFehler* fehler)
{
    Einstellungsspeicher s(fensterSchluessel());
    // The height is written only if the width was written.
    return s.GanzzahlSchreiben(fenster + QStringLiteral("Breite"), groesse.width(), fehler) &&
           s.GanzzahlSchreiben(fenster + QStringLiteral("Hoehe"), groesse.height(), fehler);
}

QString TVeoRegistry::PasswortHash(const QString& passwort)
{
    if (!sodiumBereit())
        return QString();
    const QByteArray klartext = passwort.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated text of at most this size. Each call picks a fresh
    // salt, so two hashes of one password differ, and checking must use crypto_pwhash_str_verify
    // rather than comparing texts.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            hash, klartext.constData(), static_cast<unsigned long long>(klartext.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    // The hash text is plain ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(hash);
}

bool TVeoRegistry::PasswortPruefen(const QString& kandidat, TVeoFehler* fehler)
{
    Einstellungsspeicher s(Schluessel);
    lesefehler(s, fehler);
    if (!s.WertExistiert(kPasswort)) {
        if (!s.Lesbar())
            return false; // the password in the unusable file is unknown
        // First login without a stored password: the configured initial password is hashed and
        // stored, but the candidate is compared with the plain initial text. The login therefore
        // succeeds even if the hash or its write fails.
        const QString initial = Installation::aktuell().InitialesPasswort();
        if (initial.isEmpty())
            return Fehlschlag(fehler, {Installation::aktuell().Konfigurationsdatei(), QString(),
                                       QStringLiteral("Es ist kein Administrator-Passwort "
                                                      "eingerichtet: In der Konfigurationsdatei "
                                                      "vek.conf fehlt der Eintrag "
                                                      "„InitialesPasswort“. Bitte ergänzen Sie "
                                                      "ihn."),
                                       QString()});
        const QString hash = PasswortHash(initial);
        if (!hash.isEmpty())
            s.TextSchreiben(kPasswort, hash, fehler); // a failed write is told; the login works
        return kandidat == initial;
    }
    const QString gespeichert = s.TextWoertlichLesen(kPasswort);
    // Compared exactly as stored, case and blanks included.
    if (!gespeichert.startsWith(kHashMarke))
        return kandidat == gespeichert; // plain text of an earlier installation
    // Only the hash's own parameters are read, before any costly work starts.
    if (!kostenZulaessig(gespeichert))
        return Fehlschlag(fehler,
                          {s.Ort(), QString(),
                           QStringLiteral("Das gespeicherte Administrator-Passwort in „%1“ wird "
                                          "nicht geprüft: Es nennt seinen Aufwand an Rechenzeit "
                                          "und Speicher nicht, oder dieser liegt weit über dem, "
                                          "den dieses Programm für Passwörter verwendet. Bis der "
                                          "Eintrag „Passwort“ dort entfernt ist, wird kein "
                                          "Passwort angenommen; danach gilt das Anfangspasswort "
                                          "aus der Konfigurationsdatei vek.conf.")
                               .arg(s.Ort()),
                           QString()});
    // Without libsodium no hash can be checked, and no message is set for that.
    if (!sodiumBereit())
        return false;
    const QByteArray hash = gespeichert.toLatin1();
    const QByteArray klartext = kandidat.toUtf8();
    // crypto_pwhash_str_verify returns 0 only on a match.
    return crypto_pwhash_str_verify(hash.constData(), klartext.constData(),
                                    static_cast<unsigned long long>(klartext.size())) == 0;
}

bool TVeoRegistry::PasswortSchreiben(const QString& neuesPasswort, TVeoFehler* fehler)
{
    const QString hash = PasswortHash(neuesPasswort);
    // An empty hash means libsodium could not start or hashing failed; the stored password stays
    // as it was.
    if (hash.isEmpty())
        return Fehlschlag(fehler, {QString(), QString(),
                                   QStringLiteral("Das Passwort konnte nicht verschlüsselt "
                                                  "werden; es wurde nicht geändert."),
                                   QString()});
    return Einstellungsspeicher(Schluessel).TextSchreiben(kPasswort, hash, fehler);
}
