// Every answer of the account service and the exit, as the client reads its body.
#include <nlohmann/json.hpp>

#include "account/account_service.hpp"
#include "net/json_api.hpp"
#include "net/peer_text.hpp"
#include "property.hpp"
#include "tunnel/exit_client.hpp"

namespace {

using velk::fuzz::require;
using Json = nlohmann::json;

// Every reader gets this url, so a body that fails to decode must give exactly the undecodable
// line with the url in brackets.
constexpr std::string_view url = "https://service/v1/x";
const std::string undecodable =
    "Unexpected answer from the account service: error decoding response body for url "
    "(https://service/v1/x)";

// A record the client accepted is what the JSON parser finds in the same body.
Json parsed(std::string_view body) {
    // With exceptions off the parser returns a discarded value on bad input, which is not an
    // object, so an accepted body that the parser rejects fails here.
    const Json value = Json::parse(body, nullptr, false);
    require(value.is_object(), "an accepted answer is a JSON object");
    return value;
}

void read_account_created(std::string_view body) {
    // A refusal may be either the decoding line or the invalid-number line, and nothing else.
    const auto number = velk::read_account_created(body, url);
    if (!number) {
        require(number.error() == undecodable ||
                    number.error() == "The account service sent an invalid account number.",
                "a refused answer gives one of its two lines");
        return;
    }
    // The accepted number must equal what parse_account_number makes of the parser's "number"
    // field; an exception from get, if that field is not a string, also ends the run as a finding.
    require(velk::parse_account_number(parsed(body)["number"].get<std::string>()) == *number,
            "the number is the one the answer holds");
}

void read_account_status(std::string_view body) {
    const auto paid_until = velk::read_account_status(body, url);
    if (!paid_until) {
        require(paid_until.error() == undecodable, "a refused answer gives its line");
        return;
    }
    const Json value = parsed(body)["paid_until"];
    // is_number_unsigned rules out negative and floating-point values, so only a non-negative
    // integer the parser also reads matches.
    require(value.is_number_unsigned() && value.get<std::uint64_t>() == *paid_until,
            "paid_until is the unsigned number the answer holds");
}

void read_ticket_issued(std::string_view body) {
    const auto ticket = velk::read_ticket_issued(body, url);
    if (!ticket) {
        require(ticket.error() == undecodable, "a refused answer gives its line");
        return;
    }
    const Json value = parsed(body);
    require(value["ticket"] == ticket->ticket && value["expires"].is_number_unsigned() &&
                value["expires"].get<std::uint64_t>() == ticket->expires,
            "the ticket is the one the answer holds");
}

// A line the client shows: it names what failed and shows the peer's part safely.
void check_line(const std::string& line, std::string_view prefix) {
    // Besides the prefix, require_safe_message bounds the line's length and refuses control, bidi
    // and line-break characters.
    require(line.starts_with(prefix), "the line names what failed");
    velk::fuzz::require_safe_message(line);
}

void read_peer_config(std::string_view body) {
    const auto peer = velk::read_peer_config(body);
    if (!peer) {
        // Exit errors are a type whose text comes from message(), not a plain string.
        check_line(peer.error().message(), "Unexpected answer from the exit: ");
        return;
    }
    const Json value = parsed(body);
    require(value["address"] == peer->address && value["dns"] == peer->dns &&
                value["server_public_key"] == peer->server_public_key &&
                value["endpoint"] == peer->endpoint,
            "the peer config is the one the answer holds");
}

void read_removal(std::string_view body) {
    const auto removed = velk::read_removal(body);
    // An accepted removal carries nothing to compare, so only a refusal's line is checked.
    if (!removed) check_line(removed.error().message(), "Unexpected answer from the exit: ");
}

void read_refusal(std::string_view body, int status) {
    // refusal_text must already be in its safe form, so applying safe_peer_text again leaves it as
    // it is.
    const std::string text = velk::refusal_text(body);
    require(velk::safe_peer_text(text) == text, "a refusal's text is safe to show");
    // An empty text needs no error field; a non-empty one must come from a string "error" field of
    // an object body.
    if (!text.empty()) {
        const Json value = parsed(body);
        require(value["error"].is_string() &&
                    velk::safe_peer_text(value["error"].get<std::string>()) == text,
                "the text is the answer's error, made safe");
    }
    const velk::ApiRefusal refusal{status, text};
    check_line(velk::refusal_line("account service", refusal), "The account service refused (");
    // 401 and 409 have fixed lines that leave the exit's text out.
    const bool fixed = status == 401 || status == 409;
    // For 401 and 409 the prefix is empty, so only the line's safety and length are checked.
    check_line(velk::ExitError{refusal}.message(), fixed ? "" : "The exit refused (");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two leading bytes are needed: the first picks the reader and the second the status.
    if (size < 2) return 0;
    const std::string_view body = velk::fuzz::as_text(data + 2, size - 2);
    // Six outcomes: 0 to 4 pick the readers, and 5 reaches the default refusal case.
    switch (data[0] % 6) {
        case 0:
            read_account_created(body);
            break;
        case 1:
            read_account_status(body);
            break;
        case 2:
            read_ticket_issued(body);
            break;
        case 3:
            read_peer_config(body);
            break;
        case 4:
            read_removal(body);
            break;
        default:
            // The status spans 300 to 555, so 101 gives 401 and 109 gives 409, and the fixed-line
            // cases are reachable.
            read_refusal(body, 300 + data[1]);
            break;
    }
    return 0;
}
