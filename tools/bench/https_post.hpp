#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/result.hpp"

namespace velk::bench {

struct HttpsPost {
    std::string url;
    // The authorities trusted: a file of them, or the PEM text of the only one.
    std::variant<std::filesystem::path, std::string> trusted;
    std::optional<std::string> authorization;
    std::optional<std::string> json_body;
};

struct HttpsAnswer {
    long status = 0;
    std::string body;
};

// One POST with plain libcurl on a connection of its own, as each of velk's requests has.
Result<HttpsAnswer> post(const HttpsPost& request, std::chrono::milliseconds limit);

}  // namespace velk::bench
