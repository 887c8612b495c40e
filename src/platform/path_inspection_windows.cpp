#include <windows.h>

#include "platform/os_error.hpp"
#include "platform/path_inspection.hpp"

namespace velk {

std::expected<bool, std::error_code> is_link(const std::filesystem::path& path) {
    // GetFileAttributesW reports a reparse point's own attributes; it does not
    // follow it. Symbolic links and junctions both carry the attribute.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_os_error());
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace velk
