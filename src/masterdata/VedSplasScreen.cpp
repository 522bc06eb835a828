/*
 * Builds a borderless, always-on-top splash window holding one scaled image and shows a wait
 * cursor over it. It is centred on the primary screen when one exists.
 */
#include "VedSplasScreen.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TVeDlgSplash::TVeDlgSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    m_ImgSplash = new QLabel(this);
    m_ImgSplash->setObjectName(QStringLiteral("m_ImgSplash"));
    m_ImgSplash->setPixmap(QIcon(QStringLiteral(":/bilder/splash.svg")).pixmap(417, 281));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ImgSplash);
    setFixedSize(414, 281);
    setCursor(Qt::WaitCursor);
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->geometry().center() - rect().center());
}
