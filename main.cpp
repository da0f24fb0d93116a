#include "QuorixUnit1.h"
#include "TForm1.h"
#include "application/DesignReader.h"
#include "application/TApplication.h"
#include "base/ExceptionReport.h"
#include "base/Exceptions.h"

#include <QApplication>

#include <cfenv>
#include <memory>

namespace {

void RunProgram(std::unique_ptr<TApplication>& application)
{
    RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
    InitQuorixUnit1();
    application = std::make_unique<TApplication>();
    Application = application.get();
    Application->SetProgramIniFileNone();
    Application->CreateForm(Quorix.Form1);
    Application->Run();
}

}

// The program reads no command-line arguments of its own; Qt takes its
// standard ones. The platform and the application object are made outside
// the guard, so that both still exist while its report box is shown: the box
// needs the platform, and the report ends the program without destroying the
// application, as an error that ends the program must.
int main(int argc, char** argv)
{
    std::fesetround(FE_TONEAREST);
    QApplication platform(argc, argv);
    std::unique_ptr<TApplication> application;
    try {
        RunProgram(application);
    } catch (const Exception& error) {
        TerminateWithReport(error.what(), error.Address(), error.Detail());
    } catch (const std::exception& error) {
        TerminateWithReport(error.what(), std::nullopt);
    }
    application.reset();
    Application = nullptr;
    return 0;
}
