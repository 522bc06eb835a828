/*
 * Article entry dialog on TDlgBasisErfassen: the article data frame inside a group box. Ausfuehren
 * keeps the article, then has the base run the dialog in the mode of its Status. FormShow fills
 * the frame, and FormCloseQuery lets the frame take the input over.
 */
#include "VedArtikel.h"

#include "data/VeoArtikelListe.h"
#include "masterdata/VefArtikel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TVeDlgArtikel::TVeDlgArtikel(QWidget* parent) : TDlgBasisErfassen(parent)
{
    m_GrpArtikel = new QGroupBox(QStringLiteral("Artikel"), this);
    m_GrpArtikel->setObjectName(QStringLiteral("m_GrpArtikel"));
    m_FrmArtikelDaten = new TFrmArtikeldaten(m_GrpArtikel);
    m_FrmArtikelDaten->setObjectName(QStringLiteral("m_FrmArtikelDaten"));
    auto* inhalt = new QVBoxLayout(m_GrpArtikel);
    inhalt->addWidget(m_FrmArtikelDaten);
    // The stretch keeps the fields at the top of the group box.
    inhalt->addStretch(1);
    Inhalt()->addWidget(m_GrpArtikel);
    // "&Weitere erfassen..." takes Enter; OK does not.
    m_BtnOk->setDefault(false);
    m_BtnWeitere->setDefault(true);
    // Tab leads from description to price, then OK, Abbrechen and "&Weitere erfassen...".
    setTabOrder(m_FrmArtikelDaten->m_EdtBezeichnung, m_FrmArtikelDaten->m_EdtPreis);
    setTabOrder(m_FrmArtikelDaten->m_EdtPreis, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
    setTabOrder(m_BtnAbbrechen, m_BtnWeitere);
}

int TVeDlgArtikel::Ausfuehren(TVeoArtikel* artikel)
{
    // Set before the base runs the dialog, because FormShow reads it.
    m_Artikel = artikel;
    return TDlgBasisErfassen::Ausfuehren(artikel->Status);
}

void TVeDlgArtikel::BeschriftungenSetzen()
{
    m_BeschriftungNeu = QStringLiteral("Artikel erfassen");
    m_BeschriftungGeaendert = QStringLiteral("Artikel bearbeiten");
    m_BeschriftungKopie = QStringLiteral("Artikel kopieren");
}

void TVeDlgArtikel::FormShow()
{
    TDlgBasisErfassen::FormShow();
    if (m_Artikel)
        m_FrmArtikelDaten->ArtikelAnzeigen(m_Artikel);
}

bool TVeDlgArtikel::FormCloseQuery(int ergebnis)
{
    if (!TDlgBasisErfassen::FormCloseQuery(ergebnis))
        return false;
    if (ergebnis == mrAbbrechen)
        return true;
    // The frame's answer decides: false keeps the dialog open with the input as typed.
    return m_FrmArtikelDaten->ArtikelUebernehmen();
}
