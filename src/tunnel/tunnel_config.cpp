/*
 * Turns the exit's answer into WireGuard configuration text, and reads single values back out of
 * such text. render_tunnel_config parses each field with the strict parsers, stops at the first
 * refused field with invalid's message, and writes only the parsed values. read_config_value scans
 * the text line by line for one key.
 */
#include "tunnel/tunnel_config.hpp"

#include <array>

#include "platform/utf8.hpp"
#include "tunnel/base64_key.hpp"
#include "tunnel/ip_address.hpp"

namespace velk {
namespace {

// The result converts into any Result type, so both the renderer and its helpers can return it.
std::unexpected<std::string> invalid(std::string_view field) {
    return failure("The exit sent an invalid " + std::string(field) +
                   "; refusing to write the tunnel config.");
}

// The exit hands out one host address: "a.b.c.d/32" and nothing else.
std::optional<Ipv4Address> parse_host_address(std::string_view text) {
    constexpr std::string_view host_prefix = "/32";
    if (!text.ends_with(host_prefix)) return std::nullopt;
    text.remove_suffix(host_prefix.size());
    return parse_ipv4(text);
}

}  // namespace

Result<std::string> render_tunnel_config(std::string_view private_key, const PeerConfig& peer) {
    const std::optional<Ipv4Address> address = parse_host_address(peer.address);
    if (!address) return invalid("address");
    const std::optional<IpAddress> dns = parse_ip_address(peer.dns);
    if (!dns) return invalid("dns");
    std::array<unsigned char, key_size> server_key{};
    if (!decode_key(peer.server_public_key, server_key)) return invalid("server_public_key");
    const std::optional<SocketAddress> endpoint = parse_socket_address(peer.endpoint);
    if (!endpoint) return invalid("endpoint");

    std::string text = "[Interface]\n";
    text += "PrivateKey = " + std::string(private_key) + '\n';
    text += "Address = " + to_text(*address) + "/32\n";
    text += "DNS = " + to_text(*dns) + '\n';
    text += "\n[Peer]\n";
    // The key is written as encode_key's text of the decoded bytes, not as the text the exit sent.
    text += "PublicKey = " + encode_key(server_key) + '\n';
    text += "Endpoint = " + to_text(*endpoint) + '\n';
    // Everything goes through the tunnel; the keepalive holds NAT mappings open.
    text += "AllowedIPs = 0.0.0.0/0, ::/0\n";
    text += "PersistentKeepalive = 25\n";
    return text;
}

// Section headers are not considered, so a key that appears under both [Interface] and [Peer]
// yields its first appearance. The split is at the first '=', so "PublicKey = abc=\r\n" gives
// "abc=".
std::optional<std::string> read_config_value(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF uses up the rest of the text. Its CR is stripped only when an LF
        // follows.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);

        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (trim_white_space(line.substr(0, equals)) == key) {
            return std::string(trim_white_space(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace velk
