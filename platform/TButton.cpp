/*
 * Wraps a QPushButton. A click first runs the enclosing form's help command when the design set
 * Command, then dispatches OnClick; properties and events not handled here go to the base classes.
 */
#include "TButton.h"

#include "ExceptionReport.h"
#include "Mnemonic.h"
#include "TForm.h"

#include <QJsonValue>
#include <QPushButton>

TButton::TButton() : TControl(new QPushButton)
{
    // When auto-default is on, Qt makes a button the default as soon as it takes focus; turning it
    // off stops Enter from pressing whichever button has focus.
    Button()->setAutoDefault(false);
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { Clicked(); });
}

QPushButton* TButton::Button() const
{
    return static_cast<QPushButton*>(Widget());
}

void TButton::SetCaption(const std::string& caption)
{
    // The raw caption is kept so that Caption returns the design's text rather than the converted
    // label.
    caption_ = caption;
    Button()->setText(MnemonicCaption(caption));
}

std::string TButton::Caption() const
{
    return caption_;
}

void TButton::Clicked()
{
    if (helpCommand_) {
        // Walks up the parent chain and uses only the nearest TForm.
        for (TControl* control = Parent(); control; control = control->Parent()) {
            if (auto* form = dynamic_cast<TForm*>(control)) {
                form->HelpCommand();
                break;
            }
        }
    }
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TButton::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption") {
        SetCaption(value.toString().toStdString());
    } else if (property == "Command") {
        // Only "cmHelp" is accepted; RaiseWrongValue throws, so any other value leaves
        // helpCommand_ unset.
        if (value.toString() != "cmHelp")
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
