#ifndef QUORIX_PLATFORM_CONTROLS_TEDIT_H
#define QUORIX_PLATFORM_CONTROLS_TEDIT_H

#include "controls/TComponent.h"

#include <memory>

class ClickFilter;
class SingleLineValidator;

// A single-line entry field of at most 255 characters (a ShortString). OnChange reports the
// user's edits only, once for each, with the text as it then stands; text
// written by the program raises nothing. What the user puts in is cut at its
// first line break (SingleLineValidator); the program's text is shown as
// given. OnClick follows a click of mouse button 1 in the field, read-only
// or not.
class TEdit : public TControl {
public:
    static constexpr const char* StaticClassName = "TEdit";
    TEdit();
    ~TEdit() override;
    const char* ClassName() const override { return StaticClassName; }

    std::string Text() const;
    void SetText(const std::string& text);
    bool ReadOnly() const;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

private:
    void TextChanged();
    void Clicked();

    std::unique_ptr<ClickFilter> clickFilter_;
    SingleLineValidator* singleLine_ = nullptr;  // owned by the edit
    bool writingText_ = false;
};

#endif
