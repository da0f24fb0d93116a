/*
 * Backs the design's check box with a Qt check box. Checked, SetChecked and Caption read and write
 * that widget directly. ReadProperty applies Caption and Checked from the design and hands any
 * other property to TControl.
 */
#include "controls/TCheckBox.h"

#include "controls/ComponentWidgets.h"

#include <QCheckBox>

namespace {

QCheckBox* Box(const TCheckBox& box)
{
    return static_cast<QCheckBox*>(WidgetOf(box));
}

}

TCheckBox::TCheckBox() : TControl({new QCheckBox}) {}

bool TCheckBox::Checked() const
{
    return Box(*this)->isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    Box(*this)->setChecked(checked);
}

std::string TCheckBox::Caption() const
{
    return Box(*this)->text().toStdString();
}

void TCheckBox::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption") {
        Box(*this)->setText(QString::fromStdString(value.ToString()));
    } else if (property == "Checked") {
        // A Checked value that is not a boolean raises EDesignError through RaiseWrongValue, which
        // never returns.
        if (!value.IsBool())
            RaiseWrongValue(property);
        SetChecked(value.ToBool());
    } else {
        TControl::ReadProperty(property, value);
    }
}
