/*
 * Provides the base for components built from a design. Each subclass's ReadProperty and BindEvent
 * handle their own names and pass the rest up, first to TControl and then to TComponent, which
 * throws EDesignError. TControl wraps a QWidget and keeps a tree of parents and children. It
 * stores each position as left and bottom, and turns that into Qt's top-based geometry from the
 * parent's client height. Setting a parent or any geometry value reapplies geometry down through
 * the children.
 */
#include "TComponent.h"

#include "Exceptions.h"
#include "SystemColors.h"

#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>

#include <algorithm>

void TComponent::ReadProperty(const std::string& property, const QJsonValue&)
{
    RaiseUnknownProperty(property);
}

void TComponent::BindEvent(const std::string& event, const TPublishedMethod&)
{
    RaiseUnknownEvent(event);
}

// By default a component offers no container for child controls.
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

void RaiseWrongHandler(const TPublishedMethod& method, const std::string& event, const TComponent& component)
{
    throw EDesignError("Handler '" + method.name + "' cannot handle event '" + event + "' of component '" +
                       component.Name() + "'");
}

TControl::TControl(QWidget* widget) : widget_(widget) {}

TControl::~TControl() = default;

void TControl::SetParent(TControl* parent)
{
    // The control is removed from its old parent's list first, so it is never listed under two
    // parents.
    if (parent_)
        parent_->children_.erase(std::remove(parent_->children_.begin(), parent_->children_.end(), this),
                                 parent_->children_.end());
    parent_ = parent;
    // With a null parent the control leaves the tree, but its widget keeps its Qt parent and
    // geometry.
    if (!parent_)
        return;
    parent_->children_.push_back(this);
    widget_->setParent(parent_->ClientWidget());
    // Geometry is applied after reparenting because the top edge depends on the new parent's
    // client height.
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
    return widget_->isEnabled();
}

void TControl::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
}

bool TControl::Visible() const
{
    return widget_->isVisible();
}

void TControl::SetTabOrder(std::int32_t order)
{
    tabOrder_ = order;
    hasTabOrder_ = true;
}

void TControl::SetColor(TColor color)
{
    ApplyBackground(widget_, color);
}

void TControl::SetFontSize(int pointSize)
{
    QFont font = widget_->font();
    font.setPointSize(pointSize);
    widget_->setFont(font);
}

// Controls with a tab order come before those without, ascending within each group; stable_sort
// keeps child order for equal keys, so children A(2), B(unset), C(0) give C, A, B.
std::vector<TControl*> TControl::ChildrenInTabOrder() const
{
    std::vector<TControl*> ordered = children_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TControl* a, const TControl* b) {
        if (a->HasTabOrder() != b->HasTabOrder())
            return a->HasTabOrder();
        return a->TabOrder() < b->TabOrder();
    });
    return ordered;
}

// Depth-first: a control comes before its own children, and only widgets whose focus policy
// includes tab focus join the chain.
void TControl::CollectFocusChain(std::vector<QWidget*>& chain) const
{
    if (widget_->focusPolicy() & Qt::TabFocus)
        chain.push_back(widget_);
    for (TControl* child : ChildrenInTabOrder())
        child->CollectFocusChain(chain);
}

int TControl::ParentAreaHeight() const
{
    return parent_ ? parent_->ClientWidget()->height() : 0;
}

void TControl::ApplyGeometry()
{
    if (parent_) {
        // For a parent area of height 300 with bottom 10 and height 25, top = 300 - 10 - 25 = 265.
        const int top = ParentAreaHeight() - bottom_ - height_;
        widget_->setGeometry(left_, top, width_, height_);
    } else {
        widget_->resize(width_, height_);
    }
    // Children are reapplied because their top edges depend on this control's client height.
    for (TControl* child : children_)
        child->ApplyGeometry();
}

namespace {

// A value counts as an integer only when it is a JSON number equal to its int conversion: 12
// passes, while 12.5 and the string "12" fail.
int IntegerOf(const QJsonValue& value, bool& ok)
{
    ok = value.isDouble() && value.toDouble() == static_cast<double>(value.toInt());
    return value.toInt();
}

}

void TControl::ReadProperty(const std::string& property, const QJsonValue& value)
{
    bool ok = true;
    if (property == "Left" || property == "Bottom" || property == "Width" || property == "Height" ||
        property == "TabOrder") {
        const int number = IntegerOf(value, ok);
        if (!ok)
            RaiseWrongValue(property);
        // The field is set directly, so ApplyGeometry runs only once; TabOrder goes through
        // SetTabOrder so that it is marked as set.
        if (property == "Left") left_ = number;
        else if (property == "Bottom") bottom_ = number;
        else if (property == "Width") width_ = number;
        else if (property == "Height") height_ = number;
        else SetTabOrder(number);
        ApplyGeometry();
    } else if (property == "Enabled") {
        if (!value.isBool())
            RaiseWrongValue(property);
        SetEnabled(value.toBool());
    } else if (property == "Color") {
        const auto color = ColorByName(value.toString().toStdString());
        if (!color)
            RaiseWrongValue(property);
        SetColor(*color);
    } else if (property == "Font") {
        const QJsonObject font = value.toObject();
        // Font needs a non-empty Name and a numeric Size, but only the size is applied.
        if (font.value("Name").toString().isEmpty() || !font.value("Size").isDouble())
            RaiseWrongValue(property);
        // The design's font is the desktop's default sans-serif at the design's size.
        SetFontSize(font.value("Size").toInt());
    } else {
        // Names not handled here reach TComponent, which raises an unknown-property error.
        TComponent::ReadProperty(property, value);
    }
}
