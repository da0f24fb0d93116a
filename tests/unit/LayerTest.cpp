#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The frontend is the program's own logic: no file of it, and no platform
// header that it reaches through its includes, may include a Qt header or
// declare a Qt class. The build holds the frontend to the first part (it
// compiles without Qt's include paths); this check names the file and the line.

const fs::path kSourceDir = QUORIX_SOURCE_DIR;

std::vector<std::string> LinesOf(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool NamesQt(const std::string& line)
{
    static const std::regex qtInclude(R"(^\s*#\s*include\s*<\s*Qt?[A-Z]\w*(/\w+)*(\.h)?\s*>)");
    static const std::regex qtDeclaration(R"(^\s*(class|struct)\s+Q[A-Z]\w*\s*;)");
    return std::regex_search(line, qtInclude) || std::regex_search(line, qtDeclaration);
}

// Where a quoted include of a frontend file or of a platform header lies; empty when it is no file of either.
fs::path Resolve(const std::string& name)
{
    for (const char* folder : {"frontend", "platform"}) {
        const fs::path candidate = kSourceDir / folder / name;
        if (fs::exists(candidate))
            return candidate;
    }
    return {};
}

std::vector<fs::path> QuotedIncludes(const fs::path& file)
{
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> found;
    std::smatch match;
    for (const std::string& line : LinesOf(file)) {
        if (std::regex_search(line, match, quoted)) {
            const fs::path resolved = Resolve(match[1]);
            if (!resolved.empty())
                found.push_back(resolved);
        }
    }
    return found;
}

// "file:line: text" for every line that names Qt, in the files and all that they include.
std::vector<std::string> QtLinesReachedFrom(const std::vector<fs::path>& files)
{
    std::vector<fs::path> pending = files;
    std::set<fs::path> seen;
    std::vector<std::string> found;
    while (!pending.empty()) {
        const fs::path file = fs::canonical(pending.back());
        pending.pop_back();
        if (!seen.insert(file).second)
            continue;
        const std::vector<std::string> lines = LinesOf(file);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (NamesQt(lines[i]))
                found.push_back(fs::relative(file, kSourceDir).string() + ":" + std::to_string(i + 1) + ": " + lines[i]);
        }
        for (const fs::path& included : QuotedIncludes(file))
            pending.push_back(included);
    }
    return found;
}

std::vector<fs::path> FrontendFiles()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "frontend")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".h" || extension == ".cpp")
            files.push_back(entry.path());
    }
    return files;
}

// The platform's folders from the bottom up: a folder's files include their
// own folder's headers and those of the folders before it, never one after.
const std::vector<std::string> kPlatformFolders = {"base", "system", "programs", "controls", "dialogs", "application"};

// The level of the platform folder whose file an include line brings in,
// however it names it: "controls/TButton.h" or <controls/TButton.h> from the
// platform's include folder, "../controls/TButton.h" or "TDescriptor.h" from
// the including file's own folder. None for a line that includes no file of
// the platform.
std::optional<std::size_t> IncludedPlatformLevel(const fs::path& includer, const std::string& line)
{
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]([^>"]+)[>"])re");
    std::smatch match;
    if (!std::regex_search(line, match, include))
        return std::nullopt;
    const fs::path platform = kSourceDir / "platform";
    for (const fs::path& base : {includer.parent_path(), platform}) {
        const fs::path candidate = (base / match[1].str()).lexically_normal();
        const fs::path inPlatform = candidate.lexically_relative(platform);
        if (!fs::exists(candidate) || inPlatform.empty() || *inPlatform.begin() == "..")
            continue;
        const auto folder = std::find(kPlatformFolders.begin(), kPlatformFolders.end(), inPlatform.begin()->string());
        if (folder != kPlatformFolders.end())
            return static_cast<std::size_t>(folder - kPlatformFolders.begin());
    }
    return std::nullopt;
}

// "file:line: text" for every include of a platform folder above the file's own.
std::vector<std::string> IncludesThatRunUp(const std::string& folder, std::size_t level)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "platform" / folder)) {
        const std::vector<std::string> lines = LinesOf(entry.path());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<std::size_t> included = IncludedPlatformLevel(entry.path(), lines[i]);
            if (included && *included > level)
                found.push_back(fs::relative(entry.path(), kSourceDir).string() + ":" + std::to_string(i + 1) + ": "
                                + lines[i]);
        }
    }
    return found;
}

}

TEST(LayerTest, ThePlatformsFoldersUseOnlyTheFoldersBelowThem)
{
    std::ostringstream found;
    for (std::size_t level = 0; level < kPlatformFolders.size(); ++level) {
        ASSERT_TRUE(fs::is_directory(kSourceDir / "platform" / kPlatformFolders[level])) << kPlatformFolders[level];
        for (const std::string& line : IncludesThatRunUp(kPlatformFolders[level], level))
            found << line << "\n";
    }
    EXPECT_EQ(found.str(), "");
}

TEST(LayerTest, TheFrontendReachesNoQtHeaderAndNoQtClass)
{
    const std::vector<fs::path> files = FrontendFiles();
    ASSERT_GT(files.size(), 10u) << "the frontend's files are not where the check looks: " << kSourceDir;
    std::ostringstream found;
    for (const std::string& line : QtLinesReachedFrom(files))
        found << line << "\n";
    EXPECT_EQ(found.str(), "");
}

TEST(LayerTest, EveryWayOfNamingQtIsFound)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"#include <QWidget>", true},
        {"#include <QtWidgets/QWidget>", true},
        {"#include <QtGlobal>", true},
        {"  #  include < QString >", true},
        {"class QWidget;", true},
        {"struct QMetaObject;", true},
        {"#include \"QuorixUnit1.h\"", false},
        {"#include <string>", false},
        {"class TControl;", false},
        {"// a QWidget is no part of the frontend", false},
    };
    for (const auto& [line, qt] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(NamesQt(line), qt);
    }
}

TEST(LayerTest, EveryFormOfIncludeIsTracedToItsPlatformFolder)
{
    const fs::path includer = kSourceDir / "platform" / "system" / "TIniFile.cpp";
    const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
        {"#include \"controls/TButton.h\"", 3},
        {"#include <controls/TButton.h>", 3},
        {"#include \"../controls/TButton.h\"", 3},
        {"#include \"../../platform/application/TForm.h\"", 5},
        {"  #  include \"system/PathOps.h\"", 1},
        {"#include \"TDescriptor.h\"", 1},
        {"#include \"base/Exceptions.h\"", 0},
        {"#include <string>", std::nullopt},
        {"#include \"controls/NoSuchFile.h\"", std::nullopt},
        {"// #include \"controls/TButton.h\"", std::nullopt},
    };
    for (const auto& [line, level] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(IncludedPlatformLevel(includer, line), level);
    }
}
