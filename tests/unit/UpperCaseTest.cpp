#include "system/UpperCase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The same result in whatever locale the program runs: only a to z change.
TEST(UpperCaseTest, OnlyTheLettersAToZBecomeCapitals)
{
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"scanimage", "SCANIMAGE"},
        {"NConvert", "NCONVERT"},
        {"form1OnCreate", "FORM1ONCREATE"},
        {"`az{", "`AZ{"},
        {"@AZ[", "@AZ["},
        {"\xe9t\xe9", "\xe9T\xe9"},
        {"gr\xc3\xbc\xc3\x9f", "GR\xc3\xbc\xc3\x9f"},
        {"a\0b"s, "A\0B"s},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UpperCase(text), expected);
    }
}
