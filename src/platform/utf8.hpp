#pragma once

#include <string_view>

namespace velk {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The text without Unicode white space (the White_Space property) at either end.
// Bytes that are not valid UTF-8 count as text.
std::string_view trim_white_space(std::string_view text);

}  // namespace velk
