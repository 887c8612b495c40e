#include "ui/runtime/operation_runner.hpp"

#include "account/account_page_url.hpp"
#include "account/account_service.hpp"
#include "account/profile_store.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

struct OperationCall {
    Message operator()(const op::CheckTunnelStatus&) const {
        return StatusChecked{check_tunnel_status()};
    }
    Message operator()(const op::ConnectTunnel& o) const {
        return Connected{connect_tunnel(o.profile)};
    }
    Message operator()(const op::DisconnectTunnel& o) const {
        return Disconnected{disconnect_tunnel(o.tunnel, o.profile)};
    }
    Message operator()(const op::RenewTunnel& o) const {
        return Renewed{renew_tunnel(o.tunnel, o.profile)};
    }
    Message operator()(const op::LoadProfile&) const { return ProfileLoaded{load_profile()}; }
    Message operator()(const op::SaveProfile& o) const {
        return ProfileSaved{save_profile(o.profile)};
    }
    Message operator()(const op::CreateAccount& o) const {
        return AccountCreationFinished{create_account(o.accounts_url)};
    }
    Message operator()(const op::CheckAccount& o) const {
        return AccountNumberChecked{check_account(o.accounts_url, o.number)};
    }
    Message operator()(const op::RefreshStatus& o) const {
        return AccountStatusFetched{refresh_status(o.accounts_url, o.account)};
    }
    Message operator()(const op::RedeemVoucher& o) const {
        return VoucherRedeemed{redeem_voucher(o.accounts_url, o.account, o.code)};
    }
    Message operator()(const op::OpenAccountPage& o) const {
        return SiteOpened{open_account_page(o.profile)};
    }
};

}  // namespace

Message run_operation(const Operation& operation) {
    return std::visit(OperationCall{}, operation);
}

}  // namespace velk
