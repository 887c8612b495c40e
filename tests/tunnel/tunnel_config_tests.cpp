/*
 * Tests three things: rendering a WireGuard tunnel config from a private key and the peer values
 * the exit sends, the per-field checks that refuse bad values, and the reader that pulls one key's
 * value back out of config text. Each refusal row changes a single field of a known-good peer, so
 * the message can only name that field. The last test writes each rendered config to a scratch
 * file and runs wg-quick strip on it, and it skips when wg-quick is not installed.
 */
#include "tunnel/tunnel_config.hpp"

#include <gtest/gtest.h>

#include <sodium.h>
#include <QProcess>
#include <QStandardPaths>
#include <fstream>

#include "failure_of.hpp"
#include "missing_tool.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"
#include "tunnel/key_pair.hpp"
#include "zero_bytes_base64.hpp"

namespace velk {
namespace {

// Fixed keys let the rendered text be compared byte for byte. The first is the interface private
// key and the second is the server public key.
const std::string private_key = "YAmn6FE+jWVYvg91wcm7cgUYq+cl4jBSHgRXwH9oUdj=";
const std::string server_key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";

// Passes every check. Tests change one field of it at a time, so any refusal can only come from
// that field.
PeerConfig good_peer() {
    return {"10.64.0.5/32", "10.64.0.1", server_key, "198.51.100.7:51820"};
}

TEST(TunnelConfig, RendersTheTenLinesFromTheParsedValues) {
    // DNS and endpoint are given in upper case with spelled-out zero groups. The expected text
    // shows them rewritten in lower-case compressed form, e.g. FC00:BBBB:0:0:0:0:0:1 becomes
    // fc00:bbbb::1. The address passes through as given.
    const PeerConfig peer{"10.64.0.5/32", "FC00:BBBB:0:0:0:0:0:1", server_key,
                          "[2001:DB8:0::1]:51820"};
    EXPECT_EQ(render_tunnel_config(private_key, peer),
              "[Interface]\n"
              "PrivateKey = YAmn6FE+jWVYvg91wcm7cgUYq+cl4jBSHgRXwH9oUdj=\n"
              "Address = 10.64.0.5/32\n"
              "DNS = fc00:bbbb::1\n"
              "\n"
              "[Peer]\n"
              "PublicKey = HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=\n"
              "Endpoint = [2001:db8::1]:51820\n"
              "AllowedIPs = 0.0.0.0/0, ::/0\n"
              "PersistentKeepalive = 25\n");
}

TEST(TunnelConfig, RefusesEachInvalidFieldByName) {
    // Well-formed base64 of one byte too few and one byte too many, so only the decoded length can
    // make them invalid.
    const std::string short_text = zero_bytes_base64(31);
    const std::string long_text = zero_bytes_base64(33);

    struct Row {
        std::string field;
        std::string value;
    };
    // The address must be IPv4 with exactly /32, with no leading zeros, spaces or empty host. DNS
    // must be a bare IP with no port, brackets, prefix or host name. The server key must be
    // canonical base64 of 32 bytes, so a truncated key, trailing white space or a wrong decoded
    // length fails. The endpoint needs a literal IP and a port, and an IPv6 endpoint without
    // brackets is refused.
    const Row rows[] = {
        {"address", "10.64.0.5"},
        {"address", "10.64.0.5/24"},
        {"address", "10.064.0.5/32"},
        {"address", " 10.64.0.5/32"},
        {"address", "/32"},
        {"address", "fc00::5/32"},
        {"dns", "10.64.0.1:53"},
        {"dns", "[fc00::1]"},
        {"dns", "10.64.0.1/32"},
        {"dns", "dns.example"},
        {"server_public_key", server_key.substr(0, 43)},
        {"server_public_key", server_key + " "},
        {"server_public_key", server_key + "\n"},
        {"server_public_key", short_text},
        {"server_public_key", long_text},
        {"endpoint", "exit.example:51820"},
        {"endpoint", "198.51.100.7"},
        {"endpoint", "2001:db8::1:51820"},
    };
    for (const Row& row : rows) {
        PeerConfig peer = good_peer();
        if (row.field == "address") peer.address = row.value;
        if (row.field == "dns") peer.dns = row.value;
        if (row.field == "server_public_key") peer.server_public_key = row.value;
        if (row.field == "endpoint") peer.endpoint = row.value;
        // The streamed value is printed only when the expectation fails, showing which row broke.
        EXPECT_EQ(
            testing_support::failure_of(render_tunnel_config(private_key, peer)),
            "The exit sent an invalid " + row.field + "; refusing to write the tunnel config.")
            << '"' << row.value << '"';
    }

    // The order of the checks decides which field is named.
    const PeerConfig all_wrong{"x", "x", "x", "x"};
    // With all four fields invalid, the address is named, so it is checked first.
    EXPECT_EQ(testing_support::failure_of(render_tunnel_config(private_key, all_wrong)),
              "The exit sent an invalid address; refusing to write the tunnel config.");
}

TEST(TunnelConfig, ReadsTheFirstValueAssignedToAKey) {
    struct Row {
        std::string_view text;
        std::string_view key;
        std::optional<std::string> value;
    };
    // Keys match exactly and case-sensitively. White space around the key, the '=' and the value
    // is trimmed. Only the first '=' splits the line, so the value may contain more of them. An
    // empty value gives an empty string, not nullopt. The first assignment wins, even across
    // sections. A commented line, a missing '=', a longer key or empty text give nullopt.
    const Row rows[] = {
        {"PrivateKey=abc\n", "PrivateKey", "abc"},
        {" \tPrivateKey  =  abc \t\n", "PrivateKey", "abc"},
        {"PrivateKey = abc\r\nAddress = x\r\n", "PrivateKey", "abc"},
        {"PrivateKey = abc\r\nAddress = x\r\n", "Address", "x"},
        {"Address = 1 = 2\n", "Address", "1 = 2"},
        {"Address =\n", "Address", ""},
        {"Address = last line without LF", "Address", "last line without LF"},
        {"[Peer]\nEndpoint = a\n[Interface]\nEndpoint = b\n", "Endpoint", "a"},
        {"privatekey = abc\n", "PrivateKey", std::nullopt},
        {"PrivateKey abc\n", "PrivateKey", std::nullopt},
        {"PrivateKeys = abc\n", "PrivateKey", std::nullopt},
        {"# PrivateKey = abc\n", "PrivateKey", std::nullopt},
        {"", "PrivateKey", std::nullopt},
        // No-break and ideographic spaces are white space too.
        {"\u00a0Address\u3000= 10.0.0.1\u2003\n", "Address", "10.0.0.1"},
        // A CR belongs to no line only right before an LF.
        {"Address = a\rb\n", "Address", "a\rb"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(read_config_value(row.text, row.key), row.value) << row.text;
    }
}

TEST(TunnelConfig, WgQuickAcceptsRenderedConfigs) {
    const QString wg_quick = QStandardPaths::findExecutable("wg-quick");
    // VELK_MISSING_TOOL skips the test when wg-quick is not on PATH.
    if (wg_quick.isEmpty()) VELK_MISSING_TOOL("wg-quick (wireguard-tools) is not installed");
    const PeerConfig peers[] = {
        good_peer(),
        {"10.64.0.5/32", "2001:db8::53", generate_key_pair().public_key, "[2001:db8::1]:51820"},
        {"0.0.0.0/32", "::ffff:10.0.0.1", generate_key_pair().public_key, "255.255.255.255:0"},
    };
    for (const PeerConfig& peer : peers) {
        const Result<std::string> text =
            render_tunnel_config(generate_key_pair().private_key, peer);
        ASSERT_TRUE(text) << text.error();
        testing_support::ScratchFolder scratch;
        const std::filesystem::path file = scratch / "velk.conf";
        std::ofstream(file, std::ios::binary) << *text;
        // Only the owner may read or write the file before wg-quick opens it.
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        QProcess process;
        // strip parses the config and prints it without wg-quick-only settings. Exit code 0 and a
        // PrivateKey line in its output show that the text was accepted.
        process.start(wg_quick, {"strip", QString::fromStdString(file.string())});
        ASSERT_TRUE(process.waitForFinished(testing_support::limit_to_finish_ms));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().contains("PrivateKey"));
    }
}

}  // namespace
}  // namespace velk
