#ifndef QUORIX_PLATFORM_CONTROLS_TRADIOGROUP_H
#define QUORIX_PLATFORM_CONTROLS_TRADIOGROUP_H

#include "controls/TComponent.h"

#include <string>
#include <vector>

// A captioned group of radio buttons, one per item, in one column; the group
// is named by its caption without the blanks around it. OnClick follows the
// user's choice only, once for each; ItemIndex written by the program raises
// nothing. The buttons are reached through ComponentWidgets.h.
class TRadioGroup : public TControl {
public:
    static constexpr const char* StaticClassName = "TRadioGroup";
    TRadioGroup();
    const char* ClassName() const override { return StaticClassName; }

    std::int32_t ItemIndex() const { return itemIndex_; }
    // Kept within -1 (no item selected) and the number of items less one.
    void SetItemIndex(std::int32_t index);
    std::vector<std::string> Items() const;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;
    void CollectFocusChain(TFocusChain& chain) const override;
    void Loaded() override;

    TNotifyEvent OnClick;

private:
    void SetItems(const std::vector<std::string>& items);
    void ShowItemIndex();
    void UserChose(int index);

    std::int32_t itemIndex_ = -1;
};

#endif
