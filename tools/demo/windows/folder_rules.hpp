#pragma once

// The access rules of folders as the icacls stand-in keeps them for tests under Wine, which
// keeps none: SetNamedSecurityInfoW succeeds there and changes nothing. The stand-in applies
// each call to the record; the Wine tests' build of velk.exe reads its folders' rules from it.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_root.hpp"
#include "platform/folder_security.hpp"

namespace velk::demo {

// A folder as Wine shows every one: owned by the user running the program, its rules
// inherited from above.
FolderSecurity unrecorded_folder_rules();

// The rules recorded for the folder, or as Wine shows it when there are none.
std::expected<FolderSecurity, std::string> recorded_folder_rules(
    const DemoRoot& root, const std::filesystem::path& folder);

// icacls {folder} /setowner *{sid}, or icacls {folder} [/inheritance:r] [/grant:r
// *{sid}:(OI)(CI)F ...]: the folder's recorded rules changed as icacls would change them.
// Anything else is refused with the reason.
std::expected<void, std::string> record_icacls(const DemoRoot& root,
                                               const std::vector<std::string>& arguments);

}  // namespace velk::demo
