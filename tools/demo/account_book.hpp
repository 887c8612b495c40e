#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "refusal.hpp"

namespace velk::demo {

inline constexpr std::uint64_t ticket_lifetime_seconds = 3600;
inline constexpr std::uint64_t voucher_seconds = 30 * 24 * 3600;

struct IssuedTicket {
    std::string ticket;
    std::uint64_t expires;
};

struct TicketHolder {
    std::string account;
    std::uint64_t expires;
};

// Accounts, voucher codes and tickets of the account service, in memory.
// Times are seconds since 1970, passed in by the caller. Thread-safe.
class AccountBook {
public:
    explicit AccountBook(std::vector<std::string> voucher_codes);

    // A fresh random 20-digit number with no paid time.
    std::string create_account();

    std::expected<std::uint64_t, Refusal> paid_until(const std::string& account) const;

    // Adds the voucher's time once; the paid time starts now when it had run out.
    std::expected<std::uint64_t, Refusal> redeem(const std::string& account,
                                                 const std::string& code, std::uint64_t now);

    // A ticket for an account with paid time left. `renew`, when given, must be
    // a ticket of the same account; it may have expired already, since a
    // client that slept past its ticket still renews with the old one.
    std::expected<IssuedTicket, Refusal> issue_ticket(const std::string& account,
                                                      const std::optional<std::string>& renew,
                                                      std::uint64_t now);

    // The account and expiry of a ticket that is still valid at `now`.
    std::optional<TicketHolder> ticket_holder(const std::string& ticket, std::uint64_t now) const;

    std::vector<std::string> unused_vouchers() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> paid_until_;  // by account number
    std::map<std::string, bool> vouchers_;             // code → used
    std::map<std::string, TicketHolder> tickets_;
};

}  // namespace velk::demo
