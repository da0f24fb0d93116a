#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// "file:line: text" for every include of a platform folder above the file's own.
std::vector<std::string> IncludesThatRunUp(const std::string& folder, std::size_t level)
{
    static const std::regex platformInclude(R"re(^\s*#\s*include\s*"(\w+)/[^"]+")re");
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "platform" / folder)) {
        const std::vector<std::string> lines = LinesOf(entry.path());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::smatch match;
            if (!std::regex_search(lines[i], match, platformInclude))
                continue;
            const auto included = std::find(kPlatformFolders.begin(), kPlatformFolders.end(), match[1].str());
            if (included != kPlatformFolders.end() && static_cast<std::size_t>(included - kPlatformFolders.begin()) > level)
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
