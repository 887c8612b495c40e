#pragma once

#include <expected>
#include <filesystem>
#include <system_error>

#include "platform/result.hpp"

namespace velk {

enum class PathPresence { Missing, Exists };

// What stands at a path, read without following a link at its last component.
// A link (on Windows any reparse point, junctions included) is refused with
// "{path} is a link; refusing to use it.", so a planted link is never followed;
// other failures read "Could not inspect {path}: {error}".
Result<PathPresence> inspect_path(const std::filesystem::path& path);

// The OS-bound half of inspect_path: whether the path's own attributes mark a
// link. Fails when they cannot be read, not found included.
std::expected<bool, std::error_code> is_link(const std::filesystem::path& path);

}  // namespace velk
