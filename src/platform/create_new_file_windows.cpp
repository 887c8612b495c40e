#include <windows.h>

#include <algorithm>

#include "platform/create_new_file.hpp"
#include "platform/os_error.hpp"

namespace velk {
namespace {

std::expected<void, std::error_code> write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return std::unexpected(last_os_error());
        }
        bytes.remove_prefix(written);
    }
    return {};
}

}  // namespace

std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    // No security attributes: the file inherits its folder's access rules.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(last_os_error());
    std::expected<void, std::error_code> written = write_all(file, bytes);
    if (!CloseHandle(file) && written) written = std::unexpected(last_os_error());
    if (!written) DeleteFileW(path.c_str());
    return written;
}

bool is_already_exists(const std::error_code& error) {
    return error.category() == std::system_category() &&
           (error.value() == ERROR_FILE_EXISTS || error.value() == ERROR_ALREADY_EXISTS);
}

}  // namespace velk
