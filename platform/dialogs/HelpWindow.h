#ifndef QUORIX_PLATFORM_DIALOGS_HELPWINDOW_H
#define QUORIX_PLATFORM_DIALOGS_HELPWINDOW_H

#include <QString>

#include <memory>
#include <string>

class QTextBrowser;
class QWidget;

// The help for one window: an HTML help file shown in a window of its own.
class HelpWindow {
public:
    // Finds the file (the current directory, then beside the program file,
    // then the installed data folder) and binds it to the window. When none is
    // found it beeps, shows the "Error" box and returns none.
    static std::unique_ptr<HelpWindow> Create(const std::string& name, QWidget* owner);
    // Where the file is looked for, in order.
    static std::string Locate(const std::string& name);
    ~HelpWindow();

    void ShowContents();

private:
    HelpWindow(const std::string& path, QWidget* owner);

    std::string path_;
    QString title_;
    std::unique_ptr<QTextBrowser> browser_;
};

#endif
