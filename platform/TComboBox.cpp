#include "TComboBox.h"

#include "ExceptionReport.h"
#include "SingleLineValidator.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonValue>
#include <QLineEdit>

TComboBox::TComboBox() : TControl(new QComboBox)
{
    MakeEditable();
    // Typed values stay the box's text; they never join the list.
    Combo()->setInsertPolicy(QComboBox::NoInsert);
    Combo()->setMaxVisibleItems(8);
    Combo()->lineEdit()->setMaxLength(255);
    singleLine_ = SingleLineValidator::Install(*Combo()->lineEdit());
    Combo()->setCurrentIndex(-1);
    QObject::connect(Combo(), &QComboBox::editTextChanged, Combo(), [this] { TextChanged(); });
}

// What setEditable(true) does, less one thing: under the Fusion style it also
// builds the drop-down list's view at once, and that view costs more memory
// at start than all the other controls. The box builds it itself, alike, when
// the list is first opened.
void TComboBox::MakeEditable()
{
    auto* edit = new QLineEdit(Combo());
    edit->setPalette(Combo()->palette());
    Combo()->setLineEdit(edit);
}

QComboBox* TComboBox::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

std::string TComboBox::Text() const
{
    return Combo()->currentText().toStdString();
}

void TComboBox::SetText(const std::string& text)
{
    writingText_ = true;
    singleLine_->LetThrough([this, &text] { Combo()->setEditText(QString::fromStdString(text)); });
    writingText_ = false;
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < Combo()->count(); ++i)
        items.push_back(Combo()->itemText(i).toStdString());
    return items;
}

int TComboBox::DropDownCount() const
{
    return Combo()->maxVisibleItems();
}

void TComboBox::TextChanged()
{
    if (!writingText_ && OnChange)
        DispatchEvent([this] { OnChange(this); });
}

void TComboBox::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Text") {
        SetText(value.toString().toStdString());
    } else if (property == "Items") {
        writingText_ = true;
        const QString text = Combo()->currentText();
        Combo()->clear();
        for (const QJsonValue& item : value.toArray())
            Combo()->addItem(item.toString());
        Combo()->setCurrentIndex(-1);
        Combo()->setEditText(text);
        writingText_ = false;
    } else if (property == "DropDownCount") {
        Combo()->setMaxVisibleItems(value.toInt());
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
