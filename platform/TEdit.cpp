/*
 * Wraps a QLineEdit limited to 255 characters with a single-line validator installed. User edits
 * dispatch OnChange, and clicks seen by a ClickFilter dispatch OnClick. Text set by the program
 * does not fire OnChange.
 */
#include "TEdit.h"

#include "ClickFilter.h"
#include "ExceptionReport.h"
#include "SingleLineValidator.h"

#include <QJsonValue>
#include <QLineEdit>

TEdit::TEdit() : TControl(new QLineEdit)
{
    Edit()->setMaxLength(255);
    singleLine_ = SingleLineValidator::Install(*Edit());
    QObject::connect(Edit(), &QLineEdit::textChanged, Edit(), [this] { TextChanged(); });
    clickFilter_ = std::make_unique<ClickFilter>(Edit(), [this] { Clicked(); });
}

TEdit::~TEdit() = default;

QLineEdit* TEdit::Edit() const
{
    return static_cast<QLineEdit*>(Widget());
}

std::string TEdit::Text() const
{
    return Edit()->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    // textChanged is emitted during setText, so TextChanged sees this flag and skips OnChange for
    // text the program writes.
    writingText_ = true;
    // The text is written inside the validator's LetThrough call, not directly.
    singleLine_->LetThrough([this, &text] { Edit()->setText(QString::fromStdString(text)); });
    writingText_ = false;
}

bool TEdit::ReadOnly() const
{
    return Edit()->isReadOnly();
}

void TEdit::TextChanged()
{
    // Handlers run through DispatchEvent and not by direct call.
    if (!writingText_ && OnChange)
        DispatchEvent([this] { OnChange(this); });
}

void TEdit::Clicked()
{
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TEdit::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Text") {
        SetText(value.toString().toStdString());
    } else if (property == "ReadOnly") {
        // Only a JSON boolean is accepted for ReadOnly; anything else raises.
        if (!value.isBool())
            RaiseWrongValue(property);
        Edit()->setReadOnly(value.toBool());
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TEdit::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnClick")
        OnClick = HandlerOf<TNotifyEvent>(method, event, *this);
    else if (event == "OnChange")
        OnChange = HandlerOf<TNotifyEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
