#ifndef QUORIX_PLATFORM_APPLICATION_TAPPLICATION_H
#define QUORIX_PLATFORM_APPLICATION_TAPPLICATION_H

#include "application/TForm.h"

#include <memory>
#include <string>
#include <vector>

class HelpWindow;
class SingleInstance;

// The class library's application object: it owns the forms, runs the
// message loop until the main form closes and binds the help file.
class TApplication {
public:
    // The single-copy test runs under the program file's name, unless another is given.
    TApplication();
    explicit TApplication(const std::string& programName);
    ~TApplication();   // Destroy: releases the help and destroys the forms
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The start-up tells the application to keep no profile of its own.
    // This application never keeps one: it binds no help by itself, and the
    // form binds its help when its screen window exists.
    void SetProgramIniFileNone() {}

    // Allocates a form, stores it in the variable before its design is read,
    // makes it the main form when there is none, reads the design and fires
    // its creation event. A failure is reported through the dispatch point;
    // the variable and the main form are then none again.
    template <class T>
    void CreateForm(T*& variable);

    // Sets the icon, creates the main form's screen window (firing
    // OnSetupShow), shows it and dispatches messages until it has closed.
    void Run();

    TForm* MainForm() const { return mainForm_; }

    // Settled when the application was created: another copy was running then.
    bool GetProgramAlreadyRunning() const;
    // Asks the running copy to bring its window to the front.
    void BringRunningCopyForward() const;

    void SetHelpFile(const std::string& name);
    bool HasHelp() const;
    void ShowHelp(std::int32_t context);

private:
    bool CreateFormFrom(std::unique_ptr<TForm> form);
    void FormClosed(const TForm& form);
    void OnRunningCopyAsked();

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<SingleInstance> singleInstance_;
    std::unique_ptr<HelpWindow> help_;
    std::string helpFile_;
};

// The program's one application object, from its creation to its destruction.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& variable)
{
    auto form = std::make_unique<T>();
    variable = form.get();
    if (!CreateFormFrom(std::move(form)))
        variable = nullptr;
}

#endif
