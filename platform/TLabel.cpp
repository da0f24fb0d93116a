/*
 * Wraps a QLabel as a control whose Caption and WordWrap are set from design properties; every
 * other property goes on to TControl.
 */
#include "TLabel.h"

#include <QJsonValue>
#include <QLabel>

TLabel::TLabel() : TControl(new QLabel)
{
    // Plain text, so a caption holding tag-like characters is shown as written and never read as
    // rich text.
    Label()->setTextFormat(Qt::PlainText);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* TLabel::Label() const
{
    return static_cast<QLabel*>(Widget());
}

std::string TLabel::Caption() const
{
    return Label()->text().toStdString();
}

bool TLabel::WordWrap() const
{
    return Label()->wordWrap();
}

void TLabel::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption") {
        Label()->setText(value.toString());
    } else if (property == "WordWrap") {
        if (!value.isBool())
            RaiseWrongValue(property);
        Label()->setWordWrap(value.toBool());
        // Wrapping moves the text to the top, replacing the vertical centring set in the
        // constructor; a WordWrap of false still leaves the top alignment.
        Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        TControl::ReadProperty(property, value);
    }
}
