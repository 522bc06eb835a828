/*
 * Dialog that starts a bazaar: its title, its date and the levies, as a percentage of takings
 * and/or an amount per vendor. Ausfuehren keeps the target info and runs the dialog modally.
 * FormShow resets every field on each opening. The check boxes enable their inputs, and every
 * change rewrites the summary label. On OK, FormCloseQuery validates the amount and only then
 * writes the values into the info.
 */
#include "VedBoersenStart.h"

#include "data/VeoBoersenInfo.h"
#include "data/VeoFormat.h"
#include "platform/Uhr.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

TVeDlgBoersenStart::TVeDlgBoersenStart(QWidget* parent) : TVeDlgBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("Börse starten"));

    m_GrpDatumTitel = new QGroupBox(QStringLiteral("Börsendaten"), this);
    m_GrpDatumTitel->setObjectName(QStringLiteral("m_GrpDatumTitel"));
    auto* daten = new QVBoxLayout(m_GrpDatumTitel);
    m_LblTitel = new QLabel(QStringLiteral("&Name der Börse"), m_GrpDatumTitel);
    m_LblTitel->setObjectName(QStringLiteral("m_LblTitel"));
    m_EdtTitel = new QLineEdit(m_GrpDatumTitel);
    m_EdtTitel->setObjectName(QStringLiteral("m_EdtTitel"));
    // The title is limited to TVeoCheck::TextLaenge characters.
    m_EdtTitel->setMaxLength(TVeoCheck::TextLaenge);
    m_LblDatum = new QLabel(QStringLiteral("&Datum der Börse"), m_GrpDatumTitel);
    m_LblDatum->setObjectName(QStringLiteral("m_LblDatum"));
    m_DtpDatum = new QDateEdit(m_GrpDatumTitel);
    m_DtpDatum->setObjectName(QStringLiteral("m_DtpDatum"));
    m_DtpDatum->setCalendarPopup(true);
    // The date is shown in the current locale's short format.
    m_DtpDatum->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_LblTitel->setBuddy(m_EdtTitel);
    m_LblDatum->setBuddy(m_DtpDatum);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_LblTitel, m_EdtTitel, m_LblDatum, m_DtpDatum})
        daten->addWidget(w);

    m_GrpAbgaben = new QGroupBox(QStringLiteral("Abgaben"), this);
    m_GrpAbgaben->setObjectName(QStringLiteral("m_GrpAbgaben"));
    auto* abgaben = new QVBoxLayout(m_GrpAbgaben);
    // Two independent check boxes: both levies may be set, and then both apply.
    m_ChkPozent = new QCheckBox(QStringLiteral("A&bgaben in %"), m_GrpAbgaben);
    m_ChkPozent->setObjectName(QStringLiteral("m_ChkPozent"));
    m_SpeAbgabenProzent = new QSpinBox(m_GrpAbgaben);
    m_SpeAbgabenProzent->setObjectName(QStringLiteral("m_SpeAbgabenProzent"));
    // The percentage is limited to 0 to 100.
    m_SpeAbgabenProzent->setRange(0, 100);
    m_ChkBetrag = new QCheckBox(QStringLiteral("Ab&gaben als Betrag"), m_GrpAbgaben);
    m_ChkBetrag->setObjectName(QStringLiteral("m_ChkBetrag"));
    m_EdtBetrag = new QLineEdit(m_GrpAbgaben);
    m_EdtBetrag->setObjectName(QStringLiteral("m_EdtBetrag"));
    m_LblAbgaben = new QLabel(m_GrpAbgaben);
    m_LblAbgaben->setObjectName(QStringLiteral("m_LblAbgaben"));
    // Room for the longest text from the start ("sFr." is the longest
    // currency): the dialog keeps its size while the levies are typed.
    m_LblAbgaben->setMinimumSize(m_LblAbgaben->fontMetrics().horizontalAdvance(
                                     QStringLiteral("und sFr. 99999.90 je Anbieter")),
                                 3 * m_LblAbgaben->fontMetrics().lineSpacing());
    m_LblAbgaben->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ChkPozent, m_SpeAbgabenProzent, m_ChkBetrag,
                                                      m_EdtBetrag, m_LblAbgaben})
        abgaben->addWidget(w);
    Inhalt()->addWidget(m_GrpDatumTitel);
    Inhalt()->addWidget(m_GrpAbgaben);

    m_ImgBoerseStart = new QLabel(this);
    m_ImgBoerseStart->setObjectName(QStringLiteral("m_ImgBoerseStart"));
    m_ImgBoerseStart->setPixmap(QIcon(QStringLiteral(":/bilder/boerse_start.svg")).pixmap(32, 32));
    m_ImgBoerseStart->setAlignment(Qt::AlignCenter);
    // The image goes in before the last item of the button column.
    Knopfspalte()->insertWidget(Knopfspalte()->count() - 1, m_ImgBoerseStart);

    // clicked fires only on user clicks, not on setChecked, so FormShow has to call
    // EingabenAktivieren itself after the reset.
    connect(m_ChkPozent, &QCheckBox::clicked, this, [this] { EingabenAktivieren(); });
    connect(m_ChkBetrag, &QCheckBox::clicked, this, [this] { EingabenAktivieren(); });
    // The text is filtered first, and the summary is then built from the filtered text.
    connect(m_EdtBetrag, &QLineEdit::textChanged, this, [this] {
        TVeoCheck::EingabeFiltern(m_EdtBetrag, true);
        AbgabenZeigen();
    });
    connect(m_SpeAbgabenProzent, &QSpinBox::valueChanged, this, [this] { AbgabenZeigen(); });
    // The filter catches Tab and Backtab in the date field; see eventFilter.
    m_DtpDatum->installEventFilter(this);

    setTabOrder(m_EdtTitel, m_DtpDatum);
    setTabOrder(m_DtpDatum, m_ChkPozent);
    setTabOrder(m_ChkPozent, m_SpeAbgabenProzent);
    setTabOrder(m_SpeAbgabenProzent, m_ChkBetrag);
    setTabOrder(m_ChkBetrag, m_EdtBetrag);
    setTabOrder(m_EdtBetrag, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnAbbrechen);
}

int TVeDlgBoersenStart::Ausfuehren(TVeoBoersenInfo& info)
{
    // Kept for DatenUebernehmen, so the info must outlive exec.
    BoersenInfo = &info;
    return exec();
}

void TVeDlgBoersenStart::FormShow()
{
    // The reset comes first, so the inputs are enabled according to the unchecked boxes: both are
    // disabled and the label reads "Keine Abgaben".
    FelderZuruecksetzen();
    EingabenAktivieren();
    m_EdtTitel->setFocus(Qt::OtherFocusReason);
}

void TVeDlgBoersenStart::FelderZuruecksetzen()
{
    m_EdtTitel->clear();
    m_DtpDatum->setDate(Uhr::jetzt().date());
    m_SpeAbgabenProzent->setValue(0);
    // The amount starts as the price text of 0.
    m_EdtBetrag->setText(TVeoFormat().PreisText(0.0));
    m_ChkPozent->setChecked(false);
    m_ChkBetrag->setChecked(false);
}

void TVeDlgBoersenStart::EingabenAktivieren()
{
    m_SpeAbgabenProzent->setEnabled(m_ChkPozent->isChecked());
    m_EdtBetrag->setEnabled(m_ChkBetrag->isChecked());
    AbgabenZeigen();
}

void TVeDlgBoersenStart::AbgabenZeigen()
{
    // One levy a line, so that the text never wraps inside an amount.
    QStringList abgaben;
    // Listed only when the box is checked and the value is above 0. For example, 10 gives "10 %
    // der Einnahmen".
    if (m_ChkPozent->isChecked() && m_SpeAbgabenProzent->value() > 0)
        abgaben.append(QStringLiteral("%1 % der Einnahmen").arg(m_SpeAbgabenProzent->value()));
    double betrag = 0.0;
    // An amount that does not read as a number, or is 0 or less, is left out. With both levies the
    // label reads "Abgaben in Kraft:", then the percentage line, then "und …" with the amount per
    // vendor.
    if (m_ChkBetrag->isChecked() &&
        TVeoFormat::DezimalzahlLesen(m_EdtBetrag->text().trimmed(), betrag) && betrag > 0.0)
        abgaben.append(QStringLiteral("%1 je Anbieter").arg(TVeoFormat().BetragText(betrag)));
    m_LblAbgaben->setText(abgaben.isEmpty() ? QStringLiteral("Keine Abgaben")
                                            : QStringLiteral("Abgaben in Kraft:\n") +
                                                  abgaben.join(QStringLiteral("\nund ")));
}

bool TVeDlgBoersenStart::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // A date field walks through its day, month and year with Tab; here Tab
    // goes on to the levies, as everywhere else in the dialog.
    if (ziel == m_DtpDatum && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Tab || taste == Qt::Key_Backtab) {
            // true moves forward for Tab, false moves back for Backtab. Returning true keeps the
            // key from the date field.
            focusNextPrevChild(taste == Qt::Key_Tab);
            return true;
        }
    }
    // All other events go to the base dialog.
    return TVeDlgBaseDialog::eventFilter(ziel, ereignis);
}

bool TVeDlgBoersenStart::FormCloseQuery(int ergebnis)
{
    if (!TVeDlgBaseDialog::FormCloseQuery(ergebnis))
        return false;
    // Cancel skips validation and leaves the info untouched.
    if (ergebnis == mrAbbrechen)
        return true;
    double betrag = 0.0;
    // The amount is checked only when its box is set; otherwise betrag stays 0. A failed check
    // keeps the dialog open.
    if (m_ChkBetrag->isChecked() && !TVeoCheck::BetragPruefen(m_EdtBetrag, 0.0, betrag))
        return false;
    // Written only after every check has passed.
    DatenUebernehmen(betrag);
    return true;
}

void TVeDlgBoersenStart::DatenUebernehmen(double betrag)
{
    // Without a prior Ausfuehren there is no target, and nothing is written.
    if (!BoersenInfo)
        return;
    // An unchecked levy is stored as 0, whatever its input still shows.
    BoersenInfo->AbgabeProzent = m_ChkPozent->isChecked() ? m_SpeAbgabenProzent->value() : 0;
    BoersenInfo->AbgabeBetrag = m_ChkBetrag->isChecked() ? betrag : 0.0;
    BoersenInfo->Titel = m_EdtTitel->text().trimmed();
    // The date is stored in the form AlsDatum gives.
    BoersenInfo->BoersenDatum = TVeoFormat::AlsDatum(m_DtpDatum->date());
}
