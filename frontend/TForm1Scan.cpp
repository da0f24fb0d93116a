#include "TForm1.h"

#include "ExecProgram.h"
#include "QuorixUnit1.h"
#include "ScanCommand.h"
#include "controls/TCheckBox.h"
#include "controls/TImage.h"
#include "controls/TRadioGroup.h"
#include "dialogs/MessageBox.h"
#include "dialogs/TOpenDialog.h"
#include "programs/CommandProcessor.h"
#include "system/PathOps.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace {

// scanimage's folder is current only while the command runs; the start
// directory is current again afterwards, however the run went.
class TDirectoryVisit {
public:
    TDirectoryVisit(const std::string& directory, std::string returnTo) : returnTo_(std::move(returnTo))
    {
        ChangeDirectory(DirectoryToEnter(directory));
    }
    ~TDirectoryVisit() { ChangeDirectory(DirectoryToEnter(returnTo_)); }
    TDirectoryVisit(const TDirectoryVisit&) = delete;
    TDirectoryVisit& operator=(const TDirectoryVisit&) = delete;

private:
    std::string returnTo_;
};

void Refuse(const std::string& text)
{
    ShowMessageBox(text, TMsgDlgType::Warning, mbOK);
}

void ReportFailure(const std::string& text)
{
    ShowMessageBox(text, TMsgDlgType::Error, mbOK);
}

void ReportRunFailure(const std::string& what, const std::string& program, const TProgramEnding& ending)
{
    ReportFailure(RunFailedText(what, program, ending));
}

// Shows the first refusal; true when every text may be used.
bool AllUsable(std::initializer_list<const TCheckedText*> texts)
{
    for (const TCheckedText* text : texts) {
        if (!text->Usable()) {
            Refuse(text->refusal);
            return false;
        }
    }
    return true;
}

std::optional<std::string> WorkDirectoryFor(const std::string& scanimagePath)
{
    const std::string scanimageDir = DirectoryPart(scanimagePath);
    // The converter writes the bitmap by its name: only in a folder where no
    // one else can put a link at that name is the write sure to land there.
    // Even root keeps its work files out of the system's program folders.
    const bool ownFolder =
        DirectoryWritable(scanimageDir) && DirectoryPrivateToUser(scanimageDir) && !IsSystemDirectory(scanimageDir);
    const std::string cacheHome = EnvironmentValue("XDG_CACHE_HOME");
    const std::string home = EnvironmentValue("HOME");
    return WorkDirectory(scanimageDir, ownFolder, cacheHome.c_str(), home.c_str());
}

bool HaveWorkDirectory(const std::optional<std::string>& workDir)
{
    if (!workDir)
        Refuse(NoWorkDirectoryText());
    return workDir.has_value();
}

bool CreateWorkDirectory(const std::string& workDir)
{
    const std::string problem = CreateDirectories(workDir);
    if (!problem.empty())
        ReportFailure(WorkDirectoryFailedText(workDir, problem));
    return problem.empty();
}

// True when scanimage ran and succeeded, and its output was saved; every other
// outcome has been shown.
bool RunScanimage(const std::string& commandText, const std::string& runDir, const std::string& request)
{
    TExecOutcome outcome;
    {
        TDirectoryVisit visit(runDir, Quorix.startDir.str());
        outcome = EXECPROGRAM(kCommandProcessorName, commandText, 'S');
    }
    if (!outcome.started)
        return false;
    if (outcome.outputFailure) {
        ReportFailure(OutputFailedText(request, *outcome.outputFailure));
        return false;
    }
    if (outcome.ending.exitStatus != 0) {
        ReportRunFailure(request, "scanimage", outcome.ending);
        return false;
    }
    return true;
}

void DeleteIfPresent(const std::string& name)
{
    if (PathExists(name))
        DeleteFile(name);
}

// A conversion that failed is reported as such, rather than by the load of a
// bitmap that is not there.
bool ConvertPreview(const std::string& argumentText)
{
    const TExecOutcome outcome = EXECPROGRAM(Quorix.ncvrtPath, argumentText, 'S');
    if (!outcome.started)
        return false;
    if (outcome.ending.exitStatus != 0) {
        ReportRunFailure("The preview could not be converted", "nconvert", outcome.ending);
        return false;
    }
    return true;
}

void Preview(TForm1& form, const std::optional<std::string>& workDir)
{
    if (!HaveWorkDirectory(workDir))
        return;
    const TCheckedText command = PreviewCommandText(Quorix.scanimagePath.str(), Quorix.scanURI.str());
    const TCheckedText pnm = WorkFilePath(*workDir, kPreviewPnm);
    const TCheckedText bmp = WorkFilePath(*workDir, kPreviewBmp);
    const TCheckedText convert = ConvertArgumentText(Quorix.ncvrtPath.str(), *workDir);
    if (!AllUsable({&command, &pnm, &bmp, &convert}))
        return;
    if (!CreateWorkDirectory(*workDir))
        return;
    DeleteIfPresent(pnm.text);
    DeleteIfPresent(bmp.text);
    if (!RunScanimage(command.text, *workDir, "The preview failed") || !ConvertPreview(convert.text))
        return;
    form.Image1->Bitmap().LoadFromFile(bmp.text);
    Quorix.previewLoaded = true;
}

bool AskForOutputFile(TSaveDialog& dialog)
{
    dialog.Height = TOpenDialog::StandardHeight;
    dialog.Width = TOpenDialog::StandardWidth;
    dialog.Title = "Save scanned image as...";
    dialog.FilterIndex = 1;
    dialog.FileName = "*.pnm";
    return dialog.RunModal() == mrOK;
}

TScanOptions ScanOptionsOf(TForm1& form, const std::string& outputFile)
{
    TScanOptions options;
    options.scanimagePath = Quorix.scanimagePath.str();
    options.scanURI = Quorix.scanURI.str();
    options.modeText = ModeText(form.ModeRadioGroup->ItemIndex());
    options.areaSelected = Quorix.areaSelected;
    options.area.left = Quorix.areaLeft;
    options.area.top = Quorix.areaTop;
    options.area.width = Quorix.areaWidth;
    options.area.height = Quorix.areaHeight;
    options.resolution = Quorix.scanRes.str();
    options.outputFile = outputFile;
    return options;
}

// A scan writes only the chosen file, named by its full path: it needs no
// work folder, and runs with scanimage's own folder current.
void Scan(TForm1& form)
{
    if (!AskForOutputFile(*form.SaveDialog1))
        return;
    const std::string outputFile = form.SaveDialog1->FileName;
    const TCheckedText command = ScanCommandText(ScanOptionsOf(form, outputFile));
    const bool toViewer = form.ViewerCheckBox->Checked();
    const TCheckedText viewerArgument =
        toViewer ? ViewerArgumentText(Quorix.ViewPath.str(), outputFile) : TCheckedText {};
    if (!AllUsable({&command, &viewerArgument})
        || !RunScanimage(command.text, DirectoryPart(Quorix.scanimagePath.str()), "The scan failed"))
        return;
    if (toViewer)
        EXECPROGRAM(Quorix.ViewPath, viewerArgument.text, 'A');
    else
        ShowMessageBox(ScanCompletedText(outputFile), TMsgDlgType::Information, mbOK);
}

}

void TForm1::DOSCAN(char kind)
{
    const std::optional<std::string> workDir = WorkDirectoryFor(Quorix.scanimagePath.str());
    Quorix.scanimageDir = workDir.value_or(DirectoryPart(Quorix.scanimagePath.str()));
    if (kind == 'P')
        Preview(*this, workDir);
    else if (kind == 'S')
        Scan(*this);
}

void TForm1::SCANBUTTONONCLICK(TObject*)
{
    DOSCAN('S');
}

void TForm1::PREVIEWBUTTONONCLICK(TObject*)
{
    DOSCAN('P');
}
