#pragma once

#include <charconv>
#include <string>

namespace velk::bench {

// `value` with `decimals` digits after the point; the shortest exact text without.
inline std::string number_text(double value, int decimals = -1) {
    char text[64];
    const auto written = decimals < 0 ? std::to_chars(text, text + sizeof text, value)
                                      : std::to_chars(text, text + sizeof text, value,
                                                      std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

}  // namespace velk::bench
