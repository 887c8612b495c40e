#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "account/account_number.hpp"
#include "account/profile.hpp"
#include "tunnel/active_tunnel.hpp"
#include "ui/message.hpp"

namespace velk {

// Descriptions of background work, each carrying copies of what it needs and
// naming as `Done` the one message its outcome comes back in. The runtime maps
// each to its function.
namespace op {

struct CheckTunnelStatus {
    using Done = StatusChecked;
    bool operator==(const CheckTunnelStatus&) const = default;
};
struct ConnectTunnel {
    using Done = Connected;
    Profile profile;
    bool operator==(const ConnectTunnel&) const = default;
};
struct DisconnectTunnel {
    using Done = Disconnected;
    ActiveTunnel tunnel;
    std::optional<Profile> profile;
    bool operator==(const DisconnectTunnel&) const = default;
};
struct RenewTunnel {
    using Done = Renewed;
    ActiveTunnel tunnel;
    Profile profile;
    bool operator==(const RenewTunnel&) const = default;
};
struct LoadProfile {
    using Done = ProfileLoaded;
    bool operator==(const LoadProfile&) const = default;
};
struct SaveProfile {
    using Done = ProfileSaved;
    Profile profile;
    bool operator==(const SaveProfile&) const = default;
};
struct CreateAccount {
    using Done = AccountCreationFinished;
    std::string accounts_url;
    bool operator==(const CreateAccount&) const = default;
};
struct CheckAccount {
    using Done = AccountNumberChecked;
    std::string accounts_url;
    AccountNumber number;
    bool operator==(const CheckAccount&) const = default;
};
struct RefreshStatus {
    using Done = AccountStatusFetched;
    std::string accounts_url;
    AccountNumber account;
    bool operator==(const RefreshStatus&) const = default;
};
struct RedeemVoucher {
    using Done = VoucherRedeemed;
    std::string accounts_url;
    AccountNumber account;
    std::string code;
    bool operator==(const RedeemVoucher&) const = default;
};
struct OpenAccountPage {
    using Done = SiteOpened;
    Profile profile;
    bool operator==(const OpenAccountPage&) const = default;
};

}  // namespace op

using Operation =
    std::variant<op::CheckTunnelStatus, op::ConnectTunnel, op::DisconnectTunnel, op::RenewTunnel,
                 op::LoadProfile, op::SaveProfile, op::CreateAccount, op::CheckAccount,
                 op::RefreshStatus, op::RedeemVoucher, op::OpenAccountPage>;

struct Task;

// Tasks started together, each delivering its own messages.
struct Batch {
    std::vector<Task> tasks;
    bool operator==(const Batch&) const;
};

// Ends the event loop.
struct ExitCommand {
    bool operator==(const ExitCommand&) const = default;
};

// The last step of quitting: remove the tunnel, ignore how that went, then exit.
struct QuitChain {
    op::DisconnectTunnel disconnect;
    bool operator==(const QuitChain&) const = default;
};

struct Task {
    std::variant<std::monostate, Operation, Batch, ExitCommand, QuitChain> form;
    bool operator==(const Task&) const = default;
};

inline bool Batch::operator==(const Batch&) const = default;

}  // namespace velk
