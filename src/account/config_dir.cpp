/*
 * Chooses the folder for per-user files from the environment; with neither APPDATA nor HOME set,
 * it falls back to the relative path .config/velkvpn.
 */
#include "account/config_dir.hpp"

#include "platform/environment.hpp"
#include "platform/utf8_path.hpp"

namespace velk {

std::filesystem::path config_dir() {
    if (const auto appdata = environment_variable("APPDATA")) {
        return path_from_utf8(*appdata) / "VelkVPN";
    }
    return path_from_utf8(environment_variable("HOME").value_or("")) / ".config" / "velkvpn";
}

}  // namespace velk
