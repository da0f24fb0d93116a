/*
 * Builds the texts that a preview and a scan hand to the command processor, the converter and the
 * viewer, picks the folder for the work files, and words the reports. Every value set between
 * double quotes first passes QuoteRefusal, and every finished text passes Checked against the room
 * on the runner's line or against the path limit. A failed check gives an empty text and a refusal
 * that ends with "Nothing was run.".
 */
#include "ScanCommand.h"

#include "ErrorOutputLines.h"
#include "programs/CommandProcessor.h"
#include "system/SystemError.h"

#include <vector>

namespace {

// Follows ScannerPart; the redirection sends the colour preview at 100 dpi to preview.pnm, a
// relative name, so the file lands in whatever folder is current when the command runs.
constexpr char kPreviewTail[] = " --mode color --resolution 100 > preview.pnm";
// Leads the converter's argument text, and its closing blank parts it from the quoted input; 430 x
// 592 is the preview size whose whole bed the TAreaTexts defaults describe.
constexpr char kConvertOptions[] = " -quiet -out bmp -resize 430 592 ";
constexpr char kNothingRun[] = "Nothing was run.";

// value refers to the caller's string rather than copying it, so a list must not outlive the
// strings it names; every caller builds its list inside the call.
struct TQuotedValue {
    const char* name;
    const std::string& value;
};

std::string Quoted(const std::string& value)
{
    return '"' + value + '"';
}

// A double quote would end the quoted piece early and let the rest of the
// value become words of its own.
std::string QuoteRefusal(const std::vector<TQuotedValue>& values)
{
    // The first value that holds a quote decides the refusal, so the order of the list picks which
    // name the box shows.
    for (const TQuotedValue& value : values) {
        if (value.value.find('"') != std::string::npos)
            return std::string("The ") + value.name + " contains a double quote (\"), which cannot be passed on:\r"
                + value.value + "\r" + kNothingRun;
    }
    return {};
}

// The argument text that still fits behind a program name on the runner's line.
std::size_t ArgumentLimit(const std::string& programName)
{
    // Example: "cmd.exe" takes 7 characters and a blank, 8 in all, leaving 247 of the 255; a name
    // of 254 characters or more leaves nothing.
    const std::size_t taken = programName.size() + 1;
    return taken >= kRunnerLineLimit ? 0 : kRunnerLineLimit - taken;
}

std::string LengthRefusal(const std::string& what, std::size_t length, std::size_t limit, const std::string& hint)
{
    return what + " is too long: " + std::to_string(length) + " characters, at most " + std::to_string(limit)
        + " are possible.\r" + hint + " " + kNothingRun;
}

TCheckedText Checked(std::string text, std::size_t limit, const std::string& what, const std::string& hint)
{
    if (text.size() > limit)
        return {{}, LengthRefusal(what, text.size(), limit, hint)};
    return {std::move(text), {}};
}

TCheckedText CommandText(std::string text, const std::string& hint)
{
    // The command always runs behind kCommandProcessorName, so its room is measured against that
    // name and not against scanimage's path.
    return Checked(std::move(text), ArgumentLimit(kCommandProcessorName), "The scanimage command", hint);
}

std::string ScannerPart(const std::string& scanimagePath, const std::string& scanURI)
{
    return kRunCommandSwitch + Quoted(scanimagePath) + " -d " + Quoted(scanURI);
}

std::string AreaPart(const TAreaTexts& area)
{
    // These texts go unquoted; as AreaToMillimetres makes them, they are decimal integers,
    // possibly with a minus sign.
    return " -l " + area.left.str() + " -t " + area.top.str() + " -x " + area.width.str() + " -y " + area.height.str();
}

std::string WithClosingSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

}

std::string ModeText(std::int32_t itemIndex)
{
    switch (itemIndex) {
    case 1: return "gray";
    case 2: return "lineart";
    default: return "color";
    }
}

TCheckedText PreviewCommandText(const std::string& scanimagePath, const std::string& scanURI)
{
    const std::string refusal = QuoteRefusal({{"scanimage path", scanimagePath}, {"scanner name", scanURI}});
    if (!refusal.empty())
        return {{}, refusal};
    return CommandText(ScannerPart(scanimagePath, scanURI) + kPreviewTail,
                       "Use a shorter scanimage path or scanner name.");
}

TCheckedText ScanCommandText(const TScanOptions& options)
{
    const std::string refusal = QuoteRefusal({{"scanimage path", options.scanimagePath},
                                              {"scanner name", options.scanURI},
                                              {"resolution", options.resolution},
                                              {"path of the file to save", options.outputFile}});
    if (!refusal.empty())
        return {{}, refusal};
    std::string text = ScannerPart(options.scanimagePath, options.scanURI) + " --mode " + options.modeText;
    // Without a selected area no area options are sent at all, not even the whole-bed defaults.
    if (options.areaSelected)
        text += AreaPart(options.area);
    text += " --resolution " + Quoted(options.resolution) + " > " + Quoted(options.outputFile);
    return CommandText(std::move(text), "Use a shorter file name or folder, scanimage path or scanner name.");
}

TCheckedText ConvertArgumentText(const std::string& converterPath, const std::string& workDir)
{
    const std::string refusal = QuoteRefusal({{"folder of the work files", workDir}});
    if (!refusal.empty())
        return {{}, refusal};
    // kPreviewPnm is joined directly, so workDir needs its closing '/', as WorkDirectory's cache
    // folders have; the room is measured against the converter's own path.
    return Checked(kConvertOptions + Quoted(workDir + kPreviewPnm), ArgumentLimit(converterPath),
                   "The argument text for nconvert", "Use a shorter nconvert path or scanimage folder.");
}

TCheckedText ViewerArgumentText(const std::string& viewerPath, const std::string& outputFile)
{
    const std::string refusal = QuoteRefusal({{"path of the file to save", outputFile}});
    if (!refusal.empty())
        return {{}, refusal};
    return Checked(Quoted(outputFile), ArgumentLimit(viewerPath), "The argument text for the viewer",
                   "Use a shorter file name or folder, or a shorter viewer path.");
}

TCheckedText WorkFilePath(const std::string& workDir, const std::string& fileName)
{
    // Measured against kPathLimit rather than the runner's line, since the path is kept as a
    // counted string.
    return Checked(workDir + fileName, kPathLimit, "The path of the work file \"" + fileName + "\"",
                   "Move scanimage, or the cache folder, to a shorter path.");
}

bool IsSystemDirectory(const std::string& directory)
{
    // Each prefix ends in '/', so "/usrlocal" does not match "/usr/", while WithClosingSlash lets
    // "/usr" itself match.
    static const char* const systemFolders[] = {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/etc/"};
    const std::string withSlash = WithClosingSlash(directory);
    for (const char* folder : systemFolders) {
        if (withSlash.rfind(folder, 0) == 0)
            return true;
    }
    return false;
}

std::optional<std::string> WorkDirectory(const std::string& scanimageDir, bool scanimageDirUsable,
                                         const char* cacheHome, const char* home)
{
    // The caller decides whether the folder is usable; it is then returned as given, with no
    // closing '/' added.
    if (scanimageDirUsable)
        return scanimageDir;
    // A relative $XDG_CACHE_HOME is no cache folder at all; it is passed over.
    if (cacheHome && cacheHome[0] == '/')
        return WithClosingSlash(cacheHome) + "quorix/";
    // An empty HOME is passed over like an unset one, and an empty XDG_CACHE_HOME has already
    // failed the '/' test.
    if (home && home[0] != '\0')
        return WithClosingSlash(home) + ".cache/quorix/";
    return std::nullopt;
}

std::string DirectoryToEnter(const std::string& directoryPart)
{
    // Example: "/home/u/" becomes "/home/u", while "/" has size 1 and stays the root, and "" stays
    // empty.
    if (directoryPart.size() > 1 && directoryPart.back() == '/')
        return directoryPart.substr(0, directoryPart.size() - 1);
    return directoryPart;
}

std::string NoWorkDirectoryText()
{
    return std::string("There is no folder for the work files: scanimage's folder is not a private folder of "
                       "yours, and neither XDG_CACHE_HOME nor HOME is set.\r") +
        kNothingRun;
}

std::string WorkDirectoryFailedText(const std::string& workDir, const std::string& reason)
{
    return "The folder for the work files cannot be created:\r" + workDir + "\r" + reason + "\r" + kNothingRun;
}

std::string ScanCompletedText(const std::string& outputFile)
{
    return "Scan completed and saved to file:\r" + outputFile;
}

std::string RunFailedText(const std::string& what, const std::string& program, const TProgramEnding& ending)
{
    std::string text = what + ": " + program;
    // A signal takes precedence: the exit status is reported only when the signal number is 0.
    if (ending.signal != 0)
        text += " was ended by signal " + std::to_string(ending.signal) + " (" + SignalText(ending.signal) + ").";
    else
        text += " ended with exit status " + std::to_string(ending.exitStatus) + ".";
    for (const std::string& line : ErrorOutputLines(ending.errorOutput, ending.errorLinesLeftOut))
        text += "\r" + line;
    return text;
}

std::string OutputFailedText(const std::string& what, const TOutputFailure& failure)
{
    const std::string place = "\r" + failure.file + "\r" + failure.reason;
    // Link and Owner share one text, and every stage but Write ends with "Nothing was scanned.".
    switch (failure.stage) {
    case TOutputFailure::TStage::Link:
    case TOutputFailure::TStage::Owner:
        return what + ": the output file was not written:" + place + "\rNothing was scanned.";
    case TOutputFailure::TStage::Create:
        return what + ": the output file could not be created:" + place + "\rNothing was scanned.";
    case TOutputFailure::TStage::Folder:
        return what + ": a new file cannot be made in the folder of the output file:" + place
            + "\rNothing was scanned.";
    case TOutputFailure::TStage::Write: break;
    }
    const std::string text = what + ": the output file could not be saved:" + place;
    return failure.fileExisted ? text + "\rAn earlier file of that name is left unchanged." : text;
}
