#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "net/https_request.hpp"

namespace velk {

// The request for `path` below the service's base URL (trailing "/" dropped),
// carrying `authorization` as the whole Authorization value when given.
HttpsRequest api_request(std::string_view base_url, HttpMethod method, std::string_view path,
                         std::optional<std::string> authorization);

// The service answered with a status outside 200 to 299.
struct ApiRefusal {
    int status = 0;
    std::string text;  // the `error` member of its answer, made safe to show, or empty

    bool operator==(const ApiRefusal&) const = default;
};

// Why a call brought no answer to read: a finished line, or the refusal,
// which each caller puts in its own words.
using ApiFailure = std::variant<std::string, ApiRefusal>;

// Sends the request; the body of a 2xx answer. `service` names the peer in the
// lines: "HTTP client: …" when no client could be made, "Could not reach the
// {service}: …", "Unexpected answer from the {service}: …" for an unreadable body.
std::expected<std::string, ApiFailure> call_json_api(const HttpsRequest& request,
                                                     std::string_view service,
                                                     std::chrono::milliseconds limit);

// The `error` member of a refusal's body, made safe to show; empty when the body
// holds none.
std::string refusal_text(std::string_view body);

// "The {service} refused (404 Not Found): {text}".
std::string refusal_line(std::string_view service, const ApiRefusal& refusal);

// A compact JSON object of one string member; text that is not UTF-8 is
// replaced rather than thrown on.
std::string one_member_json(std::string_view name, std::string_view value);

}  // namespace velk
