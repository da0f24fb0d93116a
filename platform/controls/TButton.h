#ifndef QUORIX_PLATFORM_CONTROLS_TBUTTON_H
#define QUORIX_PLATFORM_CONTROLS_TBUTTON_H

#include "controls/TComponent.h"

// A push button; "~" in its caption marks the mnemonic. A button that carries
// the Help command asks its form for help when pressed.
class TButton : public TControl {
public:
    static constexpr const char* StaticClassName = "TButton";
    TButton();
    const char* ClassName() const override { return StaticClassName; }

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    bool HelpCommand() const { return helpCommand_; }

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;

    TNotifyEvent OnClick;

private:
    void Clicked();

    std::string caption_;
    bool helpCommand_ = false;
};

#endif
