/*
 * Loads and saves the Profile as account.json in config_dir(). Load and save share the sibling
 * file account.json.tmp. A save writes that temporary file and renames it over account.json, and a
 * load first deletes any temporary file left behind.
 */
#include "account/profile_store.hpp"

#include "account/config_dir.hpp"
#include "platform/file_io.hpp"
#include "platform/os_error.hpp"
#include "platform/utf8.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

std::filesystem::path profile_path() {
    return config_dir() / "account.json";
}

std::filesystem::path temporary_path(const std::filesystem::path& profile) {
    std::filesystem::path temporary = profile;
    temporary.replace_extension("json.tmp");
    return temporary;
}

}  // namespace

Result<Profile> load_profile() {
    const std::filesystem::path path = profile_path();
    // A save killed before its rename leaves a whole copy of the account number
    // behind; nothing else removes it. Best effort: the load does not depend on it.
    std::error_code ignored;
    std::filesystem::remove(temporary_path(path), ignored);
    auto content = read_whole_file(path);
    if (!content) {
        // A missing file is the normal first run and gives the default profile; any other read
        // error is reported with the system's text.
        if (is_not_found(content.error())) return default_profile();
        return failure("Could not read " + utf8_from_path(path) + ": " +
                       os_error_text(content.error()));
    }
    // Bytes that are not UTF-8 are refused here, before the JSON reader sees them.
    if (!is_valid_utf8(*content)) {
        return failure("Could not read " + utf8_from_path(path) +
                       ": stream did not contain valid UTF-8");
    }
    return parse_profile(*content, path);
}

Result<void> save_profile(const Profile& profile) {
    const std::filesystem::path path = profile_path();
    const std::filesystem::path temporary = temporary_path(path);
    const auto refused = [&](const std::error_code& error) {
        return failure("Could not save " + utf8_from_path(path) + ": " + os_error_text(error));
    };

    std::error_code error;
    // The folder may not exist yet on a first save.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return refused(error);
    if (auto written = write_file_flushed(temporary, profile_json(profile)); !written) {
        return refused(written.error());
    }
    // The rename is the only step that replaces account.json, so a failure before it leaves the
    // old file untouched.
    std::filesystem::rename(temporary, path, error);
    if (error) return refused(error);
    return {};
}

}  // namespace velk
