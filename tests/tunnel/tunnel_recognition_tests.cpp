/*
 * Tests how the app classifies the tunnel from two inputs: the public key WireGuard reports as
 * running, and the config text on disk. The result is no tunnel, a stale file with nothing
 * running, or a managed tunnel described by the running key and the file's address and endpoint. A
 * running tunnel that cannot be matched to a complete file holding its private key yields one
 * fixed refusal message.
 */
#include "tunnel/tunnel_recognition.hpp"

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"

namespace velk {
namespace {

const std::string cannot_manage =
    "A velk tunnel is running that this app cannot manage. Disconnect it from WireGuard's own "
    "app, then restart.";

std::string without_line(std::string text, std::string_view starting) {
    // The text must contain `starting`. The first line holding it is erased together with its
    // newline.
    const size_t start = text.find(starting);
    return text.erase(start, text.find('\n', start) + 1 - start);
}

// Turns each LF into CR LF, to check that recognition accepts Windows line endings.
std::string with_crlf(std::string_view text) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

TEST(TunnelRecognition, TellsAbsentStaleAndManagedTunnelsApart) {
    const KeyPair pair = generate_key_pair();
    const std::string text = *render_tunnel_config(
        pair.private_key,
        {"10.64.0.5/32", "10.64.0.1", generate_key_pair().public_key, "[2001:db8::1]:51820"});
    // Holds the running public key with the address and endpoint exactly as written in the file.
    const Managed managed{pair.public_key, "10.64.0.5/32", "[2001:db8::1]:51820"};

    EXPECT_EQ(recognise_tunnel(std::nullopt, std::nullopt), TunnelRecognition(NoTunnel{}));
    // With no running key, any file counts as stale, even an empty one.
    EXPECT_EQ(recognise_tunnel(std::nullopt, ""), TunnelRecognition(StaleFile{}));
    EXPECT_EQ(recognise_tunnel(std::nullopt, text), TunnelRecognition(StaleFile{}));
    EXPECT_EQ(recognise_tunnel(pair.public_key, text), TunnelRecognition(managed));
    EXPECT_EQ(recognise_tunnel(pair.public_key, with_crlf(text)), TunnelRecognition(managed));
}

TEST(TunnelRecognition, RefusesARunningTunnelItCannotMatch) {
    const KeyPair pair = generate_key_pair();
    const std::string text = *render_tunnel_config(
        pair.private_key,
        {"10.64.0.5/32", "10.64.0.1", generate_key_pair().public_key, "198.51.100.7:51820"});
    struct Row {
        const char* name;
        std::optional<std::string> text;
        std::string running_key;
    };
    // Each row breaks one link between the running key and the file: the file is missing or empty,
    // another key is running, or a needed line is missing. In the "not canonical" row, a truncated
    // PrivateKey line is placed first, and the first assignment is the one read.
    const Row rows[] = {
        {"no file", std::nullopt, pair.public_key},
        {"empty file", "", pair.public_key},
        {"another key runs", text, generate_key_pair().public_key},
        {"no PrivateKey line", without_line(text, "PrivateKey"), pair.public_key},
        {"PrivateKey not canonical", "PrivateKey = " + pair.private_key.substr(0, 43) + "\n" + text,
         pair.public_key},
        {"no Address line", without_line(text, "Address"), pair.public_key},
        {"no Endpoint line", without_line(text, "Endpoint"), pair.public_key},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(testing_support::failure_of(recognise_tunnel(row.running_key, row.text)),
                  cannot_manage)
            << row.name;
    }
}

}  // namespace
}  // namespace velk
