#include "system/FileReplacement.h"

#include "system/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt words these two cases in its own terms; the system's text says the same
// in the words that every other failure uses.
int TargetProblem(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return 0;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return ::access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

}

TFileReplacement::TFileReplacement(const std::string& target) : target_(target) {}

TFileReplacement::~TFileReplacement() = default;

bool TFileReplacement::Open()
{
    if (const int problem = TargetProblem(target_))
        return Fail(TStage::Create, SystemErrorText(problem));
    file_ = std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(target_)));
    // Unbuffered, so that a write that fails does so at once with the system's
    // reason; a buffered one fails later, in a flush that has lost it.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(TStage::Create, file_->errorString().toStdString());
    return true;
}

// A write that stops part way without an error is tried again for the rest,
// so that a failure always comes with the system's reason.
bool TFileReplacement::Write(const char* data, std::size_t size)
{
    if (!file_)
        return false;
    while (size > 0) {
        const qint64 written = file_->write(data, static_cast<qint64>(size));
        if (written <= 0)
            return Fail(TStage::Write, file_->errorString().toStdString());
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The flush and the sync are checked here because the commit itself does not
// notice a flush that was cut short, and ignores a failed sync: it would put a
// torn file in the target's place. A file system that cannot sync at all
// (EINVAL) is no reason to refuse.
bool TFileReplacement::Commit()
{
    if (!file_)
        return false;
    if (!file_->flush())
        return Fail(TStage::Write, file_->errorString().toStdString());
    if (::fsync(file_->handle()) != 0 && errno != EINVAL)
        return Fail(TStage::Write, SystemErrorText());
    if (!file_->commit())
        return Fail(TStage::Write, file_->errorString().toStdString());
    file_.reset();
    return true;
}

// Dropping the unfinished file removes its temporary file.
bool TFileReplacement::Fail(TStage stage, std::string text)
{
    if (failedAt_ == TStage::None) {
        failedAt_ = stage;
        errorText_ = std::move(text);
    }
    file_.reset();
    return false;
}
