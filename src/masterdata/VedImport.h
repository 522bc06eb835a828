#pragma once
// The imports of lists that come in as spreadsheets, each a preview before
// anything is written: TVeDlgArtikelImport for the vendors' article lists
// (one file, several, or a folder of them), TVeDlgAnbieterImport for a
// registration list of vendors. "&Importieren" writes the good rows in one
// transaction (TVeoArtikelImport, TVeoAnbieterImport); Abbrechen writes
// nothing.

#include "data/VeoImport.h"
#include "masterdata/VedBaseDialog.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class TVeDlgAnbieter;
class TVeDlgAnbieterWahl;
class TVeListenAnsicht;
class TVeoArtikelBestand;

class TVeDlgArtikelImport : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    // anbieterEingabe: the vendor entry dialog the vendor chooser uses, not owned.
    explicit TVeDlgArtikelImport(TVeDlgAnbieter& anbieterEingabe, QWidget* parent = nullptr);
    ~TVeDlgArtikelImport() override;

    // Opens empty on the active bazaar's tables (not owned); 1 after an
    // import, 2 when nothing was written.
    int Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& personen, TVeoArtikelBestand& artikel,
                   TVeoBoersenInfo& info);

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    void dateienWaehlen();
    void ordnerWaehlen();
    // Checks the files anew (progress, can be cancelled: the list then
    // stays as it was).
    void pruefen(const QStringList& pfade);
    void anbieterZuordnen();
    void fehlerlisteSpeichern();
    void dateienZeigen();
    void zeilenZeigen();
    void summeZeigen();
    // Asks once about the lists imported before whether they are imported
    // again.
    void wiederholteKlaeren();
    TVeoImportDatei* gewaehlteDatei();

    TVeoDatenbank* m_Db = nullptr;           // not owned
    TVeoPersonenListe* m_Personen = nullptr; // not owned
    TVeoArtikelBestand* m_Artikel = nullptr; // not owned
    TVeoBoersenInfo* m_Info = nullptr;       // not owned
    std::unique_ptr<TVeoArtikelImport> m_Import;
    std::vector<TVeoImportDatei> m_Dateien;
    std::unique_ptr<TVeDlgAnbieterWahl> m_DlgAnbieterWahl;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblDateien;
    TVeListenAnsicht* m_LivDateien;
    QLabel* m_LblZeilen;
    TVeListenAnsicht* m_LivZeilen;
    QLabel* m_LblSumme;
    QPushButton* m_BtnDateien;
    QPushButton* m_BtnOrdner;
    QPushButton* m_BtnAnbieter;
    QPushButton* m_BtnFehlerliste;
};

class TVeDlgAnbieterImport : public TVeDlgBaseDialog
{
    Q_OBJECT

public:
    explicit TVeDlgAnbieterImport(QWidget* parent = nullptr);
    ~TVeDlgAnbieterImport() override;

    // Opens empty on the vendor list (not owned); 1 after an import.
    int Ausfuehren(TVeoDatenbank& db, TVeoPersonenListe& personen);

protected:
    void FormShow() override;
    bool FormCloseQuery(int ergebnis) override;

private:
    void dateiWaehlen();
    void zeilenZeigen();

    TVeoDatenbank* m_Db = nullptr;           // not owned
    TVeoPersonenListe* m_Personen = nullptr; // not owned
    std::unique_ptr<TVeoAnbieterImport> m_Import;
    TVeoAnbieterImportDatei m_Datei;

    // Components, owned through their Qt parent; each carries its member's
    // name as object name.
    QLabel* m_LblZeilen;
    TVeListenAnsicht* m_LivZeilen;
    QCheckBox* m_CbAktualisieren;
    QLabel* m_LblSumme;
    QPushButton* m_BtnDatei;
};
