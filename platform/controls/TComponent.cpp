/*
 * Provides the fallbacks that the control classes hand unclaimed properties and events to, and the
 * Raise helpers that build EDesignError messages naming the component. TControl stores geometry in
 * the program's y-up convention and turns it into the widget's top-left geometry in ApplyGeometry,
 * which the setters and SetParent call and which recurses into the children. SetParent keeps the
 * parent's children list in step, and CollectFocusChain walks those lists in tab order to gather
 * the widgets the Tab key visits.
 */
#include "controls/TComponent.h"

#include "base/Exceptions.h"
#include "controls/ComponentWidgets.h"
#include "system/SystemColors.h"

#include <QFont>
#include <QWidget>

#include <algorithm>

// End of the ReadProperty chain: a name that no override claimed reaches here and raises
// EDesignError.
void TComponent::ReadProperty(const std::string& property, const TDesignValue&)
{
    RaiseUnknownProperty(property);
}

void TComponent::BindEvent(const std::string& event, const TPublishedMethod&)
{
    RaiseUnknownEvent(event);
}

// By default no page holds children; containers such as TGroupBox override this.
TControl* TComponent::ChildContainer(int)
{
    return nullptr;
}

void TComponent::RaiseUnknownProperty(const std::string& property) const
{
    throw EDesignError("Unknown property '" + property + "' of component '" + Name() + "' (" + ClassName() + ")");
}

void TComponent::RaiseUnknownEvent(const std::string& event) const
{
    throw EDesignError("Unknown event '" + event + "' of component '" + Name() + "' (" + ClassName() + ")");
}

void TComponent::RaiseWrongValue(const std::string& property) const
{
    throw EDesignError("Invalid value of property '" + property + "' of component '" + Name() + "'");
}

void TComponent::RaiseMissingProperty(const std::string& property) const
{
    throw EDesignError("Missing property '" + property + "' of component '" + Name() + "' (" + ClassName() + ")");
}

void TComponent::RaiseUnknownReference(const std::string& property, const std::string& named) const
{
    throw EDesignError("Unknown control '" + named + "' named by property '" + property + "' of component '" + Name() +
                       "'");
}

// Called by HandlerOf when the bound method's handler holds a different event type than the one
// the event needs.
void RaiseWrongHandler(const TPublishedMethod& method, const std::string& event, const TComponent& component)
{
    throw EDesignError("Handler '" + method.name + "' cannot handle event '" + event + "' of component '" +
                       component.Name() + "'");
}

// Copies the given widget handle into heap storage owned by the control.
TControl::TControl(TControlWidget widget) : widget_(std::make_unique<TControlWidget>(widget)) {}

TControl::~TControl() = default;

QWidget* WidgetOf(const TControl& control)
{
    return control.ControlWidget().widget;
}

// Detaches from the old parent's children first, so moving a control never leaves it listed twice.
// A null parent only detaches and leaves the widget's Qt parent as it was.
void TControl::SetParent(TControl* parent)
{
    if (parent_)
        parent_->children_.erase(std::remove(parent_->children_.begin(), parent_->children_.end(), this),
                                 parent_->children_.end());
    parent_ = parent;
    if (!parent_)
        return;
    parent_->children_.push_back(this);
    // The widget joins the parent's widget before ApplyGeometry, because its top is computed from
    // the parent widget's height.
    WidgetOf(*this)->setParent(WidgetOf(*parent_));
    ApplyGeometry();
}

void TControl::SetLeft(std::int32_t value)
{
    left_ = value;
    ApplyGeometry();
}

void TControl::SetBottom(std::int32_t value)
{
    bottom_ = value;
    ApplyGeometry();
}

void TControl::SetWidth(std::int32_t value)
{
    width_ = value;
    ApplyGeometry();
}

void TControl::SetHeight(std::int32_t value)
{
    height_ = value;
    ApplyGeometry();
}

bool TControl::Enabled() const
{
    return WidgetOf(*this)->isEnabled();
}

void TControl::SetEnabled(bool enabled)
{
    WidgetOf(*this)->setEnabled(enabled);
}

// The order is only stored here; it takes effect when ChildrenInTabOrder sorts the children.
void TControl::SetTabOrder(std::int32_t order)
{
    tabOrder_ = order;
    hasTabOrder_ = true;
}

void TControl::SetColor(TColor color)
{
    ApplyBackground(WidgetOf(*this), color);
}

void TControl::SetFontSize(int pointSize)
{
    QFont font = WidgetOf(*this)->font();
    font.setPointSize(pointSize);
    WidgetOf(*this)->setFont(font);
}

std::vector<TControl*> TControl::ChildrenInTabOrder() const
{
    // stable_sort keeps insertion order among equal keys, so controls without a TabOrder go last
    // in design order. Example: orders {none, 2, 1} come out as 1, 2, none.
    std::vector<TControl*> ordered = children_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TControl* a, const TControl* b) {
        if (a->HasTabOrder() != b->HasTabOrder())
            return a->HasTabOrder();
        return a->TabOrder() < b->TabOrder();
    });
    return ordered;
}

void TControl::CollectFocusChain(TFocusChain& chain) const
{
    // Only widgets that take Tab focus are listed, but the children are visited regardless, so a
    // container that takes no focus still contributes its children.
    if (WidgetOf(*this)->focusPolicy() & Qt::TabFocus)
        chain.widgets.push_back(WidgetOf(*this));
    for (TControl* child : ChildrenInTabOrder())
        child->CollectFocusChain(chain);
}

int TControl::ParentAreaHeight() const
{
    // Without a parent there is no area to measure from, so the height is 0.
    return parent_ ? WidgetOf(*parent_)->height() : 0;
}

void TControl::ApplyGeometry()
{
    if (parent_) {
        // Converts the y-up Bottom to Qt's y-down top. With a parent area 300 high, Bottom 10 and
        // Height 20, the top is 300 - 10 - 20 = 270.
        const int top = ParentAreaHeight() - bottom_ - height_;
        WidgetOf(*this)->setGeometry(left_, top, width_, height_);
    } else {
        // A control without a parent only takes its size.
        WidgetOf(*this)->resize(width_, height_);
    }
    // The children are reapplied afterwards, because their tops depend on this widget's new
    // height.
    for (TControl* child : children_)
        child->ApplyGeometry();
}

namespace {

int IntegerOf(const TDesignValue& value, bool& ok)
{
    // Accepts only numbers with no fractional part: 12.0 passes, while 12.5 fails because its
    // integer conversion differs from it.
    ok = value.IsNumber() && value.ToDouble() == static_cast<double>(value.ToInt());
    return value.ToInt();
}

}

void TControl::ReadProperty(const std::string& property, const TDesignValue& value)
{
    bool ok = true;
    if (property == "Left" || property == "Bottom" || property == "Width" || property == "Height" ||
        property == "TabOrder") {
        const int number = IntegerOf(value, ok);
        if (!ok)
            RaiseWrongValue(property);
        // The fields are written directly, not through the setters, so ApplyGeometry below runs
        // once per property. TabOrder goes through SetTabOrder so that it is marked as set.
        if (property == "Left") left_ = number;
        else if (property == "Bottom") bottom_ = number;
        else if (property == "Width") width_ = number;
        else if (property == "Height") height_ = number;
        else SetTabOrder(number);
        ApplyGeometry();
    } else if (property == "Enabled") {
        if (!value.IsBool())
            RaiseWrongValue(property);
        SetEnabled(value.ToBool());
    } else if (property == "Color") {
        // A colour name that ColorByName does not know gives an empty result and raises
        // EDesignError.
        const auto color = ColorByName(value.ToString());
        if (!color)
            RaiseWrongValue(property);
        SetColor(*color);
    } else if (property == "Font") {
        // Font needs a non-empty Name and a numeric Size; only the Size is applied.
        if (value.Member("Name").ToString().empty() || !value.Member("Size").IsNumber())
            RaiseWrongValue(property);
        // The design's font is the desktop's default sans-serif at the design's size.
        SetFontSize(value.Member("Size").ToInt());
    } else {
        TComponent::ReadProperty(property, value);
    }
}
