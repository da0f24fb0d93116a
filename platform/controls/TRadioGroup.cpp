#include "controls/TRadioGroup.h"

#include "base/ExceptionReport.h"
#include "controls/ComponentWidgets.h"

#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox* Box(const TRadioGroup& group)
{
    return static_cast<QGroupBox*>(WidgetOf(group));
}

QList<QRadioButton*> Buttons(const TRadioGroup& group)
{
    return Box(group)->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

// An auto-exclusive button refuses to be unchecked while it is the checked one
// of its group; exclusivity is lifted for the change, so that index -1 can
// leave every button unchecked.
void ShowChecked(QRadioButton& button, bool checked)
{
    if (button.isChecked() == checked)
        return;
    button.setAutoExclusive(false);
    button.setChecked(checked);
    button.setAutoExclusive(true);
}

}

QRadioButton* RadioButtonOf(const TRadioGroup& group, int index)
{
    const QList<QRadioButton*> buttons = Buttons(group);
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

TRadioGroup::TRadioGroup() : TControl({new QGroupBox})
{
    new QVBoxLayout(Box(*this));
}

std::vector<std::string> TRadioGroup::Items() const
{
    std::vector<std::string> items;
    for (const QRadioButton* button : Buttons(*this))
        items.push_back(button->text().toStdString());
    return items;
}

// Auto-exclusive buttons are what assistive technology announces as radio
// buttons. Their clicked signal comes from the user alone, also when the arrow
// keys move the choice, never from a change that the program makes.
void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    qDeleteAll(Buttons(*this));
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(QString::fromStdString(items[index]), Box(*this));
        button->setAutoExclusive(true);
        Box(*this)->layout()->addWidget(button);
        QObject::connect(button, &QRadioButton::clicked, Box(*this),
                         [this, index] { UserChose(static_cast<int>(index)); });
    }
    ShowItemIndex();
}

void TRadioGroup::SetItemIndex(std::int32_t index)
{
    const std::int32_t last = static_cast<std::int32_t>(Buttons(*this).size()) - 1;
    itemIndex_ = index < -1 ? -1 : (index > last ? last : index);
    ShowItemIndex();
}

void TRadioGroup::ShowItemIndex()
{
    const QList<QRadioButton*> buttons = Buttons(*this);
    for (int i = 0; i < buttons.size(); ++i)
        ShowChecked(*buttons[i], i == itemIndex_);
}

void TRadioGroup::UserChose(int index)
{
    itemIndex_ = index;
    ShowItemIndex();
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TRadioGroup::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption") {
        const QString caption = QString::fromStdString(value.ToString());
        Box(*this)->setTitle(caption);
        Box(*this)->setAccessibleName(caption.trimmed());
    } else if (property == "Items") {
        std::vector<std::string> items;
        for (const TDesignValue& item : value.Items())
            items.push_back(item.ToString());
        SetItems(items);
    } else if (property == "ItemIndex") {
        if (!value.IsNumber())
            RaiseWrongValue(property);
        itemIndex_ = value.ToInt();   // kept within the items once all are read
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

void TRadioGroup::CollectFocusChain(TFocusChain& chain) const
{
    for (QRadioButton* button : Buttons(*this))
        chain.widgets.push_back(button);
}
