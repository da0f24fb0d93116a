#include "TForm1.h"

#include "QuorixUnit1.h"
#include "application/TApplication.h"
#include "base/ExceptionReport.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TImage.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"
#include "system/PathOps.h"
#include "system/Screen.h"
#include "system/TIniFile.h"

#include <cstdint>
#include <memory>

namespace {

// Only its directory part matters: the start directory is wherever the
// program was started from, not where its file lies.
const char* const kProgramFileName = "quorix";
const char* const kStartPictureName = "Quorix.bmp";
const char* const kHelpFileName = "Quorix.HLP";

const std::int32_t kScanPage = 0;
const std::int32_t kSettingsPage = 1;

// Reads the settings when the file is there; otherwise starts a new file with
// the resolution and mode a first run offers.
void LoadSettings(TForm1& form)
{
    const ShortString fileName = SettingsFilePath();
    if (PathExists(fileName.str())) {
        form.READQUORIXINI();
        return;
    }
    Quorix.settingsFile = std::make_unique<TIniFile>(fileName.str());
    Quorix.scanRes = "300";
    Quorix.scanMode = 0;
}

// The sums are taken in 64 bits: a stored position near the end of the 32-bit
// range must count as off the screen, not wrap round onto it.
bool OffScreen(std::int64_t left, std::int64_t bottom, std::int64_t width, std::int64_t height)
{
    return bottom + height > ScreenHeight() || left + width > ScreenWidth() || left < 0 || bottom < 0;
}

}

void TForm1::FORM1ONCREATE(TObject*)
{
    if (Application->GetProgramAlreadyRunning()) {
        Application->BringRunningCopyForward();
        ProgramEnd(1);
        return;
    }
    Quorix.startDir = DirectoryPart(FullPath(kProgramFileName));
    LoadSettings(*this);
    if (OffScreen(Left(), Bottom(), Width(), Height()))
        CENTREAPP();

    Quorix.ncvrtFound = !Quorix.ncvrtPath.empty();
    Quorix.scanimageFound = !Quorix.scanimagePath.empty();
    Quorix.uriGiven = !Quorix.scanURI.empty();
    CHECKFOUND();
    TabbedNotebook1->SetPageIndex(ScanButton->Enabled() ? kScanPage : kSettingsPage);

    nconvertPath->SetText(Quorix.ncvrtPath.str());
    sanePath->SetText(Quorix.scanimagePath.str());
    if (Quorix.ViewPath.empty()) {
        ViewerCheckBox->SetEnabled(false);
        ViewerPath->SetText("");
    } else {
        ViewerPath->SetText(Quorix.ViewPath.str());
        ViewerCheckBox->SetEnabled(true);
        ViewerCheckBox->SetChecked(Quorix.ScanToViewer == 1);
    }
    ScannerURI->SetText(Quorix.scanURI.str());
    ModeRadioGroup->SetItemIndex(Quorix.scanMode);
    ScanResComboBox->SetText(Quorix.scanRes.str());

    DISPLAYIMAGE();
    Quorix.previewLoaded = false;
}

// Truncating division: a window taller or wider than the screen gets a
// negative Bottom or Left, centred to the pixel as the integer halves fall.
void TForm1::CENTREAPP()
{
    SetBottom((ScreenHeight() - Height()) / 2);
    SetLeft((ScreenWidth() - Width()) / 2);
}

// A picture that cannot be loaded ends the window's creation: the error passes on.
void TForm1::DISPLAYIMAGE()
{
    const ShortString fileName = Quorix.startDir + kStartPictureName;
    if (PathExists(fileName.str()))
        Image1->Bitmap().LoadFromFile(fileName.str());
}

// The help is bound only now, since it belongs to the window on the screen.
void TForm1::FORM1ONSETUPSHOW(TObject*)
{
    Application->SetHelpFile(kHelpFileName);
}
