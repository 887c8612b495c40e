#pragma once

#include <optional>
#include <string>

namespace velk {

// The value of an environment variable as UTF-8; none when it is not set.
// An empty value is a value.
std::optional<std::string> environment_variable(const char* name);

// Removes a variable from the process's environment, where the C runtime and
// libraries reading through it see it too.
void remove_environment_variable(const char* name);

}  // namespace velk
