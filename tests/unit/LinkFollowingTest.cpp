#include "system/LinkFollowing.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 2000;
constexpr mode_t kShared = S_ISVTX | 0777;   // as /tmp

struct TRuleCase {
    std::string what;
    TLinkPlace place;
    uid_t follower;
    bool followed;
};

TEST(LinkFollowingTest, TheKernelsRuleForLinksInSharedFolders)
{
    const std::vector<TRuleCase> cases = {
        {"the user's own link in a shared folder", {kUser, 0, kShared}, kUser, true},
        {"another user's link in a shared folder", {kOther, 0, kShared}, kUser, false},
        {"another user's link, root following it", {kOther, kUser, kShared}, 0, false},
        {"the link of the shared folder's owner", {kOther, kOther, kShared}, kUser, true},
        {"a folder everyone may write, not sticky", {kOther, 0, 0777}, kUser, true},
        {"a sticky folder that only its group may write", {kOther, 0, S_ISVTX | 0775}, kUser, true},
        {"a private folder", {kOther, kOther, 0700}, kUser, true},
    };
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LinkMayBeFollowed(c.place, c.follower), c.followed);
    }
}

class WriteTargetTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Link(const std::string& name, const std::string& to) const { fs::create_symlink(to, dir_ / name); }

    TestFolder dir_;
};

struct TTargetCase {
    std::string what;
    std::string path;
    std::string lands;   // empty: the chain cannot be read
    int error;
};

// The user's own links are followed to their end, as a shell's redirection follows them.
TEST_F(WriteTargetTest, OwnLinksAreFollowedToTheirEnd)
{
    fs::create_directory(dir_ / "scans");
    WriteFile(dir_ / "scans" / "page.pnm", "old");
    WriteFile(dir_ / "a file", "");
    Link("absolute", Path("scans/page.pnm"));
    Link("chain", "absolute");
    Link("relative", "scans/page.pnm");
    fs::create_directory(dir_ / "links");
    Link("links/up", "../scans/page.pnm");
    Link("dangling", "scans/new.pnm");
    Link("loop", "loop");
    const std::vector<TTargetCase> cases = {
        {"no link", Path("scans/page.pnm"), Path("scans/page.pnm"), 0},
        {"a file not there yet", Path("scans/new.pnm"), Path("scans/new.pnm"), 0},
        {"a folder not there", Path("missing/new.pnm"), Path("missing/new.pnm"), 0},
        {"an absolute link", Path("absolute"), Path("scans/page.pnm"), 0},
        {"a link to a link", Path("chain"), Path("scans/page.pnm"), 0},
        {"a relative link, read from its own folder", Path("links/up"), Path("links/../scans/page.pnm"), 0},
        {"a link to a file not there yet", Path("dangling"), Path("scans/new.pnm"), 0},
        {"a link to itself", Path("loop"), "", ELOOP},
        {"a file where a folder should be", Path("a file/new.pnm"), "", ENOTDIR},
    };
    for (const TTargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TWriteTarget target = WriteTargetOf(c.path);
        EXPECT_EQ(target.path, c.lands);
        EXPECT_EQ(target.error, c.error);
        EXPECT_FALSE(target.Refused());
    }
}

// Another user's link is judged wherever it stands in the chain, and the
// refusal names it. Handing a link to another user takes root.
TEST_F(WriteTargetTest, AnotherUsersLinkInASharedFolderIsRefusedWhereverItStands)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a link to another user";
    constexpr uid_t kNobody = 65534;
    fs::create_directory(dir_ / "shared");
    ::chmod(Path("shared").c_str(), kShared);
    WriteFile(dir_ / "mine", "the user's file");
    Link("shared/scan.pnm", Path("mine"));
    ASSERT_EQ(::lchown(Path("shared/scan.pnm").c_str(), kNobody, kNobody), 0);
    Link("own", Path("shared/scan.pnm"));

    const TWriteTarget direct = WriteTargetOf(Path("shared/scan.pnm"));
    ASSERT_TRUE(direct.Refused());
    EXPECT_EQ(direct.refusedLink, Path("shared/scan.pnm"));
    EXPECT_EQ(direct.path, "");
    EXPECT_EQ(LinkRefusalText(Path("shared/scan.pnm"), direct),
              "It is a symbolic link of another user (nobody) in a folder that everyone may write to, and such "
              "a link is not followed.");

    const TWriteTarget chained = WriteTargetOf(Path("own"));
    ASSERT_TRUE(chained.Refused());
    EXPECT_EQ(chained.refusedLink, Path("shared/scan.pnm"));
    EXPECT_EQ(LinkRefusalText(Path("own"), chained),
              "It leads to " + Path("shared/scan.pnm")
                  + ", a symbolic link of another user (nobody) in a folder that everyone may write to, and such "
                    "a link is not followed.");
}

}
