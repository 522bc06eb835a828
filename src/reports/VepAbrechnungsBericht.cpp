/*
 * For each run, the report reads its own copy of the articles and a settlement computed over that
 * copy; both are made before printing and dropped after it, so changes to the bazaar's list during
 * a run do not reach the pages.
 */
#include "VepAbrechnungsBericht.h"

void TVeQrpAbrechnungsBericht::QuickRepBeforePrint()
{
    TVeQrpBaseReport::QuickRepBeforePrint();
    Druckliste = std::make_unique<TVeoArtikelBestand>();
    // Without a list set, the run reads an empty copy.
    if (ArtikelListe)
        Druckliste->KopienHinzufuegen(*ArtikelListe);
    // The settlement is built over the copy, so the copy must exist first.
    m_Abrechnung = std::make_unique<TVeoAbrechnung>(*BoersenInfo, *Druckliste);
    m_Abrechnung->Ordnen(Reihenfolge);
}

void TVeQrpAbrechnungsBericht::QuickRepAfterPrint()
{
    // The settlement goes before the copies it was built from.
    m_Abrechnung.reset();
    Druckliste.reset();
}

QString TVeQrpAbrechnungsBericht::DateiName(const QString& art, const TVeoBoersenInfo& info)
{
    QString name = info.Titel;
    // "Herbst/Winter: 2026" becomes "Herbst-Winter- 2026".
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    name = name.simplified();
    // Windows refuses names ending in a dot; a leading one hides the file.
    while (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        name =
            name.startsWith(QLatin1Char('.')) ? name.mid(1).trimmed() : name.chopped(1).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Börse %1").arg(info.BoersenNummer);
    // Only the first 120 characters of the title are used.
    return QStringLiteral("%1 %2").arg(art, name.left(120));
}

void TVeQrpAbrechnungsBericht::Vorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    Vorschau(info);
}

bool TVeQrpAbrechnungsBericht::Drucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    return Drucken(info);
}
