/*
 * Wraps a QPushButton as a TControl. The button's clicked signal runs Clicked: for a button
 * carrying cmHelp, it asks the nearest ancestor that is a THelpCommandTarget for help, then it
 * dispatches OnClick. ReadProperty and BindEvent take Caption, Command and OnClick, and pass any
 * other name to the base classes.
 */
#include "controls/TButton.h"

#include "base/ExceptionReport.h"
#include "base/Mnemonic.h"
#include "controls/ComponentWidgets.h"
#include "controls/THelpCommandTarget.h"

#include <QPushButton>

namespace {

QPushButton* PushButton(const TButton& button)
{
    return static_cast<QPushButton*>(WidgetOf(button));
}

}

TButton::TButton() : TControl({new QPushButton})
{
    // Without autoDefault the button does not become the dialog's default when it has focus, so
    // Enter does not press it.
    PushButton(*this)->setAutoDefault(false);
    QObject::connect(PushButton(*this), &QPushButton::clicked, PushButton(*this), [this] { Clicked(); });
}

void TButton::SetCaption(const std::string& caption)
{
    caption_ = caption;
    PushButton(*this)->setText(MnemonicCaption(caption));
}

std::string TButton::Caption() const
{
    return caption_;
}

void TButton::Clicked()
{
    if (helpCommand_) {
        for (TControl* control = Parent(); control; control = control->Parent()) {
            if (auto* target = dynamic_cast<THelpCommandTarget*>(control)) {
                target->HelpCommand();
                break;
            }
        }
    }
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TButton::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption") {
        SetCaption(value.ToString());
    } else if (property == "Command") {
        // cmHelp is the only command accepted; any other value is reported as a wrong value.
        if (value.ToString() != "cmHelp")
            RaiseWrongValue(property);
        helpCommand_ = true;
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TButton::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnClick")
        OnClick = HandlerOf<TNotifyEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
