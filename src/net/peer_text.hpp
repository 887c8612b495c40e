#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velk {

// The most characters of a peer's text that reach the window: enough for any
// reason a service gives, few enough to lay out at once.
inline constexpr std::size_t peer_text_limit = 200;

// Text from a peer (a service's `error`, a tool's output) as it may be shown:
// runs of line breaks and tabs become one space; other control characters, Unicode
// bidi formatting characters and bytes that are not UTF-8 become U+FFFD, so the
// peer can neither break nor reorder the line around it; past peer_text_limit
// characters it is cut and ends in "…".
std::string safe_peer_text(std::string_view text);

}  // namespace velk
