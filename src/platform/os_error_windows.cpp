#include "platform/os_error.hpp"

#include <windows.h>

#include "platform/utf8_path.hpp"

namespace velk {

std::string os_error_text(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message(buffer, length);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n')) {
        message.pop_back();
    }
    const std::string words = message.empty() ? "Unknown error" : utf8_from_wide(message);
    return words + " (os error " + std::to_string(code) + ")";
}

std::string os_error_text(const std::error_code& error) {
    if (error.category() != std::system_category()) return error.message();
    return os_error_text(error.value());
}

std::error_code last_os_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

bool is_not_found(const std::error_code& error) {
    return error.category() == std::system_category() &&
           (error.value() == ERROR_FILE_NOT_FOUND || error.value() == ERROR_PATH_NOT_FOUND);
}

}  // namespace velk
