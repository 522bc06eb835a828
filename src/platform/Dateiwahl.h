#pragma once
// The file and folder choosers of the program: Qt's own dialogs (the same
// on every desktop, driven by keyboard: type a path and press Enter), which
// remember the folder last chosen for the next one in this run. An empty
// result: the user cancelled.

#include <QString>
#include <QStringList>

class QWidget;

namespace Dateiwahl {

QString Ordner(QWidget* eltern, const QString& titel);
// Existing files; filter as in QFileDialog ("Tabellen (*.xlsx *.csv)").
QStringList Dateien(QWidget* eltern, const QString& titel, const QString& filter);
QString Speichern(QWidget* eltern, const QString& titel, const QString& vorschlag,
                  const QString& filter);

} // namespace Dateiwahl
