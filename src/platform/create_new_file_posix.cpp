#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/create_new_file.hpp"
#include "platform/os_error.hpp"

namespace velk {
namespace {

std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_os_error());
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return {};
}

}  // namespace

std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    // O_EXCL also refuses a symbolic link at the name, dangling or not.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(last_os_error());
    std::expected<void, std::error_code> written = write_all(fd, bytes);
    // Closing can report a failed delayed write.
    if (::close(fd) != 0 && written) written = std::unexpected(last_os_error());
    if (!written) ::unlink(path.c_str());
    return written;
}

bool is_already_exists(const std::error_code& error) {
    return error == std::errc::file_exists;
}

}  // namespace velk
