#pragma once
// The open sale of this till, kept in a small file of the data folder
// (OffenerVerkauf.json) until the tables confirmed its close, so that a
// till that crashed or lost power finds it again: either the close reached
// the tables after all (its sale id is in the journal), or the sale is
// opened again with the same id and its articles.
//
// Written whole on every change (QSaveFile: the old file stays until the
// new one is complete). Shows nothing; failures come back as TVeoFehler.

#include "platform/Fehler.h"

#include <QString>
#include <QVector>

#include <cstdint>

class TVeoOffenerVerkauf
{
public:
    explicit TVeoOffenerVerkauf(const QString& datenordner);

    bool Schreiben(const QString& verkaufsId, const QVector<int32_t>& artikel,
                   TVeoFehler* fehler = nullptr);
    // False when there is none (or it cannot be read: then *fehler says why).
    bool Lesen(QString* verkaufsId, QVector<int32_t>* artikel, TVeoFehler* fehler = nullptr) const;
    void Loeschen();
    QString Datei() const { return m_Datei; }

private:
    QString m_Datei;
};
