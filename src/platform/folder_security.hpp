#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace velk {

// The two principals the tunnel folder may belong to and be reached by.
inline constexpr std::string_view system_sid = "S-1-5-18";
inline constexpr std::string_view administrators_sid = "S-1-5-32-544";

// Windows' own values, so a description reads the same on every platform.
inline constexpr std::uint32_t full_control = 0x1F01FF;              // FILE_ALL_ACCESS
inline constexpr std::uint8_t inherited_by_files_and_folders = 0x3;  // OI | CI

enum class AccessKind { Allow, Deny, Other };

// One entry of a folder's access list.
struct AccessEntry {
    std::string sid;  // empty for an entry whose principal cannot be read
    AccessKind kind = AccessKind::Allow;
    std::uint32_t rights = 0;
    std::uint8_t inheritance = 0;  // the entry's ACE flags

    bool operator==(const AccessEntry&) const = default;
};

// Who owns a folder and who may reach it, as its security descriptor says.
struct FolderSecurity {
    std::string owner_sid;
    bool protected_from_inheritance = false;
    std::vector<AccessEntry> entries;

    bool operator==(const FolderSecurity&) const = default;
};

// Whether nobody but SYSTEM and Administrators can reach the folder: one of
// them owns it, nothing is inherited from above, and every entry, allowing or
// denying, names one of them.
bool is_private_to_administrators(const FolderSecurity& security);

// What hardening leaves: owned by Administrators, protected, full control for
// SYSTEM and Administrators, inherited by everything in the folder.
FolderSecurity hardened_folder_security();

// The folder's owner and access list as the system holds them. The
// development host has no access lists and its icacls stand-in sets none, so
// there every folder reads as hardened.
Result<FolderSecurity> read_folder_security(const std::filesystem::path& folder);

}  // namespace velk
