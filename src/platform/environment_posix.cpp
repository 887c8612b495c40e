#include "platform/environment.hpp"

#include <cstdlib>

namespace velk {

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void remove_environment_variable(const char* name) {
    ::unsetenv(name);
}

}  // namespace velk
