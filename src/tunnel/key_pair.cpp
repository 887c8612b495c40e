#include "tunnel/key_pair.hpp"

#include <sodium.h>

namespace velk {

PrivateKeyBytes::~PrivateKeyBytes() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

KeyPair generate_key_pair() {
    PrivateKeyBytes private_key;
    randombytes_buf(private_key.bytes().data(), key_size);
    return {encode_key(private_key.bytes()), derive_public_key(private_key)};
}

std::string derive_public_key(const PrivateKeyBytes& private_key) {
    std::array<unsigned char, crypto_scalarmult_BYTES> public_key{};
    // Multiplying the base point cannot fail: it clamps a copy of the scalar.
    crypto_scalarmult_base(public_key.data(), private_key.bytes().data());
    return encode_key(public_key);
}

}  // namespace velk
