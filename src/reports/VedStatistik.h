#pragma once
// "Statistik": the statistics of a bazaar as the pages that print, in a
// scrolling view; "&Drucken" prints them on the default printer, "Als
// &PDF speichern..." writes them to a file the user chooses,
// "&Aktualisieren" (F5) reads the tables anew, "&Schliessen" (Escape)
// closes. Auffrischen() reads anew from outside too, e.g. when another till
// has sold. What it reads stays apart from the controller's lists.

#include "data/VeoDatenBank.h"
#include "data/VeoStatistik.h"
#include "platform/Bericht.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TVeQrpStatistik;

class TVeDlgStatistik : public QDialog
{
    Q_OBJECT

public:
    explicit TVeDlgStatistik(QWidget* parent = nullptr);
    ~TVeDlgStatistik() override;

    // Shows the statistics of bazaar boersenNummer modally (0: the active
    // one, else the newest). Nothing is shown when the tables cannot be
    // read or hold no bazaar (after the message).
    int Ausfuehren(TVeoDatenbank& db, int32_t boersenNummer = 0);

    // The document shown now (for checks); empty before the first showing.
    const TBerichtDokument& Dokument() const { return m_Dokument; }

public slots:
    // Reads the figures anew and redraws the pages; while the dialog is
    // not shown, nothing. A failure is reported once, until a read works
    // again; the pages then stay as they were.
    void Auffrischen();

private:
    // The figures anew; false with *fehler filled when the tables could not
    // be read, or with it left empty when they hold no bazaar.
    bool lesen(TVeoFehler* fehler);
    void seitenZeigen();
    void BtnDruckenClick();
    void BtnPdfClick();
    QPushButton* knopf(const char* name, const QString& text);

    TVeoDatenbank* m_Db = nullptr; // not owned
    TVeoBoersenZeile m_Boerse;
    std::unique_ptr<TVeoStatistik> m_Statistik;
    std::unique_ptr<TVeQrpStatistik> m_Report;
    TBerichtDokument m_Dokument;
    bool m_Gestoert = false; // the last read failed (reported)

    // Components, owned through their Qt parent.
    QScrollArea* m_ScrSeiten;
    QWidget* m_Seiten;
    QVBoxLayout* m_SeitenLayout;
    QLabel* m_LblStand;
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnPdf;
    QPushButton* m_BtnAktualisieren;
    QPushButton* m_BtnSchliessen;
};
