/*
 * Checks how symbolic links are treated when the program picks the file it writes to.
 * LinkMayBeFollowed is first tried alone against a table of owners and folder modes; WriteTargetOf
 * is then run on real links in a fresh folder, and its result is read through Resolved, Path,
 * error, existing and Refused, with LinkRefusalText giving the message for a refused link. The
 * test that gives a link to another user needs root and is skipped without it.
 */
#include "system/LinkFollowing.h"

#include "TestFiles.h"
#include "TestProcess.h"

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
// The sticky bit plus read, write and search for everyone.
constexpr mode_t kShared = S_ISVTX | 0777;   // as /tmp

struct TRuleCase {
    std::string what;
    TLinkPlace place;
    uid_t follower;
    bool followed;
};

TEST(LinkFollowingTest, TheKernelsRuleForLinksInSharedFolders)
{
    // Read by their descriptions, the places give the link's owner, the folder's owner and the
    // folder's mode. A link is refused only in a folder that is sticky and writable by all, and
    // there only when neither the follower nor the folder's owner owns it; root, uid 0, is refused
    // like any other follower.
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
    // The target text is stored as given, so a relative target is read from the link's own folder:
    // "links/up" pointing to "../scans/page.pnm" ends in scans.
    void Link(const std::string& name, const std::string& to) const { fs::create_symlink(to, dir_ / name); }

    TestFolder dir_;
};

struct TTargetCase {
    std::string what;
    std::string path;
    // The errno the resolution reports, 0 when it resolved.
    std::string lands;   // empty: the path does not resolve
    int error;
};

// The user's own links are followed to their end, in the folder part of the
// path as at its end, as a shell's redirection follows them; the file lands
// in the folder that the links lead to, named by its real path.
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
    // A link that names itself, so following it never ends and the case expects ELOOP.
    Link("loop", "loop");
    Link("folder link", Path("scans"));
    Link("links/folder up", "../scans/");
    // Every link here belongs to the user running the test, so no case may be refused; the failing
    // ones are told apart by errno alone and give no path.
    const std::vector<TTargetCase> cases = {
        {"no link", Path("scans/page.pnm"), Path("scans/page.pnm"), 0},
        {"a file not there yet", Path("scans/new.pnm"), Path("scans/new.pnm"), 0},
        {"an absolute link", Path("absolute"), Path("scans/page.pnm"), 0},
        {"a link to a link", Path("chain"), Path("scans/page.pnm"), 0},
        {"a relative link, read from its own folder", Path("links/up"), Path("scans/page.pnm"), 0},
        {"a link to a file not there yet", Path("dangling"), Path("scans/new.pnm"), 0},
        {"a link in the folder part", Path("folder link/page.pnm"), Path("scans/page.pnm"), 0},
        {"a relative folder link with a closing slash", Path("links/folder up/new.pnm"), Path("scans/new.pnm"), 0},
        {"\"..\" after a folder link leaves the folder it leads to", Path("folder link/../a file"),
         Path("a file"), 0},
        {"\".\" and doubled slashes", Path("scans/.//page.pnm"), Path("scans/page.pnm"), 0},
        {"a link to itself", Path("loop"), "", ELOOP},
        {"a folder not there", Path("missing/new.pnm"), "", ENOENT},
        {"a file where a folder should be", Path("a file/new.pnm"), "", ENOTDIR},
        {"a path that ends in a slash names a folder", Path("scans/"), "", EISDIR},
        {"a folder link that ends in a slash", Path("folder link/"), "", EISDIR},
    };
    for (const TTargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TWriteTarget target = WriteTargetOf(c.path);
        // Path is read only from a resolved target; an unresolved one compares as the empty
        // string.
        EXPECT_EQ(target.Resolved() ? target.Path() : "", c.lands);
        EXPECT_EQ(target.error, c.error);
        EXPECT_FALSE(target.Refused());
    }
}

TEST_F(WriteTargetTest, WhatStandsAtTheNameIsReported)
{
    fs::create_directory(dir_ / "scans");
    WriteFile(dir_ / "scans" / "page.pnm", "old");
    // existing holds the status of whatever stands at the resolved name: here a regular file,
    // below a folder, and nothing for a name not yet there.
    const TWriteTarget file = WriteTargetOf(Path("scans/page.pnm"));
    ASSERT_TRUE(file.existing.has_value());
    EXPECT_TRUE(S_ISREG(file.existing->st_mode));
    const TWriteTarget folder = WriteTargetOf(Path("scans"));
    ASSERT_TRUE(folder.existing.has_value());
    EXPECT_TRUE(S_ISDIR(folder.existing->st_mode));
    EXPECT_FALSE(WriteTargetOf(Path("scans/new.pnm")).existing.has_value());
}

// A relative path is resolved from the current folder.
TEST_F(WriteTargetTest, ARelativePathStartsInTheCurrentFolder)
{
    fs::create_directory(dir_ / "scans");
    // CurrentDirectory moves the process into scans while inScans lives; the bare name then
    // resolves there, though no such file exists.
    const CurrentDirectory inScans(dir_ / "scans");
    const TWriteTarget target = WriteTargetOf("preview.pnm");
    ASSERT_TRUE(target.Resolved());
    EXPECT_EQ(target.Path(), Path("scans/preview.pnm"));
}

struct TRefusedCase {
    std::string what;
    std::string path;
    std::string text;
};

// Another user's link in a shared folder is judged wherever it stands: at the
// path's end, in its folder part, and behind a link of the user's own; the
// refusal names it. Handing a link to another user takes root.
TEST_F(WriteTargetTest, AnotherUsersLinkInASharedFolderIsRefusedWhereverItStands)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a link to another user";
    // The owner given to the links in the shared folder; it is not root, who runs this test.
    constexpr uid_t kNobody = 65534;
    fs::create_directory(dir_ / "shared");
    ::chmod(Path("shared").c_str(), kShared);
    fs::create_directory(dir_ / "home");
    WriteFile(dir_ / "home" / "notes.pnm", "the user's file");
    Link("shared/scan.pnm", Path("home/notes.pnm"));
    Link("shared/evil", Path("home"));
    for (const char* link : {"shared/scan.pnm", "shared/evil"})
        ASSERT_EQ(::lchown(Path(link).c_str(), kNobody, kNobody), 0);
    // These two links belong to root, who runs the test, so they are followed and lead on to the
    // foreign links.
    Link("own", Path("shared/scan.pnm"));
    Link("own folder", Path("shared"));
    const std::string ofNobody =
        "a symbolic link of another user (nobody) in a folder that everyone may write to, and such a link is not "
        "followed.";
    // The text tells where the foreign link stood: "It is" when the path names it, "It leads to"
    // when an own link ends at it, and "It leads through" with the foreign folder link's path when
    // it lies in the folder part, also for a file not yet there.
    const std::vector<TRefusedCase> cases = {
        {"at the end", Path("shared/scan.pnm"), "It is " + ofNobody},
        {"at the end of an own link", Path("own"), "It leads to " + Path("shared/scan.pnm") + ", " + ofNobody},
        {"in the folder part", Path("shared/evil/notes.pnm"),
         "It leads through " + Path("shared/evil") + ", " + ofNobody},
        {"in the folder part, behind an own folder link", Path("own folder/evil/notes.pnm"),
         "It leads through " + Path("shared/evil") + ", " + ofNobody},
        {"in the folder part of a new file", Path("shared/evil/new.pnm"),
         "It leads through " + Path("shared/evil") + ", " + ofNobody},
    };
    for (const TRefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TWriteTarget target = WriteTargetOf(c.path);
        // A refused target must not count as resolved as well.
        ASSERT_TRUE(target.Refused());
        EXPECT_FALSE(target.Resolved());
        EXPECT_EQ(LinkRefusalText(c.path, target), c.text);
    }
}

}
