#include "platform/folder_security.hpp"

namespace velk {

Result<FolderSecurity> read_folder_security(const std::filesystem::path&) {
    return hardened_folder_security();
}

}  // namespace velk
