/*
 * A frame that edits one person's initials, address and contact fields. PersonAnzeigen fills the
 * fields and keeps the pointer to that person. PersonUebernehmen writes the trimmed texts back
 * into that same person and does nothing while Person is null, so it only has effect after
 * PersonAnzeigen. KontaktPruefen checks phone and e-mail and, on the first failure, returns the
 * error text with focus on the faulty field.
 */
#include "VefAdressdaten.h"

#include "data/VeoAnbieterVerwaltung.h"
#include "data/VeoPersonenListe.h"
#include "masterdata/VeoCheck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

TFrmAdressdaten::TFrmAdressdaten(QWidget* parent) : TVeRahmen(parent)
{
    // Created in the order of the layout's declaration: the required-field
    // check walks the labels in this order.
    m_GrpInitialen = new QGroupBox(this);
    m_GrpInitialen->setObjectName(QStringLiteral("m_GrpInitialen"));
    m_EdtInitialen = new QLineEdit(m_GrpInitialen);
    m_EdtInitialen->setObjectName(QStringLiteral("m_EdtInitialen"));
    m_LblInitialen = new QLabel(QStringLiteral("*&Initialen"), m_GrpInitialen);
    m_LblInitialen->setObjectName(QStringLiteral("m_LblInitialen"));
    m_GrpAdressdaten = new QGroupBox(QStringLiteral("Adressdaten"), this);
    m_GrpAdressdaten->setObjectName(QStringLiteral("m_GrpAdressdaten"));
    m_LblVorname = new QLabel(QStringLiteral("&Vorname"), m_GrpAdressdaten);
    m_LblVorname->setObjectName(QStringLiteral("m_LblVorname"));
    m_EdtName = new QLineEdit(m_GrpAdressdaten);
    m_EdtName->setObjectName(QStringLiteral("m_EdtName"));
    m_LblName = new QLabel(QStringLiteral("&Name"), m_GrpAdressdaten);
    m_LblName->setObjectName(QStringLiteral("m_LblName"));
    m_LblStrasse = new QLabel(QStringLiteral("&Strasse"), m_GrpAdressdaten);
    m_LblStrasse->setObjectName(QStringLiteral("m_LblStrasse"));
    m_EdtStrasse = new QLineEdit(m_GrpAdressdaten);
    m_EdtStrasse->setObjectName(QStringLiteral("m_EdtStrasse"));
    m_LblPlz = new QLabel(QStringLiteral("&PLZ"), m_GrpAdressdaten);
    m_LblPlz->setObjectName(QStringLiteral("m_LblPlz"));
    m_EdtPlz = new QLineEdit(m_GrpAdressdaten);
    m_EdtPlz->setObjectName(QStringLiteral("m_EdtPlz"));
    m_LblOrt = new QLabel(QStringLiteral("O&rt"), m_GrpAdressdaten);
    m_LblOrt->setObjectName(QStringLiteral("m_LblOrt"));
    m_EdtOrt = new QLineEdit(m_GrpAdressdaten);
    m_EdtOrt->setObjectName(QStringLiteral("m_EdtOrt"));
    m_EdtVorname = new QLineEdit(m_GrpAdressdaten);
    m_EdtVorname->setObjectName(QStringLiteral("m_EdtVorname"));

    m_LblTelefon = new QLabel(QStringLiteral("&Telefon"), m_GrpAdressdaten);
    m_LblTelefon->setObjectName(QStringLiteral("m_LblTelefon"));
    m_EdtTelefon = new QLineEdit(m_GrpAdressdaten);
    m_EdtTelefon->setObjectName(QStringLiteral("m_EdtTelefon"));
    m_LblEMail = new QLabel(QStringLiteral("&E-Mail"), m_GrpAdressdaten);
    m_LblEMail->setObjectName(QStringLiteral("m_LblEMail"));
    m_EdtEMail = new QLineEdit(m_GrpAdressdaten);
    m_EdtEMail->setObjectName(QStringLiteral("m_EdtEMail"));

    // The name and address fields share one length limit, while phone and e-mail take the limits
    // their checks in TVeoAnbieterVerwaltung use.
    for (QLineEdit* feld :
         {m_EdtInitialen, m_EdtName, m_EdtStrasse, m_EdtPlz, m_EdtOrt, m_EdtVorname})
        feld->setMaxLength(TVeoCheck::TextLaenge);
    m_EdtTelefon->setMaxLength(TVeoAnbieterVerwaltung::kTelefonLaenge);
    m_EdtEMail->setMaxLength(TVeoAnbieterVerwaltung::kEMailLaenge);

    m_LblInitialen->setBuddy(m_EdtInitialen);
    m_LblVorname->setBuddy(m_EdtVorname);
    m_LblName->setBuddy(m_EdtName);
    m_LblStrasse->setBuddy(m_EdtStrasse);
    m_LblPlz->setBuddy(m_EdtPlz);
    m_LblOrt->setBuddy(m_EdtOrt);
    m_LblTelefon->setBuddy(m_EdtTelefon);
    m_LblEMail->setBuddy(m_EdtEMail);

    auto* initialen = new QVBoxLayout(m_GrpInitialen);
    initialen->addWidget(m_LblInitialen);
    initialen->addWidget(m_EdtInitialen);
    m_EdtInitialen->setFixedWidth(125);

    // First name and surname side by side, the street across, postcode and town.
    auto* adresse = new QGridLayout(m_GrpAdressdaten);
    adresse->addWidget(m_LblVorname, 0, 0);
    adresse->addWidget(m_LblName, 0, 1);
    adresse->addWidget(m_EdtVorname, 1, 0);
    adresse->addWidget(m_EdtName, 1, 1);
    adresse->addWidget(m_LblStrasse, 2, 0, 1, 2);
    adresse->addWidget(m_EdtStrasse, 3, 0, 1, 2);
    // A nested grid keeps postcode and town on one row; stretch on column 1 lets the town take the
    // spare width while the postcode stays at 95.
    auto* plzOrt = new QGridLayout;
    plzOrt->addWidget(m_LblPlz, 0, 0);
    plzOrt->addWidget(m_LblOrt, 0, 1);
    plzOrt->addWidget(m_EdtPlz, 1, 0);
    plzOrt->addWidget(m_EdtOrt, 1, 1);
    plzOrt->setColumnStretch(1, 1);
    adresse->addLayout(plzOrt, 4, 0, 1, 2);
    adresse->addWidget(m_LblTelefon, 5, 0);
    adresse->addWidget(m_LblEMail, 5, 1);
    adresse->addWidget(m_EdtTelefon, 6, 0);
    adresse->addWidget(m_EdtEMail, 6, 1);
    m_EdtVorname->setMinimumWidth(125);
    m_EdtName->setMinimumWidth(125);
    m_EdtStrasse->setMinimumWidth(260);
    m_EdtPlz->setFixedWidth(95);
    m_EdtOrt->setMinimumWidth(155);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(m_GrpInitialen);
    spalte->addWidget(m_GrpAdressdaten);

    // Explicit because Qt's default focus chain follows creation order, which here puts first name
    // after town; this chain follows the visual order instead.
    setTabOrder(m_EdtInitialen, m_EdtVorname);
    setTabOrder(m_EdtVorname, m_EdtName);
    setTabOrder(m_EdtName, m_EdtStrasse);
    setTabOrder(m_EdtStrasse, m_EdtPlz);
    setTabOrder(m_EdtPlz, m_EdtOrt);
    setTabOrder(m_EdtOrt, m_EdtTelefon);
    setTabOrder(m_EdtTelefon, m_EdtEMail);
}

// person must not be null, since it is dereferenced at once. The pointer is kept, and later edits
// are written into that same object.
void TFrmAdressdaten::PersonAnzeigen(TVeoPersonen* person)
{
    Person = person;
    m_EdtInitialen->setText(person->Initialen);
    m_EdtVorname->setText(person->Vorname);
    m_EdtName->setText(person->Name);
    m_EdtStrasse->setText(person->Strasse);
    m_EdtPlz->setText(person->Plz);
    m_EdtOrt->setText(person->Ort);
    m_EdtTelefon->setText(person->Telefon);
    m_EdtEMail->setText(person->EMail);
    m_EdtInitialen->setFocus(Qt::OtherFocusReason);
}

void TFrmAdressdaten::PersonUebernehmen()
{
    if (!Person)
        return;
    // Every field is overwritten, unchanged ones too, and surrounding blanks are dropped, so "
    // Meier " is stored as "Meier".
    Person->Initialen = m_EdtInitialen->text().trimmed();
    Person->Vorname = m_EdtVorname->text().trimmed();
    Person->Name = m_EdtName->text().trimmed();
    Person->Strasse = m_EdtStrasse->text().trimmed();
    Person->Plz = m_EdtPlz->text().trimmed();
    Person->Ort = m_EdtOrt->text().trimmed();
    Person->Telefon = m_EdtTelefon->text().trimmed();
    Person->EMail = m_EdtEMail->text().trimmed();
}

QString TFrmAdressdaten::KontaktPruefen()
{
    // Phone is checked before e-mail, and the first error stops the loop. An empty result means
    // both passed, judged on the same trimmed text that PersonUebernehmen stores.
    for (auto [feld, pruefen] : {std::pair{m_EdtTelefon, &TVeoAnbieterVerwaltung::TelefonFehler},
                                 std::pair{m_EdtEMail, &TVeoAnbieterVerwaltung::EMailFehler}}) {
        const QString fehler = pruefen(feld->text().trimmed());
        if (!fehler.isEmpty()) {
            // Focus and selection land on the faulty field, so the user can retype it at once.
            feld->setFocus(Qt::OtherFocusReason);
            feld->selectAll();
            return fehler;
        }
    }
    return QString();
}
