#include <windows.h>
// After windows.h, which they build on.
#include <aclapi.h>
#include <sddl.h>

#include <memory>

#include "platform/folder_security.hpp"
#include "platform/os_error.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

static_assert(full_control == FILE_ALL_ACCESS);
static_assert(inherited_by_files_and_folders == (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));

constexpr std::string_view everyone_sid = "S-1-1-0";

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

std::string sid_text(PSID sid) {
    wchar_t* text = nullptr;
    if (sid == nullptr || !ConvertSidToStringSidW(sid, &text)) return {};
    const std::unique_ptr<wchar_t, LocalFreeDeleter> owned(text);
    return utf8_from_wide(text);
}

AccessEntry entry_of(const ACE_HEADER& header) {
    // Every kind of entry keeps its rights right after the header; only
    // the plain allow and deny entries keep the principal right after them.
    const auto& plain = reinterpret_cast<const ACCESS_ALLOWED_ACE&>(header);
    AccessEntry entry{{}, AccessKind::Other, plain.Mask, header.AceFlags};
    if (header.AceType == ACCESS_ALLOWED_ACE_TYPE || header.AceType == ACCESS_DENIED_ACE_TYPE) {
        entry.kind =
            header.AceType == ACCESS_ALLOWED_ACE_TYPE ? AccessKind::Allow : AccessKind::Deny;
        entry.sid = sid_text(const_cast<DWORD*>(&plain.SidStart));
    }
    return entry;
}

}  // namespace

Result<FolderSecurity> read_folder_security(const std::filesystem::path& folder) {
    const auto failed = [&folder](DWORD code) {
        return failure("Could not read the access rules of " + utf8_from_path(folder) + ": " +
                       os_error_text(static_cast<int>(code)));
    };
    PSID owner = nullptr;
    PACL access_list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoW(
        folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
        &owner, nullptr, &access_list, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) return failed(status);
    const std::unique_ptr<void, LocalFreeDeleter> owned(descriptor);

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        return failed(GetLastError());
    }
    FolderSecurity security{sid_text(owner), (control & SE_DACL_PROTECTED) != 0, {}};
    if (access_list == nullptr) {
        // No access list at all lets everyone do everything.
        security.entries.push_back({std::string(everyone_sid), AccessKind::Allow, full_control, 0});
        return security;
    }
    for (DWORD index = 0; index < access_list->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(access_list, index, &ace)) return failed(GetLastError());
        security.entries.push_back(entry_of(*static_cast<const ACE_HEADER*>(ace)));
    }
    return security;
}

}  // namespace velk
