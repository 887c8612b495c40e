/*
 * Table tests for the IP address parsers. Each row gives an input and the canonical text that
 * to_text should print, or an empty expectation meaning the parser must refuse the input. IPv4
 * must be plain dotted decimal. IPv6 is written compressed with lowercase hex, and keeps a dotted
 * IPv4 tail only after the ::ffff: prefix. Socket addresses need a decimal port of at most 65535,
 * with brackets around IPv6 only.
 */
#include "tunnel/ip_address.hpp"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Each row: the input and its canonical text, or "" where it must be refused.
struct Row {
    std::string_view input;
    // Empty means refused, so no row can expect an empty canonical text.
    std::string_view canonical;
};

// Works for any parser whose result tests as bool and dereferences to something to_text accepts.
template <class Parse>
void check_rows(std::initializer_list<Row> rows, Parse parse) {
    for (const Row& row : rows) {
        const auto parsed = parse(row.input);
        if (row.canonical.empty()) {
            EXPECT_FALSE(parsed) << '"' << row.input << "\" was accepted";
        } else if (!parsed) {
            // ADD_FAILURE instead of an assertion, so the remaining rows still run after a
            // refusal.
            ADD_FAILURE() << '"' << row.input << "\" was refused";
        } else {
            EXPECT_EQ(to_text(*parsed), row.canonical) << row.input;
        }
    }
}

// Each octet is 0 to 255 with no leading zero except a lone 0; whitespace, signs, hex and the
// single-number form are refused.
TEST(IpAddress, ReadsIpv4StrictlyAsDottedDecimal) {
    check_rows(
        {
            {"10.64.0.5", "10.64.0.5"},
            {"0.0.0.0", "0.0.0.0"},
            {"255.255.255.255", "255.255.255.255"},
            {"256.0.0.1", ""},
            {"10.064.0.5", ""},
            {"00.1.2.3", ""},
            {"1.2.3.0004", ""},
            {"1.2.3", ""},
            {"1.2.3.4.5", ""},
            {"1..2.3", ""},
            {"1.2.3.", ""},
            {" 1.2.3.4", ""},
            {"1.2.3.4 ", ""},
            {"+1.2.3.4", ""},
            {"0x1.2.3.4", ""},
            {"16909060", ""},
            {"", ""},
        },
        parse_ipv4);
}

// The longest run of two or more zero groups becomes ::, the first on a tie, and a lone zero group
// stays 0; e.g. 1:0:0:2:0:0:0:3 compresses the three-group run. Zone ids, brackets and prefix
// lengths are refused.
TEST(IpAddress, ReadsIpv6FormsAndWritesTheCanonicalOne) {
    check_rows(
        {
            {"FC00:BBBB:0:0:0:0:0:1", "fc00:bbbb::1"},
            {"2001:0db8:0000:0000:0000:0000:0000:0001", "2001:db8::1"},
            {"::", "::"},
            {"::1", "::1"},
            {"1::", "1::"},
            {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"},  // one zero group stays
            {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},     // first of equal runs
            {"1:0:0:2:0:0:0:3", "1:0:0:2::3"},                 // the longest run
            {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
            {"::2:3:4:5:6:7:8", "0:2:3:4:5:6:7:8"},
            {"::ffff:192.0.2.1", "::ffff:192.0.2.1"},
            {"::FFFF:c000:0201", "::ffff:192.0.2.1"},
            {"64:ff9b::192.0.2.1", "64:ff9b::c000:201"},
            {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
            {":::", ""},
            {"1::2::3", ""},
            {"1:2:3:4:5:6:7", ""},
            {"1:2:3:4:5:6:7:8:9", ""},
            {"1:2:3:4:5:6:7:8::", ""},
            {"::1:2:3:4:5:6:7:8", ""},
            {"12345::", ""},
            {"g::", ""},
            {":1::", ""},
            {"1:", ""},
            {"fe80::1%eth0", ""},
            {"[::1]", ""},
            {"::1/128", ""},
            {"1.2.3.4::", ""},
            {"::1.2.3", ""},
            {"::01.2.3.4", ""},
            {"::1.2.3.4:5", ""},
            {"1.2.3.4", ""},
            {" ::1", ""},
            {"", ""},
        },
        parse_ipv6);
}

// The port is decimal and may have leading zeros (065535 reads as 65535) up to 65535; host names,
// unbracketed IPv6 and bracketed IPv4 are refused.
TEST(IpAddress, ReadsSocketAddresses) {
    check_rows(
        {
            {"198.51.100.7:51820", "198.51.100.7:51820"},
            {"[2001:DB8::1]:51820", "[2001:db8::1]:51820"},
            {"1.2.3.4:0", "1.2.3.4:0"},
            {"1.2.3.4:065535", "1.2.3.4:65535"},
            {"1.2.3.4:65536", ""},
            {"1.2.3.4", ""},
            {"1.2.3.4:", ""},
            {"1.2.3.4:+1", ""},
            {"1.2.3.4: 1", ""},
            {"exit.example:51820", ""},
            {"2001:db8::1:51820", ""},
            {"[2001:db8::1]", ""},
            {"[2001:db8::1]51820", ""},
            {"[1.2.3.4]:1", ""},
            {"[fe80::1%1]:1", ""},
        },
        parse_socket_address);
}

}  // namespace
}  // namespace velk
