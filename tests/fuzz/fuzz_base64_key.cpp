// The strict base64 key decoder.
#include <algorithm>
#include <array>

#include "property.hpp"
#include "tunnel/base64_key.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velk::fuzz::require;
    const std::string_view text = velk::fuzz::as_text(data, size);
    std::array<unsigned char, velk::key_size> key;
    // Nonzero filler makes the zero check below fail if a refused decode leaves the buffer
    // untouched.
    key.fill(0xA5);  // stands for whatever the buffer held before
    // Acceptance is checked by encoding the key again, so every other text that decodes to the
    // same bytes must be refused.
    if (velk::decode_key(text, key)) {
        require(velk::encode_key(key) == text, "only the one canonical text of a key is accepted");
    } else {
        require(std::all_of(key.begin(), key.end(), [](unsigned char byte) { return byte == 0; }),
                "a refused key leaves nothing behind");
    }
    return 0;
}
