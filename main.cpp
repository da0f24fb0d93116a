#include "DesignReader.h"
#include "ExceptionReport.h"
#include "Exceptions.h"
#include "QuorixUnit1.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>

#include <cfenv>
#include <memory>

namespace {

int RunProgram(int argc, char** argv)
{
    std::fesetround(FE_TONEAREST);
    RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
    QApplication platform(argc, argv);
    InitQuorixUnit1();

    auto application = std::make_unique<TApplication>();
    Application = application.get();
    Application->SetProgramIniFileNone();
    Application->CreateForm(Quorix.Form1);
    Application->Run();
    application.reset();
    Application = nullptr;
    return 0;
}

}

// The program reads no command-line arguments of its own; Qt takes its standard ones.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const Exception& error) {
        TerminateWithReport(error.what(), error.Address());
    } catch (const std::exception& error) {
        TerminateWithReport(error.what(), std::nullopt);
    }
    return 0;
}
