#ifndef QUORIX_TESTS_QUORIXWINDOW_H
#define QUORIX_TESTS_QUORIXWINDOW_H

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TApplication;
class TForm1;

// Starts the program's real main window in a test, as start-up does: a fresh
// program state, the 13 classes, the real design, form creation (with
// Form1OnCreate) in a start directory of the test's own. The program's end is
// recorded instead of ending the test process.
class QuorixWindow {
public:
    // Name -> content; "Quorix.ini" among them is the settings file.
    using StartFiles = std::map<std::string, std::string>;
    // Fills the start directory before the window is created.
    using Prepare = std::function<void(const QDir& startDir)>;
    // kRecorded: every handler that the design's bindings run notes its name
    // in Calls(); the handlers themselves are the window's own either way.
    enum class Handlers { kAsDesigned, kRecorded };

    // The start directory holds these files before the window is created.
    explicit QuorixWindow(const StartFiles& startFiles = {});
    // The program name is the single-copy lock's; by default one of the window's own.
    explicit QuorixWindow(const Prepare& prepare, Handlers handlers = Handlers::kAsDesigned,
                          const std::string& programName = {});
    ~QuorixWindow();
    QuorixWindow(const QuorixWindow&) = delete;
    QuorixWindow& operator=(const QuorixWindow&) = delete;

    TForm1* Form() const;
    // What Run does before its loop: the screen window (Form1OnSetupShow) and show.
    void Show();
    // Closes the window as the user would; true when it closed.
    bool Close();

    const QTemporaryDir& StartDir() const { return startDir_; }
    QString StartPath(const QString& name) const { return startDir_.filePath(name); }
    std::optional<int> EndedWith() const { return endedWith_; }
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void CreateForm(Handlers handlers);

    QTemporaryDir startDir_;
    QString previousDir_;
    std::vector<std::string> calls_;
    std::optional<int> endedWith_;
    std::unique_ptr<TApplication> application_;
};

#endif
