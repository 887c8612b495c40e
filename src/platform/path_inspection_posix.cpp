#include <sys/stat.h>

#include "platform/os_error.hpp"
#include "platform/path_inspection.hpp"

namespace velk {

std::expected<bool, std::error_code> is_link(const std::filesystem::path& path) {
    struct stat attributes {};
    if (::lstat(path.c_str(), &attributes) != 0) return std::unexpected(last_os_error());
    return S_ISLNK(attributes.st_mode);
}

}  // namespace velk
