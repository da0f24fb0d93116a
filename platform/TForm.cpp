/*
 * Makes a form a top-level window. FormWidget forwards window close requests to
 * HandleCloseRequest. TForm owns its window through window_ and owns every component handed to
 * Adopt. Position is held as Left and Bottom, with Bottom measured up from the screen's bottom
 * edge. Loaded applies geometry and chains the tab order, and CreateScreenWindow builds the native
 * window and then fires OnSetupShow. Accepting a close on the application's main form quits the
 * event loop.
 */
#include "TForm.h"

#include "ExceptionReport.h"
#include "Exceptions.h"
#include "Screen.h"
#include "TApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <QWidget>

// The form's top-level window; it hands the close request to its form.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form) : form_(form)
    {
        // The title bar gets a system menu, minimize and close buttons, but no maximize button.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }

protected:
    void closeEvent(QCloseEvent* event) override { form_.HandleCloseRequest(event); }

private:
    TForm& form_;
};

TForm::TForm() : TControl(new FormWidget(*this))
{
    // window_ takes ownership of the widget made in the initializer, while TControl keeps its
    // plain pointer to it.
    window_.reset(static_cast<FormWidget*>(Widget()));
}

TForm::~TForm()
{
    // The widgets go first, so that nothing they report on the way out reaches
    // a component that is already gone.
    window_.reset();
    components_.clear();
}

// The form keeps each component until it is destroyed; the returned pointer stays valid until
// then.
TComponent* TForm::Adopt(std::unique_ptr<TComponent> component)
{
    components_.push_back(std::move(component));
    return components_.back().get();
}

void TForm::SetCaption(const std::string& caption)
{
    window_->setWindowTitle(QString::fromStdString(caption));
}

std::string TForm::Caption() const
{
    return window_->windowTitle().toStdString();
}

std::int32_t TForm::Left() const
{
    // Before the native window exists the design value is reported; after that, the frame's actual
    // position.
    return HasScreenWindow() ? window_->frameGeometry().x() : TControl::Left();
}

// Bottom is measured with the design's frame height, not the one the window
// manager draws, so that a window that was not moved reports the Bottom it
// was placed at.
std::int32_t TForm::Bottom() const
{
    if (!HasScreenWindow())
        return TControl::Bottom();
    return ScreenHeight() - window_->frameGeometry().y() - Height();
}

// With screen height 768, Bottom 68 and Height 200, the frame top is 768 - 68 - 200 = 500;
// Bottom() inverts this back to 68.
std::int32_t TForm::FrameTopFor(std::int32_t bottom) const
{
    return ScreenHeight() - bottom - Height();
}

void TForm::ApplyGeometry()
{
    // A fixed client size keeps the user from resizing, and move places the frame by its top edge.
    window_->setFixedSize(clientWidth_, clientHeight_);
    window_->move(TControl::Left(), FrameTopFor(TControl::Bottom()));
    for (TControl* child : Children())
        child->ApplyGeometry();
}

void TForm::Loaded()
{
    ApplyGeometry();
    std::vector<QWidget*> chain;
    for (TControl* child : ChildrenInTabOrder())
        child->CollectFocusChain(chain);
    // Links consecutive widgets, so the chain A, B, C gives A then B, and B then C.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool TForm::HasScreenWindow() const
{
    // This attribute is set once a native window has been created, for example by winId below.
    return window_->testAttribute(Qt::WA_WState_Created);
}

void TForm::CreateScreenWindow()
{
    ApplyGeometry();
    // winId forces the native window to be created without showing it.
    window_->winId();
    if (OnSetupShow)
        DispatchEvent([this] { OnSetupShow(this); });
}

void TForm::Show()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TForm::BringToFront()
{
    // Clears only the minimized bit, keeping the other state flags, then raises and activates the
    // window.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    Show();
}

void TForm::Close()
{
    window_->close();
}

void TForm::HelpCommand()
{
    if (Application)
        Application->ShowHelp(helpContext_);
}

void TForm::FireCreate()
{
    // Creation errors are the caller's to report: they end the form's creation.
    if (OnCreate)
        OnCreate(this);
}

void TForm::HandleCloseRequest(QCloseEvent* event)
{
    TCloseAction action = TCloseAction::caFree;
    // The close counts as completed when there is no handler or DispatchEvent returns true; the
    // handler may change the default caFree to caNone to keep the window open.
    const bool completed = !OnClose || DispatchEvent([&] { OnClose(this, action); });
    if (!completed || action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    closed_ = true;
    // Closing the main form ends the application's event loop.
    if (Application && Application->MainForm() == this)
        QCoreApplication::quit();
}

void TForm::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Caption") {
        SetCaption(value.toString().toStdString());
    } else if (property == "ClientWidth" || property == "ClientHeight") {
        // ClientWidth and ClientHeight must be JSON numbers.
        if (!value.isDouble())
            RaiseWrongValue(property);
        (property == "ClientWidth" ? clientWidth_ : clientHeight_) = value.toInt();
        ApplyGeometry();
    } else if (property == "BorderStyle") {
        // Only the fixed dialog frame (3) is built: movable, never resizable.
        if (value.toInt(-1) != 3)
            RaiseWrongValue(property);
    } else if (property == "BorderIcons") {
        const QJsonArray icons = value.toArray();
        // Each listed icon must be one of these two names; an empty list is accepted.
        for (const QJsonValue& icon : icons) {
            if (icon.toString() != "biSystemMenu" && icon.toString() != "biMinimize")
                RaiseWrongValue(property);
        }
    } else if (property == "HelpContext") {
        helpContext_ = value.toInt();
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TForm::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnCreate")
        OnCreate = HandlerOf<TNotifyEvent>(method, event, *this);
    else if (event == "OnSetupShow")
        OnSetupShow = HandlerOf<TNotifyEvent>(method, event, *this);
    else if (event == "OnClose")
        OnClose = HandlerOf<TCloseEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
