#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

namespace velk {

// Every request, from connecting until the whole body is read, ends after this.
inline constexpr std::chrono::milliseconds https_time_limit{10'000};

// The most an answer body may hold; every record is far below 1 KiB. A body that
// grows past it stops the transfer at once and counts as unreadable, so a peer
// cannot make the client hold more than this.
inline constexpr std::size_t https_body_cap = 64 * 1024;

enum class HttpMethod { Get, Post, Delete };

struct HttpsRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // The whole Authorization value; it never reaches any output.
    std::optional<std::string> authorization;
    // Sent as application/json with a Post or Delete; a Get carries none. Without
    // one nothing is sent, not even a Content-Type.
    std::optional<std::string> json_body;
    // PEM text of the only certificate(s) the server's chain may end in. Without
    // one the system's verification and trust store decide.
    std::optional<std::string> trust_anchor_pem;
};

enum class HttpsFailureKind {
    Builder,  // the client or the request could not be made; nothing was sent
    Send,     // no answer arrived
    Body,     // an answer arrived but its body could not be read whole
    Decode,   // the body is not what the caller expected
};

struct HttpsFailure {
    HttpsFailureKind kind;
    // The request URL whenever the failure concerns one; none when not even the
    // client could be built.
    std::optional<std::string> url;

    bool operator==(const HttpsFailure&) const = default;
};

// The one-line description, e.g. "error sending request for url (https://…)".
std::string describe(const HttpsFailure& failure);

struct HttpsResponse {
    int status = 0;
    std::expected<std::string, HttpsFailure> body;
};

// One request on a client made for it alone: https only, no redirects, HTTP/1.1,
// no user agent, no cookies, no compression, proxies only from the environment.
std::expected<HttpsResponse, HttpsFailure> send_https(
    const HttpsRequest& request, std::chrono::milliseconds limit = https_time_limit);

}  // namespace velk
