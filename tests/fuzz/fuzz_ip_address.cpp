// The address parser the exit's answers go through: IPv4, IPv6, either, endpoints.
#include "property.hpp"
#include "tunnel/ip_address.hpp"

namespace {

using velk::fuzz::require;

// For any of the parsers, an accepted text must print to a form that parses back to the same
// value; refused texts are skipped.
template <class Parse>
void reads_back_canonically(Parse parse, std::string_view text) {
    const auto value = parse(text);
    if (!value) return;
    const std::string canonical = velk::to_text(*value);
    require(parse(canonical) == value, "an accepted address prints and reads back equal");
    // Checking the second print as well catches a printer whose output parses correctly but prints
    // differently again, so it is not a fixed point.
    require(velk::to_text(*parse(canonical)) == canonical, "the printed form is canonical");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velk::fuzz::as_text(data, size);
    reads_back_canonically(velk::parse_ipv4, text);
    reads_back_canonically(velk::parse_ipv6, text);
    reads_back_canonically(velk::parse_ip_address, text);
    reads_back_canonically(velk::parse_socket_address, text);

    const auto either = velk::parse_ip_address(text);
    const auto ipv4 = velk::parse_ipv4(text);
    const auto ipv6 = velk::parse_ipv6(text);
    require(!(ipv4 && ipv6), "no text is both an IPv4 and an IPv6 address");
    require(either.has_value() == (ipv4 || ipv6), "an address is an IPv4 or an IPv6 address");
    return 0;
}
