/*
 * Models a length-prefixed text whose count fits in one byte. The class template keeps a
 * std::string that every assignment cuts to Capacity, and the free operator+ overloads join any
 * mix of counted strings and plain texts into a ShortString. Appending and joining both go through
 * Joined, which cuts at 255 first. An assignment then cuts again, to the target's own capacity.
 */
#ifndef QUORIX_PLATFORM_BASE_COUNTEDSTRING_H
#define QUORIX_PLATFORM_BASE_COUNTEDSTRING_H

#include <cstddef>
#include <string>

// The most characters that a counted string can hold: its length is one byte.
inline constexpr std::size_t kCountedStringLimit = 255;

// A length-prefixed text of at most Capacity characters (Capacity <= 255).
// Every assignment keeps at most Capacity characters, and appending first
// forms a text of at most 255 characters, then cuts it to Capacity.
template <std::size_t Capacity = kCountedStringLimit>
class TCountedString {
    // A capacity of 0 would hold nothing, and one above 255 would not fit its one-byte count;
    // either stops compilation.
    static_assert(Capacity >= 1 && Capacity <= kCountedStringLimit, "a counted string holds 1 to 255 characters");

public:
    static constexpr std::size_t MaxLength = Capacity;

    TCountedString() = default;
    // A null pointer assigns an empty text, as the const char* assignment below also does.
    TCountedString(const char* text) { Assign(std::string(text ? text : "")); }
    TCountedString(const std::string& text) { Assign(text); }
    template <std::size_t Other>
    TCountedString(const TCountedString<Other>& other) { Assign(other.str()); }

    TCountedString& operator=(const std::string& text) { Assign(text); return *this; }
    TCountedString& operator=(const char* text) { Assign(std::string(text ? text : "")); return *this; }
    template <std::size_t Other>
    TCountedString& operator=(const TCountedString<Other>& other) { Assign(other.str()); return *this; }

    // Joined cuts at 255 before Assign cuts to Capacity: with Capacity 10, "abcdefgh" += "xyz"
    // joins to 11 characters and keeps "abcdefghxy".
    TCountedString& operator+=(const std::string& text) { Assign(Joined(text_, text)); return *this; }
    TCountedString& operator+=(char c) { return *this += std::string(1, c); }
    template <std::size_t Other>
    TCountedString& operator+=(const TCountedString<Other>& other) { return *this += other.str(); }

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::size_t length() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char operator[](std::size_t i) const { return text_[i]; }

    template <std::size_t Other>
    bool operator==(const TCountedString<Other>& other) const { return text_ == other.str(); }
    bool operator==(const std::string& other) const { return text_ == other; }
    bool operator==(const char* other) const { return text_ == other; }
    // One template serves every operand that operator== takes: counted strings of any capacity,
    // std::string and C texts alike.
    template <typename T>
    bool operator!=(const T& other) const { return !(*this == other); }

    // Joins two texts as the runtime's append does: the result keeps 255 characters at most.
    static std::string Joined(const std::string& a, const std::string& b)
    {
        // Example: texts of 200 and 100 characters join to 300, of which the first 255 remain.
        std::string all = a + b;
        if (all.size() > kCountedStringLimit)
            all.resize(kCountedStringLimit);
        return all;
    }

private:
    void Assign(const std::string& text) { text_ = text.size() > Capacity ? text.substr(0, Capacity) : text; }

    std::string text_;
};

using ShortString = TCountedString<kCountedStringLimit>;

// Every join yields a ShortString, whatever the operands' capacities: two TCountedString<10> of 8
// characters each give 16 characters, not 10.
template <std::size_t A, std::size_t B>
ShortString operator+(const TCountedString<A>& a, const TCountedString<B>& b)
{
    return ShortString(ShortString::Joined(a.str(), b.str()));
}
template <std::size_t A>
ShortString operator+(const TCountedString<A>& a, const std::string& b)
{
    return ShortString(ShortString::Joined(a.str(), b));
}
template <std::size_t A>
ShortString operator+(const TCountedString<A>& a, const char* b)
{
    return a + std::string(b);
}
template <std::size_t B>
ShortString operator+(const std::string& a, const TCountedString<B>& b)
{
    return ShortString(ShortString::Joined(a, b.str()));
}
template <std::size_t B>
ShortString operator+(const char* a, const TCountedString<B>& b)
{
    return std::string(a) + b;
}

#endif
