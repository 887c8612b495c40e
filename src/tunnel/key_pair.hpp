#pragma once

#include <array>
#include <span>
#include <string>

#include "tunnel/base64_key.hpp"

namespace velk {

// The raw bytes of a private key, overwritten with zeros when released.
class PrivateKeyBytes {
public:
    PrivateKeyBytes() = default;
    PrivateKeyBytes(const PrivateKeyBytes&) = delete;
    PrivateKeyBytes& operator=(const PrivateKeyBytes&) = delete;
    ~PrivateKeyBytes();

    std::span<unsigned char, key_size> bytes() { return bytes_; }
    std::span<const unsigned char, key_size> bytes() const { return bytes_; }

private:
    std::array<unsigned char, key_size> bytes_{};
};

// Both keys as key text. The raw private-key bytes are wiped before this
// returns; the private key lives on only as text, bound for the tunnel file.
struct KeyPair {
    std::string private_key;
    std::string public_key;
};

// A fresh private key from the OS random source, used exactly as drawn (X25519
// clamps on use), and its public key.
KeyPair generate_key_pair();

// X25519 of the (clamped) private key with the base point, as key text.
std::string derive_public_key(const PrivateKeyBytes& private_key);

}  // namespace velk
