#ifndef QUORIX_PLATFORM_SYSTEM_TDESCRIPTOR_H
#define QUORIX_PLATFORM_SYSTEM_TDESCRIPTOR_H

#include <unistd.h>

// Owns a file descriptor and closes it when it goes; -1 owns nothing.
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : fd_(fd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    TDescriptor(TDescriptor&& other) noexcept : fd_(other.Release()) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1)
    {
        Close();
        fd_ = fd;
    }
    // Hands the descriptor over: it is no longer closed here.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

#endif
