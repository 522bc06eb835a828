#pragma once
// The files an organiser hands out to vendors: the templates of their
// article lists and their labels as PDF, to print at home. Asks for the
// vendors (several or all) and the folder, writes with progress that can
// be cancelled, and says what it wrote; failures are shown (Meldung.h).

#include <QObject>

#include <memory>

class QWidget;
class TVeDlgEtikettenAnbieter;
class TVeoArtikelBestand;
class TVeoDatenbank;
class TVeoPersonenListe;
class TVepQrEtikettenReport;

class TVeAnbieterDateien
{
public:
    // eltern: the window the dialogs belong to; report: the label report
    // (not owned, it must outlive this).
    TVeAnbieterDateien(QWidget* eltern, TVepQrEtikettenReport& report);
    ~TVeAnbieterDateien();

    void VorlagenSchreiben(TVeoPersonenListe& anbieter);
    // On a shared server the vendors and articles are brought up to date
    // first, so that the labels of articles registered at another desk are
    // in the files.
    void EtikettenPdfSchreiben(TVeoDatenbank& db, TVeoPersonenListe& anbieter,
                               TVeoArtikelBestand& artikel, int32_t boersenNummer);

private:
    QWidget* m_Eltern;               // not owned
    TVepQrEtikettenReport& m_Report; // not owned
    std::unique_ptr<TVeDlgEtikettenAnbieter> m_Dlg;
};
