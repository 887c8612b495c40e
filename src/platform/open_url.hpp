#pragma once

#include <string>

namespace velk {

// Starts the desktop's opener with `url` as its only argument, without a shell,
// and leaves it running on its own. True when the program was started; whether
// a page opens is the opener's business.
bool open_url(const std::string& url);

}  // namespace velk
