/*
 * Checks the texts that build and report program runs. PreviewCommandText and ScanCommandText make
 * a "/c ..." command line, ConvertArgumentText and ViewerArgumentText make argument texts,
 * WorkFilePath and WorkDirectory choose where work files go, and RunFailedText and
 * OutputFailedText phrase failures. Every builder shown returns a TCheckedText that holds either
 * its text or a refusal, with Usable telling which. Values are wrapped in double quotes, so a
 * value that holds one is refused, and each text is measured against a character limit. WordsOf
 * splits a command again with SplitCommandWords to show the words it would reach the command
 * processor as.
 */
#include "ScanCommand.h"

#include "programs/ArgumentSplit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A baseline that each case copies and then changes in one respect.
TScanOptions BasicScan()
{
    TScanOptions options;
    options.scanimagePath = "/usr/bin/scanimage";
    options.scanURI = "test";
    options.modeText = "color";
    options.resolution = "300";
    options.outputFile = "/home/ann/scan.pnm";
    return options;
}

// The area values are texts passed through as they are; areaSelected alone decides whether they
// appear.
TScanOptions WithArea(TScanOptions options, const char* left, const char* top, const char* width, const char* height)
{
    options.areaSelected = true;
    options.area.left = left;
    options.area.top = top;
    options.area.width = width;
    options.area.height = height;
    return options;
}

std::vector<std::string> WordsOf(const std::string& commandText)
{
    std::vector<std::string> words;
    // substr(3) drops the leading "/c " so only the command is split; a redirection word is shown
    // as ">", so the path after it stands as its own word.
    for (const TCommandWord& word : SplitCommandWords(commandText.substr(3)))
        words.push_back(word.redirection ? ">" : word.text);
    return words;
}

struct TPreviewCase {
    std::string what;
    std::string scanimagePath;
    std::string scanURI;
    std::string expected;
};

TEST(PreviewCommandText, IsScannerAndDeviceWithTheFixedTail)
{
    // The tail is fixed at colour mode, resolution 100 and preview.pnm in the current folder; only
    // the program path and the device are quoted, which keeps blanks inside them.
    const std::vector<TPreviewCase> cases = {
        {"plain", "/usr/bin/scanimage", "test",
         "/c \"/usr/bin/scanimage\" -d \"test\" --mode color --resolution 100 > preview.pnm"},
        {"blanks inside the quotes", "/opt/my sane/scanimage", "epson2:net 192.168.1.5",
         "/c \"/opt/my sane/scanimage\" -d \"epson2:net 192.168.1.5\" --mode color --resolution 100 > preview.pnm"},
        {"a name without folder", "scanimage", "test:0",
         "/c \"scanimage\" -d \"test:0\" --mode color --resolution 100 > preview.pnm"},
    };
    for (const TPreviewCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckedText text = PreviewCommandText(c.scanimagePath, c.scanURI);
        EXPECT_TRUE(text.Usable()) << text.refusal;
        EXPECT_EQ(text.text, c.expected);
    }
}

struct TScanCase {
    std::string what;
    TScanOptions options;
    std::string expected;
};

TEST(ScanCommandText, PiecesComeInTheirOrderWithTheValuesQuoted)
{
    TScanOptions blanks = BasicScan();
    blanks.scanimagePath = "/opt/my sane/scanimage";
    blanks.scanURI = "hp:/usb/Deskjet 3050";
    blanks.outputFile = "/home/ann/My Scans/page 1.pnm";
    TScanOptions typed = BasicScan();
    typed.resolution = "250";
    TScanOptions unselected = WithArea(BasicScan(), "10", "20", "50", "60");
    // The area texts stay filled but unselected, so the case shows that areaSelected, not the
    // texts, brings in the area words.
    unselected.areaSelected = false;

    // Mode and area values appear bare, with the area as -l, -t, -x, -y between mode and
    // resolution, while the resolution and the output file are quoted.
    const std::vector<TScanCase> cases = {
        {"no area", BasicScan(),
         "/c \"/usr/bin/scanimage\" -d \"test\" --mode color --resolution \"300\" > \"/home/ann/scan.pnm\""},
        {"area between mode and resolution", WithArea(BasicScan(), "10", "20", "50", "60"),
         "/c \"/usr/bin/scanimage\" -d \"test\" --mode color -l 10 -t 20 -x 50 -y 60 --resolution \"300\" > "
         "\"/home/ann/scan.pnm\""},
        {"area texts kept but not selected", unselected,
         "/c \"/usr/bin/scanimage\" -d \"test\" --mode color --resolution \"300\" > \"/home/ann/scan.pnm\""},
        {"free-typed resolution", typed,
         "/c \"/usr/bin/scanimage\" -d \"test\" --mode color --resolution \"250\" > \"/home/ann/scan.pnm\""},
        {"blanks", blanks,
         "/c \"/opt/my sane/scanimage\" -d \"hp:/usb/Deskjet 3050\" --mode color --resolution \"300\" > "
         "\"/home/ann/My Scans/page 1.pnm\""},
    };
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckedText text = ScanCommandText(c.options);
        EXPECT_TRUE(text.Usable()) << text.refusal;
        EXPECT_EQ(text.text, c.expected);
    }
}

TEST(ScanCommandText, ReachesTheCommandProcessorAsWholeWords)
{
    TScanOptions options = WithArea(BasicScan(), "0", "5", "215", "290");
    options.scanimagePath = "/opt/my sane/scanimage";
    options.scanURI = "net:host a:b";
    options.outputFile = "/tmp/a > b/page 1.pnm";
    const std::vector<std::string> expected = {
        "/opt/my sane/scanimage", "-d", "net:host a:b", "--mode", "color", "-l", "0", "-t", "5", "-x", "215",
        "-y", "290", "--resolution", "300", ">", "/tmp/a > b/page 1.pnm",
    };
    // The output path holds " > " yet stays one word after the real redirection, so quoting keeps
    // it from being read as a second redirection.
    EXPECT_EQ(WordsOf(ScanCommandText(options).text), expected);
}

TEST(ModeText, FollowsTheRadioGroupIndex)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "color"}, {1, "gray"}, {2, "lineart"}, {-1, "color"},
    };
    for (const auto& [index, mode] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ModeText(index), mode);
        TScanOptions options = BasicScan();
        options.modeText = ModeText(index);
        // The mode word must land between " --mode " and " --resolution " in the command itself.
        EXPECT_NE(ScanCommandText(options).text.find(" --mode " + mode + " --resolution "), std::string::npos);
    }
}

struct TQuoteCase {
    std::string what;
    TScanOptions options;
    std::string named;
};

TEST(ScanCommandText, RefusesAValueWithADoubleQuote)
{
    TScanOptions path = BasicScan();
    path.scanimagePath = "/opt/a\"b/scanimage";
    TScanOptions device = BasicScan();
    device.scanURI = "test\" -x 1";
    TScanOptions resolution = BasicScan();
    resolution.resolution = "300\"";
    TScanOptions output = BasicScan();
    output.outputFile = "/home/ann/\"quoted\".pnm";
    const std::vector<TQuoteCase> cases = {
        {"scanimage path", path, "The scanimage path contains a double quote"},
        {"device", device, "The scanner name contains a double quote"},
        {"resolution", resolution, "The resolution contains a double quote"},
        {"output file", output, "The path of the file to save contains a double quote"},
    };
    for (const TQuoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckedText text = ScanCommandText(c.options);
        EXPECT_FALSE(text.Usable());
        EXPECT_TRUE(text.text.empty());
        // rfind(x, 0) == 0 is a starts-with test: the refusal must begin by naming the field and
        // must also say that nothing was run.
        EXPECT_EQ(text.refusal.rfind(c.named, 0), 0u) << text.refusal;
        EXPECT_NE(text.refusal.find("Nothing was run."), std::string::npos);
    }
}

TEST(PreviewCommandText, RefusesAValueWithADoubleQuote)
{
    EXPECT_EQ(PreviewCommandText("/opt/\"/scanimage", "test").refusal.rfind("The scanimage path contains", 0), 0u);
    EXPECT_EQ(PreviewCommandText("/usr/bin/scanimage", "te\"st").refusal.rfind("The scanner name contains", 0), 0u);
}

// The runner takes 247 characters behind "cmd.exe": a command of that length
// goes through whole, one more is refused rather than cut.
TEST(CommandTexts, AreRefusedOnlyPastTheRunnersLimit)
{
    const std::string fixed = PreviewCommandText("/", "").text;
    // "/" and an empty device give the shortest preview text, so room is what is left of 247; a
    // device of room characters, placed inside its quotes, makes exactly 247.
    const std::size_t room = 247 - fixed.size();
    const TCheckedText fits = PreviewCommandText("/", std::string(room, 'd'));
    EXPECT_TRUE(fits.Usable()) << fits.refusal;
    EXPECT_EQ(fits.text.size(), 247u);

    const TCheckedText over = PreviewCommandText("/", std::string(room + 1, 'd'));
    EXPECT_FALSE(over.Usable());
    // Past the limit the refusal gives both the length and the limit: 248 against 247.
    EXPECT_EQ(over.refusal.rfind("The scanimage command is too long: 248 characters, at most 247", 0), 0u)
        << over.refusal;

    TScanOptions scan = BasicScan();
    scan.outputFile.clear();
    // With an empty output file, the command's length is everything except the file's name, so a
    // name of scanRoom characters makes exactly 247 and one more is refused.
    const std::size_t scanRoom = 247 - ScanCommandText(scan).text.size();
    scan.outputFile = std::string(scanRoom, 'f');
    EXPECT_TRUE(ScanCommandText(scan).Usable());
    scan.outputFile += 'f';
    EXPECT_FALSE(ScanCommandText(scan).Usable());
}

struct TArgumentCase {
    std::string what;
    std::string programPath;
    std::string value;
    bool usable;
};

// Program name, a blank and argument text share the runner's 255 characters.
TEST(ConvertArgumentText, QuotesThePreviewPathAndKeepsToTheLimit)
{
    const std::string options = " -quiet -out bmp -resize 430 592 ";
    EXPECT_EQ(ConvertArgumentText("/opt/nconvert", "/home/ann/.cache/quorix/").text,
              options + "\"/home/ann/.cache/quorix/preview.pnm\"");
    EXPECT_EQ(ConvertArgumentText("nconvert", "").text, options + "\"preview.pnm\"");

    // "/opt/" plus 100 characters is 105, and 255 minus 105 minus one blank leaves 149 for the
    // argument text.
    const std::string program = "/opt/" + std::string(100, 'n');   // leaves 149 characters
    // fixed is the argument text with an empty folder; a folder of 149 - fixed characters then
    // makes exactly 149, and one more makes 150.
    const std::size_t fixed = ConvertArgumentText(program, "").text.size();
    const std::vector<TArgumentCase> cases = {
        {"at the limit", program, std::string(149 - fixed - 1, 'w') + "/", true},
        {"one past", program, std::string(149 - fixed, 'w') + "/", false},
        {"no room at all", "/" + std::string(254, 'n'), "/", false},
    };
    for (const TArgumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckedText text = ConvertArgumentText(c.programPath, c.value);
        EXPECT_EQ(text.Usable(), c.usable) << text.refusal;
        if (!c.usable) {
            EXPECT_EQ(text.refusal.rfind("The argument text for nconvert is too long", 0), 0u) << text.refusal;
        }
    }
    EXPECT_EQ(ConvertArgumentText("nconvert", "/a\"b/").refusal.rfind("The folder of the work files contains", 0), 0u);
}

TEST(ViewerArgumentText, IsTheQuotedFileWithinTheLimit)
{
    EXPECT_EQ(ViewerArgumentText("/usr/bin/eog", "/home/ann/My Scans/page 1.pnm").text,
              "\"/home/ann/My Scans/page 1.pnm\"");
    // "/usr/bin/" plus 45 characters is 54, and 255 minus 54 minus one blank leaves 200; "/" plus
    // 197 characters is 198, and its two quotes make 200.
    const std::string viewer = "/usr/bin/" + std::string(45, 'v');   // 54 characters leave 200
    const std::vector<TArgumentCase> cases = {
        {"at the limit", viewer, "/" + std::string(197, 'f'), true},
        {"one past", viewer, "/" + std::string(198, 'f'), false},
    };
    for (const TArgumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckedText text = ViewerArgumentText(c.programPath, c.value);
        EXPECT_EQ(text.Usable(), c.usable);
        if (!c.usable) {
            const std::string expected = "The argument text for the viewer is too long: 201 characters, at most 200";
            EXPECT_EQ(text.refusal.rfind(expected, 0), 0u) << text.refusal;
        }
    }
}

// Quoted as it stands, the name would reach the viewer as other words: here
// as the two arguments "/home/ann/a b.pnm" and "/etc/passwd".
TEST(ViewerArgumentText, RefusesAFileNameWithADoubleQuote)
{
    const TCheckedText text = ViewerArgumentText("/usr/bin/eog", "/home/ann/a b.pnm\" \"/etc/passwd");
    EXPECT_FALSE(text.Usable());
    EXPECT_TRUE(text.text.empty());
    // The refusal names the role of the file, worded as in ScanCommandText, and no text is given
    // back.
    EXPECT_EQ(text.refusal.rfind("The path of the file to save contains a double quote", 0), 0u) << text.refusal;
    EXPECT_NE(text.refusal.find("Nothing was run."), std::string::npos);
}

TEST(WorkFilePath, IsRefusedPastTheLimitOfAPath)
{
    // 1 + 242 + 1 makes a 244-character folder, and the 11 characters of "preview.bmp" bring the
    // path to 255, the limit; adding "x/" makes 257 with "preview.pnm", which is refused.
    const std::string dir244 = "/" + std::string(242, 'c') + "/";
    EXPECT_EQ(WorkFilePath(dir244, kPreviewBmp).text, dir244 + "preview.bmp");
    const TCheckedText over = WorkFilePath(dir244 + "x/", kPreviewPnm);
    EXPECT_FALSE(over.Usable());
    const std::string expected = "The path of the work file \"preview.pnm\" is too long: 257 characters, at most 255";
    EXPECT_EQ(over.refusal.rfind(expected, 0), 0u) << over.refusal;
}

struct TWorkDirCase {
    std::string what;
    std::string scanimageDir;
    bool writable;
    const char* cacheHome;
    const char* home;
    std::optional<std::string> expected;
};

TEST(WorkDirectory, IsScanimagesFolderWhenWritableElseThePerUserCache)
{
    // Order of choice: scanimage's folder when it is writable, even if a cache home is set; else
    // an absolute cache home with the program's subfolder, without a doubled slash; else the home
    // folder's .cache with that subfolder. An empty or relative cache home is skipped, and with no
    // usable home the result is nullopt. An empty folder that is writable gives "", the current
    // folder.
    const std::vector<TWorkDirCase> cases = {
        {"writable folder", "/opt/sane/", true, "/c", "/h", "/opt/sane/"},
        {"no folder, writable current one", "", true, nullptr, nullptr, ""},
        {"system folder, cache home set", "/usr/bin/", false, "/var/cache/ann", "/home/ann", "/var/cache/ann/quorix/"},
        {"cache home with closing slash", "/usr/bin/", false, "/var/cache/ann/", "/home/ann", "/var/cache/ann/quorix/"},
        {"no cache home", "/usr/bin/", false, nullptr, "/home/ann", "/home/ann/.cache/quorix/"},
        {"empty cache home", "/usr/bin/", false, "", "/home/ann", "/home/ann/.cache/quorix/"},
        {"relative cache home is ignored", "/usr/bin/", false, "cache", "/home/ann", "/home/ann/.cache/quorix/"},
        {"root as home", "/usr/bin/", false, nullptr, "/", "/.cache/quorix/"},
        {"nothing to go by", "/usr/bin/", false, nullptr, nullptr, std::nullopt},
        {"empty home", "/usr/bin/", false, "relative", "", std::nullopt},
    };
    for (const TWorkDirCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorkDirectory(c.scanimageDir, c.writable, c.cacheHome, c.home), c.expected);
    }
}

TEST(WorkDirectory, SystemProgramFoldersAreNeverTheWorkFolder)
{
    // Folders are matched as whole names: "/usr/bin" counts even without its slash, "/usrx/" does
    // not, and neither the root nor "" does.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/usr/bin/", true}, {"/usr/local/bin/", true}, {"/bin/", true}, {"/sbin/", true}, {"/usr/bin", true},
        {"/opt/sane/bin/", false}, {"/home/ann/sane/", false}, {"/", false}, {"", false}, {"/usrx/", false},
    };
    for (const auto& [directory, system] : cases) {
        SCOPED_TRACE(directory);
        EXPECT_EQ(IsSystemDirectory(directory), system);
    }
}

TEST(DirectoryToEnter, DropsTheClosingSlashExceptForTheRoot)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/", "/usr/bin"}, {"/", "/"}, {"", ""}, {"bin/", "bin"}, {"/my scans/", "/my scans"},
    };
    for (const auto& [part, entered] : cases) {
        SCOPED_TRACE(part);
        EXPECT_EQ(DirectoryToEnter(part), entered);
    }
}

TProgramEnding ExitedWith1(const std::string& errorOutput, std::size_t linesLeftOut = 0)
{
    // The fields, as these tests use them, are exit status, signal, error output and the number of
    // earlier lines never kept; a signal of 0 means none.
    return {1, 0, errorOutput, linesLeftOut};
}

TEST(MessageTexts, SayWhatHappened)
{
    // Message lines are joined by "\r", and the error output's closing newline is dropped.
    EXPECT_EQ(ScanCompletedText("/home/ann/scan.pnm"), "Scan completed and saved to file:\r/home/ann/scan.pnm");
    EXPECT_EQ(RunFailedText("The scan failed", "scanimage",
                            ExitedWith1("scanimage: setting of option --mode failed (Invalid argument)\n")),
              "The scan failed: scanimage ended with exit status 1.\r"
              "scanimage: setting of option --mode failed (Invalid argument)");
    EXPECT_EQ(RunFailedText("The preview could not be converted", "nconvert", {139, 0, "", 0}),
              "The preview could not be converted: nconvert ended with exit status 139.");
}

struct TSignalCase {
    int exitStatus;
    int signal;
    std::string heading;
};

// A program that a signal ended is named by its signal; one that exited with
// a status above 128 by itself keeps its status.
TEST(MessageTexts, AProgramEndedByASignalIsNamedByItsSignal)
{
    // With a signal given, the status is not shown; signal 0 with status 137 keeps the status,
    // because the status alone does not tell a signal apart from a program's own exit.
    const std::vector<TSignalCase> cases = {
        {137, 9, "The scan failed: scanimage was ended by signal 9 (SIGKILL: Killed)."},
        {139, 11, "The scan failed: scanimage was ended by signal 11 (SIGSEGV: Segmentation fault)."},
        {143, 15, "The scan failed: scanimage was ended by signal 15 (SIGTERM: Terminated)."},
        {137, 0, "The scan failed: scanimage ended with exit status 137."},
    };
    for (const TSignalCase& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(RunFailedText("The scan failed", "scanimage", {c.exitStatus, c.signal, "scanimage: reading\n", 0}),
                  c.heading + "\rscanimage: reading");
    }
    EXPECT_EQ(RunFailedText("The preview could not be converted", "nconvert", {134, 6, "", 0}),
              "The preview could not be converted: nconvert was ended by signal 6 (SIGABRT: Aborted).");
}

// The lines "line <first>" to "line <last>", each with its ending.
std::string NumberedLines(int first, int last, const std::string& ending = "\n")
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "line " + std::to_string(i) + ending;
    return text;
}

std::string ShownLines(int first, int last)
{
    // Each line is preceded by "\r", the way the message puts it after its heading.
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "\rline " + std::to_string(i);
    return text;
}

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct TErrorLinesCase {
    std::string what;
    std::string errorOutput;
    std::size_t linesLeftOut;
    std::string expectedAfterHeading;
};

TEST(MessageTexts, AFailureShowsTheLastTwentyLinesOfErrorOutput)
{
    const std::string longLine = "scanimage: " + std::string(8000, 'x') + " (Invalid argument)";
    const std::string umlauts = "\xC3\xA4\xC3\xB6" + std::string(119, 'a');   // the cut falls inside the second
    // Worked: of 400 lines, the last 20 (381 to 400) are shown, and the note counts 380; with 300
    // lines never kept plus 301 to 400 kept, 300 + 80 also makes 380. Lone-CR lines count as
    // lines, so 30 of them hide 10. Blank lines after the last line are dropped before the last
    // twenty are chosen, so no note appears. A long line keeps its last 120 characters after
    // "...", and a cut inside a character's bytes drops that character. Control bytes are each
    // replaced by the same three-byte sequence, and a tab becomes a blank.
    const std::vector<TErrorLinesCase> cases = {
        {"no error output", "", 0, ""},
        {"20 lines", NumberedLines(1, 20), 0, ShownLines(1, 20)},
        {"21 lines", NumberedLines(1, 21), 0, "\r(1 earlier line is not shown.)" + ShownLines(2, 21)},
        {"400 lines", NumberedLines(1, 400), 0, "\r(380 earlier lines are not shown.)" + ShownLines(381, 400)},
        {"lines that were never kept", NumberedLines(301, 400), 300,
         "\r(380 earlier lines are not shown.)" + ShownLines(381, 400)},
        {"lines ended by CR LF", NumberedLines(1, 3, "\r\n"), 0, ShownLines(1, 3)},
        {"lines ended by a lone CR, as progress output is", NumberedLines(1, 30, "\r"), 0,
         "\r(10 earlier lines are not shown.)" + ShownLines(11, 30)},
        {"an empty line between two lines", "line 1\n\nline 2\n", 0, "\rline 1\r\rline 2"},
        {"empty lines after the last line, some of blanks and tabs",
         NumberedLines(1, 19) + Repeated("\n \t \r\n\r", 30), 0, ShownLines(1, 19)},
        {"more empty lines after the last line than are shown", "line 1\r" + Repeated(" \n", 40), 0,
         ShownLines(1, 1)},
        {"a very long line, cut from its front", longLine + "\n", 0, "\r..." + longLine.substr(longLine.size() - 120)},
        {"a long line cut between characters", umlauts, 0, "\r..." + std::string(119, 'a')},
        {"a line of exactly the width", std::string(120, 'w'), 0, "\r" + std::string(120, 'w')},
        {"control characters", "scanimage: \x1B[31mjammed\x7F\tagain\n", 0,
         "\rscanimage: \xEF\xBF\xBD[31mjammed\xEF\xBF\xBD again"},
        {"a right-to-left override", "scanimage: \xE2\x80\xAE" "deppaj\n", 0, "\rscanimage: \xEF\xBF\xBD" "deppaj"},
    };
    for (const TErrorLinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunFailedText("The scan failed", "scanimage", ExitedWith1(c.errorOutput, c.linesLeftOut)),
                  "The scan failed: scanimage ended with exit status 1." + c.expectedAfterHeading);
    }
}

struct TOutputFailureCase {
    std::string what;
    TOutputFailure failure;
    std::string text;
};

TEST(MessageTexts, AnOutputFailureNamesTheFileAndTheReason)
{
    using TStage = TOutputFailure::TStage;
    // The file's path stands on its own line between two "\r" line breaks.
    const std::string file = "\r/home/ann/scan.pnm\r";
    // Every stage but Write ends with "Nothing was scanned."; for Write, the fourth field decides
    // whether the note about an earlier file being left unchanged is added.
    const std::vector<TOutputFailureCase> cases = {
        {"a missing folder", {TStage::Create, "/home/ann/missing/scan.pnm", "No such file or directory"},
         "The scan failed: the output file could not be created:\r/home/ann/missing/scan.pnm\r"
         "No such file or directory\rNothing was scanned."},
        {"a refused link", {TStage::Link, "/home/ann/scan.pnm", "It is a link."},
         "The scan failed: the output file was not written:" + file + "It is a link.\rNothing was scanned."},
        {"another user's file", {TStage::Owner, "/home/ann/scan.pnm", "It belongs to bob."},
         "The scan failed: the output file was not written:" + file + "It belongs to bob.\rNothing was scanned."},
        {"a folder that takes no new file", {TStage::Folder, "/home/ann/", "Permission denied"},
         "The scan failed: a new file cannot be made in the folder of the output file:\r/home/ann/\r"
         "Permission denied\rNothing was scanned."},
        {"a full disk over an earlier file", {TStage::Write, "/home/ann/scan.pnm", "No space left on device", true},
         "The scan failed: the output file could not be saved:" + file
             + "No space left on device\rAn earlier file of that name is left unchanged."},
        {"a full disk and a new file", {TStage::Write, "/home/ann/scan.pnm", "No space left on device", false},
         "The scan failed: the output file could not be saved:" + file + "No space left on device"},
    };
    for (const TOutputFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OutputFailedText("The scan failed", c.failure), c.text);
    }
}

}
