#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

}  // namespace velk::fuzz
