#pragma once

#include <filesystem>

namespace velk {

// The per-user folder holding account.json and config.json: "APPDATA"/VelkVPN
// when APPDATA is set at all (even empty), else "HOME"/.config/velkvpn.
std::filesystem::path config_dir();

}  // namespace velk
