#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velk {

// Address texts come from the exit, so they are read by one strict parser of
// our own: the platforms' parsers differ in what they let through (leading
// zeros, short IPv4 forms, scope ids), and the client must accept and refuse
// the same texts everywhere.

struct Ipv4Address {
    std::array<std::uint8_t, 4> octets{};
    bool operator==(const Ipv4Address&) const = default;
};

struct Ipv6Address {
    std::array<std::uint16_t, 8> groups{};
    bool operator==(const Ipv6Address&) const = default;
};

using IpAddress = std::variant<Ipv4Address, Ipv6Address>;

struct SocketAddress {
    IpAddress ip;
    std::uint16_t port = 0;
    bool operator==(const SocketAddress&) const = default;
};

// Four decimal octets of one to three digits, 0 to 255, no leading zero in an
// octet of more than one digit, nothing else.
std::optional<Ipv4Address> parse_ipv4(std::string_view text);

// Eight groups of one to four hex digits; one "::" may stand for one or more
// zero groups, and the last 32 bits may be written as an IPv4 address in the
// form above. No brackets, zone or prefix length.
std::optional<Ipv6Address> parse_ipv6(std::string_view text);

std::optional<IpAddress> parse_ip_address(std::string_view text);

// "a.b.c.d:port" or "[ipv6]:port", the port a decimal number up to 65535.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

// Canonical forms: dotted decimal; IPv6 in lower case with the longest run of
// two or more zero groups (the first on a tie) written as "::", and an
// IPv4-mapped address with its last 32 bits in dotted decimal.
std::string to_text(const Ipv4Address& address);
std::string to_text(const Ipv6Address& address);
std::string to_text(const IpAddress& address);
std::string to_text(const SocketAddress& address);

}  // namespace velk
