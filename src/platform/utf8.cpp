/*
 * Checks and decodes UTF-8 and trims Unicode white space from both ends of text. decode_code_point
 * takes a sequence length from the lead byte and confirms it with is_valid_utf8, so malformed
 * bytes decode one at a time as U+FFFD. trim_white_space walks forward from the start and backward
 * from the end, using previous_start to find where the code point before a position begins.
 */
#include "platform/utf8.hpp"

#include <cstdint>

namespace velk {

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length = 0;
        // These are the bounds for the first continuation byte; leads E0, ED, F0 and F4 narrow
        // them, and every later continuation byte takes 80 to BF.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // no overlong forms
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            const std::uint8_t min = k == 1 ? low : 0x80;
            const std::uint8_t max = k == 1 ? high : 0xBF;
            if (next < min || next > max) return false;
        }
        i += length;
    }
    return true;
}

char32_t decode_code_point(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size() || !is_valid_utf8(text.substr(at, length))) {
        length = 1;
        return 0xFFFD;
    }
    // The lead keeps 7 - length payload bits. For E2 82 AC: 0xE2 & 0x0F = 2, then (2 << 6) | 0x02
    // = 0x82, then (0x82 << 6) | 0x2C = U+20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<std::uint8_t>(text[at + k]) & 0x3F);
    }
    return c;
}

namespace {

// Code points with the Unicode White_Space property.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Start of the code point that ends just before `end`.
std::size_t previous_start(std::string_view text, std::size_t end) {
    // Steps back over at most three continuation bytes. If the code point found there does not end
    // exactly at end, only the last byte is taken, as decode_code_point does with malformed bytes.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 &&
           (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t length = 0;
    decode_code_point(text, start, length);
    return start + length == end ? start : end - 1;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = 0;
        if (!is_white_space(decode_code_point(text, begin, length))) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previous_start(text, end);
        std::size_t length = 0;
        if (!is_white_space(decode_code_point(text, start, length))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace velk
