#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "net/peer_text.hpp"
#include "platform/utf8.hpp"

namespace velk::fuzz {

// A broken property is a finding like a crash: the process aborts and libFuzzer
// keeps the input that broke it.
inline void require(bool holds, std::string_view property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Whether a reader's failure ends in " at line L column C", as all of them must.
inline bool ends_with_position(std::string_view error) {
    const auto take_number = [&error] {
        std::size_t digits = 0;
        while (digits < error.size() && error[error.size() - 1 - digits] >= '0' &&
               error[error.size() - 1 - digits] <= '9') {
            ++digits;
        }
        error.remove_suffix(digits);
        return digits > 0;
    };
    const auto take_word = [&error](std::string_view word) {
        if (!error.ends_with(word)) return false;
        error.remove_suffix(word.size());
        return true;
    };
    return take_number() && take_word(" column ") && take_number() && take_word(" at line ");
}

// Whether a character may reach the window: no control character, no bidi
// formatting, no line break.
inline bool may_be_shown(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    const bool line_break = c == 0x2028 || c == 0x2029;
    return !control && !bidi && !line_break;
}

// The characters of a text that may be shown, or none when one may not.
inline std::size_t shown_characters(std::string_view text) {
    if (!is_valid_utf8(text)) return 0;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        std::size_t length = 0;
        if (!may_be_shown(decode_code_point(text, at, length))) return 0;
        at += length;
    }
    return characters;
}

// A message holding a peer's text: one line of the fixed words (well under 100
// characters) and at most the shown prefix of the peer's text.
inline void require_safe_message(std::string_view message) {
    const std::size_t characters = shown_characters(message);
    require(message.empty() || characters > 0, "a message shows no control, bidi or line break");
    require(characters <= 100 + peer_text_limit + 1, "a message stays short");
}

}  // namespace velk::fuzz
