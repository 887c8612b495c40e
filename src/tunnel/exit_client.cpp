/*
 * Talks to the exit's /v1/peers API to register or remove the tunnel's public key under a ticket.
 * call_exit reads the trust anchor, checks the ticket and sends an HTTPS request with a one-member
 * JSON body, returning the 2xx body. register_peer then reads that body as a peer config, and
 * remove_peer as any single JSON value. Failures become ExitError, holding either a finished
 * message or the service's refusal, which message() turns into text.
 */
#include "tunnel/exit_client.hpp"

#include <algorithm>
#include <utility>

#include "net/json_record.hpp"
#include "net/peer_text.hpp"
#include "platform/trust_anchor.hpp"

namespace velk {
namespace {

using json::FieldRule;
using json::FieldType;

// read_peer_config takes the values by index, so address, dns, server_public_key and endpoint must
// stay at positions 0 to 3.
constexpr FieldRule peer_config_fields[] = {{"address", FieldType::String, true},
                                            {"dns", FieldType::String, true},
                                            {"server_public_key", FieldType::String, true},
                                            {"endpoint", FieldType::String, true}};
// The service name passed to the API caller and used in the generic refusal line.
constexpr std::string_view service = "exit";

std::unexpected<ExitError> fail(std::string message) {
    return std::unexpected(ExitError{std::move(message)});
}

// A header value with a control byte would split or corrupt the request.
bool fits_in_header(std::string_view value) {
    return std::ranges::none_of(value, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is allowed; every other byte below 0x20, and DEL, is refused.
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

std::string text_of(json::FieldValue& value) {
    // Moves the string out, leaving the field's string in a moved-from state, so each field is
    // taken only once.
    return std::move(std::get<std::string>(value));
}

// One call to /v1/peers; the body of a 2xx answer, or why there is none.
std::expected<std::string, ExitError> call_exit(HttpMethod method, const Config& config,
                                                std::string_view ticket,
                                                std::string_view public_key,
                                                std::chrono::milliseconds limit) {
    // The certificate is read before any request, so a bad api_cert fails without contacting the
    // exit.
    Result<std::string> anchor = read_trust_anchor(config.api_cert);
    if (!anchor) return fail("Bad api_cert: " + anchor.error());

    HttpsRequest request =
        api_request(config.api_url, method, "/v1/peers", "Ticket " + std::string(ticket));
    // The ticket comes from the account service, so a control byte in it is reported as that
    // service's fault and never sent.
    if (!fits_in_header(*request.authorization)) {
        return fail("The account service sent an invalid ticket.");
    }
    // Both POST and DELETE carry the public key in the JSON body.
    request.json_body = one_member_json("public_key", public_key);
    request.trust_anchor_pem = std::move(*anchor);

    auto body = call_json_api(request, service, limit);
    if (!body) return std::unexpected(ExitError{std::move(body.error())});
    return std::move(*body);
}

}  // namespace

std::string ExitError::message() const {
    if (const auto* text = std::get_if<std::string>(&reason)) return *text;
    const auto& refusal = std::get<ApiRefusal>(reason);
    switch (refusal.status) {
        case 401:
            return "The exit did not accept the ticket. It may have expired.";
        case 409:
            return "Another ticket owns this tunnel at the exit.";
        default:
            return refusal_line(service, refusal);
    }
}

std::expected<PeerConfig, ExitError> read_peer_config(std::string_view body) {
    auto record = json::read_record(body, {peer_config_fields});
    // The reader's description quotes the peer's number text, which may be long.
    if (!record) return fail("Unexpected answer from the exit: " + safe_peer_text(record.error()));
    auto& fields = *record;
    return PeerConfig{text_of(fields[0]), text_of(fields[1]), text_of(fields[2]),
                      text_of(fields[3])};
}

std::expected<void, ExitError> read_removal(std::string_view body) {
    // Only that the body holds one JSON value is checked; the value itself is discarded.
    if (auto value = json::check_single_value(body); !value) {
        return fail("Unexpected answer from the exit: " + value.error());
    }
    return {};
}

std::expected<PeerConfig, ExitError> register_peer(const Config& config, std::string_view ticket,
                                                   std::string_view public_key,
                                                   std::chrono::milliseconds limit) {
    auto body = call_exit(HttpMethod::Post, config, ticket, public_key, limit);
    if (!body) return std::unexpected(std::move(body.error()));
    return read_peer_config(*body);
}

std::expected<void, ExitError> remove_peer(const Config& config, std::string_view ticket,
                                           std::string_view public_key,
                                           std::chrono::milliseconds limit) {
    auto body = call_exit(HttpMethod::Delete, config, ticket, public_key, limit);
    if (!body) return std::unexpected(std::move(body.error()));
    return read_removal(*body);
}

}  // namespace velk
