#pragma once
// The two fields of an article: description and price (both required). The
// price field takes only digits and the point.

#include "masterdata/VeoCheck.h"
#include "platform/Rahmen.h"

#include <memory>

class QLabel;
class QLineEdit;
class TVeoArtikel;

class TFrmArtikeldaten : public TVeRahmen
{
    Q_OBJECT

public:
    explicit TFrmArtikeldaten(QWidget* parent = nullptr);
    ~TFrmArtikeldaten() override;

    // Focuses the description, keeps the reference and fills the fields (a
    // price below 0.1 shows empty).
    void ArtikelAnzeigen(TVeoArtikel* artikel);
    // False after the message when the price is no number; the article then
    // keeps its values.
    bool ArtikelUebernehmen();

    QLabel* m_LblBezeichnung;
    QLineEdit* m_EdtBezeichnung;
    QLabel* m_lblPreis;
    QLineEdit* m_EdtPreis;

    TVeoArtikel* Artikel = nullptr; // not owned

private:
    void EdtPreisChange();

    std::unique_ptr<TVeoCheck> m_Check;
};
