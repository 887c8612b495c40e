#pragma once

#include <string>

namespace velk::demo {

// A request the services turn down: the HTTP status and the `error` text of
// the answer body.
struct Refusal {
    int status;
    std::string error;
};

}  // namespace velk::demo
