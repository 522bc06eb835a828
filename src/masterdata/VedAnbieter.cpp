/*
 * Vendor entry dialog on TDlgBasisErfassen: it adds the address frame to the content and a picture
 * to the button column. Ausfuehren keeps the person before the base runs the dialog in the mode of
 * its Status, so that FormShow can fill the frame and FormCloseQuery can check it and write it
 * back.
 */
#include "VedAnbieter.h"

#include "data/VeoPersonenListe.h"
#include "masterdata/VefAdressdaten.h"
#include "platform/Meldung.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TVeDlgAnbieter::TVeDlgAnbieter(QWidget* parent) : TDlgBasisErfassen(parent)
{
    m_FrmAdressdaten = new TFrmAdressdaten(this);
    m_FrmAdressdaten->setObjectName(QStringLiteral("m_FrmAdressdaten"));
    Inhalt()->addWidget(m_FrmAdressdaten);
    m_ImgPersonen = new QLabel(this);
    m_ImgPersonen->setObjectName(QStringLiteral("m_ImgPersonen"));
    m_ImgPersonen->setPixmap(QIcon(QStringLiteral(":/bilder/personen.svg")).pixmap(32, 32));
    m_ImgPersonen->setAlignment(Qt::AlignCenter);
    // Inserted before the column's last item rather than appended.
    Knopfspalte()->insertWidget(Knopfspalte()->count() - 1, m_ImgPersonen);
    // Tab leads from the last address field to OK, then Abbrechen, then "&Weitere erfassen...".
    setTabOrder(m_FrmAdressdaten->m_EdtEMail, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
    setTabOrder(m_BtnAbbrechen, m_BtnWeitere);
}

int TVeDlgAnbieter::Ausfuehren(TVeoPersonen* person)
{
    m_Person = person;
    return TDlgBasisErfassen::Ausfuehren(person->Status);
}

void TVeDlgAnbieter::BeschriftungenSetzen()
{
    m_BeschriftungNeu = QStringLiteral("Anbieter erfassen");
    m_BeschriftungGeaendert = QStringLiteral("Anbieter bearbeiten");
    m_BeschriftungKopie = QStringLiteral("Anbieter kopieren");
}

void TVeDlgAnbieter::FormShow()
{
    TDlgBasisErfassen::FormShow();
    if (m_Person)
        m_FrmAdressdaten->PersonAnzeigen(m_Person);
}

bool TVeDlgAnbieter::FormCloseQuery(int ergebnis)
{
    if (!TDlgBasisErfassen::FormCloseQuery(ergebnis))
        return false;
    // Cancelling closes without checking, and PersonUebernehmen is not called, so the person keeps
    // its old data.
    if (ergebnis == mrAbbrechen)
        return true;
    // An empty text means the contact data passed; any other text is shown and the dialog stays
    // open.
    const QString kontakt = m_FrmAdressdaten->KontaktPruefen();
    if (!kontakt.isEmpty()) {
        MeldungFehler(kontakt);
        return false;
    }
    m_FrmAdressdaten->PersonUebernehmen();
    return true;
}
