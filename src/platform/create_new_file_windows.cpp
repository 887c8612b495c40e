#include <windows.h>
// After windows.h, which it builds on.
#include <sddl.h>

#include <algorithm>
#include <memory>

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
    // Full control for SYSTEM and Administrators only, protected from whatever
    // the folder would pass on: the file stays private even if the folder's
    // rules changed after they were checked.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;;FA;;;SY)(A;;FA;;;BA)", SDDL_REVISION_1, &descriptor, nullptr)) {
        return std::unexpected(last_os_error());
    }
    const std::unique_ptr<void, decltype(&LocalFree)> owned(descriptor, &LocalFree);
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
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
