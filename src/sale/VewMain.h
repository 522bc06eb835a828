#pragma once
// The checkout window: the program's main window and the cashier's screen.
//
// It shows the current sale in large type with its subtotal, the bazaar's
// title and the checkout's state, and turns keys into commands: the digits of
// a scanned or typed article code go to the controller, six-digit numbers
// beginning with 9 are control codes (900001-900004), function keys, the
// toolbar and the menu run the other commands. It sees every key before the
// focused control does. It holds no sale data of its own.

#include "data/VeoFormat.h"
#include "sale/VeoController.h"

#include <QMainWindow>
#include <QTimer>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class TVeoPersonenListe;

// The windows the checkout window opens besides the controller's commands.
class TVeWinMainDialoge
{
public:
    virtual ~TVeWinMainDialoge() = default;
    virtual int AdministratorLogin() = 0;
    virtual int PasswortAendern() = 0;
    // Vendor overview: modus 0 to browse, 1 to start entering a new vendor.
    virtual void AnbieterUebersicht(int modus, TVeoPersonenListe& anbieter) = 0;
    virtual void ArtikelUebersicht(TVeoPersonenListe& anbieter, TVeoArtikelBestand& artikel,
                                   TVeoBoersenInfo& info) = 0;
    virtual void Einstellungen() = 0;
    virtual void Info() = 0;
};

class TVeWinMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TVeWinMain(QWidget* parent = nullptr);
    ~TVeWinMain() override;

    // Set once by the start-up, after the controller has been created.
    void ControllerSetzen(TVeoController* controller) { m_Controller = controller; }
    void DialogeSetzen(TVeWinMainDialoge* dialoge) { m_Dialoge = dialoge; }

    // Called by the controller.
    void ZustandSetzen(TVeZustand zustand);
    void VerkaufAnzeigen(bool abgeschlossen);
    void AnzeigeLeeren();

    // Components.
    QWidget* m_PanFUebersicht;
    QToolButton* m_BtnVerkaufAbschliessen;
    QToolButton* m_BtnQuittung;
    QToolButton* m_BtnAnbieterErfassen;
    QToolButton* m_BtnArtikel;
    QToolButton* m_BtnBoerseStart;
    QToolButton* m_BtnBoerseStop;
    QWidget* m_PanBoersenTitel;
    QLabel* m_LblBoersenTitel;
    QTreeWidget* m_LivArtikelliste;
    QTreeWidget* m_LivTotal;
    QLabel* m_StbStatusZustand; // first status panel
    QLabel* m_StbStatusZeit;    // second status panel
    QTimer m_TimZeit;
    QTimer m_TimEingabe;

    QAction* m_ActStartBoerse;
    QAction* m_ActAnbieterUebersicht;
    QAction* m_ActQuittungDrucken;
    QAction* m_ActAnbieterNeu;
    QAction* m_ActArtikelUebersicht;
    QAction* m_ActPasswortAendern;
    QAction* m_ActEndBoerse;
    QAction* m_ActEinstellungen;
    QAction* m_ActVerkaufAbschliessen;
    QAction* m_MnuBeenden;
    QAction* m_MnuInfo;

    TVeoFormat m_Format;
    QString m_Steuercode; // digits of a control code collected so far

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void komponentenAnlegen();
    void aktionenAnlegen();
    void menueAnlegen();
    QToolButton* knopfAnlegen(const QString& beschriftung, const QString& bild);

    void FormKeyDown(int taste);
    void FormKeyPress(QChar zeichen);
    void TimZeitTimer();
    void TimEingabeTimer();
    void SteuercodeAusfuehren(int64_t code);
    void ArtikelVerkaufen(QChar zeichen);

    void ActStartBoerseExecute();
    void ActAnbieterUebersichtExecute();
    void ActQuittungDruckenExecute();
    void ActAnbieterNeuExecute();
    void ActArtikelUebersichtExecute();
    void ActPasswortAendernExecute();
    void ActEndBoerseExecute();
    void ActEinstellungenExecute();
    void ActVerkaufAbschliessenExecute();
    void MnuInfoClick();

    void StatuszeileSetzen(TVeZustand zustand);
    void ZeitAnzeigen();
    void AbschliessenFokussieren();

    TVeoController* m_Controller = nullptr;
    TVeWinMainDialoge* m_Dialoge = nullptr;
    bool m_Gezeigt = false;
    bool m_CodeWirdGelesen = false;     // an article code is being read and looked up
    bool m_SchliessenAngefragt = false; // the window was to close meanwhile
};
