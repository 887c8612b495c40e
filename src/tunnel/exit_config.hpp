#pragma once

#include <string>

namespace velk {

// The deployment's config.json: where the exit's API is and the one
// certificate trusted for it.
struct Config {
    std::string api_url;
    std::string api_cert;  // PEM

    bool operator==(const Config&) const = default;
};

}  // namespace velk
