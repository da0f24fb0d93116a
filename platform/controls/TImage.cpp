/*
 * Backs the design's image with an ImageWidget that draws the control's bitmap and reports mouse
 * activity. The constructor ties bitmap changes to a repaint. It also installs mouse handlers that
 * turn Qt buttons and modifiers into the design's button and shift values before raising the bound
 * events through DispatchEvent. ApplyGeometry recentres the image in its parent when Center is
 * set, then does the usual placement.
 */
#include "controls/TImage.h"

#include "base/ExceptionReport.h"
#include "controls/ComponentWidgets.h"
#include "controls/ImageWidget.h"

namespace {

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    // Any button other than left or right, the middle one included, is reported as middle.
    default: return TMouseButton::mbMiddle;
    }
}

// Merges the keyboard modifiers with the buttons held during the event into one shift set.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

}

// canvas_ is built after the base, so Surface() already finds the widget the canvas draws on.
TImage::TImage() : TControl({new ImageWidget(bitmap_)}), canvas_(std::make_unique<TCanvas>(Surface()))
{
    bitmap_.SetOnChange([this] { Repaint(); });
    ConnectMouse();
}

TImage::~TImage() = default;

ImageWidget& TImage::Surface() const
{
    return *static_cast<ImageWidget*>(WidgetOf(*this));
}

void TImage::ConnectMouse()
{
    using Button = Qt::MouseButton;
    using Modifiers = Qt::KeyboardModifiers;
    using Buttons = Qt::MouseButtons;
    // Builds one handler per pointer-to-member event, so press, release and double click share the
    // same dispatch. The event member is read at call time, so a handler bound after ConnectMouse
    // is still used.
    auto mouseEvent = [this](TMouseEvent TImage::*handler) {
        return [this, handler](Button button, Modifiers modifiers, Buttons buttons, QPoint at) {
            if (this->*handler)
                DispatchEvent([&] { (this->*handler)(this, ButtonOf(button), ShiftOf(modifiers, buttons), at.x(), at.y()); });
        };
    };
    ImageWidget::MouseHandlers handlers;
    handlers.press = mouseEvent(&TImage::OnMouseDown);
    handlers.release = mouseEvent(&TImage::OnMouseUp);
    handlers.doubleClick = mouseEvent(&TImage::OnMouseDblClick);
    handlers.move = [this](Modifiers modifiers, Buttons buttons, QPoint at) {
        if (OnMouseMove)
            DispatchEvent([&] { OnMouseMove(this, ShiftOf(modifiers, buttons), at.x(), at.y()); });
    };
    handlers.click = [this] {
        if (OnClick)
            DispatchEvent([this] { OnClick(this); });
    };
    Surface().SetMouseHandlers(std::move(handlers));
}

void TImage::SetMouseCapture(bool capture)
{
    capture_ = capture;
    // The mouse is grabbed only while the widget is visible, but released whether it is visible or
    // not. capture_ records the request either way.
    if (capture && Surface().isVisible())
        Surface().grabMouse();
    else if (!capture)
        Surface().releaseMouse();
}

void TImage::Repaint()
{
    Surface().RefreshFromBitmap();
}

void TImage::ApplyGeometry()
{
    if (center_ && Parent()) {
        const QWidget* area = WidgetOf(*Parent());
        // Example: a parent 400 wide and an image 100 wide give Left (400 - 100) / 2 = 150. The
        // position is stored without applying it, so the base ApplyGeometry places the widget
        // once.
        TControl::SetLeftBottom((area->width() - Width()) / 2, (area->height() - Height()) / 2);
    }
    TControl::ApplyGeometry();
}

void TImage::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Center" || property == "Stretch") {
        if (!value.IsBool())
            RaiseWrongValue(property);
        (property == "Center" ? center_ : stretch_) = value.ToBool();
        // Only the stretched picture is built; it is what the program measures against.
        if (!stretch_)
            RaiseWrongValue(property);
        // Reapplying at once lets a Center read after the geometry take effect right away.
        ApplyGeometry();
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TImage::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnMouseDown")
        OnMouseDown = HandlerOf<TMouseEvent>(method, event, *this);
    else if (event == "OnMouseUp")
        OnMouseUp = HandlerOf<TMouseEvent>(method, event, *this);
    else if (event == "OnMouseDblClick")
        OnMouseDblClick = HandlerOf<TMouseEvent>(method, event, *this);
    else if (event == "OnMouseMove")
        OnMouseMove = HandlerOf<TMouseMoveEvent>(method, event, *this);
    else if (event == "OnClick")
        OnClick = HandlerOf<TNotifyEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
