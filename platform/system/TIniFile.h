#ifndef QUORIX_PLATFORM_SYSTEM_TINIFILE_H
#define QUORIX_PLATFORM_SYSTEM_TINIFILE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The settings file: plain text of "[Section]" lines and key=value lines,
// each ending at a line feed (a carriage return before it is part of the
// ending). Values are stored verbatim, a lone carriage return included;
// names are case-sensitive, and every line the program does not know keeps
// its place. The content is read at the open; every write reads the file
// again, sets its key in it and replaces the whole file atomically, so a
// crash never leaves it half written and what another program added before
// the write stays. What another program writes in the moment between that
// read and the replacement is lost: nothing locks the file against others.
class TIniFile {
public:
    // The most characters that a text read gives back.
    static constexpr std::size_t MaxReadLength = 254;

    // A missing file opens and comes to exist with the first write; a file
    // that cannot be opened raises EIniFileError "Cannot open ini-file.".
    // A file of another user's (root's excepted), or one that every user may
    // write to, is not used: its settings could name another user's
    // programs. It counts as a file that cannot be opened, and a write that
    // finds it so raises "Write Error.". Either error's detail names the file
    // and the reason.
    explicit TIniFile(const std::string& fileName);
    // Deletes the file when it then holds nothing at all (zero bytes).
    ~TIniFile();

    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // The stored text cut to 254 characters, or the default when the key is absent.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The stored text as a signed 32-bit decimal number. A text that is not
    // exactly such a number (blanks, other bases, out of range) gives the
    // default, as a missing key does.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;

    // Both raise EIniFileError "Write Error." when the file could not be
    // read or replaced, or when the names or the value hold something that
    // could not be read back as written (a line feed, an "=" in the key). The
    // file and the object then keep what they held before. A file that is
    // gone is made again.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);

    // The part of a text that a value can hold: everything before its first
    // line feed. That is the whole of any text that a read gives back.
    static std::string StorableText(const std::string& text);

    using Lines = std::vector<std::string>;
    // The file's lines, or why they cannot be had: the file, then the reason.
    struct TLines {
        std::optional<Lines> lines;
        std::string problem;
    };

private:
    std::optional<std::string> StoredValue(const std::string& section, const std::string& key) const;
    std::string Store(const std::string& section, const std::string& key, const std::string& value);
    TLines LinesOnDisk() const;

    std::string fileName_;
    Lines lines_;
};

#endif
