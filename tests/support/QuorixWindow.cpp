/*
 * Each QuorixWindow fills its own temporary start directory and makes it current. It resets the
 * program's global state, installs an end handler that records the exit code, and creates the
 * owned TApplication. The constructor then creates the main form, either as designed or as a
 * RecordingForm whose handler calls go into calls_. The destructor undoes these steps in reverse
 * order.
 */
#include "QuorixWindow.h"

#include "QuorixUnit1.h"
#include "RecordingForm.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "application/DesignReader.h"
#include "application/TApplication.h"
#include "base/ExceptionReport.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

std::string UniqueProgramName()
{
    static int counter = 0;
    // The pid plus a counter keeps the single-copy lock name distinct between windows in one
    // process and between test processes run at once.
    return "QUORIX-TEST-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

QuorixWindow::Prepare Writing(const QuorixWindow::StartFiles& startFiles)
{
    // startFiles is captured by value, so the lambda does not depend on the caller's map.
    return [startFiles](const QDir& startDir) {
        for (const auto& [name, content] : startFiles)
            WriteFile(startDir.filePath(QString::fromStdString(name)).toStdString(), content);
    };
}

}

QuorixWindow::QuorixWindow(const StartFiles& startFiles) : QuorixWindow(Writing(startFiles)) {}

QuorixWindow::QuorixWindow(const Prepare& prepare, Handlers handlers, const std::string& programName)
    : previousDir_(QDir::currentPath())
{
    // The start files are written before the directory becomes current and before any state is
    // read, so form creation already sees them, such as Quorix.ini.
    if (prepare)
        prepare(QDir(startDir_.path()));
    QDir::setCurrent(startDir_.path());
    // The exit code is stored, so a program end during the test leaves the test process running.
    SetProgramEndHandler([this](int code) { endedWith_ = code; });
    ResetQuorixState();
    InitQuorixUnit1();
    RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
    application_ = std::make_unique<TApplication>(programName.empty() ? UniqueProgramName() : programName);
    Application = application_.get();
    Application->SetProgramIniFileNone();
    CreateForm(handlers);
}

QuorixWindow::~QuorixWindow()
{
    // The application goes first while the global still points at it. Then the log pointer is
    // cleared before calls_ is destroyed, and the previous directory is restored last.
    application_.reset();
    Application = nullptr;
    ResetQuorixState();
    SetProgramEndHandler(nullptr);
    RecordingForm::Log() = nullptr;
    QDir::setCurrent(previousDir_);
}

// As start-up does, the program's form variable is set while the form is
// created; the recording form, of another type, is set once it is.
void QuorixWindow::CreateForm(Handlers handlers)
{
    if (handlers == Handlers::kAsDesigned) {
        Application->CreateForm(Quorix.Form1);
        return;
    }
    // The log must be set before creation, since handlers bound in the design may already run
    // while the form is created.
    RecordingForm::Log() = &calls_;
    RecordingForm* form = nullptr;
    Application->CreateForm(form);
    Quorix.Form1 = form;
}

TForm1* QuorixWindow::Form() const
{
    return Quorix.Form1;
}

void QuorixWindow::Show()
{
    // Without a form, Show does nothing and Close returns false.
    if (!Form())
        return;
    Form()->CreateScreenWindow();
    Form()->Show();
    // Processes the events posted by creating and showing the window before returning.
    QCoreApplication::processEvents();
}

bool QuorixWindow::Close()
{
    if (!Form())
        return false;
    Form()->Close();
    QCoreApplication::processEvents();
    return Form()->Closed();
}
