// The address parser and printer against glibc's inet_pton and inet_ntop.
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "property.hpp"
#include "tunnel/ip_address.hpp"

namespace {

using velk::fuzz::require;

void compare_ipv4(const std::string& text) {
    in_addr theirs{};
    const bool accepted = inet_pton(AF_INET, text.c_str(), &theirs) == 1;
    const auto ours = velk::parse_ipv4(text);
    require(ours.has_value() == accepted, "IPv4 accepted exactly as glibc accepts it");
    if (!ours) return;
    require(std::memcmp(&theirs, ours->octets.data(), 4) == 0, "the same IPv4 address");
    char printed[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &theirs, printed, sizeof printed);
    require(velk::to_text(*ours) == printed, "IPv4 printed as glibc prints it");
}

void compare_ipv6(const std::string& text) {
    in6_addr theirs{};
    const bool accepted = inet_pton(AF_INET6, text.c_str(), &theirs) == 1;
    const auto ours = velk::parse_ipv6(text);
    require(ours.has_value() == accepted, "IPv6 accepted exactly as glibc accepts it");
    if (!ours) return;
    std::uint8_t bytes[16];
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(ours->groups[i] >> 8);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(ours->groups[i] & 0xFF);
    }
    require(std::memcmp(&theirs, bytes, 16) == 0, "the same IPv6 address");

    const std::string printed = velk::to_text(*ours);
    // glibc writes an address whose first 96 bits are zero with a dotted IPv4
    // tail (the deprecated IPv4-compatible form); RFC 5952 keeps hex groups there.
    if (std::all_of(ours->groups.begin(), ours->groups.begin() + 6,
                    [](std::uint16_t group) { return group == 0; })) {
        require(printed.find('.') == std::string::npos, "first 96 bits zero: hex groups only");
        return;
    }
    char theirs_printed[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &theirs, theirs_printed, sizeof theirs_printed);
    require(printed == theirs_printed, "IPv6 printed as glibc prints it (RFC 5952)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(velk::fuzz::as_text(data, size));
    // The C parsers end at a NUL byte; ours reads the whole text.
    if (text.find('\0') != std::string::npos) return 0;
    compare_ipv4(text);
    compare_ipv6(text);
    return 0;
}
