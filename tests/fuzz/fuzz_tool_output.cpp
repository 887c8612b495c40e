// What a tool wrote, as it reaches a message: decoded, trimmed and made safe.
#include "net/peer_text.hpp"
#include "platform/utf8.hpp"
#include "property.hpp"
#include "tunnel/tool_run.hpp"

namespace {

using velk::fuzz::require;

// Run on both the decoded output and the raw bytes, so safe_peer_text is checked on valid and
// invalid UTF-8 alike.
void check_shown(std::string_view peer) {
    const std::string shown = velk::safe_peer_text(peer);
    // shown_characters returns 0 for invalid UTF-8 or any character that may not be shown, so a
    // non-empty text counting 0 fails.
    const std::size_t characters = velk::fuzz::shown_characters(shown);
    require(shown.empty() || characters > 0,
            "shown text is UTF-8 without control, bidi formatting or line break");
    require(characters <= velk::peer_text_limit + 1, "at most the limit and the cut mark");
    // A text of exactly the limit plus one character counts as cut, the extra character being the
    // ellipsis mark.
    const bool cut = characters == velk::peer_text_limit + 1;
    require(!cut || shown.ends_with("\u2026"), "a cut text ends in the mark");
    // Text that was not cut must be a fixed point of safe_peer_text.
    require(cut || velk::safe_peer_text(shown) == shown, "safe text stays as it is");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = velk::fuzz::as_text(data, size);
    // The tool's raw bytes are decoded and trimmed; the result must be valid UTF-8 with no
    // surrounding white space.
    const std::string output = velk::trimmed_output(bytes);
    require(velk::is_valid_utf8(output), "decoded output is UTF-8");
    require(velk::trim_white_space(output) == output, "decoded output is trimmed");
    check_shown(output);
    check_shown(bytes);
    return 0;
}
