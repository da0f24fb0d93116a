#ifndef QUORIX_TESTS_FUZZ_FUZZSUPPORT_H
#define QUORIX_TESTS_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz targets share: the check of a property, and the reading of
// an input that is made of fields, so that the seed files stay readable.

// A property that does not hold ends the run as a crash would, so that
// libFuzzer keeps the input and reports it.
void Require(bool holds, const char* property);

std::string TextOf(const std::uint8_t* data, std::size_t size);

// The input cut at every separator; a missing field reads as empty.
class TFuzzFields {
public:
    TFuzzFields(const std::uint8_t* data, std::size_t size, char separator = '\0');

    std::size_t Count() const { return fields_.size(); }
    const std::string& Text(std::size_t index) const;
    // The field's blank-separated decimal numbers; what is not a number reads as 0.
    std::vector<std::int32_t> Numbers(std::size_t index) const;

private:
    std::vector<std::string> fields_;
};

// The text without the given characters.
std::string Without(const std::string& text, const std::string& characters);

#endif
