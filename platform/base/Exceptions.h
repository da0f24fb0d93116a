#ifndef QUORIX_PLATFORM_BASE_EXCEPTIONS_H
#define QUORIX_PLATFORM_BASE_EXCEPTIONS_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The class library's exception base: a message and, for errors that the
// library raises itself, the code address at which it arose. The detail,
// lines parted by carriage returns, says what the message alone cannot (a
// file and the system's reason); the report boxes show it below their text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::optional<std::uint32_t> address = std::nullopt,
                       std::string detail = {})
        : std::runtime_error(message), address_(address), detail_(std::move(detail))
    {}

    std::optional<std::uint32_t> Address() const { return address_; }
    const std::string& Detail() const { return detail_; }

private:
    std::optional<std::uint32_t> address_;
    std::string detail_;
};

// The address a platform routine reports for an error it raises: the code
// that called it, cut to 32 bits as the report boxes show it.
#define QUORIX_RAISE_ADDRESS() \
    (static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))))

class EFOpenError : public Exception {
public:
    explicit EFOpenError(std::optional<std::uint32_t> address = std::nullopt)
        : Exception("TStream open error exception (EStreamOpenError) occured", address) {}
};

class EInvalidBitmap : public Exception {
public:
    explicit EInvalidBitmap(std::optional<std::uint32_t> address = std::nullopt)
        : Exception("Invalid Bitmap format exception (EInvalidBitmap) occured", address) {}
};

class EIniFileError : public Exception {
public:
    explicit EIniFileError(const std::string& message, std::optional<std::uint32_t> address = std::nullopt,
                           std::string detail = {})
        : Exception(message, address, std::move(detail))
    {}
};

// An error in the stored window design: a name that the reader cannot resolve.
class EDesignError : public Exception {
public:
    explicit EDesignError(const std::string& message) : Exception(message) {}
};

#endif
