/*
 * Checks TIniFile, which reads and writes named keys in sections of a text settings file, against
 * files in a fresh temporary folder for each test. A test usually writes the file's bytes with
 * WriteFile, opens a TIniFile on them, reads or writes keys, then checks the bytes with ReadFile,
 * the folder's names with Entries, or the EIniFileError raised. Errors are caught through
 * IniErrorRaisedBy, which also requires each error to carry the address at which it arose. The
 * cases cover parsing, round trips, writes against a file changed or removed on disk, writes that
 * fail and must leave the file whole, and checks of the file's owner and mode.
 */
#include "system/TIniFile.h"

#include "TestFiles.h"
#include "TestProcess.h"
#include "base/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Holds an error's what() as message and its Detail() as detail; the tests expect detail to be the
// file's path, a CR, then the reason.
struct TIniError {
    std::string message;
    std::string detail;
};

// The EIniFileError that the action raises, after checking that it carries
// the address at which it arose.
TIniError IniErrorRaisedBy(const std::function<void()>& action)
{
    // Any other exception passes through and fails the test; when nothing is raised the
    // placeholder message makes a comparison with the expected error fail visibly.
    try {
        action();
    } catch (const EIniFileError& error) {
        EXPECT_TRUE(error.Address().has_value());
        return {error.what(), error.Detail()};
    }
    return {"(nothing raised)", ""};
}

// For tests that compare only the message, not the detail.
std::string IniErrorOf(const std::function<void()>& action)
{
    return IniErrorRaisedBy(action).message;
}

// Each test gets its own QTemporaryDir, so files and names never carry over between tests; SetUp
// stops the test if the folder could not be made.
class TIniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string PathOf(const QString& name) const { return dir_.filePath(name).toStdString(); }
    std::string IniPath() const { return PathOf(QStringLiteral("Quorix.ini")); }

    // Tests compare this list with just the ini's name to show no temporary or stray file was left
    // beside it.
    std::vector<std::string> Entries() const { return FolderEntries(dir_.path().toStdString()); }

    QTemporaryDir dir_;
};

TEST_F(TIniFileTest, MissingKeyGivesDefault)
{
    WriteFile(IniPath(), "[Quorix]\nscanRes=300\n[Window]\nLeft=5\n");
    TIniFile ini(IniPath());

    struct Case {
        const char* section;
        const char* key;
    };
    // Each case misses in a different way: a key absent from its section, a section absent from
    // the file, and two keys that exist only in the other section, which shows lookup is bound to
    // the section named.
    const std::vector<Case> cases = {
        {"Quorix", "scanMode"},
        {"Other", "scanRes"},
        {"Window", "scanRes"},
        {"Quorix", "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "fallback"), "fallback");
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, -42), -42);
    }
}

struct TStoredTextCase {
    const char* section;
    const char* key;
    const char* read;   // what a read gives, "(default)" when the key is not found
};

TEST_F(TIniFileTest, ReadsStoredTextAsWritten)
{
    // Mixes a CR LF line with LF lines and ends without a final newline, so the last value must
    // still be read whole.
    WriteFile(IniPath(),
             "[A]\r\n"
             "crlf=v\r\n"
             "eq==x=y\n"
             "spaced key = spaced value \n"
             ";commented=1\n"
             "#hashed=2\n"
             "empty=\n"
             "[B]\n"
             "last=no newline");
    const TIniFile ini(IniPath());

    // "spaced key " is found but "spaced key" is not, so names and values are not trimmed; "eq"
    // keeps everything after its first "="; lines starting with ";" or "#" hold no keys; B/crlf
    // shows a key stays bound to section A.
    const std::vector<TStoredTextCase> cases = {
        {"A", "crlf", "v"},
        {"A", "eq", "=x=y"},
        {"A", "spaced key ", " spaced value "},
        {"A", "spaced key", "(default)"},
        {"A", ";commented", "(default)"},
        {"A", "#hashed", "(default)"},
        {"A", "empty", ""},
        {"B", "last", "no newline"},
        {"B", "crlf", "(default)"},
    };
    for (const TStoredTextCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.read);
    }
}

TEST_F(TIniFileTest, ValuesComeBackVerbatimAfterReopen)
{
    // Each value looks like ini syntax or has blanks at its edges, and must still come back
    // unchanged.
    const std::vector<std::string> values = {
        "with blanks inside", "a=b=c", "x;y", "#not a comment", ";not either",
        "  leading", "trailing  ", " = ; # ", "", "C:\\scan\\path", "[Window]",
    };
    {
        // The writer lives only in this block, so the reopened object reads what reached the file
        // rather than sharing the writer's contents.
        TIniFile ini(IniPath());
        for (std::size_t i = 0; i < values.size(); ++i)
            ini.WriteString("Quorix", "key" + std::to_string(i), values[i]);
    }
    const TIniFile reopened(IniPath());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("[" + values[i] + "]");
        EXPECT_EQ(reopened.ReadString("Quorix", "key" + std::to_string(i), "(default)"), values[i]);
    }
}

struct TCarriageReturnCase {
    const char* stored;    // the line in the file, ending included
    const char* read;      // the value that a read gives
    const char* written;   // the line once the value is written back
};

// Lines end at LF, and one CR before it belongs to the ending; any other CR
// is part of the value. A value that ends in CR is written with a CR LF
// ending, so that every value a read gives is written back whole.
TEST_F(TIniFileTest, CarriageReturnsInValuesAreKeptAndWrittenBackAsRead)
{
    // Trace for c: "300\r\r\n" ends with CR LF, so one CR belongs to the ending and the read gives
    // "300\r"; that value ends in CR, so it is written with a CR LF ending and the line comes back
    // as stored. For b the CR LF ending becomes LF.
    const std::vector<TCarriageReturnCase> cases = {
        {"a=te\rst\n", "te\rst", "a=te\rst\n"},
        {"b=crlf\r\n", "crlf", "b=crlf\n"},
        {"c=300\r\r\n", "300\r", "c=300\r\r\n"},
        {"d=\r\r\r\n", "\r\r", "d=\r\r\r\n"},
        {"e=\rlead\n", "\rlead", "e=\rlead\n"},
        {"f=\r\n", "", "f=\n"},
    };
    std::string stored = "[Q]\n";
    std::string written = "[Q]\n";
    for (const TCarriageReturnCase& c : cases) {
        stored += c.stored;
        written += c.written;
    }
    WriteFile(IniPath(), stored);
    {
        TIniFile ini(IniPath());
        for (const TCarriageReturnCase& c : cases) {
            // The key is the first letter of the stored line, a to f.
            const std::string key(1, c.stored[0]);
            SCOPED_TRACE(key);
            const std::string value = ini.ReadString("Q", key, "(default)");
            EXPECT_EQ(value, c.read);
            // Every value read is written straight back; the whole file is then compared with the
            // header and each case's written line.
            ini.WriteString("Q", key, value);
        }
    }
    EXPECT_EQ(ReadFile(IniPath()), written);
}

// Every text without a line feed, with carriage returns and "=" anywhere,
// comes back whole after a write and a new open.
TEST_F(TIniFileTest, AnyTextWithoutALineFeedComesBackWhole)
{
    // Builds every text of length 0 to 4 over "a", CR and "=": 1 + 3 + 9 + 27 + 81 = 121. Each
    // round extends only the texts of the previous length, taken from a copy because push_back
    // into values while walking it would invalidate the loop.
    std::vector<std::string> values = {""};
    for (std::size_t length = 1; length <= 4; ++length) {
        const std::vector<std::string> shorter = values;
        for (const std::string& text : shorter) {
            if (text.size() == length - 1) {
                for (char c : {'a', '\r', '='})
                    values.push_back(text + c);
            }
        }
    }
    // Guards the generator, so a wrong count cannot make the round trip pass on fewer texts.
    ASSERT_EQ(values.size(), 121u);
    {
        TIniFile ini(IniPath());
        for (std::size_t i = 0; i < values.size(); ++i)
            ini.WriteString("Quorix", "k" + std::to_string(i), values[i]);
    }
    const TIniFile reopened(IniPath());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i));
        EXPECT_EQ(reopened.ReadString("Quorix", "k" + std::to_string(i), "(default)"), values[i]);
    }
}

TEST(TIniFileStorableText, IsTheTextBeforeItsFirstLineFeed)
{
    struct Case {
        const char* text;
        const char* storable;
    };
    // The text is cut at its first LF and any CR before it stays: "first\r\nsecond\n" gives
    // "first\r", and "\nlater" gives the empty text.
    const std::vector<Case> cases = {
        {"", ""}, {"test:0", "test:0"}, {"te\rst", "te\rst"}, {"300\r", "300\r"},
        {"first\nsecond", "first"}, {"first\r\nsecond\n", "first\r"}, {"\nlater", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TIniFile::StorableText(c.text), c.storable);
    }
}

// Each write sets its own key in the file as it is on disk at that moment:
// what another program added or changed meanwhile stays.
TEST_F(TIniFileTest, WritesKeepWhatAnotherProgramChangedMeanwhile)
{
    WriteFile(IniPath(), "[Quorix]\nscanRes=300\nViewPath=/old/viewer\n");
    TIniFile ini(IniPath());
    // The object has read the file before it is replaced on disk below.
    EXPECT_EQ(ini.ReadString("Quorix", "ViewPath", ""), "/old/viewer");

    WriteFile(IniPath(),
             "; edited by hand\n"
             "[Quorix]\n"
             "scanRes=300\n"
             "ViewPath=/edited/viewer\n"
             "added=1\n"
             "\n"
             "[Added]\n"
             "k=v\n");
    // Expected result: scanRes is changed in its line, scanURI goes after the last key of [Quorix]
    // and before the blank line that precedes [Added], and the hand edits stay.
    ini.WriteString("Quorix", "scanRes", "150");
    ini.WriteString("Quorix", "scanURI", "test:0");
    EXPECT_EQ(ReadFile(IniPath()),
              "; edited by hand\n"
              "[Quorix]\n"
              "scanRes=150\n"
              "ViewPath=/edited/viewer\n"
              "added=1\n"
              "scanURI=test:0\n"
              "\n"
              "[Added]\n"
              "k=v\n");
    // The object now sees the key added on disk, so its contents follow the file as the write
    // found it.
    EXPECT_EQ(ini.ReadString("Quorix", "added", "(default)"), "1");
}

// A file removed while the program runs is made again by the next write,
// from what the program knew of it: nothing that it wrote before is lost.
TEST_F(TIniFileTest, AFileGoneMeanwhileIsMadeAgainWithWhatTheProgramKnew)
{
    WriteFile(IniPath(), "[Other]\nx=1\n\n[Quorix]\nscanRes=300\n");
    TIniFile ini(IniPath());
    ini.WriteString("Quorix", "scanURI", "test:0");
    // The file is removed after the object has written scanURI; the next write must rebuild both
    // sections from what the object holds, with scanURI kept.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(IniPath())));

    ini.WriteInteger("Quorix", "scanMode", 2);
    EXPECT_EQ(ReadFile(IniPath()), "[Other]\nx=1\n\n[Quorix]\nscanRes=300\nscanURI=test:0\nscanMode=2\n");
}

TEST_F(TIniFileTest, AFileThatCannotBeReadIsNotReplaced)
{
    TIniFile ini(IniPath());
    ini.WriteString("Quorix", "scanRes", "300");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(IniPath())));
    // The name now holds a pipe; the write must fail rather than wait on it or replace it.
    ASSERT_EQ(mkfifo(IniPath().c_str(), 0600), 0);

    EXPECT_EQ(IniErrorOf([&] { ini.WriteString("Quorix", "scanURI", "test:0"); }), "Write Error.");
    struct stat status {};
    // lstat looks at the name itself, proving it is still the pipe and was not swapped for a
    // regular file.
    ASSERT_EQ(::lstat(IniPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Quorix.ini"});
}

TEST_F(TIniFileTest, EveryWriteReachesTheFileAtOnce)
{
    TIniFile writer(IniPath());
    writer.WriteString("Quorix", "scanURI", "test:0");

    // The writer is still open, so this second object sees the value only because the write
    // reached the file at once.
    const TIniFile reader(IniPath());
    EXPECT_EQ(reader.ReadString("Quorix", "scanURI", ""), "test:0");
}

TEST_F(TIniFileTest, UnknownContentKeepsItsPlaceAndOrder)
{
    // The first line ends in CR LF, which the expected output shows written back as LF; comments,
    // unknown keys and blank lines must keep their places.
    WriteFile(IniPath(),
             "; written by hand\r\n"
             "[Other]\n"
             "foo=bar\n"
             "# note\n"
             "\n"
             "[Quorix]\n"
             "unknown=1\n"
             "scanRes=150\n"
             "; about Window\n"
             "\n"
             "[Window]\n"
             "Left=3\n");
    {
        TIniFile ini(IniPath());
        ini.WriteString("Quorix", "scanRes", "300");
        ini.WriteString("Quorix", "ncvrtPath", "/usr/bin/nconvert");
        ini.WriteInteger("Window", "Bottom", 5);
        ini.WriteString("New", "k", "v");
    }
    // A new key goes right after the last key of its section, before a comment or blank line that
    // follows it; a new section is added at the end after one blank line.
    EXPECT_EQ(ReadFile(IniPath()),
              "; written by hand\n"
              "[Other]\n"
              "foo=bar\n"
              "# note\n"
              "\n"
              "[Quorix]\n"
              "unknown=1\n"
              "scanRes=300\n"
              "ncvrtPath=/usr/bin/nconvert\n"
              "; about Window\n"
              "\n"
              "[Window]\n"
              "Left=3\n"
              "Bottom=5\n"
              "\n"
              "[New]\n"
              "k=v\n");
}

TEST_F(TIniFileTest, NamesAreCaseSensitive)
{
    {
        // Three writes differing only in letter case make three separate entries; the upper-case
        // read below matches none of them.
        TIniFile ini(IniPath());
        ini.WriteString("Quorix", "scanRes", "300");
        ini.WriteString("Quorix", "scanres", "75");
        ini.WriteString("quorix", "scanRes", "600");
    }
    const TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Quorix", "scanRes", ""), "300");
    EXPECT_EQ(ini.ReadString("Quorix", "scanres", ""), "75");
    EXPECT_EQ(ini.ReadString("quorix", "scanRes", ""), "600");
    EXPECT_EQ(ini.ReadString("QUORIX", "SCANRES", "(default)"), "(default)");
}

TEST_F(TIniFileTest, NumberReadTakesOnlySigned32BitDecimalText)
{
    struct Case {
        const char* stored;
        std::int32_t expected;
    };
    const std::int32_t fallback = 77;
    // Only whole decimal text inside the 32-bit signed range, with an optional sign and leading
    // zeros, is read; one past either limit, blanks, hex, exponents, an empty value or a sign
    // alone gives the fallback 77.
    const std::vector<Case> cases = {
        {"65537", 65537},
        {"-25536", -25536},
        {"-1", -1},
        {"0", 0},
        {"+12", 12},
        {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"abc", fallback},
        {"", fallback},
        {" 5", fallback},
        {"5 ", fallback},
        {"12abc", fallback},
        {"0x10", fallback},
        {"1e3", fallback},
        {"-", fallback},
        {"+", fallback},
        {"+-1", fallback},
    };
    std::string content = "[Quorix]\n";
    // Key nI stores case I, so each read below finds its own case's text.
    for (std::size_t i = 0; i < cases.size(); ++i)
        content += "n" + std::to_string(i) + "=" + cases[i].stored + "\n";
    WriteFile(IniPath(), content);

    const TIniFile ini(IniPath());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string("stored \"") + cases[i].stored + "\"");
        EXPECT_EQ(ini.ReadInteger("Quorix", "n" + std::to_string(i), fallback), cases[i].expected);
    }
}

TEST_F(TIniFileTest, NumberWriteStoresSignedDecimalText)
{
    struct Case {
        std::int32_t value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {65537, "65537"},
        {-25536, "-25536"},
        {-1, "-1"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // Each case opens a fresh object on the same file and writes the same key, so the file
            // holds exactly one line, compared whole.
            TIniFile ini(IniPath());
            ini.WriteInteger("Window", "Left", c.value);
        }
        EXPECT_EQ(ReadFile(IniPath()), std::string("[Window]\nLeft=") + c.text + "\n");
        const TIniFile reopened(IniPath());
        EXPECT_EQ(reopened.ReadInteger("Window", "Left", 99), c.value);
    }
}

TEST_F(TIniFileTest, LongValueReadsBackAsItsFirst254Characters)
{
    std::string value;
    // A 300-character value of the letters a to z repeated; the file keeps all of it, but a read
    // gives only its first 254 characters.
    for (int i = 0; i < 300; ++i)
        value += static_cast<char>('a' + i % 26);
    {
        TIniFile ini(IniPath());
        ini.WriteString("Quorix", "ViewPath", value);
    }
    EXPECT_EQ(ReadFile(IniPath()), "[Quorix]\nViewPath=" + value + "\n");
    const TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Quorix", "ViewPath", ""), value.substr(0, 254));
}

TEST_F(TIniFileTest, SuccessfulWritesLeaveNoTemporaryFile)
{
    // Two keys written and one written again; only the ini itself may remain in the folder.
    TIniFile ini(IniPath());
    ini.WriteString("Quorix", "scanRes", "300");
    ini.WriteInteger("Window", "Left", 10);
    ini.WriteString("Quorix", "scanRes", "150");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Quorix.ini"});
}

TEST_F(TIniFileTest, FailedWriteRaisesWriteErrorAndChangesNothing)
{
    const QString folder = dir_.filePath(QStringLiteral("start"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::string iniPath = (folder + QStringLiteral("/Quorix.ini")).toStdString();
    TIniFile ini(iniPath);
    ini.WriteString("Quorix", "scanRes", "300");

    // A regular file where the folder was: no temporary file can be made beside the target.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A regular file now stands where the ini's folder was, so any file under that path fails with
    // "Not a directory", the reason given after the CR in the detail.
    WriteFile(folder.toStdString(), "not a folder");
    const TIniError error = IniErrorRaisedBy([&] { ini.WriteString("Quorix", "scanURI", "lost"); });
    EXPECT_EQ(error.message, "Write Error.");
    EXPECT_EQ(error.detail, iniPath + "\rNot a directory");
    // A number write fails the same way, and neither write touches the file standing in for the
    // folder or adds a name to the test folder.
    EXPECT_EQ(IniErrorOf([&] { ini.WriteInteger("Window", "Left", 1); }), "Write Error.");
    EXPECT_EQ(ReadFile(folder.toStdString()), "not a folder");
    EXPECT_EQ(Entries(), std::vector<std::string>{"start"});

    // The failed writes were not kept: the next good write stores only what succeeded.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkdir(folder));
    // With the folder back, the file holds scanRes and scanMode but neither failed write, so
    // failed writes were not kept in the object.
    ini.WriteString("Quorix", "scanMode", "0");
    EXPECT_EQ(ReadFile(iniPath), "[Quorix]\nscanRes=300\nscanMode=0\n");
}

TEST_F(TIniFileTest, WriteCutShortLeavesTheFileWhole)
{
    const std::string original = "[Quorix]\nscanRes=300\n";
    WriteFile(IniPath(), original);
    TIniFile ini(IniPath());

    std::string error;
    {
        // The limit is the original size plus 8 bytes, well short of the 200-character value, and
        // holds only inside this block so the checks after it run without it.
        FileSizeLimit limit(original.size() + 8);
        ASSERT_TRUE(limit.Active());
        error = IniErrorOf([&] { ini.WriteString("Quorix", "ncvrtPath", std::string(200, 'x')); });
    }
    EXPECT_EQ(error, "Write Error.");
    EXPECT_EQ(ReadFile(IniPath()), original);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Quorix.ini"});
    // The value that did not reach the file is not readable from the object either.
    EXPECT_EQ(ini.ReadString("Quorix", "ncvrtPath", "(none)"), "(none)");
}

TEST_F(TIniFileTest, WriteThatCouldNotReadBackIsRefusedAndFileKept)
{
    const std::string original = "[Quorix]\nscanRes=300\n";
    WriteFile(IniPath(), original);
    TIniFile ini(IniPath());

    struct Case {
        const char* what;
        std::string section;
        std::string key;
        std::string value;
    };
    // Each write would give text that reads back as something else: a line break starts a new line
    // or section, "=" in a key splits it in another place, and a key starting with ";" or "["
    // reads as a comment or a section header.
    const std::vector<Case> cases = {
        {"line break in value", "Quorix", "scanRes", "300\n[Window]\nLeft=0"},
        {"line break in section", "Quorix]\n[Window", "Left", "0"},
        {"line break in key", "Quorix", "a\nb", "0"},
        {"equals sign in key", "Quorix", "scan=Res", "0"},
        {"key that reads as a comment", "Quorix", ";scanRes", "0"},
        {"key that reads as a section", "Quorix", "[Window]", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After each refused write the file is unchanged and the object still reads the original
        // value.
        EXPECT_EQ(IniErrorOf([&] { ini.WriteString(c.section, c.key, c.value); }), "Write Error.");
        EXPECT_EQ(ReadFile(IniPath()), original);
        EXPECT_EQ(ini.ReadString("Quorix", "scanRes", ""), "300");
    }
}

struct TOpenFailureCase {
    std::string what;
    std::string path;
    std::string reason;
};

// The report names the file and says why it cannot be opened.
TEST_F(TIniFileTest, OpenFailsWhenTheNameIsNoFile)
{
    // A folder takes the ini's name, so opening IniPath meets a directory.
    ASSERT_TRUE(QDir().mkdir(dir_.filePath(QStringLiteral("Quorix.ini"))));
    // Opening a pipe for reading would wait for a writer forever.
    const std::string pipe = PathOf(QStringLiteral("pipe.ini"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<TOpenFailureCase> cases = {
        {"a folder", IniPath(), "Is a directory"},
        {"a missing folder", PathOf(QStringLiteral("missing/Quorix.ini")), "No such file or directory"},
        {"a pipe", pipe, "It is not a regular file."},
    };
    for (const TOpenFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the constructor runs; the open itself must raise.
        const TIniError error = IniErrorRaisedBy([&] { TIniFile ini(c.path); });
        EXPECT_EQ(error.message, "Cannot open ini-file.");
        // The first two reasons are the system's texts; the pipe's is the program's own message.
        EXPECT_EQ(error.detail, c.path + "\r" + c.reason);
    }
    // A failed open makes no missing folder and leaves the folder named Quorix.ini as it was.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("Quorix.ini"))).isDir());
}

// owner and mode are set on the file before each open; asOrdinaryUser runs the open under an
// OrdinaryUser; reason is the expected detail after the CR.
struct TTrustCase {
    std::string what;
    uid_t owner;
    mode_t mode;
    bool asOrdinaryUser;
    std::string reason;   // empty: the file is used
};

// The settings name the programs that the user runs: a file that another
// user wrote, or could have written, is not read. The file is judged as it
// was opened; handing it to another user takes root.
TEST_F(TIniFileTest, SettingsThatAnotherUserCouldHaveWrittenAreNotRead)
{
    // Owner given to the file in the another-user case; the expected reason names that owner.
    constexpr uid_t kNobody = 65534;
    const uid_t user = ::geteuid();
    std::vector<TTrustCase> cases = {
        {"the user's own file", user, 0644, false, ""},
        {"the user's own file that its group may write", user, 0664, false, ""},
        {"the user's own file that everyone may write", user, 0666, false,
         "Every user may write to it, and such settings are not used."},
    };
    // Handing a file to another owner, or to root, needs root, so those cases join only when the
    // test runs as root.
    if (user == 0) {
        cases.push_back({"another user's file", kNobody, 0644, false,
                         "It belongs to another user (nobody), and the settings of another user are not used."});
        cases.push_back({"root's file, read by an ordinary user", 0, 0644, true, ""});
    }
    // The folder is opened to everyone so the open made as an OrdinaryUser can reach the file.
    OpenToEveryone(dir_.path().toStdString());
    for (const TTrustCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(IniPath(), "[Quorix]\nscanimagePath=/home/other/bin/scanimage\n");
        ASSERT_EQ(::chown(IniPath().c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(IniPath().c_str(), c.mode), 0);
        std::optional<OrdinaryUser> ordinary;
        if (c.asOrdinaryUser) {
            // Stops this case if switching to an ordinary user did not succeed.
            ASSERT_TRUE(ordinary.emplace().Ok());
        }
        // Left empty unless the open or read raises, so an empty message means the file was used.
        TIniError error;
        std::string read;
        try {
            const TIniFile ini(IniPath());
            read = ini.ReadString("Quorix", "scanimagePath", "");
        } catch (const EIniFileError& raised) {
            error = {raised.what(), raised.Detail()};
        }
        // The ordinary user ends right after the open, so the checks below run as before.
        ordinary.reset();
        if (c.reason.empty()) {
            EXPECT_EQ(error.message, "");
            EXPECT_EQ(read, "/home/other/bin/scanimage");
            continue;
        }
        EXPECT_EQ(error.message, "Cannot open ini-file.");
        EXPECT_EQ(error.detail, IniPath() + "\r" + c.reason);
        EXPECT_EQ(read, "");
    }
}

// A file that became another user's while it was open is not written: the
// write fails, names the file and the reason, and the file stays.
TEST_F(TIniFileTest, AFileThatBecameAnotherUsersIsNotWritten)
{
    // Only root can change the file's owner, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user";
    const std::string original = "[Quorix]\nscanRes=300\n";
    WriteFile(IniPath(), original);
    TIniFile ini(IniPath());
    // The owner changes after the open succeeded; the next write must notice it and refuse.
    ASSERT_EQ(::chown(IniPath().c_str(), 65534, 65534), 0);

    const TIniError error = IniErrorRaisedBy([&] { ini.WriteString("Quorix", "scanRes", "150"); });
    EXPECT_EQ(error.message, "Write Error.");
    EXPECT_EQ(error.detail,
              IniPath() + "\rIt belongs to another user (nobody), and the settings of another user are not used.");
    EXPECT_EQ(ReadFile(IniPath()), original);
    EXPECT_EQ(Entries(), std::vector<std::string> {"Quorix.ini"});
}

// A missing file opens; it comes to exist with the first write, so that a run
// that ends before writing leaves no empty file behind.
TEST_F(TIniFileTest, AMissingFileOpensAndIsCreatedByTheFirstWrite)
{
    // Opening a missing file does not create it; reads give defaults until the first write makes a
    // regular file.
    TIniFile ini(IniPath());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(IniPath())));
    EXPECT_EQ(ini.ReadString("Quorix", "scanRes", "(default)"), "(default)");
    ini.WriteString("Quorix", "scanRes", "300");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(IniPath())).isFile());
}

TEST_F(TIniFileTest, DestroyDeletesOnlyAFileThatHoldsNothing)
{
    struct Case {
        const char* what;
        const char* existing;  // nullptr: no file before the open
        bool write;
        bool staysAfterDestroy;
    };
    // Destroying the object removes the file only when it was absent or empty and never written; a
    // comment alone or a section keeps it.
    const std::vector<Case> cases = {
        {"new file never written", nullptr, false, false},
        {"new file written", nullptr, true, true},
        {"empty file never written", "", false, false},
        {"file with only a comment", "; kept\n", false, true},
        {"file with a section", "[Quorix]\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without a file; the result is ignored because the file may not exist.
        QFile::remove(QString::fromStdString(IniPath()));
        if (c.existing)
            WriteFile(IniPath(), c.existing);
        {
            TIniFile ini(IniPath());
            if (c.write)
                ini.WriteInteger("Quorix", "scanMode", 0);
        }
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(IniPath())), c.staysAfterDestroy);
    }
}

}
