#pragma once

#include <sodium.h>

#include <string>
#include <vector>

namespace velk {

// Standard base64 of `count` zero bytes: a well-formed text of the wrong length
// when count is not 32.
inline std::string zero_bytes_base64(std::size_t count) {
    const std::vector<unsigned char> bytes(count);
    std::string text(sodium_base64_ENCODED_LEN(count, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

}  // namespace velk
