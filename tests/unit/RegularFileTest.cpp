#include "system/RegularFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TReadCase {
    std::string what;
    std::string name;
    std::uint64_t limit;
    std::optional<std::string> content;
    std::string problem;
};

// Whatever stands at the name is judged before it is opened and again once
// it is: a pipe that no one writes to is refused at once instead of holding
// the read, and a device is not opened at all.
TEST(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead)
{
    const TestFolder dir;
    WriteFile(dir / "file", "twelve bytes");
    WriteFile(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "link");
    fs::create_symlink("/dev/zero", dir / "device");
    const std::string notRegular = "It is not a regular file.";
    const std::vector<TReadCase> cases = {
        {"a regular file", (dir / "file").string(), 100, "twelve bytes", ""},
        {"exactly the limit", (dir / "file").string(), 12, "twelve bytes", ""},
        {"one byte over the limit", (dir / "file").string(), 11, std::nullopt, "It is larger than 11 bytes."},
        {"an empty file", (dir / "empty").string(), 100, "", ""},
        {"a link to a regular file", (dir / "link").string(), 100, "twelve bytes", ""},
        {"a pipe that no one writes to", (dir / "pipe").string(), 100, std::nullopt, notRegular},
        {"a folder", (dir / "folder").string(), 100, std::nullopt, "Is a directory"},
        {"a link to a device", (dir / "device").string(), 100, std::nullopt, notRegular},
        {"nothing", (dir / "missing").string(), 100, std::nullopt, "No such file or directory"},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TFileRead read = ReadRegularFile(c.name, c.limit);
        EXPECT_EQ(read.content, c.content);
        EXPECT_EQ(read.problem, c.problem);
    }
}

// What was read is described by the file that was opened.
TEST(RegularFileTest, TheFileThatWasReadIsDescribed)
{
    const TestFolder dir;
    WriteFile(dir / "file", "twelve bytes");
    ::chmod((dir / "file").c_str(), 0640);
    fs::create_symlink(dir / "file", dir / "link");
    const TFileRead read = ReadRegularFile((dir / "link").string());
    ASSERT_TRUE(read.content.has_value());
    EXPECT_EQ(read.info.st_mode & 07777, 0640u);
    EXPECT_EQ(read.info.st_uid, ::geteuid());
    EXPECT_EQ(read.info.st_size, 12);
}

}
