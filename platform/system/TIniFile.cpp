#include "system/TIniFile.h"

#include "base/Exceptions.h"
#include "system/FileReplacement.h"
#include "system/LinkFollowing.h"
#include "system/PathOps.h"
#include "system/RegularFile.h"

#include <cerrno>
#include <charconv>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

const char* const kCannotOpen = "Cannot open ini-file.";
const char* const kWriteError = "Write Error.";
const std::size_t kNotFound = static_cast<std::size_t>(-1);

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

bool IsSectionHeader(const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool StartsLikeNoKey(const std::string& text)
{
    return !text.empty() && (text.front() == '[' || text.front() == ';' || text.front() == '#');
}

// The key of a key=value line: everything before the first "=", untrimmed.
std::optional<std::string> KeyOf(const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (StartsLikeNoKey(line) || equals == std::string::npos)
        return std::nullopt;
    return line.substr(0, equals);
}

std::size_t FindSection(const Lines& lines, const std::string& section)
{
    const std::string header = "[" + section + "]";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == header)
            return i;
    }
    return kNotFound;
}

std::size_t SectionEnd(const Lines& lines, std::size_t header)
{
    std::size_t end = header + 1;
    while (end < lines.size() && !IsSectionHeader(lines[end]))
        ++end;
    return end;
}

std::size_t FindKey(const Lines& lines, std::size_t header, const std::string& key)
{
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (KeyOf(lines[i]) == key)
            return i;
    }
    return kNotFound;
}

bool IsComment(const std::string& line)
{
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// Where a new key joins its section: after its last entry. Blank and comment
// lines at the section's end are left to the section that follows, as they
// usually separate or describe it.
std::size_t InsertionPoint(const Lines& lines, std::size_t header)
{
    std::size_t end = SectionEnd(lines, header);
    while (end > header + 1 && (IsBlank(lines[end - 1]) || IsComment(lines[end - 1])))
        --end;
    return end;
}

void AppendSection(Lines& lines, const std::string& section, const std::string& entry)
{
    if (!lines.empty() && !IsBlank(lines.back()))
        lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
}

Lines WithValue(Lines lines, const std::string& section, const std::string& key, const std::string& value)
{
    const std::string entry = key + "=" + value;
    const std::size_t header = FindSection(lines, section);
    if (header == kNotFound) {
        AppendSection(lines, section, entry);
        return lines;
    }
    const std::size_t existing = FindKey(lines, header, key);
    if (existing != kNotFound)
        lines[existing] = entry;
    else
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(lines, header)), entry);
    return lines;
}

// A line feed, an "=" in the key or a key that reads as a header or comment
// would change the file's structure, and the value would not come back as
// written. A carriage return can be stored anywhere (JoinLines).
bool CanStore(const std::string& section, const std::string& key, const std::string& value)
{
    const auto hasLineFeed = [](const std::string& text) { return text.find('\n') != std::string::npos; };
    if (hasLineFeed(section) || hasLineFeed(key) || hasLineFeed(value))
        return false;
    return key.find('=') == std::string::npos && !StartsLikeNoKey(key);
}

// A leading "+" is accepted besides the "-" that from_chars knows; nothing
// else may surround the digits.
std::optional<std::int32_t> ParseInt32(const std::string& text)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Lines end at a line feed (the last one may lack it), and one carriage
// return at a line's end belongs to the ending, so that files written with
// CR LF endings read as they always did. Any other carriage return is part
// of the line.
Lines SplitAtLineFeeds(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The inverse of SplitAtLineFeeds for every line it can give: a line that itself
// ends in a carriage return ends in CR LF, so that the reader's CR LF rule
// takes away the ending's carriage return and leaves the line's own.
std::string JoinLines(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        if (!line.empty() && line.back() == '\r')
            text += '\r';
        text += '\n';
    }
    return text;
}

// What a box says of a file that cannot be used: its full name, then why.
std::string Detail(const std::string& path, const std::string& reason)
{
    return FullPath(path) + "\r" + reason;
}

// The settings name the programs that the user runs: settings that another
// user wrote, or could have written, are not used.
std::string TrustProblem(const struct stat& file)
{
    if (file.st_uid != ::geteuid() && file.st_uid != 0)
        return "It belongs to another user (" + UserName(file.st_uid) +
            "), and the settings of another user are not used.";
    if ((file.st_mode & S_IWOTH) != 0)
        return "Every user may write to it, and such settings are not used.";
    return {};
}

bool Gone(const std::string& name)
{
    struct stat info {};
    return ::stat(name.c_str(), &info) != 0 && errno == ENOENT;
}

TIniFile::TLines ReadLines(const std::string& name)
{
    const TFileRead read = ReadRegularFile(name);
    if (!read.content)
        return {std::nullopt, Detail(name, read.problem)};
    if (const std::string problem = TrustProblem(read.info); !problem.empty())
        return {std::nullopt, Detail(name, problem)};
    return {SplitAtLineFeeds(*read.content), {}};
}

// A folder that cannot hold the file fails at the open, not at the close:
// the replacement that the first write makes is opened there, and dropped.
// The file itself comes to exist with the first write, so that a run that
// ends before any write leaves no empty file that a later start would take
// for its settings.
TIniFile::TLines LoadLines(const std::string& name)
{
    if (PathExists(name))
        return ReadLines(name);
    TFileReplacement probe(name);
    if (!probe.Open())
        return {std::nullopt, Detail(probe.FailedPath(), probe.ErrorText())};
    return {Lines{}, {}};
}

// Why the lines could not be saved, as a box says it; empty when they were.
std::string SaveLines(const std::string& name, const Lines& lines)
{
    TFileReplacement file(name);
    const std::string content = JoinLines(lines);
    if (file.Open() && file.Write(content.data(), content.size()) && file.Commit())
        return {};
    return Detail(file.FailedPath(), file.ErrorText());
}

void RemoveIfEmpty(const std::string& name)
{
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
        ::unlink(name.c_str());
}

}

TIniFile::TIniFile(const std::string& fileName)
    : fileName_(fileName)
{
    TLines loaded = LoadLines(fileName_);
    if (!loaded.lines)
        throw EIniFileError(kCannotOpen, QUORIX_RAISE_ADDRESS(), loaded.problem);
    lines_ = std::move(*loaded.lines);
}

TIniFile::~TIniFile()
{
    RemoveIfEmpty(fileName_);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    const std::optional<std::string> stored = StoredValue(section, key);
    return stored ? stored->substr(0, MaxReadLength) : defaultValue;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const
{
    const std::optional<std::string> stored = StoredValue(section, key);
    const std::optional<std::int32_t> number = stored ? ParseInt32(*stored) : std::nullopt;
    return number.value_or(defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string problem = Store(section, key, value);
    if (!problem.empty())
        throw EIniFileError(kWriteError, QUORIX_RAISE_ADDRESS(), problem);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    const std::string problem = Store(section, key, std::to_string(value));
    if (!problem.empty())
        throw EIniFileError(kWriteError, QUORIX_RAISE_ADDRESS(), problem);
}

std::string TIniFile::StorableText(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::optional<std::string> TIniFile::StoredValue(const std::string& section, const std::string& key) const
{
    const std::size_t header = FindSection(lines_, section);
    const std::size_t line = header == kNotFound ? kNotFound : FindKey(lines_, header, key);
    if (line == kNotFound)
        return std::nullopt;
    return lines_[line].substr(key.size() + 1);
}

// The key is set in the file as it is on disk now, so that what another
// program changed since the open stays; the held content changes only once
// the file on disk holds it too.
std::string TIniFile::Store(const std::string& section, const std::string& key, const std::string& value)
{
    if (!CanStore(section, key, value))
        return Detail(fileName_,
                      "\"" + key +
                          "\" cannot be stored as written: a line feed, or a key with \"=\" or "
                          "beginning with \"[\", \";\" or \"#\", would not read back.");
    TLines current = LinesOnDisk();
    if (!current.lines)
        return current.problem;
    Lines updated = WithValue(*current.lines, section, key, value);
    const std::string problem = SaveLines(fileName_, updated);
    if (problem.empty())
        lines_ = std::move(updated);
    return problem;
}

// A file that is gone is made again from what this object last knew of it,
// the content read at the open with the writes since, so that no earlier
// write of the run is lost with it. A file that is there but cannot be read,
// or that is no longer the user's, is not replaced: what it holds would be
// lost, or it is not the user's to write.
TIniFile::TLines TIniFile::LinesOnDisk() const
{
    if (Gone(fileName_))
        return {lines_, {}};
    return ReadLines(fileName_);
}
