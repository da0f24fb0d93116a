#ifndef QUORIX_PLATFORM_CONTROLS_TCOMBOBOX_H
#define QUORIX_PLATFORM_CONTROLS_TCOMBOBOX_H

#include "controls/TComponent.h"

#include <vector>

class SingleLineValidator;

// An editable text with a drop-down list. OnChange reports a change of the
// text that the user typed or picked, once for each, with the text as it then
// stands; text written by the program raises nothing. What the user puts in
// is cut at its first line break (SingleLineValidator); the program's text is
// shown as given.
class TComboBox : public TControl {
public:
    static constexpr const char* StaticClassName = "TComboBox";
    TComboBox();
    const char* ClassName() const override { return StaticClassName; }

    std::string Text() const;
    void SetText(const std::string& text);
    std::vector<std::string> Items() const;
    int DropDownCount() const;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;

    TNotifyEvent OnChange;

private:
    void MakeEditable();
    void TextChanged();

    SingleLineValidator* singleLine_ = nullptr;  // owned by the edit part
    bool writingText_ = false;
};

#endif
