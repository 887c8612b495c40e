#pragma once

#include "platform/result.hpp"
#include "tunnel/exit_config.hpp"

namespace velk {

// Reads config.json from the configuration folder afresh on every call. Fails
// with "No config at {path}. Copy the one Ansible wrote there." when the file
// cannot be read as UTF-8, and with "{path} is not valid: {error}" when it is
// not an object with the string members api_url and api_cert.
Result<Config> load_exit_config();

}  // namespace velk
