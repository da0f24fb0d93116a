#ifndef QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H
#define QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H

#include "system/TDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

// A file replaced whole or not at all. The new content goes into a temporary
// file beside the target, which takes the target's place only when every
// write, the flush and the sync to disk succeeded; otherwise the temporary
// file is removed and the target stays as it was, byte for byte. An existing
// target keeps its permissions; a new one gets 0666 less the umask.
//
// A symbolic link at the target is followed as a shell's redirection would
// follow it, except where the kernel's rule for links in shared folders
// forbids it (LinkFollowing.h): the new content then replaces the link's
// target, and the link stays. Qt's QSaveFile is not used for this: it reads
// the links itself and follows any of them, another user's too.
class TFileReplacement {
public:
    enum class TStage {
        None,
        Link,     // the target is a link that may not be followed; nothing was written
        Create,   // the target cannot be written: no folder for it, a folder in its place, no permission
        Folder,   // its folder does not let the new file be made beside it
        Write,    // the content could not be written, synced or put in place
    };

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

    TStage FailedAt() const { return failedAt_; }
    // What refused: the folder (with its closing "/") at Folder, otherwise the target.
    const std::string& FailedPath() const { return failedPath_; }
    // Why: the system's error text, or why a link is not followed.
    const std::string& ErrorText() const { return errorText_; }

private:
    bool CreateTemporary(const std::string& folder, std::optional<mode_t> keptMode);
    bool Fail(TStage stage, const std::string& path, std::string text);
    void Discard();

    std::string target_;
    std::string landing_;     // where the content lands: the target, or the end of its links
    std::string temporary_;   // the new file's name while it is not in place
    TDescriptor file_;
    TStage failedAt_ = TStage::None;
    std::string failedPath_;
    std::string errorText_;
};

#endif
