// The tunnel config written from the exit's answer, and reading it back at start.
#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include <array>

#include "platform/utf8.hpp"
#include "property.hpp"
#include "tunnel/ip_address.hpp"
#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"
#include "tunnel/tunnel_recognition.hpp"

namespace {

using velk::fuzz::require;

// Every rendered config gets this private key text, and the public key is derived from it once
// before any input runs.
const std::string private_key = "yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=";
std::string public_key;

// Every field of a written config is the canonical text of what the exit sent.
void check_written(const velk::PeerConfig& peer, const std::string& text) {
    // Looks up a key in the rendered text and fails the run if the key is missing.
    const auto value = [&text](std::string_view key) {
        const auto found = velk::read_config_value(text, key);
        require(found.has_value(), "every field is written");
        return *found;
    };
    const std::string address = value("Address");
    require(address.ends_with("/32") && peer.address.ends_with("/32"), "a host address");
    // Drops the trailing "/32" (three characters) and re-parses the host, so Address is canonical
    // when the parsed host printed again plus "/32" equals what was written.
    const auto host =
        velk::parse_ipv4(std::string_view(peer.address).substr(0, peer.address.size() - 3));
    require(host && velk::to_text(*host) + "/32" == address, "Address is canonical");
    const auto dns = velk::parse_ip_address(peer.dns);
    require(dns && velk::to_text(*dns) == value("DNS"), "DNS is canonical");
    // The exit's key is decoded into key_size bytes and re-encoded; the written PublicKey must be
    // that re-encoding.
    std::array<unsigned char, velk::key_size> key{};
    require(velk::decode_key(peer.server_public_key, key) &&
                velk::encode_key(key) == value("PublicKey"),
            "PublicKey is canonical");
    const auto endpoint = velk::parse_socket_address(peer.endpoint);
    require(endpoint && velk::to_text(*endpoint) == value("Endpoint"), "Endpoint is canonical");
    require(value("PrivateKey") == private_key, "the private key as given");

    // With our own public key as the running tunnel's key, the rendered file must be recognised as
    // Managed with the written Address and Endpoint.
    const auto recognised = velk::recognise_tunnel(public_key, text);
    require(recognised && *recognised == velk::TunnelRecognition{velk::Managed{public_key, address,
                                                                               value("Endpoint")}},
            "a written config is recognised when its tunnel runs");
}

void check_recognition(const std::optional<std::string>& running,
                       const std::optional<std::string>& text) {
    const auto recognised = velk::recognise_tunnel(running, text);
    // Without a running tunnel the result is StaleFile when a file is present and NoTunnel when it
    // is not, whatever the file holds.
    if (!running) {
        require(recognised && (text ? std::holds_alternative<velk::StaleFile>(*recognised)
                                    : std::holds_alternative<velk::NoTunnel>(*recognised)),
                "without a running tunnel only the file's presence counts");
        return;
    }
    // With a running tunnel a refusal is allowed, but any result must be Managed with the running
    // key, a present file, and the Address and Endpoint read from that file.
    if (!recognised) return;
    const auto* managed = std::get_if<velk::Managed>(&*recognised);
    require(managed && managed->public_key == *running && text &&
                managed->address == velk::read_config_value(*text, "Address") &&
                managed->endpoint == velk::read_config_value(*text, "Endpoint"),
            "a running tunnel is managed only when the file's key is its key");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A failed sodium_init returns early, before the public key that check_written and recognition
    // rely on is set.
    if (sodium_init() < 0) return 1;
    velk::PrivateKeyBytes bytes;
    velk::decode_key(private_key, bytes.bytes());
    public_key = velk::derive_public_key(bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    velk::PeerConfig peer;
    // Each of the four fields the exit sends takes up to 64 bytes of input.
    peer.address = input.ConsumeRandomLengthString(64);
    peer.dns = input.ConsumeRandomLengthString(64);
    peer.server_public_key = input.ConsumeRandomLengthString(64);
    peer.endpoint = input.ConsumeRandomLengthString(64);
    // 0 means no running tunnel, 1 one running with our public key, and 2 one running with the
    // exit's server key from the input.
    const int running_choice = input.ConsumeIntegralInRange(0, 2);
    const bool file_present = input.ConsumeBool();
    // The file text is independent of the peer fields, so recognition also sees files that were
    // never rendered.
    const std::string file_text = input.ConsumeRemainingBytesAsString();

    const auto written = velk::render_tunnel_config(private_key, peer);
    if (written) {
        check_written(peer, *written);
    } else {
        const std::string& error = written.error();
        // Any refusal must name the invalid field between these fixed words.
        require(error.starts_with("The exit sent an invalid ") &&
                    error.ends_with("; refusing to write the tunnel config."),
                "a refused answer names its field");
    }

    std::optional<std::string> running;
    if (running_choice == 1) running = public_key;
    if (running_choice == 2) running = peer.server_public_key;
    check_recognition(running, file_present ? std::optional(file_text) : std::nullopt);

    // Even from arbitrary file text, any value read must be a single trimmed line.
    for (const char* key : {"PrivateKey", "Address", "Endpoint"}) {
        const auto value = velk::read_config_value(file_text, key);
        require(!value || (value->find('\n') == std::string::npos &&
                           velk::trim_white_space(*value) == *value),
                "a value is one trimmed line");
    }
    return 0;
}
