#include "FuzzSupport.h"
#include "base/Exceptions.h"
#include "system/TIniFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// The settings file, through its public interface on a real file: what it
// writes it reads back equal, a value read is written back byte for byte, a
// write touches no other key, and a refused write changes nothing.
//
// Input: records separated by the byte 0x1E. The first is the file's content
// (none: no file). Each further record is a write: "s" (text) or "i"
// (number), then the section, the key and the value, separated by 0x1F.

namespace fs = std::filesystem;

namespace {

constexpr char kRecordSeparator = '\x1e';
constexpr char kFieldSeparator = '\x1f';
constexpr std::size_t kReadLimit = 254;
constexpr std::size_t kMostKeys = 32;
constexpr std::size_t kMostWrites = 8;
// No stored value can hold a line feed, so this default tells a missing key.
const std::string kAbsent = "\n(absent)";

using TKey = std::pair<std::string, std::string>;   // section, key
using TReads = std::map<TKey, std::string>;

// A folder of this fuzzing process, removed when it ends normally.
class TFuzzFolder {
public:
    TFuzzFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorix-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        path_ = pattern;
    }
    ~TFuzzFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    fs::path File() const { return path_ / "Quorix.ini"; }

private:
    fs::path path_;
};

struct TWrite {
    bool number = false;
    std::string section;
    std::string key;
    std::string value;
};

std::optional<std::string> FileContent(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void SetFileContent(const fs::path& file, const std::optional<std::string>& content)
{
    std::error_code ignored;
    fs::remove(file, ignored);
    if (content)
        std::ofstream(file, std::ios::binary) << *content;
}

// Every section and key that the content seems to name, so that the reader
// is asked about them; what the reader makes of each is then checked.
std::vector<TKey> KeysNamedIn(const std::string& content)
{
    std::vector<TKey> keys;
    std::string section;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line) && keys.size() < kMostKeys) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (line.find('=') != std::string::npos)
            keys.emplace_back(section, line.substr(0, line.find('=')));
    }
    return keys;
}

std::vector<TWrite> WritesOf(const TFuzzFields& records)
{
    std::vector<TWrite> writes;
    for (std::size_t i = 1; i < records.Count() && writes.size() < kMostWrites; ++i) {
        const std::string& record = records.Text(i);
        const TFuzzFields fields(reinterpret_cast<const std::uint8_t*>(record.data()), record.size(), kFieldSeparator);
        TWrite write;
        write.number = !record.empty() && record.front() == 'i';
        write.section = fields.Text(0).empty() ? std::string() : fields.Text(0).substr(1);
        write.key = fields.Text(1);
        write.value = fields.Text(2);
        writes.push_back(write);
    }
    return writes;
}

TReads ReadAll(const TIniFile& file, const std::vector<TKey>& keys)
{
    TReads reads;
    for (const TKey& key : keys)
        reads[key] = file.ReadString(key.first, key.second, kAbsent);
    return reads;
}

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool HasControl(const std::string& text)
{
    for (char c : text) {
        if (IsControl(c))
            return true;
    }
    return false;
}

// The program itself writes only keys of such names; one with a control
// character may be refused.
bool IsPlainName(const TKey& key)
{
    return !HasControl(key.first) && !HasControl(key.second);
}

// A write that plainly fits the file's form must be stored: printable names
// and value, a key that cannot be taken for a header or a comment, a section
// name without brackets.
bool MustBeStored(const std::string& section, const std::string& key, const std::string& value)
{
    if (HasControl(section) || HasControl(key) || HasControl(value))
        return false;
    if (key.empty() || key.find('=') != std::string::npos || key.front() == '[' || key.front() == ';' || key.front() == '#')
        return false;
    return section.find_first_of("[]") == std::string::npos;
}

// How a stored text must read as a number. Plain (an optional "-" and digits
// without leading zeros, within 32 bits) reads as that number; NotANumber
// reads as the default; Either (a "+" or leading zeros) may read either way.
enum class TNumberKind { Plain, NotANumber, Either };

TNumberKind KindOf(const std::string& text, std::int32_t& value)
{
    const std::size_t first = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    const std::string digits = text.substr(first);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return TNumberKind::NotANumber;
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    if (digits.size() - significant > 10)
        return TNumberKind::NotANumber;
    const long long magnitude = std::stoll(digits.substr(significant));
    const long long number = text[0] == '-' ? -magnitude : magnitude;
    if (number < INT32_MIN || number > INT32_MAX)
        return TNumberKind::NotANumber;
    value = static_cast<std::int32_t>(number);
    const bool plain = text[0] != '+' && (digits.size() == 1 || digits[0] != '0') && text != "-0";
    return plain ? TNumberKind::Plain : TNumberKind::Either;
}

void CheckNumberRead(const TIniFile& file, const TKey& key, const std::string& text)
{
    const std::int32_t withOne = file.ReadInteger(key.first, key.second, 1);
    const std::int32_t withTwo = file.ReadInteger(key.first, key.second, 2);
    const bool readAsNumber = withOne == withTwo;
    std::int32_t value = 0;
    switch (KindOf(text, value)) {
    case TNumberKind::Plain:
        Require(readAsNumber && withOne == value, "a stored decimal number reads as that number");
        break;
    case TNumberKind::NotANumber:
        Require(!readAsNumber && withOne == 1, "a stored text that is no number reads as the default");
        break;
    case TNumberKind::Either:
        Require(!readAsNumber || withOne == value, "a stored number with a sign or zeros reads as itself or the default");
        break;
    }
}

// Lines that end in LF alone: a file that the writer itself could have made.
bool WriterShaped(const std::optional<std::string>& content)
{
    return content && (content->empty() || content->back() == '\n') && content->find("\r\n") == std::string::npos;
}

// Each value read is written back; it reads back the same, and a file of
// the writer's own shape stays byte for byte what it was.
void CheckWriteBack(TIniFile& file, const fs::path& path, const std::vector<TKey>& keys,
                    const std::optional<std::string>& content)
{
    for (const TKey& key : keys) {
        const std::string value = file.ReadString(key.first, key.second, kAbsent);
        if (value == kAbsent)
            continue;
        Require(value.size() <= kReadLimit, "a read gives at most 254 characters");
        CheckNumberRead(file, key, value);
        if (value.size() >= kReadLimit || !IsPlainName(key))
            continue;   // maybe cut, or a name that the program never writes
        try {
            file.WriteString(key.first, key.second, value);
        } catch (const EIniFileError&) {
            Require(false, "a value read from the file can be written back");
        }
        Require(file.ReadString(key.first, key.second, kAbsent) == value, "a value written back reads the same");
        if (WriterShaped(content))
            Require(FileContent(path) == content, "writing back a value read leaves the file byte for byte");
    }
}

// True when the write was stored.
bool CheckWrite(TIniFile& file, const fs::path& path, std::vector<TKey>& keys, const TWrite& write)
{
    const TKey written{write.section, write.key};
    const std::optional<std::string> before = FileContent(path);
    const TReads readsBefore = ReadAll(file, keys);
    std::string expected = write.value.substr(0, kReadLimit);
    try {
        if (write.number) {
            std::int32_t number = 0;
            KindOf(write.value, number);
            file.WriteInteger(write.section, write.key, number);
            expected = std::to_string(number);
            Require(file.ReadInteger(write.section, write.key, number ^ 1) == number, "a number written reads back equal");
        } else {
            file.WriteString(write.section, write.key, write.value);
        }
    } catch (const EIniFileError&) {
        Require(!MustBeStored(write.section, write.key, write.number ? "0" : write.value),
                "a write of printable names and value is stored");
        Require(FileContent(path) == before, "a refused write leaves the file as it was");
        Require(ReadAll(file, keys) == readsBefore, "a refused write leaves every value as it was");
        return false;
    }
    Require(file.ReadString(write.section, write.key, kAbsent) == expected, "a text written reads back equal");
    TReads readsAfter = ReadAll(file, keys);
    TReads othersBefore = readsBefore;
    readsAfter.erase(written);
    othersBefore.erase(written);
    Require(readsAfter == othersBefore, "a write changes no other key");
    const TIniFile reopened(path.string());
    Require(ReadAll(reopened, keys) == ReadAll(file, keys), "the file on disk holds what the object reads");
    Require(reopened.ReadString(write.section, write.key, kAbsent) == expected, "a value written is on disk");
    if (keys.size() < kMostKeys)
        keys.push_back(written);
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzFolder folder;
    const TFuzzFields records(data, size, kRecordSeparator);
    const std::optional<std::string> content =
        records.Text(0).empty() ? std::nullopt : std::optional<std::string>(records.Text(0));
    const fs::path path = folder.File();
    SetFileContent(path, content);

    std::vector<TKey> keys = KeysNamedIn(content.value_or(""));
    bool stored = false;
    {
        std::optional<TIniFile> file;
        try {
            file.emplace(path.string());
        } catch (const EIniFileError&) {
            Require(false, "a regular file or a missing one in a writable folder opens");
        }
        CheckWriteBack(*file, path, keys, content);
        for (const TWrite& write : WritesOf(records))
            stored = CheckWrite(*file, path, keys, write) || stored;
    }
    const std::optional<std::string> left = FileContent(path);
    Require(!left || !left->empty(), "no empty settings file is left behind");
    if (!content && !stored)
        Require(!left, "opening a missing file creates none");
    return 0;
}
