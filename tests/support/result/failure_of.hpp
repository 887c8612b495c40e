#pragma once

#include <string>

#include "platform/result.hpp"

namespace velk::testing_support {

// A result's failure text, or "(no failure)": one string a table row can
// compare and a failed check prints readably.
template <class T>
std::string failure_of(const Result<T>& result) {
    return result ? "(no failure)" : result.error();
}

}  // namespace velk::testing_support
