#include "platform/path_inspection.hpp"

#include "platform/os_error.hpp"
#include "platform/utf8_path.hpp"

namespace velk {

Result<PathPresence> inspect_path(const std::filesystem::path& path) {
    const std::expected<bool, std::error_code> link = is_link(path);
    if (!link) {
        if (is_not_found(link.error())) return PathPresence::Missing;
        return failure("Could not inspect " + utf8_from_path(path) + ": " +
                       os_error_text(link.error()));
    }
    if (*link) return failure(utf8_from_path(path) + " is a link; refusing to use it.");
    return PathPresence::Exists;
}

}  // namespace velk
