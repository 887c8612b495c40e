#pragma once

#include <string_view>

namespace velk {

// The one tunnel this client manages. WireGuard names a tunnel service after
// its configuration file's base name, so the file is velk.conf and the service,
// its interface and every command that names the tunnel use this name.
inline constexpr std::string_view tunnel_name = "velk";

}  // namespace velk
