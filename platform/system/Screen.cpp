/*
 * Each function reports the primary screen's full geometry, or 0 when the application has no
 * primary screen.
 */
#include "system/Screen.h"

#include <QGuiApplication>
#include <QScreen>

std::int32_t ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

std::int32_t ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}
