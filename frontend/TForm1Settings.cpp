#include "TForm1.h"

#include "QuorixUnit1.h"
#include "controls/TCheckBox.h"
#include "system/TIniFile.h"

#include <cstdint>
#include <memory>

namespace {

const char* const kProgramSection = "Quorix";
const char* const kWindowSection = "Window";

// The 16-bit variables are stored as 32-bit numbers; a stored number outside
// their range keeps its low 16 bits.
std::int16_t LowWord(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

ShortString ReadText(const TIniFile& ini, const char* key, const ShortString& current)
{
    return ini.ReadString(kProgramSection, key, current.str());
}

std::int16_t ReadShortNumber(const TIniFile& ini, const char* key, std::int16_t current)
{
    return LowWord(ini.ReadInteger(kProgramSection, key, current));
}

// Nothing that the file or the window gives holds a line feed, which no value
// of the file can; should one come all the same, the text before it is stored
// rather than the close failing for good.
void WriteText(TIniFile& ini, const char* key, const ShortString& value)
{
    ini.WriteString(kProgramSection, key, TIniFile::StorableText(value.str()));
}

}

// The close writes every key, changed or not, and releases the file only when
// all of them were stored; a failed write keeps the window and the file open.
void TForm1::FORM1ONCLOSE(TObject*, TCloseAction&)
{
    WRITEQUORIXINI();
    Quorix.settingsFile.reset();
}

void TForm1::WRITEQUORIXINI()
{
    TIniFile& ini = *Quorix.settingsFile;
    WriteText(ini, "ncvrtPath", Quorix.ncvrtPath);
    WriteText(ini, "scanimagePath", Quorix.scanimagePath);
    WriteText(ini, "scanURI", Quorix.scanURI);
    ini.WriteInteger(kProgramSection, "scanMode", Quorix.scanMode);
    WriteText(ini, "scanRes", Quorix.scanRes);
    WriteText(ini, "ViewPath", Quorix.ViewPath);
    Quorix.ScanToViewer = ViewerCheckBox->Checked() ? 1 : 0;
    ini.WriteInteger(kProgramSection, "ScanToViewer", Quorix.ScanToViewer);
    ini.WriteInteger(kWindowSection, "Bottom", Bottom());
    ini.WriteInteger(kWindowSection, "Left", Left());
}

// Every key falls back on what the program holds now, so a key missing from
// the file leaves its variable, or the window position, as it was.
void TForm1::READQUORIXINI()
{
    Quorix.settingsFile = std::make_unique<TIniFile>(SettingsFilePath().str());
    const TIniFile& ini = *Quorix.settingsFile;
    Quorix.ncvrtPath = ReadText(ini, "ncvrtPath", Quorix.ncvrtPath);
    Quorix.scanimagePath = ReadText(ini, "scanimagePath", Quorix.scanimagePath);
    Quorix.scanURI = ReadText(ini, "scanURI", Quorix.scanURI);
    Quorix.scanMode = ReadShortNumber(ini, "scanMode", Quorix.scanMode);
    Quorix.scanRes = ReadText(ini, "scanRes", Quorix.scanRes);
    Quorix.ViewPath = ReadText(ini, "ViewPath", Quorix.ViewPath);
    Quorix.ScanToViewer = ReadShortNumber(ini, "ScanToViewer", Quorix.ScanToViewer);
    SetBottom(ini.ReadInteger(kWindowSection, "Bottom", Bottom()));
    SetLeft(ini.ReadInteger(kWindowSection, "Left", Left()));
}
