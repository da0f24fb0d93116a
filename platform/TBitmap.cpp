/*
 * Holds a QImage behind a pointer. LoadFromFile reads the whole file, decodes it into a temporary
 * image, moves it in only when decoding succeeds, and then calls the change callback.
 */
#include "TBitmap.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}

TBitmap::~TBitmap() = default;

std::int32_t TBitmap::Width() const
{
    return image_->width();
}

std::int32_t TBitmap::Height() const
{
    return image_->height();
}

bool TBitmap::Empty() const
{
    return image_->isNull();
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    QFile file(name);
    // A directory is refused before the open, so it raises EFOpenError rather than a decode error.
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(QUORIX_RAISE_ADDRESS());
    QImage loaded;
    if (!loaded.loadFromData(file.readAll()))
        throw EInvalidBitmap(QUORIX_RAISE_ADDRESS());
    *image_ = std::move(loaded);
    if (onChange_)
        onChange_();
}
