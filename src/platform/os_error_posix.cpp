#include "platform/os_error.hpp"

#include <cerrno>
#include <cstring>

namespace velk {

std::string os_error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

// The generic and system categories both hold errno values here.
std::string os_error_text(const std::error_code& error) {
    return os_error_text(error.value());
}

std::error_code last_os_error() {
    return {errno, std::system_category()};
}

bool is_not_found(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

}  // namespace velk
