/*
 * Backs the design's group box with a Qt group box whose title is the caption; any property other
 * than Caption goes to TControl.
 */
#include "controls/TGroupBox.h"

#include "controls/ComponentWidgets.h"

#include <QGroupBox>

namespace {

QGroupBox* Box(const TGroupBox& box)
{
    return static_cast<QGroupBox*>(WidgetOf(box));
}

}

TGroupBox::TGroupBox() : TControl({new QGroupBox}) {}

std::string TGroupBox::Caption() const
{
    return Box(*this)->title().toStdString();
}

void TGroupBox::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption")
        Box(*this)->setTitle(QString::fromStdString(value.ToString()));
    else
        TControl::ReadProperty(property, value);
}
