/*
 * Talks to the account service over HTTPS. Each public call builds a request with build_request,
 * sends it through send_account_request, and decodes the 2xx body with a read_* function against a
 * fixed record shape. Calls made for an existing account carry an "Account <digits>" Authorization
 * header, and creation carries none. A failure from the transport, a refusal or an unexpected body
 * comes back as text in the Result's error.
 */
#include "account/account_service.hpp"

#include <utility>
#include <variant>
#include <vector>

#include "net/json_api.hpp"
#include "net/json_record.hpp"

namespace velk {

namespace {

using json::FieldRule;
using json::FieldType;

constexpr std::string_view service = "account service";

// Record shapes of the three answers; read_record yields values in rule order, so the indexes used
// below follow these arrays.
constexpr FieldRule account_created[] = {{"number", FieldType::String, true}};
constexpr FieldRule account_status[] = {{"paid_until", FieldType::UnsignedInteger, true}};
constexpr FieldRule ticket_issued[] = {{"ticket", FieldType::String, true},
                                       {"expires", FieldType::UnsignedInteger, true}};

HttpsRequest build_request(std::string_view base_url, HttpMethod method, std::string_view path,
                           const std::optional<AccountNumber>& account) {
    std::optional<std::string> authorization;
    // Only the raw digits go into the header, never the grouped display form.
    if (account) authorization = "Account " + account->digits();
    return api_request(base_url, method, path, std::move(authorization));
}

// Sends the request; the body of a 2xx answer, or a finished line of text.
Result<std::string> send_account_request(const HttpsRequest& request,
                                         std::chrono::milliseconds limit) {
    auto body = call_json_api(request, service, limit);
    if (!body) {
        // call_json_api fails either with a ready message or with an ApiRefusal; the refusal is
        // turned into a line naming this service.
        if (auto* line = std::get_if<std::string>(&body.error())) return failure(std::move(*line));
        return failure(refusal_line(service, std::get<ApiRefusal>(body.error())));
    }
    return std::move(*body);
}

// The answer's record. A refused body is named by its URL alone: the reader's
// description of it is not part of the line.
Result<std::vector<json::FieldValue>> read_answer(std::string_view body,
                                                  const json::RecordShape& expected,
                                                  std::string_view url) {
    auto record = json::read_record(body, expected);
    if (!record) {
        return failure("Unexpected answer from the account service: " +
                       describe({HttpsFailureKind::Decode, std::string(url)}));
    }
    return std::move(*record);
}

// Moves the string out, leaving the record's entry moved-from; each entry is read once.
std::string text_of(json::FieldValue& value) {
    return std::move(std::get<std::string>(value));
}
std::uint64_t number_of(const json::FieldValue& value) {
    return std::get<std::uint64_t>(value);
}

// Shared by refresh_status and redeem_voucher, whose answers both carry only paid_until.
Result<std::uint64_t> fetch_paid_until(const HttpsRequest& request,
                                       std::chrono::milliseconds limit) {
    auto body = send_account_request(request, limit);
    if (!body) return failure(std::move(body.error()));
    return read_account_status(*body, request.url);
}

}  // namespace

Result<AccountNumber> read_account_created(std::string_view body, std::string_view url) {
    auto record = read_answer(body, {account_created}, url);
    if (!record) return failure(std::move(record.error()));
    // The service's number goes through the same rule as typed input, so a string of the wrong
    // length or with letters is still refused.
    auto number = parse_account_number(std::get<std::string>((*record)[0]));
    if (!number) return failure("The account service sent an invalid account number.");
    return std::move(*number);
}

Result<std::uint64_t> read_account_status(std::string_view body, std::string_view url) {
    auto record = read_answer(body, {account_status}, url);
    if (!record) return failure(std::move(record.error()));
    return number_of((*record)[0]);
}

Result<TicketIssued> read_ticket_issued(std::string_view body, std::string_view url) {
    auto record = read_answer(body, {ticket_issued}, url);
    if (!record) return failure(std::move(record.error()));
    // ticket is field 0 and expires is field 1, matching the order of ticket_issued.
    return TicketIssued{text_of((*record)[0]), number_of((*record)[1])};
}

Result<AccountNumber> create_account(std::string_view base_url, std::chrono::milliseconds limit) {
    // No account exists yet, so the request carries no Authorization header.
    const HttpsRequest request = build_request(base_url, HttpMethod::Post, "/v1/accounts", {});
    auto body = send_account_request(request, limit);
    if (!body) return failure(std::move(body.error()));
    return read_account_created(*body, request.url);
}

Result<std::uint64_t> refresh_status(std::string_view base_url, const AccountNumber& account,
                                     std::chrono::milliseconds limit) {
    return fetch_paid_until(build_request(base_url, HttpMethod::Get, "/v1/accounts/me", account),
                            limit);
}

Result<std::pair<AccountNumber, std::uint64_t>> check_account(std::string_view base_url,
                                                              const AccountNumber& number,
                                                              std::chrono::milliseconds limit) {
    // The typed number counts as confirmed only after a successful status read; any failure is
    // passed on unchanged.
    auto paid_until = refresh_status(base_url, number, limit);
    if (!paid_until) return failure(std::move(paid_until.error()));
    // The number returned is the caller's own, not one read from the answer.
    return std::pair{number, *paid_until};
}

Result<std::uint64_t> redeem_voucher(std::string_view base_url, const AccountNumber& account,
                                     std::string_view code, std::chrono::milliseconds limit) {
    HttpsRequest request =
        build_request(base_url, HttpMethod::Post, "/v1/vouchers/redeem", account);
    // The voucher code is sent as the request's JSON body under the member "code".
    request.json_body = one_member_json("code", code);
    return fetch_paid_until(request, limit);
}

Result<TicketIssued> request_ticket(std::string_view base_url, const AccountNumber& account,
                                    const std::optional<std::string>& renew,
                                    std::chrono::milliseconds limit) {
    HttpsRequest request = build_request(base_url, HttpMethod::Post, "/v1/tickets", account);
    // Without a ticket to replace there is no body at all, not an empty object.
    if (renew) request.json_body = one_member_json("renew", *renew);
    auto body = send_account_request(request, limit);
    if (!body) return failure(std::move(body.error()));
    return read_ticket_issued(*body, request.url);
}

}  // namespace velk
