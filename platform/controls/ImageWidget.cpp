#include "controls/ImageWidget.h"

#include "controls/ComponentWidgets.h"
#include "controls/TBitmap.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

ImageWidget::ImageWidget(const TBitmap& bitmap) : bitmap_(bitmap)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ImageWidget::RefreshFromBitmap()
{
    // Without a picture the widget is plain black, and a screen copy (a
    // megabyte at the preview's size) is made only when the canvas draws.
    if (bitmap_.Empty())
        screen_ = QImage();
    else
        BuildScreenCopy();
    update();
}

QImage& ImageWidget::ScreenCopy()
{
    if (screen_.size() != size())
        BuildScreenCopy();
    return screen_;
}

void ImageWidget::BuildScreenCopy()
{
    screen_ = QImage(size(), QImage::Format_RGB32);
    screen_.fill(Qt::black);
    if (!bitmap_.Empty() && !size().isEmpty()) {
        // Stretched to the widget in both directions, whatever the picture's proportions.
        QPainter painter(&screen_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), ImageOf(bitmap_));
    }
}

void ImageWidget::Touched(const QRect& strip)
{
    // Painted at once, one strip at a time: queued, the strips of an outline
    // would merge into a region of a rectangle or two per row, which costs more
    // to paint than the whole picture.
    repaint(strip);
}

void ImageWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (screen_.isNull() && bitmap_.Empty()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const QImage& screen = ScreenCopy();
    for (const QRect& rect : event->region())
        painter.drawImage(rect, screen, rect);
}

void ImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RefreshFromBitmap();
}

void ImageWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshFromBitmap();
}

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Only button 1 makes clicks; another button pressed meanwhile leaves its click alone.
    if (event->button() == Qt::LeftButton) {
        pressPosition_ = position;
        clickPending_ = true;
        inDoubleClick_ = false;
    }
    if (handlers_.press)
        handlers_.press(event->button(), event->modifiers(), event->buttons(), ToProgram(position));
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (handlers_.release)
        handlers_.release(event->button(), event->modifiers(), event->buttons(), ToProgram(position));
    if (event->button() != Qt::LeftButton)
        return;
    // A click is a press and release of button 1 with no drag between them;
    // the release that ends a double click is no click of its own.
    const bool click = clickPending_ && !inDoubleClick_;
    clickPending_ = false;
    inDoubleClick_ = false;
    if (click && handlers_.click)
        handlers_.click();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        inDoubleClick_ = true;
        clickPending_ = false;
    }
    if (handlers_.doubleClick)
        handlers_.doubleClick(event->button(), event->modifiers(), event->buttons(),
                              ToProgram(event->position().toPoint()));
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (clickPending_ && (position - pressPosition_).manhattanLength() >= QApplication::startDragDistance())
        clickPending_ = false;
    if (handlers_.move)
        handlers_.move(event->modifiers(), event->buttons(), ToProgram(position));
}
