/*
 * Wraps a QCheckBox whose checked state and caption come from the design; other properties go to
 * TControl.
 */
#include "TCheckBox.h"

#include <QCheckBox>
#include <QJsonValue>

TCheckBox::TCheckBox() : TControl(new QCheckBox) {}

QCheckBox* TCheckBox::Box() const
{
    return static_cast<QCheckBox*>(Widget());
}

bool TCheckBox::Checked() const
{
    return Box()->isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    Box()->setChecked(checked);
}

std::string TCheckBox::Caption() const
{
    return Box()->text().toStdString();
}

void TCheckBox::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption") {
        Box()->setText(value.toString());
    } else if (property == "Checked") {
        // Only a JSON boolean is accepted, so a string "true" or the number 1 raises.
        if (!value.isBool())
            RaiseWrongValue(property);
        SetChecked(value.toBool());
    } else {
        TControl::ReadProperty(property, value);
    }
}
