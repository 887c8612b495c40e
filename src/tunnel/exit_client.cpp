#include "tunnel/exit_client.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>

#include "account/account_service.hpp"
#include "net/http_status.hpp"
#include "net/json_record.hpp"
#include "net/peer_text.hpp"
#include "tunnel/trust_anchor.hpp"

namespace velk {
namespace {

using json::FieldRule;
using json::FieldType;

constexpr FieldRule peer_config_fields[] = {{"address", FieldType::String, true},
                                            {"dns", FieldType::String, true},
                                            {"server_public_key", FieldType::String, true},
                                            {"endpoint", FieldType::String, true}};
constexpr FieldRule api_error_fields[] = {{"error", FieldType::String, true}};

std::unexpected<ExitError> fail(std::string message) {
    return std::unexpected(ExitError{std::move(message)});
}

// A header value with a control byte would split or corrupt the request.
bool fits_in_header(std::string_view value) {
    return std::ranges::none_of(value, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

std::string text_of(json::FieldValue& value) {
    return std::move(std::get<std::string>(value));
}

// One call to /v1/peers; the body of a 2xx answer, or why there is none.
std::expected<std::string, ExitError> call_exit(HttpMethod method, const Config& config,
                                                std::string_view ticket,
                                                std::string_view public_key,
                                                std::chrono::milliseconds limit) {
    Result<std::string> anchor = read_trust_anchor(config.api_cert);
    if (!anchor) return fail("Bad api_cert: " + anchor.error());

    HttpsRequest request = build_request(config.api_url, method, "/v1/peers", std::nullopt);
    request.authorization = "Ticket " + std::string(ticket);
    if (!fits_in_header(*request.authorization)) {
        return fail("The account service sent an invalid ticket.");
    }
    request.json_body = nlohmann::json{{"public_key", public_key}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.trust_anchor_pem = std::move(*anchor);

    auto response = send_https(request, limit);
    if (!response) {
        const HttpsFailure& problem = response.error();
        if (problem.kind == HttpsFailureKind::Builder && !problem.url) {
            return fail("HTTP client: " + describe(problem));
        }
        return fail("Could not reach the exit: " + describe(problem));
    }
    if (response->status >= 200 && response->status <= 299) {
        if (!response->body) {
            return fail("Unexpected answer from the exit: " + describe(response->body.error()));
        }
        return std::move(*response->body);
    }
    std::string text;
    if (response->body) {
        if (auto refusal = json::read_record(*response->body, {api_error_fields})) {
            text = safe_peer_text(text_of((*refusal)[0]));
        }
    }
    return std::unexpected(
        ExitError{ExitRefusal{static_cast<std::uint16_t>(response->status), std::move(text)}});
}

}  // namespace

std::string ExitError::message() const {
    if (const auto* text = std::get_if<std::string>(&reason)) return *text;
    const auto& refusal = std::get<ExitRefusal>(reason);
    switch (refusal.status) {
        case 401:
            return "The exit did not accept the ticket. It may have expired.";
        case 409:
            return "Another ticket owns this tunnel at the exit.";
        default:
            return "The exit refused (" + status_text(refusal.status) + "): " + refusal.text;
    }
}

std::expected<PeerConfig, ExitError> register_peer(const Config& config, std::string_view ticket,
                                                   std::string_view public_key,
                                                   std::chrono::milliseconds limit) {
    auto body = call_exit(HttpMethod::Post, config, ticket, public_key, limit);
    if (!body) return std::unexpected(std::move(body.error()));
    auto record = json::read_record(*body, {peer_config_fields});
    // The reader's description quotes the peer's number text, which may be long.
    if (!record) return fail("Unexpected answer from the exit: " + safe_peer_text(record.error()));
    auto& fields = *record;
    return PeerConfig{text_of(fields[0]), text_of(fields[1]), text_of(fields[2]),
                      text_of(fields[3])};
}

std::expected<void, ExitError> remove_peer(const Config& config, std::string_view ticket,
                                           std::string_view public_key,
                                           std::chrono::milliseconds limit) {
    auto body = call_exit(HttpMethod::Delete, config, ticket, public_key, limit);
    if (!body) return std::unexpected(std::move(body.error()));
    if (auto value = json::check_single_value(*body); !value) {
        return fail("Unexpected answer from the exit: " + value.error());
    }
    return {};
}

}  // namespace velk
