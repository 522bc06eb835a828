/*
 * Opens Qt's non-native file dialog in one of three modes and returns the selected paths. A
 * file-local variable keeps the folder of the last accepted choice as the start folder of the next
 * dialog.
 */
#include "Dateiwahl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace Dateiwahl {

namespace {

QString g_Zuletzt; // the folder last chosen in this run

QStringList waehlen(QWidget* eltern, const QString& titel, QFileDialog::FileMode modus,
                    const QString& filter, const QString& vorschlag = {})
{
    // Before any accepted choice in this run, the dialog starts in the home folder.
    QFileDialog dialog(eltern, titel, g_Zuletzt.isEmpty() ? QDir::homePath() : g_Zuletzt, filter);
    dialog.setObjectName(QStringLiteral("Dateiwahl"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(modus);
    if (modus == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // A suggested name turns the dialog into a save dialog with that name preselected; Ordner and
    // Dateien pass none.
    if (!vorschlag.isEmpty()) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(vorschlag);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList gewaehlt = dialog.selectedFiles();
    if (!gewaehlt.isEmpty()) {
        const QFileInfo erste(gewaehlt.first());
        // A chosen folder is itself remembered; for files, the folder that holds the first one is
        // remembered.
        g_Zuletzt =
            modus == QFileDialog::Directory ? erste.absoluteFilePath() : erste.absolutePath();
    }
    return gewaehlt;
}

} // namespace

QString Ordner(QWidget* eltern, const QString& titel)
{
    return waehlen(eltern, titel, QFileDialog::Directory, {}).value(0);
}

QStringList Dateien(QWidget* eltern, const QString& titel, const QString& filter)
{
    return waehlen(eltern, titel, QFileDialog::ExistingFiles, filter);
}

QString Speichern(QWidget* eltern, const QString& titel, const QString& vorschlag,
                  const QString& filter)
{
    return waehlen(eltern, titel, QFileDialog::AnyFile, filter, vorschlag).value(0);
}

} // namespace Dateiwahl
