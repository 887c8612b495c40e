#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace velk::testing_support {

// Sets or clears one variable of this process's environment, by its wide name and value as
// Windows keeps them, and puts the old value back at the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(std::wstring name, const std::optional<std::wstring>& value)
        : name_(std::move(name)), old_(current(name_)) {
        apply(value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { apply(old_); }

private:
    static std::optional<std::wstring> current(const std::wstring& name) {
        SetLastError(ERROR_SUCCESS);
        const DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
        if (needed == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::wstring();
        }
        std::wstring value(needed, L'\0');
        value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), needed));
        return value;
    }
    void apply(const std::optional<std::wstring>& value) const {
        SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
    }

    std::wstring name_;
    std::optional<std::wstring> old_;
};

}  // namespace velk::testing_support
