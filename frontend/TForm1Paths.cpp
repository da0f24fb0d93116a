#include "TForm1.h"
#include "TForm1Paths.h"

#include "QuorixUnit1.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TRadioGroup.h"
#include "dialogs/MessageBox.h"
#include "dialogs/TOpenDialog.h"
#include "system/PathOps.h"
#include "system/TIniFile.h"
#include "system/UpperCase.h"

#include <optional>
#include <string>

namespace {

constexpr const char* kScanimageTitle = "Quorix  :  Select Path to scanimage.exe...";
constexpr const char* kNconvertTitle = "Quorix  :  Select Path to nconvert.exe...";
constexpr const char* kViewerTitle = "Viewer  :  Select Path to Viewer executable...";

// A program that Browse accepts by its file name, with the flag, the box and
// the variable that an accepted choice sets.
struct TProgramTarget {
    const char* title;
    const char* programName;
    bool& found;
    TEdit& box;
    ShortString& path;
};

void PrepareOpenDialog(TOpenDialog& dialog)
{
    dialog.Height = TOpenDialog::StandardHeight;
    dialog.Width = TOpenDialog::StandardWidth;
    dialog.FilterIndex = 1;
    dialog.FileName.clear();
}

// Why a chosen path cannot be taken; nothing when it can. The settings file
// gives a text back whole only up to its read limit and without a line break
// (which the single-line path box would not keep either): any other path
// would name another file at the next start.
std::optional<std::string> PathRefusal(const std::string& path)
{
    if (path.size() > TIniFile::MaxReadLength)
        return "The path of the chosen file is too long (more than " + std::to_string(TIniFile::MaxReadLength) +
               " characters)";
    if (path.find_first_of("\r\n") != std::string::npos)
        return std::string("The path of the chosen file contains a line break");
    return std::nullopt;
}

bool AcceptablePath(const std::string& path)
{
    const std::optional<std::string> refusal = PathRefusal(path);
    if (!refusal)
        return true;
    ShowMessageBox(*refusal + ":\r" + path, TMsgDlgType::Error, mbOK);
    return false;
}

// The variable takes what the box holds once written, so that both agree.
void StorePath(TEdit& box, ShortString& path, const std::string& fileName)
{
    box.SetText(fileName);
    path = box.Text();
}

void BrowseForProgram(TOpenDialog& dialog, const TProgramTarget& target)
{
    dialog.Title = target.title;
    target.found = false;
    if (dialog.RunModal() != mrOK || !IsProgramFile(dialog.FileName, target.programName))
        return;
    if (!AcceptablePath(dialog.FileName))
        return;
    target.found = true;
    StorePath(target.box, target.path, dialog.FileName);
}

void BrowseForViewer(TOpenDialog& dialog, TEdit& box, TCheckBox& useViewer)
{
    dialog.Title = kViewerTitle;
    if (dialog.RunModal() != mrOK || !AcceptablePath(dialog.FileName))
        return;
    StorePath(box, Quorix.ViewPath, dialog.FileName);
    useViewer.SetEnabled(true);
}

}

bool IsProgramFile(const std::string& path, const std::string& programName)
{
    return UpperCase(FileNamePart(path)) == programName;
}

void TForm1::VIEWERPATHONCLICK(TObject*)
{
    Quorix.browseTarget = 'v';
}

void TForm1::NCONVERTPATHONCLICK(TObject*)
{
    Quorix.browseTarget = 'n';
}

void TForm1::SANEPATHONCLICK(TObject*)
{
    Quorix.browseTarget = 's';
}

void TForm1::MODERADIOGROUPONCLICK(TObject*)
{
    Quorix.scanMode = static_cast<std::int16_t>(ModeRadioGroup->ItemIndex());
}

void TForm1::SCANRESCOMBOBOXONCHANGE(TObject*)
{
    Quorix.scanRes = ScanResComboBox->Text();
}

void TForm1::SCANNERURIONCHANGE(TObject*)
{
    Quorix.scanURI = ScannerURI->Text();
    Quorix.uriGiven = !ScannerURI->Text().empty();
    CHECKFOUND();
}

void TForm1::BROWSEBUTTONONCLICK(TObject*)
{
    PrepareOpenDialog(*OpenDialog1);
    switch (Quorix.browseTarget) {
    case 's':
        BrowseForProgram(*OpenDialog1, {kScanimageTitle, "SCANIMAGE", Quorix.scanimageFound, *sanePath,
                                        Quorix.scanimagePath});
        break;
    case 'n':
        BrowseForProgram(*OpenDialog1, {kNconvertTitle, "NCONVERT", Quorix.ncvrtFound, *nconvertPath,
                                        Quorix.ncvrtPath});
        break;
    case 'v':
        BrowseForViewer(*OpenDialog1, *ViewerPath, *ViewerCheckBox);
        break;
    default:
        break;
    }
    CHECKFOUND();
}

// While a URI is given the buttons are only ever enabled here: a failed Browse
// leaves them as they were until the URI is emptied.
void TForm1::CHECKFOUND()
{
    if (!Quorix.uriGiven) {
        PreViewButton->SetEnabled(false);
        ScanButton->SetEnabled(false);
        return;
    }
    if (!Quorix.scanimageFound)
        return;
    ScanButton->SetEnabled(true);
    if (Quorix.ncvrtFound)
        PreViewButton->SetEnabled(true);
}
