#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velk {

inline constexpr std::size_t key_size = 32;

// Standard base64 with padding: always 44 characters for a key.
std::string encode_key(std::span<const unsigned char, key_size> key);

// Strict decoding: standard alphabet, canonical "=" padding, no white space or
// other character, zero unused bits, exactly 32 bytes. On failure the output
// holds zeros, so a refused private key leaves nothing behind.
bool decode_key(std::string_view text, std::span<unsigned char, key_size> key);

}  // namespace velk
