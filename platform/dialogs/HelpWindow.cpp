/*
 * Finds a help file by name in three folders and shows it as HTML in a QTextBrowser that the
 * HelpWindow owns and builds on first use. Instances come only from Create. When no file is found,
 * Create reports the failure to the user and returns null, so callers must check the result.
 */
#include "dialogs/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

#ifndef QUORIX_DATA_DIR
// Used when the build defines no data folder. It is the last folder Locate searches.
#define QUORIX_DATA_DIR "/usr/local/share/quorix"
#endif

namespace {

void ReportMissingHelp(const std::string& name, QWidget* owner)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString::fromStdString("Application failed to initialize help. (" + name + ")"),
                    QMessageBox::Ok, owner);
    box.exec();
}

}

std::string HelpWindow::Locate(const std::string& name)
{
    const QString fileName = QString::fromStdString(name);
    const QStringList folders = {QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                 QStringLiteral(QUORIX_DATA_DIR)};
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), fileName);
        // Only a readable regular file counts; a folder of that name is skipped and the search
        // moves on.
        if (candidate.isFile() && candidate.isReadable())
            return candidate.absoluteFilePath().toStdString();
    }
    return {};
}

std::unique_ptr<HelpWindow> HelpWindow::Create(const std::string& name, QWidget* owner)
{
    const std::string path = Locate(name);
    if (path.empty()) {
        ReportMissingHelp(name, owner);
        return nullptr;
    }
    return std::unique_ptr<HelpWindow>(new HelpWindow(path, owner));
}

HelpWindow::HelpWindow(const std::string& path, QWidget* owner)
    : path_(path),
      title_(owner ? owner->windowTitle() + QStringLiteral(" - Help") : QStringLiteral("Help"))
{
}

HelpWindow::~HelpWindow() = default;

// The browser is built when the help is first asked for, not when the help is
// bound at start: most runs never show it.
void HelpWindow::ShowContents()
{
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setWindowTitle(title_);
        browser_->setOpenExternalLinks(false);
        browser_->resize(640, 560);
    }
    // The file carries the .HLP name, so the browser is told it is HTML.
    QFile file(QString::fromStdString(path_));
    // If the file cannot be opened now, the browser is still shown with whatever it held before.
    if (file.open(QIODevice::ReadOnly)) {
        // The search path lets images and links with relative paths resolve against the help
        // file's own folder.
        browser_->setSearchPaths({QFileInfo(file).absolutePath()});
        browser_->setHtml(QString::fromUtf8(file.readAll()));
    }
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}
