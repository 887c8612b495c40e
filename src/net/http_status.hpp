#pragma once

#include <string>

namespace velk {

// "404 Not Found": the code and its registered reason phrase, or
// "<unknown status code>" in place of the phrase. What the server sent as its
// own phrase plays no part.
std::string status_text(int code);

}  // namespace velk
