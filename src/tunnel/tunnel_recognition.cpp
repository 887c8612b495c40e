/*
 * Classifies the running tunnel by comparing it with the tunnel file. With no running key, only
 * the file's presence matters. With a running key, the file must carry a private key that decodes
 * and derives exactly that public key, along with Address and Endpoint values. Every mismatch or
 * missing field ends in the same unmanageable failure.
 */
#include "tunnel/tunnel_recognition.hpp"

#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"
#include "tunnel/tunnel_name.hpp"

namespace velk {

Result<TunnelRecognition> recognise_tunnel(const std::optional<std::string>& running_key,
                                           const std::optional<std::string>& config_text) {
    if (!running_key) {
        if (!config_text) return NoTunnel{};
        return StaleFile{};
    }
    // This is a lambda so that each rejection below returns one identical text, whichever check
    // failed.
    const auto unmanageable = [] {
        return failure("A " + std::string(tunnel_name) +
                       " tunnel is running that this app cannot manage. Disconnect it from "
                       "WireGuard's own app, then restart.");
    };
    if (!config_text) return unmanageable();

    const std::optional<std::string> private_text = read_config_value(*config_text, "PrivateKey");
    if (!private_text) return unmanageable();
    std::string public_key;
    {
        PrivateKeyBytes private_key;  // wiped at the end of this block
        // A private key text that does not decode is rejected just like a missing one.
        if (!decode_key(*private_text, private_key.bytes())) return unmanageable();
        public_key = derive_public_key(private_key);
    }
    std::optional<std::string> address = read_config_value(*config_text, "Address");
    if (!address) return unmanageable();
    std::optional<std::string> endpoint = read_config_value(*config_text, "Endpoint");
    if (!endpoint) return unmanageable();
    // A matching key is not enough on its own: the file must also have given Address and Endpoint
    // above.
    if (public_key != *running_key) return unmanageable();
    return Managed{std::move(public_key), std::move(*address), std::move(*endpoint)};
}

}  // namespace velk
