#ifndef QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H
#define QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H

#include <cstddef>
#include <memory>
#include <string>

class QSaveFile;

// A file replaced whole or not at all. The new content goes into a temporary
// file beside the target, which takes the target's place only when every
// write, the flush and the sync to disk succeeded; otherwise the temporary
// file is removed and the target stays as it was, byte for byte. An existing
// target keeps its permissions; a new one gets 0666 less the umask.
class TFileReplacement {
public:
    enum class TStage { None, Create, Write };

    explicit TFileReplacement(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Creates the temporary file.
    bool Open();
    // After the first failure nothing more is written, and every later call
    // returns false: the content can no longer be whole.
    bool Write(const char* data, std::size_t size);
    // Puts the written content in the target's place.
    bool Commit();

    // Where it failed: Create when the temporary file could not be made,
    // Write when the content could not be written, synced or put in place.
    TStage FailedAt() const { return failedAt_; }
    // The system's error text of the failure.
    const std::string& ErrorText() const { return errorText_; }

private:
    bool Fail(TStage stage, std::string text);

    std::string target_;
    std::unique_ptr<QSaveFile> file_;
    TStage failedAt_ = TStage::None;
    std::string errorText_;
};

#endif
