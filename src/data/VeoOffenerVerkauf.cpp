/*
 * Keeps one open sale as a compact JSON object with the sale id and the article numbers. Schreiben
 * replaces the whole file on every call. Lesen gives the sale back, or sets an unusable file aside
 * under a timestamped name. Loeschen removes the file. Every failure goes to Fehlschlag, and its
 * result is what the method returns.
 */
#include "VeoOffenerVerkauf.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// Only the path is fixed here; no file is touched until a method is called.
TVeoOffenerVerkauf::TVeoOffenerVerkauf(const QString& datenordner)
    : m_Datei(QDir(datenordner).filePath(QStringLiteral("OffenerVerkauf.json")))
{
}

bool TVeoOffenerVerkauf::Schreiben(const QString& verkaufsId, const QVector<int32_t>& artikel,
                                   TVeoFehler* fehler)
{
    // The numbers keep the order of the vector, so Lesen returns them in the same order.
    QJsonArray nummern;
    for (int32_t n : artikel)
        nummern.append(n);
    const QByteArray inhalt = QJsonDocument(QJsonObject{{QStringLiteral("VerkaufsId"), verkaufsId},
                                                        {QStringLiteral("Artikel"), nummern}})
                                  .toJson(QJsonDocument::Compact);
    // The file is written anew and renamed into place: its permissions are
    // those of the new file, set before anything is in it.
    QSaveFile datei(m_Datei);
    // The chain stops at the first failing step. A QSaveFile that is not committed discards its
    // temporary file, so the old file stays. Comparing the bytes written with the size catches a
    // short write.
    if (datei.open(QIODevice::WriteOnly) &&
        datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        datei.write(inhalt) == inhalt.size() && datei.commit())
        return true;
    // errorString reports the step that failed: open, permissions, write or commit.
    const QString name = QDir::toNativeSeparators(m_Datei);
    return Fehlschlag(fehler,
                      {name, QStringLiteral("Der offene Verkauf konnte nicht gesichert werden."),
                       QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden (%2). "
                                      "Bitte prüfen Sie den Datenordner.")
                           .arg(name, datei.errorString()),
                       QStringLiteral("Der Verkauf geht weiter; stürzt VEK ab, bevor er "
                                      "abgeschlossen ist, muss er neu erfasst werden.")});
}

bool TVeoOffenerVerkauf::Lesen(QString* verkaufsId, QVector<int32_t>* artikel,
                               TVeoFehler* fehler) const
{
    QFile datei(m_Datei);
    // With no file there is no open sale: the result is false, and neither the outputs nor fehler
    // are touched.
    if (!datei.exists())
        return false;
    // A failed open, invalid JSON or a top level that is not an object all give an empty object,
    // so the sale id comes out empty.
    const QJsonObject o = datei.open(QIODevice::ReadOnly)
                              ? QJsonDocument::fromJson(datei.readAll()).object()
                              : QJsonObject();
    *verkaufsId = o.value(QStringLiteral("VerkaufsId")).toString();
    artikel->clear();
    // An entry that is not a number comes back as 0.
    for (const QJsonValue& n : o.value(QStringLiteral("Artikel")).toArray())
        artikel->append(n.toInt());
    // The sale id is the only test: a file with an id but an unusable article list is still
    // accepted.
    if (!verkaufsId->isEmpty())
        return true;
    // Cleared so the caller gets no partial articles from a file that is set aside.
    artikel->clear();
    // Set aside, never deleted: somebody may want to look at it, and the
    // next start must not report it again.
    datei.close();
    const QString name = QDir::toNativeSeparators(m_Datei);
    // The name is timestamped to the second. If a file of that name exists already, QFile::rename
    // does not overwrite it; the rename then fails and the message leaves out the new name.
    const QString beiseite = QDir(QFileInfo(m_Datei).path())
                                 .filePath(QStringLiteral("OffenerVerkauf.beschaedigt-%1.json")
                                               .arg(QDateTime::currentDateTime().toString(
                                                   QStringLiteral("yyyyMMdd-HHmmss"))));
    const bool verschoben = QFile::rename(m_Datei, beiseite);
    return Fehlschlag(
        fehler, {name, QStringLiteral("Der offene Verkauf konnte nicht gelesen werden."),
                 QStringLiteral("Die Datei „%1“ ist unlesbar oder beschädigt.").arg(name),
                 (verschoben ? QStringLiteral("Sie wurde als „%1“ beiseitegelegt. ")
                                   .arg(QDir::toNativeSeparators(beiseite))
                             : QString()) +
                     QStringLiteral("Ein Verkauf, der beim letzten Ende von VEK offen war, "
                                    "muss neu erfasst werden.")});
}

void TVeoOffenerVerkauf::Loeschen()
{
    // The result is ignored, so a file that is already gone is not an error.
    QFile::remove(m_Datei);
}
