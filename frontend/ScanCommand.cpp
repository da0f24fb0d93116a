#include "ScanCommand.h"

#include "programs/CommandProcessor.h"

#include <vector>

namespace {

constexpr char kPreviewTail[] = " --mode color --resolution 100 > preview.pnm";
constexpr char kConvertOptions[] = " -quiet -out bmp -resize 430 592 ";
constexpr char kNothingRun[] = "Nothing was run.";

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
    return Checked(std::move(text), ArgumentLimit(kCommandProcessorName), "The scanimage command", hint);
}

std::string ScannerPart(const std::string& scanimagePath, const std::string& scanURI)
{
    return kRunCommandSwitch + Quoted(scanimagePath) + " -d " + Quoted(scanURI);
}

std::string AreaPart(const TAreaTexts& area)
{
    return " -l " + area.left.str() + " -t " + area.top.str() + " -x " + area.width.str() + " -y " + area.height.str();
}

std::string WithClosingSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

std::string WithoutTrailingNewlines(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A line ends at LF, CR LF or a lone CR: the box breaks its lines at a lone CR
// too, so a program's progress output counts line by line.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Cut between characters, not inside one: UTF-8 continuation bytes are 10xxxxxx.
std::string Shortened(const std::string& line)
{
    if (line.size() <= kLongestErrorLine)
        return line;
    std::size_t cut = kLongestErrorLine;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return line.substr(0, cut) + "...";
}

std::string NotShownLine(std::size_t lines)
{
    if (lines == 1)
        return "(1 earlier line is not shown.)";
    return "(" + std::to_string(lines) + " earlier lines are not shown.)";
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
    return Checked(workDir + fileName, kPathLimit, "The path of the work file \"" + fileName + "\"",
                   "Move scanimage, or the cache folder, to a shorter path.");
}

bool IsSystemDirectory(const std::string& directory)
{
    static const char* const systemFolders[] = {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/etc/"};
    const std::string withSlash = WithClosingSlash(directory);
    for (const char* folder : systemFolders) {
        if (withSlash.rfind(folder, 0) == 0)
            return true;
    }
    return false;
}

std::optional<std::string> WorkDirectory(const std::string& scanimageDir, bool scanimageDirWritable,
                                         const char* cacheHome, const char* home)
{
    if (scanimageDirWritable)
        return scanimageDir;
    // A relative $XDG_CACHE_HOME is no cache folder at all; it is passed over.
    if (cacheHome && cacheHome[0] == '/')
        return WithClosingSlash(cacheHome) + "quorix/";
    if (home && home[0] != '\0')
        return WithClosingSlash(home) + ".cache/quorix/";
    return std::nullopt;
}

std::string DirectoryToEnter(const std::string& directoryPart)
{
    if (directoryPart.size() > 1 && directoryPart.back() == '/')
        return directoryPart.substr(0, directoryPart.size() - 1);
    return directoryPart;
}

std::string NoWorkDirectoryText()
{
    return std::string("There is no folder for the work files: scanimage's folder is not writable, and neither "
                       "XDG_CACHE_HOME nor HOME is set.\r")
        + kNothingRun;
}

std::string WorkDirectoryFailedText(const std::string& workDir, const std::string& reason)
{
    return "The folder for the work files cannot be created:\r" + workDir + "\r" + reason + "\r" + kNothingRun;
}

std::string ScanCompletedText(const std::string& outputFile)
{
    return "Scan completed and saved to file:\r" + outputFile;
}

std::string RunFailedText(const std::string& what, const std::string& program, int exitStatus,
                          const std::string& errorOutput, std::size_t linesLeftOut)
{
    std::string text = what + ": " + program + " ended with exit status " + std::to_string(exitStatus) + ".";
    const std::string details = WithoutTrailingNewlines(errorOutput);
    const std::vector<std::string> lines = details.empty() ? std::vector<std::string>() : LinesOf(details);
    const std::size_t first = lines.size() > kErrorLinesShown ? lines.size() - kErrorLinesShown : 0;
    if (linesLeftOut + first > 0)
        text += "\r" + NotShownLine(linesLeftOut + first);
    for (std::size_t i = first; i < lines.size(); ++i)
        text += "\r" + Shortened(lines[i]);
    return text;
}

std::string OutputFailedText(const std::string& what, const TOutputFailure& failure)
{
    const std::string place = "\r" + failure.file + "\r" + failure.reason;
    switch (failure.stage) {
    case TOutputFailure::TStage::Link:
        return what + ": the output file was not written:" + place + "\rNothing was scanned.";
    case TOutputFailure::TStage::Create:
        return what + ": the output file could not be created:" + place + "\rNothing was scanned.";
    case TOutputFailure::TStage::Folder:
        return what + ": a new file cannot be made in the folder of the output file:" + place
            + "\rNothing was scanned.";
    case TOutputFailure::TStage::Write: break;
    }
    return what + ": the output file could not be saved:" + place + "\rAn earlier file of that name is left unchanged.";
}
