/*
 * Converts between UTF-8 and UTF-16 both ways for each row of a table, and checks that malformed
 * input turns into U+FFFD with the rest kept.
 */
#include <gtest/gtest.h>

#include "platform/utf8_path.hpp"

namespace velk {
namespace {

TEST(Utf8Wide, RoundTripsTextOfEveryLength) {
    struct Row {
        std::string utf8;
        std::wstring wide;
    };
    const Row rows[] = {
        {"", L""},
        {"plain", L"plain"},
        {"Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", L"Zoë Ångström"},
        {"\xE6\x9D\x8E", L"李"},
        {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},  // outside the first plane: a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(wide_from_utf8(row.utf8), row.wide) << testing::PrintToString(row.utf8);
        EXPECT_EQ(utf8_from_wide(row.wide), row.utf8) << testing::PrintToString(row.utf8);
    }
}

TEST(Utf8Wide, ReplacesMalformedUnitsAndKeepsTheRest) {
    EXPECT_EQ(wide_from_utf8("a\xFF"
                             "b"),
              L"a\uFFFDb");
    // A lead byte cut off at the end becomes one replacement character.
    EXPECT_EQ(wide_from_utf8("ab\xC3"), L"ab\uFFFD");
    EXPECT_EQ(utf8_from_wide(L"a\xD800"
                             L"b"),
              "a\xEF\xBF\xBD"
              "b");
    // A lone low surrogate becomes U+FFFD's three UTF-8 bytes.
    EXPECT_EQ(utf8_from_wide(L"\xDC00"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace velk
