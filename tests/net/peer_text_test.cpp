/*
 * Checks that safe_peer_text turns text from a peer into one short line. Each run of line breaks
 * and tabs becomes a single space. Controls, bidirectional formatting characters and bytes that
 * are not UTF-8 become U+FFFD. Other scripts and emoji pass through unchanged.
 */
#include "net/peer_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

using namespace std::string_literals;

// Builds the long inputs for the limit cases.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(PeerText, KeepsOneShortLineInWhichNothingIsHiddenOrReordered) {
    const std::string cut = "\u2026";
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    // The "日" cases show the limit counts characters, not bytes: peer_text_limit of them are kept
    // whole, and one more is cut and ends in the ellipsis.
    const Case cases[] = {
        {"ordinary reason", "no such voucher", "no such voucher"},
        {"other scripts", "Ä 日本 😀 \u05D0\u05D1", "Ä 日本 😀 \u05D0\u05D1"},
        {"line breaks and tabs, one space a run", "line1\r\n\tline2\v\f\u2028\u2029x\u0085y",
         "line1 line2 x y"},
        {"controls", "a\0b\x1B[31m\x7F\xC2\x9B"s, "a\uFFFDb\uFFFD[31m\uFFFD\uFFFD"},
        {"bidi formatting",
         "\u202ETXET\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u200E\u200F\u061C",
         "\uFFFDTXET" + repeated("\uFFFD", 11)},
        {"not UTF-8", "\xFF\xE2\x80!\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD!\uFFFD\uFFFD\uFFFD"},
        {"as a hostile service sent it", "line1\nline2\0\u202ETXET\x1B[31m"s,
         "line1 line2\uFFFD\uFFFDTXET\uFFFD[31m"},
        {"exactly the limit", repeated("日", peer_text_limit), repeated("日", peer_text_limit)},
        {"one past the limit", repeated("日", peer_text_limit + 1),
         repeated("日", peer_text_limit) + cut},
        {"64 MiB", std::string(64 << 20, 'E'), std::string(peer_text_limit, 'E') + cut},
    };
    // The 64 MiB case gives the same cut as one past the limit, so output length does not depend
    // on input length.
    for (const Case& c : cases) EXPECT_EQ(safe_peer_text(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace velk
