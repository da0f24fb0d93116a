#ifndef QUORIX_PLATFORM_TINIFILE_H
#define QUORIX_PLATFORM_TINIFILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The settings file: plain text of "[Section]" lines and key=value lines.
// Values are stored verbatim, names are case-sensitive, and every line the
// program does not know keeps its place. The content is read once at the open
// and held in memory for the run; every write replaces the whole file
// atomically, so a crash never leaves it half written.
class TIniFile {
public:
    // A missing file is created empty at once; a file that cannot be opened
    // raises EIniFileError "Cannot open ini-file.".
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
    // replaced, or when the names or the value hold something that could not
    // be read back as written (a line break, an "=" in the key). The file and
    // the object then keep what they held before.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);

    const std::string& FileName() const;

private:
    using Lines = std::vector<std::string>;

    std::optional<std::string> StoredValue(const std::string& section, const std::string& key) const;
    bool Store(const std::string& section, const std::string& key, const std::string& value);

    std::string fileName_;
    Lines lines_;
};

#endif
