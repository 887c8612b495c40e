#include "keys.hpp"

#include <sodium.h>

namespace velk::demo {

std::string key_text(const Key& key) {
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string text(sodium_base64_ENCODED_LEN(key.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), key.data(), key.size(), variant);
    text.pop_back();  // the terminating NUL
    return text;
}

std::optional<Key> key_from_text(std::string_view text) {
    Key key{};
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size() || length != key.size())
        return std::nullopt;
    return key;
}

Key public_key_of(const Key& private_key) {
    Key public_key{};
    crypto_scalarmult_base(public_key.data(), private_key.data());
    return public_key;
}

Key random_key() {
    Key key{};
    randombytes_buf(key.data(), key.size());
    return key;
}

}  // namespace velk::demo
