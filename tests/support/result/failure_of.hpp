#pragma once

#include <expected>
#include <string>
#include <type_traits>

namespace velk::testing_support {

// A result's failure text, or "(no failure)": one string a table row can
// compare and a failed check prints readably. A failure that is not text
// itself gives its message().
template <class T, class E>
std::string failure_of(const std::expected<T, E>& result) {
    if (result) return "(no failure)";
    if constexpr (std::is_convertible_v<const E&, std::string>) {
        return result.error();
    } else {
        return result.error().message();
    }
}

}  // namespace velk::testing_support
