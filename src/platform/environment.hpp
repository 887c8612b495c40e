#pragma once

#include <optional>
#include <string>

namespace velk {

// The value of an environment variable as UTF-8; none when it is not set.
// An empty value is a value.
std::optional<std::string> environment_variable(const char* name);

}  // namespace velk
