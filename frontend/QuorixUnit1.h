#ifndef QUORIX_FRONTEND_QUORIXUNIT1_H
#define QUORIX_FRONTEND_QUORIXUNIT1_H

#include "AreaGeometry.h"
#include "base/CountedString.h"
#include "system/TIniFile.h"

#include <cstdint>
#include <memory>

class TForm1;

// The program's state that outlives one event: one copy for the program,
// with the start values it has before any code runs.
struct QuorixState {
    TForm1* Form1 = nullptr;
    ShortString startDir;
    ShortString ncvrtPath;
    ShortString ViewPath;
    ShortString scanimagePath;
    ShortString scanimageDir;
    ShortString scanURI;
    std::int16_t scanMode = 0;
    ShortString scanRes;
    std::int16_t ScanToViewer = 0;
    std::unique_ptr<TIniFile> settingsFile;   // open from the load step to the close
    bool previewLoaded = false;
    bool areaSelected = false;
    TScanArea scanArea;
    char browseTarget = '\0';
    bool scanimageFound = false;
    bool ncvrtFound = false;
    bool uriGiven = false;
    // The whole bed until an area is chosen.
    TCountedString<4> areaLeft = TAreaTexts().left;
    TCountedString<4> areaTop = TAreaTexts().top;
    TCountedString<4> areaWidth = TAreaTexts().width;
    TCountedString<4> areaHeight = TAreaTexts().height;
};

// The module QuorixUnit1's variables.
extern QuorixState Quorix;

// The settings file "Quorix.ini" in the start directory.
ShortString SettingsFilePath();

// Puts every variable back to its start value (for tests that run the program
// more than once in one process).
void ResetQuorixState();

// The module's initialisation: registers the classes that the stored design names.
void InitQuorixUnit1();

#endif
