#include "platform/environment.hpp"

#include <windows.h>

#include <cstdlib>

#include "platform/utf8_path.hpp"

namespace velk {

std::optional<std::string> environment_variable(const char* name) {
    const std::wstring wide_name = wide_from_utf8(name);
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (needed == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::wstring value(needed, L'\0');
    const DWORD written = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
    value.resize(written);
    return utf8_from_wide(value);
}

void remove_environment_variable(const char* name) {
    // The runtime's own copy is what Qt reads; changing it updates the
    // process's block as well. An empty value removes the variable.
    _wputenv_s(wide_from_utf8(name).c_str(), L"");
}

}  // namespace velk
