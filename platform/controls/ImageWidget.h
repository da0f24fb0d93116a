#ifndef QUORIX_PLATFORM_CONTROLS_IMAGEWIDGET_H
#define QUORIX_PLATFORM_CONTROLS_IMAGEWIDGET_H

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

class TBitmap;

// The window of an image control. It keeps a screen copy of what it shows:
// the bitmap stretched to the widget's size, with whatever the canvas drew on
// top. Canvas drawing changes the screen copy and repaints only the touched
// strips; showing the widget or loading a new picture draws the bitmap over
// the copy again. While it holds no picture it shows black, and has a screen
// copy only once the canvas draws on it.
class ImageWidget : public QWidget {
public:
    struct MouseHandlers {
        std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, Qt::MouseButtons, QPoint)> press;
        std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, Qt::MouseButtons, QPoint)> release;
        std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, Qt::MouseButtons, QPoint)> doubleClick;
        std::function<void(Qt::KeyboardModifiers, Qt::MouseButtons, QPoint)> move;
        std::function<void()> click;
    };

    explicit ImageWidget(const TBitmap& bitmap);

    void SetMouseHandlers(MouseHandlers handlers) { handlers_ = std::move(handlers); }

    // Draws the bitmap over the screen copy and repaints the whole widget.
    void RefreshFromBitmap();
    // The copy the canvas draws on, made at the widget's size when there is none.
    QImage& ScreenCopy();
    // The canvas changed these pixels of the screen copy: they are painted at once.
    void Touched(const QRect& strip);

    // Coordinates of the program (origin at the lower-left pixel, y up).
    QPoint ToProgram(QPoint widgetPoint) const { return {widgetPoint.x(), height() - 1 - widgetPoint.y()}; }
    int ToWidgetY(std::int32_t programY) const { return height() - 1 - programY; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void BuildScreenCopy();

    const TBitmap& bitmap_;
    QImage screen_;
    MouseHandlers handlers_;
    QPoint pressPosition_;
    bool clickPending_ = false;
    bool inDoubleClick_ = false;
};

#endif
