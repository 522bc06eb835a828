/*
 * Vendor chooser: the vendor frame inside the base dialog. Ausfuehren sets the title and stores
 * the database, the list and the vendor to preselect. FormShow lists them and selects that vendor,
 * and FormCloseQuery refuses OK while nothing is selected.
 */
#include "VedAnbieterWahl.h"

#include "masterdata/VefAnbieterUebersicht.h"
#include "platform/Meldung.h"

#include <QVBoxLayout>

TVeDlgAnbieterWahl::TVeDlgAnbieterWahl(TVeDlgAnbieter& eingabe, QWidget* parent)
    : TVeDlgBaseDialog(parent)
{
    m_FrmAnbieterUebersicht = new TFrmAnbieterUebersicht(eingabe, this);
    m_FrmAnbieterUebersicht->setObjectName(QStringLiteral("m_FrmAnbieterUebersicht"));
    Inhalt()->addWidget(m_FrmAnbieterUebersicht);
}

int TVeDlgAnbieterWahl::Ausfuehren(const QString& titel, TVeoDatenbank& db,
                                   TVeoPersonenListe& liste, TVeoPersonen* vorher)
{
    setWindowTitle(titel);
    m_Db = &db;
    m_Liste = &liste;
    m_Vorher = vorher;
    return exec();
}

TVeoPersonen* TVeDlgAnbieterWahl::Gewaehlt() const
{
    // Reads the frame's current selection; nothing is stored when the dialog closes.
    return m_FrmAnbieterUebersicht->AusgewaehltePerson();
}

void TVeDlgAnbieterWahl::FormShow()
{
    m_FrmAnbieterUebersicht->ListeAnzeigen(m_Db, m_Liste);
    m_FrmAnbieterUebersicht->PersonAuswaehlen(m_Vorher); // also puts the focus into the list
}

bool TVeDlgAnbieterWahl::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    // Any result but OK always closes; OK closes only with a vendor selected.
    if (ergebnis != mrOk || Gewaehlt())
        return true;
    MeldungInformation(QStringLiteral("Bitte wählen Sie einen Eintrag aus"));
    return false;
}
