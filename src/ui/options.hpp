#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// Choices the settings pages show and change. No operation reads them and none
// is saved: every tunnel is a WireGuard tunnel to the deployment's exit.
enum class Protocol : std::uint8_t { WireGuard = 0, OpenVPN = 1 };
enum class Obfuscation : std::uint8_t { Off = 0, UdpOverTcp = 1, Shadowsocks = 2, Quic = 3 };

std::string_view protocol_label(Protocol protocol);
std::string_view obfuscation_label(Obfuscation obfuscation);

}  // namespace velk
