#include "TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

TestMeldungen::TestMeldungen()
{
    m_Vorher = Meldungen::installiert();
    Meldungen::setzen(this);
}

TestMeldungen::~TestMeldungen()
{
    Meldungen::setzen(m_Vorher);
}

Antwort TestMeldungen::zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe)
{
    Eintraege.append({art, text, knoepfe});
    if (knoepfe == Knoepfe::Ok)
        return Antwort::Ok; // the prepared answers are for questions
    return m_Antworten.isEmpty() ? Antwort::Ja : m_Antworten.takeFirst();
}

QStringList TestMeldungen::Texte() const
{
    QStringList t;
    for (const Eintrag& e : Eintraege)
        t.append(e.Text);
    return t;
}

QStringList TestMeldungen::Abholen()
{
    const QStringList t = Texte();
    Eintraege.clear();
    return t;
}

namespace {

struct ScannerAuftrag
{
    QPointer<QWindow> fenster;
    QString text;
    int naechstes = 0;
    int abstand = 8;
};

ScannerAuftrag* g_Scanner = nullptr;
QElapsedTimer g_LetzteTaste; // of the scan before
// A person moves the scanner from one label to the next: 100 ms at least.
constexpr qint64 kEtikettAbstandMs = 120;

void scannerSchritt()
{
    ScannerAuftrag* a = g_Scanner;
    if (!a)
        return;
    if (a->naechstes >= a->text.size() || !a->fenster) {
        delete a;
        g_Scanner = nullptr;
        return;
    }
    const QChar z = a->text.at(a->naechstes++);
    // The next key is scheduled first: this one may open a nested event loop.
    QTimer::singleShot(a->abstand, Qt::PreciseTimer, qApp, scannerSchritt);
    g_LetzteTaste.start();
    if (z == QLatin1Char('\n'))
        QTest::keyClick(a->fenster.data(), Qt::Key_Return);
    else
        QTest::keyClick(a->fenster.data(), z.toLatin1());
}

} // namespace

void ScannerStarten(QWindow* fenster, const QString& text, int msProZeichen)
{
    delete g_Scanner;
    g_Scanner = new ScannerAuftrag{fenster, text, 0, msProZeichen};
    const qint64 seither = g_LetzteTaste.isValid() ? g_LetzteTaste.elapsed() : kEtikettAbstandMs;
    QTimer::singleShot(int(qMax<qint64>(0, kEtikettAbstandMs - seither)), Qt::PreciseTimer, qApp,
                       scannerSchritt);
}

bool ScannerFertig()
{
    return g_Scanner == nullptr;
}

void ScannerTippen(QWindow* fenster, const QString& text, int msProZeichen)
{
    ScannerStarten(fenster, text, msProZeichen);
    QTRY_VERIFY_WITH_TIMEOUT(ScannerFertig(), 10000);
}

void BeiNaechstemDialog(const char* klasse, std::function<void(QWidget*)> aktion, int timeoutMs)
{
    auto* uhr = new QTimer(qApp);
    auto verbleibend = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(uhr, &QTimer::timeout, qApp, [uhr, verbleibend, klasse, aktion] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->inherits(klasse) && dialog->isVisible()) {
            uhr->stop();
            uhr->deleteLater();
            aktion(dialog);
        } else if (--*verbleibend <= 0) {
            uhr->stop();
            uhr->deleteLater();
            qWarning("BeiNaechstemDialog: kein Dialog %s erschienen", klasse);
        }
    });
    uhr->start(10);
}

void BeiAktivemDialog(const char* klasse, std::function<void(QWidget*)> aktion)
{
    BeiNaechstemDialog(klasse, [aktion](QWidget* dialog) {
        // The offscreen platform activates a window by an event queued when
        // it is shown. Under load the activation of the window that opened
        // the dialog can arrive after the dialog's own, and the keys meant
        // for the dialog then reach the window behind it, which no window
        // manager allows while a modal dialog is open. So the dialog is
        // activated until it stays the active window.
        QDeadlineTimer frist(5000);
        while (!frist.hasExpired()) {
            if (QTest::qWaitForWindowActive(dialog, 200)) {
                QTest::qWait(50);
                if (dialog->isActiveWindow())
                    break;
            }
            dialog->activateWindow();
        }
        aktion(dialog);
    });
}

void FensterTaste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mod)
{
    QTest::keyClick(fenster->windowHandle(), key, mod);
}

void ImFokusTaste(Qt::Key key, Qt::KeyboardModifiers mod)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key, mod);
}

void Klicken(QAbstractButton* knopf)
{
    const QPoint punkt =
        qobject_cast<QCheckBox*>(knopf) ? QPoint(6, knopf->height() / 2) : knopf->rect().center();
    QTest::mouseClick(knopf, Qt::LeftButton, {}, punkt);
}

void BildAblegen(QWidget* fenster, const QString& name)
{
    const QString ordner = qEnvironmentVariable("VEK_DOKUMENTE");
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    fenster->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
