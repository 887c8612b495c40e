#pragma once

#include <windows.h>

#include <string>

namespace velk::demo {

// What Windows hands the stand-ins in UTF-16, as the demo's UTF-8 records keep it.
inline std::string utf8(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    std::string bytes(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

}  // namespace velk::demo
