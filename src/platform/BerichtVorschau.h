#pragma once
// The on-screen preview of a report: its pages one below the other in a
// scrolling view, each drawn by the report renderer when it comes into
// sight. The first page shows at once; the rest is laid out in small pieces
// between the window's events, so the view can be scrolled, zoomed and
// printed meanwhile while the page count grows. Printing and "Als PDF
// speichern" start a new run of the report (date and figures of then),
// after the preview's own run has ended.
//
// Keys: Bild auf/ab (page), Pos1/Ende (first/last page), Strg+P (print),
// Strg+S (PDF), + and - (zoom), Esc (close).

#include "platform/Bericht.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

class TBerichtVorschau : public QDialog
{
    Q_OBJECT

public:
    using Lauf = std::function<std::unique_ptr<TBerichtQuelle>()>;

    // Starts the preview's run at once, lays out its first page.
    explicit TBerichtVorschau(Lauf lauf, QWidget* eltern = nullptr);
    ~TBerichtVorschau() override;

    // Pages laid out so far; whether the layout has ended.
    int seitenAnzahl() const { return static_cast<int>(m_Seiten.size()); }
    bool fertig() const { return !m_Quelle; }
    // The page in the middle of the view (from 0); scrolls to a page.
    int aktuelleSeite() const;
    void zurSeite(int seite);
    // Screen pixels per point of the page (1: its real size).
    double zoom() const { return m_Zoom; }
    const TBerichtSeite& seite(int i) const { return m_Seiten.at(static_cast<size_t>(i)); }
    // Lays out all remaining pages now.
    void allesSetzen();

signals:
    // A page was drawn for the screen.
    void seiteGezeichnet(int seite);

private:
    class Flaeche;

    void weiterSetzen();
    bool eineSeiteSetzen();
    void anzeigen();
    void zoomen(double faktor);
    void drucken();
    void pdfSpeichern();
    void tasten();

    Lauf m_Lauf;
    std::unique_ptr<TBerichtQuelle> m_Quelle; // the preview's run; none when laid out
    std::vector<TBerichtSeite> m_Seiten;
    QString m_Titel;
    QString m_DateiName;
    double m_BreiteMm;
    double m_HoeheMm;
    double m_Zoom = 1.0;
    bool m_Gezeichnet = false; // the first page has been shown

    QScrollArea* m_Ansicht;
    Flaeche* m_Flaeche;
    QTimer* m_Setzen;
    QLabel* m_LblSeite;
    QLabel* m_LblZoom;
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnPdf;
    QPushButton* m_BtnKleiner;
    QPushButton* m_BtnGroesser;
    QPushButton* m_BtnSchliessen;
};
