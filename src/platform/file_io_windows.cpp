#include "platform/file_io.hpp"

#include <windows.h>

#include <algorithm>

#include "platform/os_error.hpp"

namespace velk {
namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path) {
    // Sharing everything: a reader that refused writers or deleters would make a save's rename
    // over the file fail, and could not read while an editor or backup tool holds it open.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::unexpected(last_os_error());
    std::string content;
    char buffer[16384];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) {
            return std::unexpected(last_os_error());
        }
        if (count == 0) return content;
        content.append(buffer, count);
    }
}

std::expected<void, std::error_code> write_file_flushed(const std::filesystem::path& path,
                                                        std::string_view bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::unexpected(last_os_error());
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
            return std::unexpected(last_os_error());
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) return std::unexpected(last_os_error());
    return {};
}

}  // namespace velk
