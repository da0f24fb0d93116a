#include "controls/TBitmap.h"

#include "base/Exceptions.h"
#include "controls/BmpHeaderCheck.h"
#include "controls/ComponentWidgets.h"
#include "system/RegularFile.h"

#include <QImage>

#include <optional>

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
    const std::optional<std::string> content = ReadRegularFile(fileName, kLargestFile).content;
    if (!content)
        throw EFOpenError(QUORIX_RAISE_ADDRESS());
    // Qt's BMP reader takes a file that ends before its pixels do and fills
    // the missing rows, which would show a cut-off preview as a picture.
    QImage loaded;
    if (BmpPixelDataCutShort(*content)
        || !loaded.loadFromData(reinterpret_cast<const uchar*>(content->data()), static_cast<int>(content->size())))
        throw EInvalidBitmap(QUORIX_RAISE_ADDRESS());
    image_->image = std::move(loaded);
    if (onChange_)
        onChange_();
}
