#include "platform/os_error.hpp"

namespace velk {

std::string os_error_text(const std::error_code& error) {
    return os_error_text(error.value());
}

}  // namespace velk
