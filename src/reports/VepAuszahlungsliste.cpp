#include "VepAuszahlungsliste.h"

#include "data/VeoExport.h"
#include "data/VeoPersonenListe.h"
#include "platform/Meldung.h"

#include <QDir>
#include <QFileDialog>

namespace {

const TBerichtSchrift kSchrift{QStringLiteral("Arial"), 9};
const TBerichtSchrift kFett{QStringLiteral("Arial"), 9, true};

// The columns: left edge, width, alignment. The last one, "Erhalten", is
// the room for the vendor's signature.
struct Spalte
{
    double links;
    double breite;
    Qt::Alignment ausrichtung;
};
constexpr Spalte kSpalten[] = {
    {0, 10, Qt::AlignRight},   {13, 15, Qt::AlignLeft},   {29, 30, Qt::AlignLeft},
    {60, 25, Qt::AlignLeft},   {86, 17, Qt::AlignRight},  {104, 15, Qt::AlignRight},
    {120, 19, Qt::AlignRight}, {140, 20, Qt::AlignRight}, {163, 22, Qt::AlignLeft}};

constexpr double kTitelHoehe = 12.0;
constexpr double kKopfHoehe = 9.0;
constexpr double kZeilenHoehe = 6.8;
constexpr double kSummenHoehe = 8.0;
constexpr double kNochZuZahlenHoehe = 5.0; // below the totals, within the page of 30 vendors

QString g_Ordner; // set by tests

} // namespace

void TVeQrpAuszahlungsliste::AuszahlungVorschau(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    Vorschau(info);
}

bool TVeQrpAuszahlungsliste::AuszahlungDrucken(TVeoBoersenInfo& info, TVeoArtikelListe& artikel)
{
    ArtikelListe = &artikel;
    return Drucken(info);
}

TBerichtBand TVeQrpAuszahlungsliste::kopf(bool neueSeite) const
{
    TBerichtBand titel(kTitelHoehe + kKopfHoehe, kBandBreite);
    if (neueSeite)
        titel.neueSeite();
    titel.text(0, 2.0, QStringLiteral("Auszahlungsliste"), {QStringLiteral("Arial"), 14, true})
        .linieUnten(TBerichtLinie::Schwarz);
    const QStringList koepfe{
        QStringLiteral("Nr."),     QStringLiteral("Initialen"),  QStringLiteral("Name"),
        QStringLiteral("Vorname"), QStringLiteral("angeboten"),  QStringLiteral("verkauft"),
        QStringLiteral("Umsatz"),  QStringLiteral("Auszahlung"), QStringLiteral("Erhalten")};
    for (int i = 0; i < koepfe.size(); ++i)
        titel.textImFeld(kSpalten[i].links, kTitelHoehe + 2.5, kSpalten[i].breite, koepfe[i],
                         kSpalten[i].ausrichtung, kFett);
    return titel;
}

TBerichtBand TVeQrpAuszahlungsliste::zeile(const QStringList& werte, bool summe,
                                           double darunter) const
{
    TBerichtBand band((summe ? kSummenHoehe : kZeilenHoehe) + darunter, kBandBreite);
    if (summe)
        band.linieOben(TBerichtLinie::Schwarz);
    else
        band.linieUnten(TBerichtLinie::GrauStrichPunkt); // the line to sign on
    const TBerichtSchrift& s = summe ? kFett : kSchrift;
    for (int i = 0; i < werte.size(); ++i)
        band.textImFeld(kSpalten[i].links, summe ? 2.5 : 2.0, kSpalten[i].breite,
                        TBerichtBand::gekuerzt(werte[i], kSpalten[i].breite, s),
                        kSpalten[i].ausrichtung, s);
    return band;
}

void TVeQrpAuszahlungsliste::BaenderAusgeben(TBerichtAufbau& aufbau)
{
    const auto& abschnitte = m_Abrechnung->Abschnitte();
    int angeboten = 0;
    int verkauft = 0;
    double auszahlung = 0.0;
    for (size_t i = 0; i < abschnitte.size(); ++i) {
        if (i % kAnbieterProSeite == 0)
            aufbau.band(kopf(i > 0));
        const TVeoAbrechnung::Abschnitt& a = abschnitte[i];
        const TVeoPersonen* p = a.Anbieter;
        aufbau.band(
            zeile({p ? QString::number(int32_t{p->PersonenNummer}) : QString(),
                   p ? p->Initialen : QString(), p ? p->Name : QStringLiteral("Ohne Anbieter"),
                   p ? p->Vorname : QString(), QString::number(a.Artikel.size()),
                   QString::number(a.AnzahlVerkauft), m_Format.PreisText(a.Umsatz),
                   m_Format.PreisText(a.Auszahlung)},
                  false));
        angeboten += static_cast<int>(a.Artikel.size());
        verkauft += a.AnzahlVerkauft;
        auszahlung += a.Auszahlung;
    }
    if (abschnitte.empty())
        aufbau.band(kopf(false));
    const TVeoAbschlussZahlen& z = m_Abrechnung->Zahlen();
    TBerichtBand summen = zeile({QString(), QString(), QStringLiteral("Total"), QString(),
                                 QString::number(angeboten), QString::number(verkauft),
                                 m_Format.PreisText(z.Umsatz), m_Format.PreisText(auszahlung)},
                                true, kNochZuZahlenHoehe);
    // Neither paid out nor profit: payouts, profit and this make the takings.
    // On the totals' band, so that it never starts a page of its own.
    summen.textImFeld(kSpalten[2].links, kSummenHoehe,
                      kSpalten[5].links + kSpalten[5].breite - kSpalten[2].links,
                      QStringLiteral("Von Anbietern noch zu zahlen"), Qt::AlignLeft, kFett);
    summen.textImFeld(kSpalten[7].links, kSummenHoehe, kSpalten[7].breite,
                      m_Format.PreisText(z.NochZuZahlen), kSpalten[7].ausrichtung, kFett);
    aufbau.band(summen);
}

namespace AbrechnungExport {

void OrdnerVorgeben(const QString& ordner)
{
    g_Ordner = ordner;
}

QString AuszahlungslisteDatei(const QString& ordner, const TVeoBoersenInfo& info)
{
    return QDir(ordner).filePath(
        QStringLiteral("Auszahlungsliste Börse %1.csv").arg(info.BoersenNummer));
}

QString ArtikelDatei(const QString& ordner, const TVeoBoersenInfo& info)
{
    return QDir(ordner).filePath(QStringLiteral("Artikel Börse %1.csv").arg(info.BoersenNummer));
}

void Exportieren(const TVeoBoersenInfo& info, const TVeoArtikelListe& artikel, QWidget* eltern)
{
    const QString ordner =
        !g_Ordner.isEmpty()
            ? g_Ordner
            : QFileDialog::getExistingDirectory(
                  eltern, QStringLiteral("Ordner für die Auszahlungsliste und die Artikel wählen"));
    if (ordner.isEmpty())
        return;
    const QString auszahlung = AuszahlungslisteDatei(ordner, info);
    const QString liste = ArtikelDatei(ordner, info);
    TVeoFehler f;
    if (!TVeoExport::AuszahlungslisteSchreiben(auszahlung, info, artikel, &f) ||
        !TVeoExport::ArtikelSchreiben(liste, artikel, &f)) {
        MeldungFehler(f);
        return;
    }
    MeldungInformation(
        QStringLiteral("Die Auszahlungsliste und die Artikel wurden "
                       "geschrieben:\n\n%1\n%2")
            .arg(QDir::toNativeSeparators(auszahlung), QDir::toNativeSeparators(liste)));
}

} // namespace AbrechnungExport
