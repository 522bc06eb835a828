#include "Anwendung.h"

#include "MessageBoxMeldungen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// The platform's style, with the menu bar reachable by the keyboard as
// people know it from other desktops: Alt alone highlights it.
class Stil : public QProxyStyle
{
public:
    int styleHint(StyleHint hinweis, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* rueckgabe) const override
    {
        if (hinweis == SH_MenuBar_AltKeyNavigation || hinweis == SH_UnderlineShortcut)
            return 1;
        return QProxyStyle::styleHint(hinweis, option, widget, rueckgabe);
    }
};

} // namespace

void Anwendung::StilSetzen()
{
    QApplication::setStyle(new Stil); // owned by the application
}

void Anwendung::Einrichten(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("VEK"));
    QApplication::setOrganizationName(QStringLiteral("Harlek"));
    // Every text the user sees is German, Qt's standard buttons included.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    StilSetzen();
    static MessageBoxMeldungen meldungen;
    Meldungen::setzen(&meldungen);
}
