#ifndef QUORIX_PLATFORM_CONTROLS_TIMAGE_H
#define QUORIX_PLATFORM_CONTROLS_TIMAGE_H

#include "controls/TBitmap.h"
#include "controls/TCanvas.h"
#include "controls/TComponent.h"

#include <memory>

class ImageWidget;

// Shows its bitmap stretched to its own size; with Center it keeps itself
// centred in its parent. Mouse positions reach the handlers in the image's
// own coordinates, origin at its lower-left pixel, y up.
class TImage : public TControl {
public:
    static constexpr const char* StaticClassName = "TImage";
    TImage();
    ~TImage() override;
    const char* ClassName() const override { return StaticClassName; }

    TBitmap& Bitmap() { return bitmap_; }
    TCanvas& Canvas() { return *canvas_; }
    ImageWidget& Surface() const;

    // While on, every mouse event goes to the image, wherever the pointer is.
    void SetMouseCapture(bool capture);
    bool MouseCapture() const { return capture_; }
    // Draws the bitmap again over everything drawn on the canvas.
    void Repaint();

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;
    void ApplyGeometry() override;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseDblClick;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;

private:
    void ConnectMouse();

    TBitmap bitmap_;
    std::unique_ptr<TCanvas> canvas_;
    bool center_ = false;
    bool stretch_ = true;
    bool capture_ = false;
};

#endif
