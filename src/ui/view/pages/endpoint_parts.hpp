#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

// The host of "host:port" or "[v6 host]:port", without brackets; the whole
// text when it has no ':'.
std::string endpoint_host(std::string_view endpoint);

// The text after the last ':'; none when there is no ':'.
std::optional<std::string> endpoint_port(std::string_view endpoint);

}  // namespace velk
