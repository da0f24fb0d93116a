#ifndef QUORIX_TESTS_QUORIXWINDOW_H
#define QUORIX_TESTS_QUORIXWINDOW_H

#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <string>

class TApplication;
class TForm1;

// Starts the program's real main window in a test, as start-up does: a fresh
// program state, the 13 classes, the real design, form creation (with
// Form1OnCreate) in a start directory of the test's own. The program's end is
// recorded instead of ending the test process.
class QuorixWindow {
public:
    // The start directory holds these files before the window is created
    // (name -> content); "Quorix.ini" among them is the settings file.
    explicit QuorixWindow(const std::map<std::string, std::string>& startFiles = {});
    ~QuorixWindow();

    TForm1* Form() const;
    // What Run does before its loop: the screen window (Form1OnSetupShow) and show.
    void Show();
    // Closes the window as the user would; true when it closed.
    bool Close();

    const QTemporaryDir& StartDir() const { return startDir_; }
    QString StartPath(const QString& name) const { return startDir_.filePath(name); }
    std::optional<int> EndedWith() const;

private:
    QTemporaryDir startDir_;
    QString previousDir_;
    std::unique_ptr<TApplication> application_;
};

#endif
