/*
 * Wraps a QGroupBox whose title is the design's Caption; all other properties go to TControl.
 */
#include "TGroupBox.h"

#include <QGroupBox>
#include <QJsonValue>

TGroupBox::TGroupBox() : TControl(new QGroupBox) {}

QGroupBox* TGroupBox::Box() const
{
    return static_cast<QGroupBox*>(Widget());
}

std::string TGroupBox::Caption() const
{
    return Box()->title().toStdString();
}

void TGroupBox::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption")
        Box()->setTitle(value.toString());
    else
        TControl::ReadProperty(property, value);
}
