/*
 * Parses and prints IPv4, IPv6 and socket addresses in strict text forms. IPv4 takes exactly four
 * dotted decimal octets without leading zeros. IPv6 splits at one "::" and parses each side into
 * 16-bit groups, allowing a dotted IPv4 tail. Socket addresses take a port after an IPv4 address
 * or a bracketed IPv6 one. Printing gives one text per address: the longest run of two or more
 * zero groups becomes "::", groups lose leading zeros, and IPv4-mapped addresses keep the dotted
 * form.
 */
#include "tunnel/ip_address.hpp"

#include <algorithm>
#include <vector>

namespace velk {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<unsigned> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// Takes one octet off the front of the text.
std::optional<std::uint8_t> take_octet(std::string_view& text) {
    // Reads up to three digits; a fourth digit stays in the text and fails the caller's dot or end
    // check. "01" is refused, but "0" is accepted.
    size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && digits < 3 && is_digit(text[digits])) {
        value = value * 10 + static_cast<unsigned>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0 || value > 255 || (digits > 1 && text[0] == '0')) return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<std::uint8_t>(value);
}

std::optional<std::uint16_t> parse_group(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const std::optional<unsigned> digit = hex_value(c);
        if (!digit) return std::nullopt;
        value = value * 16 + *digit;
    }
    // At most four hex digits are read, so the value never exceeds 0xFFFF before the cast.
    return static_cast<std::uint16_t>(value);
}

// The colon-separated groups on one side of "::" (or of the whole address).
std::optional<std::vector<std::uint16_t>> parse_groups(std::string_view text, bool ends_address) {
    std::vector<std::uint16_t> groups;
    // An empty side of "::" gives no groups.
    if (text.empty()) return groups;
    for (;;) {
        const size_t colon = text.find(':');
        const std::string_view field = text.substr(0, colon);
        if (colon == std::string_view::npos && ends_address &&
            field.find('.') != std::string_view::npos) {
            const std::optional<Ipv4Address> ipv4 = parse_ipv4(field);
            if (!ipv4) return std::nullopt;
            const auto& o = ipv4->octets;
            groups.push_back(static_cast<std::uint16_t>(o[0] << 8 | o[1]));
            groups.push_back(static_cast<std::uint16_t>(o[2] << 8 | o[3]));
            return groups;
        }
        const std::optional<std::uint16_t> group = parse_group(field);
        // Each side is capped at eight groups. The empty field after a stray colon, as in "1::2:",
        // fails parse_group.
        if (!group || groups.size() == 8) return std::nullopt;
        groups.push_back(*group);
        if (colon == std::string_view::npos) return groups;
        text.remove_prefix(colon + 1);
    }
}

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // The check after each digit keeps long digit strings from overflowing: "65536" fails at
        // its last digit.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

char hex_digit(unsigned value) {
    return "0123456789abcdef"[value & 15];
}

std::string group_text(std::uint16_t group) {
    std::string text;
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const unsigned digit = (group >> shift) & 15u;
        // Leading zero digits are dropped, but the last digit is always written, so 0x0000 prints
        // as "0" and 0x00ab as "ab".
        if (digit != 0 || started || shift == 0) {
            text.push_back(hex_digit(digit));
            started = true;
        }
    }
    return text;
}

}  // namespace

std::optional<Ipv4Address> parse_ipv4(std::string_view text) {
    Ipv4Address address;
    for (size_t i = 0; i < address.octets.size(); ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        const std::optional<std::uint8_t> octet = take_octet(text);
        if (!octet) return std::nullopt;
        address.octets[i] = *octet;
    }
    if (!text.empty()) return std::nullopt;
    return address;
}

std::optional<Ipv6Address> parse_ipv6(std::string_view text) {
    const size_t gap = text.find("::");
    // Without "::" the address must hold exactly eight groups, with a dotted tail counting as two.
    if (gap == std::string_view::npos) {
        const auto groups = parse_groups(text, true);
        if (!groups || groups->size() != 8) return std::nullopt;
        Ipv6Address address;
        std::copy(groups->begin(), groups->end(), address.groups.begin());
        return address;
    }
    const std::string_view tail_text = text.substr(gap + 2);
    if (tail_text.find("::") != std::string_view::npos) return std::nullopt;
    const auto head = parse_groups(text.substr(0, gap), false);
    const auto tail = parse_groups(tail_text, true);
    // "::" stands for at least one zero group.
    if (!head || !tail || head->size() + tail->size() > 7) return std::nullopt;
    Ipv6Address address;
    std::copy(head->begin(), head->end(), address.groups.begin());
    // The tail is placed against the end, leaving zeros in between: "1::2" gives the groups
    // 1,0,0,0,0,0,0,2.
    std::copy(tail->begin(), tail->end(), address.groups.end() - tail->size());
    return address;
}

std::optional<IpAddress> parse_ip_address(std::string_view text) {
    if (const auto ipv4 = parse_ipv4(text)) return *ipv4;
    if (const auto ipv6 = parse_ipv6(text)) return *ipv6;
    return std::nullopt;
}

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
    std::optional<IpAddress> ip;
    size_t port_colon = 0;
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Inside the brackets there must be an IPv6 address. A failed parse leaves ip empty, and
        // the check below refuses it.
        if (const auto ipv6 = parse_ipv6(text.substr(1, close - 1))) ip = *ipv6;
        port_colon = close + 1;
    } else {
        // Without brackets the first colon splits the text, so only IPv4 can come before the port.
        port_colon = text.find(':');
        if (port_colon == std::string_view::npos) return std::nullopt;
        if (const auto ipv4 = parse_ipv4(text.substr(0, port_colon))) ip = *ipv4;
    }
    // This also refuses "[::1]" with nothing after the bracket and "[::1]x80".
    if (!ip || port_colon >= text.size() || text[port_colon] != ':') return std::nullopt;
    const std::optional<std::uint16_t> port = parse_port(text.substr(port_colon + 1));
    if (!port) return std::nullopt;
    return SocketAddress{*ip, *port};
}

std::string to_text(const Ipv4Address& address) {
    const auto& o = address.octets;
    return std::to_string(o[0]) + '.' + std::to_string(o[1]) + '.' + std::to_string(o[2]) + '.' +
           std::to_string(o[3]);
}

std::string to_text(const Ipv6Address& address) {
    const auto& g = address.groups;
    // The first 80 bits zero and the next 16 all ones mark an IPv4-mapped address, printed as
    // "::ffff:" with the dotted form.
    if (g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] == 0 && g[4] == 0 && g[5] == 0xffff) {
        const Ipv4Address mapped{
            {static_cast<std::uint8_t>(g[6] >> 8), static_cast<std::uint8_t>(g[6] & 0xff),
             static_cast<std::uint8_t>(g[7] >> 8), static_cast<std::uint8_t>(g[7] & 0xff)}};
        return "::ffff:" + to_text(mapped);
    }
    size_t best_start = g.size();
    size_t best_length = 1;  // a single zero group is never compressed
    for (size_t start = 0; start < g.size();) {
        size_t end = start;
        while (end < g.size() && g[end] == 0) ++end;
        // Only a strictly longer run wins, so of equal runs the first is compressed:
        // 1:0:0:2:0:0:3:4 prints as "1::2:0:0:3:4".
        if (end - start > best_length) {
            best_start = start;
            best_length = end - start;
        }
        start = end == start ? start + 1 : end;
    }
    std::string text;
    for (size_t i = 0; i < g.size(); ++i) {
        if (i == best_start) {
            text += "::";
            i += best_length - 1;
            continue;
        }
        // No colon is added at the start or right after "::", so all zeros print as "::" and
        // 0:0:0:0:0:0:0:1 as "::1".
        if (!text.empty() && !text.ends_with(':')) text.push_back(':');
        text += group_text(g[i]);
    }
    return text;
}

std::string to_text(const IpAddress& address) {
    return std::visit([](const auto& ip) { return to_text(ip); }, address);
}

std::string to_text(const SocketAddress& address) {
    const std::string port = std::to_string(address.port);
    if (const auto* ipv4 = std::get_if<Ipv4Address>(&address.ip)) {
        return to_text(*ipv4) + ':' + port;
    }
    // IPv6 goes in brackets so its colons are not read as the port's: "[::1]:51820".
    return '[' + to_text(std::get<Ipv6Address>(address.ip)) + "]:" + port;
}

}  // namespace velk
