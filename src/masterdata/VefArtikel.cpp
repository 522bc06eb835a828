/*
 * Shows one article's description and price for editing, and writes both back only when the price
 * passes TVeoCheck's amount check. The price field is filtered on every change of its text.
 */
#include "VefArtikel.h"

#include "data/VeoArtikelListe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The lowest price ArtikelUebernehmen accepts, passed to BetragPruefen.
const double kKleinsterPreis = 0.10;
}

TFrmArtikeldaten::TFrmArtikeldaten(QWidget* parent)
    : TVeRahmen(parent), m_Check(std::make_unique<TVeoCheck>())
{
    m_LblBezeichnung = new QLabel(QStringLiteral("*&Bezeichnung"), this);
    m_LblBezeichnung->setObjectName(QStringLiteral("m_LblBezeichnung"));
    m_EdtBezeichnung = new QLineEdit(this);
    m_EdtBezeichnung->setObjectName(QStringLiteral("m_EdtBezeichnung"));
    m_lblPreis = new QLabel(QStringLiteral("*&Preis"), this);
    m_lblPreis->setObjectName(QStringLiteral("m_lblPreis"));
    m_EdtPreis = new QLineEdit(this);
    m_EdtPreis->setObjectName(QStringLiteral("m_EdtPreis"));
    m_LblBezeichnung->setBuddy(m_EdtBezeichnung);
    m_lblPreis->setBuddy(m_EdtPreis);
    m_EdtBezeichnung->setMaxLength(TVeoCheck::TextLaenge);
    m_EdtBezeichnung->setMinimumWidth(125);
    m_EdtPreis->setMinimumWidth(125);
    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->addWidget(m_LblBezeichnung, 0, 0);
    raster->addWidget(m_EdtBezeichnung, 1, 0);
    raster->addWidget(m_lblPreis, 2, 0);
    raster->addWidget(m_EdtPreis, 3, 0);
    connect(m_EdtPreis, &QLineEdit::textChanged, this, [this] { EdtPreisChange(); });
}

TFrmArtikeldaten::~TFrmArtikeldaten() = default;

void TFrmArtikeldaten::ArtikelAnzeigen(TVeoArtikel* artikel)
{
    m_EdtBezeichnung->setFocus(Qt::OtherFocusReason);
    Artikel = artikel;
    // For the price, a value of 0 leaves the field empty instead of showing 0.
    m_EdtBezeichnung->setText(artikel->Beschreibung);
    // General notation, at most 15 significant digits: 15, 2.5, 0.1.
    m_EdtPreis->setText(artikel->Preis < 0.1 ? QString()
                                             : QString::number(artikel->Preis, 'g', 15));
}

bool TFrmArtikeldaten::ArtikelUebernehmen()
{
    double preis = 0.0;
    // When the check fails, neither field is written, so the description keeps its old value too.
    if (!TVeoCheck::BetragPruefen(m_EdtPreis, kKleinsterPreis, preis))
        return false;
    Artikel->Beschreibung = m_EdtBezeichnung->text().trimmed();
    Artikel->Preis = preis;
    return true;
}

void TFrmArtikeldaten::EdtPreisChange()
{
    // This runs on every change of the text, including the setText in ArtikelAnzeigen.
    TVeoCheck::EingabeFiltern(m_EdtPreis, true);
}
