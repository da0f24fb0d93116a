#include "controls/TBitmap.h"

#include "application/Exceptions.h"
#include "controls/BmpHeaderCheck.h"
#include "controls/ComponentWidgets.h"
#include "system/TDescriptor.h"

#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file is judged by what was opened, not by its name, so that nothing can
// be put in its place in between. A file that grows while it is read is cut
// off at the limit and refused all the same.
std::optional<QByteArray> ReadRegularFile(const std::string& name, std::int64_t limit)
{
    // O_NONBLOCK: opening a pipe that no one writes to must not wait for a writer.
    const TDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return std::nullopt;
    QByteArray content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return content;
        content.append(buffer, static_cast<qsizetype>(n));
        if (content.size() > limit)
            return std::nullopt;
    }
}

}

const QImage& ImageOf(const TBitmap& bitmap)
{
    return bitmap.BitmapImage().image;
}

TBitmap::TBitmap() : image_(std::make_unique<TBitmapImage>()) {}

TBitmap::~TBitmap() = default;

std::int32_t TBitmap::Width() const
{
    return image_->image.width();
}

std::int32_t TBitmap::Height() const
{
    return image_->image.height();
}

bool TBitmap::Empty() const
{
    return image_->image.isNull();
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    const std::optional<QByteArray> content = ReadRegularFile(fileName, kLargestFile);
    if (!content)
        throw EFOpenError(QUORIX_RAISE_ADDRESS());
    // Qt's BMP reader takes a file that ends before its pixels do and fills
    // the missing rows, which would show a cut-off preview as a picture.
    QImage loaded;
    if (BmpPixelDataCutShort(std::string_view(content->constData(), static_cast<std::size_t>(content->size()))) ||
        !loaded.loadFromData(*content))
        throw EInvalidBitmap(QUORIX_RAISE_ADDRESS());
    image_->image = std::move(loaded);
    if (onChange_)
        onChange_();
}
