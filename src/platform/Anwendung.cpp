#include "Anwendung.h"

#include "MessageBoxMeldungen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void Anwendung::Einrichten(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("VEK"));
    QApplication::setOrganizationName(QStringLiteral("Harlek"));
    // Every text the user sees is German, Qt's standard buttons included.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    static MessageBoxMeldungen meldungen;
    Meldungen::setzen(&meldungen);
}
