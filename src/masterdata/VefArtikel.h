#pragma once
// The two fields of an article: description and price (both required). The
// description takes as many characters as its column holds; the price field
// takes digits and the point (a typed comma becomes the point).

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
    // False after the message when the price is no amount from 0.10 to
    // 99999.90 (rounded to whole hundredths); the article then keeps its
    // values. Blanks at the ends of the description are not kept.
    bool ArtikelUebernehmen();

    TVeoArtikel* Artikel = nullptr; // not owned

private:
    void EdtPreisChange();

    std::unique_ptr<TVeoCheck> m_Check;

    // The entry dialog that embeds the frame sets its tab order.
    friend class TVeDlgArtikel;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblBezeichnung;
    QLineEdit* m_EdtBezeichnung;
    QLabel* m_lblPreis;
    QLineEdit* m_EdtPreis;
};
