#include "TestUmgebung.h"

#include "data/VebDmo.h"
#include "platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

TestMeldungen::TestMeldungen()
{
    m_Vorher = &Meldungen::aktuell();
    Meldungen::setzen(this);
}

TestMeldungen::~TestMeldungen()
{
    Meldungen::setzen(nullptr);
}

Antwort TestMeldungen::zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe)
{
    Eintraege.append({art, text, knoepfe});
    if (!m_Antworten.isEmpty())
        return m_Antworten.takeFirst();
    return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Ja;
}

QStringList TestMeldungen::Texte() const
{
    QStringList t;
    for (const Eintrag& e : Eintraege)
        t.append(e.Text);
    return t;
}

QStringList TestMeldungen::Abholen()
{
    const QStringList t = Texte();
    Eintraege.clear();
    return t;
}

TestDatenordner::TestDatenordner()
{
    Installation::setzen(Installation::mitWerten(m_Dir.path(), QStringLiteral("123456")));
}

TestDatenordner::~TestDatenordner()
{
    m_Modul.reset();
}

QString TestDatenordner::Datei(const QString& name) const
{
    return QDir(m_Dir.path()).filePath(name);
}

TVeObDatenModul& TestDatenordner::Modul()
{
    if (!m_Modul) {
        m_Modul = std::make_unique<TVeObDatenModul>(m_Dir.path());
    }
    return *m_Modul;
}

void TestDatenordner::ModulSchliessen()
{
    m_Modul.reset();
}

bool SchreibschutzSetzen(const QString& pfad)
{
    if (geteuid() != 0) {
        const QFile::Permissions nurLesen = QFile::ReadOwner | QFile::ReadGroup |
                                            QFile::ReadOther | QFile::ExeOwner |
                                            QFile::ExeGroup | QFile::ExeOther;
        return QFile::setPermissions(pfad, nurLesen);
    }
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), pfad}) == 0;
}

void SchreibschutzAufheben(const QString& pfad)
{
    if (geteuid() != 0) {
        QFile::setPermissions(pfad, QFile::permissions(pfad) | QFile::WriteOwner);
        return;
    }
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), pfad});
}
