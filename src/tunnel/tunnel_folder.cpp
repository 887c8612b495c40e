/*
 * Handles the folder and file that hold the tunnel configuration under the system's program data
 * folder: finding the path, restricting the folder to SYSTEM and Administrators with icacls, and
 * creating, reading and removing the file. Writing and reading both harden the folder first.
 * Writing then checks, through the injected FolderSecurityReader, that only administrators can
 * reach the folder, and only creates a new file, so an existing one is refused rather than
 * overwritten. Removal comes in three forms: reported, silent, and silent after an inspection.
 */
#include "tunnel/tunnel_folder.hpp"

#include "platform/create_new_file.hpp"
#include "platform/file_io.hpp"
#include "platform/os_error.hpp"
#include "platform/path_inspection.hpp"
#include "platform/system_paths.hpp"
#include "platform/utf8.hpp"
#include "platform/utf8_path.hpp"
#include "tunnel/tool_run.hpp"
#include "tunnel/tunnel_name.hpp"

namespace velk {
namespace {

// This message serves both the check before connecting and a file that shows up between that check
// and the write.
std::string already_exists(const std::filesystem::path& path) {
    return utf8_from_path(path) + " already exists: a tunnel is still up.";
}

// The reader is passed in, so a caller can supply its own. Its error is returned unchanged.
Result<void> check_only_administrators_reach(const std::filesystem::path& folder,
                                             FolderSecurityReader read_security) {
    const Result<FolderSecurity> security = read_security(folder);
    if (!security) return failure(security.error());
    if (!is_private_to_administrators(*security)) {
        return failure("The tunnel folder " + utf8_from_path(folder) +
                       " can be reached by other users; delete it and connect again.");
    }
    return {};
}

}  // namespace

// The path is the program data folder, then VelkVPN, then the tunnel name with ".conf" added.
std::filesystem::path tunnel_config_path() {
    return program_data_dir() / "VelkVPN" / (std::string(tunnel_name) + ".conf");
}

// The two icacls runs happen in order, and the second is skipped when the first fails. With "*",
// icacls reads a SID rather than an account name. /inheritance:r drops inherited entries, /grant:r
// replaces existing grants, and (OI)(CI) carries each grant to files and subfolders.
Result<void> harden_tunnel_folder(const std::filesystem::path& folder,
                                  std::chrono::milliseconds limit) {
    constexpr std::string_view not_available = "icacls is not available";
    const std::string folder_text = utf8_from_path(folder);
    // Administrators (S-1-5-32-544) take ownership, then inherited rules give
    // way to full control for SYSTEM (S-1-5-18) and Administrators alone.
    const Result<void> owner = run_tool(
        icacls_program(), {folder_text, "/setowner", "*S-1-5-32-544"}, not_available, limit);
    if (!owner) return owner;
    return run_tool(icacls_program(),
                    {folder_text, "/inheritance:r", "/grant:r", "*S-1-5-18:(OI)(CI)F",
                     "*S-1-5-32-544:(OI)(CI)F"},
                    not_available, limit);
}

Result<void> check_tunnel_file_absent(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A status error such as access denied counts as absent. The create-new write later still
    // refuses an existing file.
    if (!error && std::filesystem::exists(status)) return failure(already_exists(path));
    return {};
}

Result<void> write_tunnel_file(const std::filesystem::path& path, std::string_view text,
                               std::chrono::milliseconds limit,
                               FolderSecurityReader read_security) {
    const std::filesystem::path folder = path.parent_path();
    // A bare name such as "x.conf" has no parent folder.
    if (folder.empty()) return failure("No directory for the tunnel config");
    std::error_code error;
    // create_directories succeeds without change when the folder already exists.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return failure("Could not create " + utf8_from_path(folder) + ": " + os_error_text(error));
    }
    // Only an inspection error matters here; the presence value itself is not used.
    if (const Result<PathPresence> folder_presence = inspect_path(folder); !folder_presence) {
        return failure(folder_presence.error());
    }
    // The folder is hardened and verified before the file is created, so the file is never written
    // into a folder others can reach.
    if (const Result<void> hardened = harden_tunnel_folder(folder, limit); !hardened) {
        return hardened;
    }
    if (Result<void> only_administrators = check_only_administrators_reach(folder, read_security);
        !only_administrators) {
        return only_administrators;
    }
    const std::expected<void, std::error_code> written = write_new_file(path, text);
    if (!written) {
        // The create-new write reports an existing file as already existing instead of overwriting
        // it, which covers a file that appears after check_tunnel_file_absent.
        if (is_already_exists(written.error())) return failure(already_exists(path));
        return failure("Could not write tunnel config: " + os_error_text(written.error()));
    }
    return {};
}

Result<std::optional<std::string>> read_tunnel_file(const std::filesystem::path& path,
                                                    std::chrono::milliseconds limit) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty()) return std::nullopt;
    const Result<PathPresence> folder_presence = inspect_path(folder);
    if (!folder_presence) return failure(folder_presence.error());
    // A missing folder means no tunnel. Reading neither creates nor hardens it.
    if (*folder_presence == PathPresence::Missing) return std::nullopt;
    // An existing folder gets its rules again, whatever changed them meanwhile.
    if (const Result<void> hardened = harden_tunnel_folder(folder, limit); !hardened) {
        return failure(hardened.error());
    }
    const Result<PathPresence> file_presence = inspect_path(path);
    if (!file_presence) return failure(file_presence.error());
    if (*file_presence == PathPresence::Missing) return std::nullopt;

    std::expected<std::string, std::error_code> content = read_whole_file(path);
    if (!content) {
        if (is_not_found(content.error())) return std::nullopt;  // removed in between
        return failure("Could not read " + utf8_from_path(path) + ": " +
                       os_error_text(content.error()));
    }
    // Content that is not UTF-8 is an error, not "no file", so the caller does not treat the
    // tunnel as absent.
    if (!is_valid_utf8(*content)) {
        return failure("Could not read " + utf8_from_path(path) +
                       ": its content is not valid UTF-8");
    }
    return std::move(*content);
}

Result<void> remove_stale_tunnel_file(const std::filesystem::path& path) {
    std::error_code error;
    // remove returns false without an error when the file is missing, so a file that is already
    // gone counts as removed.
    std::filesystem::remove(path, error);
    if (error) {
        return failure("Could not remove stale " + utf8_from_path(path) + ": " +
                       os_error_text(error));
    }
    return {};
}

// Errors are ignored, so connect_tunnel's undo path can call this and keep its own failure text.
void discard_tunnel_file(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void remove_tunnel_file_unless_link(const std::filesystem::path& path) {
    // Removal is skipped only when inspect_path reports an error. Any presence it returns, Missing
    // included, goes on to the silent removal.
    if (!inspect_path(path)) return;
    discard_tunnel_file(path);
}

}  // namespace velk
