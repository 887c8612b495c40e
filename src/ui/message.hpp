/*
 * Declares every message update() consumes, as one variant covering user actions, timer events and
 * the results of background operations. Each result message wraps a Result that holds either the
 * operation's value or a finished failure text. Each result message is the Done type of exactly
 * one operation in task.hpp, so the runner can build it directly from that function's return
 * value. Every type compares by value.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "account/account_number.hpp"
#include "account/profile.hpp"
#include "account/ticket_issued.hpp"
#include "platform/result.hpp"
#include "tunnel/active_tunnel.hpp"
#include "ui/clock.hpp"
#include "ui/options.hpp"
#include "ui/page.hpp"

namespace velk {

// What the user did.
struct ToggleConnection {
    bool operator==(const ToggleConnection&) const = default;
};
struct ExitChosen {
    // This is a row of the exit list. update clamps it to exit_count - 1, so an out-of-range row
    // selects the last exit.
    std::size_t row;
    bool operator==(const ExitChosen&) const = default;
};
struct ProtocolChosen {
    Protocol protocol;
    bool operator==(const ProtocolChosen&) const = default;
};
struct ObfuscationChosen {
    Obfuscation obfuscation;
    bool operator==(const ObfuscationChosen&) const = default;
};
struct PortForwardingToggled {
    bool operator==(const PortForwardingToggled&) const = default;
};
struct Navigate {
    Page page;
    bool operator==(const Navigate&) const = default;
};
struct AccountInputChanged {
    // Carries the whole current field text, which replaces the stored input rather than being
    // appended to it.
    std::string text;
    bool operator==(const AccountInputChanged&) const = default;
};
struct VoucherInputChanged {
    std::string text;
    bool operator==(const VoucherInputChanged&) const = default;
};
struct CreateAccount {
    bool operator==(const CreateAccount&) const = default;
};
struct UseAccountNumber {
    // Raw typed text. update parses it and shows the length error when parsing fails, before it
    // checks for a profile or busy.
    std::string text;
    bool operator==(const UseAccountNumber&) const = default;
};
struct RedeemVoucher {
    // Untrimmed text; update trims it and ignores it when nothing is left.
    std::string text;
    bool operator==(const RedeemVoucher&) const = default;
};
struct AddTime {
    bool operator==(const AddTime&) const = default;
};
struct Quit {
    bool operator==(const Quit&) const = default;
};

// Timers.
struct Tick {
    // The monotonic reading taken when the timer fired; update subtracts connected_since from it,
    // clamped at zero.
    MonotonicTime now;
    bool operator==(const Tick&) const = default;
};
struct RenewalDue {
    bool operator==(const RenewalDue&) const = default;
};

// Results of background operations: a value or a finished failure text.
struct StatusChecked {
    // An empty optional means no tunnel of ours is running. A present value is adopted as an
    // already connected tunnel.
    Result<std::optional<ActiveTunnel>> result;
    bool operator==(const StatusChecked&) const = default;
};
struct ProfileLoaded {
    Result<Profile> result;
    bool operator==(const ProfileLoaded&) const = default;
};
struct AccountStatusFetched {
    Result<std::uint64_t> result;
    bool operator==(const AccountStatusFetched&) const = default;
};
struct AccountCreationFinished {
    // On success, the new account is adopted with paid_until set to 0.
    Result<AccountNumber> result;
    bool operator==(const AccountCreationFinished&) const = default;
};
struct AccountNumberChecked {
    // The confirmed account number, paired with its paid-until time in unix seconds.
    Result<std::pair<AccountNumber, std::uint64_t>> result;
    bool operator==(const AccountNumberChecked&) const = default;
};
struct ProfileSaved {
    Result<void> result;
    bool operator==(const ProfileSaved&) const = default;
};
struct VoucherRedeemed {
    Result<std::uint64_t> result;
    bool operator==(const VoucherRedeemed&) const = default;
};
struct SiteOpened {
    Result<void> result;
    bool operator==(const SiteOpened&) const = default;
};
struct Connected {
    Result<ActiveTunnel> result;
    bool operator==(const Connected&) const = default;
};
struct Disconnected {
    Result<void> result;
    bool operator==(const Disconnected&) const = default;
};
struct Renewed {
    Result<TicketIssued> result;
    bool operator==(const Renewed&) const = default;
};

using Message =
    std::variant<ToggleConnection, ExitChosen, ProtocolChosen, ObfuscationChosen,
                 PortForwardingToggled, Navigate, AccountInputChanged, VoucherInputChanged,
                 CreateAccount, UseAccountNumber, RedeemVoucher, AddTime, Quit, Tick, RenewalDue,
                 StatusChecked, ProfileLoaded, AccountStatusFetched, AccountCreationFinished,
                 AccountNumberChecked, ProfileSaved, VoucherRedeemed, SiteOpened, Connected,
                 Disconnected, Renewed>;

}  // namespace velk
