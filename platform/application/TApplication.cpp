/*
 * Implements the application object, which owns every form and takes the first form it creates as
 * the main form. It runs Qt's event loop until that form reports closing. Each form gets hooks
 * back into the application for showing help and for reporting its close. A single-instance
 * helper, built in the constructor, calls back to raise the main form when another copy asks.
 */
#include "application/TApplication.h"

#include "application/DesignReader.h"
#include "application/ProgramIcon.h"
#include "base/ExceptionReport.h"
#include "controls/ComponentWidgets.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/SharedIconStyle.h"
#include "system/SingleInstance.h"

#include <QApplication>
#include <QIcon>

TApplication* Application = nullptr;

TApplication::TApplication() : TApplication(SingleInstance::ProgramName()) {}

TApplication::TApplication(const std::string& programName)
    : singleInstance_(std::make_unique<SingleInstance>([this] { OnRunningCopyAsked(); }, programName))
{
    // The loop is ended only through FormClosed for the main form, not when the last window
    // closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new SharedIconStyle);   // the application owns its style
}

TApplication::~TApplication()
{
    // The help is released before the forms, since it was created with the main form's widget.
    help_.reset();
    forms_.clear();
}

bool TApplication::CreateFormFrom(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_)
        mainForm_ = created;
    // The hooks capture the form's pointer, which stays valid while forms_ holds the form.
    created->SetOwnerHooks({[this](std::int32_t context) { ShowHelp(context); },
                            [this, created] { FormClosed(*created); }});
    // A false result from DispatchEvent counts as failure, so the form is removed and the main
    // form cleared again.
    const bool completed = DispatchEvent([created] {
        ReadFormDesign(*created);
        created->FireCreate();
    });
    if (completed)
        return true;
    if (mainForm_ == created)
        mainForm_ = nullptr;
    forms_.pop_back();
    return false;
}

void TApplication::Run()
{
    // Without a main form, Run returns at once.
    if (!mainForm_)
        return;
    QApplication::setWindowIcon(ProgramIcon());
    mainForm_->CreateScreenWindow();
    mainForm_->Show();
    // exec is entered again as long as the main form exists and is not closed, so the loop can end
    // only through that form.
    while (mainForm_ && !mainForm_->Closed())
        QApplication::exec();
}

// The main form's close ends the message loop.
void TApplication::FormClosed(const TForm& form)
{
    if (&form == mainForm_)
        QApplication::quit();
}

bool TApplication::GetProgramAlreadyRunning() const
{
    return !singleInstance_->IsFirst();
}

void TApplication::BringRunningCopyForward() const
{
    singleInstance_->AskFirstToRaise();
}

void TApplication::OnRunningCopyAsked()
{
    // Requests that arrive before the main form has a screen window are ignored.
    if (!mainForm_ || !mainForm_->HasScreenWindow())
        return;
    mainForm_->BringToFront();
}

void TApplication::SetHelpFile(const std::string& name)
{
    helpFile_ = name;
    // The name is kept even when no help window can be made yet; HasHelp then stays false.
    if (!mainForm_ || !mainForm_->HasScreenWindow())
        return;
    help_ = HelpWindow::Create(name, WidgetOf(*mainForm_));
}

bool TApplication::HasHelp() const
{
    return help_ != nullptr;
}

void TApplication::ShowHelp(std::int32_t context)
{
    // Only context 0, the contents, is handled; any other context does nothing.
    if (help_ && context == 0)
        help_->ShowContents();
}
