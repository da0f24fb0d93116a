#ifndef QUORIX_FRONTEND_SCANCOMMAND_H
#define QUORIX_FRONTEND_SCANCOMMAND_H

#include "AreaGeometry.h"
#include "base/CountedString.h"
#include "programs/CommandProcessor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The texts that a preview or a scan hands to scanimage, the converter and the
// viewer, and the texts of the boxes that report on them.

// The runner takes a program name, a blank and an argument text together in
// one counted string of 255 characters; behind "cmd.exe" that leaves 247.
inline constexpr std::size_t kRunnerLineLimit = ShortString::MaxLength;
// A path the program keeps is a counted string.
inline constexpr std::size_t kPathLimit = ShortString::MaxLength;

inline constexpr char kPreviewPnm[] = "preview.pnm";
inline constexpr char kPreviewBmp[] = "preview.bmp";

// A text ready to be passed on, or why it must not be: nothing may run with a
// value that had to be cut or that cannot be quoted.
struct TCheckedText {
    std::string text;
    std::string refusal;   // empty when the text may be used

    bool Usable() const { return refusal.empty(); }
};

// What a scan asks scanimage for.
struct TScanOptions {
    std::string scanimagePath;
    std::string scanURI;
    std::string modeText;
    bool areaSelected = false;
    TAreaTexts area;
    std::string resolution;
    std::string outputFile;
};

// The mode radio group's item index as scanimage's mode: 1 "gray", 2 "lineart",
// anything else (no item selected) "color", the first item.
std::string ModeText(std::int32_t itemIndex);

// "/c ", then scanimage and the device for a colour preview at 100 dpi into "preview.pnm".
TCheckedText PreviewCommandText(const std::string& scanimagePath, const std::string& scanURI);
// "/c ", then scanimage with the options of a scan, its output redirected into the file.
TCheckedText ScanCommandText(const TScanOptions& options);
// The converter's argument text for the preview in the work folder.
TCheckedText ConvertArgumentText(const std::string& converterPath, const std::string& workDir);
// The viewer's argument text: the output file, quoted; refused when the
// name holds a double quote, which would split it into other words.
TCheckedText ViewerArgumentText(const std::string& viewerPath, const std::string& outputFile);
// A work file's path, refused when it would pass the path limit.
TCheckedText WorkFilePath(const std::string& workDir, const std::string& fileName);

// True for the system's own program folders (/usr/..., /bin/, /sbin/ and the
// like): a scanimage installed there is system-wide, whoever may write there.
bool IsSystemDirectory(const std::string& directory);

// Where the work files live: scanimage's own folder when it is the user's
// (the user may write there and no one else may) and no system folder,
// otherwise the per-user folder "quorix/" in $XDG_CACHE_HOME (an absolute
// path) or in ~/.cache. None when neither variable helps.
std::optional<std::string> WorkDirectory(const std::string& scanimageDir, bool scanimageDirUsable,
                                         const char* cacheHome, const char* home);

// The folder to make current for a directory part: without its closing "/",
// "/" for the root, empty (no change) for an empty one.
std::string DirectoryToEnter(const std::string& directoryPart);

// The box when no folder for the work files can be had, and when it cannot be
// created (the system's reason).
std::string NoWorkDirectoryText();
std::string WorkDirectoryFailedText(const std::string& workDir, const std::string& reason);

// The box after a scan without the viewer.
std::string ScanCompletedText(const std::string& outputFile);

// The box after a run that ended with a non-zero status: what failed, the
// program, the signal that ended it (its number, name and description) or
// else its exit status, and the lines of its error output (ErrorOutputLines).
std::string RunFailedText(const std::string& what, const std::string& program, const TProgramEnding& ending);
// The box after the output file of a run was refused before anything ran (a
// link that is not followed, another user's file that may not be replaced, a
// file that cannot be created, a folder that takes no new file: nothing was
// scanned) or could not be saved (an earlier file, when there was one, stays
// as it was): what refused, and why.
std::string OutputFailedText(const std::string& what, const TOutputFailure& failure);

#endif
