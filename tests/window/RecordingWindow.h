#ifndef QUORIX_TESTS_RECORDINGWINDOW_H
#define QUORIX_TESTS_RECORDINGWINDOW_H

#include "DesignReader.h"
#include "ExceptionReport.h"
#include "QuorixUnit1.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

// The main window whose published handlers note their name in a call log
// each time the design's bindings run them.
class RecordingForm : public TForm1 {
public:
    // The log of the form being created; the test that owns it sets it first.
    static std::vector<std::string>*& Log()
    {
        static std::vector<std::string>* log = nullptr;
        return log;
    }

    std::vector<TPublishedMethod> PublishedMethods() override
    {
        std::vector<TPublishedMethod> methods = TForm1::PublishedMethods();
        for (TPublishedMethod& method : methods)
            method.handler = Recorded(method.name, method.handler);
        return methods;
    }

private:
    static TMethodHandler Recorded(const std::string& name, const TMethodHandler& handler)
    {
        return std::visit(
            [&name](const auto& call) -> TMethodHandler {
                using Call = std::decay_t<decltype(call)>;
                if constexpr (std::is_same_v<Call, std::monostate>) {
                    return call;
                } else {
                    return Call([name, call](auto&&... arguments) {
                        if (Log())
                            Log()->push_back(name);
                        call(std::forward<decltype(arguments)>(arguments)...);
                    });
                }
            },
            handler);
    }
};

// Creates the program's real main window as start-up does (fresh program
// state, real design, Form1OnCreate) in a start directory that the test fills
// first, and records every handler that runs. The program's end is recorded
// instead of ending the test process.
class RecordingWindow {
public:
    using Prepare = std::function<void(const QDir& startDir)>;

    // The single-copy test runs under the program name; by default one of the window's own.
    explicit RecordingWindow(const Prepare& prepare = {}, const std::string& programName = {})
        : previousDir_(QDir::currentPath())
    {
        if (prepare)
            prepare(QDir(startDir_.path()));
        QDir::setCurrent(startDir_.path());
        RecordingForm::Log() = &calls_;
        SetProgramEndHandler([this](int code) { endedWith_ = code; });
        ResetQuorixState();
        InitQuorixUnit1();
        RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
        static int counter = 0;
        application_ = std::make_unique<TApplication>(
            programName.empty() ? "QUORIX-RECORDING-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)
                                : programName);
        Application = application_.get();
        Application->SetProgramIniFileNone();
        RecordingForm* form = nullptr;
        Application->CreateForm(form);
        Quorix.Form1 = form;
    }

    ~RecordingWindow()
    {
        application_.reset();
        Application = nullptr;
        ResetQuorixState();
        SetProgramEndHandler(nullptr);
        RecordingForm::Log() = nullptr;
        QDir::setCurrent(previousDir_);
    }

    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    TForm1* Form() const { return Quorix.Form1; }
    const std::vector<std::string>& Calls() const { return calls_; }
    std::optional<int> EndedWith() const { return endedWith_; }
    QString StartPath(const QString& name) const { return startDir_.filePath(name); }

    // What Run does before its loop: the screen window (Form1OnSetupShow) and show.
    void Show()
    {
        if (!Form())
            return;
        Form()->CreateScreenWindow();
        Form()->Show();
        QCoreApplication::processEvents();
    }

    bool Close()
    {
        if (!Form())
            return false;
        Form()->Close();
        QCoreApplication::processEvents();
        return Form()->Closed();
    }

private:
    QTemporaryDir startDir_;
    QString previousDir_;
    std::vector<std::string> calls_;
    std::optional<int> endedWith_;
    std::unique_ptr<TApplication> application_;
};

#endif
