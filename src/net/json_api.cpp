/*
 * Builds requests to a JSON service below a base URL, sends them through send_https and turns each
 * outcome into either the body of a 2xx answer or an ApiFailure. Transport and body failures
 * become finished lines that name the service. A status outside 200 to 299 becomes an ApiRefusal
 * whose text is the answer's `error` member, read with a one-field record shape and passed through
 * safe_peer_text.
 */
#include "net/json_api.hpp"

#include <nlohmann/json.hpp>

#include <utility>

#include "net/http_status.hpp"
#include "net/json_record.hpp"
#include "net/peer_text.hpp"

namespace velk {
namespace {

constexpr json::FieldRule api_error[] = {{"error", json::FieldType::String, true}};

}  // namespace

std::string refusal_text(std::string_view body) {
    // Any read failure, such as a body that is not JSON or lacks a string `error`, yields an empty
    // text.
    auto record = json::read_record(body, {api_error});
    if (!record) return {};
    return safe_peer_text(std::get<std::string>((*record)[0]));
}

HttpsRequest api_request(std::string_view base_url, HttpMethod method, std::string_view path,
                         std::optional<std::string> authorization) {
    while (base_url.ends_with('/')) base_url.remove_suffix(1);
    HttpsRequest request;
    request.method = method;
    request.url = std::string(base_url) + std::string(path);
    request.authorization = std::move(authorization);
    return request;
}

std::expected<std::string, ApiFailure> call_json_api(const HttpsRequest& request,
                                                     std::string_view service,
                                                     std::chrono::milliseconds limit) {
    const auto fail = [](std::string line) { return std::unexpected(ApiFailure{std::move(line)}); };
    auto response = send_https(request, limit);
    if (!response) {
        const HttpsFailure& problem = response.error();
        // A Builder failure without a URL means not even the client could be made, so the line
        // names the HTTP client rather than the service.
        if (problem.kind == HttpsFailureKind::Builder && !problem.url)
            return fail("HTTP client: " + describe(problem));
        return fail("Could not reach the " + std::string(service) + ": " + describe(problem));
    }
    // The status is checked before the body, so a refusal is reported even when its body was
    // unreadable; its text is then empty.
    if (response->status < 200 || response->status > 299) {
        return std::unexpected(ApiFailure{
            ApiRefusal{response->status, response->body ? refusal_text(*response->body) : ""}});
    }
    if (!response->body) {
        return fail("Unexpected answer from the " + std::string(service) + ": " +
                    describe(response->body.error()));
    }
    return std::move(*response->body);
}

std::string refusal_line(std::string_view service, const ApiRefusal& refusal) {
    return "The " + std::string(service) + " refused (" + status_text(refusal.status) +
           "): " + refusal.text;
}

std::string one_member_json(std::string_view name, std::string_view value) {
    return nlohmann::json{{name, value}}.dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace);
}

}  // namespace velk
