#include "ui/options.hpp"

namespace velk {

std::string_view protocol_label(Protocol protocol) {
    switch (protocol) {
        case Protocol::WireGuard:
            return "WireGuard";
        case Protocol::OpenVPN:
            return "OpenVPN";
    }
    return "";
}

std::string_view obfuscation_label(Obfuscation obfuscation) {
    switch (obfuscation) {
        case Obfuscation::Off:
            return "Off";
        case Obfuscation::UdpOverTcp:
            return "UDP-over-TCP";
        case Obfuscation::Shadowsocks:
            return "Shadowsocks";
        case Obfuscation::Quic:
            return "QUIC";
    }
    return "";
}

}  // namespace velk
