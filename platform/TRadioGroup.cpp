/*
 * Presents string items as radio buttons stacked in a group box, with the selection held in
 * itemIndex_ rather than in Qt's exclusive grouping. A non-exclusive QButtonGroup reports clicks
 * by button id, which equals the button's position in buttons_. UserChose records that id, redraws
 * the checks through ShowItemIndex and dispatches OnClick. While the design is read, ItemIndex is
 * stored unchecked; Loaded clamps it only after Items may have changed the count.
 */
#include "TRadioGroup.h"

#include "ExceptionReport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonValue>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup() : TControl(new QGroupBox), group_(std::make_unique<QButtonGroup>())
{
    group_->setExclusive(false);
    new QVBoxLayout(Box());
    // The group box is the connection's context object, so Qt drops the connection when the box is
    // destroyed.
    QObject::connect(group_.get(), &QButtonGroup::idClicked, Box(), [this](int id) { UserChose(id); });
}

TRadioGroup::~TRadioGroup() = default;

QGroupBox* TRadioGroup::Box() const
{
    return static_cast<QGroupBox*>(Widget());
}

QRadioButton* TRadioGroup::Button(int index) const
{
    // Returns null for any index outside 0 to the count less one.
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

std::vector<std::string> TRadioGroup::Items() const
{
    std::vector<std::string> items;
    for (const QRadioButton* button : buttons_)
        items.push_back(button->text().toStdString());
    return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (const std::string& item : items) {
        auto* button = new QRadioButton(QString::fromStdString(item), Box());
        Box()->layout()->addWidget(button);
        // The id is the button's position, so an id from idClicked can be used directly as the
        // item index.
        group_->addButton(button, static_cast<int>(buttons_.size()));
        buttons_.push_back(button);
    }
    // itemIndex_ is not clamped here, so an index past the new count leaves every button unchecked
    // until SetItemIndex or Loaded runs.
    ShowItemIndex();
}

void TRadioGroup::SetItemIndex(std::int32_t index)
{
    const std::int32_t last = static_cast<std::int32_t>(buttons_.size()) - 1;
    // With three items last is 2, so 5 becomes 2 and -7 becomes -1; with no items last is -1 and
    // every index becomes -1.
    itemIndex_ = index < -1 ? -1 : (index > last ? last : index);
    ShowItemIndex();
}

// The buttons are checked by hand (the group is not exclusive), so that no
// button at all can be selected, as index -1 says.
void TRadioGroup::ShowItemIndex()
{
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        // A QRadioButton is auto-exclusive by default; turning that off lets setChecked(false)
        // leave every button unchecked.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == itemIndex_);
    }
}

void TRadioGroup::UserChose(int index)
{
    // In a non-exclusive group, a click on the checked button unchecks it; ShowItemIndex checks it
    // again, so it stays selected.
    itemIndex_ = index;
    ShowItemIndex();
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TRadioGroup::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption") {
        Box()->setTitle(value.toString());
    } else if (property == "Items") {
        std::vector<std::string> items;
        for (const QJsonValue& item : value.toArray())
            items.push_back(item.toString().toStdString());
        SetItems(items);
    } else if (property == "ItemIndex") {
        if (!value.isDouble())
            RaiseWrongValue(property);
        itemIndex_ = value.toInt();   // kept within the items once all are read
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TRadioGroup::Loaded()
{
    SetItemIndex(itemIndex_);
}

void TRadioGroup::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnClick")
        OnClick = HandlerOf<TNotifyEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}

void TRadioGroup::CollectFocusChain(std::vector<QWidget*>& chain) const
{
    // Each button joins the focus chain on its own, in item order; the box itself is not added.
    for (QRadioButton* button : buttons_)
        chain.push_back(button);
}
