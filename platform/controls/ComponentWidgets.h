#ifndef QUORIX_PLATFORM_CONTROLS_COMPONENTWIDGETS_H
#define QUORIX_PLATFORM_CONTROLS_COMPONENTWIDGETS_H

#include <QImage>
#include <QWidget>

#include <vector>

class QRadioButton;
class TBitmap;
class TControl;
class TRadioGroup;

// The Qt side of the component classes, for the platform and its tests; the
// frontend never sees it. The classes' headers name no Qt type: they hold
// these parts by pointer, and what reaches the Qt objects is here.

struct TControlWidget {
    QWidget* widget;   // owned by its Qt parent; the form owns the top of the tree
};

// The widgets that the Tab key visits, in order.
struct TFocusChain {
    std::vector<QWidget*> widgets;
};

struct TBitmapImage {
    QImage image;
};

// The control's widget.
QWidget* WidgetOf(const TControl& control);
// The picture as it was loaded.
const QImage& ImageOf(const TBitmap& bitmap);
// The button of an item; none for another index.
QRadioButton* RadioButtonOf(const TRadioGroup& group, int index);

#endif
