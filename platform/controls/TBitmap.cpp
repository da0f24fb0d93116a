#include "controls/TBitmap.h"

#include "base/Exceptions.h"
#include "controls/BmpHeaderCheck.h"
#include "controls/ComponentWidgets.h"
#include "controls/RleBitmap.h"
#include "system/RegularFile.h"

#include <QImage>

#include <optional>
#include <string>

const QImage& ImageOf(const TBitmap& bitmap)
{
    return bitmap.BitmapImage().image;
}

namespace {

// Qt's BMP reader takes a file that ends before its pixels do and fills
// the missing rows, which would show a cut-off preview as a picture. It also
// decodes run-length codes into an image that it never clears, so that the
// pixels the codes skip or never reach would show whatever the memory held,
// such as the previous preview; it reads such a file decoded here instead.
std::optional<QImage> PictureIn(const std::string& content)
{
    if (BmpPixelDataCutShort(content))
        return std::nullopt;
    std::optional<std::string> decoded;
    if (RunLengthBmp(content)) {
        // No more pixel bytes than an uncompressed file that may be read.
        decoded = DecodedRunLengthBmp(content, TBitmap::kLargestFile);
        if (!decoded)
            return std::nullopt;
    }
    const std::string& bytes = decoded ? *decoded : content;
    QImage loaded;
    if (!loaded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return std::nullopt;
    return loaded;
}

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
    const std::optional<std::string> content = ReadRegularFile(fileName, kLargestFile).content;
    if (!content)
        throw EFOpenError(QUORIX_RAISE_ADDRESS());
    std::optional<QImage> loaded = PictureIn(*content);
    if (!loaded)
        throw EInvalidBitmap(QUORIX_RAISE_ADDRESS());
    image_->image = std::move(*loaded);
    if (onChange_)
        onChange_();
}
