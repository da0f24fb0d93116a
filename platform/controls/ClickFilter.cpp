/*
 * Installs itself as an event filter on the watched widget, then calls the handler when a
 * left-button press is followed by a left-button release inside the widget's rectangle.
 */
#include "controls/ClickFilter.h"

#include <QMouseEvent>
#include <QWidget>

ClickFilter::ClickFilter(QObject* watched, std::function<void()> onClick) : onClick_(std::move(onClick))
{
    watched->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease && pressed_) {
        pressed_ = false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
            onClick_();
    }
    // Returning false lets the widget still handle every event itself.
    return false;
}
