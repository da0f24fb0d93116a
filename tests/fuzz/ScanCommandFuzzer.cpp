#include "AreaGeometry.h"
#include "FuzzSupport.h"
#include "ScanCommand.h"
#include "base/CountedString.h"
#include "programs/ArgumentSplit.h"
#include "programs/CommandProcessor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The texts that a preview or a scan hands on: every value reaches its
// program as exactly the word the user gave, and nothing else gets in.
//
// Input: fields separated by NUL: scanimage path, scanner name, resolution,
// output file, numbers (mode index, area flag, drag start x y, drag end x y,
// bitmap width and height), converter path, work folder, viewer path.

namespace {

constexpr std::size_t kCommandLimit = 247;   // behind "cmd.exe" on the runner's line
const std::string kCommandStart = "/c ";

struct TFuzzRequest {
    TScanOptions scan;
    std::string converterPath;
    std::string workDir;
    std::string viewerPath;
};

bool HasQuote(const std::string& text)
{
    return text.find('"') != std::string::npos;
}

std::int32_t NumberAt(const std::vector<std::int32_t>& numbers, std::size_t index)
{
    return index < numbers.size() ? numbers[index] : 0;
}

// The area as a drag on a bitmap of the given size leaves it.
TAreaTexts DraggedArea(const std::vector<std::int32_t>& numbers)
{
    TPoint start{NumberAt(numbers, 2), NumberAt(numbers, 3)};
    TPoint end{NumberAt(numbers, 4), NumberAt(numbers, 5)};
    const std::int32_t width = std::max(NumberAt(numbers, 6), std::int32_t{0});
    const std::int32_t height = std::max(NumberAt(numbers, 7), std::int32_t{0});
    TScanArea area;
    CheckArea(start, end, width, height, area);
    return AreaToMillimetres(area, height);
}

TFuzzRequest RequestOf(const TFuzzFields& fields)
{
    TFuzzRequest request;
    request.scan.scanimagePath = fields.Text(0);
    request.scan.scanURI = fields.Text(1);
    request.scan.resolution = fields.Text(2);
    request.scan.outputFile = fields.Text(3);
    const std::vector<std::int32_t> numbers = fields.Numbers(4);
    request.scan.modeText = ModeText(NumberAt(numbers, 0));
    request.scan.areaSelected = NumberAt(numbers, 1) % 2 != 0;
    request.scan.area = DraggedArea(numbers);
    request.converterPath = fields.Text(5);
    request.workDir = fields.Text(6);
    request.viewerPath = fields.Text(7);
    return request;
}

std::vector<std::string> AreaWords(const TAreaTexts& area)
{
    return {"-l", area.left.str(), "-t", area.top.str(), "-x", area.width.str(), "-y", area.height.str()};
}

// The scan command as its pieces put it together, before any check.
std::string PlainScanText(const TScanOptions& scan)
{
    std::string text = kCommandStart + '"' + scan.scanimagePath + "\" -d \"" + scan.scanURI + "\" --mode " + scan.modeText;
    if (scan.areaSelected)
        text += " -l " + scan.area.left.str() + " -t " + scan.area.top.str() + " -x " + scan.area.width.str() + " -y "
            + scan.area.height.str();
    return text + " --resolution \"" + scan.resolution + "\" > \"" + scan.outputFile + '"';
}

std::vector<std::string> ScanWords(const TScanOptions& scan)
{
    std::vector<std::string> words = {scan.scanimagePath, "-d", scan.scanURI, "--mode", scan.modeText};
    if (scan.areaSelected) {
        const std::vector<std::string> area = AreaWords(scan.area);
        words.insert(words.end(), area.begin(), area.end());
    }
    words.push_back("--resolution");
    words.push_back(scan.resolution);
    return words;
}

void CheckAreaTexts(const TAreaTexts& area)
{
    for (const std::string& text : {area.left.str(), area.top.str(), area.width.str(), area.height.str()}) {
        Require(!text.empty() && text.size() <= 4, "an area text has 1 to 4 characters");
        Require(text.find_first_not_of("-0123456789") == std::string::npos, "an area text is a number");
    }
}

// A command text that may be used reaches the command processor whole and
// reads back as the expected program, arguments and output file, with the
// one redirection that the command builds.
void CheckCommandText(const TCheckedText& command, const std::vector<std::string>& words, const std::string& output)
{
    Require(command.text.size() <= kCommandLimit, "a usable command text fits behind \"cmd.exe\"");
    Require(ShortString(command.text).str() == command.text, "a usable command text passes the runner uncut");
    Require(command.text.compare(0, kCommandStart.size(), kCommandStart) == 0, "a command text begins with \"/c \"");
    const std::string line = command.text.substr(kCommandStart.size());
    std::size_t redirections = 0;
    for (const TCommandWord& word : SplitCommandWords(line))
        redirections += word.redirection ? 1 : 0;
    Require(redirections == 1, "a command carries exactly one redirection");
    const TCommandLine read = ReadCommandLine(line);
    if (output.empty()) {
        Require(!read.problem.empty(), "an empty output file name is refused by the command processor");
        return;
    }
    Require(read.problem.empty(), "a built command is one the command processor accepts");
    Require(read.arguments == words, "the command's words are the user's values and the fixed options, nothing else");
    Require(read.outputFile == output, "the command's output file is the one the user chose");
}

void CheckRefusal(const TCheckedText& checked)
{
    Require(checked.text.empty() && !checked.refusal.empty(), "a refused text is empty and says why");
}

void CheckScan(const TScanOptions& scan)
{
    CheckAreaTexts(scan.area);
    const TCheckedText command = ScanCommandText(scan);
    const bool quoted = HasQuote(scan.scanimagePath) || HasQuote(scan.scanURI) || HasQuote(scan.resolution)
        || HasQuote(scan.outputFile);
    const bool fits = PlainScanText(scan).size() <= kCommandLimit;
    Require(command.Usable() == (!quoted && fits),
            "a scan command is refused exactly when a value holds a double quote or the text would be too long");
    if (command.Usable())
        CheckCommandText(command, ScanWords(scan), scan.outputFile);
    else
        CheckRefusal(command);
}

void CheckPreview(const TScanOptions& scan)
{
    const TCheckedText command = PreviewCommandText(scan.scanimagePath, scan.scanURI);
    const bool quoted = HasQuote(scan.scanimagePath) || HasQuote(scan.scanURI);
    const std::string plain = kCommandStart + '"' + scan.scanimagePath + "\" -d \"" + scan.scanURI
        + "\" --mode color --resolution 100 > preview.pnm";
    Require(command.Usable() == (!quoted && plain.size() <= kCommandLimit),
            "a preview command is refused exactly when a value holds a double quote or the text would be too long");
    if (command.Usable())
        CheckCommandText(command, {scan.scanimagePath, "-d", scan.scanURI, "--mode", "color", "--resolution", "100"},
                         kPreviewPnm);
    else
        CheckRefusal(command);
}

// The limit of an argument text behind a program name on the runner's line.
std::size_t ArgumentLimit(const std::string& program)
{
    return program.size() + 1 >= kRunnerLineLimit ? 0 : kRunnerLineLimit - program.size() - 1;
}

// An argument text is refused exactly when a value cannot be quoted or the
// text would not fit behind its program; otherwise it splits into exactly the
// arguments meant.
void CheckArgumentText(const TCheckedText& checked, bool quoted, const std::string& plain, const std::string& program,
                       const std::vector<std::string>& arguments, const char* property)
{
    Require(checked.Usable() == (!quoted && plain.size() <= ArgumentLimit(program)),
            "an argument text is refused exactly when a value holds a double quote or the text would be too long");
    if (!checked.Usable()) {
        CheckRefusal(checked);
        return;
    }
    Require(ShortString(checked.text).str() == checked.text, "a usable argument text passes the runner uncut");
    Require(SplitArguments(checked.text) == arguments, property);
}

void CheckConverterAndViewer(const TFuzzRequest& request)
{
    const std::string preview = request.workDir + kPreviewPnm;
    CheckArgumentText(ConvertArgumentText(request.converterPath, request.workDir), HasQuote(request.workDir),
                      " -quiet -out bmp -resize 430 592 \"" + preview + '"', request.converterPath,
                      {"-quiet", "-out", "bmp", "-resize", "430", "592", preview},
                      "the converter receives its fixed options and the preview's path, whole");

    const std::string& output = request.scan.outputFile;
    CheckArgumentText(ViewerArgumentText(request.viewerPath, output), HasQuote(output), '"' + output + '"',
                      request.viewerPath, {output}, "the viewer receives the output file as its one argument, whole");

    const TCheckedText work = WorkFilePath(request.workDir, kPreviewBmp);
    const std::string path = request.workDir + kPreviewBmp;
    Require(work.Usable() == (path.size() <= kPathLimit), "a work file path is refused exactly when it is too long");
    if (work.Usable())
        Require(work.text == path, "a work file path is the folder and the name");
    else
        CheckRefusal(work);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TFuzzRequest request = RequestOf(TFuzzFields(data, size));
    CheckScan(request.scan);
    CheckPreview(request.scan);
    CheckConverterAndViewer(request);
    return 0;
}
