#ifndef QUORIX_PLATFORM_TBITMAP_H
#define QUORIX_PLATFORM_TBITMAP_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QImage;

// A picture held in memory, as loaded from a file.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();

    std::int32_t Width() const;
    std::int32_t Height() const;
    bool Empty() const;

    // LoadImageFile: replaces the picture with the one in the file. A file that
    // cannot be opened raises EFOpenError, one that holds no readable picture
    // EInvalidBitmap; either way the picture is left as it was.
    void LoadFromFile(const std::string& fileName);

    const QImage& Image() const { return *image_; }
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    std::unique_ptr<QImage> image_;
    std::function<void()> onChange_;
};

#endif
