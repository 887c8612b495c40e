#include "platform/utf8.hpp"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(Utf8, ValidatesWellFormedTextOnly) {
    for (const char* valid :
         {"", "plain", "gr\xC3\xBC\xC3\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        EXPECT_TRUE(is_valid_utf8(valid)) << valid;
    }
    const char* invalid[] = {
        "\xFF",              // never a UTF-8 byte
        "\xC3",              // cut short
        "\xC0\xAF",          // overlong
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\x80",              // continuation without a lead
    };
    for (const char* text : invalid)
        EXPECT_FALSE(is_valid_utf8(text)) << testing::PrintToString(text);
}

TEST(Utf8, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Row {
        std::string_view text;
        std::string_view trimmed;
    };
    const Row rows[] = {
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"  code  ", "code"},
        {"\u00a0\u2003code\u3000\u2029", "code"},
        {"in side", "in side"},
        {"\u200bcode", "\u200bcode"},  // zero width space is not white space
        {" \xFF ", "\xFF"},
        {"caf\u00e9 ", "caf\u00e9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(trim_white_space(row.text), row.trimmed) << testing::PrintToString(row.text);
    }
}

}  // namespace
}  // namespace velk
