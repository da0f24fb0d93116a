/*
 * Backs the design's entry field with a Qt line edit, capped at ShortString length and guarded by
 * a SingleLineValidator. Text changes and clicks are routed through TextChanged and Clicked, which
 * raise OnChange and OnClick through DispatchEvent when a handler is bound.
 */
#include "controls/TEdit.h"

#include "base/CountedString.h"
#include "base/ExceptionReport.h"
#include "controls/ClickFilter.h"
#include "controls/ComponentWidgets.h"
#include "controls/SingleLineValidator.h"

#include <QLineEdit>

namespace {

QLineEdit* Edit(const TEdit& edit)
{
    return static_cast<QLineEdit*>(WidgetOf(edit));
}

}

TEdit::TEdit() : TControl({new QLineEdit})
{
    Edit(*this)->setMaxLength(static_cast<int>(ShortString::MaxLength));
    // Install leaves the validator owned by the edit; the pointer is kept so that SetText can let
    // program text past it.
    singleLine_ = SingleLineValidator::Install(*Edit(*this));
    QObject::connect(Edit(*this), &QLineEdit::textChanged, Edit(*this), [this] { TextChanged(); });
    clickFilter_ = std::make_unique<ClickFilter>(Edit(*this), [this] { Clicked(); });
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return Edit(*this)->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    // writingText_ stays set while setText emits textChanged, so TextChanged ignores program
    // writes. LetThrough lets the text past the single-line cut.
    writingText_ = true;
    singleLine_->LetThrough([this, &text] { Edit(*this)->setText(QString::fromStdString(text)); });
    writingText_ = false;
}

bool TEdit::ReadOnly() const
{
    return Edit(*this)->isReadOnly();
}

void TEdit::TextChanged()
{
    if (!writingText_ && OnChange)
        DispatchEvent([this] { OnChange(this); });
}

void TEdit::Clicked()
{
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

void TEdit::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Text") {
        SetText(value.ToString());
    } else if (property == "ReadOnly") {
        if (!value.IsBool())
            RaiseWrongValue(property);
        // A ReadOnly value that is not a boolean raises EDesignError before this is reached.
        Edit(*this)->setReadOnly(value.ToBool());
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
