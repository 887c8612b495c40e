/*
 * Makes a peer's text fit to show by walking it one code point at a time with decode_code_point.
 * Characters that could break or reorder the line are folded or replaced, and the result is cut at
 * peer_text_limit characters.
 */
#include "net/peer_text.hpp"

#include "platform/utf8.hpp"

namespace velk {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view ellipsis = "\xE2\x80\xA6";     // U+2026

bool is_line_break_or_tab(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Marks and embeddings that change the order in which the rest is displayed.
bool is_bidi_formatting(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string safe_peer_text(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    bool after_break = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_code_point(text, at, length);
        std::string_view piece = text.substr(at, length);
        at += length;
        if (is_line_break_or_tab(c)) {
            // A run of breaks and tabs yields one space: "a\r\n\tb" becomes "a b"; skipped ones
            // count toward no limit.
            if (after_break) continue;
            piece = " ";
        } else if (is_control(c) || is_bidi_formatting(c) || c == 0xFFFD) {
            piece = replacement;
        }
        after_break = is_line_break_or_tab(c);
        // Checked before appending, so exactly 200 characters come back uncut and the ellipsis
        // appears only when a 201st exists.
        if (characters == peer_text_limit) {
            shown += ellipsis;
            break;
        }
        shown += piece;
        ++characters;
    }
    return shown;
}

}  // namespace velk
