#ifndef QUORIX_PLATFORM_CONTROLS_CLICKFILTER_H
#define QUORIX_PLATFORM_CONTROLS_CLICKFILTER_H

#include <QObject>

#include <functional>

// Reports a click of mouse button 1 on a widget that has no click signal of its
// own: a press and a release inside it.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* watched, std::function<void()> onClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

#endif
