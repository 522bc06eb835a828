#include "Einstellungsspeicher.h"

#include "Installation.h"
#include "Meldung.h"

#include <QDir>
#include <QSettings>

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
#endif
}

Einstellungsspeicher::~Einstellungsspeicher() = default;

QString Einstellungsspeicher::Ort() const
{
    return QDir::toNativeSeparators(m_Settings->fileName());
}

bool Einstellungsspeicher::WertExistiert(const QString& name) const
{
    return m_Settings->contains(name);
}

int Einstellungsspeicher::GanzzahlLesen(const QString& name) const
{
    return m_Settings->value(name).toInt();
}

QString Einstellungsspeicher::TextLesen(const QString& name) const
{
    return m_Settings->value(name).toString();
}

bool Einstellungsspeicher::GanzzahlSchreiben(const QString& name, int wert)
{
#ifdef Q_OS_WIN
    m_Settings->setValue(name, wert); // stays a DWORD in the registry
    m_Settings->sync();
    if (m_Settings->status() == QSettings::NoError)
        return true;
    MeldungFehler(QStringLiteral("Die Einstellung „%1“ konnte nicht gespeichert werden. Bitte "
                                 "prüfen Sie die Rechte auf den Registrierungsschlüssel „%2“.")
                      .arg(name, Ort()));
    return false;
#else
    return schreiben(name, QString::number(wert));
#endif
}

bool Einstellungsspeicher::TextSchreiben(const QString& name, const QString& wert)
{
    return schreiben(name, wert);
}

bool Einstellungsspeicher::schreiben(const QString& name, const QString& wert)
{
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
    MeldungFehler(QStringLiteral("Die Einstellung „%1“ konnte nicht gespeichert werden, weil die "
                                 "Datei „%2“ nicht geschrieben werden kann. Bitte prüfen Sie, ob "
                                 "der Datenordner vorhanden und beschreibbar ist und der "
                                 "Datenträger genügend freien Platz hat.")
                      .arg(name, Ort()));
    return false;
}
