#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "account/account_number.hpp"
#include "account/ticket_issued.hpp"
#include "net/https_request.hpp"
#include "platform/result.hpp"

namespace velk {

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

// What the body of a 2xx answer to the request for `url` holds. A body that is not
// the record fails with "Unexpected answer from the account service: error decoding
// response body for url ({url})".
Result<AccountNumber> read_account_created(std::string_view body, std::string_view url);
Result<std::uint64_t> read_account_status(std::string_view body, std::string_view url);
Result<TicketIssued> read_ticket_issued(std::string_view body, std::string_view url);

}  // namespace velk
