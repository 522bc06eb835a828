#include "Einstellungsspeicher.h"

#include "Dateirechte.h"
#include "Installation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace {

#ifndef Q_OS_WIN
// The number of the first line that is neither empty, a comment, a section
// "[...]" nor an entry "Name=Wert", or that holds control characters; 0
// when there is none. QSettings reads such a file without complaint as far
// as it can, and its next write replaces the file with what it understood.
int ersteUngueltigeZeile(const QByteArray& inhalt)
{
    const QList<QByteArray> zeilen =
        (inhalt.startsWith("\xEF\xBB\xBF") ? inhalt.mid(3) : inhalt).split('\n');
    for (int i = 0; i < zeilen.size(); ++i) {
        const QByteArray zeile = zeilen[i].trimmed();
        for (const char c : zeile)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return i + 1;
        if (zeile.isEmpty() || zeile.startsWith(';') || zeile.startsWith('#'))
            continue;
        const bool gueltig = zeile.startsWith('[')
                                 ? zeile.indexOf(']') > 0
                                 : !zeile.left(qMax(0, zeile.indexOf('='))).trimmed().isEmpty();
        if (!gueltig)
            return i + 1;
    }
    return 0;
}

// Why the INI file cannot be used, as a sentence; empty when it can (also
// when it does not exist yet).
QString iniFehler(const QString& datei)
{
    QFile f(datei);
    if (!f.exists())
        return {};
    const QString name = QDir::toNativeSeparators(datei);
    const QByteArray inhalt = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("Die Einstellungsdatei „%1“ kann nicht gelesen werden.").arg(name);
    if (const int zeile = ersteUngueltigeZeile(inhalt))
        return QStringLiteral("Die Einstellungsdatei „%1“ ist keine gültige INI-Datei (Fehler in "
                              "Zeile %2).")
            .arg(name)
            .arg(zeile);
    return {};
}

// The last entry (as in QSettings) whose section and name form the path
// (parts separated by "/" or "\\"), read as its text stands: after "=",
// without blanks at the ends and without enclosing double quotes.
bool eintragSuchen(const QByteArray& inhalt, const QString& pfad, QString& wert)
{
    const auto normal = [](QString teil) {
        return teil.replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    QString abschnitt;
    bool gefunden = false;
    for (const QByteArray& roh : inhalt.split('\n')) {
        const QString zeile = QString::fromUtf8(roh).remove(QChar(0xFEFF)).trimmed();
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (zeile.startsWith(QLatin1Char('['))) {
            abschnitt = normal(zeile.mid(1, zeile.indexOf(QLatin1Char(']')) - 1).trimmed());
            if (abschnitt.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                abschnitt.clear();
            continue;
        }
        if (gleich <= 0 || zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#')))
            continue;
        const QString name = normal(zeile.left(gleich).trimmed());
        if ((abschnitt.isEmpty() ? name : abschnitt + QLatin1Char('/') + name) == pfad) {
            wert = zeile.mid(gleich + 1).trimmed();
            gefunden = true;
        }
    }
    if (gefunden && wert.size() >= 2 && wert.startsWith(QLatin1Char('"')) &&
        wert.endsWith(QLatin1Char('"')))
        wert = wert.mid(1, wert.size() - 2);
    return gefunden;
}
#endif

// The state of the file for which a read problem was reported last, per
// file: each state is reported once, not at every read of a value.
QHash<QString, QString> g_Gemeldet;

QString dateistand(const QString& datei)
{
    const QFileInfo info(datei);
    return QStringLiteral("%1|%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

QString Einstellungsspeicher::IniDatei(const QString& datenordner)
{
    return QDir(datenordner).filePath(QStringLiteral("VEK.ini"));
}

Einstellungsspeicher::Einstellungsspeicher(const QString& schluessel)
{
#ifdef Q_OS_WIN
    m_Settings = std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE\\") + schluessel,
                                             QSettings::NativeFormat);
#else
    m_Settings = std::make_unique<QSettings>(IniDatei(Installation::aktuell().Datenordner()),
                                             QSettings::IniFormat);
    m_Gruppe = QString(schluessel).replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_Settings->beginGroup(m_Gruppe);
    m_Fehler = iniFehler(m_Settings->fileName());
    if (m_Fehler.isEmpty())
        g_Gemeldet.remove(m_Settings->fileName());
#endif
}

Einstellungsspeicher::~Einstellungsspeicher() = default;

QString Einstellungsspeicher::Ort() const
{
    return QDir::toNativeSeparators(m_Settings->fileName());
}

TVeoFehler Einstellungsspeicher::Lesefehler() const
{
    if (Lesbar())
        return {};
    const QString datei = m_Settings->fileName();
    const QString stand = dateistand(datei);
    if (g_Gemeldet.value(datei) == stand)
        return {};
    g_Gemeldet.insert(datei, stand);
    return {Ort(), QString(),
            m_Fehler + QStringLiteral(" Bis sie berichtigt oder entfernt ist, gelten die "
                                      "Standardeinstellungen, es werden keine Einstellungen "
                                      "gespeichert, und kein Administrator-Passwort wird "
                                      "angenommen. Eine entfernte Datei wird mit den "
                                      "Standardwerten neu angelegt; dann gilt das "
                                      "Anfangspasswort aus der Konfigurationsdatei vek.conf."),
            QString()};
}

bool Einstellungsspeicher::WertExistiert(const QString& name) const
{
    return Lesbar() && m_Settings->contains(name);
}

int Einstellungsspeicher::GanzzahlLesen(const QString& name) const
{
    return WertExistiert(name) ? m_Settings->value(name).toInt() : 0;
}

QString Einstellungsspeicher::TextLesen(const QString& name) const
{
    return WertExistiert(name) ? m_Settings->value(name).toString() : QString();
}

QString Einstellungsspeicher::TextWoertlichLesen(const QString& name) const
{
#ifndef Q_OS_WIN
    QFile f(m_Settings->fileName());
    QString wert;
    if (WertExistiert(name) && f.open(QIODevice::ReadOnly) &&
        eintragSuchen(f.readAll(), m_Gruppe + QLatin1Char('/') + name, wert))
        return wert;
#endif
    return TextLesen(name); // in the registry, or a name written in another form (%-escapes)
}

bool Einstellungsspeicher::GanzzahlSchreiben(const QString& name, int wert, TVeoFehler* fehler)
{
#ifdef Q_OS_WIN
    m_Settings->setValue(name, wert); // stays a DWORD in the registry
    m_Settings->sync();
    if (m_Settings->status() == QSettings::NoError)
        return true;
    return Fehlschlag(fehler,
                      {Ort(), QString(),
                       QStringLiteral("Die Einstellung „%1“ konnte nicht gespeichert werden. Bitte "
                                      "prüfen Sie die Rechte auf den Registrierungsschlüssel „%2“.")
                           .arg(name, Ort()),
                       QString()});
#else
    return schreiben(name, QString::number(wert), fehler);
#endif
}

bool Einstellungsspeicher::TextSchreiben(const QString& name, const QString& wert,
                                         TVeoFehler* fehler)
{
    return schreiben(name, wert, fehler);
}

bool Einstellungsspeicher::schreiben(const QString& name, const QString& wert, TVeoFehler* fehler)
{
    if (!Lesbar())
        // QSettings would replace the file with the part it understood.
        return Fehlschlag(
            fehler,
            {Ort(), QString(),
             QStringLiteral("Die Einstellung „%1“ wurde nicht gespeichert. ").arg(name) + m_Fehler +
                 QStringLiteral(" Bitte berichtigen Sie die Datei oder entfernen "
                                "Sie sie; eine entfernte Datei wird mit den "
                                "Standardwerten neu angelegt."),
             QString()});
#ifndef Q_OS_WIN
    // Created for the owner only; QSettings keeps the permissions of the
    // file it replaces.
    const QString datei = m_Settings->fileName();
    if (PrivatenOrdnerAnlegen(QFileInfo(datei).absolutePath()))
        PrivateDateiAnlegen(datei);
#endif
    const QVariant vorher = m_Settings->value(name);
    m_Settings->setValue(name, wert);
    m_Settings->sync();
    if (m_Settings->status() == QSettings::NoError)
        return true;
    // QSettings keeps an unwritten change pending in its process-wide cache,
    // where the next reader would see it as if it had been stored.
    if (vorher.isValid())
        m_Settings->setValue(name, vorher);
    else
        m_Settings->remove(name);
    return Fehlschlag(
        fehler, {Ort(), QString(),
                 QStringLiteral("Die Einstellung „%1“ konnte nicht gespeichert werden, weil die "
                                "Datei „%2“ nicht geschrieben werden kann. Bitte prüfen Sie, ob "
                                "der Datenordner vorhanden und beschreibbar ist und der "
                                "Datenträger genügend freien Platz hat.")
                     .arg(name, Ort()),
                 QString()});
}
