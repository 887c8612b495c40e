/*
 * Tests read_trust_anchor, which takes the first certificate block out of PEM text and gives it
 * back as plain PEM with LF line ends, or fails with a message.
 */
#include "platform/trust_anchor.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

// A self-signed certificate as the development host's PEM writer lays it out.
const std::string certificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkDCCATWgAwIBAgIUUs6cNevP2FCIWDI/VTwCLxDmblIwCgYIKoZIzj0EAwIw\n"
    "HDEaMBgGA1UEAwwRdmVsayB0ZXN0IGV4aXQgQ0EwIBcNMjYxMjEzMjE0NDM5WhgP\n"
    "MjEyNjExMTkyMTQ0MzlaMBwxGjAYBgNVBAMMEXZlbGsgdGVzdCBleGl0IENBMFkw\n"
    "EwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE5MU6DwmfBTYsAu2k72xVB1v9ujKPf6q4\n"
    "cPd68SOiEzK5aYc9xsbtj5kN3aT85wqBsk68RXdMDw9idrSHgJe3eqNTMFEwHQYD\n"
    "VR0OBBYEFNd5z2zGnh3iH9K0hKtQ9ksgrQzOMB8GA1UdIwQYMBaAFNd5z2zGnh3i\n"
    "H9K0hKtQ9ksgrQzOMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSQAwRgIh\n"
    "AMLXmFH7VXwTOj4HhfPzStCrFtHGuV6U1duWUf4aJbsZAiEA0t7s/bxoW0QlSqOt\n"
    "uG8XoZYMPNjorwsDs7AmG2sohyM=\n"
    "-----END CERTIFICATE-----\n";

// Puts a carriage return before every line feed, so "a\nb" becomes "a\r\nb", to feed the reader
// Windows line ends.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Every case must give back exactly the certificate constant: leading text and any later block are
// dropped, and CRLF line ends become LF.
TEST(TrustAnchor, KeepsExactlyTheFirstCertificateAsPlainPem) {
    const std::string other = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"the certificate alone", certificate},
        {"after other text, before another block", "exit CA\n" + certificate + other},
        {"with Windows line ends", with_crlf(certificate)},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        const auto anchor = read_trust_anchor(c.text);
        ASSERT_TRUE(anchor) << anchor.error();
        EXPECT_EQ(*anchor, certificate);
    }
}

TEST(TrustAnchor, RefusesTextWithoutACertificate) {
    // Empty text, plain text and a PEM block of another kind all lack a certificate's start line
    // and get the same failure.
    EXPECT_EQ(read_trust_anchor(""), failure("no start line"));
    EXPECT_EQ(read_trust_anchor("not a certificate"), failure("no start line"));
    EXPECT_EQ(read_trust_anchor("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"),
              failure("no start line"));
    // Decodable, but not a certificate: the system's own words and code.
    const auto refused =
        read_trust_anchor("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
    ASSERT_FALSE(refused);
    // Only the marker around the code is checked, not the system's wording.
    EXPECT_NE(refused.error().find(" (os error "), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace velk
