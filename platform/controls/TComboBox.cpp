#include "controls/TComboBox.h"

#include "base/CountedString.h"
#include "base/ExceptionReport.h"
#include "controls/ComponentWidgets.h"
#include "controls/SingleLineValidator.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QComboBox* Combo(const TComboBox& box)
{
    return static_cast<QComboBox*>(WidgetOf(box));
}

}

TComboBox::TComboBox() : TControl({new QComboBox})
{
    MakeEditable();
    // Typed values stay the box's text; they never join the list.
    Combo(*this)->setInsertPolicy(QComboBox::NoInsert);
    Combo(*this)->setMaxVisibleItems(8);
    Combo(*this)->lineEdit()->setMaxLength(static_cast<int>(ShortString::MaxLength));
    singleLine_ = SingleLineValidator::Install(*Combo(*this)->lineEdit());
    Combo(*this)->setCurrentIndex(-1);
    QObject::connect(Combo(*this), &QComboBox::editTextChanged, Combo(*this), [this] { TextChanged(); });
}

// What setEditable(true) does, less one thing: under the Fusion style it also
// builds the drop-down list's view at once, and that view costs more memory
// at start than all the other controls. The box builds it itself, alike, when
// the list is first opened.
void TComboBox::MakeEditable()
{
    auto* edit = new QLineEdit(Combo(*this));
    edit->setPalette(Combo(*this)->palette());
    Combo(*this)->setLineEdit(edit);
}

std::string TComboBox::Text() const
{
    return Combo(*this)->currentText().toStdString();
}

void TComboBox::SetText(const std::string& text)
{
    writingText_ = true;
    singleLine_->LetThrough([this, &text] { Combo(*this)->setEditText(QString::fromStdString(text)); });
    writingText_ = false;
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < Combo(*this)->count(); ++i)
        items.push_back(Combo(*this)->itemText(i).toStdString());
    return items;
}

int TComboBox::DropDownCount() const
{
    return Combo(*this)->maxVisibleItems();
}

void TComboBox::TextChanged()
{
    if (!writingText_ && OnChange)
        DispatchEvent([this] { OnChange(this); });
}

void TComboBox::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Text") {
        SetText(value.ToString());
    } else if (property == "Items") {
        writingText_ = true;
        const QString text = Combo(*this)->currentText();
        Combo(*this)->clear();
        for (const TDesignValue& item : value.Items())
            Combo(*this)->addItem(QString::fromStdString(item.ToString()));
        Combo(*this)->setCurrentIndex(-1);
        Combo(*this)->setEditText(text);
        writingText_ = false;
    } else if (property == "DropDownCount") {
        Combo(*this)->setMaxVisibleItems(value.ToInt());
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TComboBox::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnChange")
        OnChange = HandlerOf<TNotifyEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
