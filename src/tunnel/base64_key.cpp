#include "tunnel/base64_key.hpp"

#include <sodium.h>

namespace velk {
namespace {
constexpr size_t encoded_size = sodium_base64_ENCODED_LEN(key_size, sodium_base64_VARIANT_ORIGINAL);
}  // namespace

std::string encode_key(std::span<const unsigned char, key_size> key) {
    char text[encoded_size];
    sodium_bin2base64(text, sizeof text, key.data(), key.size(), sodium_base64_VARIANT_ORIGINAL);
    return text;
}

bool decode_key(std::string_view text, std::span<unsigned char, key_size> key) {
    size_t decoded = 0;
    const char* end = nullptr;
    const bool read = sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr,
                                        &decoded, &end, sodium_base64_VARIANT_ORIGINAL) == 0 &&
                      end == text.data() + text.size() && decoded == key_size;
    // Encoding the bytes again must give back the very same text: this is what
    // makes the form canonical, whatever the decoder lets through.
    if (read && encode_key(key) == text) return true;
    sodium_memzero(key.data(), key.size());
    return false;
}

}  // namespace velk
