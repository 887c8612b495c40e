#pragma once

#include <filesystem>
#include <string_view>

#include "platform/result.hpp"
#include "tunnel/exit_config.hpp"

namespace velk {

// Reads config.json's text: an object with the string members api_url and
// api_cert. Fails with "{path} is not valid: {error}".
Result<Config> parse_exit_config(std::string_view text, const std::filesystem::path& path);

// Reads config.json from the configuration folder afresh on every call. Fails
// with "No config at {path}. Copy the one Ansible wrote there." when the file
// cannot be read as UTF-8, and with "{path} is not valid: {error}" when it is
// not an object with the string members api_url and api_cert.
Result<Config> load_exit_config();

}  // namespace velk
