#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/account_number.hpp"
#include "account/ticket_issued.hpp"
#include "net/https_request.hpp"
#include "net/json_record.hpp"
#include "platform/result.hpp"

namespace velk {

// The request for `path` below the service's base URL (trailing "/" dropped),
// carrying the account as "Authorization: Account <digits>" when one is given.
// The client itself is made when the request is sent; a client that cannot be
// made fails there with "HTTP client: …".
HttpsRequest build_request(std::string_view base_url, HttpMethod method, std::string_view path,
                           const std::optional<AccountNumber>& account);

// Sends the request and reads the 2xx answer as `expected`; every other outcome
// is a finished line of text.
Result<std::vector<json::FieldValue>> send_account_request(const HttpsRequest& request,
                                                           const json::RecordShape& expected,
                                                           std::chrono::milliseconds limit);

Result<AccountNumber> create_account(std::string_view base_url,
                                     std::chrono::milliseconds limit = https_time_limit);

// The number the user typed, confirmed by the service, with its paid_until.
Result<std::pair<AccountNumber, std::uint64_t>> check_account(
    std::string_view base_url, const AccountNumber& number,
    std::chrono::milliseconds limit = https_time_limit);

// The account's paid_until.
Result<std::uint64_t> refresh_status(std::string_view base_url, const AccountNumber& account,
                                     std::chrono::milliseconds limit = https_time_limit);

// The account's paid_until after the voucher.
Result<std::uint64_t> redeem_voucher(std::string_view base_url, const AccountNumber& account,
                                     std::string_view code,
                                     std::chrono::milliseconds limit = https_time_limit);

// `renew` names the ticket the new one replaces, when there is one.
Result<TicketIssued> request_ticket(std::string_view base_url, const AccountNumber& account,
                                    const std::optional<std::string>& renew,
                                    std::chrono::milliseconds limit = https_time_limit);

}  // namespace velk
