// What a tool wrote, as it reaches a message: decoded, trimmed and made safe.
#include "net/peer_text.hpp"
#include "platform/utf8.hpp"
#include "property.hpp"
#include "tunnel/tool_run.hpp"

namespace {

using velk::fuzz::require;

bool may_be_shown(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    const bool line_break = c == 0x2028 || c == 0x2029;
    return !control && !bidi && !line_break;
}

void check_shown(std::string_view peer) {
    const std::string shown = velk::safe_peer_text(peer);
    require(velk::is_valid_utf8(shown), "shown text is UTF-8");
    std::size_t characters = 0;
    for (std::size_t at = 0; at < shown.size(); ++characters) {
        std::size_t length = 0;
        require(may_be_shown(velk::decode_code_point(shown, at, length)),
                "no control, bidi formatting or line break is shown");
        at += length;
    }
    require(characters <= velk::peer_text_limit + 1, "at most the limit and the cut mark");
    const bool cut = characters == velk::peer_text_limit + 1;
    require(!cut || shown.ends_with("\u2026"), "a cut text ends in the mark");
    require(cut || velk::safe_peer_text(shown) == shown, "safe text stays as it is");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = velk::fuzz::as_text(data, size);
    const std::string output = velk::trimmed_output(bytes);
    require(velk::is_valid_utf8(output), "decoded output is UTF-8");
    require(velk::trim_white_space(output) == output, "decoded output is trimmed");
    check_shown(output);
    check_shown(bytes);
    return 0;
}
