/*
 * Turns one operation into its result message. std::visit selects the operation's alternative, and
 * OperationCall calls the matching account or tunnel function with the fields that operation
 * carries. The function's return value is then placed into the operation's Done message, which
 * converts to Message. Each function's return type must therefore fit the Done message's single
 * result field, or this code does not compile. Everything runs on the calling thread and blocks
 * until the function returns.
 */
#include "ui/runtime/operation_runner.hpp"

#include <type_traits>

#include "account/account_page_url.hpp"
#include "account/account_service.hpp"
#include "account/profile_store.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

// The function of each operation; its outcome fills the operation's `Done` message.
struct OperationCall {
    auto operator()(const op::CheckTunnelStatus&) const { return check_tunnel_status(); }
    auto operator()(const op::ConnectTunnel& o) const { return connect_tunnel(o.profile); }
    auto operator()(const op::DisconnectTunnel& o) const {
        return disconnect_tunnel(o.tunnel, o.profile);
    }
    auto operator()(const op::RenewTunnel& o) const { return renew_tunnel(o.tunnel, o.profile); }
    auto operator()(const op::LoadProfile&) const { return load_profile(); }
    auto operator()(const op::SaveProfile& o) const { return save_profile(o.profile); }
    auto operator()(const op::CreateAccount& o) const { return create_account(o.accounts_url); }
    auto operator()(const op::CheckAccount& o) const {
        return check_account(o.accounts_url, o.number);
    }
    auto operator()(const op::RefreshStatus& o) const {
        return refresh_status(o.accounts_url, o.account);
    }
    auto operator()(const op::RedeemVoucher& o) const {
        return redeem_voucher(o.accounts_url, o.account, o.code);
    }
    auto operator()(const op::OpenAccountPage& o) const { return open_account_page(o.profile); }
};

}  // namespace

Message run_operation(const Operation& operation) {
    return std::visit(
        [](const auto& o) -> Message {
            using Done = typename std::decay_t<decltype(o)>::Done;
            // Aggregate initialisation puts the whole outcome, whether a value or a failure text,
            // into Done's one field.
            return Done{OperationCall{}(o)};
        },
        operation);
}

}  // namespace velk
