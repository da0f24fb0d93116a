#ifndef QUORIX_PLATFORM_CONTROLS_TCOMPONENT_H
#define QUORIX_PLATFORM_CONTROLS_TCOMPONENT_H

#include "base/DesignValue.h"
#include "base/Types.h"
#include "system/TColor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TControl;
struct TControlWidget;
struct TFocusChain;

// Finds a component of the design being read by its name; none when no component has it.
using TComponentLookup = std::function<TComponent*(const std::string& name)>;

// Anything the design can create and name.
class TComponent : public TObject {
public:
    ~TComponent() override = default;

    virtual const char* ClassName() const = 0;
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Applies one property of the stored design; an unknown name or a value of
    // the wrong kind raises EDesignError naming it.
    virtual void ReadProperty(const std::string& property, const TDesignValue& value);
    // Binds one event of the stored design to a method; an unknown event or a
    // method of the wrong kind raises EDesignError naming it.
    virtual void BindEvent(const std::string& event, const TPublishedMethod& method);

    // The control that the design's child components of this one are placed in
    // (for a notebook: the given page); none when this component holds no children.
    virtual TControl* ChildContainer(int page);

    // Called once every component of the design exists, for the properties
    // that name another component; a name that names none of the right kind
    // raises EDesignError naming it.
    virtual void ResolveReferences(const TComponentLookup&) {}

    // Called once the whole design has been read, for settings that depend on
    // others (an index into a list read after it, say).
    virtual void Loaded() {}

protected:
    [[noreturn]] void RaiseUnknownProperty(const std::string& property) const;
    [[noreturn]] void RaiseUnknownEvent(const std::string& event) const;
    [[noreturn]] void RaiseWrongValue(const std::string& property) const;
    [[noreturn]] void RaiseMissingProperty(const std::string& property) const;
    [[noreturn]] void RaiseUnknownReference(const std::string& property, const std::string& named) const;

    template <class Handler>
    static Handler HandlerOf(const TPublishedMethod& method, const std::string& event, const TComponent& owner);

private:
    std::string name_;
};

[[noreturn]] void RaiseWrongHandler(const TPublishedMethod& method, const std::string& event, const TComponent& component);

template <class Handler>
Handler TComponent::HandlerOf(const TPublishedMethod& method, const std::string& event, const TComponent& owner)
{
    if (const Handler* handler = std::get_if<Handler>(&method.handler))
        return *handler;
    RaiseWrongHandler(method, event, owner);
}

// A component with a place on the screen. Geometry is in the program's
// convention: Left and Bottom of the lower-left corner, measured with y up
// from the lower-left corner of the parent's area. Its widget is reached
// through ComponentWidgets.h.
class TControl : public TComponent {
public:
    explicit TControl(TControlWidget widget);
    ~TControl() override;

    // Opaque outside the platform: WidgetOf (ComponentWidgets.h) reads it.
    const TControlWidget& ControlWidget() const { return *widget_; }

    // Places this control inside a parent; the widget becomes a child of the
    // parent's widget and takes its geometry from there on.
    void SetParent(TControl* parent);
    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Children() const { return children_; }

    virtual std::int32_t Left() const { return left_; }
    virtual std::int32_t Bottom() const { return bottom_; }
    virtual std::int32_t Width() const { return width_; }
    virtual std::int32_t Height() const { return height_; }
    virtual void SetLeft(std::int32_t value);
    virtual void SetBottom(std::int32_t value);
    virtual void SetWidth(std::int32_t value);
    virtual void SetHeight(std::int32_t value);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    std::int32_t TabOrder() const { return tabOrder_; }
    bool HasTabOrder() const { return hasTabOrder_; }
    void SetTabOrder(std::int32_t order);

    void SetColor(TColor color);
    void SetFontSize(int pointSize);

    void ReadProperty(const std::string& property, const TDesignValue& value) override;

    // The children ordered by TabOrder; those without one come last, in design order.
    std::vector<TControl*> ChildrenInTabOrder() const;
    // Appends the widgets that the Tab key visits in this control, in order.
    virtual void CollectFocusChain(TFocusChain& chain) const;

    // Moves the widget to where Left, Bottom, Width and Height say, inside its
    // parent, and does the same for the children.
    virtual void ApplyGeometry();

protected:
    // Sets the stored position without applying it.
    void SetLeftBottom(std::int32_t left, std::int32_t bottom) { left_ = left; bottom_ = bottom; }
    // The height of the area this control's Bottom is measured from.
    virtual int ParentAreaHeight() const;

private:
    std::unique_ptr<TControlWidget> widget_;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    std::int32_t left_ = 0;
    std::int32_t bottom_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t tabOrder_ = 0;
    bool hasTabOrder_ = false;
};

#endif
