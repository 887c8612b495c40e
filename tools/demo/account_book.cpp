#include "account_book.hpp"

#include <sodium.h>

#include <algorithm>

#include "keys.hpp"

namespace velk::demo {

namespace {

std::string random_digits(size_t count) {
    std::string digits;
    for (size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + randombytes_uniform(10));
    return digits;
}

std::string random_ticket() {
    const Key bytes = random_key();
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    text.pop_back();
    return text;
}

const Refusal unknown_account{404, "No account with this number."};

}  // namespace

AccountBook::AccountBook(std::vector<std::string> voucher_codes) {
    for (auto& code : voucher_codes) vouchers_.emplace(std::move(code), false);
}

std::string AccountBook::create_account() {
    std::lock_guard lock(mutex_);
    std::string number;
    do number = random_digits(20);
    while (paid_until_.contains(number));
    paid_until_.emplace(number, 0);
    return number;
}

std::expected<std::uint64_t, Refusal> AccountBook::paid_until(const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto found = paid_until_.find(account);
    if (found == paid_until_.end()) return std::unexpected(unknown_account);
    return found->second;
}

std::expected<std::uint64_t, Refusal> AccountBook::redeem(const std::string& account,
                                                          const std::string& code,
                                                          std::uint64_t now) {
    std::lock_guard lock(mutex_);
    const auto paid = paid_until_.find(account);
    if (paid == paid_until_.end()) return std::unexpected(unknown_account);
    const auto voucher = vouchers_.find(code);
    if (voucher == vouchers_.end()) return std::unexpected(Refusal{404, "Unknown voucher code."});
    if (voucher->second) return std::unexpected(Refusal{409, "This voucher was already used."});
    voucher->second = true;
    paid->second = std::max(paid->second, now) + voucher_seconds;
    return paid->second;
}

std::expected<IssuedTicket, Refusal> AccountBook::issue_ticket(
    const std::string& account, const std::optional<std::string>& renew, std::uint64_t now) {
    std::lock_guard lock(mutex_);
    const auto paid = paid_until_.find(account);
    if (paid == paid_until_.end()) return std::unexpected(unknown_account);
    if (paid->second <= now)
        return std::unexpected(Refusal{402, "The account has no paid time left."});
    if (renew) {
        const auto old = tickets_.find(*renew);
        if (old == tickets_.end() || old->second.account != account)
            return std::unexpected(Refusal{400, "No such ticket to renew."});
    }
    std::string ticket;
    do ticket = random_ticket();
    while (tickets_.contains(ticket));
    const std::uint64_t expires = now + ticket_lifetime_seconds;
    tickets_.emplace(ticket, TicketHolder{account, expires});
    return IssuedTicket{ticket, expires};
}

std::optional<TicketHolder> AccountBook::ticket_holder(const std::string& ticket,
                                                       std::uint64_t now) const {
    std::lock_guard lock(mutex_);
    const auto found = tickets_.find(ticket);
    if (found == tickets_.end() || found->second.expires <= now) return std::nullopt;
    return found->second;
}

std::vector<std::string> AccountBook::unused_vouchers() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> codes;
    for (const auto& [code, used] : vouchers_)
        if (!used) codes.push_back(code);
    return codes;
}

}  // namespace velk::demo
