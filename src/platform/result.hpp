#pragma once

#include <expected>
#include <string>

namespace velk {

// An operation's outcome: its value, or one finished line of text ready to show.
template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> failure(std::string text) {
    return std::unexpected<std::string>(std::move(text));
}

}  // namespace velk
