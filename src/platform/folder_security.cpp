#include "platform/folder_security.hpp"

#include <algorithm>

namespace velk {
namespace {

bool is_trusted(std::string_view sid) {
    return sid == system_sid || sid == administrators_sid;
}

}  // namespace

bool is_private_to_administrators(const FolderSecurity& security) {
    return is_trusted(security.owner_sid) && security.protected_from_inheritance &&
           std::ranges::all_of(security.entries,
                               [](const AccessEntry& entry) { return is_trusted(entry.sid); });
}

FolderSecurity hardened_folder_security() {
    const auto full_control_for = [](std::string_view sid) {
        return AccessEntry{std::string(sid), AccessKind::Allow, full_control,
                           inherited_by_files_and_folders};
    };
    return {std::string(administrators_sid),
            true,
            {full_control_for(system_sid), full_control_for(administrators_sid)}};
}

}  // namespace velk
