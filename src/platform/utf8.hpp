#pragma once

#include <cstddef>
#include <string_view>

namespace velk {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The code point that starts at byte `at`, with its length in bytes stored in
// `length`. A malformed sequence yields U+FFFD for its first byte alone.
char32_t decode_code_point(std::string_view text, std::size_t at, std::size_t& length);

// The text without Unicode white space (the White_Space property) at either end.
// Bytes that are not valid UTF-8 count as text.
std::string_view trim_white_space(std::string_view text);

}  // namespace velk
