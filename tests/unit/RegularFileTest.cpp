#include "system/RegularFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct TReadCase {
    std::string what;
    std::string name;
    std::uint64_t limit;
    std::optional<std::string> content;
};

// Whatever stands at the name is judged after it was opened: a pipe that no
// one writes to is refused at once instead of holding the read.
TEST(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead)
{
    const TestFolder dir;
    WriteFile(dir / "file", "twelve bytes");
    WriteFile(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "link");
    fs::create_symlink("/dev/zero", dir / "device");
    const std::vector<TReadCase> cases = {
        {"a regular file", (dir / "file").string(), 100, "twelve bytes"},
        {"exactly the limit", (dir / "file").string(), 12, "twelve bytes"},
        {"one byte over the limit", (dir / "file").string(), 11, std::nullopt},
        {"an empty file", (dir / "empty").string(), 100, ""},
        {"a link to a regular file", (dir / "link").string(), 100, "twelve bytes"},
        {"a pipe that no one writes to", (dir / "pipe").string(), 100, std::nullopt},
        {"a folder", (dir / "folder").string(), 100, std::nullopt},
        {"a link to a device", (dir / "device").string(), 100, std::nullopt},
        {"nothing", (dir / "missing").string(), 100, std::nullopt},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadRegularFile(c.name, c.limit), c.content);
    }
}

}
