#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velk::demo {

using Key = std::array<std::uint8_t, 32>;

// Standard base64 with padding, as WireGuard writes keys.
std::string key_text(const Key& key);

// Strict decoding: canonical padding, nothing else around it, 32 bytes.
std::optional<Key> key_from_text(std::string_view text);

// X25519 of the key with the base point; the scalar is clamped on use.
Key public_key_of(const Key& private_key);

Key random_key();

}  // namespace velk::demo
