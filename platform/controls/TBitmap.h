#ifndef QUORIX_PLATFORM_CONTROLS_TBITMAP_H
#define QUORIX_PLATFORM_CONTROLS_TBITMAP_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TBitmapImage;

// A picture held in memory, as loaded from a file; the picture itself is
// reached through ComponentWidgets.h.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();

    std::int32_t Width() const;
    std::int32_t Height() const;
    bool Empty() const;

    // A picture file is read whole before it is decoded; a preview bitmap
    // takes less than 1 MB.
    static constexpr std::int64_t kLargestFile = 64 * 1024 * 1024;

    // LoadImageFile: replaces the picture with the one in the file. Only a
    // regular file of at most kLargestFile bytes is read: a file that cannot be
    // opened, anything that is no regular file (a folder, a pipe, a device)
    // and a larger file raise EFOpenError; a file that holds no readable
    // picture raises EInvalidBitmap, as does a BMP file that ends before the
    // pixels its header announces or, for run-length pixels, before their
    // end-of-bitmap code. Either way the picture is left as it was. Pixels
    // that run-length codes leave unset show colour index 0.
    void LoadFromFile(const std::string& fileName);

    // Opaque outside the platform: ImageOf (ComponentWidgets.h) reads it.
    const TBitmapImage& BitmapImage() const { return *image_; }
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    std::unique_ptr<TBitmapImage> image_;
    std::function<void()> onChange_;
};

#endif
