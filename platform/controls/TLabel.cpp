/*
 * Wraps a plain-text QLabel as a design control. ReadProperty takes Caption, WordWrap and
 * FocusControl from the design and keeps the FocusControl name, and ResolveReferences later turns
 * that kept name into the label's buddy widget.
 */
#include "controls/TLabel.h"

#include "controls/ComponentWidgets.h"

#include <QLabel>

namespace {

// The cast holds because the constructor hands TControl a QLabel as the control's widget.
QLabel* Label(const TLabel& label)
{
    return static_cast<QLabel*>(WidgetOf(label));
}

}

TLabel::TLabel() : TControl({new QLabel})
{
    // Plain text keeps a caption containing markup characters shown as typed rather than parsed as
    // rich text.
    Label(*this)->setTextFormat(Qt::PlainText);
    Label(*this)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

std::string TLabel::Caption() const
{
    return Label(*this)->text().toStdString();
}

bool TLabel::WordWrap() const
{
    return Label(*this)->wordWrap();
}

void TLabel::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption") {
        Label(*this)->setText(QString::fromStdString(value.ToString()));
    } else if (property == "WordWrap") {
        if (!value.IsBool())
            RaiseWrongValue(property);
        Label(*this)->setWordWrap(value.ToBool());
        // Either WordWrap value also moves the text to the top-left.
        Label(*this)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else if (property == "FocusControl") {
        if (value.ToString().empty())
            RaiseWrongValue(property);
        focusControl_ = value.ToString();
    } else {
        TControl::ReadProperty(property, value);
    }
}

// A buddy without a mnemonic in the caption adds no shortcut and changes
// nothing on the screen.
void TLabel::ResolveReferences(const TComponentLookup& find)
{
    if (focusControl_.empty())
        return;
    // A found component that is not a control becomes null here and is reported like an unknown
    // name.
    auto* control = dynamic_cast<TControl*>(find(focusControl_));
    if (!control)
        RaiseUnknownReference("FocusControl", focusControl_);
    Label(*this)->setBuddy(WidgetOf(*control));
}
