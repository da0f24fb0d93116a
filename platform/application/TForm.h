#ifndef QUORIX_PLATFORM_APPLICATION_TFORM_H
#define QUORIX_PLATFORM_APPLICATION_TFORM_H

#include "application/FramePlacement.h"
#include "controls/TComponent.h"
#include "controls/THelpCommandTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FormWidget;

// What the application that owns a form does for it.
struct TFormOwnerHooks {
    std::function<void(std::int32_t context)> showHelp;
    std::function<void()> closed;   // the form's window has closed
};

// A component field of a form as the design reader fills it: the field's
// name and a setter that accepts the component when its class fits.
struct TPublishedField {
    std::string name;
    std::function<bool(TComponent*)> assign;
};

// The entry of a field of class T, which takes a component of that class.
template <class T>
TPublishedField PublishedField(const std::string& name, T*& field)
{
    return {name, [&field](TComponent* component) {
                field = dynamic_cast<T*>(component);
                return field != nullptr;
            }};
}

// A top-level window with a fixed dialog frame: it can be moved and
// minimised, never resized or maximised. Left and Bottom are the screen
// coordinates of the frame's lower-left corner; Width and Height the frame's
// outer size, as the design gives them. The window manager draws a frame of
// its own size; FramePlacement converts between the two.
class TForm : public TControl, public THelpCommandTarget {
public:
    TForm();
    ~TForm() override;

    const char* ClassName() const override { return "TForm"; }

    // What the design may reach by name; a derived form publishes its own.
    virtual std::vector<TPublishedMethod> PublishedMethods() { return {}; }
    virtual std::vector<TPublishedField> PublishedFields() { return {}; }

    // The form owns every component the design creates for it.
    TComponent* Adopt(std::unique_ptr<TComponent> component);
    // Set by the application that owns the form; a form without them shows no help.
    void SetOwnerHooks(TFormOwnerHooks hooks) { owner_ = std::move(hooks); }

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    std::int32_t Left() const override;
    std::int32_t Bottom() const override;
    std::int32_t ClientWidth() const { return clientWidth_; }
    std::int32_t ClientHeight() const { return clientHeight_; }

    // The screen window: created by the application's Run, which then fires OnSetupShow.
    bool HasScreenWindow() const;
    void CreateScreenWindow();
    void Show();
    // Shows the window in front of the others, restored when it was minimised.
    void BringToFront();
    void Close();
    bool Closed() const { return closed_; }
    // Handles the Help command of a button on this form.
    void HelpCommand() override;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;
    TControl* ChildContainer(int page) override { return page == 0 ? this : nullptr; }
    void ApplyGeometry() override;
    // Lays the window out and chains the Tab key through the controls in the
    // order of their TabOrder within each container.
    void Loaded() override;

    // Fired by form creation once the design has been read.
    void FireCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnSetupShow;
    TCloseEvent OnClose;

private:
    friend class FormWidget;
    // The user or the program asks the window to close; true when it may.
    bool CloseRequested();
    // The window manager has mapped the window in its frame: from now on the
    // frame's real size places the window.
    void FrameMapped();
    FramePlacement Placement() const;
    TExtent FrameSize() const;
    TWindowPosition PositionOfFrame() const;
    void PlaceFrame();

    std::unique_ptr<FormWidget> window_;
    std::vector<std::unique_ptr<TComponent>> components_;
    TFormOwnerHooks owner_;
    std::int32_t clientWidth_ = 0;
    std::int32_t clientHeight_ = 0;
    std::int32_t helpContext_ = 0;
    bool closed_ = false;
    bool frameMapped_ = false;
};

#endif
