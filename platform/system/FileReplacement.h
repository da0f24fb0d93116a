#ifndef QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H
#define QUORIX_PLATFORM_SYSTEM_FILEREPLACEMENT_H

#include "system/LinkFollowing.h"
#include "system/TDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

// A file replaced whole or not at all. The new content goes into a temporary
// file beside the target, which takes the target's place only when every
// write, the flush and the sync to disk succeeded; otherwise the temporary
// file is removed and the target stays as it was, byte for byte. While it
// fills, only the user may read the temporary file; before it takes the
// target's name it gets the mode of the file it replaces, or a new file's
// 0666 less the umask.
//
// The target's path is resolved once, when the replacement opens, into an
// open folder and a name (LinkFollowing.h): every symbolic link on the way is
// followed as a shell's redirection would follow it, except where the
// kernel's rule for links in shared folders forbids it, and the temporary
// file is made and renamed relative to that folder, so that a folder or a
// link put in place afterwards changes nothing. A link at the target stays a
// link; the new content replaces what it leads to. Qt's QSaveFile is not used
// for this: it reads the links itself and follows any of them.
class TFileReplacement {
public:
    enum class TStage {
        None,
        Link,     // a link on the way may not be followed; nothing was written
        Owner,    // another user's file in a sticky folder, which the user may not replace
        Create,   // the target cannot be written: no folder for it, a folder in its place, no permission
        Folder,   // its folder does not let the new file be made beside it
        Write,    // the content could not be written, synced or put in place
    };

    explicit TFileReplacement(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Resolves the target and creates the temporary file.
    bool Open();
    // After the first failure nothing more is written, and every later call
    // returns false: the content can no longer be whole.
    bool Write(const char* data, std::size_t size);
    // Puts the written content in the target's place.
    bool Commit();

    TStage FailedAt() const { return failedAt_; }
    // What refused: the folder (with its closing "/") at Folder, otherwise the target.
    const std::string& FailedPath() const { return failedPath_; }
    // Why: the system's error text, or why a link or a file is not ours to follow or replace.
    const std::string& ErrorText() const { return errorText_; }
    // A file stood at the target when the replacement opened: a failure leaves it as it was.
    bool TargetExisted() const { return targetExisted_; }

private:
    bool CheckTarget(const TWriteTarget& target);
    bool CreateTemporary();
    bool Fail(TStage stage, const std::string& path, std::string text);
    void Discard();

    std::string target_;
    TDescriptor folder_;   // the folder that the target resolved to
    std::string folderPath_;
    std::string name_;   // the target's name in that folder
    bool targetExisted_ = false;
    std::optional<mode_t> keptMode_;   // the mode of the file that is replaced
    std::string temporary_;            // the new file's name in the folder while it is not in place
    TDescriptor file_;
    TStage failedAt_ = TStage::None;
    std::string failedPath_;
    std::string errorText_;
};

#endif
