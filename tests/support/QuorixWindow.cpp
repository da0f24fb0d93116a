#include "QuorixWindow.h"

#include "ClassRegistry.h"
#include "DesignReader.h"
#include "ExceptionReport.h"
#include "QuorixUnit1.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

std::optional<int>& RecordedEnd()
{
    static std::optional<int> code;
    return code;
}

std::string UniqueProgramName()
{
    static int counter = 0;
    return "QUORIX-TEST-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}

QuorixWindow::QuorixWindow(const std::map<std::string, std::string>& startFiles)
    : previousDir_(QDir::currentPath())
{
    for (const auto& [name, content] : startFiles) {
        QFile file(startDir_.filePath(QString::fromStdString(name)));
        file.open(QIODevice::WriteOnly);
        file.write(content.data(), static_cast<qint64>(content.size()));
    }
    QDir::setCurrent(startDir_.path());
    RecordedEnd().reset();
    SetProgramEndHandler([](int code) { RecordedEnd() = code; });
    ResetQuorixState();
    InitQuorixUnit1();
    RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
    application_ = std::make_unique<TApplication>(UniqueProgramName());
    Application = application_.get();
    Application->SetProgramIniFileNone();
    Application->CreateForm(Quorix.Form1);
}

QuorixWindow::~QuorixWindow()
{
    application_.reset();
    Application = nullptr;
    ResetQuorixState();
    SetProgramEndHandler(nullptr);
    QDir::setCurrent(previousDir_);
}

TForm1* QuorixWindow::Form() const
{
    return Quorix.Form1;
}

void QuorixWindow::Show()
{
    if (!Form())
        return;
    Form()->CreateScreenWindow();
    Form()->Show();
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

std::optional<int> QuorixWindow::EndedWith() const
{
    return RecordedEnd();
}
