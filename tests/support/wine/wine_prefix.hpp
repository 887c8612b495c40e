#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scoped_environment.hpp"

namespace velk::testing_support {

// A throw-away Wine prefix for Windows programs: made with wineboot when
// constructed, its server stopped and its folder removed when destroyed.
class WinePrefix {
public:
    // Why Wine cannot run here, if it cannot.
    static std::optional<std::string> missing_requirement();

    explicit WinePrefix(std::filesystem::path folder);
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;
    ~WinePrefix();

    // Where Windows programs of the prefix find their folders, on this host.
    std::filesystem::path roaming_app_data() const;
    std::filesystem::path program_data() const;
    std::filesystem::path program_files() const;
    std::filesystem::path system_drive() const;  // C:
    std::filesystem::path windows_folder() const;
    std::filesystem::path system_folder() const;

    // Runs Windows programs started with command() in this prefix.
    void enter(ScopedEnvironment& environment) const;
    std::vector<std::string> command(const std::filesystem::path& program,
                                     const std::vector<std::string>& arguments = {}) const;
    // Runs a Windows program to its end in this prefix; its exit code.
    std::optional<int> run(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) const;

    // Starts the prefix's server to stay, with the desktop and services its first program
    // starts, until the prefix goes, as in a user's session. False when it did not start.
    bool keep_server_running() const;

    // Waits until every program of the prefix has ended and its server has stopped: then a
    // program that hands its work to a copy of itself and returns, as uninstallers do, is
    // done too. False when that took longer than `limit`.
    bool wait_for_programs(std::chrono::milliseconds limit) const;

    // A registry value as `reg query` shows it.
    struct RegistryValue {
        std::string type;  // REG_SZ, REG_DWORD, ...
        std::string data;
        bool operator==(const RegistryValue&) const = default;
    };
    // A registry key's values by name, read with Wine's `reg query`; nothing when the key
    // does not exist.
    std::optional<std::map<std::string, RegistryValue>> registry_key(const std::string& key) const;

    // A path of this host as Windows programs under Wine name it.
    static std::string windows_path(const std::filesystem::path& host_path);

private:
    std::filesystem::path folder_;
};

}  // namespace velk::testing_support
