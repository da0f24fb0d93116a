#ifndef QUORIX_PLATFORM_TRADIOGROUP_H
#define QUORIX_PLATFORM_TRADIOGROUP_H

#include "TComponent.h"

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// A captioned group of radio buttons, one per item, in one column. OnClick
// follows the user's choice only; ItemIndex written by the program raises nothing.
class TRadioGroup : public TControl {
public:
    static constexpr const char* StaticClassName = "TRadioGroup";
    TRadioGroup();
    ~TRadioGroup() override;
    const char* ClassName() const override { return StaticClassName; }

    std::int32_t ItemIndex() const { return itemIndex_; }
    // Kept within -1 (no item selected) and the number of items less one.
    void SetItemIndex(std::int32_t index);
    std::vector<std::string> Items() const;
    QRadioButton* Button(int index) const;

    void ReadProperty(const std::string& property, const QJsonValue& value) override;
    void BindEvent(const std::string& event, const TPublishedMethod& method) override;
    void CollectFocusChain(std::vector<QWidget*>& chain) const override;
    void Loaded() override;

    TNotifyEvent OnClick;

private:
    QGroupBox* Box() const;
    void SetItems(const std::vector<std::string>& items);
    void ShowItemIndex();
    void UserChose(int index);

    std::unique_ptr<QButtonGroup> group_;
    std::vector<QRadioButton*> buttons_;   // owned by the group box
    std::int32_t itemIndex_ = -1;
};

#endif
